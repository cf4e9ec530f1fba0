/*
 * Checks HTML-like tags in memo text and the cutting of laid-out text at the frame's height. The
 * HtmlTags cases and the format test lay text out through the MemoLayout fixture. They then read
 * each laid line's TfrxHTMLTag entries, one per character, with a CharPos that counts from 1 in
 * SourceText. The Split fixture configures the shared layout directly and holds its Guard for the
 * whole test. TakeOverflow then divides the text into the kept lines and the overflow, returns the
 * overflow and sets whether the cut falls inside a paragraph.
 */
#include "LayoutFixture.h"

namespace orv {
namespace {

using test::MemoLayout;

// The cases expect "#FF0000" to give 0x0000FF, so TColor keeps red in its lowest byte.
constexpr TColor Red = 0x0000FF;
constexpr TColor Lime = 0x00FF00;

// FirstColor is the font colour of the first character's tag; text with no colour tag expects 0.
struct TagCase {
    const char* Name;
    std::u16string Text;
    std::u16string Line;
    TColor FirstColor;
    bool AllowTags = true;
};

class HtmlTags : public MemoLayout, public ::testing::WithParamInterface<TagCase> {};

TEST_P(HtmlTags, AreRemovedAndGiveTheirColour)
{
    const TagCase& c = GetParam();
    memo.AllowHTMLTags = c.AllowTags;
    EXPECT_EQ(LayOut(c.Text, 1000), std::vector<std::u16string>{c.Line});
    // at(0) throws if the line has no tags, instead of reading out of range.
    EXPECT_EQ(layout.LaidLines()[0].Tags.at(0).FontColor, c.FirstColor);
}

// Only an unquoted colour name is taken as a colour. A quoted name, a three-digit hex value or an
// unknown name leaves the whole tag as text. A "<" that opens no known tag stays as it is, and so
// does every tag when AllowTags is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlTags,
    ::testing::Values(TagCase{"HexColour", u"<font color=\"#FF0000\">x</font>y", u"xy", Red},
                      TagCase{"LetterCaseIgnored", u"<FONT COLOR=\"#00ff00\">x", u"x", Lime},
                      TagCase{"ColourName", u"<font color=red>x", u"x", Red},
                      TagCase{"QuotedNameIsText", u"<font color=\"red\">x", u"<font color=\"red\">x", 0},
                      TagCase{"ShortHexIsText", u"<font color=\"#F00\">x", u"<font color=\"#F00\">x", 0},
                      TagCase{"UnknownNameIsText", u"<font color=nocolour>x", u"<font color=nocolour>x", 0},
                      TagCase{"OtherLessThanSignsAreText", u"a < b <c>", u"a < b <c>", 0},
                      TagCase{"WithoutTagsAllIsText", u"<b>x</b>", u"<b>x</b>", 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MemoLayout, TagsGiveEachCharacterItsFormatAndPosition)
{
    memo.AllowHTMLTags = true;
    LayOut(u"<b>Bold</b> <sub>2</sub>\r\n<i>x", 1000);
    const auto& lines = layout.LaidLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, u"Bold 2");
    const TfrxHTMLTag& bold = lines[0].Tags[0];
    EXPECT_TRUE(bold.FontStyle.Has(fsBold));
    // "<b>" takes three code units, so "B" sits at index 3, which is CharPos 4.
    EXPECT_EQ(bold.CharPos, 4);
    EXPECT_FALSE(lines[0].Tags[4].FontStyle.Has(fsBold));
    // SameAsPrevious is false at the first character whose format differs from the one before it,
    // here the blank after </b>, and true while the format repeats.
    EXPECT_FALSE(lines[0].Tags[4].SameAsPrevious);
    EXPECT_TRUE(lines[0].Tags[1].SameAsPrevious);
    const TfrxHTMLTag& sub = lines[0].Tags[5];
    // "<b>Bold</b> <sub>" is 17 code units, so "2" sits at index 17, which is CharPos 18.
    // Subscript shrinks the font from 10 to 7 and shifts the baseline.
    EXPECT_EQ(sub.CharPos, 18);
    EXPECT_EQ(sub.FontSize, 7);
    EXPECT_TRUE(sub.Reduced);
    EXPECT_EQ(sub.ScriptPos, ssSubscript);
    EXPECT_EQ(sub.BaselineShift, 1);
    // "<b>Bold</b> <sub>2</sub>" is 24 units and a line break; <i> is 3 more.
    EXPECT_EQ(lines[1].Tags[0].CharPos, 30);
    EXPECT_EQ(layout.SourceText()[29], u'x');
    EXPECT_TRUE(lines[1].Tags[0].FontStyle.Has(fsItalic));

    // Bold letters are measured in the bold face, wider than the regular one.
    const long double boldWidth = layout.LineWidth(0);
    memo.AllowHTMLTags = false;
    LayOut(u"Bold 2", 1000);
    EXPECT_GT(boldWidth, layout.LineWidth(0));
}

// A layout set up by hand: Arial 10 in a frame 1000 pixels wide and Height high.
struct Split : ::testing::Test {
    TfrxDrawText& layout = TfrxDrawText::Shared();
    // The guard lives as long as the fixture, so each Split test holds the shared layout from its
    // start to its end.
    TfrxDrawText::Guard lock{layout};

    void LayOut(const std::u16string& text, int width, int height, long double lineSpacing = 2, bool tags = false,
                bool wordBreak = false)
    {
        layout.UseFont(TFont());
        // Going by the calls here and in the wrapping test, the second argument turns tags on, the
        // third is the rotation and the sixth is word break.
        layout.Configure(true, tags, 0, true, true, wordBreak, false);
        layout.SetSpacing(lineSpacing, 0, 0);
        layout.SetFrame({0, 0, width, height}, {0, 0, width, height});
        TWideStrings paragraphs;
        // The text is split into paragraphs, and each piece taken back ends its last whole
        // paragraph with CRLF.
        paragraphs.SetText(text);
        layout.LoadText(paragraphs);
    }
};

TEST_F(Split, KeepsTheLinesThatFitAndLeavesTheRest)
{
    // LineStep 14.88 + 1.12 = 16; H = 49 + 1 = 50 holds 3 lines and 2 pixels.
    LayOut(u"L1\r\nL2\r\nL3\r\nL4\r\nL5", 1000, 49, 1.12L);
    // A frame 49 high gives H = 50; three lines take 48 and leave 2.
    EXPECT_NEAR(layout.LineStep(), 16, 1e-9);
    EXPECT_NEAR(layout.LeftoverHeight(), 2, 1e-9);
    bool continues = true;
    EXPECT_EQ(layout.TakeOverflow(continues), u"L4\r\nL5\r\n");
    // The cut falls between paragraphs, so continues is false.
    EXPECT_FALSE(continues);
    EXPECT_EQ(layout.KeptText(), u"L1\r\nL2\r\nL3\r\n");
    EXPECT_EQ(layout.WrappedLines(), u"L1\r\nL2\r\nL3\r\n");

    // When all lines fit, the overflow is empty and the kept text still gains its final CRLF.
    LayOut(u"L1\r\nL2", 1000, 49, 1.12L);
    EXPECT_EQ(layout.TakeOverflow(continues), u"");
    EXPECT_EQ(layout.KeptText(), u"L1\r\nL2\r\n");
}

TEST_F(Split, BothPiecesKeepTheirFormatting)
{
    // 40 pixels hold one bold word a line; 33 + 1 pixels hold two lines of 16.88.
    LayOut(u"<font color=\"#FF0000\"><b>one two three four</b></font> end", 40, 33, 2, true);
    ASSERT_EQ(layout.LaidLines().size(), 5u);
    bool continues = false;
    // The overflow reopens the colour and bold tags so its first words keep their format. The kept
    // piece stops inside the paragraph, without closing tags or CRLF, so continues is true. The
    // laid lines are cut back to the two that were kept.
    EXPECT_EQ(layout.TakeOverflow(continues), u"<font color=\"#FF0000\"><b>three four</b></font> end\r\n");
    EXPECT_TRUE(continues);
    EXPECT_EQ(layout.KeptText(), u"<font color=\"#FF0000\"><b>one two ");
    EXPECT_EQ(layout.LaidLines().size(), 2u);
}

TEST_F(Split, AHyphenatedLastLineKeepsItsHyphen)
{
    // Height 16 plus 1 holds one line of 16.88. Width 87 ends that line in the hyphenated
    // syllable, which stays in the kept text, and only the rest of the word flows on.
    LayOut(u"молоко молоко", 87, 16, 2, false, true);
    bool continues = false;
    EXPECT_EQ(layout.TakeOverflow(continues), u"ко\r\n");
    EXPECT_TRUE(continues);
    EXPECT_EQ(layout.KeptText(), u"молоко моло-");
}

TEST_F(Split, ASpacingBeyondTheFontHeightStillSteps)
{
    // 14.88 - 20 is negative, so the step is raised to 1. The text height is then four steps plus
    // the last line's cell, 18.88, and the cut leaves "3" onwards for the overflow.
    LayOut(u"1\r\n2\r\n3\r\n4\r\n5", 1000, 1, -20);
    EXPECT_EQ(layout.LineStep(), 1);
    EXPECT_NEAR(layout.TextHeight(), 4 + 14.88L, 1e-9);
    EXPECT_EQ(layout.LeftoverHeight(), 0.0001L);
    bool continues = true;
    EXPECT_EQ(layout.TakeOverflow(continues), u"3\r\n4\r\n5\r\n");
    EXPECT_FALSE(continues);
}

TEST_F(Split, AFrameTooSmallForAnyLineGivesEverything)
{
    // With a negative height no line fits. All the text goes to the overflow with its tags, the
    // kept text is empty, the text height is 0 and continues is false.
    LayOut(u"<b>one</b>\r\ntwo", 1000, -5, 2, true);
    EXPECT_EQ(layout.LeftoverHeight(), 0);
    bool continues = true;
    EXPECT_EQ(layout.TakeOverflow(continues), u"<b>one</b>\r\ntwo\r\n");
    EXPECT_FALSE(continues);
    EXPECT_EQ(layout.KeptText(), u"");
    EXPECT_EQ(layout.TextHeight(), 0);
}

TEST_F(Split, ParagraphMarksOfThePieces)
{
    LayOut(u"one two three", 40, 1000);
    ASSERT_EQ(layout.LaidLines().size(), 3u);
    // Width 40 puts one word on each line, so only the first line starts the paragraph and only
    // the third ends it. DropParagraphMarks with both flags clears the two marks.
    EXPECT_EQ(layout.LaidLines()[0].Marks, StartsParagraph);
    EXPECT_EQ(layout.LaidLines()[2].Marks, EndsParagraph);
    layout.DropParagraphMarks(true, true);
    EXPECT_EQ(layout.LaidLines()[0].Marks, 0u);
    EXPECT_EQ(layout.LaidLines()[2].Marks, 0u);
}

} // namespace
} // namespace orv
