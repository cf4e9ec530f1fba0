// Numbers as machine formats write and read them (template attributes, spill
// files, PDF operators): '.' as the decimal point, no grouping, never the
// process locale. Display formats by a TFormatSettings record are
// NumberFormat.h.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The most decimals FormatFixed writes.
inline constexpr int kMaxMachineDecimals = 17;

// Exactly `decimals` decimals (0 to kMaxMachineDecimals) rounded to nearest
// (halves to even on the exact binary value), never "-0.00": FormatFixed2(12)
// is "12.00", FormatFixed2(-2.5) "-2.50". Infinities and NaN raise
// orv::Exception.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed2(double value);

// The shortest text that reads back as the same double, in fixed notation
// unless the exponent form ("1e+20", "5e-324") is shorter; never "-0".
// Infinities and NaN raise orv::Exception.
std::string FormatShortest(double value);

// A template's number: up to 15 significant digits, the exponent form when
// the value is very large or small ("1E20"), as the platform's general float
// format writes it with '.' as the separator.
std::string FloatToText(long double value);

// Text to float as templates carry it: ',' and '.' both mark the decimals,
// blanks are ignored. False when the text is not a finite number.
bool TextToFloat(std::string_view text, long double& value);

} // namespace orv
