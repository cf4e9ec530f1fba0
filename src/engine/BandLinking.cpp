/*
 * Links the bands of one orientation on a report page before a run. LinkBands first prepares each
 * band. That resets its links, rebuilds its dependency tree, binds a counting dataset, moves views
 * into vertical bands and cuts child loops. It then sorts the linkable bands by position into one
 * list. Three passes consume that list in a fixed order: group bands, then headers and footers,
 * then nested data bands. Each pass erases what it linked, so any band left at the end is reported
 * as misplaced. Problems are added to the report's errors; linking goes on.
 */
#include "engine/BandLinking.h"

#include "data/UserDataSet.h"
#include "engine/BandKinds.h"
#include "engine/DependencyTree.h"
#include "engine/EngineMessages.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/StringFormat.h"

#include <algorithm>
#include <list>
#include <set>

namespace orv {

namespace {

// Slack in page units for edge comparisons, so a view flush with a vertical band's edge still
// counts as inside it.
constexpr long double kTolerance = 0.0001;

using BandList = std::list<TfrxBand*>;

// Keeps template order, which later stable sorts rely on for bands at the same position.
std::vector<TfrxBand*> BandsOf(TfrxReportPage& page, bool vertical)
{
    std::vector<TfrxBand*> bands;
    for (TfrxComponent* c : page.Objects())
        if (auto* b = dynamic_cast<TfrxBand*>(c); b && b->Vertical == vertical)
            bands.push_back(b);
    return bands;
}

void ReportBand(TfrxReport& report, const char* message, const TfrxBand& band)
{
    report.AddError(std::string(message) + " " + band.Name());
}

// A child chain that comes back to a band already in it would be shown for
// ever; it is cut where it turns back.
void CutChildLoops(TfrxBand& band, TfrxReport& report)
{
    // The band itself is seeded so a chain leading back to its start is caught. For example, A→B→A
    // reports B→A and clears B's Child.
    std::set<const TfrxBand*> seen{&band};
    for (TfrxBand* b = &band; b->Child.Get();) {
        TfrxBand* next = b->Child.Get();
        if (!seen.insert(next).second) {
            report.AddError(Format(msg::ChildChainLoop, {b->Name(), next->Name()}));
            b->Child.Set(nullptr);
            return;
        }
        b = next;
    }
}

void BindRowCountDataSet(TfrxDataBand& band)
{
    // A band with its own dataset, or without a positive RowCount, is left alone. Otherwise the
    // counting dataset is made once, reused by later runs, and ends after RowCount records.
    if (band.DataSet() || band.RowCount <= 0)
        return;
    if (!band.RowCountDataSet)
        band.RowCountDataSet = std::make_unique<TfrxUserDataSet>(nullptr);
    band.RowCountDataSet->RangeEnd = reCount;
    band.RowCountDataSet->RangeEndCount = band.RowCount;
}

// Views of a horizontal band that lie across a vertical band belong to it:
// the vertical band repeats them per record.
void MoveViewsIntoVerticalBands(TfrxBand& band, const std::vector<TfrxBand*>& verticals)
{
    // Copied because the loop reparents views away from this band.
    const std::vector<TfrxComponent*> children = band.Objects();
    for (TfrxComponent* c : children) {
        auto* view = dynamic_cast<TfrxView*>(c);
        if (!view)
            continue;
        for (TfrxBand* vband : verticals) {
            // The view must lie wholly within the vertical band's horizontal span, give or take
            // the tolerance. The first such band takes it. Its Left becomes relative to that band:
            // a view at 120 over a band at 100 gets 20.
            if (view->Left() >= vband->Left() - kTolerance &&
                vband->Left() + vband->Width() + kTolerance >= view->Left() + view->Width()) {
                view->SetParent(vband);
                view->OriginalBand = &band;
                view->SetLeft(view->Left() - vband->Left());
                band.HostsVerticalBands = true;
                break;
            }
        }
    }
}

void PrepareBand(TfrxBand& band, bool vertical, const std::vector<TfrxBand*>& verticals, TfrxReport& report)
{
    // Resets every link the later passes set, so a second run starts clean. DependentViews is
    // cleared first because BuildDependencyTree does nothing while it is filled.
    band.DependentViews.clear();
    BuildDependencyTree(band);
    band.LinkedBands.clear();
    band.HeaderBand = band.FooterBand = nullptr;
    band.FirstGroup = nullptr;
    band.HostsVerticalBands = false;
    if (auto* data = dynamic_cast<TfrxDataBand*>(&band))
        BindRowCountDataSet(*data);
    if (!vertical && !IsOverlay(&band))
        MoveViewsIntoVerticalBands(band, verticals);
    CutChildLoops(band, report);
}

// Headers, footers, data bands and group bands, top to bottom (left to
// right for vertical bands); bands at the same place keep template order.
BandList SortedLinkableBands(const std::vector<TfrxBand*>& bands, bool vertical)
{
    std::vector<TfrxBand*> sorted;
    for (TfrxBand* b : bands) {
        // Only header through group footer kinds are linked here. Titles, summaries, page, child,
        // column and overlay bands stay out.
        const int kind = BandKindNumber(*b);
        if (kind >= bkHeader && kind <= bkGroupFooter)
            sorted.push_back(b);
    }
    // Bands at an equal Top (or Left) keep template order.
    std::stable_sort(sorted.begin(), sorted.end(), [vertical](const TfrxBand* a, const TfrxBand* b) {
        return vertical ? a->Left() < b->Left() : a->Top() < b->Top();
    });
    return BandList(sorted.begin(), sorted.end());
}

void LinkGroups(BandList& list, TfrxReport& report)
{
    // Each run of consecutive group headers is gathered under its first header. That first header
    // becomes the FirstGroup of the next data band after the run.
    for (auto it = list.begin(); it != list.end();) {
        auto* first = dynamic_cast<TfrxGroupHeader*>(*it);
        if (!first) {
            ++it;
            continue;
        }
        first->LinkedBands.clear();
        while (it != list.end() && IsGroupHeader(*it))
            first->LinkedBands.push_back(*it++);
        auto data = std::find_if(it, list.end(), [](TfrxBand* b) { return IsDataBand(b); });
        if (data != list.end())
            (*data)->FirstGroup = first;
        else
            ReportBand(report, msg::enUnconnGroup, *first);
    }
    // Each group footer pairs with the nearest earlier group header that has no footer yet, and
    // both leave the list.
    for (auto it = list.begin(); it != list.end();) {
        if (!dynamic_cast<TfrxGroupFooter*>(*it)) {
            ++it;
            continue;
        }
        auto header = std::find_if(std::make_reverse_iterator(it), list.rend(),
                                   [](TfrxBand* b) { return IsGroupHeader(b) && !b->FooterBand; });
        if (header == list.rend()) {
            ++it;
            continue;
        }
        (*header)->FooterBand = *it;
        // base() points one past the found header, hence prev. Erasing from a list leaves the
        // footer's iterator valid.
        list.erase(std::prev(header.base()));
        it = list.erase(it);
    }
    // Group headers drop out silently, since the first pass already reported unconnected ones. A
    // group footer still here found no header before it.
    for (auto it = list.begin(); it != list.end();) {
        if (IsGroupHeader(*it)) {
            it = list.erase(it);
        } else if (dynamic_cast<TfrxGroupFooter*>(*it)) {
            ReportBand(report, msg::enUnconnGFooter, **it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// A data band takes the header right before it and the footer right after
// it. The deepest bands go first, so that a master's footer that follows
// its details (and their footers) is found after them.
void LinkHeadersFooters(BandList& list, TfrxReport& report)
{
    // Deepest kind first. In Header, Master, Detail, Footer, Footer, the detail (7) takes the
    // first footer. The master (6) then gets the header before it, skips the detail and takes the
    // second footer.
    std::vector<TfrxBand*> data;
    for (TfrxBand* b : list)
        if (IsDataBand(b))
            data.push_back(b);
    std::stable_sort(data.begin(), data.end(),
                     [](const TfrxBand* a, const TfrxBand* b) { return BandKindNumber(*a) > BandKindNumber(*b); });
    for (TfrxBand* band : data) {
        const auto it = std::find(list.begin(), list.end(), band);
        // The band's position is taken before any erase; list erasure does not move it.
        if (it != list.begin() && IsHeader(*std::prev(it))) {
            band->HeaderBand = *std::prev(it);
            list.erase(std::prev(it));
        }
        auto next = std::next(it);
        // Deeper data bands between the band and its footer are passed over.
        while (next != list.end() && IsDataBand(*next) && BandKindNumber(**next) > BandKindNumber(*band))
            ++next;
        if (next != list.end() && dynamic_cast<TfrxFooter*>(*next)) {
            band->FooterBand = *next;
            list.erase(next);
        }
    }
    // Any header or footer still listed matched no data band.
    for (auto it = list.begin(); it != list.end();) {
        if (IsHeader(*it) || dynamic_cast<TfrxFooter*>(*it)) {
            ReportBand(report, msg::enUnconnHeader, **it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// Nests the bands one kind below `owner` that follow it, up to the next band
// of its own kind or above; bands two kinds below are passed over. Gives
// where it stopped.
BandList::iterator NestBands(TfrxDataBand& owner, BandList& list, BandList::iterator it)
{
    const int kind = BandKindNumber(owner);
    // Data band 6 is the deepest kind and nests nothing.
    if (kind >= bkDataBand6)
        return it;
    while (it != list.end()) {
        const int k = BandKindNumber(**it);
        if (k <= kind)
            return it;
        // A band two or more kinds below is skipped and stays in the list, so it ends up reported
        // as misplaced.
        if (k != kind + 1) {
            ++it;
            continue;
        }
        auto* nested = static_cast<TfrxDataBand*>(*it);
        it = list.erase(it);
        // A band without a dataset is still removed and its own details are nested under it, but
        // it is not linked to the owner.
        if (BandDataSet(*nested))
            owner.LinkedBands.push_back(nested);
        it = NestBands(*nested, list, it);
    }
    return it;
}

void LinkNestedBands(BandList& list, std::vector<TfrxDataBand*>& top)
{
    // Each master starts a tree; one without a dataset is left out of top but still takes its
    // details. Data bands before the first master stay in the list.
    for (auto it = list.begin(); it != list.end();) {
        auto* master = dynamic_cast<TfrxMasterData*>(*it);
        if (!master) {
            ++it;
            continue;
        }
        it = list.erase(it);
        if (BandDataSet(*master))
            top.push_back(master);
        it = NestBands(*master, list, it);
    }
}

} // namespace

TfrxDataSet* BandDataSet(const TfrxDataBand& band)
{
    // The counting dataset counts only while RowCount is positive, even when it exists from an
    // earlier run.
    if (TfrxDataSet* ds = band.DataSet())
        return ds;
    return band.RowCount > 0 ? band.RowCountDataSet.get() : nullptr;
}

void LinkBands(TfrxReportPage& page, bool vertical, TfrxReport& report)
{
    // Children are aligned before any position is read.
    page.AlignChildren();
    std::vector<TfrxDataBand*>& top = vertical ? page.TopVerticalBands : page.TopDataBands;
    top.clear();
    const std::vector<TfrxBand*> bands = BandsOf(page, vertical);
    // Only horizontal linking moves views, so only it needs the vertical bands.
    const std::vector<TfrxBand*> verticals = vertical ? std::vector<TfrxBand*>{} : BandsOf(page, true);
    for (TfrxBand* band : bands)
        PrepareBand(*band, vertical, verticals, report);

    BandList list = SortedLinkableBands(bands, vertical);
    LinkGroups(list, report);
    LinkHeadersFooters(list, report);
    LinkNestedBands(list, top);
    // Left over: bands no pass could link, such as a detail band with no master before it.
    for (TfrxBand* band : list)
        ReportBand(report, msg::enBandPos, *band);
}

} // namespace orv
