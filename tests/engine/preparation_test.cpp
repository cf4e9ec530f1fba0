// A preparation from start to end: what is checked before the run, the
// template put back afterwards on every path, passes, stops, and how the
// errors collected on the way are reported.
#include "ReportFixture.h"

#include "model/CustomEngine.h"
#include "platform/Exception.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace orv::test {
namespace {

TEST(PreparationTest, ADatasetThatIsNotThereStopsTheRunBeforeAnyPage)
{
    ReportFixture f;
    f.Band<TfrxReportTitle>("T", 0, 10);
    // The report lists a dataset named "Ghost" that no data source provides. Preparation refuses
    // it before laying out anything.
    f.report.Datasets.Add().SetDataSetName("Ghost");
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.report.Errors().Lines(), std::vector<std::string>{"El Dataset \"Ghost\" no existe"});
    EXPECT_EQ(f.PageCount(), 0);
}

TEST(PreparationTest, DatasetsWalkedAtTwoLevelsAtOnceAreRefused)
{
    const struct {
        bool reportSet, pageSet, bandSet;
        const char* error;
    } cases[] = {
        {true, true, false, "Cannot use the same dataset for Report.DataSet and Page.DataSet"},
        {true, false, true, "Cannot use the same dataset for Report.DataSet and Band.DataSet"},
        {false, true, true, "Cannot use the same dataset for Page.DataSet and Band.DataSet"},
    };
    // Each case sets the same dataset on two of the three levels: report, page and band. Each must
    // fail with the single message naming that pair.
    for (const auto& c : cases) {
        ReportFixture f;
        f.Data(R"({"R": [{"A": 1}]})");
        TfrxDataSet* ds = f.DataSet("R");
        auto* band = f.Band<TfrxMasterData>("M", 0, 10);
        band->RowCount = 1;
        if (c.reportSet)
            f.report.SetDataSet(ds);
        if (c.pageSet)
            f.page->SetDataSet(ds);
        if (c.bandSet)
            band->SetDataSet(ds);
        EXPECT_FALSE(f.Prepare());
        EXPECT_EQ(f.report.Errors().Lines(), std::vector<std::string>{c.error});
    }
}

TEST(PreparationTest, TheTemplateComesBackAsItWasWhateverTheRunChanged)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 10);
    m->RowCount = 2;
    f.Memo(m, "Cell", 0, 10, "template");
    // The handler changes the run's copy of the memo. After preparation, FindObject returns the
    // template again with its own Visible and HAlign.
    f.report.OnBeforePrint = [](TfrxReportComponent& c) {
        if (c.Name() == "Cell") {
            c.Visible = false;
            static_cast<TfrxMemoView&>(c).HAlign = haRight;
        }
    };
    ASSERT_TRUE(f.Prepare());
    const auto* cell = static_cast<TfrxMemoView*>(f.report.FindObject("Cell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Visible);
    EXPECT_EQ(cell->HAlign, haLeft);
    // The template text reads back ending in CR LF.
    EXPECT_EQ(cell->Text(), u"template\r\n");
}

// Also when what escapes is not one of the system's own errors, and the
// snapshot's temporary file goes with it.
TEST(PreparationTest, TheTemplateComesBackWhenAForeignExceptionPassesThrough)
{
    TempFolder temp("prepare");
    ReportFixture f;
    // With the file cache on, the run writes into the temporary folder, which must be empty again
    // after the exception.
    f.report.EngineOptions.UseFileCache = true;
    f.report.EngineOptions.TempDir = temp.Path().string();
    auto* m = f.Band<TfrxMasterData>("M", 0, 10);
    m->RowCount = 1;
    f.report.OnBeforePrint = [](TfrxReportComponent& c) {
        c.Visible = false;
        throw std::logic_error("foreign");
    };
    // A std::logic_error leaves Prepare as itself, not wrapped in the system's Exception.
    EXPECT_THROW(f.Prepare(), std::logic_error);
    ASSERT_NE(f.report.FindObject("M"), nullptr);
    EXPECT_TRUE(f.report.FindObject("M")->Visible);
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST(PreparationTest, ErrorsAreCollectedOnceAndReportedByTheSilentMode)
{
    ReportFixture f;
    f.Data(R"({"R": [{"A": 1}, {"A": 2}]})");
    auto* m = f.Band<TfrxMasterData>("M", 0, 10);
    m->SetDataSet(f.DataSet("R"));
    // The filter ends in a dangling "+", so it cannot be evaluated for either of the two rows.
    m->Filter = "<R.\"A\"> +";
    // simReThrow makes Prepare throw one Exception carrying the collected errors instead of
    // returning false.
    f.report.EngineOptions.NewSilentMode = simReThrow;
    try {
        f.Prepare();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        const std::string text = e.what();
        // The heading is 33 characters including its CR LF, and the text also ends in CR LF.
        EXPECT_EQ(text.substr(0, 33), "Ha ocurrido el siguiente error:\r\n");
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        // The failure is recorded once although the filter is met for two rows, and it starts with
        // the band's name.
        EXPECT_EQ(f.report.Errors().Count(), 1u);
        EXPECT_EQ(f.report.Errors()[0].substr(0, 3), "M: ");
    }
}

TEST(PreparationTest, StoppingEndsTheRunAtTheNextCheckWithoutAnError)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 10);
    m->RowCount = 5;
    int shown = 0;
    // Setting Terminated on the second row lets that row print and stops before the third. The run
    // still counts as a success.
    f.report.OnBeforePrint = [&f, &shown](TfrxReportComponent& c) {
        if (c.Name() == "M" && ++shown == 2)
            f.report.Terminated = true;
    };
    EXPECT_TRUE(f.Prepare());
    EXPECT_EQ(f.Printed(), (std::vector<std::vector<std::string>>{{"M", "M"}}));
}

TEST(PreparationTest, ATerminatedRunBeforeTheLayoutProducesNothingAndNoError)
{
    ReportFixture f;
    f.Band<TfrxReportTitle>("T", 0, 10);
    // Terminated set before any band is laid out makes Prepare return false, yet no error is
    // recorded. Compare the stop during the layout above, which returns true.
    f.report.OnAfterScriptCompile = [](TfrxReport& r) { r.Terminated = true; };
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.report.Errors().Count(), 0u);
    EXPECT_EQ(f.PageCount(), 0);
}

TEST(PreparationTest, KeepingThePreviousPagesAppendsTheNewRun)
{
    ReportFixture f;
    f.Band<TfrxReportTitle>("T", 0, 10);
    // The second argument clears the pages of an earlier run when true and keeps them when false.
    // One page, then two, then one again.
    ASSERT_TRUE(PrepareReport(f.report, true));
    ASSERT_TRUE(PrepareReport(f.report, false));
    EXPECT_EQ(f.PageCount(), 2);
    ASSERT_TRUE(PrepareReport(f.report, true));
    EXPECT_EQ(f.PageCount(), 1);
}

TEST(PreparationTest, ADoublePassKeepsOnlyTheSecondPassesPages)
{
    ReportFixture f;
    f.report.EngineOptions.DoublePass = true;
    // Five rows of 100 fill two pages, three and then two. The first pass's pages are dropped,
    // leaving only the second's.
    auto* m = f.Band<TfrxMasterData>("M", 0, 100);
    m->RowCount = 5;
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.PageCount(), 2);
    EXPECT_EQ(f.Printed(), (std::vector<std::vector<std::string>>{{"M", "M", "M"}, {"M", "M"}}));
}

TEST(PreparationTest, TheRunStartsAtTheClocksTime)
{
    ReportFixture f;
    f.Band<TfrxReportTitle>("T", 0, 10);
    TfrxPrepareSettings settings;
    // The clock gives a day number and a fraction of a day. The engine takes the whole part,
    // 46086, as the start date and the fraction, 0.75, as the start time.
    settings.Clock = [] { return 46086.75; }; // 2026-03-05 18:00
    double date = 0, time = 0;
    f.report.OnEndDoc = [&](TfrxReport& r) {
        date = r.Engine()->StartDate();
        time = r.Engine()->StartTime();
    };
    ASSERT_TRUE(PrepareReport(f.report, true, settings));
    EXPECT_EQ(date, 46086);
    EXPECT_EQ(time, 0.75);
    // The run's engine does not outlive the run.
    EXPECT_EQ(f.report.CurrentEngine(), nullptr);
}

// The first pass only counts pages; the second knows how many there are.
TEST(PreparationTest, TotalPagesIsKnownInTheSecondPassOnly)
{
    // With one pass, each row sees the final pass and a total of 0. With two passes, the five rows
    // of the first pass see 0 and those of the second see 2.
    for (bool doublePass : {false, true}) {
        ReportFixture f;
        f.report.EngineOptions.DoublePass = doublePass;
        f.Band<TfrxMasterData>("M", 0, 100)->RowCount = 5;
        std::vector<std::string> seen;
        f.report.OnBeforePrint = [&](TfrxReportComponent& c) {
            if (c.Name() == "M")
                seen.push_back((f.report.Engine()->FinalPass() ? "final " : "first ") +
                               std::to_string(f.report.Engine()->TotalPages()));
        };
        ASSERT_TRUE(f.Prepare());
        const std::vector<std::string> single(5, "final 0");
        std::vector<std::string> twice(5, "first 0");
        twice.insert(twice.end(), 5, "final 2");
        EXPECT_EQ(seen, doublePass ? twice : single);
    }
}

} // namespace
} // namespace orv::test
