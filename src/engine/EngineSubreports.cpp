// TfrxEngine: sub-reports: another report page run at the place of a
// sub-report view, either continuing the output from there (the engine goes
// on below the one that reached furthest) or collected into the host band.
#include "engine/Engine.h"

#include "engine/EngineMessages.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/StringFormat.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace orv {

namespace {

// onParent picks the sub-reports collected into the band (true) or those continuing the output
// (false); hidden ones are left out either way.
std::vector<TfrxSubreport*> Subreports(const TfrxBand& band, bool onParent)
{
    std::vector<TfrxSubreport*> subs;
    for (TfrxComponent* c : band.Objects())
        if (auto* s = dynamic_cast<TfrxSubreport*>(c); s && s->Visible && s->PrintOnParent == onParent)
            subs.push_back(s);
    return subs;
}

// A copy of a component of the same class with the same published values.
template <class T>
T* CopyOf(T& source, TComponent* owner)
{
    // Creating through the class info gives the copy the runtime class of source, not just T.
    auto* copy = static_cast<T*>(source.ClassInfo().Create(owner));
    copy->Assign(source);
    return copy;
}

} // namespace

void TfrxEngine::RunSubreportPage(TfrxSubreport& subreport)
{
    TfrxReportPage* page = subreport.SubreportPage();
    if (!page)
        return;
    // FSubreportPages is the stack of sub-report pages in progress; meeting one again, or the page
    // the engine is running now, would repeat for ever, so it throws.
    if (page == FPage || std::find(FSubreportPages.begin(), FSubreportPages.end(), page) != FSubreportPages.end())
        throw Exception(Format(msg::SubreportLoop, {subreport.Name(), page->Name()}));
    FSubreportPages.push_back(page);
    try {
        BuildPage(*page);
    } catch (...) {
        // Popped on both paths so a thrown error leaves the stack as it was.
        FSubreportPages.pop_back();
        throw;
    }
    FSubreportPages.pop_back();
}

void TfrxEngine::RenderSubreports(TfrxBand& band, long double left, long double top)
{
    const std::vector<TfrxSubreport*> subs = Subreports(band, false);
    if (subs.empty())
        return;
    const int startPage = FPages.CurrentPageIndex(), startColumn = CurColumn();
    const long double startX = CurX(), startOffset = PageOffsetX;
    // Output goes on below the band at least, and below whichever
    // sub-report reached furthest.
    std::tuple<int, int, long double> furthest{startPage, startColumn, CurY()};
    for (TfrxSubreport* sub : subs) {
        // Every sub-report starts from the same page, column and place, side by side.
        FPages.SetCurrentPageIndex(startPage);
        SetCurColumn(startColumn);
        PageOffsetX = left + sub->Left();
        SetCurX(PageOffsetX);
        SetCurY(top + sub->Top());
        RunSubreportPage(*sub);
        // Tuples compare page first, then column, then height: ending on page 3 at 50 beats page 2
        // at 300.
        furthest =
            std::max(furthest, std::tuple<int, int, long double>{FPages.CurrentPageIndex(), CurColumn(), CurY()});
    }
    FPages.SetCurrentPageIndex(std::get<0>(furthest));
    SetCurColumn(std::get<1>(furthest));
    SetCurY(std::get<2>(furthest));
    PageOffsetX = startOffset;
    // In the starting column x goes back to where it was; in another, x comes from that column's
    // entry in ColumnPositions, read as a number times fr01cm, or 0 when there is no entry.
    if (CurColumn() == startColumn) {
        SetCurX(startX);
    } else {
        long double mm = 0;
        if (CurColumn() - 1 < static_cast<int>(FPage->ColumnPositions.Count()))
            TextToFloat(FPage->ColumnPositions[static_cast<std::size_t>(CurColumn() - 1)], mm);
        SetCurX(startOffset + mm * fr01cm);
    }
}

void TfrxEngine::CollectInline(TfrxBand& band)
{
    // Hidden views are not copied, so the collected band holds only what would show.
    TfrxBand* copy = CopyOf(band, InlineCollector);
    copy->SetBounds(band.Left(), band.Top(), band.Width(), band.Height());
    for (TfrxComponent* c : band.Objects())
        if (auto* v = dynamic_cast<TfrxView*>(c); v && v->Visible)
            CopyOf(*v, copy);
}

void TfrxEngine::RenderInlineSubreports(TfrxBand& band)
{
    // Sub-reports inside a collected sub-report are not run.
    if (InlineCollector)
        return;
    const std::vector<TfrxSubreport*> subs = Subreports(band, true);
    TfrxNullBand collector(nullptr);
    // Records how many objects the band owns before the collected views join it.
    band.OwnObjectCount = static_cast<int>(band.Objects().size());
    const long double x = CurX(), y = CurY(), offset = PageOffsetX;
    const auto restore = [&] {
        InlineCollector = nullptr;
        SetCurX(x);
        SetCurY(y);
        PageOffsetX = offset;
    };
    // While this is set, the early return above stops nested inline sub-reports.
    InlineCollector = &collector;
    try {
        for (TfrxSubreport* sub : subs) {
            // Each inline run may change FooterKeep; it is put back so the host's setting
            // survives.
            const bool footerKeep = FooterKeep;
            PageOffsetX = offset + sub->Left();
            // Position is relative to the host band, while PageOffsetX carries the absolute
            // offset.
            SetCurX(sub->Left());
            SetCurY(sub->Top());
            RunSubreportPage(*sub);
            FooterKeep = footerKeep;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // The collected views join the host band where they were placed.
    for (TfrxComponent* b : std::vector<TfrxComponent*>(collector.Objects())) {
        for (TfrxComponent* c : std::vector<TfrxComponent*>(b->Objects())) {
            auto* v = dynamic_cast<TfrxView*>(c);
            if (!v || dynamic_cast<TfrxSubreport*>(v))
                continue;
            v->SetParent(&band);
            // Adding the collected band's place turns each view's position into one on the host
            // band.
            v->SetLeft(b->Left() + v->Left());
            v->SetTop(b->Top() + v->Top());
            // Collected views keep their own font and no longer stretch once on the host band.
            v->SetParentFont(false);
            if (auto* s = dynamic_cast<TfrxStretcheable*>(v))
                s->StretchMode = smDontStretch;
        }
    }
}

} // namespace orv
