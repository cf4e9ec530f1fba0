// The prepared pages store: the output of a report run kept as one XML tree
// in which every placed band and view is written as its difference from its
// twin, a copy of its template object. Page objects are rebuilt only when
// someone asks for a page; finished pages may be spilled to a temporary file;
// the whole store can be saved as a prepared report document and read back.
#pragma once

#include "model/Outline.h"
#include "model/PictureCache.h"
#include "model/PreparedDictionary.h"
#include "xml/XmlDocument.h"

#include <istream>
#include <list>
#include <optional>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orv {

class TClassInfo;
class TfrxBand;
class TfrxComponent;
class TfrxCustomEngine;
class TfrxPictureView;
class TfrxReport;
class TfrxReportComponent;
class TfrxReportPage;
class TfrxXMLSerializer;

// How the next AppendPage behaves: a new page always, or the next existing
// page when there is one (a run going over pages a previous pass made).
enum class TfrxPageAppendMode { Append, Overwrite };

// A page's size in whole pixels.
struct TfrxPageSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TfrxPageSize&) const = default;
};

class TfrxPreviewPages {
public:
    explicit TfrxPreviewPages(TfrxReport& report);
    ~TfrxPreviewPages();
    TfrxPreviewPages(const TfrxPreviewPages&) = delete;
    TfrxPreviewPages& operator=(const TfrxPreviewPages&) = delete;

    TfrxReport& Report() const { return FReport; }
    TfrxOutline& Outline() { return FOutline; }
    TfrxDictionary& Dictionary() { return FDictionary; }
    TfrxPictureCache& PictureCache() { return FPictureCache; }
    TfrxXMLDocument& PreparedDoc() { return FPreparedDoc; }
    // The copies of the template pages used so far, in the order they were added.
    const std::vector<std::unique_ptr<TfrxReportPage>>& TemplatePages() const { return FTemplatePages; }

    // --- pages ---
    int Count() const;
    int CurrentPageIndex() const { return FCurrentPageIndex; }
    void SetCurrentPageIndex(int index) { FCurrentPageIndex = index; }
    int ReportFirstPage() const { return FReportFirstPage; }
    void SetReportFirstPage(int index) { FReportFirstPage = index; }
    TfrxPageAppendMode PageAppendMode() const { return FPageAppendMode; }
    void SetPageAppendMode(TfrxPageAppendMode mode) { FPageAppendMode = mode; }
    // Bytes of page text added since the last spill, roughly.
    std::size_t PendingBytes() const { return FPendingBytes; }
    long double LastBottom() const { return FLastBottom; }

    // The page object of an output page, rebuilt from the tree (or taken from
    // the page cache); none for a store without pages. An index outside the
    // pages fails with the list index error. The store keeps the page: it
    // stays valid until the cache drops it or ReleaseCachedPages.
    TfrxReportPage* PageAt(int index);
    // The page's size in pixels; (0, 0) outside the pages.
    TfrxPageSize PageSize(int index);
    // The element of an output page, its children fetched from disk first.
    TfrxXMLItem& PageItem(int index);

    // Empties the store: pages, template copies, dictionary, pictures, outline.
    void Clear();
    // Before a run: picture cache and spill folder as the report's options say.
    void PrepareForRun();
    // After a run: cached pages released, template objects unlinked from their copies.
    void FinishRun();
    void ReleaseCachedPages();

    // --- what the engine writes ---
    // Copies a template page with the objects that appear in output.
    void AddTemplatePage(TfrxReportPage& page);
    // Starts the next output page for template page Page.
    void AppendPage(TfrxReportPage& page);
    // Places a finished band with its visible views on the current page.
    void AddBand(TfrxBand& band);
    // Gives an object made during the run a twin in the last template page copy.
    void AddRuntimeSource(TfrxReportComponent& object);
    // The view's picture into the picture cache; sets its ImageIndex.
    void StorePicture(TfrxPictureView& view);
    // Number of objects on the current page.
    int CurrentPosition();
    // Moves the current page's objects from Position on aside; returns the
    // number of objects left on the page.
    int CutObjectsFrom(int position);
    // Puts the objects moved aside back at the end of the current page, the
    // first of them at (X, Y) and the others kept where they stood to it.
    void PasteCutObjects(long double x, long double y);
    // The lowest bottom of the bands on the current page (those at X, or all
    // for X = 0; page headers and titles always; page footers and overlays never).
    long double BottomOfContent(long double x);
    // Whether the band (or, for page and column footers, one of its kind) is
    // on the current page already.
    bool HasBandOnPage(const TfrxBand& band);
    // For endless pages: the template copy of Page takes this size in pixels.
    void ResizeCurrentPage(TfrxReportPage& page, long double width, long double height);
    // Writes Page whole into the output page at Index.
    void ReplacePage(int index, TfrxReportPage& page);
    void InsertBlankPage(int index);
    // Only while more than one page exists.
    void RemovePage(int index);
    // Appends the pages of another report's store whole, with its anchors and outline.
    void AppendReport(TfrxReport& report);

    // --- passes ---
    // Remembers where the pass begins.
    void StartPass();
    // Drops what the pass since StartPass produced, anchors and logical page
    // numbers excepted.
    void DiscardFirstPassOutput();

    // --- anchors ---
    // At the current page and the engine's current Y.
    void AddAnchor(const std::string& text);
    // The last anchor of that text (letter case ignored), or none.
    TfrxXMLItem* LookUpAnchor(const std::string& text);
    // The anchor's 1-based page; 1 when there is none.
    int GetAnchorPage(const std::string& text);
    // The index of the last anchor (-1 without anchors).
    int AnchorPosition();
    // The anchors after FromIndex move to the next page and by NewTop minus
    // the top of the first of them.
    void ShiftAnchors(int fromIndex, int newTop);

    // --- logical page numbers ---
    void NextLogicalPage();
    void RestartLogicalNumbering();
    int LogicalPageNumber();
    int LogicalTotalPages();

    // --- prepared report documents ---
    // Reads a document (plain, or in the compressed container when a
    // compressor class is registered). A document that cannot be read, or
    // that refers to what it does not hold, leaves the store empty: its
    // messages go to the report's Errors, which are reported by the report's
    // silent mode, and the result is false. AllowDeferred is taken as off:
    // every page is read and checked; pages may be spilled again later.
    bool ReadPreparedStream(std::istream& stream, bool allowDeferred = false);
    // The document, deferred pages in full, through the compressed container
    // when ReportOptions.Compressed is set and a compressor class is registered.
    void WritePreparedStream(std::ostream& stream);
    // False when the file does not exist (or, with RaiseIfMissing, its open
    // error); otherwise as ReadPreparedStream.
    bool ReadPreparedFile(const std::string& fileName, bool raiseIfMissing = false);
    // Writes the file whole or not at all.
    void WritePreparedFile(const std::string& fileName);

private:
    struct TCachedPage {
        int Index;
        std::unique_ptr<TfrxReportPage> Page;
    };

    TfrxCustomEngine* Engine() const;
    bool FirstPassOfTwo() const;
    bool LogicalNumbersSkipped() const;
    bool UseFileCache() const;

    // Elements of the tree, made when first needed.
    TfrxXMLItem& Part(std::string_view name);
    TfrxXMLItem* FindPart(std::string_view name);
    TfrxXMLItem& PagesElement() { return Part("previewpages"); }
    // The page element, fetched; with ForWrite its cached page and clean
    // state go, for it is about to change.
    TfrxXMLItem& PageElement(int index, bool forWrite);
    TfrxXMLItem& CurrentPageElement(bool forWrite);

    // "page" + N names template page copy N; other names are page classes.
    static std::optional<int> TemplateIndexOfTag(std::string_view tag);
    int TemplateIndexOf(const TfrxReportPage& page) const;
    void ApplyDeferralRule();
    // Page with its children into Element, as a page stored whole.
    static void WritePageWhole(TfrxReportPage& page, TfrxXMLItem& element);
    void ForgetElement(const TfrxXMLItem& element);
    TfrxReportPage& TemplateCopy(int index);
    TfrxReportComponent* CopyObject(TfrxReportComponent& object, TfrxComponent& parent, int pageIndex);
    void AddObject(TfrxReportComponent& object, TfrxXMLItem& parent, bool whole, TfrxXMLSerializer& serializer);
    void SpillFinishedPages();
    void ReleaseElement(TfrxXMLItem& element);
    void DropCachedPage(int index);
    void UnlinkTemplates();

    // Rebuilding pages (PreviewPages_rebuild.cpp).
    std::unique_ptr<TfrxReportPage> RebuildPage(TfrxXMLItem& element);
    void RebuildObjects(TfrxXMLItem& element, TfrxComponent& parent, TfrxXMLSerializer& serializer);
    // A placed object's l, t, w or h: its own value, else its twin's (or,
    // for an object stored whole, its full attribute), else 0.
    long double PlacedValue(const TfrxXMLItem& item, std::string_view shortName,
                            long double (TfrxComponent::*twinValue)() const) const;
    TfrxReportComponent* TwinOf(const TfrxXMLItem& item) const;
    const TClassInfo* ClassOf(const TfrxXMLItem& item) const;

    // Documents (PreparedReportFile.cpp).
    void ReadDocument(std::istream& stream);
    void WriteReportElement();
    void WriteSourcePages();
    void WriteDictionary();
    void ReadReportElement();
    void ReadSourcePages();
    void ReadDictionary();
    void CheckPages();
    void CheckPlacedObjects(const TfrxXMLItem& parent, int page);
    void MarkDeferrablePages();
    bool FailRead(const std::vector<std::string>& messages);

    TfrxReport& FReport;
    TfrxXMLDocument FPreparedDoc;
    TfrxOutline FOutline;
    TfrxDictionary FDictionary;
    TfrxPictureCache FPictureCache;
    std::vector<std::unique_ptr<TfrxReportPage>> FTemplatePages;
    std::vector<TfrxReportPage*> FTemplateSources; // the template page each copy copies
    std::list<TCachedPage> FPageCache;             // most recently used first
    // Page elements read back from the spill file: those not written to since
    // can be dropped again without a second copy in the file.
    std::unordered_set<const TfrxXMLItem*> FReloaded;
    std::unordered_set<const TfrxXMLItem*> FChanged;

    int FCurrentPageIndex = -1;
    int FReportFirstPage = 0;
    TfrxPageAppendMode FPageAppendMode = TfrxPageAppendMode::Append;
    std::size_t FPendingBytes = 0;
    long double FLastBottom = 0;
    int FPassStartPage = -1;
    int FPassStartObject = 0;
    int FPassStartOutline = 0;
    int FLogicalPageCounter = 0;
};

} // namespace orv
