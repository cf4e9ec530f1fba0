#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Preparing a report makes the text layout, so memos on its bands can
// measure themselves while the engine stretches them.
TEST(MemoMeasuring, PreparingAReportLetsMemosMeasureTheirText)
{
    TfrxReport report(nullptr);
    auto* page = new TfrxReportPage(&report);
    auto* band = new TfrxMasterData(page);
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(0, 0, 100, 20);
    memo->SetText(u"one\r\ntwo\r\nthree");
    report.PrepareDocument();
    // The preparation puts the template back as it was: the memo is a new object.
    memo = static_cast<TfrxMemoView*>(report.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->CalcHeight(), 53);
    EXPECT_TRUE(report.Errors().Count() == 0);
}

} // namespace
} // namespace orv
