// The preparation of a report: the template snapshot, the compile step,
// the band engine (which the engine layer supplies) writing into the
// prepared pages store, the template put back, and the errors reported once.
#include "model/ReportPreparation.h"

#include "model/LoadingMessages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/ReportServices.h"
#include "platform/TempFile.h"

#include <memory>
#include <sstream>

namespace orv {

namespace {

// The template as it was before the run, put back afterwards on every path
// (whatever the script or the engine changed in it goes), its temporary file
// deleted with it.
class TemplateSnapshot {
public:
    explicit TemplateSnapshot(TfrxReport& report) : FReport(report)
    {
        if (!report.EngineOptions.DestroyForms)
            return;
        if (report.EngineOptions.UseFileCache) {
            FFile = std::make_unique<TempFile>(TempFolderOr(report.EngineOptions.TempDir), "fr");
            FStream = &FFile->Stream();
        } else {
            FStream = &FMemory;
        }
        FPassword = report.ReportOptions.Password;
        report.ReportOptions.Password.clear();
        FSplicingLine = report.PrintOptions.SplicingLine;
        try {
            report.SaveToStream(*FStream, true, false);
        } catch (...) {
            report.ReportOptions.Password = FPassword;
            throw;
        }
        FActive = true;
    }

    ~TemplateSnapshot()
    {
        try {
            Restore();
        } catch (...) {
            // The run's own outcome is what the caller sees.
        }
    }

    TemplateSnapshot(const TemplateSnapshot&) = delete;
    TemplateSnapshot& operator=(const TemplateSnapshot&) = delete;

    void Restore()
    {
        if (!FActive)
            return;
        FActive = false;
        const std::vector<std::string> errors = FReport.Errors().Lines();
        FStream->clear();
        FStream->seekg(0);
        FReport.LoadingInProgress = true;
        try {
            FReport.LoadFromStream(*FStream);
        } catch (...) {
        }
        FReport.ReportOptions.Password = FPassword;
        FReport.PrintOptions.SplicingLine = FSplicingLine;
        FReport.LoadingInProgress = false;
        FFile.reset();
        FReport.ClearErrors();
        for (const std::string& e : errors)
            FReport.AddError(e);
    }

private:
    TfrxReport& FReport;
    std::unique_ptr<TempFile> FFile;
    std::stringstream FMemory;
    std::iostream* FStream = nullptr;
    std::string FPassword;
    int FSplicingLine = 0;
    bool FActive = false;
};

void Fire(const std::function<void(TfrxReport&)>& event, TfrxReport& report)
{
    if (event)
        event(report);
}

// The guarded part of a preparation: true when the engine ran to the end.
bool Run(TfrxReport& report, const TfrxPrepareSettings& settings)
{
    Fire(report.OnBeginDoc, report);
    if (!report.CompileReportScript(report))
        return false;
    Fire(report.OnAfterScriptCompile, report);
    // Once per preparation, before the layout (a double pass runs it once too).
    report.ExecuteScriptMainBlock();
    if (report.Terminated)
        return false;
    const TfrxEngineFactory factory = EngineFactory();
    if (!factory)
        return true; // without an engine there are no pages to run
    // A fresh engine for every run: nothing of an earlier run's state stays.
    const std::unique_ptr<TfrxCustomEngine> engine = factory(report);
    if (settings.Clock)
        engine->SetClock(settings.Clock);
    engine->OnRunDialog = settings.OnRunDialog;
    if (!engine->ProduceReport(true, false, nullptr))
        return false;
    Fire(report.OnEndDoc, report);
    return true;
}

std::string ErrorsText(const TfrxReport& report)
{
    std::string text;
    for (const std::string& line : report.Errors().Lines())
        text += line + "\r\n";
    return text;
}

} // namespace

bool PrepareReport(TfrxReport& report, bool discardPrevious, const TfrxPrepareSettings& settings)
{
    if (discardPrevious)
        report.PreviewPages().Clear();
    report.ClearErrors();
    report.Terminated = false;
    bool result = false;
    if (report.VerifyDatasetList()) {
        TemplateSnapshot snapshot(report);
        try {
            result = Run(report, settings);
        } catch (const Exception& e) {
            report.AddError(e.what());
        }
        snapshot.Restore();
    }
    if (report.Errors().Count() > 0) {
        result = false;
        report.ReportFailure(std::string(msg::clErrors) + "\r\n" + ErrorsText(report));
    }
    return result;
}

TfrxCustomEngine* TfrxReport::Engine()
{
    if (FEngine)
        return FEngine;
    if (FOwnedEngine)
        FEngine = FOwnedEngine.get();
    else if (const TfrxEngineFactory factory = EngineFactory())
        FOwnedEngine = factory(*this); // the engine makes itself the report's engine
    return FEngine;
}

bool TfrxReport::PrepareDocument(bool DiscardPrevious)
{
    return PrepareReport(*this, DiscardPrevious);
}

} // namespace orv
