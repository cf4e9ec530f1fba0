// The report's preparation entry: the flow around the band engine, which
// the engine layer supplies. Without an engine, preparing runs no pages.
#include "model/Report.h"

#include "model/ReportServices.h"

namespace orv {

TfrxCustomEngine* TfrxReport::Engine()
{
    if (!FEngine && !FOwnedEngine)
        if (const TfrxEngineFactory factory = EngineFactory())
            FOwnedEngine = factory(*this);  // the engine makes itself the report's engine
    return FEngine;
}

bool TfrxReport::PrepareDocument(bool DiscardPrevious)
{
    (void)DiscardPrevious;
    bool ran = true;
    if (TfrxCustomEngine* engine = Engine())
        ran = engine->ProduceReport(true, false, nullptr);
    return ran && Errors().Count() == 0;
}

} // namespace orv
