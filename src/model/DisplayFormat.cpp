#include "model/DisplayFormat.h"

#include "platform/DateTimeFormat.h"
#include "platform/FloatPicture.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace orv {

namespace {

// The kind an inline format's first letter chooses.
struct InlineKind {
    char16_t letter;
    TfrxFormatKind kind;
};

constexpr InlineKind kInlineKinds[] = {
    {u'B', fkBoolean},  {u'b', fkBoolean},  {u'D', fkDateTime}, {u'd', fkDateTime},
    {u'T', fkDateTime}, {u't', fkDateTime}, {u'N', fkNumeric},  {u'n', fkNumeric},
};

TfrxFormatKind InlineKindOf(char16_t letter)
{
    for (const InlineKind& k : kInlineKinds)
        if (k.letter == letter)
            return k.kind;
    return fkText;
}

// A number as the integer argument of "%d" and "%u": 32 bits when it fits,
// so that "%u" of -1 reads as 32 bits; a value beyond 64 bits fails.
TFormatArg IntegerArgument(const Value& value)
{
    const std::int64_t i = VarToInt64(value);
    if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return TFormatArg(static_cast<std::int32_t>(i));
    return TFormatArg(i);
}

// A picture when the format has "#" or begins with "0"; otherwise a Format
// string, taking the value as an integer when it has "d" or "u".
std::string NumericText(const Value& value, const std::string& format, const TFormatSettings& fs)
{
    if (format.find('#') != std::string::npos || format.starts_with('0'))
        return FormatFloat(format, VarToFloat(value), fs);
    if (format.find_first_of("du") != std::string::npos)
        return Format(format, {IntegerArgument(value)}, fs);
    return Format(format, {static_cast<long double>(VarToFloat(value))}, fs);
}

// Puts the format's own separators in place of the settings' ones. The
// decimal separator's place is found first and written last, so a format
// that swaps the two separators comes out right.
std::string WithOwnSeparators(std::string text, const TfrxFormat& format, const TFormatSettings& fs)
{
    std::size_t decimalAt = std::string::npos;
    const bool ownDecimal = format.DecimalSeparator.size() == 1 && format.DecimalSeparator[0] != fs.DecimalSeparator;
    if (ownDecimal)
        decimalAt = text.rfind(fs.DecimalSeparator);
    if (format.ThousandSeparator.size() == 1 && fs.ThousandSeparator != '\0' &&
        format.ThousandSeparator[0] != fs.ThousandSeparator)
        std::ranges::replace(text, fs.ThousandSeparator, format.ThousandSeparator[0]);
    if (decimalAt != std::string::npos)
        text[decimalAt] = format.DecimalSeparator[0];
    return text;
}

std::string BooleanText(const Value& value, const std::string& format)
{
    const std::size_t comma = format.find(',');
    const bool isTrue = VarSame(value, Value(true));
    if (comma == std::string::npos)
        return isTrue ? format : std::string();
    return isTrue ? format.substr(0, comma) : format.substr(comma + 1);
}

std::u16string FormattedText(const Value& value, const TfrxFormat& format, const TFormatSettings& fs)
{
    switch (format.Kind) {
    case fkNumeric:
        // An empty format has nothing to say: the number prints as it is.
        if (format.FormatStr.empty())
            return PlainText(value);
        return Cp1252ToUtf16(WithOwnSeparators(NumericText(value, format.FormatStr, fs), format, fs));
    case fkDateTime:
        return Cp1252ToUtf16(FormatDateTime(format.FormatStr, VarToDateTime(value).Days, fs));
    case fkBoolean:
        return Cp1252ToUtf16(BooleanText(value, format.FormatStr));
    case fkText:
        break;
    }
    return PlainText(value);
}

} // namespace

std::u16string PlainText(const Value& value)
{
    return VarToWideStr(value);
}

std::u16string FormatDisplayValue(const Value& value, const TfrxFormat& format, const TFormatSettings& fs)
{
    if (value.IsNull())
        return {};
    try {
        return FormattedText(value, format, fs);
    } catch (const std::exception&) {
        return PlainText(value);
    }
}

bool SplitInlineFormat(std::u16string_view text, std::u16string_view& expression, TfrxFormat& format)
{
    const std::size_t at = text.find(u" #");
    if (at == std::u16string_view::npos)
        return false;
    const std::u16string_view written = text.substr(at + 2);
    if (written.find(u')') != std::u16string_view::npos)
        return false;
    expression = text.substr(0, at);
    format.Kind = written.empty() ? fkText : InlineKindOf(written[0]);
    format.FormatStr = Utf16ToCp1252(written.substr(written.empty() ? 0 : 1));
    format.DecimalSeparator.clear();
    format.ThousandSeparator.clear();
    if (format.Kind == fkNumeric)
        for (char& c : format.FormatStr)
            if (c == ',' || c == '-' || c == '.') {
                format.DecimalSeparator.assign(1, c);
                c = '.';
            }
    return true;
}

bool IsHiddenZero(const Value& value)
{
    if (IsTextKind(value.Kind()) || value.IsNull())
        return false;
    try {
        return VarSame(value, Value(std::int32_t{0}));
    } catch (const std::exception&) {
        return false; // a value that does not compare with a number is no zero
    }
}

} // namespace orv
