/*
 * Spells the writer's operands as text that does not depend on the locale. Numbers are built from
 * whole hundredths, colours from the RGB channels of ColorToRGB, and dash arrays from the frame
 * width; strings, names and URIs get their escapes. TPdfColorText keeps the last colour and its
 * text, so a repeated colour costs no conversion. Glyph codes, text strings and escapes all take
 * their digits from one upper-case hex table.
 */
#include "pdf/PdfNotation.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Red is the low byte, then green, then blue: 0x0080FF gives 255, 128, 0.
std::array<int, 3> Channels(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// Mark and two hexadecimal digits: how URIs ("%") and names ("#") spell a
// byte they cannot hold as it is.
void AppendEscaped(std::string& s, char mark, unsigned char c)
{
    s += mark;
    s += kHex[c >> 4];
    s += kHex[c & 15];
}

} // namespace

std::string FormatNumber(long double value)
{
    if (!std::isfinite(value))
        throw TPdfNumberError();
    // Hundredths as an integer, halves away from zero like fixed-point text.
    const long double hundredths = std::round(std::fabs(value) * 100);
    // The bound keeps the hundredths within unsigned long long.
    if (hundredths > 1e17L)
        throw TPdfNumberError();
    const auto n = static_cast<unsigned long long>(hundredths);
    // A value that rounds to zero loses its sign: -0.004 gives "0.00".
    std::string text = (value < 0 && n != 0) ? "-" : "";
    text += std::to_string(n / 100);
    const unsigned cents = static_cast<unsigned>(n % 100);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

const std::string& TPdfColorText::operator()(TColor color)
{
    // The starting values agree (black and "0 0 0"), so a first black colour is answered from the
    // cache.
    if (color == FLast)
        return FLastText;
    FLast = color;
    if (color == 0) {
        FLastText = "0 0 0";
    } else if (color == 0xFFFFFF) {
        FLastText = "1 1 1";
    } else {
        const auto c = Channels(color);
        // Each channel is spelled as a fraction of 255: 128 gives 0.50196, written "0.50".
        FLastText = FormatNumber(c[0] / 255.0L) + " " + FormatNumber(c[1] / 255.0L) + " " + FormatNumber(c[2] / 255.0L);
    }
    return FLastText;
}

std::string PageColorText(TColor color)
{
    std::string text;
    for (int byte : Channels(color)) {
        if (!text.empty())
            text += ' ';
        if (byte == 0 || byte == 255) {
            text += byte ? "1" : "0";
        } else {
            // Truncated hundredths of 256: 128 gives 50 and "0.50", while 1 gives 0 and "0.00".
            const int d = byte * 100 / 256;
            text += "0.";
            text += static_cast<char>('0' + d / 10);
            text += static_cast<char>('0' + d % 10);
        }
    }
    return text;
}

std::string DashPattern(TfrxFrameStyle style, long double width)
{
    // A pattern of zero lengths is no pattern: viewers reject it.
    if (!(width > 0))
        return "[] 0 d";
    // A dash is six widths long and a gap or dot two: at width 1, fsDot gives "[2.00 6.00 ] 0 d".
    const std::string a = FormatNumber(width * 6) + " ";
    const std::string b = FormatNumber(width * 2) + " ";
    switch (style) {
    case fsDash:
        return "[" + a + "] 0 d";
    case fsDot:
        return "[" + b + a + "] 0 d";
    case fsDashDot:
        return "[" + a + a + b + a + "] 0 d";
    case fsDashDotDot:
        return "[" + a + a + b + a + b + a + "] 0 d";
    default:
        return "[] 0 d";
    }
}

void AppendHex4(std::string& text, unsigned value)
{
    // The highest nibble comes first: 0x1A3 gives "01A3".
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kHex[(value >> shift) & 15];
}

std::string PdfTextString(std::u16string_view text)
{
    std::string s = "<FEFF";
    for (char16_t unit : text)
        AppendHex4(s, unit);
    return s + ">";
}

std::string PdfUriText(std::string_view utf8)
{
    std::string s = "(";
    for (unsigned char c : utf8) {
        // Control bytes and every byte above 126 are percent-encoded (0xC3 becomes "%C3"); the
        // space is kept as it is.
        if (c < 32 || c > 126) {
            AppendEscaped(s, '%', c);
            continue;
        }
        if (c == '\\' || c == '(' || c == ')')
            s += '\\';
        s += static_cast<char>(c);
    }
    return s + ")";
}

std::string PdfName(std::string_view name)
{
    std::string s;
    for (unsigned char c : name) {
        // Anything outside "!" to "~", plus "#" and the delimiters, becomes "#" and two hex
        // digits: a space becomes "#20".
        if (c < 0x21 || c > 0x7E ||
            std::string_view("#()<>[]{}/%").find(static_cast<char>(c)) != std::string_view::npos) {
            AppendEscaped(s, '#', c);
        } else {
            s += static_cast<char>(c);
        }
    }
    return s;
}

std::string PdfDate(const std::tm& time)
{
    char text[80];
    // tm counts years from 1900 and months from 0, hence the two corrections.
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                  time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

} // namespace orv
