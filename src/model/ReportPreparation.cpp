// The report's preparation entry: the flow around the band engine, which
// the engine layer supplies: the report's script is compiled and its main
// block run once, then the engine runs. Without an engine, preparing runs
// no pages.
#include "model/Report.h"

#include "model/ReportServices.h"
#include "platform/Exception.h"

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
    ClearErrors();
    Terminated = false;
    bool ran = false;
    try {
        if (CompileReportScript(*this)) {
            if (OnAfterScriptCompile)
                OnAfterScriptCompile(*this);
            ExecuteScriptMainBlock();
            ran = true;
            if (TfrxCustomEngine* engine = Engine(); engine && !Terminated)
                ran = engine->ProduceReport(true, false, nullptr);
        }
    } catch (const Exception& e) {
        AddError(e.what());
        ran = false;
    }
    return ran && Errors().Count() == 0;
}

} // namespace orv
