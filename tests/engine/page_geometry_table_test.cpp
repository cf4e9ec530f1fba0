// Paper, orientation, margins and page columns as the engine reads them, and
// pages whose geometry the engine cannot lay bands into.
#include "engine/PageGeometry.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "model/Units.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orv {
namespace {

// Runs the action and returns the message of the orv Exception it throws, or "(no error)" when it
// throws none. Exceptions of other types are not caught here and pass on to the test.
template <class Action>
std::string ErrorText(Action action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A page as a template stores it: the attributes in their written order.
void LoadAttributes(TfrxReportPage& page, const std::string& attributes)
{
    // The serializer collects what it cannot load instead of throwing, so an empty list asserts
    // that every attribute in the text was taken.
    TfrxXMLSerializer serializer;
    serializer.AttributesToObject(attributes, page);
    ASSERT_EQ(serializer.LoadErrors(), std::vector<std::string>{});
}

TEST(PageGeometryTable, PaperOrientationAndMargins)
{
    // Each row applies one setup to a new page, then gives the paper in millimetres, the page in
    // pixels and the four margins that should result.
    const struct {
        const char* What;
        std::function<void(TfrxReportPage&)> Set;
        long double PaperWidth, PaperHeight;
        int PixelWidth, PixelHeight;
        long double Left, Right, Top, Bottom;
    } rows[] = {
        {"A4 portrait", [](TfrxReportPage& p) { p.SetPaperSize(9); }, 210, 297, 794, 1123, 0, 0, 0, 0},
        {"A4 landscape", [](TfrxReportPage& p) { p.SetOrientation(poLandscape); }, 297, 210, 1123, 794, 0, 0, 0, 0},
        {"Letter", [](TfrxReportPage& p) { p.SetPaperSize(1); }, 215.9L, 279.4L, 816, 1056, 0, 0, 0, 0},
        {"stored landscape A4",
         [](TfrxReportPage& p) {
             // Orientation comes before the stored landscape sizes. The sizes must be kept as
             // written and not turned again, so the page stays 297 by 210.
             LoadAttributes(p, "Orientation=\"poLandscape\" PaperWidth=\"297\" PaperHeight=\"210\" PaperSize=\"9\"");
         },
         297, 210, 1123, 794, 0, 0, 0, 0},
        {"margins turned to landscape",
         [](TfrxReportPage& p) {
             // Turning to landscape moves each margin round the page. The old top becomes the left
             // (30), the bottom the right (40), the right the top (20) and the left the bottom
             // (10).
             p.LeftMargin = 10;
             p.RightMargin = 20;
             p.TopMargin = 30;
             p.BottomMargin = 40;
             p.SetOrientation(poLandscape);
         },
         297, 210, 1123, 794, 30, 40, 20, 10},
        {"and back",
         [](TfrxReportPage& p) {
             // Margins loaded as written and turned there and back come out where they started.
             LoadAttributes(p, "LeftMargin=\"10\" RightMargin=\"20\" TopMargin=\"30\" BottomMargin=\"40\"");
             p.SetOrientation(poLandscape);
             p.SetOrientation(poPortrait);
         },
         210, 297, 794, 1123, 10, 20, 30, 40},
    };
    for (const auto& row : rows) {
        // Each row gets a new page, so no row inherits another's state. The "A4 landscape" row
        // sets only the orientation, so a new page starts on 210 by 297 paper with no margins.
        TfrxReportPage page(nullptr);
        row.Set(page);
        EXPECT_EQ(page.PaperWidth(), row.PaperWidth) << row.What;
        EXPECT_EQ(page.PaperHeight(), row.PaperHeight) << row.What;
        EXPECT_EQ(page.Width(), row.PixelWidth) << row.What;
        EXPECT_EQ(page.Height(), row.PixelHeight) << row.What;
        EXPECT_EQ(page.LeftMargin, row.Left) << row.What;
        EXPECT_EQ(page.RightMargin, row.Right) << row.What;
        EXPECT_EQ(page.TopMargin, row.Top) << row.What;
        EXPECT_EQ(page.BottomMargin, row.Bottom) << row.What;
        // The geometry's printable size is the paper less both margins, all in the fr01cm unit. A
        // page with no columns set reports 0 columns.
        const TfrxPageGeometry g = PageGeometryOf(page);
        EXPECT_EQ(g.PageWidth, page.PaperWidth() * fr01cm - row.Left * fr01cm - row.Right * fr01cm) << row.What;
        EXPECT_EQ(g.PageHeight, page.PaperHeight() * fr01cm - row.Top * fr01cm - row.Bottom * fr01cm) << row.What;
        EXPECT_EQ(g.Columns, 0) << row.What;
    }
}

TEST(PageGeometryTable, ThreeColumnsBetweenSideMarginsOf10)
{
    TfrxReportPage page(nullptr);
    page.SetName("Page1");
    // With side margins of 10, 190 mm are left. Three columns make a width of 63.33 each, with
    // positions 0, 63.33 and 126.67.
    page.LeftMargin = page.RightMargin = 10;
    page.SetColumns(3);
    EXPECT_EQ(page.ColumnWidth, 190.0L / 3);
    EXPECT_EQ(page.ColumnPositions.Lines(),
              (std::vector<std::string>{"0", FloatToText(190.0L / 3), FloatToText(380.0L / 3)}));
    const TfrxPageGeometry g = PageGeometryOf(page);
    ASSERT_EQ(g.Columns, 3);
    // ColumnLeft counts from 1 and from the left margin. Column 2 starts at 63.33, and adding the
    // margin of 10 gives 73.33.
    EXPECT_NEAR(static_cast<double>(page.LeftMargin + g.ColumnLeft(2) / fr01cm), 73.33, 0.005);
    EXPECT_NEAR(static_cast<double>(g.ColumnWidth / fr01cm), 63.33, 0.005);
    EXPECT_EQ(ErrorText([&] { g.ColumnLeft(4); }), "Page Page1 has no page column 4");
}

TEST(PageGeometryTable, ColumnsWithoutPositionsOfTheirOwn)
{
    TfrxReportPage page(nullptr);
    page.SetName("Etiquetas");
    // The CR LF entities split the two positions onto separate lines. "52,5" uses a comma as the
    // decimal separator, and columns 3 and 4 have no position of their own.
    LoadAttributes(page, "Columns=\"4\" ColumnWidth=\"50\" ColumnPositions.Text=\"0&#13;&#10;52,5\"");
    const TfrxPageGeometry g = PageGeometryOf(page);
    ASSERT_EQ(g.ColumnPositions.size(), 4u);
    EXPECT_EQ(g.ColumnPositions[1], 52.5L * fr01cm) << "either decimal separator";
    // Each missing position is the column's index times the column width: 2 × 50 = 100 and 3 × 50
    // = 150. They are not counted on from the last stored position.
    EXPECT_EQ(g.ColumnPositions[2], 100 * fr01cm) << "placed a column width apart";
    EXPECT_EQ(g.ColumnPositions[3], 150 * fr01cm);

    // A column width of 0 makes the geometry share the printable width out. A new page's 210 mm is
    // split into 4, giving 52.5 each.
    LoadAttributes(page, "ColumnWidth=\"0\"");
    EXPECT_EQ(PageGeometryOf(page).ColumnWidth, 210 * fr01cm / 4) << "the printable width shared out";
}

TEST(PageGeometryTable, PagesTheEngineCannotFill)
{
    // Each row spoils the geometry of a page named "Hoja" and gives the message PageGeometryOf
    // throws for it.
    const struct {
        const char* What;
        std::function<void(TfrxReportPage&)> Set;
        const char* Message;
    } rows[] = {
        {"margins as wide as the paper",
         [](TfrxReportPage& p) {
             // The margins total 110 + 100 = 210, which equals the paper width, so no width is
             // left to print on.
             p.LeftMargin = 110;
             p.RightMargin = 100;
         },
         "Page Hoja: the left and right margins (210 mm) leave no printable width on paper 210 mm wide"},
        {"margins higher than the paper", [](TfrxReportPage& p) { p.TopMargin = p.BottomMargin = 150; },
         "Page Hoja: the top and bottom margins (300 mm) leave no printable height on paper 297 mm high"},
        {"an unreadable column position",
         [](TfrxReportPage& p) {
             // Three columns are set first, then their positions are replaced. The second text,
             // "6x", cannot be read as a number, and the message counts that column from 1.
             p.SetColumns(3);
             p.ColumnPositions.Clear();
             for (const char* text : {"0", "6x", "120"})
                 p.ColumnPositions.Add(text);
         },
         "Page Hoja: the position of page column 2 ('6x') is not a number"},
    };
    for (const auto& row : rows) {
        TfrxReportPage page(nullptr);
        page.SetName("Hoja");
        row.Set(page);
        EXPECT_EQ(ErrorText([&] { PageGeometryOf(page); }), row.Message) << row.What;
    }

    // The same 300 mm of top and bottom margin is accepted once the height is endless.
    TfrxReportPage endless(nullptr);
    endless.TopMargin = endless.BottomMargin = 150;
    endless.EndlessHeight = true;
    EXPECT_EQ(ErrorText([&] { PageGeometryOf(endless); }), "(no error)") << "its height comes from its content";
}

TEST(PageGeometryTable, AnAbsurdColumnCountIsRefused)
{
    TfrxReportPage page(nullptr);
    // SetColumns(2) also makes two column positions, which the failing calls below must leave
    // alone.
    page.SetColumns(2);
    // The throw comes before any change, so the count and the positions stay at 2.
    EXPECT_EQ(ErrorText([&] { page.SetColumns(2000000000); }),
              "2000000000 page columns are more than the limit of 100");
    EXPECT_EQ(page.Columns(), 2);
    EXPECT_EQ(page.ColumnPositions.Count(), 2u);

    TfrxXMLSerializer serializer;
    // Loading from attributes records the same refusal as a load error instead of throwing, and
    // the page keeps its 2 columns.
    serializer.AttributesToObject("Columns=\"5000\"", page);
    EXPECT_EQ(serializer.LoadErrors(), std::vector<std::string>{"5000 page columns are more than the limit of 100"});
    EXPECT_EQ(page.Columns(), 2);

    // A negative count is stored without an error, and the geometry then reads it as 0 columns.
    page.SetColumns(-3);
    EXPECT_EQ(PageGeometryOf(page).Columns, 0) << "a negative count is no columns";
}

} // namespace
} // namespace orv
