// The report's preparation entry: the flow around the band engine, which
// the engine layer supplies. Without an engine, preparing runs no pages.
#include "model/Report.h"

#include "model/ReportServices.h"

namespace orv {

TfrxCustomEngine* TfrxReport::Engine()
{
    if (!FEngine)
        if (const TfrxEngineFactory factory = EngineFactory())
            FEngine = factory(*this);
    return FEngine.get();
}

bool TfrxReport::PrepareDocument(bool DiscardPrevious)
{
    (void)DiscardPrevious;
    bool ran = true;
    if (TfrxCustomEngine* engine = Engine())
        ran = engine->ProduceReport();
    return ran && Errors().Count() == 0;
}

} // namespace orv
