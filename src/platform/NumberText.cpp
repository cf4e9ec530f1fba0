/*
 * Writes and reads numbers in machine form. FormatFixed and FormatShortest go through
 * std::to_chars, which ignores the process locale, and refuse non-finite values. FloatToText and
 * TextToFloat reuse the display-format functions with a default-built settings record.
 */
#include "platform/NumberText.h"

#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/FormatSettings.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {
namespace {

// Room for the longest fixed form of a double: 309 integer digits and the decimals.
constexpr std::size_t kFixedBufferSize = 512;

[[noreturn]] void ThrowNotWritable(double value)
{
    // FloatToStr writes infinities and NaN as "INF", "-INF" and "NAN", so the message names the
    // value that was refused.
    throw Exception(FormatMessage(fmtmsg::NumberNotWritable, {FloatToStr(value)}));
}

// "-0", "-0.00": the sign of a zero is not written.
std::string WithoutSignOfZero(std::string text)
{
    // Text with no nonzero digit is a zero. This also drops the '-' of a negative value that
    // rounds to zero, so -0.004 at 2 decimals gives "0.00".
    if (text.starts_with('-') && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        ThrowNotWritable(value);
    char text[kFixedBufferSize];
    // Decimals are clamped, so -3 writes none and 40 writes 17; the buffer holds 309 integer
    // digits plus these.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                   std::clamp(decimals, 0, kMaxMachineDecimals))
                         .ptr;
    return WithoutSignOfZero(std::string(text, end));
}

std::string FormatFixed2(double value)
{
    return FormatFixed(value, 2);
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        ThrowNotWritable(value);
    char text[kFixedBufferSize];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string out(text, end);
    // to_chars writes -0.0 as "-0", and only a zero lacks a nonzero digit, so every zero comes
    // back as "0".
    return out.find_first_of("123456789") == std::string::npos ? "0" : out;
}

std::string FloatToText(long double value)
{
    static const TFormatSettings machine; // '.' as the decimal separator
    return FloatToStr(value, machine);
}

bool TextToFloat(std::string_view text, long double& value)
{
    static const TFormatSettings machine;
    // Text with no blank or comma is parsed as it stands, without a copy.
    if (text.find_first_of(" ,") == std::string_view::npos)
        return TryStrToFloat(text, value, machine) && std::isfinite(value);
    std::string s;
    // Blanks are removed wherever they stand, so " 1 234,5" becomes "1234.5".
    for (char c : text)
        if (c != ' ')
            s += (c == ',') ? '.' : c;
    // Infinities or NaN that the parser accepts still make the result false.
    return TryStrToFloat(s, value, machine) && std::isfinite(value);
}

} // namespace orv
