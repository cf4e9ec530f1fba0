/*
 * Checks how the shared layout breaks paragraphs into lines. This covers wrapping at blanks,
 * breaking a long word where a character no longer fits, the paragraph gap narrowing first lines,
 * no-wrap regions, tabs and no-break spaces, hyphenation at syllables, and surrogate pairs kept
 * whole. It also covers a very long paragraph and a rotation that turns the height into the room
 * for each line. Every case except the hyphenation unit test goes through MemoLayout::LayOut and
 * compares the text of the laid lines.
 */
#include "LayoutFixture.h"

#include "layout/Hyphenation.h"

namespace orv {
namespace {

using test::MemoLayout;
using test::Repeat;
using Lines = std::vector<std::u16string>;

struct WrapCase {
    const char* Name;
    std::u16string Text;
    long double Width; // the text rectangle is Width - 3 pixels wide
    Lines Expected;
    // The defaults are no gap, word wrap on, no hyphenation and tags off; only the hyphenation and
    // no-wrap cases change the last flags.
    long double ParagraphGap = 0;
    bool WordWrap = true;
    bool WordBreak = false;
    bool AllowTags = false;
};

class Wrapping : public MemoLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksParagraphsIntoLines)
{
    const WrapCase& c = GetParam();
    memo.ParagraphGap = c.ParagraphGap;
    memo.WordWrap = c.WordWrap;
    memo.WordBreak = c.WordBreak;
    memo.AllowHTMLTags = c.AllowTags;
    // The memo's height stays at the fixture's 1000, so every line is laid out and nothing is cut.
    EXPECT_EQ(LayOut(c.Text, c.Width), c.Expected);
}

// Width 100 leaves 97 pixels = 606 units: 7 W of 78. Width 80 leaves 481 units.
// Width 25 leaves 22 pixels = 138 units: exactly "aaa". A character the font
// lacks is its missing glyph, 62 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(
        WrapCase{"LongWordBreaksWhereACharacterNoLongerFits",
                 Repeat(u"W", 20),
                 100,
                 {Repeat(u"W", 7), Repeat(u"W", 7), Repeat(u"W", 6)}},
        WrapCase{"TheBlankBelongsToNeitherLine", u"WWW WWW", 80, {u"WWW", u"WWW"}},
        WrapCase{"AParagraphOfExactlyTheWidthStaysOneLine", u"aaa", 25, {u"aaa"}},
        WrapCase{"OneMoreCharacterWraps", u"aaaa", 25, {u"aaa", u"a"}},
        WrapCase{"TooNarrowForOneCharacterGivesOnePerLine", u"WW", 4, {u"W", u"W"}},
        WrapCase{"AnEmptyParagraphIsOneBlankLine", u"A\r\n\r\nB", 100, {u"A", u" ", u"B"}},
        WrapCase{"TheParagraphGapNarrowsFirstLines",
                 Repeat(u"W", 20) + u"\r\nWWWWWWW",
                 100,
                 {Repeat(u"W", 6), Repeat(u"W", 7), Repeat(u"W", 7), Repeat(u"W", 6), u"W"},
                 10},
        WrapCase{"WithoutWordWrapAParagraphIsOneLine", Repeat(u"W", 20), 100, {Repeat(u"W", 20)}, 0, false},
        WrapCase{"TabsAndNoBreakSpacesAreNoBreakPoints", u"WW\tWW\u00A0WW", 80, {u"WW\tWW\u00A0W", u"W"}},
        WrapCase{"NoWrapRegionsHaveNoBreakCandidates",
                 u"<nowrap>WWW WWW</nowrap>",
                 80,
                 {u"WWW WW", u"W"},
                 0,
                 true,
                 false,
                 true},
        WrapCase{"WordBreakHyphenatesAtASyllable", u"молоко молоко", 90, {u"молоко моло-", u"ко"}, 0, true, true},
        WrapCase{
            "APairOfSurrogatesIsNeverSplit",
            Repeat(u"\U0001D400", 20),
            63,
            {Repeat(u"\U0001D400", 6), Repeat(u"\U0001D400", 6), Repeat(u"\U0001D400", 6), Repeat(u"\U0001D400", 2)}},
        WrapCase{"AnOversizedPairIsOneCharacterPerLine", u"\U0001D400\U0001D400", 4, {u"\U0001D400", u"\U0001D400"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MemoLayout, AParagraphOfFortyThousandCharactersLaysOut)
{
    // Width 100 leaves 606 units, and 606 / 46 = 13.2, so each line holds 13 characters.
    const Lines lines = LayOut(Repeat(u"a", 40000), 100);
    // 606 units hold 13 characters of 46.
    ASSERT_EQ(lines.size(), 3077u);
    EXPECT_EQ(lines.front(), Repeat(u"a", 13));
    EXPECT_EQ(lines.back(), Repeat(u"a", 40000 - 3076 * 13));
    // The source holds the paragraph plus its CRLF: 40002 code units.
    EXPECT_EQ(layout.SourceText().size(), 40002u);
}

TEST_F(MemoLayout, RotationIsTakenModulo360AndTurnsTheRoomToTheHeight)
{
    // Rotation is brought into 0 to 359: -90 and -450 give 270, 450 gives 90, 360 gives 0 and -1
    // gives 359.
    for (auto [rotation, normal] : {std::pair{-90, 270}, {-450, 270}, {450, 90}, {360, 0}, {-1, 359}}) {
        layout.Configure(true, false, rotation, true, true, false, false);
        EXPECT_EQ(layout.Rotation(), normal) << rotation;
    }
    memo.Rotation = -90;
    // At -90 (270) the memo's height of 100 becomes the line room. Twenty W then wrap at 7, as at
    // width 100, even though the width is 1000.
    EXPECT_EQ(LayOut(Repeat(u"W", 20), 1000, 100), (Lines{Repeat(u"W", 7), Repeat(u"W", 7), Repeat(u"W", 6)}));
}

struct HyphenCase {
    std::u16string Word;
    std::size_t Fitting;
    std::size_t Break;
};

// HyphenationBreak returns the last allowed break at or before the number of fitting characters,
// or 0 when there is none. For example, "молоко" gives 4 with all six characters fitting, 2 with
// four fitting and 0 with two.
TEST(Hyphenation, TakesTheLastSyllableBreakBeforeTheRoomEnds)
{
    const HyphenCase cases[] = {
        {u"молоко", 6, 4}, {u"молоко", 4, 2}, {u"молоко", 2, 0}, // МО-ЛО-КО
        {u"касса", 5, 3},  {u"касса", 3, 0},                     // no break between a doubled consonant and a vowel
        {u"мой", 3, 0},    {u"hello", 5, 0},                     // short words, words without these letters
        {u"война", 5, 3},                                        // not before the short i
    };
    for (const HyphenCase& c : cases)
        EXPECT_EQ(HyphenationBreak(c.Word, c.Fitting), c.Break) << c.Fitting;
    // WordLength counts the characters before a hyphen or a punctuation mark: 4 for "моло-ко" and
    // 2 for "ab;c".
    EXPECT_EQ(WordLength(u"моло-ко"), 4u);
    EXPECT_EQ(WordLength(u"ab;c"), 2u);
}

} // namespace
} // namespace orv
