// TfrxPreviewPages: passes of the engine, anchors and logical page numbers.
#include "model/PreviewPages.h"

#include "model/CustomEngine.h"
#include "model/Report.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Tags of two parts under the tree root. When the store was empty at StartPass,
// DiscardFirstPassOutput keeps the children of these two parts and empties every other part.
constexpr std::string_view kAnchors = "anchors";
constexpr std::string_view kLogicalPageNumbers = "logicalpagenumbers";
// The parts of the tree that survive the first pass of a double pass.
constexpr std::string_view kKeptParts[] = {kAnchors, kLogicalPageNumbers};

} // namespace

// --- passes ---

void TfrxPreviewPages::StartPass()
{
    // This is the last page that existed before the pass, or -1 for an empty store.
    // DiscardFirstPassOutput reads -1 as "nothing of this store predates the pass".
    FPassStartPage = Count() - 1;
    FPassStartObject = 0;
    FPassStartOutline = 0;
    if (Count() > 0) {
        // The pass may add objects to the page it starts on, so the page's current child count
        // marks where its own output begins.
        FPassStartObject = PageElement(FPassStartPage, false).ChildCount();
        const TfrxXMLItem* outline = FindPart("outline");
        FPassStartOutline = outline ? outline->ChildCount() : 0;
    }
    // Closes any numbering run still open, so the new pass counts logical pages from 1.
    RestartLogicalNumbering();
}

void TfrxPreviewPages::DiscardFirstPassOutput()
{
    ReleaseCachedPages();
    TfrxXMLItem& root = FPreparedDoc.RootItem();
    // Nothing predated the pass, so all parts but anchors and logical page numbers are emptied.
    // The spill bookkeeping sets are cleared with them, because the elements they point at are
    // gone.
    if (FPassStartPage == -1) {
        FReloaded.clear();
        FChanged.clear();
        for (int i = 0; i < root.ChildCount(); ++i) {
            TfrxXMLItem& part = root.ChildAt(i);
            const bool kept = std::any_of(std::begin(kKeptParts), std::end(kKeptParts),
                                          [&part](std::string_view name) { return SameText(part.TagName(), name); });
            if (!kept)
                part.DropChildren();
        }
    } else {
        // ForWrite drops the page's cached object and clean state, since its children are about to
        // shrink.
        TfrxXMLItem& page = PageElement(FPassStartPage, true);
        while (page.ChildCount() > FPassStartObject)
            page.DeleteChild(page.ChildCount() - 1);
        TfrxXMLItem& pages = PagesElement();
        // Removes the pages added by the pass, last first. ForgetElement runs before each delete
        // so that no bookkeeping set keeps the address of a deleted element.
        while (pages.ChildCount() > FPassStartPage + 1) {
            ForgetElement(pages.ChildAt(pages.ChildCount() - 1));
            pages.DeleteChild(pages.ChildCount() - 1);
        }
        if (TfrxXMLItem* outline = FindPart("outline"))
            while (outline->ChildCount() > FPassStartOutline)
                outline->DeleteChild(outline->ChildCount() - 1);
    }
    FOutline.LevelRoot();
    RestartLogicalNumbering();
    // Makes the start page current again, or -1 when the store was empty.
    FCurrentPageIndex = FPassStartPage;
    FPendingBytes = 0;
}

// --- anchors ---

void TfrxPreviewPages::AddAnchor(const std::string& text)
{
    const TfrxCustomEngine* engine = Engine();
    TfrxXMLItem& item = Part(kAnchors).NewChild("item");
    item.SetAttr("text", text);
    item.SetAttr("page", std::to_string(FCurrentPageIndex));
    // The engine's Y is rounded to a whole number; the top is 0 when there is no engine.
    item.SetAttr("top", std::to_string(engine ? static_cast<long long>(std::nearbyint(engine->CurY())) : 0));
}

TfrxXMLItem* TfrxPreviewPages::LookUpAnchor(const std::string& text)
{
    TfrxXMLItem* anchors = FindPart(kAnchors);
    // Searching from the end makes the newest anchor of a repeated text win. A missing part starts
    // at -1, so the loop does not run.
    for (int i = anchors ? anchors->ChildCount() - 1 : -1; i >= 0; --i)
        if (SameText(anchors->ChildAt(i).GetAttr("text"), text))
            return &anchors->ChildAt(i);
    return nullptr;
}

int TfrxPreviewPages::GetAnchorPage(const std::string& text)
{
    const TfrxXMLItem* anchor = LookUpAnchor(text);
    // The page attribute is a 0-based index. An anchor on page index 2 reports page 3.
    return anchor ? IntAttr(*anchor, "page") + 1 : 1;
}

int TfrxPreviewPages::AnchorPosition()
{
    const TfrxXMLItem* anchors = FindPart(kAnchors);
    return (anchors ? anchors->ChildCount() : 0) - 1;
}

void TfrxPreviewPages::ShiftAnchors(int fromIndex, int newTop)
{
    TfrxXMLItem* anchors = FindPart(kAnchors);
    // Starts after FromIndex; any FromIndex below -1 still starts at anchor 0.
    const int first = std::max(fromIndex + 1, 0);
    if (!anchors || first >= anchors->ChildCount())
        return;
    // The shift comes from the first moved anchor. For tops 700 and 750 with NewTop 20, by is
    // -680, so the tops become 20 and 70 and each page grows by 1.
    const int by = newTop - IntAttr(anchors->ChildAt(first), "top");
    for (int i = first; i < anchors->ChildCount(); ++i) {
        TfrxXMLItem& anchor = anchors->ChildAt(i);
        anchor.SetAttr("page", std::to_string(IntAttr(anchor, "page") + 1));
        anchor.SetAttr("top", std::to_string(IntAttr(anchor, "top") + by));
    }
}

// --- logical page numbers ---
// The counting pass of a double pass makes them; the final pass only reads them.

void TfrxPreviewPages::NextLogicalPage()
{
    // Skipped numbering leaves both the counter and the entries untouched.
    if (LogicalNumbersSkipped())
        return;
    ++FLogicalPageCounter;
    // One entry per output page, in page order. LogicalPageNumber reads the entry whose index
    // equals the page index.
    Part(kLogicalPageNumbers).NewChild("page").SetAttr("n", std::to_string(FLogicalPageCounter));
}

// The pages of the numbering run that ends here learn its page count.
void TfrxPreviewPages::RestartLogicalNumbering()
{
    if (LogicalNumbersSkipped())
        return;
    if (TfrxXMLItem* numbers = FindPart(kLogicalPageNumbers)) {
        // Walks back from the current page, clamped to the last entry, down to the page after the
        // pass start. It stamps the run's total as "t" and stops at the entry numbered 1. With
        // counter 3, entries n=1,2,3 on pages 0 to 2, current page 2 and pass start -1, all three
        // get t=3.
        for (int i = std::min(FCurrentPageIndex, numbers->ChildCount() - 1); i > FPassStartPage && i >= 0; --i) {
            TfrxXMLItem& entry = numbers->ChildAt(i);
            entry.SetAttr("t", std::to_string(FLogicalPageCounter));
            if (entry.GetAttr("n") == "1")
                break;
        }
    }
    // The next page is numbered 1.
    FLogicalPageCounter = 0;
}

int TfrxPreviewPages::LogicalPageNumber()
{
    const TfrxXMLItem* numbers = FindPart(kLogicalPageNumbers);
    if (numbers && FCurrentPageIndex >= 0 && FCurrentPageIndex < numbers->ChildCount())
        return IntAttr(numbers->ChildAt(FCurrentPageIndex), "n");
    // Without an entry, the number counts from ReportFirstPage: current page 4 with first page 2
    // gives 3.
    return FCurrentPageIndex - FReportFirstPage + 1;
}

int TfrxPreviewPages::LogicalTotalPages()
{
    const TfrxXMLItem* numbers = FindPart(kLogicalPageNumbers);
    if (numbers && FCurrentPageIndex >= 0 && FCurrentPageIndex < numbers->ChildCount())
        return IntAttr(numbers->ChildAt(FCurrentPageIndex), "t");
    const TfrxCustomEngine* engine = Engine();
    // Without an entry, the total is the engine's page total minus ReportFirstPage, or the
    // negation of ReportFirstPage without an engine.
    return (engine ? engine->TotalPages() : 0) - FReportFirstPage;
}

} // namespace orv
