/*
 * Turns long doubles into text in general, exponent, fixed, number and currency forms following a
 * TFormatSettings, and parses integers and decimal floats back. Formatting converts the value to a
 * TDecimal, whose digits and exponent read as 0.Digits times ten to the Exponent, rounds it to the
 * requested significant digits and builds the text from those digits. The overloads without
 * settings use ProcessFormatSettings. Parsing tries a fast path for short plain decimals before
 * the general reader; the Str* functions throw an Exception where the TryStr* ones return false.
 */
#include "platform/NumberFormat.h"

#include "platform/DecimalDigits.h"
#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orv {
namespace {

constexpr int kMaxPrecision = 18;
constexpr int kMaxFixedDecimals = 18;
constexpr int kMaxExponentDigits = 4;

// '$' stands for the currency string and '1' for the number.
constexpr const char* kPositiveCurrencyPatterns[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativeCurrencyPatterns[] = {
    "($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)",
};

std::string SpecialText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string ZeroPadded(long long value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string ExponentPart(int exponent, bool alwaysSigned, int minDigits)
{
    std::string out = "E";
    if (exponent < 0)
        out += '-';
    else if (alwaysSigned)
        out += '+';
    // For example, ExponentPart(3, true, 3) gives "E+003" and ExponentPart(-5, false, 0) gives
    // "E-5".
    return out + ZeroPadded(std::abs(exponent), minDigits);
}

std::string Grouped(const std::string& integerDigits, char separator)
{
    if (separator == '\0')
        return integerDigits;
    std::string out;
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right,
        // so "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits[i];
    }
    return out;
}

// The unsigned digits of an already rounded number with `decimals` decimals.
std::string FixedBody(const TDecimal& number, int decimals, const TFormatSettings& fs, char thousandSeparator)
{
    std::string integer = number.IntegerDigits();
    if (integer.empty())
        integer.push_back('0');
    std::string out = Grouped(integer, thousandSeparator);
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        out += number.FractionDigits(decimals);
    }
    return out;
}

std::string GeneralText(long double value, int precision, int minExponentDigits, const TFormatSettings& fs)
{
    // A precision outside 1..18 is clamped rather than refused, and TDecimal's
    // kMaxSignificantDigits can lower it further.
    precision = std::clamp(precision, 1, kMaxPrecision);
    TDecimal number = ToDecimal(value);
    RoundToSignificant(number, std::min(precision, kMaxSignificantDigits));
    if (number.IsZero())
        return "0";
    const std::string sign = number.Negative ? "-" : "";
    const int digitCount = static_cast<int>(number.Digits.size());
    // Switches to scientific form when the integer part needs more digits than the precision
    // allows, or when the value is below 0.001. For example, 0.0001 has Exponent -3 and prints
    // "0.0001", while 0.00001 has Exponent -4 and prints "1E-5" with a minimum exponent width of
    // 0.
    if (number.Exponent > precision || number.Exponent < -3) {
        std::string mantissa(1, number.Digits[0]);
        if (digitCount > 1)
            mantissa += fs.DecimalSeparator + number.Digits.substr(1);
        return sign + mantissa + ExponentPart(number.Exponent - 1, false, minExponentDigits);
    }
    // Shows exactly the significant digits: 1234.5 has Digits "12345" and Exponent 4, so 5 - 4 = 1
    // decimal. A whole number gives a negative count, which is clamped to none, and this form is
    // never grouped.
    return sign + FixedBody(number, std::max(0, digitCount - number.Exponent), fs, '\0');
}

std::string ExponentText(long double value, int precision, int minExponentDigits, const TFormatSettings& fs)
{
    precision = std::clamp(precision, 1, kMaxPrecision);
    TDecimal number = ToDecimal(value);
    RoundToSignificant(number, std::min(precision, kMaxSignificantDigits));
    // A value that rounds to zero loses its sign.
    std::string out = number.Negative && !number.IsZero() ? "-" : "";
    out += number.DigitAt(0);
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += number.DigitAt(i);
    }
    // Zero has no order of magnitude, so its exponent is written as 0.
    const int exponent = number.IsZero() ? 0 : number.Exponent - 1;
    // The exponent always shows its sign and is zero-padded to between 0 and 4 digits.
    return out + ExponentPart(exponent, true, std::clamp(minExponentDigits, 0, kMaxExponentDigits));
}

std::string CurrencyText(const std::string& body, bool negative, const TFormatSettings& fs)
{
    // A format index past the end of its table falls back to that table's first pattern.
    const char* pattern =
        negative
            ? (fs.NegCurrFormat < std::size(kNegativeCurrencyPatterns) ? kNegativeCurrencyPatterns[fs.NegCurrFormat]
                                                                       : kNegativeCurrencyPatterns[0])
            : (fs.CurrencyFormat < std::size(kPositiveCurrencyPatterns) ? kPositiveCurrencyPatterns[fs.CurrencyFormat]
                                                                        : kPositiveCurrencyPatterns[0]);
    std::string out;
    // Fills the pattern: with CurrencyFormat 3, body "1,00" and currency string S give "1,00 S".
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            out += fs.CurrencyString;
        else if (*p == '1')
            out += body;
        else
            out += *p;
    }
    return out;
}

std::string FixedFormText(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    precision = std::clamp(precision, 1, kMaxPrecision);
    const int decimals = std::clamp(digits, 0, kMaxFixedDecimals);
    TDecimal number = ToDecimal(value);
    RoundToSignificant(number, std::min(precision, kMaxSignificantDigits));
    // When the precision cannot cover every integer digit, general form is used instead: 1e20 at
    // precision 15 has Exponent 21 and prints "1E20".
    if (number.Exponent > precision)
        return GeneralText(value, precision, 0, fs);
    // A second rounding, this time to the requested decimals, applied to the significant-digit
    // result above.
    RoundToDecimals(number, decimals);
    const bool negative = number.Negative && !number.IsZero();
    // Only ffFixed is left ungrouped; every other format that reaches here groups with
    // ThousandSeparator, where '\0' still turns grouping off.
    const char grouping = format == TFloatFormat::ffFixed ? '\0' : fs.ThousandSeparator;
    const std::string body = FixedBody(number, decimals, fs, grouping);
    if (format == TFloatFormat::ffCurrency)
        return CurrencyText(body, negative, fs);
    return negative ? "-" + body : body;
}

std::string_view TrimBlanks(std::string_view text)
{
    // Only spaces are trimmed, so a leading or trailing tab makes the text fail to parse.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal order of magnitude of "digits.digits": how many places the
// first significant digit stands in front of the point (negative behind it).
int MagnitudeOf(std::string_view mantissa)
{
    // A mantissa without '.' has its point at the end: "123" gives 3, "0.05" gives -1, and all
    // zeros give 0.
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    return first < point ? static_cast<int>(point - first) : -static_cast<int>(first - point - 1);
}

// An exponent too long for its type counts as the farthest one of its sign.
long long ExponentValue(std::string_view exponent)
{
    if (exponent.empty())
        return 0;
    const bool negative = exponent.starts_with('-');
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
        exponent.remove_prefix(1);
    long long value = 0;
    if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), value).ec != std::errc())
        value = std::numeric_limits<int>::max();
    return negative ? -value : value;
}

// "123.45": at most 19 digits and no exponent. The digits as an integer
// and the power of ten are both exact in long double, so one division gives
// the correctly rounded value, as the general reader would, without its
// copies. False sends the text to the general reader.
bool ParseShortDecimal(std::string_view text, char decimalSeparator, long double& value)
{
    static constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                   1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                   1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
    std::size_t i = 0;
    // Only a leading sign is taken. Any other character that is neither a digit nor the first
    // separator, such as an exponent or a second separator, sends the text to the general reader.
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    std::uint64_t digits = 0;
    int count = 0, fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            // A 20th digit could overflow the uint64, so longer texts go to the general reader.
            if (++count > 19)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            fraction += point ? 1 : 0;
        } else if (c == decimalSeparator && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    // For example, "-123.45" gives digits 12345 and fraction 2, so the result is 12345 / 1e2,
    // negated; fraction never exceeds 19, the table's last index.
    const long double magnitude = static_cast<long double>(digits) / kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool ParseFloat(std::string_view text, char decimalSeparator, long double& value)
{
    text = TrimBlanks(text);
    if (ParseShortDecimal(text, decimalSeparator, value))
        return true;
    std::size_t i = 0;
    const std::size_t n = text.size();
    std::string mantissa;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int digitCount = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++digitCount)
        mantissa += text[i];
    // Only the settings' separator marks the fraction; it becomes '.' in the canonical text
    // because from_chars reads only '.'.
    if (i < n && text[i] == decimalSeparator) {
        mantissa += '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++digitCount)
            mantissa += text[i];
    }
    if (digitCount == 0)
        return false;
    std::string exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        const std::size_t start = i;
        for (; i < n && IsDigit(text[i]); ++i)
            exponent += text[i];
        if (i == start)
            return false;
    }
    // Anything left over fails the text; trailing spaces are not left over, since they were
    // trimmed.
    if (i != n)
        return false;
    const std::string canonical = exponent.empty() ? mantissa : mantissa + 'e' + exponent;
    long double parsed = 0;
    const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    // A read that succeeds but stops short of the end of the canonical text is refused.
    if (result.ptr != canonical.data() + canonical.size() && result.ec == std::errc())
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same code, so the order of magnitude
        // decides: "1e5000" gives 1 + 5000 > 0 and fails, while "1e-5000" gives 1 - 5000 and reads
        // as 0.
        if (MagnitudeOf(mantissa) + ExponentValue(exponent) > 0)
            return false; // overflow
        parsed = 0;       // underflow
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

// Length of the hexadecimal prefix at the start of `text`, or 0.
std::size_t HexPrefix(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    // '$', 'x' and 'X' mark hexadecimal on their own, as "0x" does; the prefix is checked after
    // the sign, so "-$10" is read as well.
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    return 0;
}

// Decimal, or hexadecimal after "$", "x" or "0x"; hexadecimal fills the
// whole width, so "$FFFFFFFF" is -1 as a 32-bit integer.
bool ParseInteger(std::string_view text, int bits, std::int64_t& value)
{
    // Leading spaces and tabs are skipped but trailing ones are not, because the digits must reach
    // the end of the text.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text.remove_prefix(first);
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t prefix = HexPrefix(text);
    const int base = prefix ? 16 : 10;
    text.remove_prefix(prefix);
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars into an unsigned type refuses a second sign, so "--5" fails here.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    if (base == 16) {
        // A hex value wider than the type fails: "$1FFFFFFFF" is refused for 32 bits.
        if (bits < 64 && (magnitude >> bits) != 0)
            return false;
        // The minus applies to the bit pattern, so "-$1" and "$FFFFFFFF" both read as -1 for 32
        // bits.
        const std::uint64_t bitPattern = negative ? 0 - magnitude : magnitude;
        value = bits < 64 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(bitPattern))
                          : static_cast<std::int64_t>(bitPattern);
        return true;
    }
    // For 32 bits, half is 2147483648, which is allowed only for a negative value: "-2147483648"
    // reads and "2147483648" fails.
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    if (magnitude > (negative ? half : half - 1))
        return false;
    // Negating in unsigned arithmetic wraps to the most negative value without signed overflow.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

} // namespace

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string FloatToStr(long double value)
{
    return FloatToStr(value, ProcessFormatSettings());
}

std::string FloatToStr(long double value, const TFormatSettings& fs)
{
    // Plain FloatToStr is the general form with TDecimal's full significant digits and no minimum
    // exponent width.
    return FloatToStrF(value, TFloatFormat::ffGeneral, kMaxSignificantDigits, 0, fs);
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, ProcessFormatSettings());
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    // NaN and the infinities skip the format and precision entirely.
    if (!std::isfinite(value))
        return SpecialText(value);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return GeneralText(value, precision, digits, fs);
    case TFloatFormat::ffExponent:
        return ExponentText(value, precision, digits, fs);
    default:
        return FixedFormText(value, format, precision, digits, fs);
    }
}

long double StrToFloat(std::string_view text)
{
    return StrToFloat(text, ProcessFormatSettings());
}

long double StrToFloat(std::string_view text, const TFormatSettings& fs)
{
    long double value = 0;
    if (!TryStrToFloat(text, value, fs))
        throw Exception(FormatMessage(fmtmsg::InvalidFloat, {text}));
    return value;
}

bool TryStrToFloat(std::string_view text, long double& value)
{
    return TryStrToFloat(text, value, ProcessFormatSettings());
}

bool TryStrToFloat(std::string_view text, long double& value, const TFormatSettings& fs)
{
    // Only the settings' decimal separator is used; a thousand separator in the text makes it
    // fail.
    return ParseFloat(text, fs.DecimalSeparator, value);
}

std::int32_t StrToInt(std::string_view text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw Exception(FormatMessage(fmtmsg::InvalidInteger, {text}));
    return value;
}

bool TryStrToInt(std::string_view text, std::int32_t& value)
{
    std::int64_t wide = 0;
    if (!ParseInteger(text, 32, wide))
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

std::int64_t StrToInt64(std::string_view text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw Exception(FormatMessage(fmtmsg::InvalidInteger, {text}));
    return value;
}

bool TryStrToInt64(std::string_view text, std::int64_t& value)
{
    return ParseInteger(text, 64, value);
}

} // namespace orv
