// Conversions of a Value to the plain types that functions and operators use.
#include "platform/Value.h"

#include "platform/DateTimeFormat.h"
#include "platform/DateTimeParse.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "platform/ValueMessages.h"

#include <cmath>
#include <limits>

namespace orv {

namespace {

// Never returns, which lets the switch defaults below end without a return.
[[noreturn]] void CannotConvert(const Value& v, const char* target)
{
    throw Exception(FormatMessage(valuemsg::CannotConvert, {ValueKindName(v.Kind()), target}));
}

// A float as a 64-bit integer, halves to even; out of range is an overflow.
std::int64_t RoundToInt64(double d)
{
    // NaN must be caught first: it compares false against both bounds and would pass the range
    // test.
    if (std::isnan(d))
        throw Exception(valuemsg::InvalidFloatOp);
    // In the default rounding mode nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(d);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        throw Exception(valuemsg::IntOverflow);
    return static_cast<std::int64_t>(r);
}

double TextToFloat(const Value& v, const std::string& text)
{
    // Read by the process's format settings into a long double, then narrowed.
    long double d = 0;
    if (!TryStrToFloat(text, d))
        CannotConvert(v, "Double");
    return static_cast<double>(d);
}

} // namespace

bool IsTextKind(ValueKind kind)
{
    return kind == ValueKind::String || kind == ValueKind::WideString;
}

Value MakeInteger(std::int64_t v)
{
    // 3000000000 stays Int64; -5 becomes Int32.
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
    return Value(v);
}

std::string VarToStr(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Empty:
    case ValueKind::Null:
        return {};
    case ValueKind::Boolean:
        return v.AsBoolean() ? "True" : "False";
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return IntToStr(v.IntegerValue());
    case ValueKind::Double:
        return FloatToStr(v.AsDouble());
    case ValueKind::Currency:
        // Divided in long double: Scaled 12345 writes as 1.2345.
        return FloatToStr(static_cast<long double>(v.AsCurrency().Scaled) / Currency::Scale);
    case ValueKind::DateTime:
        return DateTimeToStr(v.AsDateTime().Days);
    case ValueKind::String:
        return v.AsString();
    case ValueKind::WideString:
        return Utf16ToCp1252(v.AsWideString());
    default:
        CannotConvert(v, "String");
    }
}

std::u16string VarToWideStr(const Value& v)
{
    // A narrow String goes through VarToStr and is widened from Windows-1252, so each byte becomes
    // one character.
    return v.Kind() == ValueKind::WideString ? v.AsWideString() : Cp1252ToUtf16(VarToStr(v));
}

double VarToFloat(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Empty:
        return 0;
    case ValueKind::Boolean:
        // True is -1, so True + 1 computes 0.
        return v.AsBoolean() ? -1 : 0;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return static_cast<double>(v.IntegerValue());
    case ValueKind::Double:
        return v.AsDouble();
    case ValueKind::Currency:
        return static_cast<double>(static_cast<long double>(v.AsCurrency().Scaled) / Currency::Scale);
    case ValueKind::DateTime:
        return v.AsDateTime().Days;
    case ValueKind::String:
    case ValueKind::WideString:
        return TextToFloat(v, VarToStr(v));
    default:
        // Null reaches here too and fails, unlike VarToStr, which gives it an empty text.
        CannotConvert(v, "Double");
    }
}

std::int64_t VarToInt64(const Value& v)
{
    if (v.IsInteger())
        return v.IntegerValue();
    if (IsTextKind(v.Kind())) {
        std::int64_t i = 0;
        long double d = 0;
        const std::string text = VarToStr(v);
        // Integer text is read exactly first: "9007199254740993" keeps its last digit, which the
        // double route would lose.
        if (TryStrToInt64(text, i))
            return i;
        // The float read only checks the text; its number is read again through VarToFloat below
        // and rounded.
        if (!TryStrToFloat(text, d))
            CannotConvert(v, "Integer");
    }
    if (v.Kind() == ValueKind::Currency)
        return RoundToInt64(static_cast<double>(v.AsCurrency().Scaled) / Currency::Scale);
    return RoundToInt64(VarToFloat(v));
}

std::int32_t VarToInt32(const Value& v)
{
    const std::int64_t i = VarToInt64(v);
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        throw Exception(valuemsg::IntOverflow);
    return static_cast<std::int32_t>(i);
}

bool VarToBool(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Boolean:
        return v.AsBoolean();
    case ValueKind::String:
    case ValueKind::WideString: {
        // Trimmed and compared ignoring case: " true " gives true, "0.0" false, and "abc" fails.
        const std::string text = Trim(VarToStr(v));
        if (SameText(text, "True"))
            return true;
        if (SameText(text, "False"))
            return false;
        long double d = 0;
        if (!TryStrToFloat(text, d))
            CannotConvert(v, "Boolean");
        return d != 0;
    }
    case ValueKind::Null:
    case ValueKind::Object:
    case ValueKind::Array:
        CannotConvert(v, "Boolean");
    default:
        // Empty, numbers and dates: zero is false, so Empty is false.
        return VarToFloat(v) != 0;
    }
}

Currency VarToCurrency(const Value& v)
{
    if (v.Kind() == ValueKind::Currency)
        return v.AsCurrency();
    if (v.IsInteger()) {
        const std::int64_t i = v.IntegerValue();
        // Checked before multiplying so the product cannot wrap; the bound is about 9.22e14.
        if (i > std::numeric_limits<std::int64_t>::max() / Currency::Scale ||
            i < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
            throw Exception(valuemsg::FloatOverflow);
        return Currency{i * Currency::Scale};
    }
    // 1.23456 scales to 12345.6 and rounds to 12346.
    const double scaled = VarToFloat(v) * Currency::Scale;
    // 9.2e18 lies just under 2^63, so anything that passes fits the cast.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw Exception(valuemsg::FloatOverflow);
    return Currency{static_cast<std::int64_t>(std::nearbyint(scaled))};
}

DateTime VarToDateTime(const Value& v)
{
    if (IsTextKind(v.Kind())) {
        TDateTime d = 0;
        if (!TryStrToDateTime(VarToStr(v), d))
            CannotConvert(v, "Date");
        return DateTime{d};
    }
    // Numbers are taken as days as they stand, and Empty is day 0; Null fails through VarToFloat
    // with target Double.
    return DateTime{VarToFloat(v)};
}

TObject* VarToObject(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Object:
        return v.AsObject();
    case ValueKind::Null:
    case ValueKind::Empty:
        // Empty and Null both give no object rather than failing.
        return nullptr;
    default:
        CannotConvert(v, "Object");
    }
}

} // namespace orv
