// A program of one of the script languages, compiled into routines that run
// on the interpreter: its declarations become names of this scope (so that
// expressions compiled later see its variables, constants and routines),
// its statements the main block, and its procedures can be called by name
// with arguments.
#pragma once

#include "platform/FoldedText.h"
#include "script/ScriptRuntime.h"
#include "script/ScriptScope.h"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv {

class TfsScript : public ScriptScope {
public:
    explicit TfsScript(const ScriptScope* parent = &GlobalScriptScope());

    ScriptRuntime* Runtime() const override { return &FRuntime; }

    struct Failure {
        std::string message;
        std::string place; // "line:column", empty when the failure has none
    };
    // Parses and compiles the source in the language (or the one its first
    // line names), then gives the program's variables their first values.
    // False, with the failure, when either fails. Compile once per script.
    bool Compile(std::string_view source, std::string_view language, Failure& failure);

    // Whether the main block has a statement to run.
    bool HasMainBlock() const { return FMain && FMain->code.StatementCount() > 0; }
    // Runs the main block; a failure is raised as it came, and ErrorPlace
    // tells where it started.
    void Execute();
    // A routine of the program by name (letter case ignored), or none.
    const ScriptRoutine* FindRoutine(std::string_view name) const;
    // Runs the routine with the arguments (var parameters are written back
    // into them); failures as Execute.
    Value Call(const ScriptRoutine& routine, std::span<Value> args);
    const std::string& ErrorPlace() const { return FRuntime.ErrorPlace(); }

    // The statements (and loop turns) the script may still run, from now on.
    void SetStepLimit(long long limit) { FRuntime.SetStepLimit(limit); }
    // Every statement from now on ends the running script quietly.
    void Stop() { FRuntime.Stop(); }

private:
    mutable ScriptRuntime FRuntime;
    std::deque<ScriptRoutine> FRoutines;
    ScriptRoutine* FMain = nullptr;
    // The program's own routines, found without building a lower-case name.
    std::unordered_map<std::string, const ScriptRoutine*, FoldedTextHash, FoldedTextEqual> FByName;
};

} // namespace orv
