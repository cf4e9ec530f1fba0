// The band layout on pages of 377.953 px printable height (100 mm): which
// band lands on which page at which top, for titles, page headers and
// footers, summaries, the fit test, stretching, splitting, keep blocks and
// forced breaks, and for the templates that would never finish.
#include "ReportFixture.h"
#include "TestViews.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Every placed band but the page's own objects band, as "Name@top".
Pages Layout(const std::vector<RecordedPage>& out)
{
    // One inner list per output page, even if no named band lands on it, so that a page holding
    // only the page's own objects band still counts as a page in the comparison.
    Pages pages;
    for (std::size_t p = 0; p < out.size(); ++p) {
        pages.emplace_back();
        for (const RecordedBand& b : out[p].bands)
            if (!b.name.empty())
                pages.back().push_back(b.name + "@" + Number(b.top));
    }
    return pages;
}

// Each case that uses this constant has a 40 px page footer, and the footer sits at the bottom of
// the printable height rather than right after the last band.
const std::string kFooterTop = "PF@337.953"; // 377.953 - 40

// One parameterised case. label names the test instance and is all that PrintTo shows; build adds
// bands to a fresh fixture before Prepare; pages is the expected Layout output.
struct LayoutCase {
    const char* label;
    std::function<void(ReportFixture&)> build;
    Pages pages;
};

// googletest looks this overload up in the parameter's namespace; without it a failing case would
// be printed as the raw bytes of its std::function.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.label;
}

// A master band with RowCount and no dataset prints RowCount times, as the cases below show; the
// returned pointer lets a case set more options in one expression.
TfrxMasterData* Rows(ReportFixture& f, const std::string& name, long double top, long double height, int rows)
{
    auto* m = f.Band<TfrxMasterData>(name, top, height);
    m->RowCount = rows;
    return m;
}

// Details print after each master record: with two masters of RowCount 2 and three details, each M
// is followed by three D.
TfrxDetailData* Details(ReportFixture& f, const std::string& name, long double top, long double height, int rows)
{
    auto* d = f.Band<TfrxDetailData>(name, top, height);
    d->RowCount = rows;
    return d;
}

// Page header 30, title 20, ten rows of 50, summary 25, page footer 40.
void FullPage(ReportFixture& f)
{
    // The template tops do not carry over. The title set at 40 prints at 0 and the header follows
    // at 20. Rows start at 50, and five of them end at 300. A sixth would end at 350, past the
    // footer top at 337.953, so page two takes the other five from 30 to 280, and the 25 px
    // summary ends at 305.
    f.Band<TfrxPageHeader>("PH", 0, 30);
    f.Band<TfrxReportTitle>("T", 40, 20);
    Rows(f, "M", 100, 50, 10);
    f.Band<TfrxReportSummary>("S", 200, 25);
    f.Band<TfrxPageFooter>("PF", 300, 40);
}

class BandLayoutTest : public testing::TestWithParam<LayoutCase> {};

// EXPECT_TRUE rather than ASSERT_TRUE, so the layout is still compared when the preparation
// reports errors.
TEST_P(BandLayoutTest, PlacesBandsOnPages)
{
    ReportFixture f;
    GetParam().build(f);
    EXPECT_TRUE(f.Prepare()) << testing::PrintToString(f.report.Errors().Lines());
    EXPECT_EQ(Layout(f.Pages()), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BandLayoutTest,
    testing::Values(LayoutCase{"title_header_rows_summary_footer",
                               FullPage,
                               {{"T@0", "PH@20", "M@50", "M@100", "M@150", "M@200", "M@250", kFooterTop},
                                {"PH@0", "M@30", "M@80", "M@130", "M@180", "M@230", "S@280", kFooterTop}}},
                    LayoutCase{"title_after_the_page_header",
                               [](ReportFixture& f) {
                                   FullPage(f);
                                   // The header now comes first at 0 and the title at 30. Their
                                   // heights still add up to 50, so the rows keep their tops.
                                   f.page->TitleBeforeHeader = false;
                               },
                               {{"PH@0", "T@30", "M@50", "M@100", "M@150", "M@200", "M@250", kFooterTop},
                                {"PH@0", "M@30", "M@80", "M@130", "M@180", "M@230", "S@280", kFooterTop}}},
                    LayoutCase{"page_header_and_footer_not_on_the_first_page",
                               [](ReportFixture& f) {
                                   FullPage(f);
                                   // Page one has no header and starts the rows at 20. Six rows
                                   // end at 320, and a seventh would end at 370, past 337.953 even
                                   // though no footer prints there. Page two then takes the last
                                   // four rows from 30 to 180, with the summary at 230.
                                   f.report.FindObject("PH")->Visible = true;
                                   static_cast<TfrxPageHeader*>(f.report.FindObject("PH"))->PrintOnFirstPage = false;
                                   static_cast<TfrxPageFooter*>(f.report.FindObject("PF"))->PrintOnFirstPage = false;
                               },
                               // The footer's room stays reserved on the first page.
                               {{"T@0", "M@20", "M@70", "M@120", "M@170", "M@220", "M@270"},
                                {"PH@0", "M@30", "M@80", "M@130", "M@180", "S@230", kFooterTop}}},
                    LayoutCase{"a_hidden_page_header_shows_its_child",
                               [](ReportFixture& f) {
                                   auto* header = f.Band<TfrxPageHeader>("PH", 0, 30);
                                   // Hidden on the first page, the header is replaced there by its
                                   // child, because of PrintChildIfInvisible. The 10 px child goes
                                   // at 0 and the single row below it at 10.
                                   header->PrintOnFirstPage = false;
                                   header->PrintChildIfInvisible = true;
                                   header->Child.Set(f.Band<TfrxChild>("C", 40, 10));
                                   Rows(f, "M", 100, 50, 1);
                               },
                               {{"C@0", "M@10"}}},
                    LayoutCase{"no_page_footer_on_the_last_page",
                               [](ReportFixture& f) {
                                   FullPage(f);
                                   // Only the last page loses its footer; page one keeps it.
                                   static_cast<TfrxPageFooter*>(f.report.FindObject("PF"))->PrintOnLastPage = false;
                               },
                               {{"T@0", "PH@20", "M@50", "M@100", "M@150", "M@200", "M@250", kFooterTop},
                                {"PH@0", "M@30", "M@80", "M@130", "M@180", "M@230", "S@280"}}},
                    // The page that the summary leaves gets its footer even without PrintOnLastPage.
                    LayoutCase{
                        "summary_breaking_to_a_new_page",
                        [](ReportFixture& f) {
                            FullPage(f);
                            // Five rows fill page one to 300. The 60 px summary does not fit in
                            // the 37.953 px left above the footer, so it opens page two below the
                            // 30 px header.
                            static_cast<TfrxMasterData*>(f.report.FindObject("M"))->RowCount = 5;
                            f.report.FindObject("S")->SetHeight(60);
                            static_cast<TfrxPageFooter*>(f.report.FindObject("PF"))->PrintOnLastPage = false;
                        },
                        {{"T@0", "PH@20", "M@50", "M@100", "M@150", "M@200", "M@250", kFooterTop}, {"PH@0", "S@30"}}},
                    // A band exactly as high as the room left fits; a hair more does not.
                    LayoutCase{"fit_test_at_the_exact_boundary",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, 100);
                                   f.Band<TfrxPageFooter>("PF", 300, 40);
                                   // The row is 377.953 - 40 - 100 = 237.953 high, so placed at
                                   // 100 it ends exactly at the footer top of 337.953.
                                   Rows(f, "M", 100, (f.PageHeight() - 40) - 100, 1);
                               },
                               {{"T@0", "M@100", kFooterTop}}},
                    LayoutCase{"a_hair_over_the_boundary_moves_on",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, 100);
                                   f.Band<TfrxPageFooter>("PF", 300, 40);
                                   // 0.001 px over the room moves the row to page two at 0. The
                                   // title is not repeated there, but the footer is.
                                   Rows(f, "M", 100, (f.PageHeight() - 40) - 100 + 0.001L, 1);
                               },
                               {{"T@0", kFooterTop}, {"M@0", kFooterTop}}},
                    LayoutCase{"start_new_page_breaks_before_every_record_but_the_first",
                               [](ReportFixture& f) { Rows(f, "M", 0, 50, 3)->StartNewPage = true; },
                               {{"M@0"}, {"M@0"}, {"M@0"}}},
                    LayoutCase{"header_repeated_on_new_pages_then_the_footer",
                               [](ReportFixture& f) {
                                   // Rows of 100 below the 20 px header take 20, 120 and 220. A
                                   // fourth would end at 420 with no footer reserved, so page two
                                   // repeats H and takes the last two rows, and F goes at 220.
                                   f.Band<TfrxHeader>("H", 0, 20)->ReprintOnNewPage = true;
                                   Rows(f, "M", 30, 100, 5);
                                   f.Band<TfrxFooter>("F", 140, 20);
                               },
                               {{"H@0", "M@20", "M@120", "M@220"}, {"H@0", "M@20", "M@120", "F@220"}}},
                    LayoutCase{"keep_together_moves_a_master_with_its_details",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, 100);
                                   // Each master with its three details is a 200 px block. The
                                   // second block would start at 300 and end at 500, so the whole
                                   // block moves to page two instead of breaking after its master,
                                   // as the next case does.
                                   Rows(f, "M", 100, 50, 2)->KeepTogether = true;
                                   Details(f, "D", 200, 50, 3);
                               },
                               {{"T@0", "M@100", "D@150", "D@200", "D@250"}, {"M@0", "D@50", "D@100", "D@150"}}},
                    LayoutCase{"without_keep_together_the_details_break",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, 100);
                                   Rows(f, "M", 100, 50, 2);
                                   Details(f, "D", 200, 50, 3);
                               },
                               {{"T@0", "M@100", "D@150", "D@200", "D@250", "M@300"}, {"D@0", "D@50", "D@100"}}},
                    LayoutCase{"keep_footer_takes_the_last_record_along",
                               [](ReportFixture& f) {
                                   // Five rows of 70 end at 350, but the 40 px footer would then
                                   // end at 390, past 377.953. KeepFooter sends the fifth row
                                   // along with the footer to page two.
                                   Rows(f, "M", 0, 70, 5)->KeepFooter = true;
                                   f.Band<TfrxFooter>("F", 80, 40);
                               },
                               {{"M@0", "M@70", "M@140", "M@210"}, {"M@0", "F@70"}}},
                    LayoutCase{"without_keep_footer_the_footer_goes_alone",
                               [](ReportFixture& f) {
                                   Rows(f, "M", 0, 70, 5);
                                   f.Band<TfrxFooter>("F", 80, 40);
                               },
                               {{"M@0", "M@70", "M@140", "M@210", "M@280"}, {"F@0"}}},
                    LayoutCase{"keep_header_takes_the_header_to_the_first_record",
                               [](ReportFixture& f) {
                                   // The title leaves 50 px of room. The 30 px header fits there
                                   // but the first 40 px row does not, so KeepHeader takes the
                                   // header to page two with the records.
                                   f.Band<TfrxReportTitle>("T", 0, f.PageHeight() - 50);
                                   f.Band<TfrxHeader>("H", 10, 30);
                                   Rows(f, "M", 50, 40, 2)->KeepHeader = true;
                               },
                               {{"T@0"}, {"H@0", "M@30", "M@70"}}},
                    LayoutCase{"without_keep_header_the_header_stays_behind",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, f.PageHeight() - 50);
                                   f.Band<TfrxHeader>("H", 10, 30);
                                   // Without KeepHeader the header stays at 327.953, the last 50
                                   // px of page one, and the rows start page two.
                                   Rows(f, "M", 50, 40, 2);
                               },
                               {{"T@0", "H@327.953"}, {"M@0", "M@40"}}},
                    // Too tall for the room below the next page's header: the block stays
                    // and breaks like any other.
                    LayoutCase{"keep_block_given_up_when_the_next_page_has_no_room_for_it",
                               [](ReportFixture& f) {
                                   // The first block of 165 + 2 * 15 = 195 takes page one from 0.
                                   // The second block would end at 390, but page two has only
                                   // 377.953 - 200 = 177.953 px below its header, less than 195.
                                   // So the block stays, its master goes at 195, one detail fits
                                   // at 360, and the other goes below the header on page two.
                                   auto* header = f.Band<TfrxPageHeader>("PH", 0, 200);
                                   header->PrintOnFirstPage = false;
                                   Rows(f, "M", 300, 165, 2)->KeepTogether = true;
                                   Details(f, "D", 500, 15, 2);
                               },
                               {{"M@0", "D@165", "D@180", "M@195", "D@360"}, {"PH@0", "D@200"}}},
                    // An overlay goes under everything first, or with PrintOnTop over everything last.
                    LayoutCase{"overlay_under_the_page",
                               [](ReportFixture& f) {
                                   // Both bands are placed at 0. Only the order of the recorded
                                   // bands shows whether the overlay is under or over the page.
                                   f.Band<TfrxOverlay>("O", 0, 50);
                                   f.Band<TfrxPageHeader>("PH", 120, 30);
                               },
                               {{"O@0", "PH@0"}}},
                    LayoutCase{"overlay_on_top_of_the_page",
                               [](ReportFixture& f) {
                                   f.Band<TfrxOverlay>("O", 0, 50)->PrintOnTop = true;
                                   f.Band<TfrxPageHeader>("PH", 120, 30);
                               },
                               {{"PH@0", "O@0"}}},
                    LayoutCase{"page_columns_with_their_header_and_footer",
                               [](ReportFixture& f) {
                                   // The 27.953 px header makes three 100 px rows end at 337.953,
                                   // where the 10 px column footer fits. Each column repeats CH,
                                   // three rows and CF with the same tops. The seventh row starts
                                   // page two.
                                   f.page->SetColumns(2);
                                   f.Band<TfrxPageHeader>("PH", 0, 27.953L);
                                   f.Band<TfrxColumnHeader>("CH", 40, 10);
                                   Rows(f, "M", 60, 100, 7);
                                   f.Band<TfrxColumnFooter>("CF", 200, 10);
                               },
                               {{"PH@0", "CH@27.953", "M@37.953", "M@137.953", "M@237.953", "CF@337.953", "CH@27.953",
                                 "M@37.953", "M@137.953", "M@237.953", "CF@337.953"},
                                {"PH@0", "CH@27.953", "M@37.953", "CF@137.953"}}},
                    LayoutCase{"a_second_report_page_continuing_on_the_previous_one",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T1", 0, 100);
                                   // The second report page continues where the first ended, at
                                   // 100. Its title goes there and its rows at 130 and 230. The
                                   // third row would end at 430 and so starts a new page.
                                   auto* second = new TfrxReportPage(&f.report);
                                   second->SetName("Page2");
                                   second->SetPaperWidth(200);
                                   second->SetPaperHeight(100);
                                   second->PrintOnPreviousPage = true;
                                   f.Band<TfrxReportTitle>("T2", 0, 30, second);
                                   // Band creates every band on Page1, so the rows are reparented
                                   // to the second page afterwards.
                                   Rows(f, "M2", 40, 100, 3)->SetParent(second);
                               },
                               {{"T1@0", "T2@100", "M2@130", "M2@230"}, {"M2@0"}}},
                    LayoutCase{"summary_band_without_data_bands",
                               [](ReportFixture& f) {
                                   f.Band<TfrxReportTitle>("T", 0, 30);
                                   // With no data bands at all, the summary still follows the
                                   // title directly.
                                   f.Band<TfrxReportSummary>("S", 50, 30);
                               },
                               {{"T@0", "S@30"}}}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.label); });

TEST(PageLayoutTest, ViewsOnThePageItselfComeOnTheFirstPageOfEachCopy)
{
    ReportFixture f;
    // The page is printed twice. Three 100 px rows fit each output page (a fourth would end at
    // 400), so four rows per copy make two pages per copy and four in all.
    f.page->SetPageCount(2);
    // A view placed on the report page itself, not in a band, at top 300 and left 50.
    f.Memo(f.page, "Stamp", 300, 20, "stamp", 50);
    Rows(f, "M", 0, 100, 4);
    ASSERT_TRUE(f.Prepare());
    std::vector<std::string> stamps;
    const std::vector<RecordedPage> pages = f.Pages();
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const RecordedBand& b : pages[p].bands)
            for (const RecordedView& v : b.views)
                if (v.name == "Stamp")
                    stamps.push_back(std::to_string(p) + "@" + Number(b.top + v.top) + "," + Number(v.left));
    EXPECT_EQ(pages.size(), 4u);
    EXPECT_EQ(stamps, (std::vector<std::string>{"0@300,50", "2@300,50"}));
}

TEST(PageLayoutTest, AnEndlessPageGrowsWithItsContent)
{
    ReportFixture f;
    f.page->EndlessHeight = true;
    // The 5 here is in paper units and is added as such to the paper height checked below.
    f.page->TopMargin = 5;
    Rows(f, "M", 0, 50, 20);
    f.Band<TfrxPageFooter>("PF", 100, 40);
    ASSERT_TRUE(f.Prepare());
    ASSERT_EQ(f.PageCount(), 1);
    const TfrxReportPage* page = f.report.PreviewPages().PageAt(0);
    EXPECT_EQ(page->PaperSize(), 256);
    // The content is 20 rows of 50 plus the 40 px footer, 1040 px. It is converted at the 3.77953
    // px per unit that PageHeight uses, then the top margin is added.
    EXPECT_NEAR(static_cast<double>(page->PaperHeight()), 1040 / 3.77953 + 5, 1e-6);
    // On an endless page the footer follows the last row at 1000 instead of sitting at a fixed
    // page bottom.
    EXPECT_EQ(Layout(f.Pages()).at(0).back(), "PF@1000");
}

// A band's fill goes out as a memo behind its views, inside the fill gaps.
TEST(PageLayoutTest, ABandsFillGoesBehindItsViews)
{
    ReportFixture f;
    auto* m = Rows(f, "M", 0, 40, 1);
    static_cast<TfrxBrushFill&>(m->FillSlot.Fill()).BackColor = 255;
    m->FillGap.Left = 2;
    m->FillGap.Top = 3;
    f.Memo(m, "Cell", 0, 40, "cell");
    ASSERT_TRUE(f.Prepare());
    const std::vector<RecordedPage> pages = f.Pages();
    // bands.at(0) is the page's own objects band, so the data row is at index 1.
    const RecordedBand& band = pages.at(0).bands.at(1);
    ASSERT_EQ(band.views.size(), 2u);
    // The fill memo starts at the gaps (2, 3) and is shortened by them: 40 - 3 = 37 high, and the
    // page width in px minus 2 wide. It comes before the band's own memo.
    EXPECT_EQ(Number(band.views[0].left) + "," + Number(band.views[0].top) + " " + Number(band.views[0].width) + "x" +
                  Number(band.views[0].height),
              "2,3 " + Number(f.page->PaperWidth() * fr01cm - 2) + "x37");
    EXPECT_EQ(band.views[1].text, "cell");
}

// --- stretching and splitting, with lined memos ---

struct Placed {
    // Band name, index of its output page, and its top and height there.
    std::string band;
    int page;
    long double top, height;
};

// Like Layout, but keeps the page index and the numbers for single bands to be checked.
std::vector<Placed> Bands(const std::vector<RecordedPage>& out)
{
    std::vector<Placed> placed;
    for (std::size_t p = 0; p < out.size(); ++p)
        for (const RecordedBand& b : out[p].bands)
            if (!b.name.empty())
                placed.push_back({b.name, static_cast<int>(p), b.top, b.height});
    return placed;
}

TEST(BandStretchTest, AGrowingMemoPushesTheViewsBelowAndTheBandFollows)
{
    ReportFixture f;
    auto* m = Rows(f, "M", 0, 20, 2);
    m->Stretched = true;
    // LinedMemo sets smActualHeight in its constructor, so this memo grows from 20 to 3 * 20 = 60.
    auto* grown = new LinedMemo(m, 3, 20); // 20 high, needs 60
    grown->SetName("Grown");
    grown->SetBounds(0, 0, 100, 20);
    f.Memo(m, "Below", 20, 20, "", 0, 100);
    f.Memo(m, "Beside", 0, 20, "", 200, 100)->ShiftMode = smDontShift;
    ASSERT_TRUE(f.Prepare());
    const std::vector<RecordedPage> pages = f.Pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto& bands = pages[0].bands;
    ASSERT_EQ(bands.size(), 3u); // the page's own band, then two rows
    // The 40 px growth pushes Below from 20 to 60, where it ends at 80. The stretched band takes
    // that height, and the second row starts at 80.
    EXPECT_EQ(bands[1].height, 80);
    EXPECT_EQ(bands[2].top, 80);
    EXPECT_EQ(bands[1].views[0].height, 60);
    EXPECT_EQ(bands[1].views[1].top, 60);
    // Beside lies to the right and is smDontShift, so it keeps top 0.
    EXPECT_EQ(bands[1].views[2].top, 0);
}

TEST(BandStretchTest, AViewBelowTwoGrowingMemosMovesAsFarAsTheLongerPushesIt)
{
    ReportFixture f;
    auto* m = Rows(f, "M", 0, 20, 1);
    auto* a = new LinedMemo(m, 2, 20);
    a->SetBounds(0, 0, 100, 20);
    auto* b = new LinedMemo(m, 4, 20);
    b->SetBounds(100, 0, 100, 20);
    f.Memo(m, "Under", 20, 20, "", 0, 200);
    ASSERT_TRUE(f.Prepare());
    // The memos grow by 20 and 60. Under spans both and moves by the larger amount, from 20 to 80.
    EXPECT_EQ(f.Pages()[0].bands[1].views[2].top, 80);
}

TEST(BandStretchTest, AStretchedBandShrinksToItsLowestView)
{
    ReportFixture f;
    auto* m = Rows(f, "M", 0, 100, 2);
    m->Stretched = true;
    f.Memo(m, "Low", 0, 30);
    ASSERT_TRUE(f.Prepare());
    // A stretched band also shrinks: the 100 px band ends at its 30 px memo, so the second row
    // starts at 30.
    EXPECT_EQ(Layout(f.Pages()), (Pages{{"M@0", "M@30"}}));
}

TEST(BandSplitTest, ABandTallerThanAPageGoesOverThreePages)
{
    ReportFixture f;
    auto* m = Rows(f, "M", 0, 20, 1);
    m->Stretched = true;
    auto* text = new LinedMemo(m, 20, 40); // 800 px
    text->SetBounds(0, 0, 100, 20);
    ASSERT_TRUE(f.Prepare());
    const std::vector<Placed> placed = Bands(f.Pages());
    // 800 px in lines of 40: floor(377.953 / 40) = 9 lines fit per page, so the parts hold 9, 9
    // and 2 lines, and the last is 2 * 40 = 80 high.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].page, 0);
    EXPECT_EQ(placed[1].page, 1);
    EXPECT_EQ(placed[2].page, 2);
    EXPECT_EQ(placed[2].height, 80);
    EXPECT_EQ(f.Pages()[0].bands[1].views[0].text, "lines 1-9");
    // On pages 1 and 2 the part is the first recorded band; page 0 starts with the page's own
    // band.
    EXPECT_EQ(f.Pages()[1].bands[0].views[0].text, "lines 10-18");
    EXPECT_EQ(f.Pages()[2].bands[0].views[0].text, "lines 19-20");
}

TEST(BandSplitTest, AllowSplitKeepsTheFirstPartOnThePage)
{
    for (bool allowSplit : {true, false}) {
        ReportFixture f;
        f.Band<TfrxReportTitle>("T", 0, 300);
        auto* m = Rows(f, "M", 300, 150, 1);
        m->AllowSplit = allowSplit;
        auto* text = new LinedMemo(m, 3, 50);
        text->SetBounds(0, 0, 100, 150);
        ASSERT_TRUE(f.Prepare());
        // The title leaves 77.953 px. With AllowSplit one 50 px line stays at 300 and the rest
        // goes on. Without it the whole band moves to page two.
        const Pages expected = allowSplit ? Pages{{"T@0", "M@300"}, {"M@0"}} : Pages{{"T@0"}, {"M@0"}};
        EXPECT_EQ(Layout(f.Pages()), expected) << allowSplit;
    }
}

// Moved on, a band is tested again against the room below the new page's
// header: it goes out in parts instead of over the page's end.
TEST(BandSplitTest, ABandMovedToANewPageIsSplitWhenTheHeadersLeaveTooLittleRoom)
{
    ReportFixture f;
    f.Band<TfrxPageHeader>("PH", 0, 200)->PrintOnFirstPage = false;
    f.Band<TfrxReportTitle>("T", 10, 200);
    auto* m = Rows(f, "M", 300, 250, 1);
    auto* text = new LinedMemo(m, 5, 50);
    text->SetBounds(0, 0, 100, 250);
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(Layout(f.Pages()), (Pages{{"T@0"}, {"PH@0", "M@200"}, {"PH@0", "M@200"}}));
    EXPECT_EQ(f.Pages()[2].bands[1].views[0].text, "lines 4-5");
}

// A view that never fits below the headers goes out clipped to the room
// instead of starting empty page after empty page.
TEST(BandSplitTest, AViewTallerThanTheRoomGoesOutClipped)
{
    ReportFixture f;
    f.Band<TfrxPageHeader>("PH", 0, 100);
    auto* m = Rows(f, "M", 200, 400, 1);
    auto* shape = new TfrxShapeView(m);
    shape->SetBounds(0, 0, 100, 300);
    ASSERT_TRUE(f.Prepare());
    const std::vector<Placed> placed = Bands(f.Pages());
    ASSERT_EQ(f.Pages().size(), 2u);
    EXPECT_EQ(Layout(f.Pages()), (Pages{{"PH@0", "M@100"}, {"PH@0", "M@100"}}));
    // The clipped height is the room below the 100 px header: 377.953 - 100.
    EXPECT_EQ(Number(f.Pages()[1].bands[1].views[0].height), "277.953");
}

// A page header taller than the page is not moved on (which would start
// the next page with it again); the rows find no room and the run says so.
TEST(BandSplitTest, APageHeaderTallerThanThePageEndsWithNoRoomInsteadOfEndlessPages)
{
    ReportFixture f;
    f.Band<TfrxPageHeader>("PH", 0, 500);
    auto* m = Rows(f, "M", 600, 50, 3);
    f.Memo(m, "Cell", 0, 50);
    // The header alone is taller than the 377.953 px page, so no row fits. Prepare fails with the
    // error below, and the output stops at two pages.
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.report.Errors().Lines(), std::vector<std::string>{"No room for band M on an empty page"});
    EXPECT_EQ(f.Pages().size(), 2u);
}

} // namespace
} // namespace orv::test
