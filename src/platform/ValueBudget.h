// The budget for values built while evaluating: no single text or array may
// grow past kMaxValueBytes, and the large values one evaluation builds may
// not pass kMaxEvaluationBytes together. Format, joining texts, arrays made
// or resized by a script all charge it, so no template can ask for more
// memory than this; passing it is an error that names the builder.
#pragma once

#include <cstddef>
#include <string_view>

namespace orv {

// One text or one array (its elements' storage) at most.
inline constexpr std::size_t kMaxValueBytes = 64u * 1024 * 1024;
// Everything the builders make during one evaluation (one expression, or one
// call of a script routine by the report), counted as it is made.
inline constexpr std::size_t kMaxEvaluationBytes = 1024u * 1024 * 1024;

// The limits in force on a thread: the defaults unless a TValueLimitsScope
// lowers or raises them for a while (a program with other needs, a test
// that reaches them with small inputs).
struct TValueLimits {
    std::size_t MaxValueBytes = kMaxValueBytes;
    std::size_t MaxEvaluationBytes = kMaxEvaluationBytes;
};

class TValueLimitsScope {
public:
    explicit TValueLimitsScope(const TValueLimits& limits);
    ~TValueLimitsScope();
    TValueLimitsScope(const TValueLimitsScope&) = delete;
    TValueLimitsScope& operator=(const TValueLimitsScope&) = delete;

private:
    TValueLimits FPrevious;
};

// Fails with the value's message when a value of `bytes` would be too large
// for one value, else charges it to the running evaluation (if any) and
// fails with the evaluation's message once its total passes the limit.
// `builder` names the function or operator for the message.
void ChargeValueBytes(std::size_t bytes, std::string_view builder);
// Only the per-value check. Builders that extend a value (joining texts,
// SetLength) check the whole result with it and charge only what they add.
void CheckValueBytes(std::size_t bytes, std::string_view builder);

// Runs one evaluation's budget for its lifetime. Nested scopes share the
// outermost one: an expression evaluated from within a script routine
// counts toward that routine's run.
class TValueBudgetScope {
public:
    TValueBudgetScope();
    ~TValueBudgetScope();
    TValueBudgetScope(const TValueBudgetScope&) = delete;
    TValueBudgetScope& operator=(const TValueBudgetScope&) = delete;

    // What the running evaluation has charged so far (0 outside any).
    static std::size_t Used();

private:
    bool FOutermost;
};

} // namespace orv
