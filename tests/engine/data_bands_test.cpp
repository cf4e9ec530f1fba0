// Data bands walking their datasets: one master/detail fixture under a table
// of options, groups, multi-column bands, sub-reports and vertical bands.
#include "ReportFixture.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Three orders; orders 1 and 3 have lines (two and one) and order 2 has none, which is why the
// expected output shows "M:2" with nothing under it.
const char* kOrders = R"({
  "Orders": [{"ID": 1, "CUST": "A"}, {"ID": 2, "CUST": "A"}, {"ID": 3, "CUST": "B"}],
  "Lines": [{"ORDER": 1, "ART": "x", "QTY": 1}, {"ORDER": 1, "ART": "y", "QTY": 3},
            {"ORDER": 3, "ART": "z", "QTY": 2}]
})";

// Same orders with no lines at all, so every master's detail is empty.
const char* kNoLines = R"({"Orders": [{"ID": 1, "CUST": "A"}, {"ID": 2, "CUST": "A"}, {"ID": 3, "CUST": "B"}],
                           "Lines": []})";

// Header, orders, their footer (right after them), and the orders' lines
// (filtered by order).
struct MasterDetail {
    // The footer is created last yet sits at top 30, between master and detail, so linking must go
    // by position. ShowDescriptions makes each printed entry read "band:memo value", as in "M:1".
    explicit MasterDetail(ReportFixture& f, const char* json = kOrders)
    {
        f.Data(json);
        f.ShowDescriptions();
        header = f.Band<TfrxHeader>("H", 0, 10);
        master = f.Band<TfrxMasterData>("M", 20, 10);
        master->SetDataSet(f.DataSet("Orders"));
        f.Memo(master, "Id", 0, 10)->Description = "<Orders.\"ID\">";
        detail = f.Band<TfrxDetailData>("D", 40, 10);
        detail->SetDataSet(f.DataSet("Lines"));
        // The detail keeps only lines whose ORDER equals the current master's ID; for order 2
        // nothing passes.
        detail->Filter = "<Lines.\"ORDER\"> = <Orders.\"ID\">";
        f.Memo(detail, "Art", 0, 10)->Description = "<Lines.\"ART\">";
        footer = f.Band<TfrxFooter>("F", 30, 10);
    }

    // Exposed so that a case can change one band's options after the standard setup, for example
    // setting master->Filter on a temporary.
    TfrxHeader* header;
    TfrxMasterData* master;
    TfrxDetailData* detail;
    TfrxFooter* footer;
};

// build sets up the fixture; printed holds one inner list per output page, and {{}} means a single
// page with nothing printed on it.
struct WalkCase {
    const char* label;
    std::function<void(ReportFixture&)> build;
    Pages printed;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.label;
}

class DataBandWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(DataBandWalkTest, PrintsTheBandsOfEachRecord)
{
    ReportFixture f;
    GetParam().build(f);
    // On failure, the error lines are printed to explain why Prepare refused.
    EXPECT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), GetParam().printed);
}

// Each case changes one option of the shared master/detail fixture and lists what is printed for
// the three orders.
INSTANTIATE_TEST_SUITE_P(
    MasterDetail, DataBandWalkTest,
    testing::Values(
        // A master whose lines all fail the detail filter is still shown.
        WalkCase{"masters_with_their_lines",
                 [](ReportFixture& f) { MasterDetail m(f); },
                 {{"H", "M:1", "D:x", "D:y", "M:2", "M:3", "D:z", "F"}}},
        WalkCase{"no_lines_at_all_hides_the_masters", [](ReportFixture& f) { MasterDetail m(f, kNoLines); }, {{}}},
        WalkCase{"print_if_detail_empty",
                 [](ReportFixture& f) { MasterDetail(f, kNoLines).master->PrintIfDetailEmpty = true; },
                 {{"H", "M:1", "M:2", "M:3", "F"}}},
        WalkCase{"a_filter_on_the_masters",
                 [](ReportFixture& f) { MasterDetail(f).master->Filter = "<Orders.\"CUST\"> = 'A'"; },
                 {{"H", "M:1", "D:x", "D:y", "M:2", "F"}}},
        WalkCase{"a_filter_that_hides_every_record_hides_header_and_footer_too",
                 [](ReportFixture& f) { MasterDetail(f).master->Filter = "False"; },
                 {{}}},
        WalkCase{"row_count_below_the_records",
                 [](ReportFixture& f) { MasterDetail(f).master->RowCount = 2; },
                 {{"H", "M:1", "D:x", "D:y", "M:2", "F"}}},
        WalkCase{"row_count_without_a_dataset",
                 [](ReportFixture& f) { f.Band<TfrxMasterData>("R", 0, 10)->RowCount = 3; },
                 {{"R", "R", "R"}}},
        WalkCase{"footer_after_each_line",
                 [](ReportFixture& f) {
                     MasterDetail m(f);
                     // With FooterAfterEach, DF (top 50, after the detail) follows every line,
                     // while F still closes the masters once.
                     m.detail->FooterAfterEach = true;
                     f.Band<TfrxFooter>("DF", 50, 10);
                 },
                 {{"H", "M:1", "D:x", "DF", "D:y", "DF", "M:2", "M:3", "D:z", "DF", "F"}}}),
    [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.label); });

// Lines grouped by order: the footer shows the group's last line, even when
// the change comes with the last record.
void Groups(ReportFixture& f, bool hideSingle)
{
    // The lines form the master data here, so groups break on ORDER over the three lines: two for
    // order 1 and one for order 3.
    f.Data(kOrders);
    f.ShowDescriptions();
    auto* group = f.Band<TfrxGroupHeader>("GH", 0, 10);
    group->Condition = "<Lines.\"ORDER\">";
    f.Memo(group, "Order", 0, 10)->Description = "<Lines.\"ORDER\">";
    auto* lines = f.Band<TfrxMasterData>("L", 20, 10);
    lines->SetDataSet(f.DataSet("Lines"));
    f.Memo(lines, "Art", 0, 10)->Description = "<Lines.\"ART\">";
    auto* footer = f.Band<TfrxGroupFooter>("GF", 40, 10);
    // Only order 3 has a single line, so only its footer can be dropped.
    footer->HideIfSingleDataRecord = hideSingle;
    // The footer prints the ART of the current record; "last y" and "last z" show that it is
    // evaluated against the group's last line, not the record that ended the group.
    f.Memo(footer, "Last", 0, 10)->Description = "'last ' + <Lines.\"ART\">";
}

TEST(GroupTest, FootersSeeTheLastRecordOfTheirGroup)
{
    ReportFixture f;
    Groups(f, false);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"GH:1", "L:x", "L:y", "GF:last y", "GH:3", "L:z", "GF:last z"}}));
}

TEST(GroupTest, HideIfSingleDataRecordDropsTheFooterOfAOneRecordGroup)
{
    ReportFixture f;
    Groups(f, true);
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.Printed(), (Pages{{"GH:1", "L:x", "L:y", "GF:last y", "GH:3", "L:z"}}));
}

// StartNewPage does not push the first group onto a second page; only group 3 begins a new one.
TEST(GroupTest, AGroupStartingANewPageLeavesTheFirstGroupWhereItIs)
{
    ReportFixture f;
    Groups(f, false);
    static_cast<TfrxGroupHeader*>(f.report.FindObject("GH"))->StartNewPage = true;
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.Printed(), (Pages{{"GH:1", "L:x", "L:y", "GF:last y"}, {"GH:3", "L:z", "GF:last z"}}));
}

TEST(GroupTest, AGroupHeaderRepeatsOnTheNextPageWhileItsGroupRuns)
{
    ReportFixture f;
    Groups(f, false);
    static_cast<TfrxGroupHeader*>(f.report.FindObject("GH"))->ReprintOnNewPage = true;
    // With rows 185 high, L:x fills page one after its header. On page two GH:3 still fits at the
    // bottom, but L:z does not, so GH:3 is printed again on page three with its row.
    f.report.FindObject("L")->SetHeight(185);
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.Printed(),
              (Pages{{"GH:1", "L:x"}, {"GH:1", "L:y", "GF:last y", "GH:3"}, {"GH:3", "L:z", "GF:last z"}}));
}

// The records are (A,B) = (1,1), (1,2), (2,2). The second record changes only B, so FB closes and
// GB reopens. The third changes A, so FB then FA close and GA then GB open, even though B stays 2.
TEST(GroupTest, NestedGroupsCloseInnermostFirstAndOpenOutermostFirst)
{
    ReportFixture f;
    f.Data(R"({"R": [{"A": 1, "B": 1}, {"A": 1, "B": 2}, {"A": 2, "B": 2}]})");
    auto* outer = f.Band<TfrxGroupHeader>("GA", 0, 10);
    outer->Condition = "<R.\"A\">";
    f.Band<TfrxGroupHeader>("GB", 10, 10)->Condition = "<R.\"B\">";
    f.Band<TfrxMasterData>("Row", 20, 10)->SetDataSet(f.DataSet("R"));
    f.Band<TfrxGroupFooter>("FB", 30, 10);
    f.Band<TfrxGroupFooter>("FA", 40, 10);
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"GA", "GB", "Row", "FB", "GB", "Row", "FB", "FA", "GA", "GB", "Row", "FB", "FA"}}));
}

// Null matches only null, strings compare case- and space-sensitively, numbers compare by value
// across int and double, and narrow and UTF-16 text with the same characters match.
TEST(GroupTest, ConditionValuesCompareExactly)
{
    const struct {
        Value a, b;
        bool same;
    } cases[] = {
        {Value::Null(), Value::Null(), true},
        {Value::Null(), Value(std::string()), false},
        {Value("a"), Value("A"), false},
        {Value("a "), Value("a"), false},
        {Value(std::int32_t{1}), Value(1.0), true},
        {Value(std::int32_t{1}), Value(std::int64_t{2}), false},
        {Value(u"x"), Value("x"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameGroupValue(c.a, c.b), c.same) << VarToStr(c.a) << " / " << VarToStr(c.b);
}

// Seven records in three columns at a stride of 100 + 10 give lefts of 0, 110 and 220. Each row is
// the band's 20 plus the child's 5, so rows sit at tops 0, 25 and 50, and the seventh record
// starts the third row alone.
TEST(MultiColumnTest, ThreeColumnsOfSevenRecords)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 20);
    m->RowCount = 7;
    m->Columns = 3;
    m->ColumnWidth = 100;
    m->ColumnGap = 10;
    m->Child.Set(f.Band<TfrxChild>("C", 30, 5));
    ASSERT_TRUE(f.Prepare());
    std::vector<std::string> placed;
    const std::vector<RecordedPage> pages = f.Pages();
    for (const RecordedBand& b : pages.at(0).bands)
        if (!b.name.empty())
            placed.push_back(b.name + "@" + Number(b.left) + "," + Number(b.top));
    // Rows of three; the child follows the records of the first column only.
    EXPECT_EQ(placed, (std::vector<std::string>{"M@0,0", "C@0,20", "M@110,0", "M@220,0", "M@0,25", "C@0,45", "M@110,25",
                                                "M@220,25", "M@0,50", "C@0,70"}));
}

// A page that a sub-report shows: two rows of ten.
TfrxReportPage* SubreportPage(ReportFixture& f)
{
    // The extra page is created with the report as its parent, and the caller attaches it to a
    // subreport.
    auto* page = new TfrxReportPage(&f.report);
    page->SetName("Page2");
    auto* rows = f.Band<TfrxMasterData>("S", 0, 10, page);
    rows->RowCount = 2;
    f.Memo(rows, "Cell", 0, 10, "cell");
    return page;
}

// The subreport sits at top 5 with height 20, and its rows land at 5 and 15. Both it and its last
// row end at 25, short of the band's 30, so the second record starts at 30 and its rows at 35 and
// 45.
TEST(SubreportTest, OnItsOwnTheOutputGoesOnBelowTheBandOrTheSubreportWhicheverReachesFurther)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 30);
    m->RowCount = 2;
    auto* sub = new TfrxSubreport(m);
    sub->SetBounds(50, 5, 100, 20);
    sub->SetSubreportPage(SubreportPage(f));
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    std::vector<std::string> placed;
    const std::vector<RecordedPage> pages = f.Pages();
    for (const RecordedBand& b : pages.at(0).bands)
        if (!b.name.empty())
            placed.push_back(b.name + "@" + Number(b.left) + "," + Number(b.top));
    EXPECT_EQ(placed, (std::vector<std::string>{"M@0,0", "S@50,5", "S@50,15", "M@0,30", "S@50,35", "S@50,45"}));
    EXPECT_EQ(f.Pages().size(), 1u);
}

// With PrintOnParent the subreport's rows become views of the host band: Own first, then the two
// "cell" views at tops 5 and 15, and the last one ending at 15 + 10 = 25 sets the band's height.
TEST(SubreportTest, PrintedOnItsParentTheRowsJoinTheHostBand)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 10);
    m->RowCount = 1;
    m->Stretched = true;
    f.Memo(m, "Own", 0, 10, "own");
    auto* sub = new TfrxSubreport(m);
    sub->SetBounds(50, 5, 100, 20);
    sub->PrintOnParent = true;
    sub->SetSubreportPage(SubreportPage(f));
    ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(f.Printed(), (Pages{{"M:own"}}));
    const std::vector<RecordedPage> pages = f.Pages();
    const RecordedBand& host = pages[0].bands.at(1);
    ASSERT_EQ(host.views.size(), 3u);
    EXPECT_EQ(host.views[1].text, "cell");
    EXPECT_EQ(host.views[1].left, 50);
    EXPECT_EQ(host.views[1].top, 5);
    EXPECT_EQ(host.views[2].top, 15);
    EXPECT_EQ(host.height, 25); // grown around the collected rows
}

// Page1's M shows Page2, Page2's S shows Page3, and Page3's T shows Page2 again; the last link is
// refused, naming the subreport and the page it would re-enter, and Prepare fails.
TEST(SubreportTest, ASubreportLeadingBackToItsOwnPageIsRefused)
{
    ReportFixture f;
    auto* m = f.Band<TfrxMasterData>("M", 0, 30);
    m->RowCount = 1;
    TfrxReportPage* second = SubreportPage(f);
    auto* third = new TfrxReportPage(&f.report);
    third->SetName("Page3");
    auto* rows = f.Band<TfrxMasterData>("T", 0, 10, third);
    rows->RowCount = 1;
    auto* into = new TfrxSubreport(m);
    into->SetName("IntoSecond");
    into->SetSubreportPage(second);
    auto* forth = new TfrxSubreport(static_cast<TfrxBand*>(second->FindObject("S")));
    forth->SetName("IntoThird");
    forth->SetSubreportPage(third);
    auto* back = new TfrxSubreport(rows);
    back->SetName("BackToSecond");
    back->SetSubreportPage(second);
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.report.Errors().Lines(),
              std::vector<std::string>{"Sub-report BackToSecond shows a page that already runs (Page2)"});
}

// Vertical bands: the host's views inside the vertical band repeat per
// record from left to right; a band wider than the page starts each page
// at its left edge instead of looking for a page wide enough.
TEST(VerticalBandTest, RecordsGoFromLeftToRightAndOnToFurtherPages)
{
    // Cell starts at the column's own left of 100, so each record's copy starts at the column's
    // left edge. With a width of 100, the three records sit at 0, 100 and 200 on one page; with
    // 1000, each goes to its own page at 0.
    for (long double width : {100.0L, 1000.0L}) {
        ReportFixture f;
        auto* host = f.Band<TfrxMasterData>("Host", 0, 20);
        host->RowCount = 1;
        auto* column = f.Band<TfrxMasterData>("V", 0, 20);
        column->Vertical = true;
        column->RowCount = 3;
        column->SetLeft(100);
        column->SetWidth(width);
        f.Memo(host, "Cell", 0, 20, "c", 100, 80);
        ASSERT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
        std::vector<std::string> lefts;
        const std::vector<RecordedPage> pages = f.Pages();
        for (const RecordedPage& p : pages)
            for (const RecordedBand& b : p.bands)
                for (const RecordedView& v : b.views)
                    lefts.push_back(Number(v.left));
        // The 500 threshold only picks which expectation applies to the two widths tried.
        if (width < 500)
            EXPECT_EQ(lefts, (std::vector<std::string>{"0", "100", "200"}));
        else
            EXPECT_EQ(lefts, (std::vector<std::string>{"0", "0", "0"}));
        EXPECT_EQ(f.Pages().size(), width < 500 ? 1u : 3u);
    }
}

} // namespace
} // namespace orv::test
