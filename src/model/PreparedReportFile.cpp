// TfrxPreviewPages: the prepared report document, saved whole with the
// template page copies, the dictionary and the pictures it needs, and read
// back with every reference in it checked before anything uses it.
#include "model/PreviewPages.h"

#include "model/Compressor.h"
#include "model/LoadingMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/PreparedMessages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "model/Views.h"
#include "platform/FileErrors.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"

#include <cerrno>
#include <fstream>

namespace orv {

namespace {

// Compared with SameText on reading, so the root tag matches in any letter case.
constexpr std::string_view kRootTag = "preparedreport";
// A dictionary source name is this prefix, the template page index and a dot, then the object
// name, as in "Page0.Memo1"; the prefix is compared without regard to case.
constexpr std::string_view kSourcePrefix = "Page";
// What the "report" element keeps of the report.
constexpr const char* kReportSettings[] = {"DotMatrixReport", "PreviewOptions.OutlineVisible",
                                           "PreviewOptions.OutlineWidth", "ReportOptions.Name"};

// A registered setting's text through the property registry, following dots.
std::string SettingText(TPersistent& object, std::string_view path)
{
    // Follows the path one segment at a time: for "PreviewOptions.OutlineWidth" it finds
    // PreviewOptions, takes its object, then reads OutlineWidth as text from that object. A
    // missing property or a null object yields empty text, so the setting is written with an empty
    // value instead of failing the save.
    TPersistent* current = &object;
    for (;;) {
        const std::size_t dot = path.find('.');
        const TPropInfo* prop = current->ClassInfo().FindProperty(path.substr(0, dot));
        if (!prop)
            return {};
        if (dot == std::string_view::npos)
            return prop->GetText(*current);
        current = prop->GetObject(*current);
        if (!current)
            return {};
        path.remove_prefix(dot + 1);
    }
}

// Separates lines with CRLF, with nothing before the first line or after the last; an empty list
// gives empty text.
std::string JoinLines(const TStringList& lines)
{
    std::string text;
    for (const std::string& line : lines.Lines())
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

} // namespace

// --- writing ---

void TfrxPreviewPages::WriteReportElement()
{
    // The element is emptied first, so saving twice leaves one child, named by the report's class,
    // that carries the listed settings.
    TfrxXMLItem& part = Part("report");
    part.DropChildren();
    TfrxXMLItem& item = part.NewChild(FReport.ClassInfo().Name());
    for (const char* setting : kReportSettings)
        item.SetAttr(setting, SettingText(FReport, setting));
}

void TfrxPreviewPages::WriteSourcePages()
{
    // Copies are written in store order, so each copy's position is the index that page tags
    // ("page0") and dictionary source names refer to.
    TfrxXMLItem& part = Part("sourcepages");
    part.DropChildren();
    for (const auto& page : FTemplatePages)
        WritePageWhole(*page, part.NewChild());
}

void TfrxPreviewPages::WriteDictionary()
{
    TfrxXMLItem& part = Part("dictionary");
    part.DropChildren();
    // Only the alias and the source name are saved, in the map's sorted alias order;
    // ReadDictionary rebuilds the element text from the template page copy.
    for (const auto& [alias, index] : FDictionary.Aliases())
        part.NewChild(alias).SetAttr("name", FDictionary.Entry(index).SourceName);
}

void TfrxPreviewPages::WritePreparedStream(std::ostream& stream)
{
    // Every part is filled before the document is written, since the document is written whole
    // from these parts.
    WriteReportElement();
    WriteSourcePages();
    WriteDictionary();
    FPictureCache.SaveToElement(Part("picturecache"));
    std::unique_ptr<TfrxCustomCompressor> compressor;
    // Compression needs both the report option and a registered compressor class; without either,
    // the document goes plain into the stream.
    if (FReport.ReportOptions.Compressed)
        if (TfrxCompressorClass cls = CompressorClass())
            compressor = cls(TfrxCompressedDocument::PreparedReport);
    // With a compressor, the document goes into the compressor's own stream, and only Compress
    // writes to the caller's stream.
    FPreparedDoc.WriteToStream(compressor ? static_cast<std::ostream&>(compressor->Stream()) : stream);
    if (compressor)
        compressor->Compress(stream);
}

void TfrxPreviewPages::WritePreparedFile(const std::string& fileName)
{
    WriteFileWhole(fileName, [this](std::ostream& out) { WritePreparedStream(out); });
}

// --- reading ---

void TfrxPreviewPages::ReadReportElement()
{
    // A document without a report part leaves the report's settings unchanged.
    const TfrxXMLItem* part = FindPart("report");
    if (!part)
        return;
    TfrxXMLSerializer serializer;
    serializer.StringsAreLegacy = FPreparedDoc.LegacyStrings();
    for (int i = 0; i < part->ChildCount(); ++i)
        serializer.AttributesToObject(part->ChildAt(i).AttrText(), FReport);
}

void TfrxPreviewPages::ReadSourcePages()
{
    TfrxXMLItem* part = FindPart("sourcepages");
    for (int i = 0; part && i < part->ChildCount(); ++i) {
        TfrxXMLItem& item = part->ChildAt(i);
        const TClassInfo* cls = FindClass(item.TagName());
        // An unregistered tag yields null, and a registered class that is not a report page yields
        // a component that is not cast; both throw with the child's index, and the unique_ptr
        // destroys any such component.
        std::unique_ptr<TComponent> made(cls ? cls->Create(nullptr) : nullptr);
        auto* page = dynamic_cast<TfrxReportPage*>(made.get());
        if (!page)
            throw Exception(FormatMessage(msg::PreparedSourceNotAPage, {std::to_string(i), item.TagName()}));
        // Ownership passes to FTemplatePages only once the object is known to be a report page.
        made.release();
        FTemplatePages.emplace_back(page);
        // A page read from a file has no template in this run, so its source stays null; the two
        // vectors keep the same length, and TemplateIndexOf never matches these copies.
        FTemplateSources.push_back(nullptr);
        TfrxXMLSerializer serializer;
        serializer.StringsAreLegacy = FPreparedDoc.LegacyStrings();
        serializer.HandleNestedProperties = true;
        serializer.ReadRootComponent(*page, &item);
        // Only the first load error is raised; ReadPreparedStream turns it into the read's
        // failure.
        const std::vector<std::string> errors = serializer.LoadErrors();
        if (!errors.empty())
            throw Exception(errors.front());
        // The name is set from the Name attribute that WritePageWhole puts first.
        page->SetName(item.GetAttr("Name"));
    }
}

// Each entry names "Page" + index + "." + object name: the object must be
// on that template page copy.
void TfrxPreviewPages::ReadDictionary()
{
    // The checks below rely on ReadSourcePages having already filled FTemplatePages.
    const TfrxXMLItem* part = FindPart("dictionary");
    TfrxXMLSerializer serializer;
    serializer.LocaleFreeNumbers = true;
    for (int i = 0; part && i < part->ChildCount(); ++i) {
        const TfrxXMLItem& item = part->ChildAt(i);
        const std::string& alias = item.TagName();
        const std::string source = item.GetAttr("name");
        const std::size_t dot = source.find('.');
        std::int32_t index = -1;
        // For "Page2.Memo1": dot at 5, the first four letters match "Page", "2" parses to 2, and
        // the object name is "Memo1".
        if (dot == std::string::npos || !SameText(source.substr(0, kSourcePrefix.size()), kSourcePrefix) ||
            !TryStrToInt(std::string_view(source).substr(kSourcePrefix.size(), dot - kSourcePrefix.size()), index))
            throw Exception(FormatMessage(msg::PreparedSourceNameMalformed, {alias, source}));
        // The parsed index must point at a template page copy that was read, or the entry is
        // rejected with the number of copies.
        if (index < 0 || static_cast<std::size_t>(index) >= FTemplatePages.size())
            throw Exception(FormatMessage(msg::PreparedSourcePageMissing,
                                          {alias, std::to_string(index), std::to_string(FTemplatePages.size())}));
        const std::string name = source.substr(dot + 1);
        auto* object =
            dynamic_cast<TfrxReportComponent*>(FTemplatePages[static_cast<std::size_t>(index)]->FindObject(name));
        // An empty object name, as in "Page0.", is rejected along with a name the page does not
        // hold.
        if (!object || name.empty())
            throw Exception(FormatMessage(msg::PreparedSourceObjectMissing, {alias, name, std::to_string(index)}));
        // Only the copy takes the alias, because a read document has no template objects to link.
        object->OutputAlias = alias;
        // The element text is made with locale-free numbers, as CopyObject makes it while a report
        // runs.
        FDictionary.AddName(alias, source, object, serializer.ComponentToElementText(*object));
    }
}

void TfrxPreviewPages::CheckPlacedObjects(const TfrxXMLItem& parent, int page)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const TfrxXMLItem& item = parent.ChildAt(i);
        // The second test accepts elements stored whole, whose tag is a registered class derived
        // from the report component; children are checked at every depth.
        const TClassInfo* cls = FDictionary.HasAlias(item.TagName()) ? nullptr : FindClass(item.TagName());
        if (!FDictionary.HasAlias(item.TagName()) && !(cls && cls->InheritsFrom(TfrxReportComponent::StaticClass())))
            throw Exception(FormatMessage(msg::PreparedUnknownAlias, {std::to_string(page), item.TagName()}));
        CheckPlacedObjects(item, page);
    }
}

void TfrxPreviewPages::CheckPages()
{
    const TfrxXMLItem* pages = FindPart("previewpages");
    for (int i = 0; pages && i < pages->ChildCount(); ++i) {
        const TfrxXMLItem& item = pages->ChildAt(i);
        const std::string page = std::to_string(i + 1);
        // "page-1" parses to -1, so a negative index is rejected along with one past the last
        // copy.
        if (const std::optional<int> source = TemplateIndexOfTag(item.TagName())) {
            if (*source < 0 || static_cast<std::size_t>(*source) >= FTemplatePages.size())
                throw Exception(
                    FormatMessage(msg::PreparedPageTemplateMissing, {page, item.TagName(), std::to_string(*source),
                                                                     std::to_string(FTemplatePages.size())}));
        } else {
            // A page that is not a template reference must be a report page stored whole under its
            // class name.
            const TClassInfo* cls = FindClass(item.TagName());
            if (!cls || !cls->InheritsFrom(TfrxReportPage::StaticClass()))
                throw Exception(FormatMessage(msg::PreparedPageNotAPage, {page, item.TagName()}));
        }
        CheckPlacedObjects(item, i + 1);
    }
}

void TfrxPreviewPages::ReadDocument(std::istream& stream)
{
    FPreparedDoc.ReadFromStream(stream);
    TfrxXMLItem& root = FPreparedDoc.RootItem();
    if (!SameText(root.TagName(), kRootTag))
        throw Exception(FormatMessage(msg::NotAPreparedReport, {root.TagName()}));
    // The order is required: the dictionary checks use the template page copies, and the page
    // checks use both the copies and the dictionary.
    ReadReportElement();
    ReadSourcePages();
    ReadDictionary();
    if (const TfrxXMLItem* pictures = FindPart("picturecache"))
        FPictureCache.LoadFromElement(*pictures);
    CheckPages();
    ApplyDeferralRule();
    // The last page becomes current; a document without pages leaves -1, meaning no current page.
    FCurrentPageIndex = Count() - 1;
}

bool TfrxPreviewPages::FailRead(const std::vector<std::string>& messages)
{
    // Clearing first discards whatever part of the document was already read.
    Clear();
    for (const std::string& text : messages)
        FReport.AddError(text);
    // The failure text is the errors header followed by all of the report's errors, one per line;
    // the false return lets callers return this result directly.
    FReport.ReportFailure(std::string(msg::clErrors) + "\r\n" + JoinLines(FReport.Errors()));
    return false;
}

bool TfrxPreviewPages::ReadPreparedStream(std::istream& stream, bool allowDeferred)
{
    (void)allowDeferred;
    Clear();
    FReport.ClearErrors();
    std::unique_ptr<TfrxCustomCompressor> compressor;
    std::istream* source = &stream;
    // Whenever a compressor is registered, decompression is attempted; if Decompress returns
    // false, the stream is read as it is, as a plain document.
    if (TfrxCompressorClass cls = CompressorClass()) {
        compressor = cls(TfrxCompressedDocument::PreparedReport);
        try {
            if (compressor->Decompress(stream))
                source = &compressor->Stream();
        } catch (const Exception& e) {
            // A decompression error is reported under the decompression header, followed by its
            // own message.
            return FailRead({msg::clDecompressError, e.what()});
        }
    }
    try {
        ReadDocument(*source);
    } catch (const Exception& e) {
        return FailRead({e.what()});
    }
    return true;
}

bool TfrxPreviewPages::ReadPreparedFile(const std::string& fileName, bool raiseIfMissing)
{
    const bool exists = FileExists(fileName);
    // A missing file fails quietly unless raiseIfMissing is set; otherwise the open below fails
    // and throws with errno.
    if (!exists && !raiseIfMissing)
        return false;
    // A directory is rejected with EISDIR, which gives a clearer message than the failed open
    // would.
    if (DirectoryExists(fileName))
        throw Exception(FileOpenErrorText(fileName, EISDIR));
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open())
        throw Exception(FileOpenErrorText(fileName, errno));
    return ReadPreparedStream(file) && exists;
}

} // namespace orv
