// A whole program: its routines (declared before any body compiles, so
// that they may call one another in any order), their bodies with their
// frames, the program's variables and constants, and the main block made
// of the program's statements.
#include "script/CodeCompiler.h"

#include "xml/XmlItem.h"
#include "platform/Text.h"
#include "script/ScriptRuntime.h"

namespace orv {

using namespace compiler;

namespace {

// The declarations of a parameter list: value parameters, and var
// parameters inside a varparams element.
template <class F>
void ForEachParameter(const TfrxXMLItem& routine, const LanguageRules& rules, F f)
{
    // Only children tagged parameters count here; when a routine has several of them, all are
    // walked in source order.
    for (int i = 0; i < routine.ChildCount(); ++i) {
        const TfrxXMLItem& params = routine.ChildAt(i);
        if (!IsTag(params, "parameters"))
            continue;
        for (int k = 0; k < params.ChildCount(); ++k) {
            const TfrxXMLItem& p = params.ChildAt(k);
            const bool byRef = IsTag(p, "varparams");
            // A plain declaration is read once as itself. A varparams element holds several
            // declarations, each read in turn and reported with byRef true, so varparams with two
            // children gives two reads.
            for (int v = 0; v < (byRef ? p.ChildCount() : 1); ++v)
                for (const DeclaredName& n : ReadDeclaration(byRef ? p.ChildAt(v) : p, rules))
                    f(n, byRef);
        }
    }
}

// A function's declared result type (C-like functions name it first).
StaticType ResultType(const TfrxXMLItem& routine, const TfrxXMLItem* aliases)
{
    // A procedure gets None, which CompileBody takes as the sign that no Result slot is needed.
    if (!IsTag(routine, "function"))
        return {ScriptType::None};
    for (int i = 0; i < routine.ChildCount(); ++i)
        if (IsTag(routine.ChildAt(i), "type"))
            return DeclaredType(routine.ChildAt(i).GetAttr("text"), aliases);
    // A function whose element has no type child returns Variant.
    return {ScriptType::Variant};
}

std::string NameOf(const TfrxXMLItem& routine)
{
    for (int i = 0; i < routine.ChildCount(); ++i)
        if (IsTag(routine.ChildAt(i), "name"))
            return routine.ChildAt(i).GetAttr("text");
    // An element without a name child gives an empty name.
    return {};
}

bool IsHeader(const TfrxXMLItem& item)
{
    return IsTag(item, "name") || IsTag(item, "type") || IsTag(item, "parameters");
}

} // namespace

ProgramCompiler::ProgramCompiler(const CompileSettings& settings, ScriptScope& globals,
                                 std::deque<ScriptRoutine>& routines, ScriptRuntime& runtime)
    : FSettings(settings), FGlobals(globals), FRoutines(routines), FRuntime(runtime)
{
}

bool ProgramCompiler::IsRoutine(const TfrxXMLItem& item)
{
    return IsTag(item, "procedure") || IsTag(item, "function");
}

void ProgramCompiler::Compile(const TfrxXMLItem& program, ScriptRoutine& main, ScriptRoutine& init)
{
    // Main and init are level 1 with this runtime, like the top-level routines DeclareRoutines
    // makes.
    for (ScriptRoutine* r : {&main, &init}) {
        r->level = 1;
        r->runtime = &FRuntime;
    }
    // Every top-level routine is declared before any body or statement compiles, so code may call
    // a routine written further down.
    DeclareRoutines(program, FGlobals, 1);
    CodeCompiler mainCode(main.code, FSettings, FGlobals, &main, 1);
    // Two code streams: init receives the global variable declarations and their first values,
    // main receives constants and statements.
    CodeCompiler initCode(init.code, FSettings, FGlobals, &init, 1);
    for (int i = 0; i < program.ChildCount(); ++i) {
        const TfrxXMLItem& c = program.ChildAt(i);
        // Types and uses elements produce no code here.
        if (IsTag(c, "types") || IsTag(c, "uses"))
            continue;
        if (IsRoutine(c))
            CompileBody(c, FGlobals);
        else if (IsTag(c, "const"))
            mainCode.DeclareConstant(c);
        else if (IsTag(c, "var"))
            initCode.DeclareGlobals(c, FGlobals);
        else
            mainCode.CompileStatement(c);
    }
    mainCode.Finish();
    initCode.Finish();
}

void ProgramCompiler::DeclareRoutines(const TfrxXMLItem& parent, ScriptScope& scope, int level)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const TfrxXMLItem& c = parent.ChildAt(i);
        if (!IsRoutine(c))
            continue;
        At(c, [&] {
            // FRoutines is a deque, so the reference kept by the scope and by FDeclared stays
            // valid as more routines are appended.
            ScriptRoutine& r = FRoutines.emplace_back();
            r.decl = Signature(c, scope);
            r.level = level;
            r.runtime = &FRuntime;
            scope.AddRoutine(r);
            // FDeclared pairs the element with its routine so that CompileBody can find the
            // routine later by the element's address.
            FDeclared.emplace_back(&c, &r);
        });
    }
}

RoutineDecl ProgramCompiler::Signature(const TfrxXMLItem& routine, ScriptScope& scope) const
{
    RoutineDecl decl;
    decl.name = NameOf(routine);
    decl.result = ResultType(routine, FSettings.typeAliases).type;
    ForEachParameter(routine, FSettings.rules, [&](const DeclaredName& n, bool byRef) {
        ParamDecl p;
        p.name = n.ident->GetAttr("text");
        p.type = At(*n.ident, [&] { return ShapeOf(n, FSettings, scope).type.type; });
        p.byRef = byRef;
        if (n.init) {
            p.hasDefault = true;
            // A default value must be a constant: the first child of the initialiser is evaluated
            // against the scope while compiling.
            p.defaultValue = At(*n.init, [&] { return ConstantValue(n.init->ChildAt(0), FSettings.source, scope); });
        }
        decl.params.push_back(std::move(p));
    });
    return decl;
}

// The frame holds the parameters from slot 0 in their order, then the
// result; locals follow as the body declares them.
void ProgramCompiler::CompileBody(const TfrxXMLItem& element, ScriptScope& outer)
{
    // Precondition: the element was first passed to DeclareRoutines through its parent, since only
    // then does FDeclared hold it.
    ScriptRoutine* found = nullptr;
    for (const auto& [item, routine] : FDeclared)
        if (item == &element)
            found = routine;
    ScriptRoutine& r = *found;
    // The body's own scope is chained to the outer one, so it sees its parameters and locals
    // before enclosing names.
    ScriptScope scope(&outer);
    // Slots are given out in parameter order, so slot numbers match argument positions.
    ForEachParameter(element, FSettings.rules, [&](const DeclaredName& n, bool) {
        VariableShape shape = ShapeOf(n, FSettings, scope);
        const ScriptType type = shape.type.type;
        const int slot = r.NewLocal(type, std::move(shape.first), shape.type.cls);
        scope.AddLocal(n.ident->GetAttr("text"), slot, r.level, type, shape.type.cls, shape.lowBounds);
    });
    CodeCompiler code(r.code, FSettings, scope, &r, r.level);
    const StaticType result = ResultType(element, FSettings.typeAliases);
    if (result.type != ScriptType::None) {
        // The result slot follows the parameters: a function with two parameters keeps them in
        // slots 0 and 1 and its result in slot 2.
        r.resultSlot = r.NewLocal(result.type, ZeroOf(result.type), result.cls);
        scope.AddLocal("Result", r.resultSlot, r.level, result.type, result.cls);
        code.SetFunctionName(r.decl.name);
    }
    // Nested routines are declared one level deeper before any body statement compiles, so they
    // may call one another and be called in any order.
    DeclareRoutines(element, scope, r.level + 1);
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TfrxXMLItem& c = element.ChildAt(i);
        // Header children were already read into the signature and frame.
        if (IsHeader(c))
            continue;
        if (IsRoutine(c))
            CompileBody(c, scope);
        else
            code.CompileStatement(c);
    }
    code.Finish();
}

} // namespace orv
