// Passes of the engine over the store: the counting pass's output dropped,
// its anchors and logical page numbers kept; anchors; the outline.
#include "PreparedSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::PreparedReport;

struct Passes : ::testing::Test {
    PreparedReport r;
    TfrxPreviewPages& pages = r.Pages();

    // Collects each entry's n and t attributes as "n/t". The result is empty when the
    // logicalpagenumbers element is absent.
    std::vector<std::string> LogicalNumbers()
    {
        std::vector<std::string> out;
        const int index = pages.PreparedDoc().RootItem().IndexOfTag("logicalpagenumbers");
        if (index < 0)
            return out;
        const TfrxXMLItem& numbers = pages.PreparedDoc().RootItem().ChildAt(index);
        for (int i = 0; i < numbers.ChildCount(); ++i)
            out.push_back(numbers.ChildAt(i).GetAttr("n") + "/" + numbers.ChildAt(i).GetAttr("t"));
        return out;
    }

    // Three pages with an outline entry each and an anchor on the second.
    void ThreePages(const std::string& label)
    {
        for (int i = 0; i < 3; ++i) {
            r.OutputPage(2, label);
            pages.Outline().LevelRoot();
            pages.Outline().AddItem(label + " " + std::to_string(i + 1), 0);
            if (i == 1) {
                // The anchor on the second page is placed at a y of 33.5.
                r.engine.SetCurY(33.5L);
                pages.AddAnchor("Totales");
            }
        }
    }
};

TEST_F(Passes, TheSecondPassReplacesTheFirstButKeepsItsAnchorsAndPageNumbers)
{
    r.report.EngineOptions.DoublePass = true;
    r.engine.SetFinalPass(false);
    r.Start();
    ThreePages("Primera");
    r.engine.SetTotalPages(pages.Count());
    pages.SetCurrentPageIndex(pages.Count() - 1);
    // Discarding drops the pages and the outline and resets the current page to -1. The logical
    // numbers survive, each now carrying the run's total of 3.
    pages.DiscardFirstPassOutput();
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.CurrentPageIndex(), -1);
    pages.Outline().LevelRoot();
    EXPECT_EQ(pages.Outline().ItemCount(), 0);
    EXPECT_EQ(LogicalNumbers(), (std::vector<std::string>{"1/3", "2/3", "3/3"}));

    // The final pass uses the kept numbers, so the total of 3 is already known on its second page.
    r.engine.SetFinalPass(true);
    pages.AppendPage(*r.page);
    pages.AppendPage(*r.page);
    EXPECT_EQ(pages.LogicalPageNumber(), 2);
    EXPECT_EQ(pages.LogicalTotalPages(), 3) << "known on the second page of the final pass";
    EXPECT_EQ(pages.GetAnchorPage("totales"), 2) << "the first pass's anchor";
    EXPECT_EQ(LogicalNumbers().size(), 3u) << "the final pass adds no numbers";

    // From -1 the appends reuse the two pages made above and then add one, giving three pages
    // instead of five.
    pages.SetCurrentPageIndex(-1);
    ThreePages("Segunda");
    EXPECT_EQ(pages.Count(), 3);
    pages.Outline().LevelRoot();
    EXPECT_EQ(pages.Outline().ItemCount(), 3);
    int page = 0, top = 0;
    std::string text;
    pages.Outline().ItemAt(0, text, page, top);
    EXPECT_EQ(text, "Segunda 1");
    const auto* cell = dynamic_cast<TfrxMemoView*>(pages.PageAt(2)->FindObject("Cell"));
    // The third page holds the second pass's text, which confirms the pages were rewritten.
    EXPECT_EQ(cell->Text(), u"Segunda 3.1\r\n");
}

// A second run appended to the pages of an earlier one discards only its own
// first pass: from the objects it added to the earlier last page on.
TEST_F(Passes, ASecondRunKeepsThePagesOfTheFirst)
{
    r.Start();
    r.OutputPage(1, "Antes");
    r.Finish();

    r.report.EngineOptions.DoublePass = true;
    r.engine.SetFinalPass(false);
    r.engine.SetRunning(true);
    // StartPass marks where this run begins. Its band at 200 lands on the earlier run's last page,
    // and only what follows that mark is discarded.
    pages.StartPass();
    pages.SetCurrentPageIndex(0);
    r.rows->SetTop(200);
    pages.AddBand(*r.rows);
    r.OutputPage(1, "Nueva");
    pages.SetCurrentPageIndex(pages.Count() - 1);
    pages.DiscardFirstPassOutput();
    EXPECT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages.CurrentPageIndex(), 0);
    EXPECT_EQ(pages.PageItem(0).ChildCount(), 3) << "title, row and footer of the first run";
}

TEST_F(Passes, Anchors)
{
    r.Start();
    // With no anchors, lookup falls back to page 1, and AnchorPosition is -1.
    EXPECT_EQ(pages.GetAnchorPage("nada"), 1);
    EXPECT_EQ(pages.AnchorPosition(), -1);
    r.OutputPage(1);
    pages.AddAnchor("Inicio");
    r.OutputPage(1);
    r.engine.SetCurY(120.5L);
    pages.AddAnchor("Total");
    r.engine.SetCurY(300);
    pages.AddAnchor("TOTAL");
    EXPECT_EQ(pages.GetAnchorPage("inicio"), 1);
    // "Total" and "TOTAL" collide because lookup ignores case, and the later one, at top 300,
    // wins.
    EXPECT_EQ(pages.GetAnchorPage("total"), 2) << "the last of the same text";
    EXPECT_EQ(pages.LookUpAnchor("total")->GetAttr("top"), "300");
    EXPECT_EQ(pages.AnchorPosition(), 2);

    // A block that began after the first anchor moves to the next page at 10.
    pages.ShiftAnchors(0, 10);
    EXPECT_EQ(pages.GetAnchorPage("Inicio"), 1);
    EXPECT_EQ(pages.GetAnchorPage("Total"), 3);
    EXPECT_EQ(pages.LookUpAnchor("total")->GetAttr("top"), "190") << "120 (rounded to even) moved to 10, 300 with it";
}

TEST_F(Passes, LogicalPageNumbersRestartWithTheirRun)
{
    r.Start();
    r.OutputPage(1);
    r.OutputPage(1);
    // Each restart closes a run: the two pages before it get a total of 2. The next three are
    // numbered from 1 but have no total until the second restart writes 3.
    pages.RestartLogicalNumbering();
    for (int i = 0; i < 3; ++i)
        r.OutputPage(1);
    EXPECT_EQ(pages.LogicalPageNumber(), 3);
    EXPECT_EQ(pages.LogicalTotalPages(), 0) << "not known before the run ends";
    pages.RestartLogicalNumbering();
    EXPECT_EQ(LogicalNumbers(), (std::vector<std::string>{"1/2", "2/2", "1/3", "2/3", "3/3"}));
    EXPECT_EQ(pages.LogicalTotalPages(), 3);
}

TEST_F(Passes, LogicalPageNumbersWithoutEntriesFollowThePageIndex)
{
    r.Start();
    r.OutputPage(1);
    r.OutputPage(1);
    r.OutputPage(1);
    // With no entries left, both values come out as 2: the third page and the count of three are
    // each reduced by the report's first page of 1.
    pages.PreparedDoc().RootItem().ChildByTag("logicalpagenumbers").DropChildren();
    pages.SetReportFirstPage(1);
    r.engine.SetTotalPages(3);
    EXPECT_EQ(pages.LogicalPageNumber(), 2);
    EXPECT_EQ(pages.LogicalTotalPages(), 2);
}

TEST_F(Passes, OutlineLevelsAndShifting)
{
    r.Start();
    r.OutputPage(1);
    TfrxOutline& outline = pages.Outline();
    outline.AddItem("Cliente A", 40);
    outline.AddItem("Pedido 1", 60);
    // AddItem nests the new entry under the current one and makes it current. LevelUp steps back
    // to the parent and does nothing at the root, so Pedido 1, 2 and 3 all end up under Cliente A.
    outline.LevelUp();
    TfrxXMLItem* keepStart = outline.CurrentOutlinePosition();
    outline.AddItem("Pedido 2", 100);
    outline.AddItem("Linea", 120);
    outline.LevelUp();
    outline.LevelUp();
    outline.AddItem("Pedido 3", 140);
    outline.LevelUp();
    outline.LevelUp();
    outline.LevelUp();
    EXPECT_EQ(outline.ItemCount(), 1) << "never above the root";

    // The block from "Pedido 2" on moves to the top of the next page.
    outline.EnterItem(0);
    // Entries from keepStart on move to page 1 and keep their distances. Pedido 2 goes from 100 to
    // top 0, Linea from 120 to 20 and Pedido 3 from 140 to 40, while Pedido 1 stays where it was.
    outline.ShiftOutline(keepStart, 0);
    const auto item = [&](int index) {
        std::string text;
        int page = 0, top = 0;
        outline.ItemAt(index, text, page, top);
        return text + "@" + std::to_string(page) + ":" + std::to_string(top);
    };
    EXPECT_EQ(item(0), "Pedido 1@0:60");
    EXPECT_EQ(item(1), "Pedido 2@1:0");
    EXPECT_EQ(item(2), "Pedido 3@1:40");
    outline.EnterItem(1);
    EXPECT_EQ(item(0), "Linea@1:20");
}

} // namespace
} // namespace orv
