// One PDF being written: the output file, the objects and their numbers,
// the pages, fonts, images and links met so far, and the document-level
// objects written at the end (page tree, information, outline, catalog,
// cross-reference table and trailer).
#pragma once

#include "pdf/PdfEncryption.h"
#include "pdf/PdfFonts.h"
#include "pdf/PdfObjectWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class TReplacingFile;
class TfrxPDFExport;
class TfrxReport;
class TfrxReportPage;
class TfrxView;
class TPdfPageContent;

// A link annotation: a URI, or a place in the document.
struct TfrxPDFAnnot {
    int ObjectNumber = 0;
    std::string Rect;
    std::string URI;     // empty for a link inside the document
    int DestPage = -1;   // prepared page index
    long long DestY = 0; // points
};

class TPdfDocument {
public:
    // Opens the output: the filter's OutputStream, or a temporary file beside
    // FileName that becomes FileName only when Finish succeeds.
    TPdfDocument(const TfrxPDFExport& settings, TfrxReport& report);
    ~TPdfDocument();

    void StartPage(TfrxReportPage& page, int index);
    void WriteView(TfrxView& view);
    void FinishPage();
    // The document-level objects; then the file takes its name.
    void Finish();

    // --- what page content asks of its document ---
    TfrxReport& Report() const { return FReport; }
    TfrxPDFFont& Font(const std::string& filePath, int faceIndex) { return FFonts.Find(filePath, faceIndex); }
    // The object of an image: JPEG data with an optional 8-bit soft mask.
    // The same image is written once per document.
    int Image(const std::string& jpeg, const std::optional<std::string>& mask, int width, int height);
    // The image of a view drawn before in the document under Key, or 0.
    int DrawnImage(const std::string& key) const
    {
        const auto it = FDrawn.find(key);
        return it == FDrawn.end() ? 0 : it->second;
    }
    void RememberDrawnImage(const std::string& key, int object) { FDrawn[key] = object; }
    // A link's annotation object, written at the end.
    int AddLink(TfrxPDFAnnot annot);
    bool Compressed() const;
    // Whether the fonts' files are embedded: decided when the document starts.
    bool EmbedFonts() const { return FProtection.EmbedFonts; }
    bool PrintOptimized() const;
    // The view's own vector routine, or none; looked up once per class.
    const std::function<void(TfrxView&, class TPdfVectorPainter&)>* VectorRoutine(const TfrxView& view);
    // Whether the page background object is drawn.
    bool Background() const;

private:
    void WritePageObject(int index);
    void WriteInfo(int number);
    void WriteLinks();
    int WriteOutline();
    void WriteCatalog(int number, int outline);
    void WriteTrailer(int root, int info, std::uint64_t xref);

    const TfrxPDFExport& FSettings;
    TfrxReport& FReport;
    const TPdfProtection FProtection;
    std::unique_ptr<TReplacingFile> FFile;
    TPdfObjectWriter FOut;
    std::string FFileIdentifier;
    std::unique_ptr<TPdfSecurity> FSecurity; // a protected document's encryption
    TfrxPDFFontList FFonts;
    std::vector<TfrxPDFAnnot> FLinks;
    std::map<const class TClassInfo*, const std::function<void(TfrxView&, TPdfVectorPainter&)>*> FRoutines;
    std::map<std::string, int> FImages; // digest of an image's data → its object
    std::map<std::string, int> FDrawn;  // what a view's drawing depends on → its image
    std::vector<int> FPageObjects;
    std::map<int, int> FPageObjectOf;         // prepared page index → page object
    std::map<int, long double> FPageHeightOf; // prepared page index → height in points
    std::unique_ptr<TPdfPageContent> FPage;
    int FPageIndex = -1;
};

} // namespace orv
