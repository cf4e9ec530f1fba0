// Compiled scripts: expressions and statements of a syntax tree checked
// against the static type rules and turned into flat lists of instructions
// that one small stack machine runs. Names are resolved while compiling, so
// running looks nothing up by name (except members of objects whose class
// is only known at run time). Neither compiling nor running an expression
// recurses with the length of an operator chain; compiling recurses only
// with the nesting of the tree, which the parser bounds, and running
// recurses once per script routine call, which the runtime bounds.
#pragma once

#include "core/Persistent.h"
#include "platform/Value.h"
#include "script/ScriptScope.h"
#include "script/ScriptTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TfrxXMLItem;
class TPropInfo;
class ScriptRuntime;
struct ScriptFrame;
struct ScriptConstructor;
struct ScriptMethod;
struct ScriptProperty;
struct ScriptRoutine;

class CompiledCode {
public:
    // Runs an expression (code without locals); a fault raises the
    // exception that caused it, orv::Exception with its message for the
    // interpreter's own faults.
    Value Run() const;
    // Runs a routine's body in its frame; the result is left in the frame.
    void Run(ScriptFrame& frame) const;

    ScriptType Type() const { return FType; }
    // The statements compiled into the code.
    int StatementCount() const { return static_cast<int>(FPositions.size()); }

private:
    friend class CodeCompiler;
    friend class CodeRunner;

    enum class Op {
        // --- values ---
        PushConst,     // a: constant
        PushVar,       // a: variable
        PushLocal,     // a: slot, c: static links to follow
        PushObject,    // a: object
        GetProp,       // a: property; pops the object
        GetPropObject, // a: property; pops the object, pushes its string list as an object
        GetScriptProp, // a: run-time property, b: index count; pops the indexes, then the object
        CallMember,    // a: name, b: argument count; pops the arguments and the object, finds the
                       //    property or method by name
        CallMethod,    // a: method, b: argument count, c: keep the arguments; pops them, then the object
        Index,         // b: index count; pops the indexes, then the indexed value
        Call,          // a: function, b: argument count, c: keep the arguments
        CallMacro,     // a: function, b: texts
        CallRoutine,   // a: routine, b: argument count, c: keep the arguments
        Construct,     // a: constructor, b: argument count
        Binary,        // a: VarOp
        Compare,       // a: comparison
        Not,
        Negate,
        JumpIfFalse, // a: target; short-circuit and: a False left side is the result
        JumpIfTrue,  // a: target; short-circuit or
        In,          // pops the set, then the value
        IsClass,     // a: class
        CheckClass,  // a: class; the object on top must be nil or of the class (a cast)
        MakeArray,   // b: element count
        // --- statements ---
        Step, // a: place of the statement; counts against the step limit
        Pop,
        Jump,              // a: target; a jump backwards counts against the step limit
        BranchFalse,       // a: target; pops the condition
        BranchTrue,        // a: target; pops the condition
        StoreVar,          // a: variable; pops the value
        StoreLocal,        // a: slot, c: static links; pops the value
        StoreIndexedVar,   // a: variable, b: index count; pops the value, then the indexes
        StoreIndexedLocal, // a: slot, b: index count, c: static links; pops the value, then the indexes
        SetProp,           // a: property; pops the value, then the object
        SetScriptProp,     // a: run-time property, b: index count; pops the value, the indexes, the object
        SetMember,         // a: name; pops the value, then the object
        SetIndex,          // b: index count; pops the value, the indexes, then the object
        WriteBackVar,      // a: variable, b: distance below the top; copies without popping
        WriteBackLocal,    // a: slot, b: distance below the top, c: static links
        Slide,             // b: count; drops that many values below the top one
        ForDone,           // pops the step, the limit and the counter; pushes whether the loop is over
        TryExcept,         // a: handler
        TryFinally,        // a: handler
        TryEnd,            // leaves the innermost protected block normally
        PopHandler,        // leaves the innermost protected block by a jump
        EndFinally,        // the end of a finally block: raises the failure that entered it, if any
    };
    struct Instr {
        Op op;
        int a = 0;
        int b = 0;
        int c = 0;
    };
    struct ObjectRef {
        std::string name;
        TObject* object = nullptr;
        TComponentLink<TComponent> component; // set for components: reads none once destroyed
        bool isComponent = false;
    };

    std::vector<Instr> FCode;
    std::vector<Value> FConstants;
    std::vector<ScriptVariable*> FVariables;
    std::vector<ObjectRef> FObjects;
    std::vector<const TPropInfo*> FProps;
    std::vector<const ScriptProperty*> FScriptProps;
    std::vector<std::string> FNames;
    std::vector<const FunctionEntry*> FFunctions;
    std::vector<const ScriptMethod*> FMethods;
    std::vector<const ScriptRoutine*> FRoutines;
    std::vector<const ScriptConstructor*> FConstructors;
    std::vector<std::vector<std::string>> FTexts;
    std::vector<const TClassInfo*> FClasses;
    std::vector<std::string> FPositions; // of the statements, "line:column"
    ScriptType FType = ScriptType::Variant;
    std::size_t FMaxStack = 0;
    bool FHasHandlers = false;
    ScriptRuntime* FRuntime = nullptr;
};

// Compiles the `expr` element of a syntax tree. `source` is the text the
// tree was parsed from (macro functions receive their arguments' texts out
// of it). Names are looked up in `scope` and its parents; an undeclared one
// is an error, or, with `declareVars` false, a new variable of `scope`.
// Fails with orv::Exception carrying the compiler's message.
std::shared_ptr<const CompiledCode> CompileExpression(const TfrxXMLItem& expr, std::string_view source,
                                                      ScriptScope& scope, bool declareVars);

} // namespace orv
