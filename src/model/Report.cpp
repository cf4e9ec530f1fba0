/*
 * Registers the stored properties of the dataset list item, the dataset list and the report, gives
 * a report its new-report state, tears it down, and keeps the report's error list. Each
 * StaticClass builds its class description once and names every property with its getter and
 * setter, or with the sub-object that is read and written in place. Clear holds every default of a
 * new report, and the constructor relies on it. AddError keeps FErrors sorted without letter case
 * and free of duplicates, so a binary search finds where a text goes.
 */
#include "model/Report.h"

#include "core/PropertyRegistry.h"
#include "model/CustomEngine.h"
#include "model/PreviewPages.h"
#include "model/SystemVariables.h"
#include "platform/Text.h"

#include <algorithm>

namespace orv {

// --- dataset list ---

const TClassInfo& TfrxDataSetItem::StaticClass()
{
    // The function-local static is built on the first call only, so every later call returns the
    // same description.
    static const auto info = MakeClass<TfrxDataSetItem>("TfrxDataSetItem", &TPersistent::StaticClass(), [](auto& b) {
        using I = TfrxDataSetItem;
        // DataSet and DataSetName both write to the one FBinding, so a template may name the
        // dataset either way.
        b.Reference("DataSet", &TfrxDataSet::StaticClass, &I::DataSet, &I::SetDataSet);
        b.String("DataSetName", &I::DataSetName, &I::SetDataSetName);
    });
    return *info;
}

void TfrxDataSetItem::SetDataSetName(const std::string& value)
{
    // The item's collection is a report's dataset list only when it is a TfrxReportDataSets;
    // otherwise the name is set with a null report.
    auto* list = dynamic_cast<TfrxReportDataSets*>(Collection());
    FBinding.SetName(list ? list->Report() : nullptr, value);
}

const TClassInfo& TfrxReportDataSets::StaticClass()
{
    static const auto info =
        MakeClass<TfrxReportDataSets>("TfrxReportDataSets", &TfrxCollection::StaticClass(), [](auto&) {});
    return *info;
}

// --- the report ---

const TClassInfo& TfrxReport::StaticClass()
{
    static const auto info = MakeClass<TfrxReport>("TfrxReport", &TfrxComponent::StaticClass(), [](auto& b) {
        using R = TfrxReport;
        // The version read from a template is ignored: a report is always this version.
        b.String("Version", &R::Version, [](R&, const std::string&) {});
        b.String("ParentReport", &R::ParentReport);
        b.Reference("DataSet", &TfrxDataSet::StaticClass, &R::DataSet, &R::SetDataSet);
        b.String("DataSetName", &R::DataSetName, &R::SetDataSetName);
        b.Boolean("DotMatrixReport", &R::DotMatrixReport);
        // The lambda hands out the address of the report's own option group, so its fields are
        // read and written in place.
        b.Object("EngineOptions", &TfrxEngineOptions::StaticClass, [](R& r) { return &r.EngineOptions; });
        b.String("IniFile", &R::IniFile);
        b.Boolean("OldStyleProgress", &R::OldStyleProgress).WithDefault(false);
        b.Reference("Preview", &R::Preview);
        b.Object("PreviewOptions", &TfrxPreviewOptions::StaticClass, [](R& r) { return &r.PreviewOptions; });
        b.Object("PrintOptions", &TfrxPrintOptions::StaticClass, [](R& r) { return &r.PrintOptions; });
        b.Object("ReportOptions", &TfrxReportOptions::StaticClass, [](R& r) { return &r.ReportOptions; });
        b.String("ScriptLanguage", &R::ScriptLanguage);
        b.Strings("ScriptText", [](R& r) -> TStringList& { return r.ScriptText; });
        b.Boolean("ShowProgress", &R::ShowProgress).WithDefault(true);
        b.Boolean("StoreInDFM", &R::StoreInDFM).WithDefault(true);
        b.String("OnRunDialogs", &R::OnRunDialogs);
        b.String("OnStartReport", &R::OnStartReport);
        b.String("OnStopReport", &R::OnStopReport);
        b.String("OnReportPrint", &R::OnReportPrint);
        b.Collection("Datasets", [](R& r) -> TfrxCollection& { return r.Datasets; });
        b.Collection("Variables", [](R& r) -> TfrxCollection& { return r.Variables; });
        b.Collection("Styles", [](R& r) -> TfrxCollection& { return r.Styles; });
        b.Creatable();
    });
    return *info;
}

TfrxReport::TfrxReport(TComponent* AOwner)
    : TfrxComponent(AOwner), FPreviewPages(std::make_unique<TfrxPreviewPages>(*this))
{
    // The constructor gives the same fresh state that Clear gives later.
    Clear();
}

TfrxReport::~TfrxReport()
{
    // The tree goes while the report's own lists are still there.
    BeginDestroy();
    DestroyChildren();
    DestroyComponents();
}

void TfrxReport::Clear()
{
    TfrxComponent::Clear();
    Datasets.Clear();
    EnabledDataSets.Clear();
    Variables.Clear();
    Styles.Clear();
    // These engine and preview fields are the ones a loaded template keeps
    // (ProgramSettings::Restore); PrintOptions and ReportOptions are reset whole through their own
    // Clear.
    EngineOptions.ConvertNulls = true;
    EngineOptions.IgnoreDevByZero = false;
    EngineOptions.DoublePass = false;
    PreviewOptions.OutlineExpand = true;
    PreviewOptions.OutlineVisible = false;
    PreviewOptions.OutlineWidth = 120;
    PreviewOptions.PagesInCache = 50;
    PreviewOptions.ThumbnailVisible = false;
    PrintOptions.Clear();
    ReportOptions.Clear();
    SetDataSet(nullptr);
    DotMatrixReport = false;
    ParentReport.clear();
    ScriptLanguage = "PascalScript";
    ScriptText.Clear();
    // The default script is three lines: "begin", an empty line, "end.".
    for (const char* line : {"begin", "", "end."})
        ScriptText.Add(line);
    OnRunDialogs.clear();
    OnStartReport.clear();
    OnStopReport.clear();
    SystemVariableNames.Clear();
    for (std::string_view name : kSystemVariableNames)
        SystemVariableNames.Add(std::string(name));
    // Done last, so compiled expressions and script names from the previous tree are dropped.
    ResetScript();
}

void TfrxReport::AddError(const std::string& text)
{
    const auto& lines = FErrors.Lines();
    // Both sides are lowered on every comparison, which matches SameText and keeps the list's
    // order consistent with the duplicate test.
    auto before = [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); };
    auto it = std::lower_bound(lines.begin(), lines.end(), text, before);
    // A text equal to a listed one except for letter case is dropped, and the spelling added first
    // stays. Example: with {"Alpha", "beta"}, adding "Beta" stops here; adding "Gamma" lands past
    // the end and the list becomes Alpha, beta, Gamma.
    if (it != lines.end() && SameText(*it, text))
        return;
    // TStringList has no insertion; rebuild it in order.
    TStringList sorted;
    for (auto i = lines.begin(); i != it; ++i)
        sorted.Add(*i);
    sorted.Add(text);
    for (auto i = it; i != lines.end(); ++i)
        sorted.Add(*i);
    // The rebuilt list replaces FErrors whole.
    FErrors = std::move(sorted);
}

} // namespace orv
