// TfrxEngine: report pages, output pages and page columns: the page
// sequence of one report page copy, the headers at the top of each output
// page, the footers, summary and overlays at its end, and the breaks.
#include "engine/Engine.h"

#include "data/DataSet.h"
#include "engine/BandKinds.h"
#include "engine/PreparedOutput.h"
#include "model/Bands.h"
#include "model/ModelText.h"
#include "model/Pages.h"
#include "model/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"

#include <cmath>

namespace orv {

namespace {

constexpr long double kEndlessFreeSpace = 1000000;
constexpr long double kContentTolerance = 0.0001;

// Keeps a value for the lifetime of this object and puts the old one back.
template <class T>
class Scoped {
public:
    Scoped(T& target, T value) : FTarget(target), FOld(target) { FTarget = value; }
    ~Scoped() { FTarget = FOld; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& FTarget;
    T FOld;
};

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
    if (FPage && FPage->EndlessHeight)
        return FooterReserve() + CurY;
    return FPageHeight;
}

long double TfrxEngine::FooterReserve() const
{
    long double h = 0;
    if (const TfrxBand* b = FindBandOfKind(TfrxColumnFooter::StaticClass()))
        h += b->Height();
    if (const TfrxBand* b = FindBandOfKind(TfrxPageFooter::StaticClass()))
        h += b->Height();
    return h;
}

long double TfrxEngine::HeaderReserve() const
{
    return ChainHeight(FindBandOfKind(TfrxColumnHeader::StaticClass())) +
           ChainHeight(FindBandOfKind(TfrxPageHeader::StaticClass()));
}

long double TfrxEngine::FreeSpace() const
{
    if (FPage && FPage->EndlessHeight)
        return kEndlessFreeSpace;
    if (LastFooterHeight != 0)
        return PageHeight() - LastFooterHeight - CurY;
    return PageHeight() - FooterReserve() - CurY;
}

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
    auto& list = const_cast<TfrxHeaderList&>(HeaderList);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TfrxHeaderListItem& e = list[i];
        if (!e.Band || e.IsInKeepList || IsReportTitle(e.Band) || (IsHeader(e.Band) && HeaderKeep))
            continue;
        h += ChainHeight(e.Band);
    }
    return h;
}

// --- a report page ---

void TfrxEngine::BuildPage(TfrxReportPage& page)
{
    if (page.HostSubreport) {
        WalkDataBands(page);
        return;
    }
    FPage = &page;
    FirstBandPending = true;
    FReport.FireScriptEvent(&page, page.OnBeforePrint, false);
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
    if (!FReport.EngineOptions.PrintIfEmpty && !HasPrintableData(page, false))
        return;
    StartPageSequence(page);
    PlacePageObjects(page);
    if (FReport.OnManualBuild)
        FReport.OnManualBuild(page);
    else if (!page.OnManualBuild.empty())
        FReport.FireScriptEvent(&page, page.OnManualBuild, false);
    else
        WalkDataBands(page);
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
    const long double width = p.EndlessWidth ? p.LeftMargin * fr01cm + PageWidth + p.RightMargin * fr01cm
                                             : p.PaperWidth() * fr01cm;
    long double height = p.PaperHeight() * fr01cm;
    if (p.EndlessHeight) {
        FPageHeight = FooterReserve() + CurY;
        height = FPageHeight + (p.TopMargin + p.BottomMargin) * fr01cm;
    }
    FOutput.ResizeCurrentPage(p, width, height);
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
    band.SetWidth(PageWidth);
    band.SetHeight(FPageHeight);
    std::vector<std::size_t> places;
    for (TfrxComponent* v : views) {
        const auto& siblings = page.Objects();
        places.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), v) - siblings.begin()));
        v->SetParent(&band);
    }
    const long double y = CurY;
    const auto giveBack = [&] {
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->SetParent(&page);
            page.MoveChild(views[i], places[i]);
        }
        CurY = y;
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
    HeaderList.Add(page.TitleBeforeHeader ? title : header, 0, false);
    HeaderList.Add(page.TitleBeforeHeader ? header : title, 0, false);
    FPageHeight = page.PaperHeight() * fr01cm - page.TopMargin * fr01cm - page.BottomMargin * fr01cm;
    PageWidth = page.PaperWidth() * fr01cm - page.LeftMargin * fr01cm - page.RightMargin * fr01cm;
    CurX = CurY = PageOffsetX = 0;
    CurColumn = 1;
    VerticalHost = nullptr;
    OnFirstPage = true;
    OnLastPage = false;
    FOutput.OutlineLevelRoot();
    if (page.ResetPageNumbers)
        FOutput.RestartLogicalNumbering();
    if (FOutput.Count() > 0 && page.PrintOnPreviousPage) {
        FOutput.SetCurrentPageIndex(FOutput.Count() - 1);
        CurY = FOutput.BottomOfContent(0);
        HeaderList.Remove(title);
        ShowBand(title);
    } else {
        StartNewOutputPage();
    }
    if (FirstReportPage)
        FOutput.SetReportFirstPage(FOutput.CurrentPageIndex());
    ColumnTopY = CurY;
    TfrxBand* columnHeader = FindBandOfKind(TfrxColumnHeader::StaticClass());
    ShowBand(columnHeader);
    HeaderList.Add(columnHeader, 0, false);
    HeaderList.Remove(title);
    AddPageOutlineEntry();
}

void TfrxEngine::StartNewOutputPage()
{
    LastFooterHeight = 0;
    FOutput.AppendPage(*FPage);
    CurY = 0;
    if (auto* overlay = static_cast<TfrxOverlay*>(FindBandOfKind(TfrxOverlay::StaticClass()));
        overlay && !overlay->PrintOnTop) {
        ShowBand(overlay);
        CurY = 0;
    }
    ColumnTopY = 0;
    const long double x = CurX;
    for (std::size_t i = 0; i < HeaderList.Count(); ++i)
        ShowHeaderListEntry(HeaderList[i]);
    CurX = x;
}

void TfrxEngine::ShowHeaderListEntry(TfrxHeaderListItem& entry)
{
    CurX = entry.Left;
    TfrxBand* band = entry.Band;
    if (!band || band == BreakingBand)
        return;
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
        Scoped pageStart(InPageStart, true);
        Scoped inHeader(InPageHeader, pageHeader);
        if (IsReportTitle(band))
            entry.Band = nullptr;
        ShowBand(band);
    }
    if (pageHeader)
        ColumnTopY = band->PlacedHeight;
    if (FirstBandPending && IsReportTitle(band))
        TitleShown = true;
}

// --- the end of an output page ---

void TfrxEngine::FinishPage()
{
    if (!InPageEnd)
        PlaceColumnFooter();
    if (!OnLastPage) {
        CurX = PageOffsetX;
        CurColumn = 1;
    }
    if (OnLastPage && !InPageEnd) {
        {
            Scoped pageEnd(InPageEnd, true);
            ShowBand(FindBandOfKind(TfrxReportSummary::StaticClass()));
        }
        if (FPage->EndlessHeight) {
            const TfrxReportPage& p = *FPage;
            FOutput.ResizeCurrentPage(*FPage, p.LeftMargin * fr01cm + PageWidth + p.RightMargin * fr01cm,
                                      PageHeight() + (p.TopMargin + p.BottomMargin) * fr01cm);
        }
    }
    if (auto* footer = static_cast<TfrxPageFooter*>(FindBandOfKind(TfrxPageFooter::StaticClass()))) {
        CurY = PageHeight() - footer->Height();
        LastFooterHeight = OnLastPage && footer->PrintOnLastPage && !InPageEnd ? footer->Height() : 0;
        PlaceFooterBand(footer);
    }
    if (auto* overlay = static_cast<TfrxOverlay*>(FindBandOfKind(TfrxOverlay::StaticClass()));
        overlay && overlay->PrintOnTop) {
        CurY = 0;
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
            band->SetTop(CurY);
            auto* footer = dynamic_cast<TfrxPageFooter*>(band);
            if (footer && ((OnFirstPage && !footer->PrintOnFirstPage) ||
                           (OnLastPage && !footer->PrintOnLastPage && !InPageEnd))) {
                // Left out, its totals go on into the next page's footer.
                RestoreBand(*band);
                return;
            }
            if (!FOutput.HasBandOnPage(*band))
                AddToOutput(*band);
            CurY += band->Height();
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
            band->SetLeft(CurX - PageOffsetX);
            band->SetTop(CurY);
            AddToOutput(*band);
            CurY += band->Height();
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
    if (CurColumn >= FPage->Columns()) {
        NewPage();
        return;
    }
    if (Keeping) {
        CutKeepBlock();
        CurY = FOutput.BottomOfContent(CurX);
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
    CurColumn += 1;
    long double mm = 0;
    if (CurColumn - 1 < static_cast<int>(FPage->ColumnPositions.Count()))
        TextToFloat(FPage->ColumnPositions[static_cast<std::size_t>(CurColumn - 1)], mm);
    const long double x = mm * fr01cm;
    CurY = ColumnTopY;
    for (std::size_t i = 0; i < HeaderList.Count(); ++i) {
        const TfrxHeaderListItem entry = HeaderList[i];
        if (!entry.Band || IsPageHeader(entry.Band) || entry.Band == BandAtBreak || entry.IsInKeepList || HeaderKeep)
            continue;
        for (TfrxBand* b = entry.Band; b;) {
            {
                Scoped overflow(b->Overflow, true);
                try {
                    FillBand(*b);
                    if (b->Visible) {
                        b->SetLeft(entry.Left + x);
                        b->SetTop(CurY);
                        AddToOutput(*b);
                        CurY += b->Height();
                    }
                } catch (...) {
                    RestoreBandQuietly(*b);
                    throw;
                }
                RestoreBand(*b);
            }
            b = b->Visible || b->PrintChildIfInvisible ? b->Child.Get() : nullptr;
        }
    }
    CurX = PageOffsetX + x;
}

void TfrxEngine::NewPage()
{
    // A block that cannot fit below the headers of any page stays where it is.
    if (Keeping && KeepOwner &&
        CurY - KeepStartY + KeepOwner->Height() > PageHeight() - FooterReserve() - HeaderListRoom()) {
        Keeping = false;
        FAggregates.EndHold();
    }
    TfrxBand* headerTakenOut = nullptr;
    if (Keeping) {
        const long double blockBottom = CurY;
        CutKeepBlock();
        CurY = FOutput.BottomOfContent(0);
        // The header goes with the block instead of being repeated above it.
        if (IsDataBand(CurrentBand) && CurrentBand->HeaderBand && HeaderList.Contains(CurrentBand->HeaderBand) &&
            std::fabs(CurY - blockBottom) >= kContentTolerance) {
            headerTakenOut = CurrentBand->HeaderBand;
            HeaderList.Remove(headerTakenOut);
        }
    }
    BandAtBreak = CurrentBand;
    FinishPage();
    if (FPage->EndlessHeight) {
        const TfrxReportPage& p = *FPage;
        FOutput.SetPagePaper(FOutput.Count() - 1, PageWidth / fr01cm + p.LeftMargin + p.RightMargin,
                             (FooterReserve() + CurY) / fr01cm + p.TopMargin + p.BottomMargin);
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
