// The base of every export filter: the settings all filters share and the
// calls through which a report's prepared pages reach the filter, in the
// order StartDocument, per page StartReportPage, ExportComponent for each
// band and view, FinishReportPage, and FinishDocument.
#pragma once

#include "core/Persistent.h"

#include <functional>
#include <string>

namespace orv {

class TfrxComponent;
class TfrxReport;
class TfrxReportPage;

// Thrown to stop an export after the current object; the walk swallows it.
class EExportTerminated : public std::exception {};

class TfrxCustomExportFilter : public TComponent {
public:
    explicit TfrxCustomExportFilter(TComponent* AOwner);

    // The user-visible name of the filter.
    virtual std::string DescribeFilter() const { return {}; }
    // 1 means OK; a console build has no dialog to show.
    virtual int RunOptionsDialog() { return 1; }
    // False cancels the export.
    virtual bool StartDocument() { return true; }
    virtual void ExportComponent(TfrxComponent& component) = 0;
    virtual void FinishDocument() {}
    virtual void FinishReportPage(TfrxReportPage& page, int index) { (void)page, (void)index; }
    virtual void StartReportPage(TfrxReportPage& page, int index) { (void)page, (void)index; }
    // Ends an export that failed after StartDocument: whatever the document
    // had begun is discarded. Nothing by default.
    virtual void AbandonDocument() {}
    // How many pages reached the filter in the last export.
    int ExportedPages() const { return FExportedPages; }

    bool ShowDialog = true;
    std::string FileName;
    bool ExportNotPrintable = false;
    bool UseFileCache = true;
    std::string DefaultPath;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    double CreationTime = 0;
    bool DataOnly = false;
    std::function<void(TfrxCustomExportFilter&)> OnBeginExport;
    // Set by the report before it hands its pages over.
    TfrxReport* Report = nullptr;
    // Page selection ("1,3-5", "8-"); empty means all pages.
    std::string PageRange;
    bool CurrentPageOnly = false;

private:
    friend class TfrxExportRun;
    int FExportedPages = 0;
};

} // namespace orv
