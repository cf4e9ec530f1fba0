// TfrxEngine: vertical bands, which lay their records out from left to
// right across a horizontal host band: the host's views that lie inside a
// vertical band are repeated per record, and a host wider than the page
// goes out on as many pages side by side as it needs.
#include "engine/Engine.h"

#include "engine/BandKinds.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Views.h"

#include <utility>

namespace orv {

void TfrxEngine::PrepareVerticalBands(TfrxBand& host)
{
    FVerticalSavedX = CurX();
    FReport.CurrentObjectName = host.Name();
    host.BeforeOutput();
    FireBeforePrint(host, host.OnBeforePrint);
    host.OwnObjectCount = static_cast<int>(host.Objects().size());
    SetCurVColumn(0);
    VerticalHost = &host;
    VerticalHeaders.Clear();
    VerticalPageStarts.assign(1, host.OwnObjectCount);
    SetCurX(0);
    const int line = CurrentLine, lineThrough = CurrentLineThrough;
    WalkVerticalBands(*FPage);
    SetCurX(0);
    CurrentLine = line;
    CurrentLineThrough = lineThrough;
    SetAppendMode(true);
}

void TfrxEngine::WalkVerticalBands(TfrxComponent& owner)
{
    const bool walking = FWalkingVertical;
    FWalkingVertical = true;
    try {
        WalkDataBands(owner);
    } catch (...) {
        FWalkingVertical = walking;
        throw;
    }
    FWalkingVertical = walking;
}

void TfrxEngine::PlaceVerticalBand(TfrxBand& band)
{
    TfrxBand* host = VerticalHost;
    if (!host || !band.Visible)
        return;
    const long double width = band.Width();
    // A band wider than the page is placed at the page's left edge anyway.
    if (CurX() + width > PageWidth() && CurX() > 0) {
        if (FPage->EndlessWidth) {
            SetPageWidth(PageWidth() + width);
        } else {
            VerticalPageStarts.push_back(static_cast<int>(host->Objects().size()));
            SetCurX(0);
            for (std::size_t i = 0; i < VerticalHeaders.Count(); ++i)
                if (VerticalHeaders[i].Band != &band)
                    PlaceVerticalBand(*VerticalHeaders[i].Band);
        }
    }
    // While a vertical data record fills, CurVColumn is its column (from
    // 1): the column its totals accumulate in and the one footer cells read.
    const bool record = IsDataBand(&band);
    if (record)
        SetCurVColumn(CurVColumn() + 1);
    for (TfrxComponent* c : std::vector<TfrxComponent*>(band.Objects())) {
        auto* v = dynamic_cast<TfrxView*>(c);
        if (!v || v->OriginalBand != host)
            continue;
        FReport.CurrentObjectName = v->Name();
        v->BeforeOutput();
        FireBeforePrint(*v, v->OnBeforePrint);
        if (v->Visible) {
            // Its aggregate calls give the totals of the band that prints them.
            TfrxBand* const filling = std::exchange(CurrentBand, AggregatePrintBand(*v));
            try {
                v->FetchData();
            } catch (...) {
                CurrentBand = filling;
                throw;
            }
            CurrentBand = filling;
        }
        auto* copy = static_cast<TfrxView*>(v->ClassInfo().Create(host));
        copy->Assign(*v);
        copy->SetLeft(CurX() + v->Left());
        FireAfterPrint(*v, v->OnAfterPrint);
        v->AfterOutput();
    }
    SetCurX(CurX() + width);
    if (record)
        FAggregates.Accumulate(*host, CurVColumn());
    if (dynamic_cast<TfrxFooter*>(&band) || dynamic_cast<TfrxGroupFooter*>(&band))
        FAggregates.ResetForBand(band);
}

void TfrxEngine::EmitVerticalPages(TfrxBand& host)
{
    const std::vector<int> starts = VerticalPageStarts;
    if (starts.size() <= 1) {
        AddToOutput(host);
        SetCurX(FVerticalSavedX);
        return;
    }
    const int startPage = FPages.CurrentPageIndex();
    const long double y = CurY();
    const bool append = (FPages.PageAppendMode() == TfrxPageAppendMode::Append);
    const auto& objects = host.Objects();
    std::vector<bool> shown;
    for (std::size_t j = static_cast<std::size_t>(host.OwnObjectCount); j < objects.size(); ++j)
        shown.push_back(objects[j]->Visible);
    for (std::size_t part = 0; part < starts.size(); ++part) {
        const std::size_t from = static_cast<std::size_t>(starts[part]);
        const std::size_t to = part + 1 < starts.size() ? static_cast<std::size_t>(starts[part + 1]) : objects.size();
        for (std::size_t j = static_cast<std::size_t>(host.OwnObjectCount); j < objects.size(); ++j)
            objects[j]->Visible = j >= from && j < to && shown[j - static_cast<std::size_t>(host.OwnObjectCount)];
        host.SetTop(CurY());
        AddToOutput(host);
        SetAppendMode(false);
        if (part + 1 < starts.size()) {
            SuppressHeaders = true;
            NewPage();
            SuppressHeaders = false;
        } else {
            FinishPage();
        }
    }
    for (std::size_t j = static_cast<std::size_t>(host.OwnObjectCount); j < objects.size(); ++j)
        objects[j]->Visible = shown[j - static_cast<std::size_t>(host.OwnObjectCount)];
    host.SetTop(y);
    FPages.SetCurrentPageIndex(startPage);
    SetCurX(FVerticalSavedX);
    SetCurY(y);
    SetAppendMode(append);
}

} // namespace orv
