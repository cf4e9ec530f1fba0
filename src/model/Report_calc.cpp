// TfrxReport's expression evaluation: Calc, the plain-name look-up and the
// report functions Get and Set.
#include "model/Report.h"

#include "model/CustomEngine.h"
#include "model/PreviewPages.h"
#include "model/ReportScript.h"
#include "platform/Clock.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "platform/ValueMessages.h"
#include "script/EvalMessages.h"
#include "script/FunctionLibrary.h"

#include <cmath>

namespace orv {

namespace {

// Calc inside Calc (a variable holding an expression, Get, IIF) nests no
// deeper than this: a variable that names itself ends here instead of
// exhausting the stack.
constexpr int kMaxCalcDepth = 64;

constexpr const char* kAggregateNames[] = {"SUM", "MIN", "MAX", "AVG", "COUNT"};

bool IsAggregateCall(std::string_view name)
{
    const std::size_t paren = name.find('(');
    if (paren == std::string_view::npos)
        return false;
    const std::string head = UpperCase(Trim(name.substr(0, paren)));
    for (const char* a : kAggregateNames)
        if (head == a)
            return true;
    return false;
}

// What a Null field reads as when the report converts Nulls.
Value NullAs(TfrxFieldType type)
{
    switch (type) {
    case fftString:
        return Value(std::string());
    case fftBoolean:
        return Value(false);
    default:
        return Value(std::int32_t{0});
    }
}

bool HasLineBreak(const Value& v)
{
    return v.Kind() == ValueKind::String ? v.AsString().find("\r\n") != std::string::npos
                                         : v.AsWideString().find(u"\r\n") != std::u16string::npos;
}

} // namespace

TfrxVariables& frxGlobalVariables()
{
    static TfrxVariables variables;
    return variables;
}

TfrxReportScript& TfrxReport::Script()
{
    if (!FScript)
        FScript = std::make_shared<TfrxReportScript>(*this);
    return *FScript;
}

TfrxExpressionCache& TfrxReport::ExpressionCache()
{
    return Script().Cache();
}

void TfrxReport::ResetScript()
{
    FScript.reset();
}

Value TfrxReport::Calc(std::string_view expression)
{
    return CalcText(expression, false);
}

Value TfrxReport::CalcFromScript(std::string_view expression)
{
    return CalcText(expression, true);
}

Value TfrxReport::CalcText(std::string_view expression, bool fromScript)
{
    const ScopedIncrement depth(FCalcDepth);
    std::string error;
    Value result;
    if (FCalcDepth > kMaxCalcDepth) {
        error = FormatMessage(evalmsg::CalcTooDeep, {kMaxCalcDepth});
    } else {
        if (LookUpValue(expression, result))
            return result;
        // Held for the call: a script may reset the environment while it runs.
        const std::shared_ptr<TfrxReportScript> script = (Script(), FScript);
        result = script->Cache().Evaluate(expression, error);
        if (error.empty())
            return result;
    }
    if (EngineOptions.IgnoreDevByZero && error == valuemsg::FloatDivByZero)
        return Value::Null();
    // Worded for the script, which may catch it; when the script itself runs
    // for an expression, that expression's Calc reports it.
    if (fromScript)
        throw Exception(evalmsg::ScriptCalcError + error);
    const std::string message = CurrentObjectName.empty() ? error : CurrentObjectName + ": " + error;
    if (FQuietCalcs == 0)
        AddError(message);
    throw ECalcError(message);
}

bool TfrxReport::LookUpValue(std::string_view name, Value& value)
{
    value = Value::Null();
    // Held for the call: a value handler may reset the environment.
    const std::shared_ptr<TfrxReportScript> script = (Script(), FScript);
    const TfrxResolvedName& resolved = script->ResolvedName(name);
    switch (resolved.Kind) {
    case TfrxResolvedName::TKind::Field:
        if (TfrxDataSet* ds = resolved.DataSet.Get()) {
            value = ds->Value(resolved.Field);
            if (value.IsNull() && EngineOptions.ConvertNulls)
                value = NullAs(ds->FieldType(resolved.Field));
            return true;
        }
        break;
    case TfrxResolvedName::TKind::SystemVariable:
        value = SystemVariable(resolved.SystemVariable);
        return true;
    case TfrxResolvedName::TKind::Other:
        break;
    }
    const bool identifier = resolved.Identifier;
    if (OnGetValue || OnNewGetValue) {
        const std::string text(name);
        Value event;
        if (OnGetValue)
            OnGetValue(text, event);
        if (OnNewGetValue)
            OnNewGetValue(*this, text, event);
        if (!event.IsEmpty()) {
            value = event;
            return true;
        }
    }
    if (const long i = Variables.IndexOf(name); i >= 0) {
        const Value& stored = Variables[static_cast<std::size_t>(i)].Value;
        // A one-line text is an expression; anything else is the value itself.
        value = IsTextKind(stored.Kind()) && !HasLineBreak(stored) ? Calc(VarToStr(stored)) : stored;
        return true;
    }
    if (const long i = frxGlobalVariables().IndexOf(name); i >= 0) {
        value = frxGlobalVariables()[static_cast<std::size_t>(i)].Value;
        return true;
    }
    // Only an identifier can name something the script declares; anything
    // else would walk the report's components for nothing.
    Symbol s;
    if (identifier && script->FindOwn(name, s)) {
        switch (s.kind) {
        case Symbol::Kind::Variable:
            value = s.variable->value;
            return true;
        case Symbol::Kind::Constant:
            value = s.constant;
            return true;
        case Symbol::Kind::Object:
            value = Value(s.object);
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

Value Int(int v)
{
    return Value(std::int32_t{v});
}

using RunVariable = Value (*)(const TfrxCustomEngine& engine, TfrxPreviewPages& pages);

// What each system variable reads of a run in progress, in the order of
// SystemVariableNames; CopyName# is not the run's.
constexpr RunVariable kRunVariables[] = {
    [](const TfrxCustomEngine& e, TfrxPreviewPages&) { return Value(DateTime{e.StartDate()}); },
    [](const TfrxCustomEngine& e, TfrxPreviewPages&) { return Value(DateTime{e.StartTime()}); },
    [](const TfrxCustomEngine&, TfrxPreviewPages& p) { return Int(p.LogicalPageNumber()); },
    [](const TfrxCustomEngine&, TfrxPreviewPages& p) { return Int(p.CurrentPageIndex() + 1); },
    [](const TfrxCustomEngine&, TfrxPreviewPages& p) { return Int(p.LogicalTotalPages()); },
    [](const TfrxCustomEngine& e, TfrxPreviewPages&) { return Int(e.TotalPages()); },
    [](const TfrxCustomEngine& e, TfrxPreviewPages&) { return Int(e.CurrentLine); },
    [](const TfrxCustomEngine& e, TfrxPreviewPages&) { return Int(e.CurrentLineThrough); },
};
static_assert(std::size(kRunVariables) == svCopyNameN);

} // namespace

Value TfrxReport::SystemVariable(TfrxSystemVariable variable) const
{
    if (variable == svCopyNameN)
        return frxGlobalVariables().Get("CopyName0");
    if (FEngine && FEngine->Running())
        return kRunVariables[variable](*FEngine, *FPreviewPages);
    // Outside a run the date and time are now; page and line numbers are 0.
    const double now = LocalNow();
    switch (variable) {
    case svDate:
        return Value(DateTime{std::floor(now)});
    case svTime:
        return Value(DateTime{now - std::floor(now)});
    default:
        return Int(0);
    }
}

Value TfrxReport::Get(std::string_view name)
{
    Value value;
    if (LookUpValue(name, value))
        return value;
    if (IsAggregateCall(name))
        return Calc(name);
    AddError(FormatMessage(evalmsg::UnknownVariable, {QuotedExcerpt(name)}));
    return Value::Null();
}

void TfrxReport::Set(std::string_view name, const Value& value)
{
    Variables.Set(name, value);
}

} // namespace orv
