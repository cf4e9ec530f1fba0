// How the PDF writer spells its operands: numbers with two decimals, colours
// as three fractions, dash patterns, text strings, link targets and dates.
// Independent of any locale.
#pragma once

#include "model/Frame.h"
#include "platform/SystemColors.h"

#include <ctime>
#include <string>
#include <string_view>

namespace orv {

// Fixed point with exactly two decimals and "." (12 → "12.00", -2.5 → "-2.50").
// A number that is not finite has no spelling: raises TPdfNumberError, so
// that no "nan" ever reaches a file.
std::string FormatNumber(long double value);

class TPdfNumberError : public std::exception {
public:
    const char* what() const noexcept override { return "not a finite number"; }
};

// A colour for the "RG" and "rg" operators; remembers the last one converted.
class TPdfColorText {
public:
    const std::string& operator()(TColor color);

private:
    TColor FLast = 0;
    std::string FLastText = "0 0 0";
};

// The page colour's own notation: "0", "1" or "0." and two digits per channel.
std::string PageColorText(TColor color);

// The dash operator for a frame style and a line width in pixels.
std::string DashPattern(TfrxFrameStyle style, long double width);

// Four upper-case hexadecimal digits of a 16-bit value (a glyph code, a
// UTF-16 unit), appended.
void AppendHex4(std::string& text, unsigned value);

// UTF-16 text as a PDF text string: "<FEFF" + four hex digits per unit + ">".
std::string PdfTextString(std::u16string_view text);

// A link target as a PDF string: "(" + the UTF-8 text + ")", backslashes
// and parentheses escaped and every byte outside printable ASCII
// percent-encoded, so that any text gives a well-formed URI string.
std::string PdfUriText(std::string_view utf8);

// A PDF name's characters after its "/": "#" and two hex digits for "#",
// the delimiters and every byte outside "!" to "~".
std::string PdfName(std::string_view name);

// "D:" + year, month, day, hour, minute, second of one clock reading.
std::string PdfDate(const std::tm& time);

} // namespace orv
