#include "LayoutFixture.h"

#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"

namespace orv {
namespace {

using test::MemoLayout;
using test::Repeat;

// Builds count paragraphs, each "Line " plus the digit i % 10 and CRLF, so a tenth line ends in 0;
// a count of 0 gives empty text.
std::u16string NumberedLines(int count)
{
    std::u16string text;
    for (int i = 1; i <= count; ++i)
        text += u"Line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\r\n";
    return text;
}

// Frame and FrameWidth set the frame lines, and Shadow turns on the drop shadow; Expected is the
// rounded height.
struct HeightCase {
    const char* Name;
    int Lines;
    long double LineSpacing;
    TfrxFrameTypes Frame;
    long double FrameWidth;
    bool Shadow;
    long double Expected;
};

class CalcHeight : public MemoLayout, public ::testing::WithParamInterface<HeightCase> {};

// Cell 93 at 600 dpi: LineStep = 93 / 6.25 + LineSpacing = 14.88 + 2 = 16.88;
// the last line needs no negative spacing; GapY adds 2, frames half their width.
TEST_P(CalcHeight, IsTheTextHeightWithGapsFrameAndShadowRounded)
{
    const HeightCase& c = GetParam();
    memo.SetText(NumberedLines(c.Lines));
    // Width 200 keeps every "Line n" on one line, so only the number of paragraphs changes the
    // height.
    memo.SetBounds(0, 0, 200, 20);
    memo.LineSpacing = c.LineSpacing;
    memo.Frame.Typ = c.Frame;
    memo.Frame.SetWidth(c.FrameWidth);
    memo.Frame.DropShadow = c.Shadow;
    EXPECT_EQ(memo.CalcHeight(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcHeight,
    ::testing::Values(HeightCase{"OneLine", 1, 2, {}, 1, false, 19},                    // 16.88 + 2
                      HeightCase{"ThreeLines", 3, 2, {}, 1, false, 53},                 // 50.64 + 2
                      HeightCase{"TenLines", 10, 2, {}, 1, false, 171},                 // 168.8 + 2
                      HeightCase{"NegativeSpacing", 3, -2, {}, 1, false, 43},           // 3 × 12.88 + 2 + 2
                      HeightCase{"FrameOnAllSides", 3, 2, AllFrameSides, 2, false, 54}, // + 0.5 + 1
                      HeightCase{"FrameOnTheSidesOnly", 3, 2, {ftLeft, ftRight}, 2, false, 53},
                      HeightCase{"DropShadow", 1, 2, {}, 1, true, 23}, // + 4
                      HeightCase{"NoText", 0, 2, {}, 1, false, 2},
                      // The step never drops below one pixel: 2 steps and the last line's cell.
                      HeightCase{"SpacingBeyondTheFontHeight", 3, -20, {}, 1, false, 19}), // 1 + 1 + 14.88 + 2
    [](const auto& info) { return std::string(info.param.Name); });

// Twenty W are 1560 units, but width 100 leaves 606 units, which hold 7 W. That gives three lines,
// 50.64 + 2 = 52.64, rounded to 53. With AutoWidth the text stays one line: 16.88 + 2 rounds to
// 19.
TEST_F(MemoLayout, CalcHeightCountsWrappedLinesUnlessTheWidthFollowsTheText)
{
    memo.SetText(Repeat(u"W", 20));
    memo.SetBounds(0, 0, 100, 20);
    EXPECT_EQ(memo.CalcHeight(), 53);
    memo.AutoWidth = true;
    EXPECT_EQ(memo.CalcHeight(), 19);
}

struct WidthCase {
    const char* Name;
    std::u16string Text;
    long double CharSpacing;
    long double ParagraphGap;
    TfrxFrameTypes Frame;
    long double Expected;
};

class CalcWidth : public MemoLayout, public ::testing::WithParamInterface<WidthCase> {};

// "WWW" is 234 units = 37.44 pixels; GapX adds 4.
TEST_P(CalcWidth, IsTheWidestLineWithGapsAndFrameRounded)
{
    const WidthCase& c = GetParam();
    memo.SetText(c.Text);
    memo.SetBounds(0, 0, 20, 20); // measured in 10000 pixels whatever the memo's width
    memo.CharSpacing = c.CharSpacing;
    memo.ParagraphGap = c.ParagraphGap;
    memo.Frame.Typ = c.Frame;
    memo.Frame.SetWidth(2);
    EXPECT_EQ(memo.CalcWidth(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcWidth,
    ::testing::Values(WidthCase{"OneLine", u"WWW", 0, 0, {}, 41},
                      WidthCase{"TheWidestParagraph", u"W\r\nWWW\r\nWW", 0, 0, {}, 41},
                      WidthCase{"CharacterSpacingPerCharacter", u"WWW", 1, 0, {}, 44}, // + 3
                      WidthCase{"ParagraphGapOnFirstLines", u"WWW", 0, 10, {}, 51},
                      WidthCase{"FrameOnTheSides", u"WWW", 0, 0, {ftLeft, ftRight}, 43},         // + 0.5 + 1
                      WidthCase{"APairOfSurrogatesIsOneCharacter", u"\U0001D400", 1, 0, {}, 15}, // 9.92 + 1 + 4
                      WidthCase{"NoText", u"", 0, 0, {}, 4}),
    [](const auto& info) { return std::string(info.param.Name); });

// At (10.4, 20.6) the plain rectangle is (12, 22, 109, 51). A 3-pixel frame on all sides moves the
// left and top edges in by 1 and the right and bottom edges in by 2. The loop checks that moving
// the position by fractions does not change the rounded width.
TEST(MemoTextRect, LiesInsideFrameAndGapsWithASizeIndependentOfThePosition)
{
    TfrxMemoView memo(nullptr);
    memo.SetBounds(0, 0, 100, 30);
    const TLayoutRect plain = MemoTextRect(memo, 10.4L, 20.6L);
    EXPECT_EQ((std::array{plain.Left, plain.Top, plain.Right, plain.Bottom}), (std::array{12, 22, 109, 51}));
    memo.Frame.Typ = AllFrameSides;
    memo.Frame.SetWidth(3);
    const TLayoutRect framed = MemoTextRect(memo, 10.4L, 20.6L);
    EXPECT_EQ((std::array{framed.Left, framed.Top, framed.Right, framed.Bottom}), (std::array{13, 23, 107, 49}));
    for (long double x : {0.5L, 1.5L, 2.5L, 7.49L})
        EXPECT_EQ(MemoTextRect(memo, x, x).Width(), framed.Width()) << x;
}

TEST(FontSubstitution, MeasuresWithLiberationSansAndSaysSoOnceInTheReport)
{
    TfrxReport report(nullptr);
    auto* page = new TfrxReportPage(&report);
    auto* band = new TfrxMasterData(page);
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetText(u"Texto");
    memo->SetBounds(0, 0, 100, 20);
    TFont font;
    font.SetName("No Such Family");
    // The unknown family resolves to Liberation Sans, so the height and width match Arial's
    // numbers.
    memo->SetFont(font);
    TfrxDrawText::Shared();
    EXPECT_EQ(memo->CalcHeight(), 19);
    EXPECT_EQ(memo->CalcWidth(), 37); // T e x t o: 51 + 46 + 42 + 23 + 46 = 208 units = 33.28 pixels, + 4
    // Two measurements leave a single error, so the substitution is reported only once in the
    // report.
    ASSERT_EQ(report.Errors().Count(), 1u);
    EXPECT_EQ(report.Errors()[0], "No se encuentra la fuente No Such Family: se usa Liberation Sans");
}

} // namespace
} // namespace orv
