// The frames of routine calls, the conversion of stored values, and the
// runtime's limits.
#include "script/ScriptRuntime.h"

#include "core/Persistent.h"
#include "platform/MessageText.h"
#include "script/EvalMessages.h"
#include "script/ScriptLimits.h"
#include "script/ScriptScope.h"

namespace orv {

Value ScriptRoutine::Invoke(std::span<Value> args, ScriptFrame* caller) const
{
    // The guard counts this call before any work and throws past kMaxCallDepth; its destructor
    // undoes the count on every exit.
    const ScriptRuntime::CallGuard guard(*runtime);
    std::vector<Value> locals(localInit);
    // Arguments beyond the parameters are ignored; a missing one takes its default, or otherwise
    // keeps its localInit value.
    const std::size_t given = std::min(args.size(), decl.params.size());
    for (std::size_t i = 0; i < decl.params.size(); ++i) {
        if (i < given)
            locals[i] = ConvertForStore(args[i], localTypes[i], localClasses[i]);
        else if (decl.params[i].hasDefault)
            locals[i] = decl.params[i].defaultValue;
    }
    // The frame of the routine this one is declared in, found along the caller's.
    ScriptFrame* outer = caller;
    // Stepping out past frames of this level or deeper reaches the enclosing routine: a level-3
    // routine called by a level-3 sibling skips the sibling and lands on their level-2 parent.
    while (outer && outer->routine->level >= level)
        outer = outer->outer;
    // Routines of level 1 see only their own frame and globals.
    ScriptFrame frame{locals.data(), level > 1 ? outer : nullptr, this};
    try {
        code.Run(frame);
    } catch (const EScriptStopped&) {
        // A stop request passes through every nested call and ends quietly only at the outermost
        // one, which returns an empty value without writing var parameters back.
        if (!guard.Outermost())
            throw;
        return Value();
    }
    for (std::size_t i = 0; i < given; ++i)
        if (decl.params[i].byRef)
            args[i] = locals[i];
    return resultSlot >= 0 ? std::move(locals[static_cast<std::size_t>(resultSlot)]) : Value();
}

Value ConvertForStore(const Value& value, ScriptType type, const TClassInfo* cls)
{
    switch (type) {
    case ScriptType::Integer:
        // Any non-integer goes through VarToInt64; an integer is kept as it is.
        return value.IsInteger() ? value : MakeInteger(VarToInt64(value));
    case ScriptType::Float: {
        const ValueKind k = value.Kind();
        // Currency and DateTime values already count as floats and keep their kind.
        return k == ValueKind::Double || k == ValueKind::Currency || k == ValueKind::DateTime
                   ? value
                   : Value(VarToFloat(value));
    }
    case ScriptType::Boolean:
        return value.Kind() == ValueKind::Boolean ? value : Value(VarToBool(value));
    case ScriptType::Char:
    case ScriptType::String:
        return IsTextKind(value.Kind()) ? value : Value(VarToStr(value));
    case ScriptType::Object: {
        // Null and empty become nil, and nil passes any class check.
        TObject* object = value.IsNull() || value.IsEmpty() ? nullptr : VarToObject(value);
        if (object && cls) {
            const auto* p = dynamic_cast<const TPersistent*>(object);
            // An object that is not a TPersistent fails the class check too.
            if (!p || !p->InheritsFrom(*cls))
                throw Exception(evalmsg::InvalidCast);
        }
        return Value(object);
    }
    default:
        return value;
    }
}

// --- the runtime ---

ScriptRuntime::ScriptRuntime() : FStepLimit(kDefaultScriptStepLimit), FStepsLeft(kDefaultScriptStepLimit) {}

void ScriptRuntime::SetStepLimit(long long limit)
{
    FStepLimit = limit;
    // A stopped runtime keeps its counter at -1, so the next Step still ends the script.
    FStepsLeft = FStopped ? -1 : limit;
}

void ScriptRuntime::Stop()
{
    FStopped = true;
    FStepsLeft = -1;
}

void ScriptRuntime::StepFault()
{
    // Leaving the counter below zero makes every later Step fault again, even if a script block
    // catches this one.
    FStepsLeft = -1;
    if (FStopped)
        throw EScriptStopped("");
    throw EScriptAbort(FormatMessage(evalmsg::StepLimitReached, {static_cast<std::int64_t>(FStepLimit)}));
}

ScriptRuntime::CallGuard::CallGuard(ScriptRuntime& runtime) : FRuntime(runtime)
{
    // The destructor does not run when the constructor throws, so the increment is undone here.
    if (++FRuntime.FDepth > kMaxCallDepth) {
        --FRuntime.FDepth;
        throw EScriptAbort(FormatMessage(evalmsg::CallsTooDeep, {kMaxCallDepth}));
    }
}

void ScriptRuntime::BindExceptionVariables(ScriptVariable* message, ScriptVariable* className)
{
    FExceptionMessage = message;
    FExceptionClassName = className;
}

void ScriptRuntime::Caught(const std::exception& e)
{
    // Either variable may be unbound, and is then left alone.
    if (FExceptionMessage)
        FExceptionMessage->value = Value(std::string(e.what()));
    if (FExceptionClassName)
        FExceptionClassName->value = Value(ExceptionClassName(e));
}

ScriptObjectPool& OrphanObjects()
{
    static ScriptObjectPool pool;
    return pool;
}

} // namespace orv
