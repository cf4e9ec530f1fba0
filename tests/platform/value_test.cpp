/*
 * Checks that each Value constructor produces its own kind, that the typed accessors return what
 * was stored, and that asking for a kind the value does not hold throws an error naming the kind
 * it holds.
 */
#include "platform/Value.h"

#include "platform/Exception.h"
#include "platform/Object.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Value, EachKindKeepsWhatItWasMadeFrom)
{
    // Value(&object) must hand back this very address from AsObject.
    TObject object;
    struct Case {
        Value V;
        ValueKind Kind;
    };
    const Case cases[] = {
        {Value(), ValueKind::Empty},
        {Value::Null(), ValueKind::Null},
        {Value(true), ValueKind::Boolean},
        {Value(std::int8_t{-5}), ValueKind::Int8},
        {Value(std::int16_t{300}), ValueKind::Int16},
        {Value(std::int32_t{70000}), ValueKind::Int32},
        {Value(std::int64_t{1} << 40), ValueKind::Int64},
        {Value(2.5), ValueKind::Double},
        {Value(Currency{12345}), ValueKind::Currency},
        {Value(DateTime{45000.5}), ValueKind::DateTime},
        {Value("texto"), ValueKind::String},
        {Value(u"texto"), ValueKind::WideString},
        {Value(&object), ValueKind::Object},
        {Value(ValueArray{Value(1), Value("a")}), ValueKind::Array},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.V.Kind(), c.Kind) << ValueKindName(c.Kind);
    EXPECT_EQ(Value(std::int16_t{300}).IntegerValue(), 300);
    EXPECT_EQ(Value(Currency{12345}).AsCurrency().Scaled, 12345); // 1.2345
    EXPECT_EQ(Value(&object).AsObject(), &object);
    EXPECT_EQ(Value(ValueArray{Value(1), Value("a")}).AsArray()[1], Value("a"));
    // IsNumber counts Currency but not text that looks like a number.
    EXPECT_TRUE(Value(Currency{1}).IsNumber());
    EXPECT_FALSE(Value("1").IsNumber());
}

TEST(Value, AskingForAnotherKindFails)
{
    try {
        (void)Value("x").AsInt32();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid variant type conversion from String");
    }
    // IntegerValue on Null fails in the same way, naming Null.
    EXPECT_EQ(test::MessageOf([&] { (void)Value::Null().IntegerValue(); }),
              "Invalid variant type conversion from Null");
    // Equality compares kinds as well as values, so Int32 1 and Int64 1 are unequal.
    EXPECT_NE(Value(std::int32_t{1}), Value(std::int64_t{1})); // the kinds differ
}

} // namespace
} // namespace orv
