/*
 * Compiles one script program and runs it on the script's own runtime. Compile parses the source,
 * sets up CompileSettings from the parser's grammar, and compiles the tree into two fresh
 * routines, an init routine for global variables and a main block for statements, together with
 * the declared routines. It then indexes the top-level routines by name and runs init once.
 * Execute and FindRoutine/Call come afterwards, and every run goes through Call, which clears the
 * error place and opens a value budget for that run.
 */
#include "script/Script.h"

#include "xml/XmlDocument.h"
#include "platform/Text.h"
#include "platform/ValueBudget.h"
#include "script/CodeCompiler.h"
#include "script/ScriptLanguages.h"

namespace orv {

TfsScript::TfsScript(const ScriptScope* parent) : ScriptScope(parent)
{
    // Class registration runs only once per process however many scripts are made, because
    // RegisterScriptClasses uses call_once.
    RegisterScriptClasses();
    ScriptVariable& message = AddVariable("ExceptionMessage", ScriptType::String);
    ScriptVariable& className = AddVariable("ExceptionClassName", ScriptType::String);
    // Both exception variables start as empty texts and are handed to the runtime, which is what
    // fills them when a failure is caught.
    message.value = className.value = Value(std::string());
    FRuntime.BindExceptionVariables(&message, &className);
}

bool TfsScript::Compile(std::string_view source, std::string_view language, Failure& failure)
{
    ParseResult parsed = ParseScript(source, language);
    if (!parsed.Ok()) {
        // A place is given only when the parser reported a line above zero.
        failure = {parsed.error.message, parsed.error.pos.line > 0 ? FormatPos(parsed.error.pos) : std::string()};
        return false;
    }
    CompileSettings settings;
    settings.source = source;
    settings.declareVars = !parsed.grammar->Settings().declareVars;
    settings.rules = RulesOfLanguage(parsed.grammar->Language());
    settings.typeAliases = &parsed.grammar->Types();
    settings.globals = this;
    // Init is made before main in the same deque as the declared routines; deque appends keep both
    // addresses valid.
    ScriptRoutine& init = FRoutines.emplace_back();
    FMain = &FRoutines.emplace_back();
    FMain->decl.name = init.decl.name = "begin";
    try {
        ProgramCompiler(settings, *this, FRoutines, FRuntime).Compile(parsed.tree->RootItem(), *FMain, init);
    } catch (const EScriptCompile& e) {
        failure = {e.what(), e.Place()};
        return false;
    } catch (const Exception& e) {
        failure = {e.what(), {}};
        return false;
    }
    // Only level-1 routines other than main and init become callable by name; nested routines, at
    // level 2 and deeper, are never in FByName.
    for (const ScriptRoutine& r : FRoutines)
        if (r.level == 1 && &r != FMain && &r != &init)
            FByName[r.decl.name] = &r;
    try {
        // Running init here gives the globals their first values before Execute or Call can read
        // them. A failure in it makes Compile return false.
        Call(init, {});
    } catch (const std::exception& e) {
        failure = {e.what(), ErrorPlace()};
        return false;
    }
    return true;
}

void TfsScript::Execute()
{
    if (FMain)
        Call(*FMain, {});
}

const ScriptRoutine* TfsScript::FindRoutine(std::string_view name) const
{
    auto it = FByName.find(name);
    return it == FByName.end() ? nullptr : it->second;
}

Value TfsScript::Call(const ScriptRoutine& routine, std::span<Value> args)
{
    FRuntime.ClearErrorPlace();
    // The budget scope lasts for exactly this one call.
    const TValueBudgetScope budget;
    return routine.Invoke(args, nullptr);
}

} // namespace orv
