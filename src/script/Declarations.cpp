// The compiler's declarations: variables (typed first values and arrays),
// constants, the types declarations name, and the few places where the
// languages' trees mean different things.
#include "script/CodeCompiler.h"

#include "core/PropertyRegistry.h"
#include "xml/XmlItem.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptLimits.h"
#include "script/ScriptRuntime.h"
#include "script/ScriptClasses.h"

namespace orv {

using namespace compiler;

namespace {

struct LanguageRow {
    const char* language;
    LanguageRules rules;
};

// Lookup goes by SameText against these names. Each row supplies three flags, such as the
// sharedDeclarationParts and implicitGlobals rules that the compiler reads.
const LanguageRow kLanguageRules[] = {
    {"PascalScript", {false, true, false}},
    {"C++Script", {true, false, false}},
    {"JScript", {true, false, true}},
    {"BasicScript", {false, false, false}},
};

} // namespace

Value ZeroOf(ScriptType type)
{
    // Char and String both start as an empty string, and Variant and any other type start as Null.
    switch (type) {
    case ScriptType::Integer:
        return Value(std::int32_t{0});
    case ScriptType::Float:
        return Value(0.0);
    case ScriptType::Boolean:
        return Value(false);
    case ScriptType::Char:
    case ScriptType::String:
        return Value(std::string());
    case ScriptType::Object:
        return Value(static_cast<TObject*>(nullptr));
    case ScriptType::Array:
        return Value(ValueArray{});
    default:
        return Value::Null();
    }
}

namespace {

std::int64_t IntegerConstant(const TfrxXMLItem& expr, const CompileSettings& settings, ScriptScope& scope)
{
    // The expression is evaluated while compiling, and the result is converted to a 64-bit
    // integer.
    return VarToInt64(ConstantValue(expr, settings.source, scope));
}

} // namespace

LanguageRules RulesOfLanguage(std::string_view language)
{
    for (const LanguageRow& row : kLanguageRules)
        if (SameText(language, row.language))
            return row.rules;
    // A language missing from the table gets default-constructed rules.
    return {};
}

std::vector<DeclaredName> ReadDeclaration(const TfrxXMLItem& var, const LanguageRules& rules)
{
    std::vector<DeclaredName> names;
    std::string type;
    const TfrxXMLItem* sharedArray = nullptr;
    const TfrxXMLItem* sharedInit = nullptr;
    // Child order matters. With sharedDeclarationParts, any array or init applies to every name.
    // Without it, an array or init applies to the name just before it, and one that comes before
    // any name is shared. All names share the last type child.
    for (int i = 0; i < var.ChildCount(); ++i) {
        const TfrxXMLItem& c = var.ChildAt(i);
        if (IsTag(c, "ident"))
            names.push_back({&c, {}, nullptr, nullptr});
        else if (IsTag(c, "type"))
            type = c.GetAttr("text");
        else if (IsTag(c, "array") && (rules.sharedDeclarationParts || names.empty()))
            sharedArray = &c;
        else if (IsTag(c, "array"))
            names.back().array = &c;
        else if (IsTag(c, "init") && (rules.sharedDeclarationParts || names.empty()))
            sharedInit = &c;
        else if (IsTag(c, "init"))
            names.back().init = &c;
    }
    for (DeclaredName& n : names) {
        n.typeName = type;
        // A shared part overrides any part that was attached to a single name.
        if (sharedArray)
            n.array = sharedArray;
        if (sharedInit)
            n.init = sharedInit;
    }
    return names;
}

StaticType DeclaredType(std::string_view name, const TfrxXMLItem* aliases)
{
    // A declaration with no type is Variant.
    if (name.empty())
        return {ScriptType::Variant};
    std::string builtin(name);
    // Each alias child whose tag matches the name replaces the type name with its `type`
    // attribute, so the last match wins. A class is looked up only when the resulting type is
    // Object.
    for (int i = 0; aliases && i < aliases->ChildCount(); ++i)
        if (SameText(aliases->ChildAt(i).TagName(), name))
            builtin = aliases->ChildAt(i).GetAttr("type");
    const ScriptType type = TypeOfName(builtin);
    return {type, type == ScriptType::Object ? FindScriptClass(builtin) : nullptr};
}

Value ConstantValue(const TfrxXMLItem& expr, std::string_view source, ScriptScope& scope)
{
    // The expression is compiled in the given scope and run at once with no frame, so a constant
    // can only use what is available without one.
    return CompileExpression(expr, source, scope, false)->Run();
}

VariableShape ShapeOf(const DeclaredName& name, const CompileSettings& settings, ScriptScope& scope)
{
    const StaticType element = DeclaredType(name.typeName, settings.typeAliases);
    if (!name.array)
        return {element, {}, ZeroOf(element.type)};
    // array[low..high, ...] or array[count, ...]; "array of T" has no bounds
    // and starts empty.
    std::vector<std::int64_t> lows, counts;
    std::int64_t total = 1;
    // For array[1..3, 4]: the first dim has low 1 and 3 - 1 + 1 = 3 elements, and the second has
    // low 0 and 4 elements, giving 12 elements in total. A negative count is clamped to 0.
    for (int i = 0; i < name.array->ChildCount(); ++i) {
        const TfrxXMLItem& dim = name.array->ChildAt(i);
        if (!IsTag(dim, "dim") || dim.ChildCount() == 0)
            continue;
        const std::int64_t first = IntegerConstant(dim.ChildAt(0), settings, scope);
        const bool range = dim.ChildCount() > 1;
        const std::int64_t count = range ? IntegerConstant(dim.ChildAt(1), settings, scope) - first + 1 : first;
        lows.push_back(range ? first : 0);
        counts.push_back(std::max<std::int64_t>(count, 0));
        total *= counts.back();
        // The running product is checked after each dimension, so an oversized array fails before
        // the next bound is evaluated.
        if (total > kMaxArrayElements)
            throw Exception(FormatMessage(evalmsg::ArrayTooLarge, {kMaxArrayElements}));
    }
    // With no bounds ("array of T") the value is an empty array. Otherwise the nesting is built
    // from the innermost dimension outward, each level copying the one below it `count` times: 3
    // arrays of 4 zeros for the example.
    Value first = counts.empty() ? Value(ValueArray{}) : ZeroOf(element.type);
    for (std::size_t k = counts.size(); k-- > 0;)
        first = Value(ValueArray(static_cast<std::size_t>(counts[k]), first));
    return {{ScriptType::Array}, std::move(lows), std::move(first)};
}

void CodeCompiler::DeclareLocals(const TfrxXMLItem& var)
{
    for (const DeclaredName& n : ReadDeclaration(var, FSettings.rules)) {
        const std::string name = n.ident->GetAttr("text");
        VariableShape shape = At(*n.ident, [&] { return ShapeOf(n, FSettings, FScope); });
        const ScriptType type = shape.type.type;
        // The shaped first value becomes the slot's starting contents. The scope keeps the low
        // bounds so that index expressions can be shifted to count from 0.
        const int slot = FRoutine->NewLocal(type, std::move(shape.first), shape.type.cls);
        FScope.AddLocal(name, slot, FLevel, type, shape.type.cls, shape.lowBounds);
        // An initializer is compiled as an ordinary store into the new slot, so it runs each time
        // this code does.
        if (n.init)
            StoreLocal(slot, FLevel, type, [&] { return CompileValue(n.init->ChildAt(0)); });
    }
}

void CodeCompiler::DeclareConstant(const TfrxXMLItem& constant)
{
    At(constant, [&] {
        const TfrxXMLItem* ident = nullptr;
        const TfrxXMLItem* expr = nullptr;
        for (int i = 0; i < constant.ChildCount(); ++i) {
            const TfrxXMLItem& c = constant.ChildAt(i);
            if (IsTag(c, "ident"))
                ident = &c;
            else if (IsTag(c, "expr"))
                expr = &c;
        }
        // A constant with no ident or no expression is ignored without an error.
        if (ident && expr)
            FScope.AddConstant(ident->GetAttr("text"), ConstantValue(*expr, FSettings.source, FScope));
    });
}

void CodeCompiler::DeclareGlobals(const TfrxXMLItem& var, ScriptScope& scope)
{
    for (const DeclaredName& n : ReadDeclaration(var, FSettings.rules)) {
        VariableShape shape = At(*n.ident, [&] { return ShapeOf(n, FSettings, scope); });
        ScriptVariable& v =
            scope.AddVariable(n.ident->GetAttr("text"), shape.type.type, shape.type.cls, shape.lowBounds);
        // A global gets its zero or array value at once, while compiling. Only an explicit
        // initializer becomes code.
        v.value = std::move(shape.first);
        if (!n.init)
            continue;
        // The initializer gets its own position and Step, so a failure in it is reported at the
        // initializer and counts as a step.
        FOut.FPositions.push_back(PlaceOf(*n.init));
        Emit(Op::Step, static_cast<int>(FOut.FPositions.size()) - 1, 0, 0);
        CheckAssignable(v.type, CompileValue(n.init->ChildAt(0)).type);
        Emit(Op::StoreVar, Add(FOut.FVariables, &v), 0, -1);
    }
}

} // namespace orv
