// TfrxEngine: a run from start to end: linking and checks before any page,
// the datasets attached, one or two passes over the report pages, and the
// end of the run on every path.
#include "engine/Engine.h"

#include "model/DataSet.h"
#include "engine/BandLinking.h"
#include "engine/EngineMessages.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"
#include "script/FunctionLibrary.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

std::vector<TfrxReportPage*> ReportPages(const TfrxReport& report)
{
    // Only top-level report pages are kept, in the report's own order; dialog pages and any other
    // components are skipped.
    std::vector<TfrxReportPage*> pages;
    for (TfrxComponent* c : report.Objects())
        if (auto* p = dynamic_cast<TfrxReportPage*>(c))
            pages.push_back(p);
    return pages;
}

std::vector<TfrxSubreport*> SubreportsOn(const TfrxComponent& page)
{
    // A sub-report whose page was cut by CutSubreportLoops (set to null) drops out here, so later
    // passes neither follow it nor let it host a page.
    std::vector<TfrxSubreport*> subs;
    for (TfrxComponent* c : page.AllObjects())
        if (auto* s = dynamic_cast<TfrxSubreport*>(c); s && s->SubreportPage())
            subs.push_back(s);
    return subs;
}

// A sub-report that leads back to a page already on the way there would
// show pages for ever: it is refused before the run, and cut.
void CutSubreportLoops(TfrxReportPage& page, std::vector<TfrxReportPage*>& path, TfrxReport& report)
{
    // path holds the pages from the starting page down to this one; pushing this page first also
    // catches a sub-report that points back at its own page.
    path.push_back(&page);
    for (TfrxSubreport* sub : SubreportsOn(page)) {
        TfrxReportPage* target = sub->SubreportPage();
        // For example, A holds a sub-report of B and B one of A: from A the path reaches [A, B], A
        // is found, and B's sub-report is cut while A's stays.
        if (std::find(path.begin(), path.end(), target) != path.end()) {
            report.AddError(Format(msg::SubreportLoop, {sub->Name(), target->Name()}));
            sub->SetSubreportPage(nullptr);
            continue;
        }
        CutSubreportLoops(*target, path, report);
    }
    // Popping on the way back means a page reached along two separate branches is not mistaken for
    // a loop.
    path.pop_back();
}

} // namespace

void TfrxHeaderList::Remove(const TfrxBand* band)
{
    // A null band is ignored; otherwise every item for that band goes, not just the first.
    if (band)
        std::erase_if(FItems, [band](const TfrxHeaderListItem& i) { return i.Band == band; });
}

bool TfrxHeaderList::Contains(const TfrxBand* band) const
{
    return std::any_of(FItems.begin(), FItems.end(), [band](const TfrxHeaderListItem& i) { return i.Band == band; });
}

TfrxEngine::TfrxEngine(TfrxReport& report) : TfrxCustomEngine(report), FReport(report), FPages(report.PreviewPages()) {}

TfrxEngine::~TfrxEngine() = default;

Value TfrxEngine::AggregateValue(const std::string& name, const std::string& expression, TfrxBand* band, int flags)
{
    return FAggregates.ValueOf(CurrentBand, CurVColumn(), name, expression, band, flags);
}

void TfrxEngine::StopReport()
{
    // The page loops and SplitBand check this flag, so the run stops after the page or part in
    // progress rather than at once.
    FReport.Terminated = true;
}

// The first two flags are not used. A false result means the checks failed or a dialog was
// declined. EndRun runs on every path; if it throws while an error is already on its way, that
// second error is dropped so the first one propagates.
bool TfrxEngine::ProduceReport(bool, bool, TfrxReportPage* onlyPage)
{
    bool result = false;
    try {
        if (BeginRun())
            result = RunPasses(onlyPage);
    } catch (...) {
        // The datasets are detached and the output closed however the run ends.
        try {
            EndRun();
        } catch (...) {
        }
        throw;
    }
    EndRun();
    return result;
}

bool TfrxEngine::RunPasses(TfrxReportPage* onlyPage)
{
    // OnStopReport fires exactly once after OnStartReport's attempt, whether the run completes, a
    // dialog is declined or an error escapes.
    const auto stop = [this] { FReport.FireScriptEvent(&FReport, FReport.OnStopReport, true); };
    try {
        FReport.Datasets.AttachAll();
        FReport.FireScriptEvent(&FReport, FReport.OnStartReport, true);
        if (!ShowDialogPages()) {
            stop();
            return false;
        }
        for (TfrxReportPage* page : onlyPage ? std::vector<TfrxReportPage*>{onlyPage} : ReportPages(FReport)) {
            FPage = page;
            FPages.AddTemplatePage(*page);
            FAggregates.CollectFromPage(*page);
        }
        // In a single pass the first walk is already the final one; in a double pass it only
        // counts pages.
        SetFinalPass(!FReport.EngineOptions.DoublePass);
        SetTotalPages(0);
        FPages.StartPass();
        WalkReportPages(onlyPage);
        if (FReport.EngineOptions.DoublePass) {
            // For example, a first pass giving 5 pages makes 5 the total seen by the second pass,
            // with page index 4 current before that output is thrown away.
            SetTotalPages(FPages.Count());
            FPages.SetCurrentPageIndex(FPages.Count() - 1);
            FPages.DiscardFirstPassOutput();
            // Values are cleared so totals in the second pass do not add onto those of the first.
            FAggregates.ClearValues();
            SetFinalPass(true);
            WalkReportPages(onlyPage);
        }
    } catch (...) {
        try {
            stop();
        } catch (...) {
        }
        throw;
    }
    stop();
    return true;
}

bool TfrxEngine::BeginRun()
{
    // The engine state is reset so a later run on the same engine starts from nothing.
    LastFooterHeight = 0;
    FPages.PrepareForRun();
    SetAppendMode(true);
    const double now = Now();
    // The whole part of the time value is the start date and the fraction the start time: 10.25
    // gives date 10 and time 0.25.
    SetStartDate(std::floor(now));
    SetStartTime(now - StartDate());
    SetRunning(true);
    Keeping = false;
    KeepOwner = nullptr;
    SetCurVColumn(0);
    InlineCollector = nullptr;
    FAggregates.ClearItems();

    const std::vector<TfrxReportPage*> pages = ReportPages(FReport);
    for (TfrxReportPage* page : pages) {
        LinkBands(*page, false, FReport);
        LinkBands(*page, true, FReport);
        // Hosts are cleared first so only sub-reports that survive the loop check below mark a
        // page as hosted.
        page->HostSubreport = nullptr;
    }
    for (TfrxReportPage* page : pages) {
        std::vector<TfrxReportPage*> path;
        CutSubreportLoops(*page, path, FReport);
    }
    // Assigned after loops are cut; if two sub-reports show the same page, the one seen last is
    // kept as host.
    for (TfrxReportPage* page : pages)
        for (TfrxSubreport* sub : SubreportsOn(*page))
            sub->SubreportPage()->HostSubreport = sub;
    CheckDataSetConflicts();
    // Any recorded error stops the run before the datasets are attached.
    return FReport.Errors().Count() == 0;
}

// A report and page sharing one dataset ends the whole check at once; a band conflict stops only
// that page's bands, so each page reports at most one band error.
void TfrxEngine::CheckDataSetConflicts()
{
    TfrxDataSet* reportSet = FReport.DataSet();
    for (TfrxReportPage* page : ReportPages(FReport)) {
        TfrxDataSet* pageSet = page->DataSet();
        if (reportSet && reportSet == pageSet) {
            FReport.AddError(msg::SameDataSetReportPage);
            return;
        }
        for (TfrxDataBand* band : page->TopDataBands) {
            TfrxDataSet* bandSet = BandDataSet(*band);
            if (reportSet && bandSet == reportSet) {
                FReport.AddError(msg::SameDataSetReportBand);
                break;
            }
            if (pageSet && bandSet == pageSet) {
                FReport.AddError(msg::SameDataSetPageBand);
                break;
            }
        }
    }
}

void TfrxEngine::EndRun()
{
    const auto finish = [this] {
        FPages.FinishRun();
        SetRunning(false);
    };
    try {
        // If detaching throws, the output is still finished and the engine marked stopped before
        // the error goes on.
        FReport.Datasets.DetachAll();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

bool TfrxEngine::ShowDialogPages()
{
    // A handler of the report decides alone; without a script to run it,
    // its answer stays the one it starts with.
    if (!Trim(FReport.OnRunDialogs).empty())
        return true;
    // Hidden dialogs and dialogs with no objects are not asked.
    for (TfrxComponent* c : FReport.Objects()) {
        auto* dialog = dynamic_cast<TfrxDialogPage*>(c);
        if (!dialog || !dialog->Visible || dialog->Objects().empty())
            continue;
        // There is no screen to show the form on: only a program callback can
        // answer, and without one the dialog counts as confirmed.
        if (OnRunDialog && !OnRunDialog(*dialog))
            return false;
    }
    return true;
}

// With a report dataset every page runs once per record, and an empty dataset gives no pages at
// all; without one the pages run once.
void TfrxEngine::WalkReportPages(TfrxReportPage* onlyPage)
{
    FirstReportPage = true;
    TfrxDataSet* ds = FReport.DataSet();
    if (!ds) {
        RunPages(onlyPage);
        return;
    }
    ds->First();
    while (!ds->Eof() && !FReport.Terminated) {
        RunPages(onlyPage);
        ds->Next();
    }
}

void TfrxEngine::RunPages(TfrxReportPage* onlyPage)
{
    // A single chosen page is built even when hidden or hosted by a sub-report.
    if (onlyPage) {
        BuildPage(*onlyPage);
        FirstReportPage = false;
        return;
    }
    for (TfrxReportPage* page : ReportPages(FReport)) {
        if (FReport.Terminated)
            break;
        if (page->Visible && !page->HostSubreport)
            BuildPage(*page);
        // Cleared after the first page is considered even if that page was skipped.
        FirstReportPage = false;
    }
}

} // namespace orv
