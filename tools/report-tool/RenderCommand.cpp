// report-tool render: prepares a template over rows given as JSON, the
// template author's way to see a report without the database.

#include "Commands.h"
#include "TemplateFile.h"

#include "data/JsonDataSet.h"
#include "model/PreviewPages.h"
#include "pdf/PdfExport.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DateTimeFormat.h"
#include "platform/FileErrors.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace orv::tool {
namespace {

constexpr const char* kRenderHelp =
    "Usage: report-tool render TEMPLATE --data FILE.json [--prepared OUT.xml] [-o OUT.pdf] [--deterministic]\n"
    "\n"
    "Prepares the report template in TEMPLATE over the rows in FILE.json, an\n"
    "object with one array of row objects per dataset name:\n"
    "  {\"Cabecera\": [{...}], \"Detalle\": [{...}, {...}], \"Empresa\": [{...}]}\n"
    "Each array becomes a report dataset with the fields of its first row,\n"
    "listed in the report after the datasets the template lists;\n"
    "ISO dates (2026-03-05, 2026-03-05T10:00:00) become date-times. Numbers\n"
    "and dates are formatted by the process locale (LC_ALL, LANG).\n"
    "\n"
    "  --prepared OUT.xml  write the prepared report document\n"
    "  -o OUT.pdf          write the PDF\n"
    "  --deterministic     the same input gives the same PDF bytes: the clock\n"
    "                      pinned to 2000-01-01 00:00 (Date, Time and the PDF's\n"
    "                      dates) and a file identifier made from the content\n"
    "\n"
    "A data file that is missing or malformed is reported with its place and\n"
    "exits with 2, nothing written. Errors of the preparation go to standard\n"
    "error, one a line, and exit with 1.\n";

// The data file's text; a file that cannot be read raises orv::Exception.
std::string ReadDataFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw Exception(FileOpenErrorText(path, errno));
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct RenderOptions {
    std::string templateFile, dataFile, prepared, pdf;
    bool deterministic = false;
};

} // namespace

int RunRender(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kRenderHelp);
        return kExitOk;
    }
    RenderOptions o;
    Arguments rest;
    for (const std::string& a : args) {
        if (a == "--deterministic")
            o.deterministic = true;
        else
            rest.push_back(a);
    }
    std::string fault = ReadArguments(rest, "render", {{"--data", &o.dataFile}, {"--prepared", &o.prepared}, {"-o", &o.pdf}},
                                      "TEMPLATE", o.templateFile);
    if (fault.empty() && o.dataFile.empty())
        fault = "render: no --data FILE.json given; 'report-tool render --help' describes the command";
    if (!fault.empty())
        return UsageError(fault);

    // The datasets exist before the template loads, so that its references resolve.
    TComponent data(nullptr);
    std::vector<TfrxJsonDataSet*> sets;
    try {
        sets = ReadJsonDataSets(ReadDataFile(o.dataFile), &data);
    } catch (const Exception& e) {
        return UsageError("render: " + o.dataFile + ": " + e.what());
    }
    TemplateFile file;
    const std::vector<std::string> loadErrors = file.Load(o.templateFile);
    if (!loadErrors.empty()) {
        for (const std::string& e : loadErrors)
            WriteStderr(o.templateFile + ": " + TerminalLine(e));
        return kExitFailed;
    }
    TfrxReport& report = file.Report();
    // As the job does with its datasets: after those the template lists.
    for (TfrxJsonDataSet* ds : sets)
        report.Datasets.AppendDataset(ds);
    // A pinned clock makes Date, Time and the PDF's dates the same every run.
    std::optional<TPinnedClock> pinned;
    if (o.deterministic)
        pinned.emplace(EncodeDate(2000, 1, 1));
    if (!report.PrepareDocument(true)) {
        for (const std::string& e : report.Errors().Lines())
            WriteStderr(TerminalLine(e));
        return kExitFailed;
    }
    TfrxPreviewPages& pages = report.PreviewPages();
    WriteStdout(std::to_string(pages.Count()) + (pages.Count() == 1 ? " page\n" : " pages\n"));
    if (!o.prepared.empty())
        pages.WritePreparedFile(o.prepared);
    if (!o.pdf.empty()) {
        TfrxPDFExport pdf(nullptr);
        pdf.ShowDialog = false;
        pdf.ShowProgress = false;
        pdf.FileName = o.pdf;
        if (o.deterministic)
            pdf.Sources = TPdfSources::Deterministic();
        if (!report.ExportDocument(&pdf)) {
            for (const std::string& e : report.Errors().Lines())
                WriteStderr(TerminalLine(e));
            WriteStderr("report-tool render: " + o.pdf + ": no PDF was written\n");
            return kExitFailed;
        }
    }
    return kExitOk;
}

} // namespace orv::tool
