// The compiler's expressions and designators: operands, operators with
// their static type rules, names, members, calls and indexes, and the
// designators that statements store into.
#include "script/Evaluator.h"

#include "model/PropertyRegistry.h"
#include "model/XmlItem.h"
#include "platform/Exception.h"
#include "platform/NumberFormat.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"
#include "script/CodeCompiler.h"
#include "script/EvalMessages.h"
#include "script/OperatorTree.h"
#include "script/ScriptClasses.h"
#include "script/ScriptMessages.h"
#include "script/ScriptRuntime.h"

#include <charconv>

namespace orv {

namespace {

struct BinaryInfo {
    const char* text;
    bool comparison;
    VarOp op;    // when not a comparison
    int compare; // when a comparison: index into the comparison table
};

// Comparisons in the order the runner tests them.
enum Comparison { cmpEq, cmpNe, cmpLt, cmpLe, cmpGt, cmpGe };

constexpr BinaryInfo kBinary[] = {
    {"=", true, VarOp::Add, cmpEq},         {"<>", true, VarOp::Add, cmpNe},
    {"<", true, VarOp::Add, cmpLt},         {"<=", true, VarOp::Add, cmpLe},
    {">", true, VarOp::Add, cmpGt},         {">=", true, VarOp::Add, cmpGe},
    {"+", false, VarOp::Add, 0},            {"-", false, VarOp::Sub, 0},
    {"*", false, VarOp::Mul, 0},            {"/", false, VarOp::DivFloat, 0},
    {"div", false, VarOp::DivInt, 0},       {"mod", false, VarOp::Mod, 0},
    {"and", false, VarOp::And, 0},          {"or", false, VarOp::Or, 0},
    {"xor", false, VarOp::Xor, 0},          {"shl", false, VarOp::Shl, 0},
    {"shr", false, VarOp::Shr, 0},          {"strcat", false, VarOp::StrCat, 0},
};

const BinaryInfo* FindBinary(std::string_view op)
{
    for (const BinaryInfo& b : kBinary)
        if (SameText(op, b.text))
            return &b;
    return nullptr;
}

[[noreturn]] void Incompatible() { throw Exception(evalmsg::IncompatibleTypes); }
[[noreturn]] void NotAssignable() { throw Exception(evalmsg::NotAssignable); }
[[noreturn]] void Undeclared(const std::string& name) { throw Exception(Format(evalmsg::UndeclaredIdentifier, {name})); }

// An argument converts to its parameter at run time unless one of them is
// an object or an array and the other is not.
bool ArgumentFits(ScriptType param, ScriptType arg)
{
    if (arg == ScriptType::None)
        return false;
    if (param == ScriptType::Variant || arg == ScriptType::Variant)
        return true;
    const auto structured = [](ScriptType t) { return t == ScriptType::Object || t == ScriptType::Array; };
    return structured(param) || structured(arg) ? param == arg : true;
}

bool Compatible(ScriptType a, ScriptType b)
{
    if (a == ScriptType::None || b == ScriptType::None)
        return false;
    if (a == ScriptType::Variant || b == ScriptType::Variant)
        return true;
    if (IsNumericType(a) && IsNumericType(b))
        return true;
    if (IsTextType(a) && IsTextType(b))
        return true;
    return a == b;
}

// What a left operand of each type allows.
bool LeftAllows(ScriptType left, const BinaryInfo& b)
{
    const std::string_view op = b.text;
    switch (left) {
    case ScriptType::Boolean:
        return op == "=" || op == "<>" || op == "and" || op == "or" || op == "xor";
    case ScriptType::Char:
    case ScriptType::String:
        return b.comparison || op == "+" || op == "strcat";
    case ScriptType::Object:
    case ScriptType::Array:
        return op == "=" || op == "<>";
    case ScriptType::None:
        return false;
    default:
        return true;
    }
}

StaticType BinaryResult(const BinaryInfo& b, StaticType l, StaticType r)
{
    if (!LeftAllows(l.type, b) || r.type == ScriptType::None)
        Incompatible();
    const bool textJoin = b.op == VarOp::StrCat && !b.comparison && IsTextType(l.type);
    if (!textJoin && !Compatible(l.type, r.type))
        Incompatible();
    const bool integral = !b.comparison && (b.op == VarOp::DivInt || b.op == VarOp::Mod || b.op == VarOp::Shl ||
                                            b.op == VarOp::Shr || b.op == VarOp::And || b.op == VarOp::Or ||
                                            b.op == VarOp::Xor);
    if (integral && (l.type == ScriptType::Float || r.type == ScriptType::Float))
        Incompatible();
    if (b.comparison)
        return {ScriptType::Boolean};
    if (textJoin)
        return {ScriptType::String};
    if (l.type == ScriptType::Variant)
        return {ScriptType::Variant};
    if ((b.op == VarOp::DivFloat && IsNumericType(l.type)) || (l.type == ScriptType::Integer && r.type == ScriptType::Float))
        return {ScriptType::Float};
    return l;
}

StaticType PropType(const TPropInfo& p)
{
    switch (p.Kind()) {
    case TPropKind::Boolean:
        return {ScriptType::Boolean};
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        return {ScriptType::Integer};
    case TPropKind::Float:
    case TPropKind::Extended:
        return {ScriptType::Float};
    case TPropKind::String:
    case TPropKind::WideString:
    case TPropKind::StringList:
    case TPropKind::WideStrings:
        return {ScriptType::String};
    case TPropKind::Object:
    case TPropKind::Reference:
        return {ScriptType::Object, p.ValueClass()};
    default:
        return {ScriptType::Variant};
    }
}

bool IsListKind(TPropKind kind) { return kind == TPropKind::StringList || kind == TPropKind::WideStrings; }

// The class scripts see a list property's list as.
const TClassInfo* ListClass(const TPropInfo& p)
{
    return p.Kind() == TPropKind::StringList ? &TfsStringList::StaticClass() : FindScriptClass("TWideStrings");
}

Value NumberLiteral(const std::string& text)
{
    if (!text.empty() && text[0] == '$')
        return MakeInteger(StrToInt64(text));
    if (text.find_first_of(".eE") == std::string::npos) {
        std::int64_t i = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), i);
        if (r.ec == std::errc() && r.ptr == text.data() + text.size())
            return MakeInteger(i);
    }
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Value(d);
}

// The token text of a string element is its content between single quotes.
std::string StringLiteral(const std::string& text)
{
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

bool IsTag(const TfrxXMLItem& item, std::string_view tag) { return SameText(item.TagName(), tag); }

bool IsPlainName(const TfrxXMLItem& arg)
{
    return arg.ChildCount() == 1 && IsTag(arg.ChildAt(0), "dsgn") && arg.ChildAt(0).ChildCount() == 1 &&
           IsTag(arg.ChildAt(0).ChildAt(0), "node");
}

} // namespace

std::string PlaceOf(const TfrxXMLItem& item) { return item.GetAttr("pos"); }

// --- SourceOffsets ---

SourceOffsets::SourceOffsets(std::string_view source) : FSource(source)
{
    FLineStarts.push_back(0);
    for (std::size_t i = 0; i < source.size(); ++i)
        if (source[i] == '\n')
            FLineStarts.push_back(i + 1);
}

std::string SourceOffsets::Slice(const TfrxXMLItem& expr) const
{
    const std::size_t from = Offset(expr.GetAttr("pos")), to = Offset(expr.GetAttr("pos1"));
    return to > from ? std::string(FSource.substr(from, to - from)) : std::string();
}

std::size_t SourceOffsets::Offset(const std::string& pos) const
{
    const std::size_t colon = pos.find(':');
    int line = 0, column = 0;
    std::from_chars(pos.data(), pos.data() + colon, line);
    std::from_chars(pos.data() + colon + 1, pos.data() + pos.size(), column);
    if (line < 1 || static_cast<std::size_t>(line) > FLineStarts.size() || column < 1)
        return FSource.size();
    return std::min(FSource.size(), FLineStarts[static_cast<std::size_t>(line - 1)] + static_cast<std::size_t>(column - 1));
}

// --- CodeCompiler: emitting ---

CodeCompiler::CodeCompiler(CompiledCode& out, const CompileSettings& settings, ScriptScope& scope,
                           ScriptRoutine* routine, int level)
    : FOut(out), FSettings(settings), FSource(settings.source), FScope(scope), FRoutine(routine), FLevel(level)
{
    FOut.FRuntime = scope.Runtime();
}

std::size_t CodeCompiler::Emit(Op op, int a, int b, int stackChange, int c)
{
    FOut.FCode.push_back({op, a, b, c});
    FDepth += stackChange;
    FOut.FMaxStack = std::max(FOut.FMaxStack, static_cast<std::size_t>(std::max(FDepth, 0)));
    return FOut.FCode.size() - 1;
}

int CodeCompiler::Hidden() { return FRoutine->NewLocal(ScriptType::Variant, Value()); }

// --- expressions ---

StaticType CodeCompiler::CompileValue(const TfrxXMLItem& expr)
{
    return At(expr, [&] {
        const StaticType t = CompileExpr(expr);
        if (t.type == ScriptType::None)
            Incompatible();
        return t;
    });
}

// Operators in a loop over the grouped tree: a long chain costs no recursion.
StaticType CodeCompiler::CompileExpr(const TfrxXMLItem& expr)
{
    return At(expr, [&] {
        const OperatorTree tree(expr);
        struct Frame {
            int node;
            int state = 0;
            std::size_t jump = 0;
            bool hasJump = false;
        };
        int root = 0;
        while (&tree.At(root) != &tree.Root())
            ++root;
        std::vector<Frame> frames{{root}};
        std::vector<StaticType> results;
        while (!frames.empty()) {
            Frame& f = frames.back();
            const OperatorTree::Node& n = tree.At(f.node);
            if (n.operand) {
                results.push_back(CompileOperand(*n.operand));
                frames.pop_back();
                continue;
            }
            if (IsUnaryOperator(n.op)) {
                if (f.state++ == 0) {
                    frames.push_back({n.right});
                    continue;
                }
                results.back() = Unary(n.op, results.back());
                frames.pop_back();
                continue;
            }
            if (SameText(n.op, "is")) {
                if (f.state++ == 0) {
                    frames.push_back({n.left});
                    continue;
                }
                results.back() = IsClass(results.back(), tree.At(n.right).operand);
                frames.pop_back();
                continue;
            }
            if (f.state == 0) {
                f.state = 1;
                frames.push_back({n.left});
                continue;
            }
            const BinaryInfo* b = FindBinary(n.op);
            if (!b && !SameText(n.op, "in"))
                throw Exception(Format(scriptmsg::MalformedExpression, {expr.GetAttr("pos")}));
            if (f.state == 1) {
                f.state = 2;
                const bool shortCircuit = b && results.back().type == ScriptType::Boolean &&
                                          (b->op == VarOp::And || b->op == VarOp::Or) && !b->comparison;
                if (shortCircuit) {
                    f.jump = Emit(b->op == VarOp::And ? Op::JumpIfFalse : Op::JumpIfTrue, 0, 0, 0);
                    f.hasJump = true;
                }
                const int right = n.right;
                frames.push_back({right});
                continue;
            }
            const StaticType r = results.back();
            results.pop_back();
            const StaticType l = results.back();
            if (b) {
                results.back() = BinaryResult(*b, l, r);
                if (b->comparison)
                    Emit(Op::Compare, b->compare, 0, -1);
                else
                    Emit(Op::Binary, static_cast<int>(b->op), 0, -1);
            } else {
                results.back() = In(l, r);
            }
            if (f.hasJump) {
                // Short-circuit only when both sides are Boolean; otherwise both always run.
                if (r.type == ScriptType::Boolean)
                    PatchTo(f.jump, Here());
                else
                    FOut.FCode[f.jump].op = Op::JumpIfFalse, FOut.FCode[f.jump].a = -1;
            }
            frames.pop_back();
        }
        return results.back();
    });
}

StaticType CodeCompiler::Unary(const std::string& op, StaticType t)
{
    const bool isNot = SameText(op, "not");
    const bool ok = t.type == ScriptType::Variant || t.type == ScriptType::Integer ||
                    (isNot ? t.type == ScriptType::Boolean : t.type == ScriptType::Float);
    if (!ok)
        Incompatible();
    Emit(isNot ? Op::Not : Op::Negate, 0, 0, 0);
    return t;
}

// The set on the right is an array of elements, or an integer whose bits
// are the members (a set property's value).
StaticType CodeCompiler::In(StaticType l, StaticType r)
{
    const bool leftOk = l.type != ScriptType::Object && l.type != ScriptType::Array && l.type != ScriptType::None;
    const bool rightOk = r.type == ScriptType::Array || r.type == ScriptType::Variant || r.type == ScriptType::Integer;
    if (!leftOk || !rightOk)
        Incompatible();
    Emit(Op::In, 0, 0, -1);
    return {ScriptType::Boolean};
}

StaticType CodeCompiler::IsClass(StaticType l, const TfrxXMLItem* d)
{
    if (l.type != ScriptType::Object && l.type != ScriptType::Variant)
        Incompatible();
    Symbol s;
    if (!d || !IsTag(*d, "dsgn") || d->ChildCount() != 1 || !FScope.Find(d->ChildAt(0).GetAttr("text"), s) ||
        s.kind != Symbol::Kind::Class)
        Incompatible();
    Emit(Op::IsClass, Add(FOut.FClasses, s.cls), 0, 0);
    return {ScriptType::Boolean};
}

StaticType CodeCompiler::CompileOperand(const TfrxXMLItem& item)
{
    if (IsTag(item, "number"))
        return Constant(NumberLiteral(item.GetAttr("text")));
    if (IsTag(item, "string"))
        return Constant(Value(StringLiteral(item.GetAttr("text"))));
    if (IsTag(item, "expr"))
        return CompileExpr(item);
    if (IsTag(item, "set"))
        return SetConstructor(item);
    if (IsTag(item, "dsgn"))
        return Designator(item);
    if (IsTag(item, "new"))
        return New(item);
    throw Exception(Format(scriptmsg::MalformedExpression, {item.GetAttr("pos") + " (" + item.TagName() + ")"}));
}

StaticType CodeCompiler::Constant(Value v)
{
    const ScriptType t = TypeOfValue(v);
    Emit(Op::PushConst, Add(FOut.FConstants, std::move(v)));
    return {t};
}

// [a, b..c] becomes the array a, b, Null, c: a Null between two elements marks a range.
StaticType CodeCompiler::SetConstructor(const TfrxXMLItem& set)
{
    int count = 0;
    for (int i = 0; i < set.ChildCount(); ++i) {
        const TfrxXMLItem& c = set.ChildAt(i);
        if (IsTag(c, "range"))
            Constant(Value::Null());
        else if (CompileExpr(c).type == ScriptType::None)
            Incompatible();
        ++count;
    }
    Emit(Op::MakeArray, 0, count, 1 - count);
    return {ScriptType::Array};
}

// new ClassName(arguments)
StaticType CodeCompiler::New(const TfrxXMLItem& item)
{
    const TfrxXMLItem* d = item.ChildCount() == 1 ? &item.ChildAt(0) : nullptr;
    if (!d || d->ChildCount() == 0 || !IsTag(d->ChildAt(0), "node"))
        Incompatible();
    int i = 0;
    const Args args = ArgsAfter(*d, i, d->ChildCount());
    const Resolved r = Resolve(d->ChildAt(0).GetAttr("text"));
    if (r.kind != Resolved::Kind::Symbol || r.symbol.kind != Symbol::Kind::Class || i + 1 != d->ChildCount())
        Incompatible();
    return Construct(*r.symbol.cls, d->ChildAt(0), args);
}

// --- designators ---

// The expr children that follow child `i` of a designator, up to `end`.
CodeCompiler::Args CodeCompiler::ArgsAfter(const TfrxXMLItem& d, int& i, int end)
{
    Args args;
    while (i + 1 < end && IsTag(d.ChildAt(i + 1), "expr"))
        args.push_back(&d.ChildAt(++i));
    return args;
}

StaticType CodeCompiler::Designator(const TfrxXMLItem& d) { return DesignatorPart(d, d.ChildCount(), false); }

// The children before `end`; with `objectWanted`, a list property at the
// end is taken as the list object rather than its text.
StaticType CodeCompiler::DesignatorPart(const TfrxXMLItem& d, int end, bool objectWanted)
{
    if (d.ChildCount() == 0 || !IsTag(d.ChildAt(0), "node"))
        Incompatible();  // an address (@x) has no value in an expression
    int i = 0;
    const TfrxXMLItem& first = d.ChildAt(0);
    Args args = ArgsAfter(d, i, end);
    StaticType t;
    // ClassName.Create(arguments) makes an object.
    const Resolved r = Resolve(first.GetAttr("text"));
    if (args.empty() && i + 1 < end && r.kind == Resolved::Kind::Symbol && r.symbol.kind == Symbol::Kind::Class &&
        SameText(d.ChildAt(i + 1).GetAttr("text"), "Create")) {
        const TfrxXMLItem& create = d.ChildAt(++i);
        t = Construct(*r.symbol.cls, create, ArgsAfter(d, i, end));
    } else {
        t = First(first, args);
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
    return r;
}

Symbol CodeCompiler::DeclareImplicit(const std::string& name)
{
    const bool inRoutine = FRoutine && &FScope != FSettings.globals;
    if (inRoutine && !FSettings.rules.implicitGlobals)
        FScope.AddLocal(name, FRoutine->NewLocal(ScriptType::Variant, Value::Null()), FLevel, ScriptType::Variant);
    else if (FRoutine && FSettings.globals)
        FSettings.globals->AddVariable(name);
    else
        FScope.AddVariable(name);
    Symbol s;
    FScope.Find(name, s);
    return s;
}

void CodeCompiler::PushLocal(int slot, int level) { Emit(Op::PushLocal, slot, 0, 1, FLevel - level); }

void CodeCompiler::PushWith(int with) { Emit(Op::PushLocal, FWith[static_cast<std::size_t>(with)].slot); }

StaticType CodeCompiler::First(const TfrxXMLItem& node, const Args& args)
{
    return At(node, [&]() -> StaticType {
        const std::string name = node.GetAttr("text");
        Resolved r = Resolve(name);
        switch (r.kind) {
        case Resolved::Kind::WithMember:
            PushWith(r.with);
            return Member(FWith[static_cast<std::size_t>(r.with)].type, node, args, false);
        case Resolved::Kind::WithUnknown:
            PushWith(r.with);
            return Member({ScriptType::Variant}, node, args, false);
        case Resolved::Kind::Missing:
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
            // A type cast: the value itself, seen as an object of the class.
            if (args.size() != 1 || !Compatible(ScriptType::Object, CompileExpr(*args[0]).type))
                Incompatible();
            return {ScriptType::Object, s.cls};
        }
        Incompatible();
    });
}

StaticType CodeCompiler::Construct(const TClassInfo& cls, const TfrxXMLItem& node, const Args& args)
{
    return At(node, [&]() -> StaticType {
        const ScriptConstructor* c = FindScriptConstructor(cls);
        if (!c)
            throw Exception(Format(evalmsg::CannotCreate, {cls.Name()}));
        CompileArgs(c->decl, args);
        const int n = static_cast<int>(c->decl.params.size());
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
            Undeclared(name);
        }
        if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
            Incompatible();
        // The class is known only at run time: the member is found by name then.
        for (const TfrxXMLItem* a : args)
            if (CompileExpr(*a).type == ScriptType::None)
                Incompatible();
        const int n = static_cast<int>(args.size());
        Emit(Op::CallMember, Add(FOut.FNames, name), n, -n);
        return {ScriptType::Variant};
    });
}

StaticType CodeCompiler::ScriptProp(const ScriptProperty& p, const Args& args)
{
    const StaticType type{p.type, p.valueClass ? &p.valueClass() : nullptr};
    if (p.indexCount == 0) {
        Emit(Op::GetScriptProp, Add(FOut.FScriptProps, &p), 0, 0);
        return Indexed(type, args);
    }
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
        if (k >= args.size()) {
            Constant(p.defaultValue);
            continue;
        }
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
    Emit(Op::CallMethod, Add(FOut.FMethods, &m), n, back ? 1 : -n, back ? 1 : 0);
    if (back) {
        WriteBack(m.decl, args);
        Emit(Op::Slide, 0, n + 1, -(n + 1));
    }
    return {m.decl.result};
}

StaticType CodeCompiler::CompoundValue(const TfrxXMLItem& d, const std::string& op, const TfrxXMLItem& expr)
{
    const BinaryInfo* b = FindBinary(op);
    if (!b)
        throw Exception(Format(scriptmsg::MalformedExpression, {PlaceOf(expr)}));
    const StaticType l = Designator(d);
    const StaticType r = CompileValue(expr);
    const StaticType t = BinaryResult(*b, l, r);
    Emit(Op::Binary, static_cast<int>(b->op), 0, -1);
    return t;
}

// --- storing ---

void CodeCompiler::CheckAssignable(ScriptType target, ScriptType value)
{
    if (!Compatible(target, value))
        Incompatible();
}

void CodeCompiler::Store(const TfrxXMLItem& d, const ValueFn& value)
{
    At(d, [&] {
        if (d.ChildCount() == 0 || !IsTag(d.ChildAt(0), "node"))
            NotAssignable();
        const int n = d.ChildCount();
        int last = n - 1;
        while (last > 0 && IsTag(d.ChildAt(last), "expr"))
            --last;
        Args trailing;
        for (int k = last + 1; k < n; ++k)
            trailing.push_back(&d.ChildAt(k));
        if (last == 0) {
            StorePlain(d.ChildAt(0), trailing, value);
            return;
        }
        const StaticType object = DesignatorPart(d, last, true);
        StoreOnObject(object, &d.ChildAt(last), trailing, value);
    });
}

void CodeCompiler::StorePlain(const TfrxXMLItem& node, const Args& args, const ValueFn& value)
{
    At(node, [&] {
        const std::string name = node.GetAttr("text");
        // Inside a function its own name stands for its result.
        if (FRoutine && FRoutine->resultSlot >= 0 && args.empty() && SameText(name, FFunctionName)) {
            StoreLocal(FRoutine->resultSlot, FLevel, FRoutine->decl.result, value);
            return;
        }
        Resolved r = Resolve(name);
        switch (r.kind) {
        case Resolved::Kind::WithMember:
            PushWith(r.with);
            StoreOnObject(FWith[static_cast<std::size_t>(r.with)].type, &node, args, value);
            return;
        case Resolved::Kind::WithUnknown:
            PushWith(r.with);
            StoreOnObject({ScriptType::Variant}, &node, args, value);
            return;
        case Resolved::Kind::Missing:
            if (!FSettings.declareVars)
                Undeclared(name);
            r.symbol = DeclareImplicit(name);
            break;
        case Resolved::Kind::Symbol:
            break;
        }
        StoreSymbol(r.symbol, args, value);
    });
}

void CodeCompiler::StoreSymbol(const Symbol& s, const Args& args, const ValueFn& value)
{
    const int n = static_cast<int>(args.size());
    switch (s.kind) {
    case Symbol::Kind::Local:
        if (args.empty()) {
            StoreLocal(s.slot, s.level, s.type, value);
        } else {
            CompileIndexes(args, s.lowBounds);
            if (value().type == ScriptType::None)
                Incompatible();
            Emit(Op::StoreIndexedLocal, s.slot, n, -(n + 1), FLevel - s.level);
        }
        return;
    case Symbol::Kind::Variable:
        if (args.empty()) {
            CheckAssignable(s.type, value().type);
            Emit(Op::StoreVar, Add(FOut.FVariables, s.variable), 0, -1);
        } else {
            CompileIndexes(args, s.lowBounds);
            if (value().type == ScriptType::None)
                Incompatible();
            Emit(Op::StoreIndexedVar, Add(FOut.FVariables, s.variable), n, -(n + 1));
        }
        return;
    case Symbol::Kind::Object: {
        if (args.empty())
            NotAssignable();
        CompiledCode::ObjectRef ref{s.name, s.object, {}, s.component != nullptr};
        ref.component.Set(s.component);
        Emit(Op::PushObject, Add(FOut.FObjects, std::move(ref)));
        StoreOnObject({ScriptType::Object, s.cls}, nullptr, args, value);
        return;
    }
    default:
        NotAssignable();
    }
}

void CodeCompiler::StoreLocal(int slot, int level, ScriptType type, const ValueFn& value)
{
    CheckAssignable(type, value().type);
    Emit(Op::StoreLocal, slot, 0, -1, FLevel - level);
}

// The object is on the stack: its member (indexed or not) gets the value,
// or, without a member, the object itself is indexed.
void CodeCompiler::StoreOnObject(StaticType t, const TfrxXMLItem* member, const Args& args, const ValueFn& value)
{
    const int n = static_cast<int>(args.size());
    const auto storeIndexed = [&](const ScriptProperty& p) {
        if (!p.set)
            NotAssignable();
        if (args.size() != p.indexCount)
            throw Exception(args.size() < p.indexCount ? evalmsg::NotEnoughParams : evalmsg::TooManyParams);
        CompileIndexes(args, {});
        CheckAssignable(p.type, value().type);
        Emit(Op::SetScriptProp, Add(FOut.FScriptProps, &p), n, -(n + 2));
    };
    if (member && args.empty()) {
        At(*member, [&] {
            const std::string name = member->GetAttr("text");
            if (t.type == ScriptType::Object && t.cls) {
                if (const TPropInfo* p = t.cls->FindProperty(name)) {
                    if (p->Kind() == TPropKind::Object)
                        NotAssignable();
                    const StaticType v = value();
                    // A set takes its members as an array: [fsBold, fsItalic].
                    if (!(p->Kind() == TPropKind::Set && v.type == ScriptType::Array))
                        CheckAssignable(PropType(*p).type, v.type);
                    Emit(Op::SetProp, Add(FOut.FProps, p), 0, -2);
                    return;
                }
                if (const ScriptProperty* sp = FindScriptProperty(*t.cls, name))
                    return storeIndexed(*sp);
                Undeclared(name);
            }
            if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
                Incompatible();
            if (value().type == ScriptType::None)
                Incompatible();
            Emit(Op::SetMember, Add(FOut.FNames, name), 0, -2);
        });
        return;
    }
    if (member) {
        if (t.type == ScriptType::Object && t.cls)
            if (const ScriptProperty* sp = FindScriptProperty(*t.cls, member->GetAttr("text"));
                sp && sp->indexCount > 0)
                return At(*member, [&] { storeIndexed(*sp); });
        t = Member(t, *member, {}, true);
    }
    if (args.empty())
        NotAssignable();
    if (t.type == ScriptType::Object && t.cls) {
        const ScriptProperty* d = FindDefaultScriptProperty(*t.cls);
        if (!d)
            Incompatible();
        return storeIndexed(*d);
    }
    if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
        NotAssignable();
    CompileIndexes(args, {});
    if (value().type == ScriptType::None)
        Incompatible();
    Emit(Op::SetIndex, 0, n, -(n + 2));
}

std::shared_ptr<const CompiledCode> CompileExpression(const TfrxXMLItem& expr, std::string_view source,
                                                      ScriptScope& scope, bool declareVars)
{
    auto out = std::make_shared<CompiledCode>();
    CompileSettings settings;
    settings.source = source;
    settings.declareVars = declareVars;
    CodeCompiler(*out, settings, scope, nullptr, 0).CompileResult(expr);
    return out;
}

} // namespace orv
