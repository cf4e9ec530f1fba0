// The totals of aggregate calls: accumulated per record, held aside, reset
// after printing, and read by the calls.
#include "engine/Aggregates.h"

#include "model/Bands.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/Text.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {

struct KindName {
    const char* name;
    TfrxAggregateKind kind;
};

// AggregateKindOf matches these case-insensitively, so sum and Sum both give akSum; a name not
// listed gives no kind.
constexpr KindName kKindNames[] = {
    {"SUM", akSum}, {"AVG", akAvg}, {"MIN", akMin}, {"MAX", akMax}, {"COUNT", akCount},
};

// Booleans count as numbers: True 1, False 0, so that a sum of conditions
// is a number whatever they were.
Value Combinable(const Value& v)
{
    if (v.Kind() == ValueKind::Boolean)
        return Value(std::int32_t{v.AsBoolean() ? 1 : 0});
    return v;
}

// Null values leave the total alone, and the first non-Null one becomes it; after that MIN and MAX
// keep the smaller or greater, and every other kind adds. For SUM over 3, Null, 5 the total goes
// Null, 3, 3, 8.
void Combine(TfrxAggregateKind kind, Value& total, const Value& value)
{
    if (value.IsNull())
        return;
    if (total.IsNull()) {
        total = value;
        return;
    }
    switch (kind) {
    case akMin:
        if (VarCompare(value, total) == VarCompareResult::Less)
            total = value;
        break;
    case akMax:
        if (VarCompare(value, total) == VarCompareResult::Greater)
            total = value;
        break;
    default:
        total = VarBinary(VarOp::Add, total, value);
        break;
    }
}

// The report's current object while an aggregate expression runs: its
// errors name the memo of the call.
class CurrentObjectScope {
public:
    // Swaps in the memo's name and keeps the old one, which the destructor puts back even when the
    // calculation throws.
    CurrentObjectScope(TfrxReport& report, const std::string& name)
        : FReport(report), FOld(std::exchange(report.CurrentObjectName, name))
    {
    }
    ~CurrentObjectScope() { FReport.CurrentObjectName = std::move(FOld); }
    CurrentObjectScope(const CurrentObjectScope&) = delete;
    CurrentObjectScope& operator=(const CurrentObjectScope&) = delete;

private:
    TfrxReport& FReport;
    std::string FOld;
};

// The footer and summary kinds that still own the totals of a view moved onto a vertical band.
bool PrintsTotalsOfMovedViews(const TfrxComponent* band)
{
    return dynamic_cast<const TfrxReportSummary*>(band) || dynamic_cast<const TfrxPageFooter*>(band) ||
           dynamic_cast<const TfrxFooter*>(band) || dynamic_cast<const TfrxGroupFooter*>(band);
}

} // namespace

std::optional<TfrxAggregateKind> AggregateKindOf(std::string_view name)
{
    for (const KindName& k : kKindNames)
        if (SameText(k.name, name))
            return k.kind;
    return std::nullopt;
}

// --- totals ---

void TfrxAggregateTotal::Add(TfrxAggregateKind kind, const Value& value)
{
    // AVG counts only non-Null values, so it divides by them: 4, Null, 8 give Count 2, Total 12,
    // result 6. Every other kind counts each record, which is how COUNT counts, since its value is
    // always Null.
    if (kind != akAvg || !value.IsNull())
        ++Count;
    Combine(kind, Total, Combinable(value));
}

// Merging an empty total adds no count and, its total being Null, leaves this total unchanged.
void TfrxAggregateTotal::Merge(TfrxAggregateKind kind, const TfrxAggregateTotal& other)
{
    Count += other.Count;
    Combine(kind, Total, other.Total);
}

Value TfrxAggregateTotal::Result(TfrxAggregateKind kind) const
{
    switch (kind) {
    case akCount:
        return Value(std::int32_t{Count});
    case akAvg:
        // Nothing to average is 0, not a division by zero.
        if (Count == 0 || Total.IsNull())
            return Value(std::int32_t{0});
        return VarBinary(VarOp::DivFloat, Total, Value(std::int32_t{Count}));
    default:
        // SUM, MIN and MAX over no values give 0 rather than Null.
        return Total.IsNull() ? Value(std::int32_t{0}) : Total;
    }
}

void TfrxAggregateItem::Reset()
{
    Current = {};
    Columns.clear();
}

TfrxBand* AggregatePrintBand(const TfrxView& view)
{
    // Null when the view's parent is not a band. A view on a vertical band whose original band is
    // one of the footer kinds gives that original band, so its totals reset with that band.
    auto* band = dynamic_cast<TfrxBand*>(view.Parent());
    if (band && band->Vertical && PrintsTotalsOfMovedViews(view.OriginalBand))
        return static_cast<TfrxBand*>(view.OriginalBand);
    return band;
}

// --- the list ---

void TfrxAggregateList::Accumulate(TfrxBand& band, int column)
{
    for (const auto& item : FItems) {
        // Only items counted over this band; while the band is hidden, only those that count
        // invisible rows. COUNT items evaluate nothing and add a Null.
        if (item->OverBand != &band || (!band.Visible && !item->CountInvisible))
            continue;
        Value value = Value::Null();
        if (item->AggKind != akCount) {
            const CurrentObjectScope scope(FReport, item->MemoName);
            value = FReport.Calc(item->ExpressionText);
        }
        // Columns from 1 up keep their own totals besides the overall one; the list grows to
        // column + 1 slots, so column 3 makes four.
        if (column >= 1) {
            const auto index = static_cast<std::size_t>(column);
            if (item->Columns.size() <= index)
                item->Columns.resize(index + 1);
            item->Columns[index].Add(item->AggKind, value);
        }
        // Held values stay out of Current until EndHold merges them. Otherwise Previous keeps
        // Current as it was before this record, which is what Retract restores.
        if (item->Holding) {
            item->Held.Add(item->AggKind, value);
        } else {
            item->Previous = item->Current;
            item->Current.Add(item->AggKind, value);
        }
    }
}

void TfrxAggregateList::Retract(TfrxBand& band)
{
    // Steps back one record only, since a second Retract restores the same Previous again; column
    // and held totals are not undone.
    for (const auto& item : FItems)
        if (item->OverBand == &band)
            item->Current = item->Previous;
}

void TfrxAggregateList::ResetForBand(TfrxBand& band)
{
    // Items printed on this band start over once it has printed, except running totals that have
    // counted at least one record.
    for (const auto& item : FItems)
        if (item->PrintBand == &band && !(item->RunningTotal && item->Current.Count != 0))
            item->Reset();
}

void TfrxAggregateList::BeginHold()
{
    // An item already holding keeps its held values; only a new hold starts Held empty.
    for (const auto& item : FItems)
        if (item->InPageFooter && !item->Holding) {
            item->Holding = true;
            item->Held = {};
        }
}

void TfrxAggregateList::EndHold()
{
    for (const auto& item : FItems)
        if (item->InPageFooter && item->Holding) {
            item->Holding = false;
            item->Current.Merge(item->AggKind, item->Held);
        }
}

void TfrxAggregateList::ClearValues()
{
    for (const auto& item : FItems)
        item->Reset();
}

Value TfrxAggregateList::ValueOf(const TfrxBand* current, int column, std::string_view name,
                                 std::string_view expression, const TfrxBand* band, int flags) const
{
    // An unknown name gives no kind and matches no item, so the call yields Null, as does a call
    // whose band, expression or flags match no collected item.
    const std::optional<TfrxAggregateKind> kind = AggregateKindOf(name);
    const std::string text = Trim(expression);
    const auto matches = [&](const TfrxAggregateItem& item) {
        return item.PrintBand == current && kind == item.AggKind && SameText(item.ExpressionText, text) &&
               (!band || item.OverBand == band) && item.CountInvisible == ((flags & 1) != 0) &&
               item.RunningTotal == ((flags & 2) != 0);
    };
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return matches(*item); });
    if (it == FItems.end())
        return Value::Null();
    const TfrxAggregateItem& item = **it;
    if (item.Columns.empty())
        return item.Current.Result(item.AggKind);
    // A negative column reads slot 0; a column past the recorded ones gives an empty total's
    // result, which is 0 for every kind.
    const auto index = static_cast<std::size_t>(std::max(column, 0));
    return index < item.Columns.size() ? item.Columns[index].Result(item.AggKind)
                                       : TfrxAggregateTotal{}.Result(item.AggKind);
}

} // namespace orv
