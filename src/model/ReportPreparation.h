// Preparing a report: the template snapshot, the compile step, the engine
// run writing into the prepared output, the template restored, and the
// errors collected on the way reported once.
#pragma once

#include "model/CustomEngine.h"

#include <functional>

namespace orv {

class TfrxPage;
class TfrxReport;

struct TfrxPrepareSettings {
    // Where the run's start date and time come from; the system clock when empty.
    TfrxClock Clock;
    // Replaces the modal showing of dialog pages.
    std::function<bool(TfrxPage&)> OnRunDialog;
};

// The whole preparation of `report` into its prepared pages store: true when
// the engine ran to the end and no error was collected.
bool PrepareReport(TfrxReport& report, bool discardPrevious, const TfrxPrepareSettings& settings = {});

} // namespace orv
