/*
 * Makes the report reachable from its script. RegisterReportScriptMembers registers, once per
 * process, the classes scripts may name, the methods in kMethods, the properties for memo lines,
 * variables and Terminated, and the frxGlobalVariables object. Each TfrxReportScript constructor
 * calls it, then adds Report, Engine, Outline, the Value and Self variables, and the report
 * functions Get, Set, IIF and the aggregates. Name lookups fall from the script's own scope to the
 * report's components, and ResolvedName caches how a text reads, as a field or a system variable,
 * until the dataset count changes.
 */
#include "model/ReportScript.h"

#include "core/PropertyRegistry.h"
#include "core/WideStrings.h"
#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/Font.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptClasses.h"

#include <mutex>

namespace orv {

namespace {

// These are the five aggregate declarations, and their parsed names become both the function names
// and the names passed to the engine; COUNT alone takes no expression, which moves its band and
// flags one argument to the left.
constexpr const char* kAggregates[] = {
    "macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
};

// These casts are unchecked: DataSetOf is used only in rows registered on TfrxDataSet, and LinesOf
// only in rows and properties registered on TWideStrings.
TfrxDataSet& DataSetOf(TObject& self)
{
    return static_cast<TfrxDataSet&>(self);
}
TWideStrings& LinesOf(TObject& self)
{
    return static_cast<TWideStrings&>(self);
}
Value Int(std::int64_t i)
{
    return MakeInteger(i);
}
Value Done()
{
    return Value();
}

using MethodImpl = Value (*)(TObject& self, CallArgs& args);

// cls is a function that is called only inside the once-only registration, so building this table
// fetches no class description.
struct MethodRow {
    const TClassInfo& (*cls)();
    const char* declaration;
    MethodImpl impl;
};

// What scripts may ask of the report, its datasets, its components and the
// lines of its memos by name.
const MethodRow kMethods[] = {
    {&TfrxReport::StaticClass, "function Calc(const Expr: String): Variant",
     [](TObject& self, CallArgs& a) { return static_cast<TfrxReport&>(self).CalcFromScript(a.Str(0)); }},
    {&TfrxComponent::StaticClass, "function FindObject(Name: String): TfrxComponent",
     [](TObject& self, CallArgs& a) {
         TObject* found = static_cast<TfrxComponent&>(self).FindObject(a.Str(0));
         return Value(found);
     }},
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
    {&TfrxDataSet::StaticClass, "procedure Open",
     [](TObject& self, CallArgs&) { return DataSetOf(self).Open(), Done(); }},
    {&TfrxDataSet::StaticClass, "procedure Close",
     [](TObject& self, CallArgs&) { return DataSetOf(self).Close(), Done(); }},
    {&TfrxDataSet::StaticClass, "procedure First",
     [](TObject& self, CallArgs&) { return DataSetOf(self).First(), Done(); }},
    {&TfrxDataSet::StaticClass, "procedure Next",
     [](TObject& self, CallArgs&) { return DataSetOf(self).Next(), Done(); }},
    {&TfrxDataSet::StaticClass, "procedure Prior",
     [](TObject& self, CallArgs&) { return DataSetOf(self).Prior(), Done(); }},
    {&TfrxDataSet::StaticClass, "procedure GetFieldList(List: TStrings)",
     [](TObject& self, CallArgs& a) {
         // Only a TfsStringList is accepted; nil or any other object gives the NilObject error
         // before the dataset is touched.
         auto* list = dynamic_cast<TfsStringList*>(VarToObject(a[0]));
         if (!list)
             throw Exception(evalmsg::NilObject);
         DataSetOf(self).GetFieldList(list->List());
         return Done();
     }},
    {&TWideStrings::StaticClass, "function Add(S: String): Integer",
     [](TObject& self, CallArgs& a) {
         LinesOf(self).Add(VarToWideStr(a[0]));
         // The result is Count after the Add minus one, so with Count 4 after the Add it returns
         // 3.
         return Int(static_cast<std::int64_t>(LinesOf(self).Count()) - 1);
     }},
    {&TWideStrings::StaticClass, "procedure Clear",
     [](TObject& self, CallArgs&) { return LinesOf(self).Clear(), Done(); }},
    {&TWideStrings::StaticClass, "procedure Delete(Index: Integer)",
     [](TObject& self, CallArgs& a) { return LinesOf(self).Delete(static_cast<std::size_t>(a.Int(0))), Done(); }},
    {&TWideStrings::StaticClass, "procedure Insert(Index: Integer; S: String)",
     [](TObject& self, CallArgs& a) {
         return LinesOf(self).Insert(static_cast<std::size_t>(a.Int(0)), VarToWideStr(a[1])), Done();
     }},
    {&TWideStrings::StaticClass, "function IndexOf(S: String): Integer",
     [](TObject& self, CallArgs& a) {
         // The search is linear, exact and case-sensitive and returns the first match: in the
         // lines a, b, a the text a gives 0, and a missing text gives -1.
         const std::u16string line = VarToWideStr(a[0]);
         const std::vector<std::u16string>& lines = LinesOf(self).Lines();
         for (std::size_t i = 0; i < lines.size(); ++i)
             if (lines[i] == line)
                 return Int(static_cast<std::int64_t>(i));
         return Int(-1);
     }},
};

// Only ASCII counts: a letter or underscore first, then letters, digits or underscores, so A1 and
// _x pass while 1A, Band 1 and an empty text fail.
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

// The band an aggregate call names, when its text is not blank and names
// one. A name that is no component's is no band: the call then totals its
// own data band, as its item does, instead of failing on an unknown name.
TfrxBand* AggregateBand(TfrxReport& report, const std::string& text)
{
    const std::string name = Trim(text);
    if (name.empty())
        return nullptr;
    // A found component decides the result: a band is returned, and any other component gives null
    // without the text being evaluated.
    if (TfrxComponent* c = report.FindObject(name))
        return dynamic_cast<TfrxBand*>(c);
    // Only texts that are not plain identifiers, such as expressions, get evaluated; the default
    // argument 0 is one of these and evaluates to a number, so it too gives null.
    if (IsIdentifier(name))
        return nullptr;
    const Value v = report.Calc(name);
    return v.Kind() == ValueKind::Object ? dynamic_cast<TfrxBand*>(v.AsObject()) : nullptr;
}

int AggregateFlags(TfrxReport& report, const std::string& text)
{
    // Blank flags mean 0; anything else is evaluated as an expression and converted to a 32-bit
    // integer, so 1+2 gives 3.
    return Trim(text).empty() ? 0 : VarToInt32(report.Calc(text));
}

// Bases and parts of the report classes that templates never name but
// scripts do: in declarations (Sender: TfrxComponent), casts and "is".
std::vector<const TClassInfo*> ScriptOnlyClasses()
{
    return {&TPersistent::StaticClass(),         &TComponent::StaticClass(),
            &TfrxComponent::StaticClass(),       &TfrxReportComponent::StaticClass(),
            &TfrxDialogComponent::StaticClass(), &TfrxView::StaticClass(),
            &TfrxStretcheable::StaticClass(),    &TfrxBand::StaticClass(),
            &TfrxDataBand::StaticClass(),        &TfrxPage::StaticClass(),
            &TfrxDataSet::StaticClass(),         &TFont::StaticClass(),
            &TfrxFrame::StaticClass(),           &TfrxBrushFill::StaticClass(),
            &TWideStrings::StaticClass(),        &TfrxVariable::StaticClass(),
            &TfrxVariables::StaticClass(),       &TfrxEngineOptions::StaticClass(),
            &TfrxReportOptions::StaticClass(),   &TfrxStyles::StaticClass()};
}

// Lines of a memo: an index outside them is the lines' own fault.
std::size_t LineIndex(const Value& v)
{
    const std::int64_t i = VarToInt64(v);
    // Every negative index becomes the largest size_t, so -1 and -5 alike reach the lines as the
    // same out-of-range index rather than as differing wrapped values.
    return i < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(i);
}

void RegisterProperties()
{
    const TClassInfo& lines = TWideStrings::StaticClass();
    // Count has no setter, so scripts can read it but not assign it.
    RegisterScriptProperty(
        lines, {"Count", ScriptType::Integer, nullptr, 0,
                [](TObject& self, auto) { return Int(static_cast<std::int64_t>(LinesOf(self).Count())); }, nullptr});
    RegisterScriptProperty(
        lines, {"Text", ScriptType::String, nullptr, 0, [](TObject& self, auto) { return Value(LinesOf(self).Text()); },
                [](TObject& self, auto, const Value& v) { LinesOf(self).SetText(VarToWideStr(v)); }});
    // Strings takes one index argument, which LineIndex converts before both Get and Put.
    RegisterScriptProperty(
        lines, {"Strings", ScriptType::String, nullptr, 1,
                [](TObject& self, std::span<const Value> i) { return Value(LinesOf(self).Get(LineIndex(i[0]))); },
                [](TObject& self, std::span<const Value> i, const Value& v) {
                    LinesOf(self).Put(LineIndex(i[0]), VarToWideStr(v));
                },
                true});
    // A memo's text, whole or as its lines.
    const TClassInfo& memo = TfrxCustomMemoView::StaticClass();
    RegisterScriptProperty(
        memo,
        {"Text", ScriptType::String, nullptr, 0,
         [](TObject& self, auto) { return Value(static_cast<TfrxCustomMemoView&>(self).Text()); },
         [](TObject& self, auto, const Value& v) { static_cast<TfrxCustomMemoView&>(self).SetText(VarToWideStr(v)); }});
    // Lines and Memo are two names for the same object, the memo's Memo member; neither has a
    // setter, but the returned lines can still be changed through their own methods and
    // properties.
    for (const char* name : {"Lines", "Memo"})
        RegisterScriptProperty(memo,
                               {name, ScriptType::Object, &TWideStrings::StaticClass, 0,
                                [](TObject& self, auto) {
                                    return Value(static_cast<TObject*>(&static_cast<TfrxCustomMemoView&>(self).Memo));
                                },
                                nullptr});
    // frxGlobalVariables['Name'] and Report.Variables['Name'].
    RegisterScriptProperty(
        TfrxVariables::StaticClass(),
        {"Variables", ScriptType::Variant, nullptr, 1,
         [](TObject& self, std::span<const Value> i) { return static_cast<TfrxVariables&>(self).Get(VarToStr(i[0])); },
         [](TObject& self, std::span<const Value> i, const Value& v) {
             // The index is converted to text, so Variables[1] and Variables['1'] address the same
             // entry.
             static_cast<TfrxVariables&>(self).Set(VarToStr(i[0]), v);
         },
         true});
    RegisterScriptProperty(
        TfrxReport::StaticClass(),
        {"Variables", ScriptType::Object, &TfrxVariables::StaticClass, 0,
         [](TObject& self, auto) { return Value(static_cast<TObject*>(&static_cast<TfrxReport&>(self).Variables)); },
         nullptr});
    RegisterScriptProperty(TfrxReport::StaticClass(),
                           {"Terminated", ScriptType::Boolean, nullptr, 0,
                            [](TObject& self, auto) { return Value(static_cast<TfrxReport&>(self).Terminated); },
                            // A stop request also ends the running script at its next statement.
                            [](TObject& self, auto, const Value& v) {
                                auto& report = static_cast<TfrxReport&>(self);
                                // Only a true value calls Stop; assigning false just clears the
                                // flag.
                                report.Terminated = VarToBool(v);
                                if (report.Terminated)
                                    report.Script().Stop();
                            }});
}

} // namespace

void RegisterReportScriptMembers()
{
    static std::once_flag once;
    // call_once makes repeated or concurrent constructions of report scripts register everything
    // exactly once, and later callers wait until that registration is done.
    std::call_once(once, [] {
        RegisterScriptClasses();
        for (const TClassInfo* cls : ScriptOnlyClasses())
            RegisterScriptClass(*cls);
        for (const MethodRow& m : kMethods)
            RegisterScriptMethod(m.cls(), m.declaration, m.impl);
        RegisterProperties();
        // frxGlobalVariables is a single object registered once for every script, unlike
        // Report.Variables, which belongs to each report.
        RegisterGlobalScriptObject("frxGlobalVariables", &frxGlobalVariables(), &TfrxVariables::StaticClass());
    });
}

// Each script gets its own engine and outline objects built on its report, and
// RegisterReportScriptMembers does its work only the first time it is called.
TfrxReportScript::TfrxReportScript(TfrxReport& report)
    : TfsScript(&GlobalScriptScope()), FReport(report), FEngine(report), FOutline(report)
{
    RegisterReportScriptMembers();
    RegisterEngineScriptMembers();
    AddComponent("Report", &report);
    AddObject("Engine", &FEngine, &FEngine.ClassInfo());
    AddObject("Outline", &FOutline, &FOutline.ClassInfo());
    FValue = &AddVariable("Value");
    FSelf = &AddVariable("Self", ScriptType::Object);
    AddReportFunctions();
    FCache.SetLanguage(report.ScriptLanguage);
}

bool TfrxReportScript::FindOwn(std::string_view name, Symbol& out) const
{
    // The script's own names come first, so a script variable or function hides a component of the
    // same name.
    if (ScriptScope::FindOwn(name, out))
        return true;
    // FindObject is tried before FindComponent, and whichever one finds the name gives an Object
    // symbol carrying the component and its class.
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

const TfrxResolvedName& TfrxReportScript::ResolvedName(std::string_view text)
{
    // A dataset listed since may turn a text into a field.
    if (FReport.Datasets.Count() != FDataSetCount) {
        // Any change in the number of listed datasets empties the whole cache, and the new count
        // is stored so the next call compares against it.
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
        // A text that is not a field is tried as a system variable next; a text that is neither
        // keeps the default kind.
        r.Kind = TfrxResolvedName::TKind::SystemVariable;
        r.SystemVariable = *variable;
    }
    // Every resolved text records whether it is a plain identifier, whatever its kind.
    r.Identifier = IsIdentifier(text);
    // The entry is cached under its own copy of the text, so the caller's string_view need not
    // outlive the call.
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
    AddFunction(
        MakeFunction("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", [r](CallArgs& a) {
            // Failures it drops are not recorded in the report's errors either.
            const ScopedIncrement quiet(r->FQuietCalcs);
            try {
                // The condition counts as true only when Calc's result is VarSame to true; any
                // other result picks FalseValue.
                const bool chosen = VarSame(r->Calc(a.Text(0)), Value(true));
                return r->Calc(a.Text(chosen ? 1 : 2));
            } catch (const EScriptAbort&) {
                throw;
            } catch (const std::exception&) {
                return Value();
            }
        }));
    // The aggregates' values come from the band engine while it prepares the report.
    for (const char* declaration : kAggregates) {
        // Each declaration is parsed once here so that every function captures its own name for
        // the engine call and for the error message.
        const RoutineDecl decl = ParseDeclaration(declaration);
        AddFunction(MakeFunction(declaration, [r, name = decl.name](CallArgs& a) -> Value {
            TfrxCustomEngine* engine = r->CurrentEngine();
            // When there is no engine, or the engine is not running, an aggregate fails with
            // AggregateOutsideRun naming the function.
            if (!engine || !engine->Running())
                throw Exception(FormatMessage(evalmsg::AggregateOutsideRun, {name}));
            // COUNT has no expression: its first argument is the band.
            const std::size_t band = SameText(name, "COUNT") ? 0 : 1;
            // The expression goes to the engine as trimmed text rather than as a value, while the
            // band and flags are resolved here against the report.
            return engine->AggregateValue(name, band ? Trim(a.Text(0)) : std::string(), AggregateBand(*r, a.Text(band)),
                                          AggregateFlags(*r, a.Text(band + 1)));
        }));
    }
}

} // namespace orv
