// TfrxReport's own script: compiled anew for every preparation, its main
// block run once before the layout, and its procedures called by name for
// the event handlers that templates name.
#include "model/Report.h"

#include "model/CustomEngine.h"
#include "model/ModelMessages.h"
#include "model/ReportScript.h"
#include "platform/MessageText.h"
#include "platform/StringsText.h"
#include "script/EvalMessages.h"
#include "script/ScriptLanguages.h"

namespace orv {

namespace {

// A failure of a procedure the report called names the procedure and the
// place of the statement where it started.
void RunProcedure(TfrxReportScript& script, const ScriptRoutine& routine, std::span<Value> args)
{
    try {
        script.Call(routine, args);
    } catch (const ECalcError&) {
        // Already among the errors, with the object it came from.
        throw;
    } catch (const std::exception& e) {
        const std::string& place = script.ErrorPlace();
        const std::string& name = routine.decl.name;
        throw Exception(place.empty() ? FormatMessage(evalmsg::HandlerFailed, {name, e.what()})
                                      : FormatMessage(evalmsg::HandlerFailedAt, {name, place, e.what()}));
    }
}

} // namespace

bool TfrxReport::CompileReportScript(TfrxReport& target)
{
    // A new environment: the names, compiled expressions and values of the
    // previous run go with the old one.
    auto script = std::make_shared<TfrxReportScript>(target);
    const std::string language = ScriptLanguage.empty() ? std::string(kDefaultScriptLanguage) : ScriptLanguage;
    script->Cache().SetLanguage(language);
    script->SetStepLimit(EngineOptions.MaxScriptSteps);
    FScript = script;
    TfsScript::Failure failure;
    if (script->Compile(StringsText(ScriptText), language, failure))
        return true;
    // A failure that belongs to no place in the text (an unknown language)
    // is put at its start.
    AddError(
        FormatMessage(msg::clScrError, {failure.place.empty() ? std::string("1:1") : failure.place, failure.message}));
    return false;
}

void TfrxReport::ExecuteScriptMainBlock()
{
    const std::shared_ptr<TfrxReportScript> script = (Script(), FScript);
    if (!script->HasMainBlock())
        return;
    try {
        script->Execute();
    } catch (const ECalcError&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(FormatMessage(msg::clScrError, {script->ErrorPlace(), e.what()}));
    }
}

bool TfrxReport::CallScriptProcedure(const std::string& name, std::span<Value> args)
{
    // Held for the call: the procedure may reach code that resets the environment.
    const std::shared_ptr<TfrxReportScript> script = (Script(), FScript);
    const ScriptRoutine* routine = script->FindRoutine(name);
    if (!routine)
        return false;
    RunProcedure(*script, *routine, args);
    return true;
}

// A handler takes the object as its one parameter; one declared without
// parameters is called without it. A name the script does not declare
// calls nothing.
void TfrxReport::FireScriptEvent(TfrxComponent* obj, const std::string& handlerName, bool always)
{
    if (handlerName.empty() || !(always || (CurrentEngine() && CurrentEngine()->Running())) || !FScript)
        return;
    const std::shared_ptr<TfrxReportScript> script = FScript;
    const ScriptRoutine* routine = script->FindRoutine(handlerName);
    if (!routine)
        return;
    Value sender(static_cast<TObject*>(obj));
    RunProcedure(*script, *routine, std::span<Value>(&sender, routine->decl.params.empty() ? 0 : 1));
}

} // namespace orv
