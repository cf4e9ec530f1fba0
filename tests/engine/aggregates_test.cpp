// Aggregate calls and system variables in prepared reports: totals per
// group, page and report, kept blocks, running totals, line and page
// numbers, the placeholder of the page count and a pinned clock.
#include "ReportFixture.h"

#include "engine/Aggregates.h"
#include "engine/BandLinking.h"
#include "model/Placeholders.h"
#include "model/PreviewPages.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using Pages = std::vector<std::vector<std::string>>;

const char* kRows = R"({"R": [
  {"G": "a", "V": 1, "B": false, "N": null},
  {"G": "a", "V": 2, "B": false, "N": 4},
  {"G": "b", "V": 3, "B": true, "N": null}]})";

const char* kFalseRows = R"({"R": [{"V": 1, "B": false, "N": null}, {"V": 2, "B": false, "N": null}]})";

// Rows "R" shown by the master data band "M" (nothing printed of them),
// optionally grouped by G.
struct Rows {
    explicit Rows(ReportFixture& f, const char* json = kRows, long double rowHeight = 10)
    {
        f.Data(json);
        master = f.Band<TfrxMasterData>("M", 40, rowHeight);
        master->SetDataSet(f.DataSet("R"));
    }

    void Grouped(ReportFixture& f, const std::string& footerText)
    {
        group = f.Band<TfrxGroupHeader>("GH", 20, 10);
        group->Condition = "<R.\"G\">";
        footer = f.Band<TfrxGroupFooter>("GF", 60, 10);
        f.Memo(footer, "Total", 0, 10, footerText);
    }

    void Summary(ReportFixture& f, const std::string& text)
    {
        f.Memo(f.Band<TfrxReportSummary>("S", 100, 10), "Sum", 0, 10, text, 0, 300);
    }

    TfrxMasterData* master = nullptr;
    TfrxGroupHeader* group = nullptr;
    TfrxGroupFooter* footer = nullptr;
};

struct TotalsCase {
    const char* label;
    std::function<void(ReportFixture&)> build;
    Pages printed;
};

void PrintTo(const TotalsCase& c, std::ostream* os)
{
    *os << c.label;
}

class TotalsTest : public testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTest, PrintWhereTheirBandIsOutput)
{
    ReportFixture f;
    GetParam().build(f);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Aggregates, TotalsTest,
    testing::Values(
        // Each group footer totals its own records: the total restarts after it was printed.
        TotalsCase{"group_totals",
                   [](ReportFixture& f) { Rows(f).Grouped(f, "[SUM(<R.\"V\">)] [COUNT(M)]"); },
                   {{"GH", "M", "M", "GF:3 2", "GH", "M", "GF:3 1"}}},
        // The detail footer totals the lines of each order.
        TotalsCase{"detail_totals_per_master",
                   [](ReportFixture& f) {
                       f.Data(R"({"Orders": [{"ID": 1}, {"ID": 2}, {"ID": 3}],
                                  "Lines": [{"ORDER": 1, "QTY": 1}, {"ORDER": 1, "QTY": 3}, {"ORDER": 3, "QTY": 2}]})");
                       f.Band<TfrxMasterData>("M", 20, 10)->SetDataSet(f.DataSet("Orders"));
                       auto* lines = f.Band<TfrxDetailData>("D", 40, 10);
                       lines->SetDataSet(f.DataSet("Lines"));
                       lines->Filter = "<Lines.\"ORDER\"> = <Orders.\"ID\">";
                       f.Memo(f.Band<TfrxFooter>("DF", 60, 10), "Total", 0, 10, "[SUM(<Lines.\"QTY\">)]");
                   },
                   {{"M", "D", "D", "DF:4", "M", "M", "D", "DF:2"}}},
        TotalsCase{"report_totals",
                   [](ReportFixture& f) {
                       Rows(f).Summary(f, "[SUM(<R.\"V\">)] [MIN(<R.\"V\">)] [MAX(<R.\"V\">)] [COUNT(M)]");
                   },
                   {{"M", "M", "M", "S:6 1 3 3"}}},
        // Nulls (kept as Nulls) are neither added nor counted.
        TotalsCase{"average_over_nulls",
                   [](ReportFixture& f) {
                       f.report.EngineOptions.ConvertNulls = false;
                       Rows(f).Summary(f, "[AVG(<R.\"N\">)] [AVG(<R.\"V\"> * 2)]");
                   },
                   {{"M", "M", "M", "S:4 4"}}},
        TotalsCase{"average_of_nothing_is_zero",
                   [](ReportFixture& f) {
                       f.report.EngineOptions.ConvertNulls = false;
                       Rows(f, kFalseRows).Summary(f, "[AVG(<R.\"N\">)]");
                   },
                   {{"M", "M", "S:0"}}},
        TotalsCase{"booleans_sum_as_numbers",
                   [](ReportFixture& f) { Rows(f).Summary(f, "[SUM(<R.\"B\">)]"); },
                   {{"M", "M", "M", "S:1"}}},
        TotalsCase{"a_sum_of_false_is_zero",
                   [](ReportFixture& f) { Rows(f, kFalseRows).Summary(f, "[SUM(<R.\"B\">)]"); },
                   {{"M", "M", "S:0"}}},
        // A band without a dataset is never shown: its totals are 0.
        TotalsCase{"over_a_band_never_shown",
                   [](ReportFixture& f) {
                       Rows rows(f);
                       f.Band<TfrxMasterData>("Never", 80, 10);
                       rows.Summary(f, "[COUNT(Never)] [SUM(<R.\"V\">, Never)] [AVG(<R.\"V\">, Never)]");
                   },
                   {{"M", "M", "M", "S:0 0 0"}}},
        // A band argument that names no component totals the call's own data band.
        TotalsCase{"over_a_name_of_nothing",
                   [](ReportFixture& f) { Rows(f).Summary(f, "[COUNT(Nope)]"); },
                   {{"M", "M", "M", "S:3"}}},
        // Flags 1: records shown while the band is invisible count too.
        TotalsCase{"invisible_records",
                   [](ReportFixture& f) {
                       Rows rows(f);
                       rows.master->Visible = false;
                       rows.Summary(f, "[COUNT(M)] [COUNT(M, 1)] [SUM(<R.\"V\">, M, 1)]");
                   },
                   {{"S:0 3 6"}}},
        // A report variable holding the call is searched for it.
        TotalsCase{"through_a_report_variable",
                   [](ReportFixture& f) {
                       f.report.Variables.Set("Total", Value("SUM(<R.\"V\">) * 10"));
                       Rows(f).Summary(f, "[Total]");
                   },
                   {{"M", "M", "M", "S:60"}}},
        // A call in a data band has no item: it prints nothing.
        TotalsCase{"in_a_data_band",
                   [](ReportFixture& f) { f.Memo(Rows(f).master, "Sum", 0, 10, "[SUM(<R.\"V\">)]"); },
                   {{"M", "M", "M"}}}),
    [](const testing::TestParamInfo<TotalsCase>& i) { return std::string(i.param.label); });

// Five rows of 100 px under a 50 px page footer: three on the first page,
// two on the second.
TEST(PageTotalsTest, APageFooterTotalsItsPageAndARunningTotalGoesOn)
{
    ReportFixture f;
    f.Data(R"({"R": [{"V": 1}, {"V": 2}, {"V": 3}, {"V": 4}, {"V": 5}]})");
    auto* master = f.Band<TfrxMasterData>("M", 40, 100);
    master->SetDataSet(f.DataSet("R"));
    f.Memo(f.Band<TfrxPageFooter>("PF", 300, 50), "Total", 0, 10, "[SUM(<R.\"V\">)] [SUM(<R.\"V\">, M, 2)]");
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"M", "M", "M", "PF:6 6"}, {"M", "M", "PF:9 15"}}));
}

// The second group does not fit below the first and moves as a block: the
// first page's footer does not count its records, the second page's does.
TEST(PageTotalsTest, AMovedKeepBlockCountsOnThePageItMovedTo)
{
    ReportFixture f;
    f.Data(R"({"R": [{"G": "a", "V": 1}, {"G": "a", "V": 2},
                     {"G": "b", "V": 10}, {"G": "b", "V": 20}, {"G": "b", "V": 30}]})");
    auto* group = f.Band<TfrxGroupHeader>("GH", 20, 10);
    group->Condition = "<R.\"G\">";
    group->KeepTogether = true;
    auto* master = f.Band<TfrxMasterData>("M", 40, 80);
    master->SetDataSet(f.DataSet("R"));
    f.Band<TfrxGroupFooter>("GF", 140, 10);
    f.Memo(f.Band<TfrxPageFooter>("PF", 300, 50), "Total", 0, 10, "[SUM(<R.\"V\">)]");
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"GH", "M", "M", "GF", "PF:3"}, {"GH", "M", "M", "M", "GF", "PF:60"}}));
}

// A vertical band of three columns across the rows and their footer: the
// footer's cell in each column totals that column of every row.
TEST(VerticalTotalsTest, AFooterCellTotalsItsColumn)
{
    ReportFixture f;
    f.Data(R"({"R": [{"V": 1}, {"V": 2}]})");
    auto* rows = f.Band<TfrxMasterData>("M", 0, 20);
    rows->SetDataSet(f.DataSet("R"));
    auto* footer = f.Band<TfrxFooter>("F", 40, 20);
    auto* columns = f.Band<TfrxMasterData>("V", 0, 60);
    columns->Vertical = true;
    columns->RowCount = 3;
    columns->SetLeft(100);
    columns->SetWidth(100);
    f.Memo(rows, "Cell", 0, 20, "[<R.\"V\"> * <Line>]", 100, 80);
    f.Memo(footer, "Total", 0, 20, "[SUM(<R.\"V\"> * <Line>, M)]", 100, 80);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    std::vector<std::string> cells;
    for (const RecordedPage& p : f.Pages())
        for (const RecordedBand& b : p.bands)
            for (const RecordedView& v : b.views)
                cells.push_back(b.name + ":" + v.text);
    EXPECT_EQ(cells, (std::vector<std::string>{"M:1", "M:2", "M:3", "M:2", "M:4", "M:6", "F:3", "F:6", "F:9"}));
}

// Line counts the band's records within its group, Line# all of them.
TEST(SystemVariablesTest, LineRestartsWithEachGroupAndLineThroughGoesOn)
{
    ReportFixture f;
    f.Data(R"({"R": [{"G": "a"}, {"G": "a"}, {"G": "b"}, {"G": "b"}, {"G": "b"}]})");
    auto* group = f.Band<TfrxGroupHeader>("GH", 20, 10);
    group->Condition = "<R.\"G\">";
    f.Memo(group, "Group", 0, 10, "[Line]/[Line#]");
    auto* master = f.Band<TfrxMasterData>("M", 40, 10);
    master->SetDataSet(f.DataSet("R"));
    f.Memo(master, "Lines", 0, 10, "[Line] [Line#]");
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"GH:1/1", "M:1 1", "M:2 2", "GH:2/2", "M:1 3", "M:2 4", "M:3 5"}}));
}

// Three groups of rows 150 px high, each group from a new page with its own
// page numbers: a runs over two pages. Without a double pass a group's total
// is known once the next group has restarted the numbering, which happens
// before the last page of the group is finished.
struct NumberedGroups {
    explicit NumberedGroups(ReportFixture& f, bool doublePass)
    {
        f.report.EngineOptions.DoublePass = doublePass;
        f.Data(R"({"R": [{"G": "a"}, {"G": "a"}, {"G": "a"}, {"G": "b"}, {"G": "c"}]})");
        auto* group = f.Band<TfrxGroupHeader>("GH", 20, 10);
        group->Condition = "<R.\"G\">";
        group->StartNewPage = true;
        group->ResetPageNumbers = true;
        auto* master = f.Band<TfrxMasterData>("M", 40, 150);
        master->SetDataSet(f.DataSet("R"));
        f.Memo(f.Band<TfrxPageFooter>("PF", 300, 20), "Numbers", 0, 10, "[Page]/[TotalPages] [Page#]/[<TotalPages#>]",
               0, 300);
    }
};

std::vector<std::string> FooterTexts(ReportFixture& f)
{
    std::vector<std::string> texts;
    for (const RecordedPage& p : f.Pages())
        for (const RecordedBand& b : p.bands)
            if (b.name == "PF")
                texts.push_back(b.views.at(0).text);
    return texts;
}

TEST(SystemVariablesTest, PageNumbersRestartWithTheirGroupAndTotalsAreKnownInTheSecondPass)
{
    ReportFixture single;
    NumberedGroups(single, false);
    ASSERT_TRUE(single.Prepare()) << testing::PrintToString(single.report.Errors().Lines());
    EXPECT_EQ(FooterTexts(single), (std::vector<std::string>{"1/0 1/0", "2/2 2/0", "1/1 3/0", "1/0 4/0"}));

    ReportFixture twice;
    NumberedGroups(twice, true);
    ASSERT_TRUE(twice.Prepare()) << testing::PrintToString(twice.report.Errors().Lines());
    EXPECT_EQ(FooterTexts(twice), (std::vector<std::string>{"1/2 1/4", "2/2 2/4", "1/1 3/4", "1/1 4/4"}));
}

// Written alone, TotalPages# stays a placeholder in the prepared pages that
// the export fills with the page count; inside an expression it is the
// engine's count, 0 without a double pass.
TEST(SystemVariablesTest, TotalPagesAloneIsLeftForTheExport)
{
    ReportFixture f;
    f.Data(R"({"R": [{"V": 1}, {"V": 2}, {"V": 3}, {"V": 4}, {"V": 5}]})");
    f.Band<TfrxMasterData>("M", 40, 100)->SetDataSet(f.DataSet("R"));
    f.Memo(f.Band<TfrxPageFooter>("PF", 300, 50), "Numbers", 0, 10, "[Page#] / [TotalPages#] ([<TotalPages#> + 0])", 0,
           300);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(FooterTexts(f), (std::vector<std::string>{"1 / [TotalPages#] (0)", "2 / [TotalPages#] (0)"}));

    // As the export does it, page by page.
    TfrxPreviewPages& pages = f.report.PreviewPages();
    std::vector<std::string> exported;
    for (int i = 0; i < pages.Count(); ++i) {
        TfrxComponent& page = *pages.PageAt(i);
        ReplacePlaceholders(page, pages.Count(), 1);
        for (TfrxComponent* c : page.AllObjects())
            if (c->Name() == "Numbers")
                exported.push_back(Utf16ToCp1252(static_cast<TfrxCustomMemoView*>(c)->Text()));
    }
    EXPECT_EQ(exported, (std::vector<std::string>{"1 / 2 (0)\r\n", "2 / 2 (0)\r\n"}));
}

TEST(SystemVariablesTest, APinnedClockGivesTheRunsDateAndTime)
{
    const TPinnedClock clock(46086.75); // 2026-03-05 18:00
    ReportFixture f;
    f.Memo(f.Band<TfrxReportTitle>("T", 0, 10), "When", 0, 10,
           "[FormatDateTime('yyyy-mm-dd', Date)] [FormatDateTime('hh:nn', Time)]", 0, 300);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"T:2026-03-05 18:00"}}));
}

// Variables that name each other end the search for calls and the
// evaluation, which fails with the memo's name instead of running away.
TEST(ReportVariablesTest, VariablesNamingEachOtherStopWithAnError)
{
    ReportFixture f;
    f.report.Variables.Set("A", Value("B"));
    f.report.Variables.Set("B", Value("A"));
    Rows(f).Summary(f, "[A]");
    EXPECT_FALSE(f.Prepare());
    ASSERT_EQ(f.report.Errors().Count(), 1u);
    EXPECT_EQ(f.report.Errors().Lines()[0], "Sum: Demasiados c\xE1lculos anidados (m\xE1s de 64)");
}

TEST(AggregateListTest, VerticalColumnsGrowAsFarAsTheRecordsGo)
{
    ReportFixture f;
    auto* master = f.Band<TfrxMasterData>("M", 0, 10);
    master->RowCount = 1;
    auto* footer = f.Band<TfrxFooter>("F", 20, 10);
    f.Memo(footer, "Total", 0, 10, "[SUM(2)]");
    LinkBands(*f.page, false, f.report);
    TfrxAggregateList list(f.report);
    list.CollectFromPage(*f.page);
    ASSERT_EQ(list.Items().size(), 1u);
    for (int column = 1; column <= 1500; ++column)
        list.Accumulate(*master, column);
    EXPECT_EQ(VarToStr(list.ValueOf(footer, 1500, "SUM", "2", nullptr, 0)), "2");
    EXPECT_EQ(VarToStr(list.ValueOf(footer, 1501, "sum", " 2 ", master, 0)), "0");
    EXPECT_TRUE(list.ValueOf(footer, 1500, "SUM", "2", nullptr, 2).IsNull()) << "no running total was written";
}

struct CallsCase {
    const char* text;
    std::vector<std::string> calls; // "NAME|arg|arg..."
};

TEST(AggregateCallsTest, AreFoundOutsideQuotesAndThroughVariables)
{
    ReportFixture f;
    f.report.Variables.Set("Total", Value("MAX(<R.\"V\">, M, 2)"));
    f.report.Variables.Set("A", Value("B + COUNT(M)"));
    f.report.Variables.Set("B", Value("A"));
    const CallsCase cases[] = {
        {"SUM(<R.\"V\">, M, 1) / 2", {"SUM|<R.\"V\">|M|1"}},
        {"IIF(count(M) > 0, 'SUM(1)', \"AVG(2)\")", {"count|M"}},
        {"sum (1) + Sum(IIF(<R.\"V\"> > 0, 1, 0))", {"Sum|IIF(<R.\"V\"> > 0, 1, 0)"}},
        {"Total + 1", {"MAX|<R.\"V\">|M|2"}},
        {"A", {"COUNT|M"}},
        {"<MIN(1)>", {"MIN|1"}},
        {"SUM(1", {"SUM|1"}},
    };
    for (const CallsCase& c : cases) {
        std::vector<std::string> found;
        for (const TfrxAggregateCall& call : FindAggregateCalls(c.text, f.report)) {
            std::string s = call.Name;
            for (const std::string& a : call.Args)
                s += "|" + a;
            found.push_back(s);
        }
        EXPECT_EQ(found, c.calls) << c.text;
    }
}

} // namespace
} // namespace orv::test
