/*
 * Checks that memo views measure their height and width through the measurer installed with
 * SetMemoMeasurer. It also checks that measuring with none installed throws an Exception whose
 * message names the memo.
 */
#include "model/Views.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct FixedMeasurer : TfrxMemoMeasurer {
    // Height is ten per text line, so the two lines of "a\r\nb" give the 20 expected below.
    long double CalcHeight(const TfrxCustomMemoView& memo) override { return memo.Memo.Count() * 10.0L; }
    long double CalcWidth(const TfrxCustomMemoView&) override { return 7; }
    TfrxMemoSplit Split(const TfrxCustomMemoView&) override { return {}; }
};

TEST(MemoMeasurer, MemosMeasureThroughTheInstalledOneAndFailWithoutOne)
{
    FixedMeasurer measurer;
    TfrxMemoView memo(nullptr);
    memo.SetName("Memo1");
    memo.SetText(u"a\r\nb");
    SetMemoMeasurer(&measurer);
    EXPECT_EQ(memo.CalcHeight(), 20);
    EXPECT_EQ(memo.CalcWidth(), 7);
    SetMemoMeasurer(nullptr);
    try {
        memo.CalcHeight();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "No text layout is installed to measure Memo1");
    }
}

} // namespace
} // namespace orv
