// TfrxEngine: one band's output: filled (before-print events, data,
// stretching), tested against the room left, placed or moved on or split,
// handed to the output and restored to its template state.
#include "engine/Engine.h"

#include "engine/BandKinds.h"
#include "engine/DependencyTree.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"
#include "model/Report.h"
#include "model/Views.h"

#include <algorithm>
#include <memory>

namespace orv {

namespace {

// Collects the band's objects that are views, in object order. A negative count scans every
// object; otherwise only the first count objects are scanned, clamped to the list size. FillBand
// passes OwnObjectCount so that a vertical host refills only its own views, not the copies
// appended after them.
std::vector<TfrxView*> ViewsOf(const TfrxBand& band, int count = -1)
{
    std::vector<TfrxView*> views;
    const auto& objects = band.Objects();
    const std::size_t n = count < 0 ? objects.size() : std::min(objects.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i)
        if (auto* v = dynamic_cast<TfrxView*>(objects[i]))
            views.push_back(v);
    return views;
}

// A fill counts as default only when it is a brush fill with exactly this back colour and a solid
// style. Any other fill type or value makes AddToOutput emit a background memo.
bool HasDefaultFill(const TfrxBand& band)
{
    const auto* brush = dynamic_cast<const TfrxBrushFill*>(&band.FillSlot.Fill());
    return brush && brush->BackColor == 536870911 && brush->Style == bsSolid;
}

} // namespace

// A null band is ignored, so callers can pass optional header, footer and child bands without
// checking them. The child chain is shown by recursion, inside the same keep block when KeepChild
// is set.
void TfrxEngine::ShowBand(TfrxBand* band)
{
    if (!band)
        return;
    if (band->KeepChild)
        BeginKeep(band);
    PlaceBand(*band);
    const auto* data = dynamic_cast<TfrxDataBand*>(band);
    // For a multi-column data band, only records placed in column 1 show the child. With Columns
    // 3, records in columns 2 and 3 print no child. StepBandColumn advances BandColumn only after
    // this call.
    const bool childAllowed = !(data && data->Columns > 1 && data->BandColumn != 1);
    if ((band->Visible || band->PrintChildIfInvisible) && childAllowed)
        ShowBand(band->Child.Get());
    if (band->KeepChild)
        StopKeep(band);
    // Totals for a data band are accumulated once the band and its child chain have been placed.
    if (data)
        FAggregates.Accumulate(*band, 0);
}

// Resolves to the first object of the current page of that class or a subclass. A null result
// makes ShowBand do nothing.
void TfrxEngine::ShowBand(const TClassInfo& bandClass)
{
    ShowBand(FindBandOfKind(bandClass));
}

// Runs in this order: vertical bands go their own way, then a host prepares its vertical bands,
// then an optional page break, fill, fit test, output, restore, a totals reset, and finally
// sub-reports at the placed position.
void TfrxEngine::PlaceBand(TfrxBand& band)
{
    if (band.Vertical) {
        PlaceVerticalBand(band);
        return;
    }
    const bool host = band.HostsVerticalBands && !IsPageHeader(&band);
    if (host)
        PrepareVerticalBands(band);
    // The first record of a data band, or the first line of a group header, never triggers the
    // StartNewPage break.
    const bool firstOfItsKind = (IsDataBand(&band) || IsGroupHeader(&band)) && band.LineCounter == 1;
    // No break is taken while repeated headers are placed at a page start, or while output is
    // collected inline.
    if (!InPageStart && band.Visible && band.StartNewPage && !InlineCollector && !firstOfItsKind) {
        // ShowHeaderListEntry skips the band held in BreakingBand, so this band is not reprinted
        // as a header on the page it opens.
        BreakingBand = &band;
        if (auto* group = dynamic_cast<TfrxGroupHeader*>(&band); group && group->ResetPageNumbers)
            FPages.RestartLogicalNumbering();
        NewPage();
        BreakingBand = nullptr;
    }
    // These stay 0 when FitsOrMoves sent the band out in parts.
    long double placedLeft = 0, placedTop = 0;
    try {
        FillBand(band);
        // PlacedHeight keeps the filled (stretched) height. AddOutlineEntry uses it to find the
        // band's top, and ShowHeaderListEntry uses it to set ColumnTopY.
        band.PlacedHeight = band.Height();
        if (FitsOrMoves(band)) {
            OutputBand(band);
            placedLeft = band.Left();
            placedTop = band.Top();
        }
    } catch (...) {
        // On failure the band is restored without letting a second exception replace the first,
        // and the host reference is cleared before rethrowing.
        RestoreBandQuietly(band);
        if (host)
            VerticalHost = nullptr;
        throw;
    }
    // Visibility is read before RestoreBand runs the after-print handlers and AfterOutput.
    const bool visible = band.Visible;
    RestoreBand(band);
    if (host)
        VerticalHost = nullptr;
    FAggregates.ResetForBand(band);
    if (visible)
        RenderSubreports(band, placedLeft, placedTop);
}

// The fit test. False when the band went out in parts (split); true when it
// is to be placed at CurY(), on this page or (moved on) the next.
bool TfrxEngine::FitsOrMoves(TfrxBand& band)
{
    const bool tested =
        band.Visible && !IsMultiColumn(&band) && !IsOverlay(&band) && !IsNullBand(&band) && !InlineCollector;
    // Headers repeated at a page's top are not tested: moving them on would
    // start the next page with them again. Only the title, shown once, is.
    if (!tested || (InPageStart && !IsReportTitle(&band)) || FreeSpace() >= band.Height())
        return true;
    // A band taller than the page less the footer reserve is split even without AllowSplit, unless
    // it hosts vertical bands. For example, with page 1000, reserve 50 and band 980, the band is
    // split.
    const bool tallerThanPage = band.Height() > PageHeight() - FooterReserve() && !band.HostsVerticalBands;
    if ((band.AllowSplit && !Keeping) || tallerThanPage) {
        // For a forced split that is not the first record and not a StartNewPage band, a new
        // column or page is opened first, so the parts start on fresh space.
        const bool moveOn = !band.AllowSplit && band.LineThroughCounter > 1 && !band.StartNewPage;
        if (moveOn) {
            CurrentBand = &band;
            NewColumn();
        }
        StopKeep(&band);
        SplitBand(band, moveOn);
        return false;
    }
    // Outside a keep block, suppressed repeated values are refilled so that they reappear when the
    // band moves on.
    if (!Keeping)
        RecalcSuppressed(band);
    // A child band placed inside a page header is accepted where it stands.
    if (IsChildBand(&band) && InPageHeader)
        return true;
    // NewColumn moves to the next column, or to a new page from the last column, and carries any
    // keep block with it.
    NewColumn();
    // Moved to a fresh column or page and still too tall for the room below
    // its headers: it goes out in parts rather than over the footer.
    if (FreeSpace() < band.Height() && !band.HostsVerticalBands) {
        SplitBand(band, true);
        return false;
    }
    return true;
}

void TfrxEngine::OutputBand(TfrxBand& band)
{
    if (!band.Visible)
        return;
    // A multi-column band keeps its column offset, set by StepBandColumn, and the current X is
    // added to it. Other bands start at the current X.
    if (IsMultiColumn(&band))
        band.SetLeft(band.Left() + CurX());
    else
        band.SetLeft(CurX());
    if (!IsNullBand(&band))
        band.SetTop(CurY());
    // Output goes to the inline collector, the vertical-page emitter, or the pages. At a page
    // start, a band already on the page is not added again, but it still advances Y.
    if (InlineCollector)
        CollectInline(band);
    else if (&band == VerticalHost)
        EmitVerticalPages(band);
    else if (!InPageStart || !FPages.HasBandOnPage(band))
        AddToOutput(band);
    SetCurY(CurY() + band.Height());
}

void TfrxEngine::AddToOutput(TfrxBand& band)
{
    // The memo is owned here and lives only for the duration of this call.
    std::unique_ptr<TfrxMemoView> background;
    if (!HasDefaultFill(band)) {
        // The band's fill goes out as a memo behind its views.
        background = std::make_unique<TfrxMemoView>(&band);
        // Index 0 puts the background first among the band's children, behind its views.
        band.MoveChild(background.get(), 0);
        background->FillSlot.Assign(band.FillSlot);
        // FillGap insets the memo. For example, width 200 with left and right gaps of 5 gives a
        // memo 190 wide.
        background->SetBounds(band.FillGap.Left, band.FillGap.Top,
                              band.Width() - band.FillGap.Left - band.FillGap.Right,
                              band.Height() - band.FillGap.Top - band.FillGap.Bottom);
    }
    FPages.AddBand(band);
}

// The host callback runs before the script handler named by the component.
void TfrxEngine::FireBeforePrint(TfrxReportComponent& c, const std::string& handler)
{
    if (FReport.OnBeforePrint)
        FReport.OnBeforePrint(c);
    FReport.FireScriptEvent(&c, handler, false);
}

void TfrxEngine::FireAfterPrint(TfrxReportComponent& c, const std::string& handler)
{
    if (FReport.OnAfterPrint)
        FReport.OnAfterPrint(c);
    FReport.FireScriptEvent(&c, handler, false);
}

// Fills in this order: dependency tree, band before-print events (not for a vertical host), each
// view, dependent moves if anything grew, inline sub-reports, height from the lowest view, the
// after-calc-height event, and max-height views.
void TfrxEngine::FillBand(TfrxBand& band)
{
    CurrentBand = &band;
    BuildDependencyTree(band);
    const bool host = &band == VerticalHost;
    if (!host) {
        FReport.CurrentObjectName = band.Name();
        band.BeforeOutput();
        FireBeforePrint(band, band.OnBeforePrint);
    }
    bool grew = false;
    for (TfrxView* view : ViewsOf(band, host ? band.OwnObjectCount : -1)) {
        FillView(band, *view);
        grew = grew || view->GrowBy != 0;
    }
    // A band hidden by its own handlers keeps its height and skips the remaining steps.
    if (!band.Visible)
        return;
    if (grew)
        MoveDependents(band);
    if (std::any_of(band.Objects().begin(), band.Objects().end(), [](TfrxComponent* c) {
            auto* s = dynamic_cast<TfrxSubreport*>(c);
            return s && s->Visible && s->PrintOnParent;
        }))
        RenderInlineSubreports(band);
    // The bottom is the lowest view bottom. Views at top 0 with height 20 and at top 15 with
    // height 30 give 45. A band with no views gives 0.
    long double bottom = 0;
    for (TfrxView* view : ViewsOf(band))
        bottom = std::max(bottom, view->Top() + view->Height());
    // Only a Stretched band takes this height, which can be smaller than its design height.
    if (band.Stretched)
        band.SetHeight(bottom);
    FReport.FireScriptEvent(&band, band.OnAfterCalcHeight, false);
    // Max-height views reach the computed bottom even when the band is not stretched. A view at
    // top 15 with bottom 45 gets height 30.
    for (TfrxView* view : ViewsOf(band))
        if (auto* s = dynamic_cast<TfrxStretcheable*>(view); s && s->StretchMode == smMaxHeight)
            s->SetHeight(bottom - s->Top());
}

void TfrxEngine::FillView(TfrxBand& band, TfrxComponent& c)
{
    auto& view = static_cast<TfrxView&>(c);
    FReport.CurrentObjectName = view.Name();
    // GrowBy is cleared on every fill, so growth from an earlier record cannot trigger
    // MoveDependents.
    view.GrowBy = 0;
    view.BeforeOutput();
    if (!band.Visible)
        return;
    // The before-print handlers may hide the view, in which case no data is fetched.
    FireBeforePrint(view, view.OnBeforePrint);
    if (!view.Visible)
        return;
    view.FetchData();
    FReport.FireScriptEvent(&view, view.OnAfterData, false);
    auto* s = dynamic_cast<TfrxStretcheable*>(&view);
    if (!s || s->StretchMode == smDontStretch)
        return;
    // Stretching only grows a view. If 50 is needed and the height is 30, GrowBy becomes 20; a
    // smaller need leaves the view unchanged.
    const long double needed = s->CalcHeight();
    if (needed > s->Height()) {
        s->GrowBy = needed - s->Height();
        s->SetHeight(needed);
    }
}

void TfrxEngine::RestoreBand(TfrxBand& band)
{
    const std::vector<TfrxView*> views = ViewsOf(band);
    // After-print events fire only for views of a visible band, but every view gets AfterOutput,
    // and the band's own after-print always fires.
    if (band.Visible)
        for (TfrxView* v : views)
            FireAfterPrint(*v, v->OnAfterPrint);
    for (TfrxView* v : views)
        v->AfterOutput();
    FireAfterPrint(band, band.OnAfterPrint);
    band.AfterOutput();
    // A negative OwnObjectCount means nothing was appended. Objects past the count are deleted
    // from the back, and the count is reset to -1.
    if (band.OwnObjectCount >= 0) {
        // Copies added for vertical bands or collected from sub-reports go.
        while (band.Objects().size() > static_cast<std::size_t>(band.OwnObjectCount))
            delete band.Objects().back();
        band.OwnObjectCount = -1;
    }
}

// Used on failure paths, so any exception from the restore is dropped in favour of the one already
// propagating.
void TfrxEngine::RestoreBandQuietly(TfrxBand& band)
{
    try {
        RestoreBand(band);
    } catch (...) {
    }
}

void TfrxEngine::RecalcSuppressed(TfrxBand& band)
{
    bool any = false;
    for (TfrxView* v : ViewsOf(band))
        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(v); m && m->SuppressRepeated) {
            m->PreviousText = Value::Null();
            any = true;
        }
    // Bands with no suppressed memos, and hosts of vertical bands, are not refilled.
    if (!any || band.HostsVerticalBands)
        return;
    // Filled again so that the value shows at the top of the next page.
    RestoreBand(band);
    // The counters are swapped to the band's own, so the refill's scripts see the band's line
    // numbers. They are restored afterwards.
    const int line = CurrentLine, lineThrough = CurrentLineThrough;
    CurrentLine = band.LineCounter;
    CurrentLineThrough = band.LineThroughCounter;
    // The flag marks the refill as a repeated script call and is reset on both the success and the
    // failure path.
    SetSecondScriptCall(true);
    try {
        FillBand(band);
    } catch (...) {
        SetSecondScriptCall(false);
        throw;
    }
    SetSecondScriptCall(false);
    CurrentLine = line;
    CurrentLineThrough = lineThrough;
    band.PlacedHeight = band.Height();
}

} // namespace orv
