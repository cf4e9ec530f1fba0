// The compiler that turns syntax trees into compiled code: expressions
// (Evaluator.cpp), designators and calls (Designators.cpp), stores
// (Stores.cpp), statements (StatementCompiler.cpp) and the declarations that
// give routines their frames (Declarations.cpp). A program is walked by
// ProgramCompiler (ProgramCompiler.cpp), which makes one CodeCompiler per
// routine body.
#pragma once

#include "platform/Exception.h"
#include "script/Evaluator.h"
#include "script/ScriptScope.h"
#include "script/ScriptTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TfrxXMLItem;
struct ScriptMethod;
struct ScriptProperty;
struct ScriptRoutine;

// A compile fault with the place ("line:column") of the element it belongs to.
class EScriptCompile : public Exception {
public:
    EScriptCompile(const std::string& message, std::string place) : Exception(message), FPlace(std::move(place)) {}
    const std::string& Place() const { return FPlace; }

private:
    std::string FPlace;
};

// The element's place, "line:column".
std::string PlaceOf(const TfrxXMLItem& item);

// Runs `f`; a fault it raises without a place gets the element's place, so
// the innermost element that knows its place names it.
template <class F>
auto At(const TfrxXMLItem& item, F&& f) -> decltype(f());

struct StaticType {
    ScriptType type = ScriptType::Variant;
    const TClassInfo* cls = nullptr; // an object's class, when known
};

// The rules every part of the compiler applies (Evaluator.cpp).
namespace compiler {
[[noreturn]] void Incompatible();
[[noreturn]] void NotAssignable();
[[noreturn]] void Undeclared(const std::string& name);
// An argument converts to its parameter at run time unless one of them is
// an object or an array and the other is not.
bool ArgumentFits(ScriptType param, ScriptType arg);
// Whether values of the two types may meet in an operator or an assignment.
bool Compatible(ScriptType a, ScriptType b);
// What scripts see a published property's value as.
StaticType PropType(const TPropInfo& p);
bool IsTag(const TfrxXMLItem& item, std::string_view tag);
// An argument that is one name alone, as a var parameter needs.
bool IsPlainName(const TfrxXMLItem& arg);
} // namespace compiler

// Line and column of a syntax tree place, as an offset into the source.
class SourceOffsets {
public:
    explicit SourceOffsets(std::string_view source);
    // The text from the element's pos up to its pos1.
    std::string Slice(const TfrxXMLItem& expr) const;

private:
    std::size_t Offset(const std::string& pos) const;

    std::string_view FSource;
    std::vector<std::size_t> FLineStarts;
};

// Where the trees of the languages mean different things.
struct LanguageRules {
    // C-like switch: a case runs on into the next one until a break, which
    // leaves the switch.
    bool fallThroughSwitch = false;
    // Pascal: in "a, b: array[0..2] of Integer = ..." the bounds and the
    // first value belong to every name; elsewhere to the name before them.
    bool sharedDeclarationParts = true;
    // An undeclared name used inside a routine becomes a variable of the
    // program (JScript) rather than of the routine.
    bool implicitGlobals = false;
};
LanguageRules RulesOfLanguage(std::string_view language);

struct CompileSettings {
    std::string_view source;
    bool declareVars = false; // undeclared names become variables
    LanguageRules rules;
    const TfrxXMLItem* typeAliases = nullptr; // the tree's <types>: int as Integer, ...
    ScriptScope* globals = nullptr;           // where implicit program variables go
};

// One name of a variable or parameter declaration with the parts that
// belong to it.
struct DeclaredName {
    const TfrxXMLItem* ident = nullptr;
    std::string typeName;               // empty: Variant
    const TfrxXMLItem* array = nullptr; // the array element with its dims
    const TfrxXMLItem* init = nullptr;  // the first value's expression
};
std::vector<DeclaredName> ReadDeclaration(const TfrxXMLItem& var, const LanguageRules& rules);

// The type a declaration names: the language's own aliases, then the
// built-in names and the registered classes.
StaticType DeclaredType(std::string_view name, const TfrxXMLItem* aliases);
// What a variable of the type holds before anything is assigned to it.
Value ZeroOf(ScriptType type);
// The value an expression of constants gives, computed while compiling.
Value ConstantValue(const TfrxXMLItem& expr, std::string_view source, ScriptScope& scope);
// A declared variable's type, the first index of each of its array
// dimensions, and the value it starts with (zero of its type, or an array
// of such values).
struct VariableShape {
    StaticType type;
    std::vector<std::int64_t> lowBounds;
    Value first;
};
VariableShape ShapeOf(const DeclaredName& name, const CompileSettings& settings, ScriptScope& scope);

class CodeCompiler {
public:
    // `routine`: the routine whose body this compiles, at nesting `level`;
    // none (level 0) for an expression, which has no frame.
    CodeCompiler(CompiledCode& out, const CompileSettings& settings, ScriptScope& scope, ScriptRoutine* routine,
                 int level);

    // --- expressions (Evaluator.cpp) ---
    // An expression that must give a value (not a procedure call).
    StaticType CompileValue(const TfrxXMLItem& expr);
    // The whole code is the expression: its value is the code's result.
    void CompileResult(const TfrxXMLItem& expr) { FOut.FType = CompileValue(expr).type; }

    // --- statements (StatementCompiler.cpp) ---
    void CompileStatement(const TfrxXMLItem& statement);
    void CompileStatements(const TfrxXMLItem& parent, int from = 0, int to = -1);
    // Inside a function, assigning to its name sets its result.
    void SetFunctionName(std::string name) { FFunctionName = std::move(name); }
    // Points every exit at the end of the code; called once, last.
    void Finish();

    // --- declarations (Declarations.cpp) ---
    // Locals of the routine, with their first values assigned where they stand.
    void DeclareLocals(const TfrxXMLItem& var);
    // A constant of the scope being compiled.
    void DeclareConstant(const TfrxXMLItem& constant);
    // Program variables: declared in `scope`, their first values assigned by
    // this compiler's code (the program's initialisation).
    void DeclareGlobals(const TfrxXMLItem& var, ScriptScope& scope);

private:
    using Op = CompiledCode::Op;
    using Args = std::vector<const TfrxXMLItem*>;

    // --- emitting ---
    std::size_t Emit(Op op, int a = 0, int b = 0, int stackChange = 1, int c = 0);
    template <class T>
    static int Add(std::vector<T>& pool, T item)
    {
        pool.push_back(std::move(item));
        return static_cast<int>(pool.size() - 1);
    }
    int Here() const { return static_cast<int>(FOut.FCode.size()); }
    void PatchTo(std::size_t at, int target) { FOut.FCode[at].a = target; }
    int Hidden(); // a frame slot of the compiler's own

    // --- expressions ---
    StaticType CompileExpr(const TfrxXMLItem& expr);
    StaticType Unary(const std::string& op, StaticType t);
    StaticType In(StaticType l, StaticType r);
    StaticType IsClass(StaticType l, const TfrxXMLItem* right);
    StaticType CompileOperand(const TfrxXMLItem& item);
    StaticType Constant(Value v);
    StaticType SetConstructor(const TfrxXMLItem& set);
    StaticType New(const TfrxXMLItem& item);

    // --- designators ---
    struct Resolved {
        enum class Kind { Symbol, WithMember, WithUnknown, Missing } kind = Kind::Missing;
        Symbol symbol;
        int with = -1; // index into FWith
    };
    static Args ArgsAfter(const TfrxXMLItem& d, int& i, int end);
    StaticType Designator(const TfrxXMLItem& d);
    StaticType DesignatorPart(const TfrxXMLItem& d, int end, bool objectWanted);
    // The designator's value combined with the expression's (a += b).
    StaticType CompoundValue(const TfrxXMLItem& d, const std::string& op, const TfrxXMLItem& expr);
    Resolved Resolve(const std::string& name);
    Symbol DeclareImplicit(const std::string& name);
    StaticType First(const TfrxXMLItem& node, const Args& args, bool more = false);
    StaticType Construct(const TClassInfo& cls, const TfrxXMLItem& node, const Args& args);
    StaticType Member(StaticType t, const TfrxXMLItem& node, const Args& args, bool more);
    StaticType Indexed(StaticType t, const Args& args, const std::vector<std::int64_t>& lowBounds = {});
    void CompileIndexes(const Args& args, const std::vector<std::int64_t>& lowBounds);
    void CheckArgCount(const RoutineDecl& decl, std::size_t given);
    // Pushes one value per parameter; true when a var parameter needs writing back.
    bool CompileArgs(const RoutineDecl& decl, const Args& args);
    void WriteBack(const RoutineDecl& decl, const Args& args);
    StaticType CallFunction(const FunctionEntry& f, const Args& args);
    StaticType CallRoutine(const ScriptRoutine& r, const Args& args);
    StaticType CallMethod(const ScriptMethod& m, const Args& args);
    StaticType ScriptProp(const ScriptProperty& p, const Args& args);
    void PushLocal(int slot, int level);
    void PushWith(int with);

    // --- storing ---
    using ValueFn = std::function<StaticType()>;
    // Compiles the value (through `value`) and stores it in what the
    // designator names.
    void Store(const TfrxXMLItem& d, const ValueFn& value);
    void StorePlain(const TfrxXMLItem& node, const Args& args, const ValueFn& value);
    void StoreOnObject(StaticType t, const TfrxXMLItem* member, const Args& args, const ValueFn& value);
    void StoreLocal(int slot, int level, ScriptType type, const ValueFn& value);
    void StoreSymbol(const Symbol& s, const Args& args, const ValueFn& value);
    static void CheckAssignable(ScriptType target, ScriptType value);

    // --- statements ---
    struct Block {
        enum class Kind { Loop, Switch, TryExcept, TryFinally } kind;
        std::vector<std::size_t> breaks;
        std::vector<std::size_t> continues;
        const TfrxXMLItem* finallyBody = nullptr;
        std::size_t withDepth = 0;
    };
    using StatementFn = void (CodeCompiler::*)(const TfrxXMLItem&);
    static StatementFn StatementOf(std::string_view tag);
    void Compound(const TfrxXMLItem& s);
    void Assign(const TfrxXMLItem& s);
    void CallStatement(const TfrxXMLItem& s);
    void If(const TfrxXMLItem& s);
    void Case(const TfrxXMLItem& s);
    void While(const TfrxXMLItem& s);
    void Repeat(const TfrxXMLItem& s);
    void DoWhile(const TfrxXMLItem& s);
    void For(const TfrxXMLItem& s);
    void CFor(const TfrxXMLItem& s);
    void Try(const TfrxXMLItem& s);
    void With(const TfrxXMLItem& s);
    void Break(const TfrxXMLItem& s);
    void Continue(const TfrxXMLItem& s);
    void Exit(const TfrxXMLItem& s);
    void Delete(const TfrxXMLItem& s);
    void Ignore(const TfrxXMLItem&) {}
    void Condition(const TfrxXMLItem& expr);
    void LoopBody(const TfrxXMLItem& s, int from, int to, int continueTarget, Block& loop);
    // Leaves the blocks above `depth`: their handlers go, their finally
    // parts run.
    void LeaveBlocks(std::size_t depth);
    void CloseBlock(Block& block, int breakTarget, int continueTarget);
    void PushLoop();
    Block PopBlock();

    CompiledCode& FOut;
    const CompileSettings& FSettings;
    SourceOffsets FSource;
    ScriptScope& FScope;
    ScriptRoutine* FRoutine;
    int FLevel;
    int FDepth = 0;
    std::string FFunctionName;
    struct WithEntry {
        int slot;
        StaticType type;
    };
    std::vector<WithEntry> FWith;
    std::vector<Block> FBlocks;
    std::vector<std::size_t> FExits;
};

// Compiles a whole program into the routines of a script.
class ProgramCompiler {
public:
    ProgramCompiler(const CompileSettings& settings, ScriptScope& globals, std::deque<ScriptRoutine>& routines,
                    ScriptRuntime& runtime);
    // The main block and the initialisation of the program's variables.
    void Compile(const TfrxXMLItem& program, ScriptRoutine& main, ScriptRoutine& init);

private:
    void DeclareRoutines(const TfrxXMLItem& parent, ScriptScope& scope, int level);
    RoutineDecl Signature(const TfrxXMLItem& routine, ScriptScope& scope) const;
    void CompileBody(const TfrxXMLItem& element, ScriptScope& outer);
    static bool IsRoutine(const TfrxXMLItem& item);

    const CompileSettings& FSettings;
    ScriptScope& FGlobals;
    std::deque<ScriptRoutine>& FRoutines;
    ScriptRuntime& FRuntime;
    std::vector<std::pair<const TfrxXMLItem*, ScriptRoutine*>> FDeclared;
};

template <class F>
auto At(const TfrxXMLItem& item, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EScriptCompile&) {
        throw;
    } catch (const Exception& e) {
        throw EScriptCompile(e.what(), PlaceOf(item));
    }
}

} // namespace orv
