/*
 * Passes the filter's calls to one TPdfDocument at a time, made by StartDocument and ended by
 * FinishDocument or AbandonDocument; page and component calls do nothing without one. Also
 * supplies the date, identifier and random sources a filter can be pinned to.
 */
#include "pdf/PdfExport.h"

#include "model/Views.h"
#include "pdf/Md5.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfEncryption.h"
#include "pdf/PdfMessages.h"
#include "platform/BinaryProperties.h"
#include "platform/Clock.h"
#include "platform/DateTimeFormat.h"
#include "platform/RandomBytes.h"

namespace orv {
namespace {

// The process's clock, so that a run pinned to an instant dates its PDF too.
std::tm ClockNow()
{
    const double now = LocalNow();
    std::tm local{};
    int msec = 0;
    DecodeDate(now, local.tm_year, local.tm_mon, local.tm_mday);
    DecodeTime(now, local.tm_hour, local.tm_min, local.tm_sec, msec);
    // The subtractions put the decoded values into std::tm's counting: years since 1900, months
    // from 0.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    return local;
}

// A random GUID in its registry form, hashed: 32 lower-case hex digits.
std::string RandomIdentifier()
{
    const std::string hex = BinToHex(RandomBytes(16));
    // The 32 digits of 16 bytes are split 8-4-4-4-12; the braced text, not the raw bytes, is what
    // gets hashed.
    const std::string guid = "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                             hex.substr(16, 4) + "-" + hex.substr(20) + "}";
    return DigestHex(Md5(guid));
}

std::tm FixedDate()
{
    std::tm date{};
    date.tm_year = 2000 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    return date;
}

} // namespace

TPdfSources TPdfSources::System()
{
    // No random source here, so encryption takes the system's bytes.
    return {&ClockNow, &RandomIdentifier, nullptr};
}

TPdfSources TPdfSources::Deterministic()
{
    // No identifier source: it comes from the content or, for a protected document, the settings.
    return {&FixedDate, nullptr, PinnedRandom()};
}

TfrxPDFExport::TfrxPDFExport(TComponent* AOwner) : TfrxCustomExportFilter(AOwner) {}

TfrxPDFExport::~TfrxPDFExport() = default;

std::string TfrxPDFExport::DescribeFilter() const
{
    return pdfmsg::PDFexport;
}

bool TfrxPDFExport::StartDocument()
{
    FDocument.reset();
    if (FileName.empty() && !OutputStream)
        return false;
    // Only a bare name goes under DefaultPath; a name with either separator is kept as given, so
    // "out.pdf" becomes DefaultPath + "/out.pdf".
    if (!DefaultPath.empty() && FileName.find('/') == std::string::npos && FileName.find('\\') == std::string::npos)
        FileName = DefaultPath + "/" + FileName;
    FDocument = std::make_unique<TPdfDocument>(*this, *Report);
    return true;
}

void TfrxPDFExport::StartReportPage(TfrxReportPage& page, int index)
{
    if (FDocument)
        FDocument->StartPage(page, index);
}

void TfrxPDFExport::ExportComponent(TfrxComponent& component)
{
    auto* view = dynamic_cast<TfrxView*>(&component);
    // Non-view components are skipped, and views that don't print are skipped unless
    // ExportNotPrintable is set.
    if (FDocument && view && (ExportNotPrintable || view->Printable()))
        FDocument->WriteView(*view);
}

void TfrxPDFExport::FinishReportPage(TfrxReportPage&, int)
{
    if (FDocument)
        FDocument->FinishPage();
}

void TfrxPDFExport::FinishDocument()
{
    if (!FDocument)
        return;
    // The document is gone afterwards, whether it was finished or failed.
    const std::unique_ptr<TPdfDocument> document = std::move(FDocument);
    document->Finish();
}

void TfrxPDFExport::AbandonDocument()
{
    FDocument.reset();
}

} // namespace orv
