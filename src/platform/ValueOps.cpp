// The operators between values: arithmetic, logic, shifts and comparison.
#include "platform/Value.h"

#include "platform/Exception.h"
#include "platform/ValueBudget.h"
#include "platform/ValueMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace orv {

namespace {

// The kind in which two numbers combine, widest last.
enum class NumClass { Integer, Currency, DateTime, Double };

// Maps a value to the class it computes in. Texts count as Double, so text against a number goes
// through floats. Objects and arrays raise here, which is why several operators call it and
// discard the result, as a guard.
NumClass ClassOf(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Currency:
        return NumClass::Currency;
    case ValueKind::DateTime:
        return NumClass::DateTime;
    case ValueKind::Double:
    case ValueKind::String:
    case ValueKind::WideString:
        return NumClass::Double;
    case ValueKind::Object:
    case ValueKind::Array:
        throw Exception(valuemsg::InvalidVariantOp);
    default:
        return NumClass::Integer; // Empty, Boolean and the integer kinds
    }
}

bool IsWide(const Value& v)
{
    return v.Kind() == ValueKind::Int64;
}

// An integer result: Int64 when an operand was, else the narrowest that holds it.
Value IntegerResult(std::int64_t r, const Value& a, const Value& b)
{
    // Int16 1000 times Int16 1000 gives Int32 1000000; Int64 2 plus Int32 3 gives Int64 5.
    return IsWide(a) || IsWide(b) ? Value(r) : MakeInteger(r);
}

Value IntegerArith(VarOp op, const Value& a, const Value& b)
{
    // Empty reads as 0 and True as -1 here.
    const std::int64_t x = VarToInt64(a), y = VarToInt64(b);
    std::int64_t r = 0;
    bool overflow = false;
    switch (op) {
    case VarOp::Add:
        // Only Add, Sub and Mul reach here; the builtins report a wrapped result instead of
        // letting it happen.
        overflow = __builtin_add_overflow(x, y, &r);
        break;
    case VarOp::Sub:
        overflow = __builtin_sub_overflow(x, y, &r);
        break;
    default:
        overflow = __builtin_mul_overflow(x, y, &r);
        break;
    }
    if (overflow)
        throw Exception(valuemsg::IntOverflow);
    return IntegerResult(r, a, b);
}

Value CurrencyArith(VarOp op, const Value& a, const Value& b)
{
    const std::int64_t x = VarToCurrency(a).Scaled, y = VarToCurrency(b).Scaled;
    // A sum or product of two 64-bit values always fits 128 bits, so the range test after the
    // switch sees the true result.
    __int128 r = 0;
    switch (op) {
    case VarOp::Add:
        r = static_cast<__int128>(x) + y;
        break;
    case VarOp::Sub:
        r = static_cast<__int128>(x) - y;
        break;
    default: {
        // Both carry four decimals: the product has eight; back to four, halves to even.
        const __int128 p = static_cast<__int128>(x) * y;
        // Division truncates toward zero, so q is moved away from zero below. Take 0.0003 times
        // 0.5: p is 15000 and q is 1; the remainder 5000 is exactly half and q is odd, so q
        // becomes 2 (0.0002). 0.0001 times 0.5 stays 0.
        __int128 q = p / Currency::Scale, rem = p % Currency::Scale;
        const __int128 twice = (rem < 0 ? -rem : rem) * 2;
        if (twice > Currency::Scale || (twice == Currency::Scale && (q % 2 != 0)))
            q += p < 0 ? -1 : 1;
        r = q;
        break;
    }
    }
    if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min())
        throw Exception(valuemsg::FloatOverflow);
    return Value(Currency{static_cast<std::int64_t>(r)});
}

Value FloatArith(VarOp op, double x, double y)
{
    switch (op) {
    case VarOp::Add:
        return FloatResult(x + y);
    case VarOp::Sub:
        return FloatResult(x - y);
    default:
        return FloatResult(x * y);
    }
}

// +, - and * once texts and Nulls are dealt with.
Value Arith(VarOp op, const Value& a, const Value& b)
{
    const NumClass ca = ClassOf(a), cb = ClassOf(b);
    // The enum order picks the wider class: Integer with Currency computes as Currency, and
    // Currency with DateTime or Double computes as a float.
    const NumClass c = std::max(ca, cb);
    if (c == NumClass::Integer)
        return IntegerArith(op, a, b);
    if (c == NumClass::Currency)
        return CurrencyArith(op, a, b);
    const Value r = FloatArith(op, VarToFloat(a), VarToFloat(b));
    // A date moved by a number stays a date; the distance of two dates is a number.
    const bool dated = ca == NumClass::DateTime || cb == NumClass::DateTime;
    // date + 1, 1 + date and date - 1 give dates; date - date and 1 - date give numbers; products
    // are numbers.
    const bool moved = op == VarOp::Add || (op == VarOp::Sub && cb != NumClass::DateTime);
    return dated && moved ? Value(DateTime{r.AsDouble()}) : r;
}

constexpr std::string_view kJoinBuilder = "Joining texts";

// The characters of a text value; other kinds convert to a few at most.
std::size_t TextLength(const Value& v)
{
    if (v.Kind() == ValueKind::String)
        return v.AsString().size();
    if (v.Kind() == ValueKind::WideString)
        return v.AsWideString().size();
    return 0;
}

// Checked before any copy is made: a joined text too large for one value
// costs nothing. The evaluation is charged what the longer text grows by,
// so that a text built piece by piece in a loop counts once, not once for
// every piece.
void ChargeJoin(const Value& a, const Value& b, std::size_t charSize)
{
    const std::size_t left = TextLength(a), right = TextLength(b);
    CheckValueBytes((left + right) * charSize, kJoinBuilder);
    // Joining 1000000 wide characters to 10 checks the whole 2000020 bytes but charges only 20.
    ChargeValueBytes(std::min(left, right) * charSize, kJoinBuilder);
}

Value JoinNarrow(const Value& a, const Value& b)
{
    ChargeJoin(a, b, sizeof(char));
    return Value(VarToStr(a) + VarToStr(b));
}

Value JoinTexts(const Value& a, const Value& b)
{
    // Any wide operand makes the result wide; the other side is widened from Windows-1252.
    if (a.Kind() == ValueKind::WideString || b.Kind() == ValueKind::WideString) {
        ChargeJoin(a, b, sizeof(char16_t));
        return Value(VarToWideStr(a) + VarToWideStr(b));
    }
    return JoinNarrow(a, b);
}

bool TextOrEmpty(const Value& v)
{
    return IsTextKind(v.Kind()) || v.IsEmpty();
}

Value Add(const Value& a, const Value& b)
{
    // Two Empties add as numbers to Int32 0; Empty plus "a" is "a"; "2" plus 3 goes through Arith
    // as floats and gives 5.0.
    if (TextOrEmpty(a) && TextOrEmpty(b) && !(a.IsEmpty() && b.IsEmpty()))
        return JoinTexts(a, b);
    return Arith(VarOp::Add, a, b);
}

Value DivFloat(const Value& a, const Value& b)
{
    const double x = VarToFloat(a), y = VarToFloat(b);
    if (y == 0)
        throw Exception(x == 0 || std::isnan(x) ? valuemsg::InvalidFloatOp : valuemsg::FloatDivByZero);
    return FloatResult(x / y);
}

Value DivMod(VarOp op, const Value& a, const Value& b)
{
    ClassOf(a), ClassOf(b); // objects and arrays have no quotient
    const std::int64_t x = VarToInt64(a), y = VarToInt64(b);
    if (y == 0)
        throw Exception(valuemsg::IntDivByZero);
    if (y == -1) // the one quotient that overflows: the smallest integer negated
        return op == VarOp::Mod ? IntegerResult(0, a, b) : IntegerArith(VarOp::Sub, Value(std::int32_t{0}), a);
    // Both truncate toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
    return IntegerResult(op == VarOp::DivInt ? x / y : x % y, a, b);
}

bool LogicalOperands(const Value& a, const Value& b)
{
    const bool ba = a.Kind() == ValueKind::Boolean, bb = b.Kind() == ValueKind::Boolean;
    // Logic is Boolean only for Boolean with Boolean or with text. Boolean with a number is
    // bitwise on -1 or 0, so True and 6 gives 6.
    return (ba && (bb || IsTextKind(b.Kind()))) || (bb && IsTextKind(a.Kind()));
}

Value Logic(VarOp op, const Value& a, const Value& b)
{
    if (LogicalOperands(a, b)) {
        const bool x = VarToBool(a), y = VarToBool(b);
        return Value(op == VarOp::And ? (x && y) : op == VarOp::Or ? (x || y) : (x != y));
    }
    ClassOf(a), ClassOf(b);
    const std::int64_t x = VarToInt64(a), y = VarToInt64(b);
    return IntegerResult(op == VarOp::And ? (x & y) : op == VarOp::Or ? (x | y) : (x ^ y), a, b);
}

Value Shift(VarOp op, const Value& a, const Value& b)
{
    ClassOf(a), ClassOf(b);
    const std::int64_t x = VarToInt64(a), n = VarToInt64(b);
    if (IsWide(a)) {
        const auto u = static_cast<std::uint64_t>(x);
        // Only Int64 shifts as 64 bits; the count is masked, so a shift by 65 moves by 1.
        return Value(static_cast<std::int64_t>(op == VarOp::Shl ? u << (n & 63) : u >> (n & 63)));
    }
    // 32-bit operands shift as 32-bit patterns.
    const auto u = static_cast<std::uint32_t>(x);
    // High bits are dropped and the result is always Int32: Int32 -1 shr 28 gives 15.
    return Value(static_cast<std::int32_t>(op == VarOp::Shl ? u << (n & 31) : u >> (n & 31)));
}

template <class T>
VarCompareResult Order(const T& x, const T& y)
{
    return x < y ? VarCompareResult::Less : y < x ? VarCompareResult::Greater : VarCompareResult::Equal;
}

VarCompareResult CompareTexts(const Value& a, const Value& b)
{
    if (a.Kind() == ValueKind::WideString || b.Kind() == ValueKind::WideString)
        return Order(VarToWideStr(a), VarToWideStr(b));
    // Bytes compare unsigned: accented letters sort after ASCII.
    const std::string x = VarToStr(a), y = VarToStr(b);
    const int c = x.compare(y);
    return c < 0 ? VarCompareResult::Less : c > 0 ? VarCompareResult::Greater : VarCompareResult::Equal;
}

bool IsReference(const Value& v)
{
    return v.Kind() == ValueKind::Object || v.Kind() == ValueKind::Array;
}

} // namespace

Value FloatResult(double d)
{
    // NaN is tested before infinity; both raise, so every float result is finite.
    if (std::isnan(d))
        throw Exception(valuemsg::InvalidFloatOp);
    if (std::isinf(d))
        throw Exception(valuemsg::FloatOverflow);
    return Value(d);
}

Value VarBinary(VarOp op, const Value& a, const Value& b)
{
    // A narrow text on the left joins before the Null test, so 'a' & Null gives "a", since Null
    // writes as empty.
    if (op == VarOp::StrCat && a.Kind() == ValueKind::String)
        return JoinNarrow(a, b);
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    switch (op) {
    case VarOp::Add:
    case VarOp::StrCat:
        return Add(a, b);
    case VarOp::Sub:
    case VarOp::Mul:
        return Arith(op, a, b);
    case VarOp::DivFloat:
        return DivFloat(a, b);
    case VarOp::DivInt:
    case VarOp::Mod:
        return DivMod(op, a, b);
    case VarOp::And:
    case VarOp::Or:
    case VarOp::Xor:
        return Logic(op, a, b);
    case VarOp::Shl:
    case VarOp::Shr:
        return Shift(op, a, b);
    }
    throw Exception(valuemsg::InvalidVariantOp);
}

Value VarNot(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Null:
        return v;
    case ValueKind::Boolean:
        return Value(!v.AsBoolean());
    case ValueKind::String:
    case ValueKind::WideString:
        return Value(!VarToBool(v));
    default:
        ClassOf(v);
        // Int64 is complemented as it is; other kinds go through VarToInt64, so Empty gives -1 and
        // Double 2.5 rounds to 2 and gives -3.
        return IsWide(v) ? Value(~v.AsInt64()) : MakeInteger(~VarToInt64(v));
    }
}

Value VarNegate(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Null:
        return v;
    case ValueKind::Double:
    case ValueKind::String:
    case ValueKind::WideString:
        // Text negates as a float, so -"3" is Double -3.
        return Value(-VarToFloat(v));
    case ValueKind::DateTime:
        return Value(DateTime{-v.AsDateTime().Days});
    case ValueKind::Currency:
        // Subtracting from zero reuses the range checks: the smallest Currency raises Floating
        // point overflow. In the integer case below, Empty gives 0 and True gives 1.
        return CurrencyArith(VarOp::Sub, Value(Currency{0}), v);
    default:
        return IntegerArith(VarOp::Sub, Value(std::int32_t{0}), v);
    }
}

VarCompareResult VarCompare(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
        return Order(!a.IsNull(), !b.IsNull());
    if (IsReference(a) || IsReference(b)) {
        // References can only be equal; any other comparison of them raises.
        if (VarSame(a, b))
            return VarCompareResult::Equal;
        throw Exception(valuemsg::InvalidVariantOp);
    }
    // Two Empties compare as empty texts and are equal.
    if (TextOrEmpty(a) && TextOrEmpty(b))
        return CompareTexts(a, b);
    const NumClass c = std::max(ClassOf(a), ClassOf(b));
    if (c == NumClass::Integer)
        return Order(VarToInt64(a), VarToInt64(b));
    if (c == NumClass::Currency)
        return Order(VarToCurrency(a).Scaled, VarToCurrency(b).Scaled);
    return Order(VarToFloat(a), VarToFloat(b));
}

bool VarSame(const Value& a, const Value& b)
{
    // AsObject is called on both sides only after the kinds match, so an object against a number
    // is simply unequal.
    if (a.Kind() == ValueKind::Object || b.Kind() == ValueKind::Object)
        return a.Kind() == b.Kind() && a.AsObject() == b.AsObject();
    if (a.Kind() == ValueKind::Array || b.Kind() == ValueKind::Array) {
        if (a.Kind() != b.Kind() || a.AsArray().size() != b.AsArray().size())
            return false;
        // Elements compare by VarSame, so Int32 1 and Double 1.0 match and nested arrays recurse;
        // the equal sizes make the second range long enough.
        return std::equal(a.AsArray().begin(), a.AsArray().end(), b.AsArray().begin(), VarSame);
    }
    // Scalars use VarCompare, so a text against a number compares as numbers and raises when the
    // text is not numeric.
    return VarCompare(a, b) == VarCompareResult::Equal;
}

} // namespace orv
