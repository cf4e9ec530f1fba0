// The compiler's expressions: operands and operators with their static type
// rules, and the rules the other parts of the compiler share.
#include "script/Evaluator.h"

#include "core/PropertyRegistry.h"
#include "xml/XmlItem.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "script/CodeCompiler.h"
#include "script/EvalMessages.h"
#include "script/OperatorTree.h"
#include "script/ScriptClasses.h"
#include "script/ScriptMessages.h"
#include "script/ScriptRuntime.h"

#include <charconv>

namespace orv {

using namespace compiler;

namespace {

// One row per binary operator: `op` is read only when `comparison` is false, and `compare` only
// when it is true, as the index the Compare instruction carries.
struct BinaryInfo {
    const char* text;
    bool comparison;
    VarOp op;    // when not a comparison
    int compare; // when a comparison: index into the comparison table
};

// Comparisons in the order the runner tests them.
enum Comparison { cmpEq, cmpNe, cmpLt, cmpLe, cmpGt, cmpGe };

// Each comparison's `compare` value equals its Comparison enumerator, so the runner's test order
// and this table agree; FindBinary returns the first row whose text matches.
constexpr BinaryInfo kBinary[] = {
    {"=", true, VarOp::Add, cmpEq},   {"<>", true, VarOp::Add, cmpNe},  {"<", true, VarOp::Add, cmpLt},
    {"<=", true, VarOp::Add, cmpLe},  {">", true, VarOp::Add, cmpGt},   {">=", true, VarOp::Add, cmpGe},
    {"+", false, VarOp::Add, 0},      {"-", false, VarOp::Sub, 0},      {"*", false, VarOp::Mul, 0},
    {"/", false, VarOp::DivFloat, 0}, {"div", false, VarOp::DivInt, 0}, {"mod", false, VarOp::Mod, 0},
    {"and", false, VarOp::And, 0},    {"or", false, VarOp::Or, 0},      {"xor", false, VarOp::Xor, 0},
    {"shl", false, VarOp::Shl, 0},    {"shr", false, VarOp::Shr, 0},    {"strcat", false, VarOp::StrCat, 0},
};

// Matches case-insensitively, so "DIV" and "div" find the same row. Returns a pointer into the
// static table, or nullptr for words the table lacks, such as "in" and "is".
const BinaryInfo* FindBinary(std::string_view op)
{
    for (const BinaryInfo& b : kBinary)
        if (SameText(op, b.text))
            return &b;
    return nullptr;
}

// What a left operand of each type allows.
bool LeftAllows(ScriptType left, const BinaryInfo& b)
{
    // `op` is the table's lowercase text, not the source text, so the plain == tests below still
    // accept "AND" or "Xor" once FindBinary has matched them.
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
    // Every other type, such as Integer, Float or Variant, allows every operator here; the later
    // checks in BinaryResult narrow that.
    default:
        return true;
    }
}

// Throws through Incompatible rather than returning on a bad pair. Worked results: Integer + Float
// gives Float, Float + Integer gives the left type (Float), Integer / Integer gives Float, Integer
// div Float fails, 'a' strcat 5 gives String, and Variant + anything gives Variant.
StaticType BinaryResult(const BinaryInfo& b, StaticType l, StaticType r)
{
    if (!LeftAllows(l.type, b) || r.type == ScriptType::None)
        Incompatible();
    // strcat with a text left side joins any right type, so the Compatible test is skipped for it;
    // String strcat Integer passes here but String + Integer fails below.
    const bool textJoin = b.op == VarOp::StrCat && !b.comparison && IsTextType(l.type);
    if (!textJoin && !Compatible(l.type, r.type))
        Incompatible();
    const bool integral =
        !b.comparison && (b.op == VarOp::DivInt || b.op == VarOp::Mod || b.op == VarOp::Shl || b.op == VarOp::Shr ||
                          b.op == VarOp::And || b.op == VarOp::Or || b.op == VarOp::Xor);
    // div, mod, shl, shr, and, or and xor take no Float on either side, even when the other side
    // is Variant.
    if (integral && (l.type == ScriptType::Float || r.type == ScriptType::Float))
        Incompatible();
    if (b.comparison)
        return {ScriptType::Boolean};
    if (textJoin)
        return {ScriptType::String};
    if (l.type == ScriptType::Variant)
        return {ScriptType::Variant};
    // Float is the result for / on any numeric left side and for Integer on the left with Float on
    // the right; otherwise the left type is kept, so Char + Char stays Char.
    if ((b.op == VarOp::DivFloat && IsNumericType(l.type)) ||
        (l.type == ScriptType::Integer && r.type == ScriptType::Float))
        return {ScriptType::Float};
    return l;
}

// A leading '$' sends the whole text, '$' included, to StrToInt64. Text without '.', 'e' or 'E'
// becomes an Integer only if from_chars consumes all of it and the value fits;
// "99999999999999999999" overflows and is read as a double instead.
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
    // The result is not checked: when parsing fails, d keeps 0.
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Value(d);
}

// The token text of a string element is its content between single quotes.
std::string StringLiteral(const std::string& text)
{
    // Drops the first and last character; text shorter than two characters yields an empty string.
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

} // namespace

// --- the rules every part of the compiler applies ---

namespace compiler {

// [[noreturn]] lets callers such as BinaryResult go straight on after a failed check.
[[noreturn]] void Incompatible()
{
    throw Exception(evalmsg::IncompatibleTypes);
}
[[noreturn]] void NotAssignable()
{
    throw Exception(evalmsg::NotAssignable);
}
[[noreturn]] void Undeclared(const std::string& name)
{
    throw Exception(FormatMessage(evalmsg::UndeclaredIdentifier, {name}));
}

// An argument converts to its parameter at run time unless one of them is
// an object or an array and the other is not.
bool ArgumentFits(ScriptType param, ScriptType arg)
{
    // A None argument fits nothing, not even a Variant parameter. Examples: Integer parameter with
    // String argument fits, Object parameter with Array argument does not, Object with Variant
    // fits.
    if (arg == ScriptType::None)
        return false;
    if (param == ScriptType::Variant || arg == ScriptType::Variant)
        return true;
    const auto structured = [](ScriptType t) { return t == ScriptType::Object || t == ScriptType::Array; };
    return structured(param) || structured(arg) ? param == arg : true;
}

// Symmetric: Integer with Float and Char with String are compatible, Boolean with Integer is not,
// and any pair containing None fails before the Variant test.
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

// Enumerations, sets and colours are Integers to the type rules, which is why In accepts an
// Integer set; Object and Reference properties keep their value class for later member lookup, and
// unlisted kinds become Variant.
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

// Tag names compare case-insensitively.
bool IsTag(const TfrxXMLItem& item, std::string_view tag)
{
    return SameText(item.TagName(), tag);
}

// True only for a designator holding exactly one node and nothing else: no member access, index or
// call after the name.
bool IsPlainName(const TfrxXMLItem& arg)
{
    return arg.ChildCount() == 1 && IsTag(arg.ChildAt(0), "dsgn") && arg.ChildAt(0).ChildCount() == 1 &&
           IsTag(arg.ChildAt(0).ChildAt(0), "node");
}

} // namespace compiler

// The "line:column" text of the element, as SourceOffsets::Offset reads it.
std::string PlaceOf(const TfrxXMLItem& item)
{
    return item.GetAttr("pos");
}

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
    // An empty string comes back when pos1 does not lie after pos, including when both fall back
    // to the end of the source.
    const std::size_t from = Offset(expr.GetAttr("pos")), to = Offset(expr.GetAttr("pos1"));
    return to > from ? std::string(FSource.substr(from, to - from)) : std::string();
}

// Line and column are 1-based. With "ab\ncd", "2:2" gives 3 + 1 = 4, the 'd'. A line outside the
// table or a column below 1 gives the source's end, and a column past the end is clamped to it.
std::size_t SourceOffsets::Offset(const std::string& pos) const
{
    const std::size_t colon = pos.find(':');
    int line = 0, column = 0;
    std::from_chars(pos.data(), pos.data() + colon, line);
    std::from_chars(pos.data() + colon + 1, pos.data() + pos.size(), column);
    if (line < 1 || static_cast<std::size_t>(line) > FLineStarts.size() || column < 1)
        return FSource.size();
    return std::min(FSource.size(),
                    FLineStarts[static_cast<std::size_t>(line - 1)] + static_cast<std::size_t>(column - 1));
}

// --- CodeCompiler: emitting ---

CodeCompiler::CodeCompiler(CompiledCode& out, const CompileSettings& settings, ScriptScope& scope,
                           ScriptRoutine* routine, int level)
    : FOut(out), FSettings(settings), FSource(settings.source), FScope(scope), FRoutine(routine), FLevel(level)
{
    // The code keeps the scope's runtime, which CompiledCode's Run methods can reach through
    // FRuntime.
    FOut.FRuntime = scope.Runtime();
}

// The returned index lets a jump be patched once its target is known. FDepth tracks the machine
// stack as the code is laid out in order, and FMaxStack keeps its peak.
std::size_t CodeCompiler::Emit(Op op, int a, int b, int stackChange, int c)
{
    FOut.FCode.push_back({op, a, b, c});
    FDepth += stackChange;
    // A depth that dips below zero counts as zero for the peak.
    FOut.FMaxStack = std::max(FOut.FMaxStack, static_cast<std::size_t>(std::max(FDepth, 0)));
    return FOut.FCode.size() - 1;
}

// Needs a routine: CompileExpression passes nullptr, so code compiled there must not ask for
// hidden locals.
int CodeCompiler::Hidden()
{
    return FRoutine->NewLocal(ScriptType::Variant, Value());
}

// --- expressions ---

StaticType CodeCompiler::CompileValue(const TfrxXMLItem& expr)
{
    // Rejects an expression whose static type is None, since a value is required here.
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
    // `results` holds one static type per finished subtree, in step with the values the emitted
    // code leaves on the stack. A frame's state goes 0 (compile left), 1 (left done, maybe emit
    // the short-circuit jump, compile right), 2 (combine).
    return At(expr, [&] {
        const OperatorTree tree(expr);
        struct Frame {
            int node;
            int state = 0;
            std::size_t jump = 0;
            bool hasJump = false;
        };
        int root = 0;
        // The root's index is found by scanning indexes until the node's address is the tree's
        // root.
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
            // A unary node has only a right operand; its type is replaced in place after that
            // operand is compiled.
            if (IsUnaryOperator(n.op)) {
                if (f.state++ == 0) {
                    frames.push_back({n.right});
                    continue;
                }
                results.back() = Unary(n.op, results.back());
                frames.pop_back();
                continue;
            }
            // Only the left side of "is" is compiled; the right side is read as a class name at
            // compile time.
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
                throw Exception(FormatMessage(scriptmsg::MalformedExpression, {expr.GetAttr("pos")}));
            if (f.state == 1) {
                f.state = 2;
                // Only a Boolean left side of a non-comparison and/or gets a jump; its operand is
                // patched after the right side is known.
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
            // The right type is popped and the left one replaced by the combined result, as
            // Binary, Compare and In each pop one value at run time.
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
        // Exactly one type is left: the whole expression's.
        return results.back();
    });
}

StaticType CodeCompiler::Unary(const std::string& op, StaticType t)
{
    // not accepts Boolean, Integer or Variant; minus accepts Integer, Float or Variant. The type
    // passes through unchanged.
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
    // Any scalar or Variant can be tested for membership; Object, Array and None cannot.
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
    // The right side must be a designator of exactly one element whose text the scope resolves to
    // a class symbol.
    if (!d || !IsTag(*d, "dsgn") || d->ChildCount() != 1 || !FScope.Find(d->ChildAt(0).GetAttr("text"), s) ||
        s.kind != Symbol::Kind::Class)
        Incompatible();
    // The index that Add returns for the class becomes the instruction's operand.
    Emit(Op::IsClass, Add(FOut.FClasses, s.cls), 0, 0);
    return {ScriptType::Boolean};
}

StaticType CodeCompiler::CompileOperand(const TfrxXMLItem& item)
{
    // Tags are tried in a fixed order; nested "expr" elements recurse, which is the recursion
    // bounded by tree nesting.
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
    throw Exception(FormatMessage(scriptmsg::MalformedExpression, {item.GetAttr("pos") + " (" + item.TagName() + ")"}));
}

StaticType CodeCompiler::Constant(Value v)
{
    // The type comes from the literal's value: "1" is Integer, "1.5" Float, a quoted text String.
    const ScriptType t = TypeOfValue(v);
    Emit(Op::PushConst, Add(FOut.FConstants, std::move(v)));
    return {t};
}

// [a, b..c] becomes the array a, b, Null, c: a Null between two elements marks a range.
StaticType CodeCompiler::SetConstructor(const TfrxXMLItem& set)
{
    // For [1, 3..5] the children give 1, 3, Null, 5, so count is 4 and MakeArray changes the depth
    // by 1 - 4 = -3.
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
    // The element must hold one designator starting with a node, the class name; its arguments are
    // read before the name is resolved.
    const TfrxXMLItem* d = item.ChildCount() == 1 ? &item.ChildAt(0) : nullptr;
    if (!d || d->ChildCount() == 0 || !IsTag(d->ChildAt(0), "node"))
        Incompatible();
    int i = 0;
    const Args args = ArgsAfter(*d, i, d->ChildCount());
    const Resolved r = Resolve(d->ChildAt(0).GetAttr("text"));
    // The name must resolve to a class symbol, and i, as ArgsAfter leaves it, must be the
    // designator's last child index.
    if (r.kind != Resolved::Kind::Symbol || r.symbol.kind != Symbol::Kind::Class || i + 1 != d->ChildCount())
        Incompatible();
    return Construct(*r.symbol.cls, d->ChildAt(0), args);
}

StaticType CodeCompiler::CompoundValue(const TfrxXMLItem& d, const std::string& op, const TfrxXMLItem& expr)
{
    // Pushes the target's current value, then the right side, and combines them; the type follows
    // BinaryResult, so an Integer target with a Float right side yields Float.
    const BinaryInfo* b = FindBinary(op);
    if (!b)
        throw Exception(FormatMessage(scriptmsg::MalformedExpression, {PlaceOf(expr)}));
    const StaticType l = Designator(d);
    const StaticType r = CompileValue(expr);
    const StaticType t = BinaryResult(*b, l, r);
    Emit(Op::Binary, static_cast<int>(b->op), 0, -1);
    return t;
}

std::shared_ptr<const CompiledCode> CompileExpression(const TfrxXMLItem& expr, std::string_view source,
                                                      ScriptScope& scope, bool declareVars)
{
    // Compiled with no routine and at level 0, so the code has no locals; the returned code is
    // shared and read-only.
    auto out = std::make_shared<CompiledCode>();
    CompileSettings settings;
    settings.source = source;
    settings.declareVars = declareVars;
    CodeCompiler(*out, settings, scope, nullptr, 0).CompileResult(expr);
    return out;
}

} // namespace orv
