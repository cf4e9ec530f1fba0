/*
 * Writes a PDF document as the report's pages arrive. The constructor writes the header and
 * reserves object 1 for the page tree. StartPage, WriteView and FinishPage turn one report page
 * into a content stream and a page object, and Image and AddLink hand out object numbers for
 * shared images and link annotations. Finish must come after at least one finished page: it writes
 * fonts, page tree, info, outline, links, catalog, cross-reference and trailer, then commits its
 * own file.
 */
#include "pdf/PdfDocument.h"

#include "model/Report.h"
#include "model/Views.h"
#include "pdf/PdfExport.h"
#include "pdf/PdfMessages.h"
#include "pdf/PdfNotation.h"
#include "pdf/PdfPageContent.h"
#include "pdf/ViewVector.h"
#include "platform/BinaryProperties.h"
#include "platform/Exception.h"
#include "platform/ReplacingFile.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"
#include "platform/Zlib.h"

#include <cmath>
#include <set>

namespace orv {
namespace {

std::unique_ptr<TReplacingFile> OpenFile(const TfrxPDFExport& settings)
{
    // With a caller's stream there is no file, and Finish then commits nothing.
    if (settings.OutputStream)
        return nullptr;
    return std::make_unique<TReplacingFile>(settings.FileName);
}

std::string Ref(int number)
{
    // An indirect reference with generation 0.
    return std::to_string(number) + " 0 R";
}

} // namespace

// The stream's second argument is true only when the constructor sets no identifier, the case in
// which the trailer takes FOut.Fingerprint().
TPdfDocument::TPdfDocument(const TfrxPDFExport& settings, TfrxReport& report)
    : FSettings(settings), FReport(report), FProtection(ProtectionOf(settings)), FFile(OpenFile(settings)),
      FOut(settings.OutputStream ? *settings.OutputStream : *FFile,
           !settings.Sources.FileIdentifier && !FProtection.Encrypted)
{
    if (settings.Sources.FileIdentifier)
        FFileIdentifier = settings.Sources.FileIdentifier();
    else if (FProtection.Encrypted)
        FFileIdentifier = PinnedIdentifier(settings);
    if (FProtection.Encrypted) {
        std::string fileId;
        // The hexadecimal identifier is turned into bytes for the security handler.
        HexToBin(FFileIdentifier, fileId);
        FSecurity = std::make_unique<TPdfSecurity>(FProtection.Security, fileId, settings.Sources.Random);
        FOut.Protect(*FSecurity);
    }
    FOut.Line("%PDF-1.5");
    // A comment of bytes above 127 tells transfer programs the file is binary.
    FOut.Line("%\xE2\xE3\xCF\xD3");
    // Reserved first, so that pages and the catalog can name "1 0 R" before the tree is written in
    // Finish.
    FOut.ReserveObjectNumber(); // 1: the pages tree, written last
}

TPdfDocument::~TPdfDocument() = default;

const TViewVector* TPdfDocument::VectorRoutine(const TfrxView& view)
{
    const TClassInfo* cls = &view.ClassInfo();
    // Cached per class, so ViewVectorFor runs once per view class with this document's
    // vector-barcode setting.
    auto it = FRoutines.find(cls);
    if (it == FRoutines.end())
        it = FRoutines.emplace(cls, ViewVectorFor(view, FSettings.VectorBarcodes)).first;
    return it->second;
}

bool TPdfDocument::Compressed() const
{
    return FSettings.Compressed;
}
bool TPdfDocument::Background() const
{
    return FSettings.Background;
}
bool TPdfDocument::PrintOptimized() const
{
    return FSettings.PrintOptimized;
}

void TPdfDocument::StartPage(TfrxReportPage& page, int index)
{
    // Replaces any page that was started but not finished.
    FPage = std::make_unique<TPdfPageContent>(*this, page);
    FPageIndex = index;
}

void TPdfDocument::WriteView(TfrxView& view)
{
    if (FPage)
        FPage->WriteView(view);
}

void TPdfDocument::FinishPage()
{
    // FinishPage without StartPage does nothing.
    if (!FPage)
        return;
    const std::string& content = FPage->Buffer();
    const std::string data = FSettings.Compressed ? Deflate(content, kZDefaultCompression) : content;
    // Compressed streams record their uncompressed size in /Length1.
    const int contentObject = FOut.WriteStream(
        FSettings.Compressed ? "/Filter /FlateDecode /Length1 " + std::to_string(content.size()) : "", data);
    // Fonts first used on this page get numbers now, because the page names them by number while
    // their objects are written only in Finish.
    for (const auto& font : FFonts.Fonts())
        if (font->ObjectNumber == 0)
            font->ObjectNumber = FOut.ReserveObjectNumber();
    WritePageObject(contentObject);
    FPage.reset();
}

void TPdfDocument::WritePageObject(int content)
{
    const int number = FOut.BeginNewObject();
    FPageObjects.push_back(number);
    // Index-to-object and index-to-height maps let WriteLinks aim links at exported pages.
    FPageObjectOf[FPageIndex] = number;
    FPageHeightOf[FPageIndex] = FPage->HeightPt();
    FOut.Line("<<");
    FOut.Line("/Type /Page");
    FOut.Line("/Parent 1 0 R");
    FOut.Line("/MediaBox [0 0 " + FormatNumber(FPage->WidthPt()) + " " + FormatNumber(FPage->HeightPt()) + " ]");
    if (!FPage->Annotations().empty()) {
        std::string refs;
        for (int a : FPage->Annotations())
            refs += Ref(a) + "\r\n";
        FOut.Write("/Annots [" + refs);
        FOut.Line("]");
    }
    FOut.Line("/Resources <<");
    std::string fonts = "/Font << ";
    // Every font the document has used so far is listed, not only this page's fonts.
    for (const auto& font : FFonts.Fonts())
        fonts += font->ResourceName() + " " + Ref(font->ObjectNumber) + " ";
    FOut.Line(fonts + ">>");
    if (!FPage->Images().empty()) {
        std::string images = "/XObject << ";
        for (std::size_t i = 0; i < FPage->Images().size(); ++i)
            images += "/Im" + std::to_string(i) + " " + Ref(FPage->Images()[i]) + " ";
        FOut.Line(images + ">>");
    }
    FOut.Line("/ProcSet [/PDF /Text /ImageC ]");
    FOut.Line(">>");
    FOut.Line("/Contents " + Ref(content));
    FOut.Line(">>");
    FOut.EndObject();
}

int TPdfDocument::Image(const std::string& jpeg, const std::optional<std::string>& mask, int width, int height)
{
    TfrxMD5 digest;
    digest.Update(jpeg);
    digest.Update(mask ? *mask : std::string());
    // The key combines the digest of JPEG and mask with the size, so the same picture at the same
    // size is written once and its object number is reused.
    const std::string key = DigestHex(digest.Finish()) + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = FImages.find(key); it != FImages.end())
        return it->second;
    const std::string size = "/Width " + std::to_string(width) + " /Height " + std::to_string(height);
    std::string softMask;
    if (mask) {
        // The colours are premultiplied by alpha, over black.
        const int m = FOut.WriteStream("/Type /XObject /Subtype /Image " + size +
                                           " /ColorSpace /DeviceGray /Matte [0 0 0] /BitsPerComponent 8"
                                           " /Interpolate false /Filter /FlateDecode",
                                       Deflate(*mask, kZDefaultCompression));
        softMask = " /SMask " + Ref(m);
    }
    const int object = FOut.WriteStream("/Type /XObject /Subtype /Image " + size +
                                            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode" + softMask,
                                        jpeg);
    FImages.emplace(key, object);
    return object;
}

int TPdfDocument::AddLink(TfrxPDFAnnot annot)
{
    // The number is reserved now so that the page can list it in /Annots, and the object itself is
    // written by WriteLinks in Finish.
    annot.ObjectNumber = FOut.ReserveObjectNumber();
    FLinks.push_back(std::move(annot));
    return FLinks.back().ObjectNumber;
}

void TPdfDocument::Finish()
{
    if (FPageObjects.empty())
        throw Exception(pdfmsg::NoPagesExported);
    // One tag set is shared by every font's WriteObjects call.
    std::set<std::string> tags;
    for (const auto& font : FFonts.Fonts()) {
        font->WriteObjects(FOut, FSettings.Compressed, tags, FSettings.SubsetFonts);
        for (const std::string& missing : font->MissingGlyphs())
            FReport.AddError(Format(pdfmsg::GlyphMissing, {missing, font->FamilyName()}));
    }
    // Object 1 is written only now, with the page objects in export order.
    FOut.BeginObject(1);
    FOut.Line("<<");
    FOut.Line("/Type /Pages");
    std::string kids;
    for (int page : FPageObjects)
        kids += Ref(page) + " ";
    FOut.Write("/Kids [" + kids);
    FOut.Line("]");
    FOut.Line("/Count " + std::to_string(FPageObjects.size()));
    FOut.Line(">>");
    FOut.EndObject();
    const int info = FOut.BeginNewObject();
    WriteInfo(info);
    // 0 means no outline, and WriteCatalog then omits /Outlines.
    const int outline = FSettings.Outline ? WriteOutline() : 0;
    WriteLinks();
    const int catalog = FOut.BeginNewObject();
    WriteCatalog(catalog, outline);
    // The offset before the cross-reference is what startxref reports.
    const std::uint64_t xref = FOut.Offset();
    FOut.WriteCrossReference();
    WriteTrailer(catalog, info, xref);
    // Only a file this document opened is committed; a caller's stream is left as it is.
    if (FFile)
        FFile->Commit();
}

void TPdfDocument::WriteInfo(int)
{
    // One clock reading, so that the two dates agree in every part.
    const std::string clock = PdfDate(FSettings.Sources.Clock());
    // A protected document encodes the date through TextString as UTF-16, while an unprotected one
    // writes a literal string in parentheses.
    const std::string date = FOut.Protected() ? FOut.TextString(Cp1252ToUtf16(clock)) : "(" + clock + ")";
    FOut.Line("<<");
    const std::pair<const char*, const std::u16string*> entries[] = {
        {"/Title ", &FSettings.Title},       {"/Author ", &FSettings.Author},   {"/Subject ", &FSettings.Subject},
        {"/Keywords ", &FSettings.Keywords}, {"/Creator ", &FSettings.Creator}, {"/Producer ", &FSettings.Producer},
    };
    for (const auto& [key, value] : entries)
        FOut.Line(key + FOut.TextString(*value));
    FOut.Line("/CreationDate " + date);
    FOut.Line("/ModDate " + date);
    FOut.Line(">>");
    FOut.EndObject();
}

void TPdfDocument::WriteLinks()
{
    for (const TfrxPDFAnnot& link : FLinks) {
        FOut.BeginObject(link.ObjectNumber);
        FOut.Line("<<");
        FOut.Line("/Type /Annot");
        FOut.Line("/Subtype /Link");
        FOut.Line("/Rect [" + link.Rect + "]");
        if (!link.URI.empty()) {
            for (const std::string& line :
                 {std::string("/BS << /W 0 >>"), std::string("/A <<"),
                  "/URI " + (FOut.Protected() ? FOut.String(LiteralBytes(link.URI)) : link.URI),
                  std::string("/Type /Action"), std::string("/S /URI"), std::string(">>")})
                FOut.Line(line);
        } else {
            FOut.Line("/Border [16 16 0]");
            // A destination page that was not exported leaves a link that goes nowhere.
            if (auto page = FPageObjectOf.find(link.DestPage); page != FPageObjectOf.end())
                FOut.Line("/Dest [" + Ref(page->second) + " /XYZ null " + std::to_string(link.DestY) + " null]");
        }
        FOut.Line(">>");
        FOut.EndObject();
    }
}

void TPdfDocument::WriteCatalog(int, int outline)
{
    FOut.Line("<<");
    FOut.Line("/Type /Catalog");
    FOut.Line("/Pages 1 0 R");
    FOut.Line(std::string("/PageMode ") + (FSettings.Outline ? "/UseOutlines" : "/UseNone"));
    if (outline)
        FOut.Line("/Outlines " + Ref(outline));
    FOut.Line("/ViewerPreferences <<");
    // /DisplayDocTitle is written only when there is a title, and /PrintScaling /None only when
    // print scaling is off.
    const std::pair<bool, const char*> preferences[] = {
        {!FSettings.Title.empty(), "/DisplayDocTitle true"},
        {FSettings.HideToolbar, "/HideToolbar true"},
        {FSettings.HideMenubar, "/HideMenubar true"},
        {FSettings.HideWindowUI, "/HideWindowUI true"},
        {FSettings.FitWindow, "/FitWindow true"},
        {FSettings.CenterWindow, "/CenterWindow true"},
        {!FSettings.PrintScaling, "/PrintScaling /None"},
    };
    for (const auto& [on, text] : preferences)
        if (on)
            FOut.Line(text);
    FOut.Line(">>");
    FOut.Line(">>");
    FOut.EndObject();
}

void TPdfDocument::WriteTrailer(int root, int info, std::uint64_t xref)
{
    FOut.Line("trailer");
    FOut.Line("<<");
    // One more than the object count, to cover object 0.
    FOut.Line("/Size " + std::to_string(FOut.ObjectCount() + 1));
    FOut.Line("/Root " + Ref(root));
    FOut.Line("/Info " + Ref(info));
    // Pinned output takes its identifier from what the document holds.
    if (FFileIdentifier.empty())
        FFileIdentifier = FOut.Fingerprint();
    // Both parts of the identifier are the same value.
    FOut.Line("/ID [<" + FFileIdentifier + "><" + FFileIdentifier + ">]");
    if (FSecurity)
        for (const std::string& line : FSecurity->DictionaryLines())
            FOut.Line(line);
    FOut.Line(">>");
    FOut.Line("startxref");
    FOut.Line(std::to_string(xref));
    FOut.Line("%%EOF");
}

} // namespace orv
