// TfrxEngine: a band that does not fit goes out in parts, each part holding
// the views (and the pieces of stretchable views) that fit the room left,
// the rest continuing at the top of the next column or page.
#include "engine/Engine.h"

#include "engine/EngineMessages.h"
#include "model/Bands.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "platform/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace orv {

namespace {

constexpr long double kTolerance = 0.0001;

bool OverlapHorizontally(const TfrxView& a, const TfrxView& b)
{
    return a.Left() < b.Left() + b.Width() - kTolerance && a.Left() + a.Width() > b.Left() + kTolerance;
}

// One split in progress: the views still to go and what is left of each
// stretchable view.
struct SplitState {
    std::vector<TfrxView*> pending;
    std::vector<TfrxView*> part; // what the current part shows
    std::map<TfrxView*, long double> partHeight;
    std::map<TfrxView*, long double> rememberedTop;
    std::set<TfrxView*> pushed; // already pushed down in the current part
    bool anythingOut = false;   // a view was split or output already
    bool freshColumn = false;   // the current part starts a new column or page

    void Done(TfrxView* v) { pending.erase(std::remove(pending.begin(), pending.end(), v), pending.end()); }
    void Show(TfrxView* v) { part.push_back(v); }
};

// Pending views at or below `bottom` that share width with `v` move down,
// each once per part.
void PushBelow(SplitState& st, const TfrxView& v, long double bottom, long double by)
{
    for (TfrxView* p : st.pending)
        if (p != &v && p->Top() >= bottom - kTolerance && OverlapHorizontally(*p, v) && st.pushed.insert(p).second)
            p->SetTop(p->Top() + by);
}

// A stretchable view keeps what fits in the room and goes on in the next part.
void LayOutStretchable(SplitState& st, TfrxStretcheable& v, long double free)
{
    st.rememberedTop[&v] = v.Top();
    const long double full = st.partHeight[&v];
    v.SetHeight(free - v.Top());
    long double leftover = 0;
    if (v.Top() < free)
        leftover = v.TakePart();
    const bool more = v.HasMoreData();
    if (free >= v.Top() + full && !more) {
        v.SetHeight(full);
        st.Show(&v);
        st.Done(&v);
        st.anythingOut = true;
        return;
    }
    if (v.Top() >= free)
        return;
    PushBelow(st, v, free, leftover);
    if (std::fabs(leftover - v.Height()) < kTolerance) {
        // Not one line fitted: the whole view starts the next part.
        v.SetTop(free);
        return;
    }
    st.Show(&v);
    st.partHeight[&v] = full - (v.Height() - leftover);
    st.anythingOut = true;
}

void LayOutFixed(SplitState& st, TfrxView& v, long double free, long double pageRoom)
{
    if (v.Height() > pageRoom) {
        st.Show(&v);
        st.Done(&v);
        st.anythingOut = true;
    } else if (v.Top() < free) {
        PushBelow(st, v, v.Top() + v.Height(), free - v.Top());
        v.SetTop(free);
    }
}

void LayOutPart(SplitState& st, long double free, long double pageRoom)
{
    st.pushed.clear();
    for (TfrxView* v : std::vector<TfrxView*>(st.pending)) {
        if (auto* s = dynamic_cast<TfrxStretcheable*>(v))
            LayOutStretchable(st, *s, free);
        else
            LayOutFixed(st, *v, free, pageRoom);
    }
}

// A part that placed nothing at the top of a fresh column would be followed
// by the same part for ever: the highest pending view goes out whole,
// clipped to the room.
void ForceProgress(SplitState& st, long double free)
{
    auto top = std::min_element(st.pending.begin(), st.pending.end(),
                                [](const TfrxView* a, const TfrxView* b) { return a->Top() < b->Top(); });
    TfrxView* v = *top;
    if (v->Top() >= free)
        v->SetTop(0);
    if (auto* s = dynamic_cast<TfrxStretcheable*>(v)) {
        s->SetHeight(st.partHeight[v]);
        s->TakePart();
    }
    v->SetHeight(free - v->Top());
    st.Show(v);
    st.Done(v);
    st.anythingOut = true;
}

// The band shows the views of the part, as high as the lowest of them.
void SizePart(TfrxBand& band, const SplitState& st, const std::map<TfrxView*, bool>& visible)
{
    for (TfrxComponent* c : band.Objects())
        if (auto* v = dynamic_cast<TfrxView*>(c); v && visible.count(v))
            v->Visible = false;
    long double bottom = 0;
    for (TfrxView* v : st.part) {
        v->Visible = visible.at(v);
        bottom = std::max(bottom, v->Top() + v->Height());
    }
    band.SetHeight(bottom);
    if (!st.pending.empty())
        return;
    for (TfrxView* v : st.part) {
        if (v->Align == baBottom)
            v->SetTop(bottom - v->Height());
        if (auto* s = dynamic_cast<TfrxStretcheable*>(v); s && s->StretchMode == smMaxHeight)
            s->SetHeight(bottom - s->Top());
    }
}

void PrepareNextPart(SplitState& st, long double free)
{
    st.part.clear();
    for (TfrxView* v : st.pending) {
        v->SetTop(v->Top() - free);
        auto* s = dynamic_cast<TfrxStretcheable*>(v);
        if (!s)
            continue;
        if (!st.anythingOut)
            s->SetTop(st.rememberedTop[v]);
        if (s->Top() < 0)
            s->SetTop(0);
        s->SetHeight(st.partHeight[v]);
    }
}

} // namespace

void TfrxEngine::SplitBand(TfrxBand& band, bool fresh)
{
    SplitState st;
    st.freshColumn = fresh;
    // Views stay on the band; a part shows only its own ones.
    std::map<TfrxView*, bool> visible;
    for (TfrxComponent* c : band.Objects()) {
        auto* v = dynamic_cast<TfrxView*>(c);
        if (!v)
            continue;
        visible[v] = v->Visible;
        if (dynamic_cast<TfrxSubreport*>(v))
            continue;
        st.pending.push_back(v);
        if (auto* s = dynamic_cast<TfrxStretcheable*>(v)) {
            s->BeginParts();
            st.partHeight[v] = v->Height();
        }
    }
    const auto giveBack = [&visible] {
        for (auto& [v, shown] : visible)
            v->Visible = shown;
    };
    try {
        long double free = FreeSpace();
        while (!st.pending.empty() && !FReport.Terminated) {
            if (st.freshColumn && free <= kTolerance)
                throw Exception(Format(msg::NoRoomForBand, {band.Name()}));
            LayOutPart(st, free, PageHeight() - FooterReserve());
            if (st.part.empty() && st.freshColumn && !st.pending.empty())
                ForceProgress(st, free);
            SizePart(band, st, visible);
            band.SetLeft(CurX());
            band.SetTop(CurY());
            AddToOutput(band);
            SetCurY(CurY() + band.Height());
            CurrentBand = &band;
            st.freshColumn = !st.pending.empty();
            if (st.freshColumn)
                NewColumn();
            PrepareNextPart(st, free);
            free = FreeSpace();
        }
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

} // namespace orv
