/*
 * Per-thread state behind the budget functions: the limits in force and, while a budget scope is
 * open, the bytes charged so far. Limit scopes save and restore the previous limits, so they nest;
 * budget scopes reset the count only at the outermost one.
 */
#include "platform/ValueBudget.h"

#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/ValueMessages.h"

#include <algorithm>

namespace orv {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// The evaluation running on this thread: evaluations of different reports
// may run on different threads, each with its own budget.
struct RunningBudget {
    bool active = false;
    std::size_t used = 0;
};

thread_local RunningBudget tBudget;
thread_local TValueLimits tLimits;

} // namespace

void CheckValueBytes(std::size_t bytes, std::string_view builder)
{
    if (bytes > tLimits.MaxValueBytes)
        throw Exception(FormatMessage(valuemsg::ValueTooLarge, {builder, tLimits.MaxValueBytes / kMiB}));
}

void ChargeValueBytes(std::size_t bytes, std::string_view builder)
{
    CheckValueBytes(bytes, builder);
    if (!tBudget.active)
        return;
    // Remaining room, clamped so it never wraps when a smaller limit is set after bytes were
    // charged: limit 100 and used 90 leave 10, so 11 bytes fail; used 120 leaves 0. A failing
    // charge adds nothing.
    if (bytes > tLimits.MaxEvaluationBytes - std::min(tBudget.used, tLimits.MaxEvaluationBytes))
        throw Exception(FormatMessage(valuemsg::EvaluationTooLarge, {builder, tLimits.MaxEvaluationBytes / kMiB}));
    tBudget.used += bytes;
}

TValueLimitsScope::TValueLimitsScope(const TValueLimits& limits) : FPrevious(tLimits)
{
    tLimits = limits;
}

TValueLimitsScope::~TValueLimitsScope()
{
    tLimits = FPrevious;
}

TValueBudgetScope::TValueBudgetScope() : FOutermost(!tBudget.active)
{
    if (FOutermost)
        tBudget = {true, 0};
}

TValueBudgetScope::~TValueBudgetScope()
{
    if (FOutermost)
        tBudget = {};
}

std::size_t TValueBudgetScope::Used()
{
    return tBudget.used;
}

} // namespace orv
