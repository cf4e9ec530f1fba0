// The local wall clock as the system reads it: the date and time as days
// since 30 December 1899. A process can pin it (a deterministic render, a
// test) so that every reading gives the same instant.
#pragma once

#include <functional>

namespace orv {

using TClockSource = std::function<double()>;

// The local date and time now, from the pinned source while one is in force.
double LocalNow();

// Pins the process's clock while it lives; the clock in force before comes
// back when it goes.
class TPinnedClock {
public:
    explicit TPinnedClock(double at);
    explicit TPinnedClock(TClockSource source);
    ~TPinnedClock();
    TPinnedClock(const TPinnedClock&) = delete;
    TPinnedClock& operator=(const TPinnedClock&) = delete;

private:
    TClockSource FPrevious;
};

} // namespace orv
