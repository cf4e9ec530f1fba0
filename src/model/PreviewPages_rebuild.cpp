// TfrxPreviewPages: page objects rebuilt from the tree, and the page cache.
#include "model/PreviewPages.h"

#include "model/CustomEngine.h"
#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/PreparedMessages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "model/Units.h"
#include "model/Views.h"
#include "xml/XmlMessages.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The full attribute name of each short geometry name of placed objects.
struct TGeometryName {
    std::string_view Short;
    std::string_view Full;
};
// Placed objects carry the short names; an object stored whole carries the full names.
constexpr TGeometryName kGeometryNames[] = {{"l", "Left"}, {"t", "Top"}, {"w", "Width"}, {"h", "Height"}};

std::string_view FullGeometryName(std::string_view shortName)
{
    for (const TGeometryName& g : kGeometryNames)
        if (g.Short == shortName)
            return g.Full;
    // A name without a full form is returned unchanged.
    return shortName;
}

int PixelsOf(long double value)
{
    // nearbyint rounds in the current floating-point rounding mode.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

TfrxReportComponent* TfrxPreviewPages::TwinOf(const TfrxXMLItem& item) const
{
    // The element's tag names its twin in the dictionary; the result is null when the tag is not
    // one of its names.
    return FDictionary.ObjectOf(item.TagName());
}

const TClassInfo* TfrxPreviewPages::ClassOf(const TfrxXMLItem& item) const
{
    if (const TfrxReportComponent* twin = TwinOf(item))
        return &twin->ClassInfo();
    // Without a twin, the tag is taken as a class name.
    return FindClass(item.TagName());
}

long double TfrxPreviewPages::PlacedValue(const TfrxXMLItem& item, std::string_view shortName,
                                          long double (TfrxComponent::*twinValue)() const) const
{
    long double value = 0;
    // Its own attribute counts only when it parses as a number; an unparsable one falls through to
    // the twin.
    if (item.HasAttr(shortName) && TextToFloat(item.GetAttr(shortName), value))
        return value;
    if (const TfrxReportComponent* twin = TwinOf(item))
        return (twin->*twinValue)();
    const std::string_view full = FullGeometryName(shortName);
    // With no own value and no twin, the full name is tried: an item with Top="12.5" gives 12.5
    // for "t".
    return item.HasAttr(full) && TextToFloat(item.GetAttr(full), value) ? value : 0;
}

TfrxReportPage* TfrxPreviewPages::PageAt(int index)
{
    const int count = Count();
    // An empty store yields null here instead of the index error.
    if (count == 0)
        return nullptr;
    if (index < 0 || index >= count)
        throw Exception(FormatMessage(platmsg::ListIndexOutOfBounds, {index}));
    // While the engine runs, a cached page object is not reused: its entry is erased and the page
    // is rebuilt from the current tree.
    const bool running = Engine() && Engine()->Running();
    for (auto it = FPageCache.begin(); it != FPageCache.end(); ++it) {
        if (it->Index != index)
            continue;
        if (running) {
            FPageCache.erase(it);
            break;
        }
        // Moving the hit to the front keeps the list in most-recently-used order.
        FPageCache.splice(FPageCache.begin(), FPageCache, it);
        return FPageCache.front().Page.get();
    }
    std::unique_ptr<TfrxReportPage> page = RebuildPage(PageElement(index, false));
    // The page's own views; its bands keep the sizes they were placed with.
    page->TfrxComponent::AlignChildren();
    FPageCache.push_front({index, std::move(page)});
    // A PagesInCache below 1 counts as 1, so the page just built always stays cached.
    const std::size_t limit = static_cast<std::size_t>(std::max(FReport.PreviewOptions.PagesInCache, 1));
    while (FPageCache.size() > limit) {
        const int dropped = FPageCache.back().Index;
        FPageCache.pop_back();
        // An evicted index may lie beyond the pages after removals; only existing elements are
        // released.
        if (dropped < Count())
            ReleaseElement(PagesElement().ChildAt(dropped));
    }
    return FPageCache.front().Page.get();
}

TfrxPageSize TfrxPreviewPages::PageSize(int index)
{
    if (index < 0 || index >= Count())
        return {};
    // A page made from template copy N takes its size from that copy, which avoids rebuilding it.
    // Pages stored whole, and tags naming no existing copy, go through PageAt.
    const std::optional<int> source = TemplateIndexOfTag(PagesElement().ChildAt(index).TagName());
    const TfrxReportPage* page = nullptr;
    if (source && *source >= 0 && static_cast<std::size_t>(*source) < FTemplatePages.size())
        page = FTemplatePages[static_cast<std::size_t>(*source)].get();
    else
        page = PageAt(index);
    // The paper width and height are scaled by fr01cm, then rounded to whole pixels.
    return {PixelsOf(page->PaperWidth() * fr01cm), PixelsOf(page->PaperHeight() * fr01cm)};
}

// A page of a template page is that page's copy with each placed object made
// from its twin's element text and its own differences; a page stored whole
// is read as it stands.
std::unique_ptr<TfrxReportPage> TfrxPreviewPages::RebuildPage(TfrxXMLItem& element)
{
    TfrxXMLSerializer serializer;
    // Strings are read in the same form the prepared document used.
    serializer.StringsAreLegacy = FPreparedDoc.LegacyStrings();
    serializer.HandleNestedProperties = true;
    const std::optional<int> source = TemplateIndexOfTag(element.TagName());
    const TClassInfo* cls = nullptr;
    if (!source) {
        cls = FindClass(element.TagName());
    } else if (*source >= 0 && static_cast<std::size_t>(*source) < FTemplatePages.size()) {
        cls = &FTemplatePages[static_cast<std::size_t>(*source)]->ClassInfo();
    } else {
        // The message gets the 1-based page, the tag, the copy index asked for and the number of
        // copies held.
        const int page = PagesElement().IndexOfChild(element) + 1;
        throw Exception(FormatMessage(
            msg::PreparedPageTemplateMissing,
            {std::to_string(page), element.TagName(), std::to_string(*source), std::to_string(FTemplatePages.size())}));
    }
    // Made holds the created object until the cast shows it is a report page. If the cast fails,
    // made deletes it.
    std::unique_ptr<TComponent> made(cls ? cls->Create(nullptr) : nullptr);
    std::unique_ptr<TfrxReportPage> page(dynamic_cast<TfrxReportPage*>(made.get()));
    if (!page) {
        const int index = PagesElement().IndexOfChild(element) + 1;
        throw Exception(FormatMessage(msg::PreparedPageNotAPage, {std::to_string(index), element.TagName()}));
    }
    // Page now owns the object, and releasing made prevents a second delete.
    made.release();
    if (!source) {
        // A page stored whole reads its properties and children straight from its element.
        serializer.ReadRootComponent(*page, &element);
        page->SetName(element.GetAttr("Name"));
        return page;
    }
    TfrxReportPage& copy = *FTemplatePages[static_cast<std::size_t>(*source)];
    // The page starts as the template copy; its placed objects are then added from the element's
    // children.
    page->Assign(copy);
    page->SetName(copy.Name());
    RebuildObjects(element, *page, serializer);
    return page;
}

void TfrxPreviewPages::RebuildObjects(TfrxXMLItem& element, TfrxComponent& parent, TfrxXMLSerializer& serializer)
{
    for (int i = 0; i < element.ChildCount(); ++i) {
        TfrxXMLItem& item = element.ChildAt(i);
        const TfrxDictionary::TSourceEntry* entry = FDictionary.Find(item.TagName());
        // The twin's element text followed by the item's own attributes. An item without a
        // dictionary entry uses its tag alone.
        const std::string text = (entry ? entry->ElementText : item.TagName()) + " " + item.AttrText();
        TfrxComponent* object = serializer.ElementTextToComponent(&parent, text);
        if (entry) {
            // The object takes its twin's name. A picture view whose picture is empty is filled
            // from the picture cache.
            object->SetName(entry->Object->Name());
            if (auto* picture = dynamic_cast<TfrxPictureView*>(object); picture && picture->Picture.Empty())
                FPictureCache.LoadPictureInto(*picture);
        }
        // Children of the item, such as a band's views, are rebuilt under the new object.
        RebuildObjects(item, *object, serializer);
    }
}

} // namespace orv
