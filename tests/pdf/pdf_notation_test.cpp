// How the PDF writer spells numbers, colours, dashes, link targets and page
// ranges: the details that decide whether a viewer accepts a file.
#include "pdf/PageRange.h"
#include "pdf/PdfNotation.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

TEST(PdfNotation, NumbersHaveTwoDecimalsAndNoNonFiniteSpelling)
{
    // Values are rounded to two decimals: 28.8464725 becomes 28.85, and -0.001 rounds to zero and
    // is written "0.00" with no minus sign.
    const std::pair<long double, const char*> cases[] = {
        {12, "12.00"},          {0.5L, "0.50"},    {-2.5L, "-2.50"},
        {28.8464725L, "28.85"}, {-0.001L, "0.00"}, {1e6L, "1000000.00"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatNumber(value), text) << static_cast<double>(value);
    // NaN and infinity have no spelling in PDF syntax, so FormatNumber throws instead of writing
    // them.
    EXPECT_THROW(FormatNumber(std::numeric_limits<long double>::quiet_NaN()), TPdfNumberError);
    EXPECT_THROW(FormatNumber(std::numeric_limits<long double>::infinity()), TPdfNumberError);
}

TEST(PdfNotation, ColoursDashesAndPageColours)
{
    TPdfColorText color;
    // Black and white come out as bare integers, while any other colour gets two decimals per
    // component.
    EXPECT_EQ(color(0), "0 0 0");
    EXPECT_EQ(color(0xFFFFFF), "1 1 1");
    EXPECT_EQ(color(0x0000FF), "1.00 0.00 0.00"); // the red byte is the lowest
    // The lowest byte, 0x09, gives the first component and 0xFE gives the last.
    EXPECT_EQ(PageColorText(0x00FE8009), "0.03 0.50 0.99");
    // Each pattern is a PDF dash array with phase 0, and fsDouble gets the empty, solid array.
    EXPECT_EQ(DashPattern(fsDash, 1), "[6.00 ] 0 d");
    EXPECT_EQ(DashPattern(fsDashDot, 1), "[6.00 6.00 2.00 6.00 ] 0 d");
    EXPECT_EQ(DashPattern(fsDouble, 2), "[] 0 d");
    // A dash pattern of zero lengths is invalid in a PDF.
    EXPECT_EQ(DashPattern(fsDash, 0), "[] 0 d");
}

TEST(PdfNotation, TextStringsAndLinkTargets)
{
    // Text strings are written as hex UTF-16 behind the FEFF mark, so even the empty string keeps
    // the mark.
    EXPECT_EQ(PdfTextString(u""), "<FEFF>");
    EXPECT_EQ(PdfTextString(u"Ñ"), "<FEFF00D1>");
    EXPECT_EQ(PdfUriText("https://example.org/a?b=1"), "(https://example.org/a?b=1)");
    // Backslashes and both parentheses are escaped, unbalanced ones included.
    EXPECT_EQ(PdfUriText("x\\y(z))"), "(x\\\\y\\(z\\)\\))");
    EXPECT_EQ(PdfUriText("https://ex.org/\xC3\xB1"), "(https://ex.org/%C3%B1)");
    // Space, #, parentheses, slash and the byte above ASCII each become a #xx hex escape.
    EXPECT_EQ(PdfName("Times New#Roman(1)/\xE9"), "Times#20New#23Roman#281#29#2F#E9");
}

TEST(PageRange, SelectsPagesWithinTheDocument)
{
    struct Case {
        const char* text;
        std::vector<int> pages;
    };
    // The document has 10 pages, so an open end or a huge end stops at 10, a reversed range is
    // empty, and pages 0 and 11 are never selected.
    const Case cases[] = {
        {"1,3-5", {1, 3, 4, 5}},   {"8-", {8, 9, 10}}, {" 2 , 4 ", {2, 4}}, {"5-3", {}},
        {"9-2000000000", {9, 10}}, {"0,11", {}},
    };
    for (const Case& c : cases) {
        const TfrxPageSelection selection = ParsePageRange(c.text, 10);
        std::vector<int> pages;
        // Probing from 0 to 12 exposes any selection outside 1..10.
        for (int p = 0; p <= 12; ++p)
            if (selection.Contains(p))
                pages.push_back(p);
        EXPECT_EQ(pages, c.pages) << c.text;
    }
    EXPECT_TRUE(ParsePageRange("", 10).All());
    // One unreadable item makes the whole range throw.
    EXPECT_THROW(ParsePageRange("1,x", 10), Exception);
}

} // namespace
} // namespace orv
