// The compiler's designators: names as the scopes and with statements
// resolve them, members of objects, calls with their arguments (var
// parameters written back), indexes and constructors.
#include "script/CodeCompiler.h"

#include "core/PropertyRegistry.h"
#include "xml/XmlItem.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptClasses.h"
#include "script/ScriptRuntime.h"

namespace orv {

using namespace compiler;

namespace {

bool IsListKind(TPropKind kind)
{
    return kind == TPropKind::StringList || kind == TPropKind::WideStrings;
}

// The class scripts see a list property's list as.
const TClassInfo* ListClass(const TPropInfo& p)
{
    return p.Kind() == TPropKind::StringList ? &TfsStringList::StaticClass() : FindScriptClass("TWideStrings");
}

} // namespace

// The expr children that follow child `i` of a designator, up to `end`.
CodeCompiler::Args CodeCompiler::ArgsAfter(const TfrxXMLItem& d, int& i, int end)
{
    Args args;
    // Advances `i` past every expr child that directly follows and returns them; `i` is left on
    // the last one taken.
    while (i + 1 < end && IsTag(d.ChildAt(i + 1), "expr"))
        args.push_back(&d.ChildAt(++i));
    return args;
}

StaticType CodeCompiler::Designator(const TfrxXMLItem& d)
{
    return DesignatorPart(d, d.ChildCount(), false);
}

// The children before `end`; with `objectWanted`, a list property at the
// end is taken as the list object rather than its text.
StaticType CodeCompiler::DesignatorPart(const TfrxXMLItem& d, int end, bool objectWanted)
{
    // The first child must be a name node; anything else, such as an address, is rejected here.
    if (d.ChildCount() == 0 || !IsTag(d.ChildAt(0), "node"))
        Incompatible(); // an address (@x) has no value in an expression
    int i = 0;
    const TfrxXMLItem& first = d.ChildAt(0);
    Args args = ArgsAfter(d, i, end);
    StaticType t;
    // ClassName.Create(arguments) makes an object.
    const Resolved r = Resolve(first.GetAttr("text"));
    // This is taken as construction only when the first name is a class, has no arguments of its
    // own, and is followed by a member spelled Create in any case.
    if (args.empty() && i + 1 < end && r.kind == Resolved::Kind::Symbol && r.symbol.kind == Symbol::Kind::Class &&
        SameText(d.ChildAt(i + 1).GetAttr("text"), "Create")) {
        const TfrxXMLItem& create = d.ChildAt(++i);
        t = Construct(*r.symbol.cls, create, ArgsAfter(d, i, end));
    } else {
        // `more` is true when a member follows, or when the caller wants a list property as its
        // object.
        t = First(first, args, i + 1 < end || objectWanted);
    }
    while (++i < end) {
        const TfrxXMLItem& member = d.ChildAt(i);
        args = ArgsAfter(d, i, end);
        t = Member(t, member, args, i + 1 < end || objectWanted);
    }
    return t;
}

CodeCompiler::Resolved CodeCompiler::Resolve(const std::string& name)
{
    // Inside with, the members of an object of a known class come first.
    for (int k = static_cast<int>(FWith.size()) - 1; k >= 0; --k) {
        const TClassInfo* cls = FWith[static_cast<std::size_t>(k)].type.cls;
        // Members of with objects whose class is known win over every declared name, with the
        // innermost with first.
        if (cls && (cls->FindProperty(name) || FindScriptProperty(*cls, name) || FindScriptMethod(*cls, name)))
            return {Resolved::Kind::WithMember, {}, k};
    }
    Resolved r;
    if (FScope.Find(name, r.symbol)) {
        r.kind = Resolved::Kind::Symbol;
        return r;
    }
    // Names nobody declares may be members of an object whose class is unknown.
    for (int k = static_cast<int>(FWith.size()) - 1; k >= 0; --k)
        if (!FWith[static_cast<std::size_t>(k)].type.cls)
            return {Resolved::Kind::WithUnknown, {}, k};
    // No match: the Resolved is returned default-constructed.
    return r;
}

Symbol CodeCompiler::DeclareImplicit(const std::string& name)
{
    // Inside a routine body, unless the language makes implicit names global, the name becomes a
    // Variant local of that routine. Otherwise it is added to the globals when a routine and
    // globals exist, and to the current scope if not.
    const bool inRoutine = FRoutine && &FScope != FSettings.globals;
    if (inRoutine && !FSettings.rules.implicitGlobals)
        FScope.AddLocal(name, FRoutine->NewLocal(ScriptType::Variant, Value::Null()), FLevel, ScriptType::Variant);
    else if (FRoutine && FSettings.globals)
        FSettings.globals->AddVariable(name);
    else
        FScope.AddVariable(name);
    Symbol s;
    // The name is looked up again so the caller gets the symbol just as the scope stores it.
    FScope.Find(name, s);
    return s;
}

void CodeCompiler::PushLocal(int slot, int level)
{
    // The level difference becomes the frame-link count that Linked follows at run time.
    Emit(Op::PushLocal, slot, 0, 1, FLevel - level);
}

void CodeCompiler::PushWith(int with)
{
    // A with object lives in a local slot of the current frame, so no links are needed.
    Emit(Op::PushLocal, FWith[static_cast<std::size_t>(with)].slot);
}

// `more`: a member follows (a list property is wanted as its object).
StaticType CodeCompiler::First(const TfrxXMLItem& node, const Args& args, bool more)
{
    return At(node, [&]() -> StaticType {
        const std::string name = node.GetAttr("text");
        Resolved r = Resolve(name);
        switch (r.kind) {
        case Resolved::Kind::WithMember:
            PushWith(r.with);
            return Member(FWith[static_cast<std::size_t>(r.with)].type, node, args, more);
        case Resolved::Kind::WithUnknown:
            PushWith(r.with);
            return Member({ScriptType::Variant}, node, args, more);
        case Resolved::Kind::Missing:
            // When names need declaring, an unknown name is an error; otherwise it is declared on
            // first use.
            if (!FSettings.declareVars)
                Undeclared(name);
            r.symbol = DeclareImplicit(name);
            break;
        case Resolved::Kind::Symbol:
            break;
        }
        const Symbol& s = r.symbol;
        switch (s.kind) {
        case Symbol::Kind::Function:
            return CallFunction(*s.function, args);
        case Symbol::Kind::Routine:
            return CallRoutine(*s.routine, args);
        case Symbol::Kind::Constant:
            return Indexed(Constant(s.constant), args);
        case Symbol::Kind::Variable:
            Emit(Op::PushVar, Add(FOut.FVariables, s.variable));
            return Indexed({s.type, s.cls}, args, s.lowBounds);
        case Symbol::Kind::Local:
            PushLocal(s.slot, s.level);
            return Indexed({s.type, s.cls}, args, s.lowBounds);
        case Symbol::Kind::Object: {
            CompiledCode::ObjectRef ref{s.name, s.object, {}, s.component != nullptr};
            ref.component.Set(s.component);
            Emit(Op::PushObject, Add(FOut.FObjects, std::move(ref)));
            return Indexed({ScriptType::Object, s.cls}, args);
        }
        case Symbol::Kind::Class:
            // A type cast: the value itself, seen as an object of the class
            // once it is found to be one.
            if (args.size() != 1 || !Compatible(ScriptType::Object, CompileExpr(*args[0]).type))
                Incompatible();
            Emit(Op::CheckClass, Add(FOut.FClasses, s.cls), 0, 0);
            return {ScriptType::Object, s.cls};
        }
        Incompatible();
    });
}

StaticType CodeCompiler::Construct(const TClassInfo& cls, const TfrxXMLItem& node, const Args& args)
{
    return At(node, [&]() -> StaticType {
        const ScriptConstructor* c = FindScriptConstructor(cls);
        // Only classes that have a registered script constructor can be created.
        if (!c)
            throw Exception(FormatMessage(evalmsg::CannotCreate, {cls.Name()}));
        CompileArgs(c->decl, args);
        const int n = static_cast<int>(c->decl.params.size());
        // The `n` arguments are replaced by one object, which is a net stack change of 1 - n.
        Emit(Op::Construct, Add(FOut.FConstructors, c), n, 1 - n);
        return {ScriptType::Object, &cls};
    });
}

StaticType CodeCompiler::Member(StaticType t, const TfrxXMLItem& node, const Args& args, bool more)
{
    return At(node, [&]() -> StaticType {
        const std::string name = node.GetAttr("text");
        if (t.type == ScriptType::Object && t.cls) {
            if (const TPropInfo* p = t.cls->FindProperty(name)) {
                // A list property becomes its list object when a member or index follows;
                // otherwise it is read as a value.
                if (IsListKind(p->Kind()) && (more || !args.empty())) {
                    Emit(Op::GetPropObject, Add(FOut.FProps, p), 0, 0);
                    return Indexed({ScriptType::Object, ListClass(*p)}, args);
                }
                Emit(Op::GetProp, Add(FOut.FProps, p), 0, 0);
                return Indexed(PropType(*p), args);
            }
            if (const ScriptProperty* sp = FindScriptProperty(*t.cls, name))
                return ScriptProp(*sp, args);
            if (const ScriptMethod* m = FindScriptMethod(*t.cls, name))
                return CallMethod(*m, args);
            // With a known class, a name that is not a property, script property or script method
            // is an error while compiling.
            Undeclared(name);
        }
        if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
            Incompatible();
        // The class is known only at run time: the member is found by name then.
        for (const TfrxXMLItem* a : args)
            if (CompileExpr(*a).type == ScriptType::None)
                Incompatible();
        const int n = static_cast<int>(args.size());
        // The result replaces the object, and the `n` arguments are popped.
        Emit(Op::CallMember, Add(FOut.FNames, name), n, -n);
        return {ScriptType::Variant};
    });
}

StaticType CodeCompiler::ScriptProp(const ScriptProperty& p, const Args& args)
{
    const StaticType type{p.type, p.valueClass ? &p.valueClass() : nullptr};
    // A script property without indexes is read first, and any arguments then index its value.
    if (p.indexCount == 0) {
        Emit(Op::GetScriptProp, Add(FOut.FScriptProps, &p), 0, 0);
        return Indexed(type, args);
    }
    // An indexed script property must get exactly its index count.
    if (args.size() < p.indexCount)
        throw Exception(evalmsg::NotEnoughParams);
    if (args.size() > p.indexCount)
        throw Exception(evalmsg::TooManyParams);
    CompileIndexes(args, {});
    const int n = static_cast<int>(args.size());
    Emit(Op::GetScriptProp, Add(FOut.FScriptProps, &p), n, -n);
    return type;
}

StaticType CodeCompiler::Indexed(StaticType t, const Args& args, const std::vector<std::int64_t>& lowBounds)
{
    if (args.empty())
        return t;
    if (t.type == ScriptType::Object && t.cls) {
        // Indexing an object of a known class goes through the class's default script property; a
        // class without one cannot be indexed.
        if (const ScriptProperty* d = FindDefaultScriptProperty(*t.cls))
            return ScriptProp(*d, args);
        Incompatible();
    }
    if (t.type != ScriptType::Variant && t.type != ScriptType::Object && t.type != ScriptType::Array &&
        !IsTextType(t.type))
        Incompatible();
    CompileIndexes(args, lowBounds);
    const int n = static_cast<int>(args.size());
    Emit(Op::Index, 0, n, -n);
    return {ScriptType::Variant};
}

// Each index as a value from 0: an array declared from another first index
// is shifted to it.
void CodeCompiler::CompileIndexes(const Args& args, const std::vector<std::int64_t>& lowBounds)
{
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (CompileExpr(*args[k]).type == ScriptType::None)
            Incompatible();
        // An index into an array declared from a nonzero low bound has that bound subtracted: for
        // array[1..3], x[3] reads element 2.
        if (k < lowBounds.size() && lowBounds[k] != 0) {
            Constant(MakeInteger(lowBounds[k]));
            Emit(Op::Binary, static_cast<int>(VarOp::Sub), 0, -1);
        }
    }
}

void CodeCompiler::CheckArgCount(const RoutineDecl& decl, std::size_t given)
{
    if (given < decl.MinArgs())
        throw Exception(evalmsg::NotEnoughParams);
    if (given > decl.MaxArgs())
        throw Exception(evalmsg::TooManyParams);
}

bool CodeCompiler::CompileArgs(const RoutineDecl& decl, const Args& args)
{
    CheckArgCount(decl, args.size());
    bool writeBack = false;
    for (std::size_t k = 0; k < decl.params.size(); ++k) {
        const ParamDecl& p = decl.params[k];
        // Missing trailing arguments are filled with their default constants, so the callee always
        // finds params.size() values.
        if (k >= args.size()) {
            Constant(p.defaultValue);
            continue;
        }
        // A var parameter needs a plain name, because WriteBack has to resolve that name again
        // after the call.
        if (p.byRef && !IsPlainName(*args[k]))
            NotAssignable();
        writeBack = writeBack || p.byRef;
        if (!ArgumentFits(p.type, CompileExpr(*args[k]).type))
            Incompatible();
    }
    return writeBack;
}

// After a call that kept its arguments below its result: each variable
// passed to a var parameter gets the parameter's last value.
void CodeCompiler::WriteBack(const RoutineDecl& decl, const Args& args)
{
    const int n = static_cast<int>(decl.params.size());
    for (int k = 0; k < n && k < static_cast<int>(args.size()); ++k) {
        if (!decl.params[static_cast<std::size_t>(k)].byRef)
            continue;
        // The name is read from the argument's first node. Its distance below the result is n - k,
        // because every parameter's value is kept on the stack, defaults included.
        const Resolved r = Resolve(args[static_cast<std::size_t>(k)]->ChildAt(0).ChildAt(0).GetAttr("text"));
        const Symbol& s = r.symbol;
        if (r.kind == Resolved::Kind::Symbol && s.kind == Symbol::Kind::Local)
            Emit(Op::WriteBackLocal, s.slot, n - k, 0, FLevel - s.level);
        else if (r.kind == Resolved::Kind::Symbol && s.kind == Symbol::Kind::Variable)
            Emit(Op::WriteBackVar, Add(FOut.FVariables, s.variable), n - k, 0);
        else
            NotAssignable();
    }
}

StaticType CodeCompiler::CallFunction(const FunctionEntry& f, const Args& args)
{
    const int fn = Add(FOut.FFunctions, &f);
    // A macro is never compiled as arguments: it gets the source text of each argument and pushes
    // one result.
    if (f.decl.macro) {
        CheckArgCount(f.decl, args.size());
        std::vector<std::string> texts;
        for (const TfrxXMLItem* a : args)
            texts.push_back(FSource.Slice(*a));
        Emit(Op::CallMacro, fn, Add(FOut.FTexts, std::move(texts)));
        return {f.decl.result};
    }
    const bool back = CompileArgs(f.decl, args);
    const int n = static_cast<int>(f.decl.params.size());
    // With var parameters the arguments are kept below the result, with a net stack change of +1.
    // WriteBack then copies them into their variables, and Slide removes the n kept values.
    Emit(Op::Call, fn, n, back ? 1 : 1 - n, back ? 1 : 0);
    if (back) {
        WriteBack(f.decl, args);
        Emit(Op::Slide, 0, n, -n);
    }
    return {f.decl.result};
}

StaticType CodeCompiler::CallRoutine(const ScriptRoutine& r, const Args& args)
{
    const bool back = CompileArgs(r.decl, args);
    const int n = static_cast<int>(r.decl.params.size());
    Emit(Op::CallRoutine, Add(FOut.FRoutines, &r), n, back ? 1 : 1 - n, back ? 1 : 0);
    if (back) {
        WriteBack(r.decl, args);
        Emit(Op::Slide, 0, n, -n);
    }
    return {r.decl.result};
}

StaticType CodeCompiler::CallMethod(const ScriptMethod& m, const Args& args)
{
    const bool back = CompileArgs(m.decl, args);
    const int n = static_cast<int>(m.decl.params.size());
    // The result replaces the object, which is a net change of -n. When arguments are kept, the
    // object stays too, so Slide removes n + 1 values.
    Emit(Op::CallMethod, Add(FOut.FMethods, &m), n, back ? 1 : -n, back ? 1 : 0);
    if (back) {
        WriteBack(m.decl, args);
        Emit(Op::Slide, 0, n + 1, -(n + 1));
    }
    return {m.decl.result};
}

} // namespace orv
