// A memo output part by part through the text layout (Arial 10: line step
// 14.88 + LineSpacing 2 = 16.88): the lines that fit its current height,
// the rest kept for the next part, the paragraph state of the cut; the flow
// of a memo's overflow into its FlowTo memo; and a memo whose width follows
// its text at output time.
#include "layout/DrawText.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

class MemoPartsTest : public testing::Test {
protected:
    MemoPartsTest()
    {
        TfrxDrawText::Shared();
        auto* page = new TfrxReportPage(&report);
        band = new TfrxMasterData(page);
        band->SetWidth(700);
        memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
    }

    TfrxReport report{nullptr};
    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
};

struct PartCase {
    std::u16string kept;
    std::u16string remaining;
    long double leftover;
    bool firstParaBreak, lastParaBreak;
};

// Height 50: the text rectangle is 49 high, so H = 50 holds two lines and
// leaves 50 - 2 x 16.88 = 16.24 below them.
TEST_F(MemoPartsTest, EachPartKeepsTheLinesThatFitAndLeavesTheRest)
{
    memo->SetBounds(0, 0, 100, 50);
    memo->SetText(u"a\r\nb\r\nc\r\nd\r\ne");
    memo->BeginParts();
    const PartCase parts[] = {
        {u"a\r\nb\r\n", u"c\r\nd\r\ne\r\n", 16.24L, false, false},
        {u"c\r\nd\r\n", u"e\r\n", 16.24L, false, false},
        {u"e\r\n", u"", 16.24L, false, false},
    };
    for (const PartCase& p : parts) {
        EXPECT_NEAR(static_cast<double>(memo->TakePart()), static_cast<double>(p.leftover), 1e-9);
        EXPECT_EQ(memo->Text(), p.kept);
        EXPECT_EQ(memo->RemainingText, p.remaining);
        EXPECT_FALSE(memo->HasMoreData());
    }
}

TEST_F(MemoPartsTest, ACutInsideAParagraphIsMarkedOnBothPieces)
{
    memo->SetBounds(0, 0, 40, 50); // one word a line
    memo->SetText(u"uno dos tres cuatro");
    memo->BeginParts();
    memo->TakePart();
    EXPECT_EQ(memo->Text(), u"uno dos \r\n");
    EXPECT_EQ(memo->RemainingText, u"tres cuatro\r\n");
    EXPECT_FALSE(memo->FirstParaBreak);
    EXPECT_TRUE(memo->LastParaBreak);
    memo->TakePart();
    EXPECT_TRUE(memo->FirstParaBreak);
    EXPECT_FALSE(memo->LastParaBreak);
    memo->BeginParts();
    EXPECT_FALSE(memo->FirstParaBreak || memo->LastParaBreak);
}

TEST_F(MemoPartsTest, WhenNotOneLineFitsThePartIsTheWholeHeightAndKeepsNothing)
{
    memo->SetBounds(0, 0, 100, 10);
    memo->SetText(u"a\r\nb");
    memo->BeginParts();
    EXPECT_EQ(memo->TakePart(), 10);
    EXPECT_EQ(memo->Text(), u"");
    EXPECT_EQ(memo->RemainingText, u"a\r\nb\r\n");
}

TEST_F(MemoPartsTest, TheTextThatDoesNotFitFlowsIntoTheTargetUnexpanded)
{
    auto* next = new TfrxMemoView(band);
    next->SetName("Memo2");
    memo->FlowTo.Set(next);
    memo->SetBounds(0, 0, 100, 50);
    memo->SetText(u"[1 + 1]\r\nb\r\n[2 + 2]\r\n[3 + 3]");
    memo->BeforeOutput();
    memo->FetchData();
    EXPECT_EQ(memo->Text(), u"2\r\nb\r\n");
    EXPECT_EQ(next->Text(), u"4\r\n6\r\n");
    EXPECT_FALSE(next->AllowExpressions);
    memo->AfterOutput();
    EXPECT_EQ(memo->Text(), u"[1 + 1]\r\nb\r\n[2 + 2]\r\n[3 + 3]\r\n");
}

// The engine stretches a memo to what CalcHeight says after FetchData: the
// expanded text, not the template's one line.
TEST_F(MemoPartsTest, AMemoMeasuresItsExpandedText)
{
    report.Variables.Set("Lines", Value("uno\r\ndos\r\ntres"));
    memo->SetBounds(0, 0, 100, 20);
    memo->SetText(u"[Lines]");
    EXPECT_EQ(memo->CalcHeight(), 19);
    memo->BeforeOutput();
    memo->FetchData();
    EXPECT_EQ(memo->CalcHeight(), 53);
    memo->AfterOutput();
}

struct WidthCase {
    TfrxHAlign align;
    long double left;
};

// "Texto" is 37 pixels wide with its gaps: the right edge (150) or the
// centre (100) stays where the design put it.
TEST_F(MemoPartsTest, AnAutoWidthMemoTakesItsTextsWidthAtOutput)
{
    memo->AutoWidth = true;
    memo->SetText(u"Texto");
    for (const WidthCase& c : {WidthCase{haLeft, 50}, WidthCase{haRight, 113}, WidthCase{haCenter, 81.5L}}) {
        memo->HAlign = c.align;
        memo->SetBounds(50, 0, 100, 20);
        memo->BeforeOutput();
        memo->FetchData();
        EXPECT_EQ(memo->Width(), 37) << c.align;
        EXPECT_EQ(memo->Left(), c.left) << c.align;
        memo->AfterOutput();
        EXPECT_EQ(memo->Width(), 100) << c.align;
        EXPECT_EQ(memo->Left(), 50) << c.align;
    }
}

} // namespace
} // namespace orv::test
