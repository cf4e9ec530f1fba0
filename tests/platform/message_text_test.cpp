/*
 * Checks FormatMessage, which fills %s and %d directives from an argument list in order, and
 * FormatShortest, which writes a double as the shortest text that reads back to the same value and
 * refuses NaN and infinity.
 */
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

TEST(FormatMessageTest, FillsEachDirectiveWithTheNextArgument)
{
    // Only %s and %d are filled: %x and a % followed by a space stay as text, and directives left
    // after the arguments run out are copied unchanged.
    const struct {
        std::string_view templ;
        std::string expected;
    } cases[] = {
        {"Class %s not found", "Class TfrxGauge not found"},
        {"%s of %d", "TfrxGauge of -42"},
        {"no directive", "no directive"},
        {"100% %s %x", "100% TfrxGauge %x"},
        {"%s %d %s", "TfrxGauge -42 %s"}, // a directive without an argument stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMessage(c.templ, {"TfrxGauge", -42}), c.expected) << c.templ;
    // An argument is inserted as it is, never read as a template itself.
    EXPECT_EQ(FormatMessage("'%s' is not valid", {std::string("%s%d")}), "'%s%d' is not valid");
    EXPECT_EQ(FormatMessage("%d MiB", {std::size_t{256}}), "256 MiB");
}

TEST(FormatShortestTest, WritesTheShortestTextThatReadsBack)
{
    // -0.0 loses its sign, large values use e+ with two digits, and 1/3 needs 16 digits to read
    // back exactly.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},         {-0.0, "0"},
        {0.1, "0.1"},       {1.5, "1.5"},
        {-2.25, "-2.25"},   {100.0, "100"},
        {1e20, "1e+20"},    {123456.789, "123456.789"},
        {5e-324, "5e-324"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatShortest(c.value), c.expected) << c.expected;
    for (const double special : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            FormatShortest(special);
            ADD_FAILURE() << special;
        } catch (const Exception& e) {
            // NaN compares false with 0, so special > 0 picks the INF message only for infinity.
            EXPECT_STREQ(e.what(), special > 0 ? "Number INF cannot be written" : "Number NAN cannot be written");
        }
    }
}

} // namespace
} // namespace orv
