// TfrxPreviewPages: the store's life, its template page copies and what the
// engine writes into the current page.
#include "model/PreviewPages.h"

#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "core/CoreMessages.h"
#include "model/ModelMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/PaperTable.h"
#include "model/PlacedObjects.h"
#include "model/PreparedMessages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace orv {

namespace {

// Pages of template pages are tagged "page" plus the template index, as in "page0"; any other tag
// is the class name of a page stored whole.
constexpr std::string_view kPageTagPrefix = "page";
// Bytes counted for an element besides its name and attributes.
constexpr std::size_t kElementOverhead = 64;
// Converts EngineOptions.MaxMemSize from megabytes to bytes for the spill threshold in AppendPage.
constexpr std::size_t kBytesPerMegabyte = 1048576;
// The first pages stay in memory whatever the memory limit.
constexpr int kPagesKeptInMemory = 2;

// Removes at most one blank: " a" becomes "a", while "  a" keeps a single blank.
std::string WithoutLeadingBlank(std::string_view text)
{
    return std::string(text.starts_with(' ') ? text.substr(1) : text);
}

// Calls f for every report component below Root, depth first.
template <class F>
void ForEachReportComponent(TfrxComponent& root, F f)
{
    // Each child is visited before its own children; a child that is not a report component is not
    // passed to f, but its children still are.
    for (TfrxComponent* child : root.Objects()) {
        if (auto* rc = dynamic_cast<TfrxReportComponent*>(child))
            f(*rc);
        ForEachReportComponent(*child, f);
    }
}

// The stem followed by the first number that no object of the page uses.
std::string UniqueNameIn(const TfrxComponent& page, const std::string& stem)
{
    // Names are compared in lower case, so a taken "Memo1" also blocks "memo1". For example, if
    // "Memo1" and "Memo2" are used, the stem "Memo" gives "Memo3".
    std::set<std::string> used;
    for (const TfrxComponent* c : page.AllObjects())
        used.insert(LowerCase(c->Name()));
    for (long n = 1;; ++n)
        if (!used.contains(LowerCase(stem + std::to_string(n))))
            return stem + std::to_string(n);
}

bool CopiedForOutput(const TfrxComponent& c)
{
    // Only report components flagged cfInOutput get template copies.
    return c.ComponentFlags().Has(cfInOutput) && dynamic_cast<const TfrxReportComponent*>(&c);
}

} // namespace

TfrxPreviewPages::TfrxPreviewPages(TfrxReport& report)
    : FReport(report),
      FOutline([this]() -> TfrxXMLItem& { return Part("outline"); }, [this] { return FCurrentPageIndex; })
{
    FPreparedDoc.RootItem().SetTagName("preparedreport");
}

TfrxPreviewPages::~TfrxPreviewPages()
{
    // The template objects outlive the store, so their links to copies that go with the store are
    // cut here.
    ReleaseCachedPages();
    UnlinkTemplates();
}

// --- state of the run ---

TfrxCustomEngine* TfrxPreviewPages::Engine() const
{
    return FReport.Engine();
}

bool TfrxPreviewPages::FirstPassOfTwo() const
{
    const TfrxCustomEngine* engine = Engine();
    // True only in the first pass of a double-pass run; false when there is no engine.
    return engine && engine->DoublePass() && !engine->FinalPass();
}

bool TfrxPreviewPages::LogicalNumbersSkipped() const
{
    const TfrxCustomEngine* engine = Engine();
    return engine && engine->DoublePass() && engine->FinalPass();
}

bool TfrxPreviewPages::UseFileCache() const
{
    return FReport.EngineOptions.UseFileCache;
}

// --- elements ---

TfrxXMLItem& TfrxPreviewPages::Part(std::string_view name)
{
    // Unlike FindPart, which returns null when the part is missing, this always returns an
    // element, and AddBand and CutObjectsFrom write into it.
    return FPreparedDoc.RootItem().ChildByTag(name);
}

TfrxXMLItem* TfrxPreviewPages::FindPart(std::string_view name)
{
    TfrxXMLItem& root = FPreparedDoc.RootItem();
    const int index = root.IndexOfTag(name);
    return index < 0 ? nullptr : &root.ChildAt(index);
}

int TfrxPreviewPages::Count() const
{
    const TfrxXMLItem& root = FPreparedDoc.RootItem();
    const int index = root.IndexOfTag("previewpages");
    // Counts the pages without adding a "previewpages" element when there is none.
    return index < 0 ? 0 : root.ChildAt(index).ChildCount();
}

// A page that was spilled is read back before anything reads or changes it:
// children added to a spilled element would otherwise replace those on disk.
TfrxXMLItem& TfrxPreviewPages::PageElement(int index, bool forWrite)
{
    TfrxXMLItem& element = PagesElement().ChildAt(index);
    if (!element.IsLoaded()) {
        FPreparedDoc.FetchItem(element);
        // Only fetched elements are recorded, so pages that never left memory are not tracked as
        // changed.
        FReloaded.insert(&element);
    }
    if (forWrite) {
        if (FReloaded.contains(&element))
            FChanged.insert(&element);
        // A write makes any page object built from this element stale, so it is dropped from the
        // cache.
        DropCachedPage(index);
    }
    return element;
}

TfrxXMLItem& TfrxPreviewPages::PageItem(int index)
{
    return PageElement(index, false);
}

TfrxXMLItem& TfrxPreviewPages::CurrentPageElement(bool forWrite)
{
    // Throws before the first AppendPage, while the index is still -1.
    if (FCurrentPageIndex < 0 || FCurrentPageIndex >= Count())
        throw Exception(msg::NoCurrentPreparedPage);
    return PageElement(FCurrentPageIndex, forWrite);
}

void TfrxPreviewPages::ForgetElement(const TfrxXMLItem& element)
{
    FReloaded.erase(&element);
    FChanged.erase(&element);
}

// An element read back and left unchanged goes back to its old place in the
// spill file; a changed one is spilled anew.
void TfrxPreviewPages::ReleaseElement(TfrxXMLItem& element)
{
    // The state is read before ForgetElement erases it from both sets.
    const bool unchanged = FReloaded.contains(&element) && !FChanged.contains(&element);
    ForgetElement(element);
    // Pages that are not deferrable, meaning the first two and pages stored whole, stay in memory.
    if (!element.IsLoaded() || !element.Deferrable())
        return;
    if (unchanged)
        element.DropChildren();
    else if (UseFileCache())
        FPreparedDoc.SpillItem(element);
}

// The pages before the new one go to disk, from the last back to the first
// that is there already, then every page read back since the last spill.
void TfrxPreviewPages::SpillFinishedPages()
{
    TfrxXMLItem& pages = PagesElement();
    // Walks back from the newest page; the first deferrable page already on disk ends the walk,
    // since every page before it was handled by earlier spills. Pages that are not deferrable are
    // passed over, not stopped at.
    for (int i = pages.ChildCount() - 1; i >= 0; --i) {
        TfrxXMLItem& element = pages.ChildAt(i);
        if (element.Deferrable() && !element.IsLoaded())
            break;
        ReleaseElement(element);
    }
    // A copy of the set is iterated, because ReleaseElement erases entries from FReloaded.
    const std::vector<const TfrxXMLItem*> reloaded(FReloaded.begin(), FReloaded.end());
    for (const TfrxXMLItem* element : reloaded)
        ReleaseElement(const_cast<TfrxXMLItem&>(*element));
}

void TfrxPreviewPages::DropCachedPage(int index)
{
    std::erase_if(FPageCache, [index](const TCachedPage& c) { return c.Index == index; });
}

void TfrxPreviewPages::ReleaseCachedPages()
{
    // Pages read back from the spill file only to be shown go back to it,
    // as they do when the cache drops them one by one: an export releases
    // the cache after every page, and would otherwise end with the whole
    // report in memory again.
    for (const TCachedPage& cached : FPageCache) {
        // Entries whose index no longer exists, as after a page is removed, are skipped.
        if (cached.Index >= Count())
            continue;
        TfrxXMLItem& element = PagesElement().ChildAt(cached.Index);
        if (FReloaded.contains(&element) && !FChanged.contains(&element))
            ReleaseElement(element);
    }
    FPageCache.clear();
}

// Pages of template pages may be spilled from the third on; pages stored
// whole stay in memory.
void TfrxPreviewPages::ApplyDeferralRule()
{
    // For example, with pages tagged page0, page0, TfrxReportPage, page1, page0, only the last two
    // become deferrable: the first two are kept in memory, and the third is stored whole.
    TfrxXMLItem& pages = PagesElement();
    for (int i = 0; i < pages.ChildCount(); ++i) {
        TfrxXMLItem& element = pages.ChildAt(i);
        const bool deferrable = i >= kPagesKeptInMemory && TemplateIndexOfTag(element.TagName()).has_value();
        if (deferrable == element.Deferrable())
            continue;
        // A spilled page is read back before its flag changes, so a page that stops being
        // deferrable keeps its content in memory.
        PageElement(i, false);
        element.SetDeferrable(deferrable);
    }
}

// --- life ---

void TfrxPreviewPages::UnlinkTemplates()
{
    for (auto& page : FTemplatePages)
        ForEachReportComponent(*page, [](TfrxReportComponent& copy) {
            // Copies read from a file have no twin; their alias stays, because their dictionary
            // entries still name them.
            if (TfrxReportComponent* source = copy.OutputTwin.Get()) {
                source->OutputTwin.Set(nullptr);
                source->OutputAlias.clear();
            }
            copy.OutputTwin.Set(nullptr);
        });
}

void TfrxPreviewPages::Clear()
{
    // Links are cut while the copies still exist, because FTemplatePages.clear destroys them.
    ReleaseCachedPages();
    UnlinkTemplates();
    FTemplatePages.clear();
    FTemplateSources.clear();
    FPreparedDoc.Clear();
    // FPreparedDoc.Clear empties the root, so its tag is set again for the next run or read.
    FPreparedDoc.RootItem().SetTagName("preparedreport");
    FPreparedDoc.RootItem().SetAttrText({});
    FDictionary.Clear();
    FPictureCache.Clear();
    FOutline.LevelRoot();
    FReloaded.clear();
    FChanged.clear();
    FCurrentPageIndex = -1;
    FReportFirstPage = 0;
    FPendingBytes = 0;
    FLastBottom = 0;
    FPassStartPage = -1;
    FPassStartObject = 0;
    FPassStartOutline = 0;
    FLogicalPageCounter = 0;
}

void TfrxPreviewPages::PrepareForRun()
{
    FPictureCache.SetInFile(FReport.PreviewOptions.PictureCacheInFile);
    FPictureCache.SetTempDir(FReport.EngineOptions.TempDir);
    FPreparedDoc.SetTempFolder(FReport.EngineOptions.TempDir);
}

void TfrxPreviewPages::FinishRun()
{
    // The copies and the dictionary stay for saving and showing; only the links to template
    // objects are cut.
    FLastBottom = 0;
    ReleaseCachedPages();
    UnlinkTemplates();
}

// --- template pages ---

std::optional<int> TfrxPreviewPages::TemplateIndexOfTag(std::string_view tag)
{
    // "Page3" gives 3, because the prefix is compared without regard to case, and "page-2" gives
    // -2; "page", "pagex" and "page-" give none.
    if (tag.size() <= kPageTagPrefix.size() || !SameText(tag.substr(0, kPageTagPrefix.size()), kPageTagPrefix))
        return std::nullopt;
    std::string_view number = tag.substr(kPageTagPrefix.size());
    const bool negative = number.starts_with('-');
    if (negative)
        number.remove_prefix(1);
    // Nine digits at most keep std::stoi within the range of int.
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(std::string(number));
    return negative ? -value : value;
}

int TfrxPreviewPages::TemplateIndexOf(const TfrxReportPage& page) const
{
    // The search runs from the end, so the newest copy of a page that was copied twice is found
    // first.
    for (std::size_t i = FTemplateSources.size(); i-- > 0;)
        if (FTemplateSources[i] == &page)
            return static_cast<int>(i);
    return -1;
}

TfrxReportPage& TfrxPreviewPages::TemplateCopy(int index)
{
    // at throws for an index outside the copies, as for -1.
    return *FTemplatePages.at(static_cast<std::size_t>(index));
}

// A copy of one template object under Parent, linked both ways with it and
// given its alias; then its children that appear in output.
TfrxReportComponent* TfrxPreviewPages::CopyObject(TfrxReportComponent& object, TfrxComponent& parent, int pageIndex)
{
    // The copy is created under Parent, which becomes its owner.
    auto* copy = dynamic_cast<TfrxReportComponent*>(object.ClassInfo().Create(&parent));
    if (!copy)
        throw Exception(FormatMessage(coremsg::NotAComponentClass, {object.ClassInfo().Name()}));
    copy->Assign(object);
    if (auto* picture = dynamic_cast<TfrxPictureView*>(copy))
        picture->Picture.Clear();
    if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(copy)) {
        // The copy is unbound from any dataset and field.
        memo->SetDataSet(nullptr);
        memo->DataField.clear();
    }
    // The copy is found again by its name when a saved document is read:
    // an object made unnamed during the run gets one of its own.
    if (object.Name().empty())
        copy->SetName(UniqueNameIn(copy->Page() ? *copy->Page() : parent, copy->NameStem()));
    else
        copy->SetName(object.Name());
    // The two-way link lets AddObject find the copy from the template object, and lets
    // UnlinkTemplates cut the link from the copy's side.
    object.OutputTwin.Set(copy);
    copy->OutputTwin.Set(&object);
    TfrxXMLSerializer serializer;
    serializer.LocaleFreeNumbers = true;
    // For a copy named "Memo1" on template copy 0, the source name is "Page0.Memo1", and the alias
    // is the lower-case first letter of its name stem with the first free number.
    const std::string sourceName = "Page" + std::to_string(pageIndex) + "." + copy->Name();
    const std::string alias =
        FDictionary.AddAliased(AliasPrefix(*copy), sourceName, copy, serializer.ComponentToElementText(*copy));
    object.OutputAlias = alias;
    copy->OutputAlias = alias;
    // Each child that appears in output gets its own entry under the same page index.
    for (TfrxComponent* child : object.Objects())
        if (CopiedForOutput(*child))
            CopyObject(static_cast<TfrxReportComponent&>(*child), *copy, pageIndex);
    return copy;
}

void TfrxPreviewPages::AddTemplatePage(TfrxReportPage& page)
{
    // The new copy is owned by made until its type is checked, then by FTemplatePages.
    std::unique_ptr<TComponent> made(page.ClassInfo().Create(nullptr));
    auto* copy = dynamic_cast<TfrxReportPage*>(made.get());
    if (!copy)
        throw Exception(FormatMessage(coremsg::NotAComponentClass, {page.ClassInfo().Name()}));
    made.release();
    FTemplatePages.emplace_back(copy);
    // Recording the template page lets TemplateIndexOf find this copy for later pages of the same
    // template.
    FTemplateSources.push_back(&page);
    copy->Assign(page);
    copy->SetName(page.Name());
    const int index = static_cast<int>(FTemplatePages.size()) - 1;
    for (TfrxComponent* child : page.Objects())
        if (CopiedForOutput(*child))
            CopyObject(static_cast<TfrxReportComponent&>(*child), *copy, index);
}

void TfrxPreviewPages::AddRuntimeSource(TfrxReportComponent& object)
{
    // Runtime objects join the newest template page copy; before any copy exists they are not
    // added.
    if (FTemplatePages.empty())
        return;
    CopyObject(object, *FTemplatePages.back(), static_cast<int>(FTemplatePages.size()) - 1);
}

// --- pages ---

void TfrxPreviewPages::AppendPage(TfrxReportPage& page)
{
    // A negative MaxMemSize counts as 0, so any pending bytes cause a spill. With MaxMemSize 10,
    // the threshold is 10485760 bytes.
    if (UseFileCache() &&
        FPendingBytes > static_cast<std::size_t>(std::max(FReport.EngineOptions.MaxMemSize, 0)) * kBytesPerMegabyte) {
        SpillFinishedPages();
        FPendingBytes = 0;
    }
    ++FCurrentPageIndex;
    // In overwrite mode, an index that already exists reuses that page without adding an element,
    // as when a pass runs over pages made before.
    if (FCurrentPageIndex < Count() && FPageAppendMode == TfrxPageAppendMode::Overwrite)
        return;
    // A page nobody copied yet is copied now, so that its page never names a
    // template page the store does not hold.
    int templateIndex = TemplateIndexOf(page);
    if (templateIndex < 0) {
        AddTemplatePage(page);
        templateIndex = static_cast<int>(FTemplatePages.size()) - 1;
    }
    TfrxXMLItem& element = PagesElement().NewChild(std::string(kPageTagPrefix) + std::to_string(templateIndex));
    // The page is deferrable from the third on, so that Count() > 2 matches index >= 2 in
    // ApplyDeferralRule.
    element.SetDeferrable(Count() > kPagesKeptInMemory);
    FPageAppendMode = TfrxPageAppendMode::Overwrite;
    FCurrentPageIndex = Count() - 1;
    NextLogicalPage();
}

void TfrxPreviewPages::AddObject(TfrxReportComponent& object, TfrxXMLItem& parent, bool whole,
                                 TfrxXMLSerializer& serializer)
{
    // An object that is skipped is skipped with all its children.
    if (!object.Visible || !object.ComponentFlags().Has(cfInOutput))
        return;
    TfrxReportComponent* twin = whole ? nullptr : object.OutputTwin.Get();
    // A twin of another class is not used: the placed element is then stored whole under the
    // object's class name.
    if (twin && &twin->ClassInfo() != &object.ClassInfo())
        twin = nullptr;
    std::string name, attributes;
    if (!twin) {
        name = object.ClassInfo().Name();
        attributes = WholeAttributes(object, serializer);
    } else {
        name = twin->OutputAlias;
        // The placed copy keeps no picture of its own: it finds it in the
        // cache by ImageIndex (a first pass of two is thrown away).
        if (auto* picture = dynamic_cast<TfrxPictureView*>(&object); picture && !FirstPassOfTwo())
            StorePicture(*picture);
        // The first pass of two stores only the base difference.
        attributes = FirstPassOfTwo() ? BaseDifference(object, *twin) : PlacedDifference(object, *twin, serializer);
    }
    // The byte estimate drives the spill check in AppendPage.
    FPendingBytes += name.size() + attributes.size() + kElementOverhead;
    TfrxXMLItem& element = parent.NewChild(name);
    element.SetAttrText(WithoutLeadingBlank(attributes));
    // Children are written under this element with the same whole flag.
    for (TfrxComponent* child : object.Objects())
        if (auto* rc = dynamic_cast<TfrxReportComponent*>(child))
            AddObject(*rc, element, whole, serializer);
}

void TfrxPreviewPages::AddBand(TfrxBand& band)
{
    TfrxXMLItem& page = CurrentPageElement(true);
    TfrxXMLSerializer serializer;
    serializer.RootOwner = &FReport;
    serializer.LocaleFreeNumbers = true;
    // A page stored whole has no template copies for its bands to differ from, so its bands are
    // written whole too.
    AddObject(band, page, !TemplateIndexOfTag(page.TagName()).has_value(), serializer);
}

void TfrxPreviewPages::StorePicture(TfrxPictureView& view)
{
    FPictureCache.AddPictureOf(view);
}

// Only a page that has a copy is resized. The copy is shared by every prepared page tagged with
// its index.
void TfrxPreviewPages::ResizeCurrentPage(TfrxReportPage& page, long double width, long double height)
{
    const int index = TemplateIndexOf(page);
    if (index < 0)
        return;
    TfrxReportPage& copy = TemplateCopy(index);
    copy.SetPaperSize(PaperCustom);
    // Dividing by fr01cm converts the size from the engine's units to paper units.
    copy.SetPaperWidth(width / fr01cm);
    copy.SetPaperHeight(height / fr01cm);
    // Cached pages built with the old size are released.
    ReleaseCachedPages();
}

void TfrxPreviewPages::ReplacePage(int index, TfrxReportPage& page)
{
    // Opening the element for writing reads it back if it was spilled and drops its cached page
    // object.
    TfrxXMLItem& element = PageElement(index, true);
    ForgetElement(element);
    // A page stored whole stays in memory under the deferral rule, and is no longer tracked as
    // reloaded.
    element.SetDeferrable(false);
    element.DropChildren();
    WritePageWhole(page, element);
}

void TfrxPreviewPages::WritePageWhole(TfrxReportPage& page, TfrxXMLItem& element)
{
    TfrxXMLSerializer serializer;
    serializer.HandleNestedProperties = true;
    serializer.LocaleFreeNumbers = true;
    serializer.WriteRootComponent(page, true, false, &element);
    // The page's name leads its attributes, as it does for every other element.
    const std::string rest = element.AttrText();
    // For a page named "Page1" with attributes a="1", the text becomes Name="Page1" a="1".
    element.SetAttrText("Name=\"" + page.Name() + "\"" + (rest.empty() ? "" : " " + rest));
}

void TfrxPreviewPages::InsertBlankPage(int index)
{
    TfrxXMLItem& pages = PagesElement();
    // The new empty element takes the tag of the page at Index, so it refers to the same template
    // copy.
    auto blank = std::make_unique<TfrxXMLItem>(pages.ChildAt(index).TagName());
    pages.InsertChildAt(index, std::move(blank));
    // Inserting shifts the index of every later page, so the cache keyed by index is released and
    // the deferral rule is applied again.
    ReleaseCachedPages();
    ApplyDeferralRule();
}

void TfrxPreviewPages::RemovePage(int index)
{
    // At least one page always remains.
    if (Count() <= 1)
        return;
    TfrxXMLItem& pages = PagesElement();
    ForgetElement(pages.ChildAt(index));
    pages.DeleteChild(index);
    ReleaseCachedPages();
    ApplyDeferralRule();
}

// --- content of the current page ---

int TfrxPreviewPages::CurrentPosition()
{
    // The number of top-level elements, which is the position that CutObjectsFrom expects.
    return CurrentPageElement(false).ChildCount();
}

int TfrxPreviewPages::CutObjectsFrom(int position)
{
    TfrxXMLItem& page = CurrentPageElement(true);
    TfrxXMLItem& cut = Part("cutted");
    // A negative position cuts every element; repeated cuts are added to the same part in order.
    // The return value is the number of elements left on the page.
    const int from = std::max(position, 0);
    while (page.ChildCount() > from)
        cut.AdoptChild(page.DetachChild(from));
    return page.ChildCount();
}

void TfrxPreviewPages::PasteCutObjects(long double x, long double y)
{
    TfrxXMLItem* cut = FindPart("cutted");
    if (!cut)
        return;
    TfrxXMLItem& page = CurrentPageElement(true);
    if (cut->ChildCount() > 0) {
        // Every element is shifted by the offset that puts the first at (x, y). For example, first
        // at l=10, t=50 and a paste at (20, 0) give dx=10 and dy=-50, so another element at l=30,
        // t=80 moves to 40, 30.
        const long double dx = x - PlacedValue(cut->ChildAt(0), "l", &TfrxComponent::Left);
        const long double dy = y - PlacedValue(cut->ChildAt(0), "t", &TfrxComponent::Top);
        for (int i = 0; i < cut->ChildCount(); ++i) {
            TfrxXMLItem& item = cut->ChildAt(i);
            const long double left = PlacedValue(item, "l", &TfrxComponent::Left) + dx;
            const long double top = PlacedValue(item, "t", &TfrxComponent::Top) + dy;
            item.SetAttr("l", FloatToText(left));
            item.SetAttr("t", FloatToText(top));
        }
    }
    while (cut->ChildCount() > 0)
        page.AdoptChild(cut->DetachChild(0));
    TfrxXMLItem& root = FPreparedDoc.RootItem();
    // After pasting, the emptied part is removed, and a second paste does nothing.
    root.DeleteChild(root.IndexOfChild(*cut));
}

long double TfrxPreviewPages::BottomOfContent(long double x)
{
    TfrxXMLItem& page = CurrentPageElement(false);
    long double bottom = 0;
    for (int i = 0; i < page.ChildCount(); ++i) {
        const TfrxXMLItem& item = page.ChildAt(i);
        const auto* band = dynamic_cast<const TfrxBand*>(TwinOf(item));
        // Only elements whose twin is a band count; page footers and overlays are left out.
        if (!band || dynamic_cast<const TfrxPageFooter*>(band) || dynamic_cast<const TfrxOverlay*>(band))
            continue;
        // With x at 0 every remaining band counts; otherwise only bands placed at left x (within
        // 0.001), plus page headers and report titles.
        const bool counted = x == 0 || std::fabs(PlacedValue(item, "l", &TfrxComponent::Left) - x) < 0.001L ||
                             dynamic_cast<const TfrxPageHeader*>(band) || dynamic_cast<const TfrxReportTitle*>(band);
        if (counted)
            bottom = std::max(bottom, PlacedValue(item, "t", &TfrxComponent::Top) +
                                          PlacedValue(item, "h", &TfrxComponent::Height));
    }
    // When nothing counted, the bottom of the last report appended by AppendReport is used.
    return bottom == 0 && FLastBottom != 0 ? FLastBottom : bottom;
}

bool TfrxPreviewPages::HasBandOnPage(const TfrxBand& band)
{
    const TfrxReportComponent* twin = band.OutputTwin.Get();
    const bool pageFooter = dynamic_cast<const TfrxPageFooter*>(&band) != nullptr;
    const bool columnFooter = dynamic_cast<const TfrxColumnFooter*>(&band) != nullptr;
    TfrxXMLItem& page = CurrentPageElement(false);
    for (int i = 0; i < page.ChildCount(); ++i) {
        const TfrxXMLItem& item = page.ChildAt(i);
        // A band counts as present when an element shares its twin; for page and column footers,
        // any element of that footer class also counts.
        if (twin && TwinOf(item) == twin)
            return true;
        const TClassInfo* cls = ClassOf(item);
        if (cls && ((pageFooter && cls->InheritsFrom(TfrxPageFooter::StaticClass())) ||
                    (columnFooter && cls->InheritsFrom(TfrxColumnFooter::StaticClass()))))
            return true;
    }
    return false;
}

// --- another report ---

void TfrxPreviewPages::AppendReport(TfrxReport& report)
{
    TfrxPreviewPages& source = report.PreviewPages();
    // Appending the store to itself is ignored.
    if (&source == this)
        return;
    const int shift = Count();
    TfrxReportPage* last = nullptr;
    for (int i = 0; i < source.Count(); ++i) {
        last = source.PageAt(i);
        // Pages are written whole, so they need none of the source's template copies or dictionary
        // entries.
        WritePageWhole(*last, PagesElement().NewChild());
    }
    if (last) {
        FLastBottom = 0;
        // Records the lowest band bottom of the last appended page, which BottomOfContent falls
        // back to.
        for (const TfrxComponent* c : last->Objects())
            if (dynamic_cast<const TfrxBand*>(c))
                FLastBottom = std::max(FLastBottom, c->Top() + c->Height());
    }
    // Copies a tree of elements at every depth, adding shift to each page attribute. For example,
    // with 3 pages here, a source anchor on page 1 becomes page 4. The lambda takes itself as a
    // parameter so that it can recurse.
    const auto copyShifted = [shift](const TfrxXMLItem& from, TfrxXMLItem& to, auto& self) -> void {
        for (int i = 0; i < from.ChildCount(); ++i) {
            const TfrxXMLItem& item = from.ChildAt(i);
            TfrxXMLItem& copy = to.NewChild(item.TagName());
            copy.SetAttrText(item.AttrText());
            if (item.HasAttr("page"))
                copy.SetAttr("page", std::to_string(IntAttr(item, "page") + shift));
            self(item, copy, self);
        }
    };
    if (TfrxXMLItem* anchors = source.FindPart("anchors"))
        copyShifted(*anchors, Part("anchors"), copyShifted);
    if (TfrxXMLItem* outline = source.FindPart("outline"))
        copyShifted(*outline, Part("outline"), copyShifted);
    // Pages the source read back only to be copied return to its spill file.
    source.ReleaseCachedPages();
}

} // namespace orv
