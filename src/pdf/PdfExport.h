// The PDF export filter: its document settings, and the calls through which
// the prepared pages of a report become a PDF 1.5 file.
#pragma once

#include "pdf/ExportFilter.h"
#include "pdf/PdfSecurity.h"

#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace orv {

class TByteSink;
class TPdfDocument;
class TfrxView;

enum TfrxPDFEncBit { ePrint, eModify, eCopy, eAnnot };

// Where the writer takes the document's date and its file identifier from.
// The defaults read the local clock and make a random identifier; pinned
// sources make the same input give the same bytes.
struct TPdfSources {
    std::function<std::tm()> Clock;
    // The identifier's 32 hex digits; empty: derived from the document's bytes.
    std::function<std::string()> FileIdentifier;
    // The random bytes of AES-256 encryption; empty: the system's.
    TRandomSource Random;
    static TPdfSources System();
    // A fixed date, the identifier from a digest of the content (of the
    // settings, for a protected document, whose key needs it first) and a
    // fixed sequence of random bytes.
    static TPdfSources Deterministic();
};

class TfrxPDFExport : public TfrxCustomExportFilter {
public:
    explicit TfrxPDFExport(TComponent* AOwner);
    ~TfrxPDFExport() override;

    std::string DescribeFilter() const override;
    bool StartDocument() override;
    void StartReportPage(TfrxReportPage& page, int index) override;
    void ExportComponent(TfrxComponent& component) override;
    void FinishReportPage(TfrxReportPage& page, int index) override;
    void FinishDocument() override;
    void AbandonDocument() override;

    bool Compressed = true;
    bool EmbeddedFonts = false;
    bool EmbedFontsIfProtected = true;
    bool OpenAfterExport = false;
    bool PrintOptimized = false;
    bool Outline = false;
    bool Background = false;
    bool HTMLTags = true;
    int Quality = 95;
    std::u16string Title;
    std::u16string Author = u"Reports";
    std::u16string Subject = u"Reports PDF export";
    std::u16string Keywords;
    std::u16string Creator;
    std::u16string Producer;
    std::string UserPassword;
    std::string OwnerPassword;
    std::set<TfrxPDFEncBit> ProtectionFlags{ePrint, eModify, eCopy, eAnnot};
    // How a protected document is encrypted: RC4 unless asked otherwise.
    TPdfEncryptionKind Encryption = TPdfEncryptionKind::Rc4_128;
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;
    // Barcodes as vector bars and text (sharp at any resolution) instead of
    // the image the writer draws by default.
    bool VectorBarcodes = false;
    // Fonts reduced to the glyphs the document uses; off, each face goes in
    // whole (for comparing the two, and for whoever edits the PDF later).
    bool SubsetFonts = true;
    // When set, the document goes here instead of to FileName.
    TByteSink* OutputStream = nullptr;
    TPdfSources Sources = TPdfSources::System();

private:
    std::unique_ptr<TPdfDocument> FDocument;
};

} // namespace orv
