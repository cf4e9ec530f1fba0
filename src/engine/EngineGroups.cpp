// TfrxEngine: groups over a data band's records: the headers that open when
// a condition changes, the footers that close the finished groups (seeing
// the group's last record), nested groups and drill-down.
#include "engine/Engine.h"

#include "model/DataSet.h"
#include "engine/BandLinking.h"
#include "model/Bands.h"
#include "model/Report.h"
#include "platform/Text.h"

#include <exception>

namespace orv {

namespace {

// The chain follows FirstGroup's LinkedBands in order; later entries are handled as nested inside
// earlier ones. It is empty when there is no FirstGroup.
std::vector<TfrxGroupHeader*> Chain(const TfrxDataBand& band)
{
    std::vector<TfrxGroupHeader*> chain;
    if (band.FirstGroup)
        for (TfrxBand* b : band.FirstGroup->LinkedBands)
            chain.push_back(static_cast<TfrxGroupHeader*>(b));
    return chain;
}

bool IsText(const Value& v)
{
    return v.Kind() == ValueKind::String || v.Kind() == ValueKind::WideString;
}

} // namespace

// Null equals only null. If either value is text, both are compared as wide strings, so 5 and "5"
// match. Otherwise VarCompare decides, with plain equality used if it throws.
bool SameGroupValue(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if (IsText(a) || IsText(b))
        return VarToWideStr(a) == VarToWideStr(b);
    try {
        return VarCompare(a, b) == VarCompareResult::Equal;
    } catch (const std::exception&) {
        return a == b;
    }
}

// A blank condition yields Null, so every record stays in one group.
Value TfrxEngine::GroupCondition(TfrxGroupHeader& group)
{
    FReport.CurrentObjectName = group.Name();
    return Trim(group.Condition).empty() ? Value::Null() : FReport.Calc(group.Condition);
}

// Starting resets the counters from index from onward. Otherwise each group's counter advances and
// the next inner group's line counter is zeroed, so the next iteration brings it to 1. Headers
// then show outermost first, with their condition values stored.
void TfrxEngine::OpenGroups(TfrxDataBand& band, std::size_t from, bool starting)
{
    const std::vector<TfrxGroupHeader*> chain = Chain(band);
    for (std::size_t k = from; k < chain.size(); ++k) {
        TfrxGroupHeader& g = *chain[k];
        if (starting) {
            g.LineCounter = 1;
            g.LineThroughCounter = 1;
            ClearSuppressed(g);
        } else {
            g.LineCounter += 1;
            g.LineThroughCounter += 1;
            if (k + 1 < chain.size())
                chain[k + 1]->LineCounter = 0;
        }
    }
    ApplyDrillDown(band);
    for (std::size_t k = from; k < chain.size(); ++k) {
        TfrxGroupHeader& g = *chain[k];
        CurrentLine = g.LineCounter;
        CurrentLineThrough = g.LineThroughCounter;
        g.LastConditionValue = GroupCondition(g);
        if (g.KeepTogether)
            BeginKeep(&g);
        ShowBand(&g);
        AddOutlineEntry(g);
        RememberHeader(&g);
    }
}

// The first group whose value changed closes itself and all inner groups, then reopens them. The
// dataset steps back one record so that the footers read the previous record, and forward again
// only if the step back worked.
void TfrxEngine::TestGroupConditions(TfrxDataBand& band, long double rowStart, int rowPosition)
{
    ApplyDrillDown(band);
    const std::vector<TfrxGroupHeader*> chain = Chain(band);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if (SameGroupValue(GroupCondition(*chain[k]), chain[k]->LastConditionValue))
            continue;
        FinishRow(band, rowPosition, rowStart);
        // The footers see the last record of the finished group.
        TfrxDataSet& ds = *BandDataSet(band);
        bool steppedBack = true;
        try {
            ds.Prior();
        } catch (const std::exception&) {
            steppedBack = false;
        }
        CloseGroups(band, k);
        if (steppedBack)
            ds.Next();
        OpenGroups(band, k, false);
        // The data band's line numbering restarts within the new group.
        band.LineCounter = 1;
        ClearSuppressed(band);
        return;
    }
}

// Footers close innermost first.
void TfrxEngine::CloseGroups(TfrxDataBand& band, std::size_t from)
{
    const std::vector<TfrxGroupHeader*> chain = Chain(band);
    for (std::size_t k = chain.size(); k-- > from;) {
        TfrxGroupHeader& g = *chain[k];
        if (auto* footer = static_cast<TfrxGroupFooter*>(g.FooterBand)) {
            // LineCounter is already one past the last record. A value below 3 therefore means at
            // most one record, and the footer's totals are reset instead of printed.
            if (footer->HideIfSingleDataRecord && band.LineCounter < 3)
                FAggregates.ResetForBand(*footer);
            else
                ShowBand(footer);
        }
        LeaveOutlineLevel(g);
        HeaderList.Remove(&g);
        if (g.KeepTogether)
            StopKeep(&g);
    }
}

// Each drill-down group uses its template's ExpandDrillDown. A collapsed group hides the inner
// groups, their footers and the data band, and ends the scan. Its child is hidden unless the
// outermost group has ShowChildIfDrillDown.
void TfrxEngine::ApplyDrillDown(TfrxDataBand& band)
{
    const std::vector<TfrxGroupHeader*> chain = Chain(band);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        TfrxGroupHeader& g = *chain[k];
        if (!g.DrillDown)
            continue;
        // Nobody expands groups in an unattended run: the template decides.
        const bool expanded = g.ExpandDrillDown;
        if (g.Child.Get() && !chain[0]->ShowChildIfDrillDown)
            g.Child->Visible = expanded;
        for (std::size_t j = k + 1; j < chain.size(); ++j) {
            chain[j]->Visible = expanded;
            if (chain[j]->FooterBand)
                chain[j]->FooterBand->Visible = expanded;
        }
        band.Visible = expanded;
        if (!g.ShowFooterIfDrillDown && g.FooterBand)
            g.FooterBand->Visible = expanded;
        if (!expanded)
            return;
    }
}

} // namespace orv
