#include "pdf/ExportFilter.h"

#include "model/Bands.h"
#include "model/LoadingMessages.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/ReportServices.h"
#include "model/Units.h"
#include "model/Views.h"
#include "pdf/PageRange.h"

#include <memory>

namespace orv {

// The framework's walk over a report's prepared pages: it opens the filter's
// document, hands every exported page with its bands and their views to the
// filter, and closes the document.
class TfrxExportRun {
public:
    TfrxExportRun(TfrxReport& report, TfrxCustomExportFilter& filter) : FReport(report), FFilter(filter) {}
    bool Run();

private:
    bool WalkDocument();
    void ExportPreparedPage(int index);
    void ExportPageBackground(TfrxReportPage& page);
    void ExportOneComponent(TfrxComponent& component);

    TfrxReport& FReport;
    TfrxCustomExportFilter& FFilter;
    TfrxPageSelection FPages;
};

bool TfrxExportRun::Run()
{
    FFilter.Report = &FReport;
    FFilter.FExportedPages = 0;
    if (FFilter.ShowDialog && FFilter.RunOptionsDialog() != 1)
        return false;
    if (FFilter.CurrentPageOnly)
        FFilter.PageRange = std::to_string(1); // a console job has no preview: its first page
    FReport.Terminated = false;
    TfrxPreviewPages& pages = FReport.PreviewPages();
    FPages = ParsePageRange(FFilter.PageRange, pages.Count());
    try {
        return WalkDocument();
    } catch (const EExportTerminated&) {
        return true;
    } catch (const std::exception& e) {
        FReport.AddError(e.what());
        std::string text = msg::clErrors;
        text += "\r\n";
        for (const std::string& line : FReport.Errors().Lines())
            text += line + "\r\n";
        FReport.ReportFailure(text);
        return false;
    }
}

// False when the filter's document could not start: the caller must not
// take a file that was never written for the report.
bool TfrxExportRun::WalkDocument()
{
    if (FFilter.OnBeginExport)
        FFilter.OnBeginExport(FFilter);
    if (!FFilter.StartDocument())
        return false;
    try {
        TfrxPreviewPages& pages = FReport.PreviewPages();
        for (int i = 0; i < pages.Count(); ++i)
            ExportPreparedPage(i);
    } catch (const EExportTerminated&) {
        // Stopped by the report: the pages so far make the document.
    } catch (...) {
        // What a failed export began is discarded, never completed.
        FFilter.AbandonDocument();
        throw;
    }
    FFilter.FinishDocument();
    return true;
}

void TfrxExportRun::ExportPreparedPage(int index)
{
    TfrxPreviewPages& pages = FReport.PreviewPages();
    if (index >= pages.Count() || !FPages.Contains(index + 1))
        return;
    TfrxReportPage* page = pages.PageAt(index);
    if (!page)
        return;
    FFilter.StartReportPage(*page, index);
    ++FFilter.FExportedPages;
    const bool mirrored = page->MirrorMargins && index % 2 == 1;
    page->SetLeft((mirrored ? page->RightMargin : page->LeftMargin) * fr01cm);
    page->SetTop(page->TopMargin * fr01cm);
    ExportPageBackground(*page);
    for (TfrxComponent* component : std::vector<TfrxComponent*>(page->Objects())) {
        ExportOneComponent(*component);
        for (TfrxComponent* child : std::vector<TfrxComponent*>(component->Objects()))
            ExportOneComponent(*child);
    }
    FFilter.FinishReportPage(*page, index);
    pages.ReleaseCachedPages();
}

void TfrxExportRun::ExportPageBackground(TfrxReportPage& page)
{
    TfrxPictureView background(nullptr);
    background.SetName("_pagebackground");
    background.SetColor(page.Color);
    background.Frame.Assign(page.Frame);
    background.Picture.Assign(page.BackPicture());
    background.Stretched = true;
    background.KeepAspectRatio = false;
    background.SetBounds(page.Left(), page.Top(), page.Width() - (page.LeftMargin + page.RightMargin) * fr01cm,
                         page.Height() - (page.TopMargin + page.BottomMargin) * fr01cm);
    ExportOneComponent(background);
}

void TfrxExportRun::ExportOneComponent(TfrxComponent& component)
{
    if (FFilter.DataOnly && !dynamic_cast<TfrxDataBand*>(component.Parent()))
        return;
    auto* view = dynamic_cast<TfrxView*>(&component);
    if (view && !view->Visibility.Has(vsExport))
        return;
    // The page count is known only now: memos get it, and the copy number.
    if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(&component))
        memo->ReplacePlaceholders(FReport.PreviewPages().Count(), 1);
    FFilter.ExportComponent(component);
    if (FReport.Terminated)
        throw EExportTerminated();
}

namespace {

bool ExportToFilter(TfrxReport& report, TfrxCustomExportFilter& filter)
{
    return TfrxExportRun(report, filter).Run();
}

} // namespace

TfrxCustomExportFilter::TfrxCustomExportFilter(TComponent* AOwner) : TComponent(AOwner)
{
    // Reports reach this layer through the walk, known from the first filter on.
    static const bool walkRegistered = (SetExportWalk(&ExportToFilter), true);
    (void)walkRegistered;
}

} // namespace orv
