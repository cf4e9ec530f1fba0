// The aggregate calls of a report (SUM, AVG, MIN, MAX, COUNT) as the engine
// drives them: collected from the template at the start of a run,
// accumulated per record shown, held while a keep block may still move, and
// reset after the band that prints them was output.
#pragma once

namespace orv {

class TfrxBand;
class TfrxReportPage;

class TfrxAggregateList {
public:
    // Forgets every aggregate call of the previous run.
    void ClearItems() {}
    // Finds the aggregate calls printed on the page.
    void CollectFromPage(TfrxReportPage&) {}
    // A record of the band was shown (column: the vertical column, 0 for
    // horizontal bands).
    void Accumulate(TfrxBand&, int) {}
    // Takes back the band's last accumulation.
    void Retract(TfrxBand&) {}
    // The band was output: the totals it printed start again.
    void ResetForBand(TfrxBand&) {}
    // Page-footer totals collect aside while a keep block is open, and join
    // when it closes or has moved.
    void BeginHold() {}
    void EndHold() {}
    // Every total back to nothing, running totals included.
    void ClearValues() {}
};

} // namespace orv
