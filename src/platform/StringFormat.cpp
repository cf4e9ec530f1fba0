/*
 * Implements Format. Run copies literal text up to each '%' and hands the rest to Directive, which
 * reads index, alignment, width and precision, takes the next argument and passes it to Convert
 * for the type letter. FArgIndex is the one piece of state shared across directives, so an index
 * also moves the argument of every later directive. Each failure throws through Fail with the
 * whole format in the message.
 */
#include "platform/StringFormat.h"

#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "platform/ValueBudget.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orv {
namespace {

constexpr int kDefaultGeneralPrecision = 15;
constexpr int kDefaultFixedDecimals = 2;
constexpr int kExponentDigits = 3;

std::string WithLeadingZeros(std::string digits, std::optional<int> leastDigits)
{
    if (leastDigits && static_cast<int>(digits.size()) < *leastDigits)
        digits.insert(0, *leastDigits - digits.size(), '0');
    return digits;
}

std::string UnsignedText(std::uint64_t value, int base)
{
    // 32 bytes hold any 64-bit value in decimal (20 digits) or hex (16 digits). to_chars writes
    // hex digits in lower case, hence the call to UpperCase.
    char text[32];
    std::string out(text, std::to_chars(text, text + sizeof text, value, base).ptr);
    return UpperCase(out);
}

// Runs one Format call: walks the format, consuming arguments in order.
class Formatter {
public:
    Formatter(std::string_view format, std::span<const TFormatArg> args, const TFormatSettings& fs)
        : FFormat(format), FArgs(args), FSettings(fs)
    {
    }

    // Each piece is checked before it is added: "%0:s" may repeat a long
    // argument any number of times, so the output is bounded as it grows.
    std::string Run()
    {
        std::string out;
        auto append = [&out](std::string_view piece) {
            CheckValueBytes(out.size() + piece.size(), kBuilder);
            out.append(piece);
        };
        for (std::size_t i = 0; i < FFormat.size();) {
            // find gives npos when no '%' remains, and min turns that into the end, so the rest of
            // the text is copied as it is.
            const std::size_t percent = std::min(FFormat.find('%', i), FFormat.size());
            append(FFormat.substr(i, percent - i));
            i = percent;
            if (i < FFormat.size())
                append(Directive(++i));
        }
        ChargeValueBytes(out.size(), kBuilder);
        return out;
    }

private:
    static constexpr std::string_view kBuilder = "Format";

    // [[noreturn]] lets the Require functions and Convert end on a call to Fail without a return.
    [[noreturn]] void Fail(const char* messageTemplate) const
    {
        throw Exception(FormatMessage(messageTemplate, {FFormat}));
    }

    const TFormatArg& NextArg()
    {
        if (FArgIndex >= FArgs.size())
            Fail(fmtmsg::ArgumentMissing);
        return FArgs[FArgIndex++];
    }

    std::optional<std::int64_t> IntegerOf(const TFormatArg& arg) const
    {
        if (const auto* v = std::get_if<std::int32_t>(&arg.value()))
            return *v;
        if (const auto* v = std::get_if<std::int64_t>(&arg.value()))
            return *v;
        return std::nullopt;
    }

    std::int64_t RequireInteger(const TFormatArg& arg) const
    {
        const auto value = IntegerOf(arg);
        if (!value)
            Fail(fmtmsg::InvalidFormat);
        return *value;
    }

    long double RequireFloat(const TFormatArg& arg) const
    {
        const auto* value = std::get_if<long double>(&arg.value());
        if (!value)
            Fail(fmtmsg::InvalidFormat);
        return *value;
    }

    std::string RequireText(const TFormatArg& arg) const
    {
        if (const auto* v = std::get_if<std::string>(&arg.value()))
            return *v;
        if (const auto* v = std::get_if<std::u16string>(&arg.value()))
            return Utf16ToCp1252(*v);
        Fail(fmtmsg::InvalidFormat);
    }

    // Digits or "*" at i; nothing when neither is there.
    std::optional<int> ReadCount(std::size_t& i)
    {
        if (i < FFormat.size() && FFormat[i] == '*') {
            ++i;
            const std::int64_t value = RequireInteger(NextArg());
            // Clamping maps a negative argument to 0 and anything above the limit to
            // kMaxFormatWidth + 1, which Directive then rejects. For example, "%*d" with -5 and 42
            // pads to width 0.
            return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxFormatWidth + 1));
        }
        const std::size_t start = i;
        int value = 0;
        for (; i < FFormat.size() && FFormat[i] >= '0' && FFormat[i] <= '9'; ++i)
            value = std::min(value * 10 + (FFormat[i] - '0'), kMaxFormatWidth + 1);
        if (i == start)
            return std::nullopt;
        return value;
    }

    std::string Directive(std::size_t& i)
    {
        if (i < FFormat.size() && FFormat[i] == '%') {
            ++i;
            return "%";
        }
        std::optional<int> count = ReadCount(i);
        // A count followed by ':' is an index, not a width. For example, "%1:s" with "a" and "b"
        // gives "b", and a following "%s" would take the argument after it.
        if (count && i < FFormat.size() && FFormat[i] == ':') {
            FArgIndex = static_cast<std::size_t>(*count);
            count.reset();
            ++i;
        }
        // '-' is only looked for while no width has been read yet, so in "%5-d" the '-' is read as
        // the type letter and the directive fails.
        const bool leftAligned = !count && i < FFormat.size() && FFormat[i] == '-';
        if (leftAligned)
            ++i;
        const std::optional<int> width = count ? count : ReadCount(i);
        std::optional<int> precision;
        if (i < FFormat.size() && FFormat[i] == '.')
            precision = ReadCount(++i).value_or(0);
        if (width.value_or(0) > kMaxFormatWidth || precision.value_or(0) > kMaxFormatWidth)
            Fail(fmtmsg::FormatTooWide);
        if (i >= FFormat.size())
            Fail(fmtmsg::InvalidFormat);
        // Type letters are case-insensitive: "%D" acts as "%d".
        const char type = LowerCase(std::string_view(&FFormat[i++], 1))[0];
        // The argument is taken before the type is checked, so an unknown type with no argument
        // left raises the missing-argument error.
        const std::string text = Convert(type, precision, NextArg());
        const std::size_t pad = static_cast<std::size_t>(width.value_or(0));
        if (text.size() >= pad)
            return text;
        // "%5d" with 42 gives "   42", and "%-5d" gives "42   ". Text longer than the width is
        // never cut.
        return leftAligned ? text + std::string(pad - text.size(), ' ') : std::string(pad - text.size(), ' ') + text;
    }

    std::string Convert(char type, std::optional<int> precision, const TFormatArg& arg) const
    {
        using enum TFloatFormat;
        switch (type) {
        case 'd': {
            const std::int64_t value = RequireInteger(arg);
            // Negating in unsigned arithmetic keeps the most negative value exact:
            // -9223372036854775808 gives a magnitude of 9223372036854775808. The sign goes before
            // the zeros, so "%.3d" with -7 gives "-007".
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
            std::string out = value < 0 ? "-" : "";
            out += WithLeadingZeros(UnsignedText(magnitude, 10), precision);
            return out;
        }
        case 'u':
        case 'x':
            return WithLeadingZeros(UnsignedText(UnsignedBits(arg), type == 'u' ? 10 : 16), precision);
        case 'e':
            return Float(arg, ffExponent, precision.value_or(kDefaultGeneralPrecision), kExponentDigits);
        case 'g':
            return Float(arg, ffGeneral, precision.value_or(kDefaultGeneralPrecision), 0);
        case 'f':
            // Fixed, number and currency pass kMaxFixedIntegerDigits as the precision and the
            // decimals as the digit count.
            return Float(arg, ffFixed, kMaxFixedIntegerDigits, precision.value_or(kDefaultFixedDecimals));
        case 'n':
            return Float(arg, ffNumber, kMaxFixedIntegerDigits, precision.value_or(kDefaultFixedDecimals));
        case 'm':
            return Float(arg, ffCurrency, kMaxFixedIntegerDigits, precision.value_or(FSettings.CurrencyDecimals));
        case 's': {
            const std::string text = RequireText(arg);
            // The precision cuts code page bytes, counted after wide text has been converted.
            return precision ? text.substr(0, *precision) : text;
        }
        default:
            Fail(fmtmsg::InvalidFormat);
        }
    }

    // A 32-bit integer is taken as its 32 bits, so -1 is 4294967295 and FFFFFFFF.
    std::uint64_t UnsignedBits(const TFormatArg& arg) const
    {
        if (const auto* v = std::get_if<std::int32_t>(&arg.value()))
            return static_cast<std::uint32_t>(*v);
        // A 64-bit integer keeps its two's complement bits, so -1 becomes 18446744073709551615.
        return static_cast<std::uint64_t>(RequireInteger(arg));
    }

    std::string Float(const TFormatArg& arg, TFloatFormat format, int precision, int digits) const
    {
        return FloatToStrF(RequireFloat(arg), format, precision, digits, FSettings);
    }

    std::string_view FFormat;
    std::span<const TFormatArg> FArgs;
    const TFormatSettings& FSettings;
    std::size_t FArgIndex = 0;
};

} // namespace

std::string Format(std::string_view format, std::span<const TFormatArg> args)
{
    return Format(format, args, ProcessFormatSettings());
}

std::string Format(std::string_view format, std::span<const TFormatArg> args, const TFormatSettings& fs)
{
    return Formatter(format, args, fs).Run();
}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args)
{
    return Format(format, args, ProcessFormatSettings());
}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args, const TFormatSettings& fs)
{
    // The span views the list's own array, which lives until this call returns.
    return Format(format, std::span<const TFormatArg>(args.begin(), args.size()), fs);
}

} // namespace orv
