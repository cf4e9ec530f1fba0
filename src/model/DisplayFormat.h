// How a memo turns a value into the text it prints: the display format kinds
// (text, number, date-time, Boolean) with their own separators, and the
// inline format that an expression may carry after " #".
#pragma once

#include "model/Highlight.h"
#include "platform/FormatSettings.h"
#include "platform/Value.h"

#include <string>
#include <string_view>

namespace orv {

// The text of a value as fkText prints it.
std::u16string PlainText(const Value& value);

// Null gives nothing. A format string is read by our own formatting
// functions, which check every directive against the value; a value that the
// format cannot take prints as its plain text.
std::u16string FormatDisplayValue(const Value& value, const TfrxFormat& format,
                                  const TFormatSettings& fs = ProcessFormatSettings());

// Splits "expression #kformat" at its first " #" unless a ")" follows it:
// true with the expression and the format filled in, false (nothing changed)
// when the text carries no inline format. k chooses the kind: b Boolean,
// d or t date-time, n numeric, anything else text; in a numeric format every
// ",", "-" or "." is the decimal separator (the last one wins) and becomes
// "." in the format string.
bool SplitInlineFormat(std::u16string_view text, std::u16string_view& expression, TfrxFormat& format);

// Whether HideZeros blanks the value: not a text and equal to 0.
bool IsHiddenZero(const Value& value);

} // namespace orv
