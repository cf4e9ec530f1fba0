#include "model/ReportScript.h"

#include "core/PropertyRegistry.h"
#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/Report.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"

#include <mutex>

namespace orv {

namespace {

constexpr const char* kAggregates[] = {
    "macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
};

TfrxDataSet& DataSetOf(TObject& self) { return static_cast<TfrxDataSet&>(self); }

using MethodImpl = Value (*)(TObject& self, CallArgs& args);

struct MethodRow {
    const TClassInfo& (*cls)();
    const char* declaration;
    MethodImpl impl;
};

// What scripts may ask of the report and of its datasets by name.
const MethodRow kMethods[] = {
    {&TfrxReport::StaticClass, "function Calc(const Expr: String): Variant",
     [](TObject& self, CallArgs& a) { return static_cast<TfrxReport&>(self).CalcFromScript(a.Str(0)); }},
    {&TfrxDataSet::StaticClass, "function Value(Index: String): Variant",
     [](TObject& self, CallArgs& a) { return DataSetOf(self).Value(a.Str(0)); }},
    {&TfrxDataSet::StaticClass, "function DisplayText(Index: String): String",
     [](TObject& self, CallArgs& a) { return Value(DataSetOf(self).DisplayText(a.Str(0))); }},
    {&TfrxDataSet::StaticClass, "function DisplayWidth(Index: String): Integer",
     [](TObject& self, CallArgs& a) { return Value(std::int32_t{DataSetOf(self).DisplayWidth(a.Str(0))}); }},
    {&TfrxDataSet::StaticClass, "function FieldType(Index: String): Integer",
     [](TObject& self, CallArgs& a) { return Value(static_cast<std::int32_t>(DataSetOf(self).FieldType(a.Str(0)))); }},
    {&TfrxDataSet::StaticClass, "function HasField(Index: String): Boolean",
     [](TObject& self, CallArgs& a) { return Value(DataSetOf(self).HasField(a.Str(0))); }},
    {&TfrxDataSet::StaticClass, "function IsBlobField(Index: String): Boolean",
     [](TObject& self, CallArgs& a) { return Value(DataSetOf(self).IsBlobField(a.Str(0))); }},
    {&TfrxDataSet::StaticClass, "function FieldsCount: Integer",
     [](TObject& self, CallArgs&) { return Value(std::int32_t{DataSetOf(self).FieldsCount()}); }},
    {&TfrxDataSet::StaticClass, "function RecordCount: Integer",
     [](TObject& self, CallArgs&) { return Value(std::int32_t{DataSetOf(self).RecordCount()}); }},
    {&TfrxDataSet::StaticClass, "function RecNo: Integer",
     [](TObject& self, CallArgs&) { return Value(std::int32_t{DataSetOf(self).RecNo}); }},
    {&TfrxDataSet::StaticClass, "function Eof: Boolean",
     [](TObject& self, CallArgs&) { return Value(DataSetOf(self).Eof()); }},
};

// The band an aggregate call names, when its text is not blank and names one.
TfrxBand* AggregateBand(TfrxReport& report, const std::string& text)
{
    if (Trim(text).empty())
        return nullptr;
    const Value v = report.Calc(text);
    return v.Kind() == ValueKind::Object ? dynamic_cast<TfrxBand*>(v.AsObject()) : nullptr;
}

int AggregateFlags(TfrxReport& report, const std::string& text)
{
    return Trim(text).empty() ? 0 : VarToInt32(report.Calc(text));
}

// What every script sees of the report layer: the methods above, the global
// variables, and the variable lists read by name (Variables['Name']).
void RegisterScriptNames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const MethodRow& m : kMethods)
            RegisterScriptMethod(m.cls(), m.declaration, m.impl);
        RegisterGlobalScriptObject("frxGlobalVariables", &frxGlobalVariables(), &TfrxVariables::StaticClass());
        RegisterScriptIndexer(TfrxVariables::StaticClass(), [](TObject& self, const Value& index) {
            return static_cast<TfrxVariables&>(self).Get(VarToStr(index));
        });
    });
}

} // namespace

TfrxReportScript::TfrxReportScript(TfrxReport& report) : ScriptScope(&GlobalScriptScope()), FReport(report)
{
    RegisterScriptNames();
    AddComponent("Report", &report);
    FValue = &AddVariable("Value");
    FSelf = &AddVariable("Self", ScriptType::Object);
    AddReportFunctions();
    FCache.SetLanguage(report.ScriptLanguage);
}

bool TfrxReportScript::FindOwn(std::string_view name, Symbol& out) const
{
    if (ScriptScope::FindOwn(name, out))
        return true;
    TComponent* c = FReport.FindObject(name);
    if (!c)
        c = FReport.FindComponent(name);
    if (!c)
        return false;
    out = Symbol{Symbol::Kind::Object, c->Name()};
    out.type = ScriptType::Object;
    out.object = c;
    out.component = c;
    out.cls = &c->ClassInfo();
    return true;
}

namespace {

bool IsIdentifier(std::string_view text)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (text.empty() || !letter(text[0]))
        return false;
    for (char c : text)
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

} // namespace

const TfrxResolvedName& TfrxReportScript::ResolvedName(std::string_view text)
{
    // A dataset listed since may turn a text into a field.
    if (FReport.Datasets.Count() != FDataSetCount) {
        FNames.clear();
        FDataSetCount = FReport.Datasets.Count();
    }
    if (auto it = FNames.find(text); it != FNames.end())
        return it->second;
    TfrxResolvedName r;
    // A field reference ends with the field's closing quote, so that
    // Dataset."A" + 1 is not taken for a field named A" + .
    if (const TfrxReport::TfrxDataSetAndField ref = FReport.GetDataSetAndField(text);
        ref.DataSet && !ref.Field.empty() && text.ends_with('"')) {
        r.Kind = TfrxResolvedName::TKind::Field;
        r.DataSet.Set(ref.DataSet);
        r.Field = ref.Field;
    } else if (const std::optional<TfrxSystemVariable> variable = FindSystemVariable(text)) {
        r.Kind = TfrxResolvedName::TKind::SystemVariable;
        r.SystemVariable = *variable;
    }
    r.Identifier = IsIdentifier(text);
    return FNames.emplace(std::string(text), std::move(r)).first->second;
}

void TfrxReportScript::AddReportFunctions()
{
    TfrxReport* r = &FReport;
    // The angle-bracket form of fields comes here with a text constant: read
    // in place, without a copy.
    AddFunction(MakeFunction("function Get(Name: String): Variant", [r](CallArgs& a) {
        return a[0].Kind() == ValueKind::String ? r->Get(a[0].AsString()) : r->Get(a.Str(0));
    }));
    AddFunction(MakeFunction("procedure Set(Name: String; Value: Variant)", [r](CallArgs& a) {
        r->Set(a.Str(0), a[1]);
        return Value();
    }));
    // Only the chosen branch runs; a failure anywhere gives an empty value.
    AddFunction(MakeFunction("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
                             [r](CallArgs& a) {
                                 // Failures it drops are not recorded in the report's errors either.
                                 const ScopedIncrement quiet(r->FQuietCalcs);
                                 try {
                                     const bool chosen = VarSame(r->Calc(a.Text(0)), Value(true));
                                     return r->Calc(a.Text(chosen ? 1 : 2));
                                 } catch (const std::exception&) {
                                     return Value();
                                 }
                             }));
    // The aggregates' values come from the band engine while it prepares the report.
    for (const char* declaration : kAggregates) {
        const RoutineDecl decl = ParseDeclaration(declaration);
        AddFunction(MakeFunction(declaration, [r, name = decl.name](CallArgs& a) -> Value {
            TfrxCustomEngine* engine = r->CurrentEngine();
            if (!engine || !engine->Running())
                throw Exception(FormatMessage(evalmsg::AggregateOutsideRun, {name}));
            // COUNT has no expression: its first argument is the band.
            const std::size_t band = SameText(name, "COUNT") ? 0 : 1;
            return engine->AggregateValue(name, band ? Trim(a.Text(0)) : std::string(), AggregateBand(*r, a.Text(band)),
                                          AggregateFlags(*r, a.Text(band + 1)));
        }));
    }
}

} // namespace orv
