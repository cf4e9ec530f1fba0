// The aggregate calls of a report (SUM, AVG, MIN, MAX, COUNT) as the engine
// drives them: collected from the template at the start of a run,
// accumulated per record shown, held while a keep block may still move, and
// reset after the band that prints them was output.
#pragma once

#include "platform/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TfrxBand;
class TfrxReport;
class TfrxReportPage;
class TfrxView;

enum TfrxAggregateKind { akSum, akAvg, akMin, akMax, akCount };

// The kind an aggregate function name stands for (letter case ignored);
// none for any other name.
std::optional<TfrxAggregateKind> AggregateKindOf(std::string_view name);

// A count and a combined value of the records accumulated so far; Null
// while nothing was combined.
struct TfrxAggregateTotal {
    int Count = 0;
    Value Total = Value::Null();

    // One record's value: Null values count (except for AVG) but do not combine.
    void Add(TfrxAggregateKind kind, const Value& value);
    // Another total joins this one.
    void Merge(TfrxAggregateKind kind, const TfrxAggregateTotal& other);
    // What a call reads: AVG the mean (0 without values), COUNT the count,
    // the others the combined value, 0 for nothing.
    Value Result(TfrxAggregateKind kind) const;
};

// One aggregate call found in a memo of the template.
struct TfrxAggregateItem {
    TfrxAggregateKind AggKind = akSum;
    TfrxBand* OverBand = nullptr; // the data band whose records it aggregates
    bool CountInvisible = false;  // flags value 1
    bool RunningTotal = false;    // flags value 2: not reset after it was printed
    std::string ExpressionText;   // empty for COUNT
    bool InPageFooter = false;
    std::string MemoName;          // names evaluation errors
    std::string CallText;          // the whole call as written
    TfrxBand* PrintBand = nullptr; // the band whose memo prints it

    TfrxAggregateTotal Current;
    TfrxAggregateTotal Previous; // before the last accumulation
    bool Holding = false;
    TfrxAggregateTotal Held;
    // Per vertical column (1 on), made on first use and grown as far as the
    // columns go.
    std::vector<TfrxAggregateTotal> Columns;

    void Reset();
};

class TfrxAggregateList {
public:
    explicit TfrxAggregateList(TfrxReport& report) : FReport(report) {}

    // Forgets every aggregate call of the previous run.
    void ClearItems() { FItems.clear(); }
    // Finds the aggregate calls printed on the page (its bands linked).
    void CollectFromPage(TfrxReportPage& page);
    // A record of the band was shown (column: the vertical column, 0 for
    // horizontal bands).
    void Accumulate(TfrxBand& band, int column);
    // Takes back the band's last accumulation.
    void Retract(TfrxBand& band);
    // The band was output: the totals it printed start again.
    void ResetForBand(TfrxBand& band);
    // Page-footer totals collect aside while a keep block is open, and join
    // when it closes or has moved.
    void BeginHold();
    void EndHold();
    // Every total back to nothing, running totals included.
    void ClearValues();
    // The value of a call that the band being filled (current) prints: the
    // first item of that kind, expression, band (none: any) and flags; Null
    // when there is none.
    Value ValueOf(const TfrxBand* current, int column, std::string_view name, std::string_view expression,
                  const TfrxBand* band, int flags) const;

    const std::vector<std::unique_ptr<TfrxAggregateItem>>& Items() const { return FItems; }

private:
    friend class TfrxAggregateCollector;
    TfrxReport& FReport;
    std::vector<std::unique_ptr<TfrxAggregateItem>> FItems;
};

// The band whose output prints a view's aggregate calls: its own band, or,
// for a view moved into a vertical band from a footer or summary, that band.
TfrxBand* AggregatePrintBand(const TfrxView& view);

// An aggregate call as written in an expression: the function, its
// arguments split at the top-level commas (trimmed), and the call's text.
struct TfrxAggregateCall {
    std::string Name;
    std::vector<std::string> Args;
    std::string Text;
};

// Finds the aggregate calls in an expression text. A report variable it
// names is searched in its value (as text), each variable once, so that
// variables naming each other end the search; a dataset field is not.
std::vector<TfrxAggregateCall> FindAggregateCalls(std::string_view text, const TfrxReport& report);

} // namespace orv
