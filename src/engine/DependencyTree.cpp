/*
 * Works out which views of a band move down when others above them grow. BuildDependencyTree boxes
 * each view in page coordinates and sorts the boxes top-down behind a root box above the band. It
 * links each pair where the lower box hangs under the upper one with no separator between them;
 * links from the root go into the band's DependentViews. MoveDependents needs that tree. It visits
 * views parents-first, moves each by what its parents pass on as its ShiftMode says, and uses up
 * every GrowBy.
 */
#include "engine/DependencyTree.h"

#include "model/Bands.h"
#include "model/Views.h"

#include <algorithm>
#include <map>
#include <vector>

namespace orv {

namespace {

constexpr long double kTolerance = 0.0001;
// The stand-in for the band's top edge sits this far above the band.
constexpr long double kRootOffset = 2;

struct Box {
    TfrxReportComponent* view; // none for the band's top edge
    long double left, top, right, bottom;
};

bool OverlapVertically(const Box& a, const Box& b)
{
    return a.top < b.bottom - kTolerance && a.bottom > b.top + kTolerance;
}

bool OverlapHorizontally(long double aLeft, long double aRight, long double bLeft, long double bRight)
{
    return aLeft < bRight - kTolerance && aRight > bLeft + kTolerance;
}

std::vector<Box> SortedBoxes(TfrxBand& band)
{
    std::vector<Box> boxes;
    for (TfrxComponent* c : band.Objects())
        if (auto* v = dynamic_cast<TfrxView*>(c)) {
            const long double left = band.Left() + v->Left(), top = band.Top() + v->Top();
            boxes.push_back({v, left, top, left + v->Width(), top + v->Height()});
        }
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    // The root box ends one unit above the band, so it lies above every view without overlapping
    // any vertically.
    const long double rootTop = band.Top() - kRootOffset;
    boxes.insert(boxes.begin(), Box{nullptr, 0, rootTop, band.Width(), rootTop + 1});
    return boxes;
}

// j hangs below i unless a box between them separates them over their
// common width.
bool DependsOn(const std::vector<Box>& boxes, std::size_t i, std::size_t j)
{
    const Box& a = boxes[i];
    const Box& b = boxes[j];
    // Boxes that overlap in height, do not start lower, or share no width never link. A box
    // between them in sorted order that is clear of both in height and crosses their common width
    // separates them.
    if (OverlapVertically(a, b) || !(a.top < b.top) || !OverlapHorizontally(a.left, a.right, b.left, b.right))
        return false;
    const long double commonLeft = std::max(a.left, b.left), commonRight = std::min(a.right, b.right);
    for (std::size_t k = i + 1; k < j; ++k) {
        const Box& m = boxes[k];
        if (!OverlapVertically(m, a) && !OverlapVertically(m, b) &&
            OverlapHorizontally(m.left, m.right, commonLeft, commonRight))
            return false;
    }
    return true;
}

// Views reachable from the band, each after every view it depends on.
void Order(TfrxReportComponent& from, std::map<TfrxReportComponent*, bool>& seen,
           std::vector<TfrxReportComponent*>& out)
{
    // seen keeps a view with two parents from being listed twice. Post-order puts each view after
    // its descendants, so the reversed list has parents first.
    for (TfrxReportComponent* child : from.DependentViews) {
        if (seen[child])
            continue;
        seen[child] = true;
        Order(*child, seen, out);
        out.push_back(child);
    }
}

} // namespace

void BuildDependencyTree(TfrxBand& band)
{
    // A built tree is kept; PrepareBand clears DependentViews to force a rebuild.
    if (!band.DependentViews.empty())
        return;
    const std::vector<Box> boxes = SortedBoxes(band);
    for (const Box& b : boxes)
        if (b.view)
            b.view->DependentViews.clear();
    std::vector<TfrxReportComponent*> root;
    // Every pair is tested, so a view can have several parents and several children.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (DependsOn(boxes, i, j))
                (i == 0 ? root : boxes[i].view->DependentViews).push_back(boxes[j].view);
    band.DependentViews = std::move(root);
}

void MoveDependents(TfrxBand& band)
{
    std::map<TfrxReportComponent*, bool> seen;
    std::vector<TfrxReportComponent*> order;
    Order(band, seen, order);
    std::reverse(order.begin(), order.end());

    // What each view passes on to the views below it, and who pushes whom.
    std::map<TfrxReportComponent*, long double> passed{{&band, 0}};
    std::map<TfrxReportComponent*, std::vector<TfrxReportComponent*>> parents;
    for (TfrxReportComponent* c : band.DependentViews)
        parents[c].push_back(&band);
    for (TfrxReportComponent* v : order)
        for (TfrxReportComponent* c : v->DependentViews)
            parents[c].push_back(v);

    for (TfrxReportComponent* v : order) {
        auto* view = static_cast<TfrxView*>(v);
        long double move = 0, shift = 0;
        for (TfrxReportComponent* p : parents[v]) {
            const long double s = passed[p];
            // smAlways moves by the most any parent passes and passes that on. smDontShift stays
            // but still passes it down. smWhenOverlapped moves just enough to clear a parent's
            // already moved bottom: parent bottom 50 and view top 40 move it 10, and only that
            // move is passed.
            switch (view->ShiftMode) {
            case smAlways:
                move = std::max(move, s);
                shift = std::max(shift, s);
                break;
            case smDontShift:
                shift = std::max(shift, s);
                break;
            case smWhenOverlapped:
                if (p != &band && view->Top() < p->Top() + p->Height())
                    move = std::max(move, p->Top() + p->Height() - view->Top());
                break;
            }
        }
        if (view->ShiftMode == smWhenOverlapped)
            shift = move;
        view->SetTop(view->Top() + move);
        // Its own growth adds to what it passes. GrowBy is then reset, so a second call gets
        // nothing more from it.
        passed[v] = shift + view->GrowBy;
        view->GrowBy = 0;
    }
}

} // namespace orv
