// What compiled routines need while they run: their frames, the step
// limit, the depth of nested calls, the variables an except block fills,
// the place of the statement that failed, and the objects the script made.
#pragma once

#include "platform/Exception.h"
#include "script/Evaluator.h"
#include "script/ScriptClasses.h"
#include "script/ScriptTypes.h"
#include "platform/Value.h"

#include <span>
#include <string>
#include <vector>

namespace orv {

struct ScriptVariable;

// A failure that ends a script whatever its try blocks say: the step limit,
// the call depth, a request to stop.
class EScriptAbort : public Exception {
public:
    using Exception::Exception;
};

// The script was asked to stop: the outermost call ends quietly.
class EScriptStopped : public EScriptAbort {
public:
    using EScriptAbort::EScriptAbort;
};

// A procedure or function of a script, or its main block.
struct ScriptRoutine {
    RoutineDecl decl;
    // 1 for the main block and the routines of the program, one more for
    // each routine a routine declares inside itself.
    int level = 1;
    // The frame: the parameters first, then the result (for a function),
    // then the locals and the places the compiler keeps for itself.
    int resultSlot = -1;
    std::vector<ScriptType> localTypes;
    std::vector<const TClassInfo*> localClasses; // objects' classes, checked when stored
    std::vector<Value> localInit;
    CompiledCode code;
    ScriptRuntime* runtime = nullptr;

    int NewLocal(ScriptType type, Value first, const TClassInfo* cls = nullptr)
    {
        localTypes.push_back(type);
        localClasses.push_back(cls);
        localInit.push_back(std::move(first));
        return static_cast<int>(localTypes.size()) - 1;
    }

    // Runs the routine with one argument per parameter (converted to the
    // parameters' types); var parameters are written back into `args`.
    // `caller` is the frame the call comes from, none from an expression.
    Value Invoke(std::span<Value> args, ScriptFrame* caller) const;
};

struct ScriptFrame {
    Value* locals = nullptr;
    ScriptFrame* outer = nullptr; // the frame of the routine this one is declared in
    const ScriptRoutine* routine = nullptr;
    int statement = -1; // the statement running, for the place of a failure
};

// A value as a variable of that type keeps it; an object must be of the
// variable's class (or a descendant), when it has one.
Value ConvertForStore(const Value& value, ScriptType type, const TClassInfo* cls = nullptr);

class ScriptRuntime {
public:
    ScriptRuntime();
    ScriptRuntime(const ScriptRuntime&) = delete;
    ScriptRuntime& operator=(const ScriptRuntime&) = delete;

    // How many statements (and loop turns) may still run; reset to the
    // whole limit.
    void SetStepLimit(long long limit);
    long long StepLimit() const { return FStepLimit; }
    void Step()
    {
        if (--FStepsLeft < 0)
            StepFault();
    }
    // From now on every statement ends the script quietly.
    void Stop();
    bool Stopped() const { return FStopped; }

    // Counts a call for its lifetime; past kMaxCallDepth the call fails.
    class CallGuard {
    public:
        explicit CallGuard(ScriptRuntime& runtime);
        ~CallGuard() { --FRuntime.FDepth; }
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;
        bool Outermost() const { return FRuntime.FDepth == 1; }

    private:
        ScriptRuntime& FRuntime;
    };

    // The variables ExceptionMessage and ExceptionClassName of the script.
    void BindExceptionVariables(ScriptVariable* message, ScriptVariable* className);
    // An except block caught the failure: its variables tell what it was.
    void Caught(const std::exception& e);

    // The place ("line:column") of the statement where the failure that is
    // leaving the script started; empty when it did not start in a statement.
    const std::string& ErrorPlace() const { return FErrorPlace; }
    void NoteErrorPlace(const std::string& place)
    {
        if (FErrorPlace.empty())
            FErrorPlace = place;
    }
    void ClearErrorPlace() { FErrorPlace.clear(); }

    ScriptObjectPool& Objects() { return FObjects; }

private:
    [[noreturn]] void StepFault();

    long long FStepLimit;
    long long FStepsLeft;
    bool FStopped = false;
    int FDepth = 0;
    ScriptVariable* FExceptionMessage = nullptr;
    ScriptVariable* FExceptionClassName = nullptr;
    std::string FErrorPlace;
    ScriptObjectPool FObjects;
};

// The pool of objects made by code that has no runtime of its own.
ScriptObjectPool& OrphanObjects();

} // namespace orv
