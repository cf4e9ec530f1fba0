// Conversions and operators of values between kinds that expressions cannot
// write as literals: currency, date-time, wide text, Empty and 64-bit integers.
#include "platform/Value.h"

#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/Object.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace orv {
namespace {

// Shows the kind name and the text together, so each case checks both the kind of the result and
// its value.
std::string Shown(const Value& v)
{
    return std::string(ValueKindName(v.Kind())) + " " + VarToStr(v);
}

TEST(ValueOps, KindsCombineAsTheWiderOne)
{
    // Spanish settings use a decimal comma and day/month/year dates, and the expected texts depend
    // on both.
    const ScopedFormatSettings spanish("es_ES");
    // Currency holds a count of ten-thousandths, so 12345 is 1.2345.
    const Value cur(Currency{12345}); // 1,2345
    // Day 45000 shows as 15/03/2023, and a fraction of a day is a time of day.
    const Value day(DateTime{45000});
    // Int32 results that do not fit become Int64, as with 65536 * 65536 and the lowest Int32
    // DivInt -1. Currency plus Double gives a Double. A DateTime plus a number stays a DateTime,
    // the difference of two is a Double count of days, and day 45000 minus 0.25 is 18:00 on the
    // 14th. Empty takes the other operand's kind, Null makes arithmetic Null but drops out of
    // StrCat, and StrCat of two numbers adds them. Shr treats -1 as the 32-bit 0xFFFFFFFF, leaving
    // 15 after 28 places.
    const struct {
        VarOp op;
        Value a, b;
        const char* shown;
    } cases[] = {
        {VarOp::Add, cur, Value(1), "Currency 2,2345"},
        {VarOp::Mul, cur, cur, "Currency 1,524"}, // 1,52399025 to four decimals
        {VarOp::Add, cur, Value(0.5), "Double 1,7345"},
        {VarOp::Add, day, Value(1), "DateTime 16/03/2023"},
        {VarOp::Sub, day, Value(0.25), "DateTime 14/03/2023 18:00:00"},
        {VarOp::Sub, day, Value(DateTime{44999}), "Double 1"},
        {VarOp::Add, Value(std::int64_t{1}), Value(2), "Int64 3"},
        {VarOp::Mul, Value(std::int32_t{65536}), Value(65536), "Int64 4294967296"},
        {VarOp::Add, Value("1,5"), Value(1), "Double 2,5"},
        {VarOp::Add, Value(), Value("a"), "String a"},
        {VarOp::Add, Value(), Value(2), "Int32 2"},
        {VarOp::Add, Value(u"ancho"), Value("+"), "WideString ancho+"},
        {VarOp::Sub, Value::Null(), Value(1), "Null "},
        {VarOp::StrCat, Value("a"), Value::Null(), "String a"},
        {VarOp::StrCat, Value(1), Value(2), "Int32 3"},
        {VarOp::DivInt, Value(std::numeric_limits<std::int32_t>::min()), Value(-1), "Int64 2147483648"},
        {VarOp::Shl, Value(std::int64_t{1}), Value(40), "Int64 1099511627776"},
        {VarOp::Shr, Value(-1), Value(28), "Int32 15"},
        {VarOp::And, Value(true), Value("false"), "Boolean False"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(VarBinary(c.op, c.a, c.b)), c.shown) << c.shown;
    EXPECT_EQ(Shown(VarNegate(cur)), "Currency -1,2345");
    // Negating the lowest Int32 has no Int32 result, so it widens as well.
    EXPECT_EQ(Shown(VarNegate(Value(std::numeric_limits<std::int32_t>::min()))), "Int64 2147483648");
    EXPECT_EQ(Shown(VarNot(Value::Null())), "Null ");
}

TEST(ValueOps, ComparisonAcrossKinds)
{
    const ScopedFormatSettings spanish("es_ES");
    using R = VarCompareResult;
    // Null sorts below 0 and equals only Null, while Empty equals both 0 and the empty string. A
    // string against a number compares as numbers, so "10" beats 9. Wide and narrow text compare
    // by content, and Currency and DateTime compare by their numeric value.
    const struct {
        Value a, b;
        R result;
    } cases[] = {
        {Value::Null(), Value(0), R::Less},
        {Value(0), Value::Null(), R::Greater},
        {Value::Null(), Value::Null(), R::Equal},
        {Value(), Value(0), R::Equal},
        {Value(), Value(""), R::Equal},
        {Value("10"), Value(9), R::Greater},
        {Value("b"), Value("a"), R::Greater},
        {Value("\xE1"), Value("z"), R::Greater},
        {Value(u"a"), Value("a"), R::Equal},
        {Value(Currency{10000}), Value(1), R::Equal},
        {Value(DateTime{1.5}), Value(1.5), R::Equal},
        {Value(std::int64_t{1} << 62), Value(1.0), R::Greater},
        {Value(false), Value(true), R::Greater}, // True is -1 as a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(VarCompare(c.a, c.b), c.result) << VarToStr(c.a) << " ? " << VarToStr(c.b);
    TObject x, y;
    // VarSame compares objects by identity, but VarCompare has no order for them and throws.
    EXPECT_TRUE(VarSame(Value(&x), Value(&x)));
    EXPECT_FALSE(VarSame(Value(&x), Value(&y)));
    EXPECT_EQ(test::MessageOf([&] { VarCompare(Value(&x), Value(&y)); }), "Invalid variant operation");
    // Arrays are the same when their elements are the same one by one, with Int32 1 matching
    // Double 1.0.
    EXPECT_TRUE(VarSame(Value(ValueArray{Value(1), Value("a")}), Value(ValueArray{Value(1.0), Value("a")})));
}

TEST(ValueOps, ConversionsAndTheirFaults)
{
    const ScopedFormatSettings spanish("es_ES");
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(VarToInt64(Value(2.5)), 2);
    EXPECT_EQ(VarToInt64(Value(3.5)), 4);
    EXPECT_EQ(VarToInt64(Value(" 12")), 12);
    // 1.23456 rounds to four decimals, 1.2346, stored as 12346.
    EXPECT_EQ(VarToCurrency(Value(1.23456)).Scaled, 12346);
    EXPECT_TRUE(VarToBool(Value("TRUE")));
    EXPECT_FALSE(VarToBool(Value("0")));
    EXPECT_EQ(VarToStr(Value(true)), "True");
    EXPECT_EQ(VarToStr(Value(DateTime{45000})), "15/03/2023");
    EXPECT_EQ(VarToDateTime(Value("15/03/2023")).Days, 45000);
    // Every action must throw. Null and non-numeric text cannot become Double, 1e19 exceeds Int64,
    // and 2^40 exceeds Int32. Multiplying currency 2^62 by 4.0 (scaled 40000) leaves the Int64
    // range of the scaled count and is reported as a floating point overflow.
    const struct {
        std::function<void()> action;
        const char* message;
    } faults[] = {
        {[] { VarToFloat(Value::Null()); }, "Could not convert variant of type (Null) into type (Double)"},
        {[] { VarToFloat(Value("x")); }, "Could not convert variant of type (String) into type (Double)"},
        {[] { VarToBool(Value("quiz\xE1s")); }, "Could not convert variant of type (String) into type (Boolean)"},
        {[] { VarToInt64(Value(1e19)); }, "Integer overflow"},
        {[] { VarToInt32(Value(std::int64_t{1} << 40)); }, "Integer overflow"},
        {[] { VarToCurrency(Value(1e300)); }, "Floating point overflow"},
        {[] { VarToStr(Value(ValueArray{})); }, "Could not convert variant of type (Array) into type (String)"},
        {[] { VarBinary(VarOp::Add, Value(ValueArray{}), Value(1)); }, "Invalid variant operation"},
        {[] { VarBinary(VarOp::Add, Value(1e308), Value(1e308)); }, "Floating point overflow"},
        {[] { VarBinary(VarOp::Mul, Value(Currency{std::int64_t{1} << 62}), Value(Currency{40000})); },
         "Floating point overflow"},
        {[] { VarNegate(Value(std::numeric_limits<std::int64_t>::min())); }, "Integer overflow"},
        {[] { VarBinary(VarOp::DivInt, Value(std::numeric_limits<std::int64_t>::min()), Value(-1)); },
         "Integer overflow"},
    };
    for (const auto& f : faults) {
        try {
            f.action();
            ADD_FAILURE() << "no error for: " << f.message;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
    }
}

} // namespace
} // namespace orv
