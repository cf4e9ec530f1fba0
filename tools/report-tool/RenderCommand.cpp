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
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

namespace orv::tool {
namespace {

constexpr const char* kRenderHelp =
    "Usage: report-tool render TEMPLATE --data FILE.json [--prepared OUT.xml] [-o OUT.pdf] [--deterministic]\n"
    "                          [--vector-barcodes] [--file-cache MB]\n"
    "                          [--user-password TEXT] [--owner-password TEXT]\n"
    "                          [--permissions LIST] [--encryption rc4|aes256]\n"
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
    "  --vector-barcodes   barcodes as vector bars and text, sharp at any\n"
    "                      resolution (by default they are images)\n"
    "  --file-cache MB     keep about MB megabytes of prepared pages in memory\n"
    "                      and the rest in a temporary file, for long reports\n"
    "  --user-password TEXT   protect the PDF: the password that opens it\n"
    "  --owner-password TEXT  the password that lifts the restrictions (without\n"
    "                         it the user password serves for both)\n"
    "  --permissions LIST     what a protected PDF allows, a comma-separated list\n"
    "                         of print, modify, copy, annot, or none (default:\n"
    "                         all four)\n"
    "  --encryption KIND      rc4 (128-bit, the default) or aes256\n"
    "\n"
    "A data file that is missing or malformed is reported with its place and\n"
    "exits with 2, nothing written. Errors of the preparation go to standard\n"
    "error, one a line, and exit with 1. What the PDF export notes (a picture\n"
    "it cannot draw, a glyph a font lacks) goes to standard error too; the\n"
    "PDF is written all the same.\n";

// Every valued option is kept as the raw text given; fileCache is parsed to a number later. The
// two flags take no value.
struct RenderOptions {
    std::string templateFile, dataFile, prepared, pdf;
    std::string userPassword, ownerPassword, permissions, encryption, fileCache;
    bool deterministic = false;
    bool vectorBarcodes = false;
};

// The names --permissions accepts, and the protection bit each one adds.
constexpr std::array<std::pair<const char*, TfrxPDFEncBit>, 4> kPermissionNames = {{
    {"print", ePrint},
    {"modify", eModify},
    {"copy", eCopy},
    {"annot", eAnnot},
}};

// The names --encryption accepts; rc4 maps to 128-bit RC4.
constexpr std::array<std::pair<const char*, TPdfEncryptionKind>, 2> kEncryptionNames = {{
    {"rc4", TPdfEncryptionKind::Rc4_128},
    {"aes256", TPdfEncryptionKind::Aes256},
}};

// The protection options set on the filter; empty when they are fine, else what is wrong.
std::string ApplyProtection(const RenderOptions& o, TfrxPDFExport& pdf)
{
    // Passwords come in the terminal's UTF-8; the filter keeps them in the code page.
    pdf.UserPassword = Utf16ToCp1252(Utf8ToUtf16(o.userPassword));
    // An empty option gives an empty password.
    pdf.OwnerPassword = Utf16ToCp1252(Utf8ToUtf16(o.ownerPassword));
    // Without --permissions, the filter's flags are left as they are. With it, they are cleared
    // and rebuilt: "print,copy" gives print and copy, and "none" reads an empty list, leaving no
    // flags. "print,,copy" yields an empty name and fails as unknown permission ''.
    if (!o.permissions.empty()) {
        pdf.ProtectionFlags.clear();
        std::stringstream list(o.permissions == "none" ? std::string() : o.permissions);
        for (std::string name; std::getline(list, name, ',');) {
            const auto* found = std::find_if(kPermissionNames.begin(), kPermissionNames.end(),
                                             [&](const auto& p) { return name == p.first; });
            if (found == kPermissionNames.end())
                return "render: unknown permission '" + name + "'; use print, modify, copy, annot or none";
            pdf.ProtectionFlags.insert(found->second);
        }
    }
    // Without --encryption, the filter keeps its own encryption kind.
    if (!o.encryption.empty()) {
        const auto* found = std::find_if(kEncryptionNames.begin(), kEncryptionNames.end(),
                                         [&](const auto& e) { return o.encryption == e.first; });
        if (found == kEncryptionNames.end())
            return "render: unknown encryption '" + o.encryption + "'; use rc4 or aes256";
        pdf.Encryption = found->second;
    }
    // An empty string means every protection option was recognised and set.
    return {};
}

} // namespace

// Order matters: all command-line checks come first (exit 2), then the JSON data, then the
// template (exit 1 on load errors), then the datasets, clock and preparation. The prepared
// document and the PDF are written last.
int RunRender(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kRenderHelp);
        return kExitOk;
    }
    RenderOptions o;
    Arguments rest;
    // Valueless flags are taken out first; everything else goes to ReadArguments, which knows only
    // options that take a value.
    for (const std::string& a : args) {
        if (a == "--deterministic")
            o.deterministic = true;
        else if (a == "--vector-barcodes")
            o.vectorBarcodes = true;
        else
            rest.push_back(a);
    }
    std::string fault = ReadArguments(rest, "render",
                                      {{"--data", &o.dataFile},
                                       {"--prepared", &o.prepared},
                                       {"-o", &o.pdf},
                                       {"--user-password", &o.userPassword},
                                       {"--owner-password", &o.ownerPassword},
                                       {"--permissions", &o.permissions},
                                       {"--encryption", &o.encryption},
                                       {"--file-cache", &o.fileCache}},
                                      "TEMPLATE", o.templateFile);
    // Each check runs only while no fault has been found, so just the first problem is reported.
    if (fault.empty() && o.dataFile.empty())
        fault = "render: no --data FILE.json given; 'report-tool render --help' describes the command";
    const bool protectionAsked = !o.permissions.empty() || !o.encryption.empty();
    // Permissions or encryption without any password is a usage error.
    if (fault.empty() && protectionAsked && o.userPassword.empty() && o.ownerPassword.empty())
        fault = "render: --permissions and --encryption protect a PDF: give --user-password or --owner-password";
    std::int32_t cacheMegabytes = 0;
    // "64" gives 64 MB; "0", "-3" and "abc" are all rejected.
    if (fault.empty() && !o.fileCache.empty() && (!TryStrToInt(o.fileCache, cacheMegabytes) || cacheMegabytes < 1))
        fault = "render: --file-cache takes a whole number of megabytes, 1 or more, not '" + o.fileCache + "'";
    // The filter is created before the usage check so ApplyProtection can fill it, and a bad
    // permission or encryption name still fails as a usage error before any file is read.
    TfrxPDFExport pdf(nullptr);
    if (fault.empty())
        fault = ApplyProtection(o, pdf);
    if (!fault.empty())
        return UsageError(fault);

    // The datasets exist before the template loads, so that its references resolve.
    TComponent data(nullptr);
    std::vector<TfrxJsonDataSet*> sets;
    try {
        sets = ReadJsonDataSets(ReadFileWhole(o.dataFile), &data);
    } catch (const Exception& e) {
        // A missing or malformed data file is a usage error (exit 2) naming the file, and the
        // template is never loaded.
        return UsageError("render: " + o.dataFile + ": " + e.what());
    }
    TemplateFile file;
    // Each load error is printed after the template's file name, and nothing is prepared.
    const std::vector<std::string> loadErrors = file.Load(o.templateFile);
    if (!loadErrors.empty()) {
        for (const std::string& e : loadErrors)
            WriteStderr(o.templateFile + ": " + TerminalLine(e));
        return kExitFailed;
    }
    TfrxReport& report = file.Report();
    // Where prepared pages are kept is the program's choice, not the template's.
    if (cacheMegabytes > 0) {
        report.EngineOptions.UseFileCache = true;
        report.EngineOptions.MaxMemSize = cacheMegabytes;
    }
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
    // The prepared document is written before the PDF, and its result is not checked.
    if (!o.prepared.empty())
        pages.WritePreparedFile(o.prepared);
    if (!o.pdf.empty()) {
        // No dialog or progress display, so the export runs without interaction.
        pdf.ShowDialog = false;
        pdf.ShowProgress = false;
        pdf.FileName = o.pdf;
        if (o.deterministic)
            pdf.Sources = TPdfSources::Deterministic();
        pdf.VectorBarcodes = o.vectorBarcodes;
        const bool written = report.ExportDocument(&pdf);
        // What the export noted (a picture it could not draw, a glyph a font
        // lacks) is shown either way, as the job logs it.
        for (const std::string& e : report.Errors().Lines())
            WriteStderr(TerminalLine(e));
        // Only a failed export changes the exit code; the noted errors above do not.
        if (!written) {
            WriteStderr("report-tool render: " + o.pdf + ": no PDF was written\n");
            return kExitFailed;
        }
    }
    return kExitOk;
}

} // namespace orv::tool
