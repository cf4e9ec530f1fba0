// TfrxEngine: report pages, output pages and page columns: the page
// sequence of one report page copy, the headers at the top of each output
// page, the footers, summary and overlays at its end, and the breaks.
#include "engine/Engine.h"

#include "model/DataSet.h"
#include "engine/BandKinds.h"
#include "model/Bands.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/PaperTable.h"
#include "model/PreviewPages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"

#include <cmath>

namespace orv {

namespace {

// Returned by Room for endless-height pages.
constexpr long double kEndlessFreeSpace = 1000000;
// Smaller Y changes than this count as none in NewPage.
constexpr long double kContentTolerance = 0.0001;

// Keeps a value for the lifetime of this object and puts the old one back.
template <class T>
class Scoped {
public:
    // Saves the current value, then sets the new one. Copying is deleted so the old value is
    // restored exactly once.
    Scoped(T& target, T value) : FTarget(target), FOld(target) { FTarget = value; }
    ~Scoped() { FTarget = FOld; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& FTarget;
    T FOld;
};

// Sums the heights of a band and its child chain. Null gives 0, and the guard stops after 1000
// bands if the chain loops.
long double ChainHeight(const TfrxBand* band)
{
    long double h = 0;
    for (int guard = 0; band && guard < 1000; band = band->Child.Get(), ++guard)
        h += band->Height();
    return h;
}

} // namespace

// --- sizes ---

long double TfrxEngine::PageHeight() const
{
    // An endless page is as tall as its content plus the footers.
    if (FPage && FPage->EndlessHeight)
        return FooterHeight() + CurY();
    return TfrxCustomEngine::PageHeight();
}

// Design heights of the first column footer and the first page footer.
long double TfrxEngine::FooterHeight() const
{
    long double h = 0;
    if (const TfrxBand* b = FindBandOfKind(TfrxColumnFooter::StaticClass()))
        h += b->Height();
    if (const TfrxBand* b = FindBandOfKind(TfrxPageFooter::StaticClass()))
        h += b->Height();
    return h;
}

// Height of the column header and page header chains, each including children.
long double TfrxEngine::HeaderReserve()
{
    return ChainHeight(FindBandOfKind(TfrxColumnHeader::StaticClass())) +
           ChainHeight(FindBandOfKind(TfrxPageHeader::StaticClass()));
}

// After a last-page footer was placed, its height replaces the design footer heights.
long double TfrxEngine::Room() const
{
    if (FPage && FPage->EndlessHeight)
        return kEndlessFreeSpace;
    if (LastFooterHeight != 0)
        return PageHeight() - LastFooterHeight - CurY();
    return PageHeight() - FooterHeight() - CurY();
}

void TfrxEngine::SetAppendMode(bool append)
{
    FPages.SetPageAppendMode(append ? TfrxPageAppendMode::Append : TfrxPageAppendMode::Overwrite);
}

// An unknown index is ignored. The page gets a custom paper size and is stored back.
void TfrxEngine::SetPagePaper(int index, long double widthMm, long double heightMm)
{
    TfrxReportPage* page = FPages.PageAt(index);
    if (!page)
        return;
    page->SetPaperSize(PaperCustom);
    page->SetPaperWidth(widthMm);
    page->SetPaperHeight(heightMm);
    FPages.ReplacePage(index, *page);
}

// Returns the first page object of the class or a subclass, or null when there is no current page.
TfrxBand* TfrxEngine::FindBandOfKind(const TClassInfo& bandClass) const
{
    if (!FPage)
        return nullptr;
    for (TfrxComponent* c : FPage->Objects())
        if (c->InheritsFrom(bandClass))
            return static_cast<TfrxBand*>(c);
    return nullptr;
}

// The height that the headers repeated on the next page will take, as far as
// it is known now: what a block moved there really has room for.
long double TfrxEngine::HeaderListRoom() const
{
    long double h = 0;
    for (std::size_t i = 0; i < HeaderList.Count(); ++i) {
        const TfrxHeaderListItem& e = HeaderList[i];
        // Keep-list entries, the title and, while a header keeps with its block, plain headers are
        // left out.
        if (!e.Band || e.IsInKeepList || IsReportTitle(e.Band) || (IsHeader(e.Band) && HeaderKeep))
            continue;
        h += ChainHeight(e.Band);
    }
    return h;
}

// --- a report page ---

void TfrxEngine::BuildPage(TfrxReportPage& page)
{
    // A page shown by a host sub-report only walks its data bands, without any page setup.
    if (page.HostSubreport) {
        WalkDataBands(page);
        return;
    }
    FPage = &page;
    FirstBandPending = true;
    FReport.FireScriptEvent(&page, page.OnBeforePrint, false);
    // A page with a dataset is built once per record; otherwise it is built PageCount times.
    if (TfrxDataSet* ds = page.DataSet()) {
        ds->First();
        while (!ds->Eof() && !FReport.Terminated) {
            BuildPageCopy(page);
            ds->Next();
        }
    } else {
        for (int i = 0; i < page.PageCount() && !FReport.Terminated; ++i)
            BuildPageCopy(page);
    }
    FReport.FireScriptEvent(&page, page.OnAfterPrint, false);
}

void TfrxEngine::BuildPageCopy(TfrxReportPage& page)
{
    // With PrintIfEmpty off, a copy with nothing printable yields no output.
    if (!FReport.EngineOptions.PrintIfEmpty && !HasPrintableData(page, false))
        return;
    StartPageSequence(page);
    PlacePageObjects(page);
    // A host manual-build callback takes precedence over the page's script handler; only when
    // neither exists are the data bands walked.
    if (FReport.OnManualBuild)
        FReport.OnManualBuild(page);
    else if (!page.OnManualBuild.empty())
        FReport.FireScriptEvent(&page, page.OnManualBuild, false);
    else
        WalkDataBands(page);
    // OnLastPage is set only around the final FinishPage, so the summary and last-page footer
    // rules apply there.
    OnLastPage = true;
    ResizeEndlessPage();
    FinishPage();
    OnLastPage = false;
}

void TfrxEngine::ResizeEndlessPage()
{
    TfrxReportPage& p = *FPage;
    if (!p.EndlessHeight && !p.EndlessWidth)
        return;
    const long double width =
        p.EndlessWidth ? p.LeftMargin * fr01cm + PageWidth() + p.RightMargin * fr01cm : p.PaperWidth() * fr01cm;
    long double height = p.PaperHeight() * fr01cm;
    if (p.EndlessHeight) {
        // An endless height becomes the footer reserve plus the content, plus the margins for the
        // paper.
        SetPageHeight(FooterReserve() + CurY());
        height = TfrxCustomEngine::PageHeight() + (p.TopMargin + p.BottomMargin) * fr01cm;
    }
    FPages.ResizeCurrentPage(p, width, height);
}

void TfrxEngine::PlacePageObjects(TfrxReportPage& page)
{
    // The views that stand on the page itself are shown as one band the size
    // of the printable area, at their page positions, and then go back.
    std::vector<TfrxComponent*> views;
    for (TfrxComponent* c : page.Objects())
        if (!dynamic_cast<TfrxBand*>(c))
            views.push_back(c);
    TfrxNullBand band(nullptr);
    band.SetFont(page.Font());
    band.SetParentFont(false);
    band.SetWidth(PageWidth());
    band.SetHeight(TfrxCustomEngine::PageHeight());
    // Each view's original index is recorded so that giveBack can restore the page's object order.
    std::vector<std::size_t> places;
    for (TfrxComponent* v : views) {
        const auto& siblings = page.Objects();
        places.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), v) - siblings.begin()));
        v->SetParent(&band);
    }
    const long double y = CurY();
    const auto giveBack = [&] {
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->SetParent(&page);
            page.MoveChild(views[i], places[i]);
        }
        // Y is put back, so page-level views take no vertical room.
        SetCurY(y);
    };
    try {
        band.AlignChildren();
        ShowBand(&band);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void TfrxEngine::StartPageSequence(TfrxReportPage& page)
{
    TfrxBand* title = FindBandOfKind(TfrxReportTitle::StaticClass());
    TfrxBand* header = FindBandOfKind(TfrxPageHeader::StaticClass());
    HeaderList.Clear();
    // The title and page header enter the repeat list in the order given by TitleBeforeHeader.
    // Showing the title clears its entry, so it prints once.
    HeaderList.Add(page.TitleBeforeHeader ? title : header, 0, false);
    HeaderList.Add(page.TitleBeforeHeader ? header : title, 0, false);
    SetPageHeight(page.PaperHeight() * fr01cm - page.TopMargin * fr01cm - page.BottomMargin * fr01cm);
    SetPageWidth(page.PaperWidth() * fr01cm - page.LeftMargin * fr01cm - page.RightMargin * fr01cm);
    SetCurX(0);
    SetCurY(0);
    PageOffsetX = 0;
    SetCurColumn(1);
    VerticalHost = nullptr;
    OnFirstPage = true;
    OnLastPage = false;
    FPages.Outline().LevelRoot();
    if (page.ResetPageNumbers)
        FPages.RestartLogicalNumbering();
    // When continuing on the previous output page, Y starts below that page's content and the
    // title is shown directly.
    if (FPages.Count() > 0 && page.PrintOnPreviousPage) {
        FPages.SetCurrentPageIndex(FPages.Count() - 1);
        SetCurY(FPages.BottomOfContent(0));
        HeaderList.Remove(title);
        ShowBand(title);
    } else {
        StartNewOutputPage();
    }
    if (FirstReportPage)
        FPages.SetReportFirstPage(FPages.CurrentPageIndex());
    // Later columns of the page start at this Y. A page header may overwrite it.
    ColumnTopY = CurY();
    TfrxBand* columnHeader = FindBandOfKind(TfrxColumnHeader::StaticClass());
    ShowBand(columnHeader);
    // The column header is shown now and listed for repeats on later pages.
    HeaderList.Add(columnHeader, 0, false);
    HeaderList.Remove(title);
    AddPageOutlineEntry();
}

void TfrxEngine::StartNewOutputPage()
{
    LastFooterHeight = 0;
    FPages.AppendPage(*FPage);
    SetCurY(0);
    // An overlay that is not on top is shown first, and Y is reset so it takes no room.
    if (auto* overlay = static_cast<TfrxOverlay*>(FindBandOfKind(TfrxOverlay::StaticClass()));
        overlay && !overlay->PrintOnTop) {
        ShowBand(overlay);
        SetCurY(0);
    }
    ColumnTopY = 0;
    // Entries set X from their own offset, so the caller's X is put back afterwards.
    const long double x = CurX();
    for (std::size_t i = 0; i < HeaderList.Count(); ++i)
        ShowHeaderListEntry(HeaderList[i]);
    SetCurX(x);
}

void TfrxEngine::ShowHeaderListEntry(TfrxHeaderListItem& entry)
{
    SetCurX(entry.Left);
    TfrxBand* band = entry.Band;
    if (!band || band == BreakingBand)
        return;
    // On the first page, a page header without PrintOnFirstPage is replaced by its child when
    // PrintChildIfInvisible is set; otherwise nothing is shown.
    if (OnFirstPage && IsPageHeader(band) && !static_cast<TfrxPageHeader*>(band)->PrintOnFirstPage)
        band = band->PrintChildIfInvisible ? band->Child.Get() : nullptr;
    if (!band)
        return;
    if (((IsHeader(band) && HeaderKeep) || entry.IsInKeepList) && !FooterKeep)
        return;
    if (IsHeader(band) && (SuppressHeaders || band == BandAtBreak))
        return;
    if (IsGroupHeader(band) && SuppressHeaders)
        return;
    const bool pageHeader = IsPageHeader(band);
    {
        Scoped overflow(band->Overflow, true);
        Scoped line(CurrentLine, band->LineCounter);
        Scoped lineThrough(CurrentLineThrough, band->LineThroughCounter);
        // InPageStart skips the fit test and any duplicate already on the page. InPageHeader lets
        // child bands of the page header stay in place.
        Scoped pageStart(InPageStart, true);
        Scoped inHeader(InPageHeader, pageHeader);
        if (IsReportTitle(band))
            entry.Band = nullptr;
        ShowBand(band);
    }
    // Columns after the first start below the page header's placed height.
    if (pageHeader)
        ColumnTopY = band->PlacedHeight;
    // WalkDataBand reads TitleShown when deciding whether a header keep can start.
    if (FirstBandPending && IsReportTitle(band))
        TitleShown = true;
}

// --- the end of an output page ---

void TfrxEngine::FinishPage()
{
    // InPageEnd is set while the summary shows. A break inside it reaches FinishPage again, and
    // that nested call skips the column footer and the summary.
    if (!InPageEnd)
        PlaceColumnFooter();
    if (!OnLastPage) {
        SetCurX(PageOffsetX);
        SetCurColumn(1);
    }
    if (OnLastPage && !InPageEnd) {
        {
            Scoped pageEnd(InPageEnd, true);
            ShowBand(FindBandOfKind(TfrxReportSummary::StaticClass()));
        }
        if (FPage->EndlessHeight) {
            const TfrxReportPage& p = *FPage;
            FPages.ResizeCurrentPage(*FPage, p.LeftMargin * fr01cm + PageWidth() + p.RightMargin * fr01cm,
                                     PageHeight() + (p.TopMargin + p.BottomMargin) * fr01cm);
        }
    }
    if (auto* footer = static_cast<TfrxPageFooter*>(FindBandOfKind(TfrxPageFooter::StaticClass()))) {
        // The page footer sits at the page bottom. Its height is kept in LastFooterHeight only on
        // the last page, when it prints there.
        SetCurY(PageHeight() - footer->Height());
        LastFooterHeight = OnLastPage && footer->PrintOnLastPage && !InPageEnd ? footer->Height() : 0;
        PlaceFooterBand(footer);
    }
    // An overlay with PrintOnTop is drawn after everything else, from the page top.
    if (auto* overlay = static_cast<TfrxOverlay*>(FindBandOfKind(TfrxOverlay::StaticClass()));
        overlay && overlay->PrintOnTop) {
        SetCurY(0);
        PlaceFooterBand(overlay);
    }
    OnFirstPage = false;
}

void TfrxEngine::PlaceFooterBand(TfrxBand* band)
{
    try {
        FillBand(*band);
        if (band->Visible) {
            band->SetLeft(0);
            band->SetTop(CurY());
            auto* footer = dynamic_cast<TfrxPageFooter*>(band);
            if (footer && ((OnFirstPage && !footer->PrintOnFirstPage) ||
                           (OnLastPage && !footer->PrintOnLastPage && !InPageEnd))) {
                // Left out, its totals go on into the next page's footer.
                RestoreBand(*band);
                return;
            }
            // A footer already on this page is not added twice.
            if (!FPages.HasBandOnPage(*band))
                AddToOutput(*band);
            SetCurY(CurY() + band->Height());
        }
    } catch (...) {
        RestoreBandQuietly(*band);
        throw;
    }
    RestoreBand(*band);
    FAggregates.ResetForBand(*band);
}

void TfrxEngine::PlaceColumnFooter()
{
    TfrxBand* band = FindBandOfKind(TfrxColumnFooter::StaticClass());
    if (!band)
        return;
    try {
        FillBand(*band);
        if (band->Visible) {
            // The left edge is relative to the page offset.
            band->SetLeft(CurX() - PageOffsetX);
            band->SetTop(CurY());
            AddToOutput(*band);
            SetCurY(CurY() + band->Height());
        }
    } catch (...) {
        RestoreBandQuietly(*band);
        throw;
    }
    RestoreBand(*band);
    FAggregates.ResetForBand(*band);
}

// --- breaks ---

void TfrxEngine::NewColumn()
{
    // From the last column a new page is started instead.
    if (CurColumn() >= FPage->Columns()) {
        NewPage();
        return;
    }
    // A kept block is cut, Y falls back to the content left in the column, and the block is pasted
    // into the next column.
    if (Keeping) {
        CutKeepBlock();
        SetCurY(FPages.BottomOfContent(CurX()));
    }
    BandAtBreak = CurrentBand;
    PlaceColumnFooter();
    StartNextColumn();
    BandAtBreak = nullptr;
    if (Keeping)
        PasteKeepBlock();
    Keeping = false;
    HeaderKeep = false;
}

void TfrxEngine::StartNextColumn()
{
    SetCurColumn(CurColumn() + 1);
    long double mm = 0;
    // A column with no position entry starts at offset 0.
    if (CurColumn() - 1 < static_cast<int>(FPage->ColumnPositions.Count()))
        TextToFloat(FPage->ColumnPositions[static_cast<std::size_t>(CurColumn() - 1)], mm);
    const long double x = mm * fr01cm;
    SetCurY(ColumnTopY);
    for (std::size_t i = 0; i < HeaderList.Count(); ++i) {
        const TfrxHeaderListItem entry = HeaderList[i];
        // Page headers, the band that caused the break, keep-list entries, and all entries while a
        // header keeps with its block are not repeated.
        if (!entry.Band || IsPageHeader(entry.Band) || entry.Band == BandAtBreak || entry.IsInKeepList || HeaderKeep)
            continue;
        for (TfrxBand* b = entry.Band; b;) {
            {
                Scoped overflow(b->Overflow, true);
                try {
                    FillBand(*b);
                    if (b->Visible) {
                        b->SetLeft(entry.Left + x);
                        b->SetTop(CurY());
                        AddToOutput(*b);
                        SetCurY(CurY() + b->Height());
                    }
                } catch (...) {
                    RestoreBandQuietly(*b);
                    throw;
                }
                RestoreBand(*b);
            }
            // Each repeated header's child chain follows it, on the same visibility rule as
            // ShowBand.
            b = b->Visible || b->PrintChildIfInvisible ? b->Child.Get() : nullptr;
        }
    }
    SetCurX(PageOffsetX + x);
}

void TfrxEngine::NewPage()
{
    // A block that cannot fit below the headers of any page stays where it is.
    if (Keeping && KeepOwner &&
        CurY() - KeepStartY + KeepOwner->Height() > PageHeight() - FooterReserve() - HeaderListRoom()) {
        Keeping = false;
        FAggregates.EndHold();
    }
    TfrxBand* headerTakenOut = nullptr;
    if (Keeping) {
        const long double blockBottom = CurY();
        CutKeepBlock();
        SetCurY(FPages.BottomOfContent(0));
        // The header goes with the block instead of being repeated above it.
        if (IsDataBand(CurrentBand) && CurrentBand->HeaderBand && HeaderList.Contains(CurrentBand->HeaderBand) &&
            std::fabs(CurY() - blockBottom) >= kContentTolerance) {
            headerTakenOut = CurrentBand->HeaderBand;
            HeaderList.Remove(headerTakenOut);
        }
    }
    BandAtBreak = CurrentBand;
    FinishPage();
    // The finished endless page gets paper as tall as its content plus footers and margins.
    if (FPage->EndlessHeight) {
        const TfrxReportPage& p = *FPage;
        SetPagePaper(FPages.Count() - 1, PageWidth() / fr01cm + p.LeftMargin + p.RightMargin,
                     (FooterReserve() + CurY()) / fr01cm + p.TopMargin + p.BottomMargin);
    }
    StartNewOutputPage();
    BandAtBreak = nullptr;
    if (Keeping) {
        PasteKeepBlock();
        if (headerTakenOut)
            HeaderList.Add(headerTakenOut, PageOffsetX, false);
    }
    Keeping = false;
    HeaderKeep = false;
    KeepStartY = 0;
    AddPageOutlineEntry();
}

} // namespace orv
