/*
 * Answers LocalNow from the pinned source when one is set and from the system clock otherwise.
 * TPinnedClock swaps its source in and puts the previous one back when destroyed, so pins nest
 * when they end in reverse order.
 */
#include "platform/Clock.h"

#include "platform/DateTimeFormat.h"

#include <chrono>
#include <ctime>

namespace orv {

namespace {

// The process has one thread; the pinned source is plain state.
TClockSource& PinnedSource()
{
    // An empty std::function here means no pin is in force.
    static TClockSource source;
    return source;
}

double SystemNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The milliseconds come from the same instant as the broken-down local time, which holds only
    // whole seconds.
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

} // namespace

double LocalNow()
{
    const TClockSource& pinned = PinnedSource();
    return pinned ? pinned() : SystemNow();
}

TPinnedClock::TPinnedClock(double at) : TPinnedClock([at] { return at; }) {}

TPinnedClock::TPinnedClock(TClockSource source) : FPrevious(std::move(PinnedSource()))
{
    PinnedSource() = std::move(source);
}

TPinnedClock::~TPinnedClock()
{
    PinnedSource() = std::move(FPrevious);
}

} // namespace orv
