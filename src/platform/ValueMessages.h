// The platform's texts for faults of values and arithmetic, which values
// raise and which expressions report as they are (templates for
// FormatMessage).
#pragma once

namespace orv::valuemsg {

inline constexpr const char* FloatDivByZero = "Floating point division by zero";
inline constexpr const char* IntDivByZero = "Division by zero";
inline constexpr const char* IntOverflow = "Integer overflow";
inline constexpr const char* FloatOverflow = "Floating point overflow";
inline constexpr const char* InvalidFloatOp = "Invalid floating point operation";
inline constexpr const char* InvalidVariantOp = "Invalid variant operation";
inline constexpr const char* RangeError = "Range check error";
// Completed with the value's kind and the target type.
inline constexpr const char* CannotConvert = "Could not convert variant of type (%s) into type (%s)";

// Completed with the function or operator and the limit in MiB.
inline constexpr const char* ValueTooLarge = "%s would build a text or array larger than %d MiB";
inline constexpr const char* EvaluationTooLarge = "%s would take the values built by one evaluation past %d MiB";

} // namespace orv::valuemsg
