/*
 * Tests the component tree of the report model: how parents, owners and the report-wide name index
 * follow creation, renaming, moving and deletion. It also covers fonts inherited from parents,
 * alignment, styles, dataset names, fills, page geometry, error lists, load notification and line
 * splitting of wide strings. Most tests share the SmallReport fixture, whose members are built in
 * declaration order so that each component can take the one above it as parent; SetUp then only
 * names and places them. Exceptions are checked by their exact message text.
 */
#include "model/Component.h"

#include "core/PropertyRegistry.h"
#include "model/Bands.h"
#include "model/DataSet.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// A report with one page, one master band and two memos, built in code.
struct SmallReport : ::testing::Test {
    // Declared first because the page below is created with the report as parent; moving it later
    // would hand the page a pointer to an object not yet constructed.
    TfrxReport report{nullptr};
    TfrxReportPage* page = new TfrxReportPage(&report);
    TfrxMasterData* band = new TfrxMasterData(page);
    TfrxMemoView* memo1 = new TfrxMemoView(band);
    // memo3 keeps no bounds or text, so it differs from memo1 only by name in most tests.
    TfrxMemoView* memo3 = new TfrxMemoView(band);

    void SetUp() override
    {
        page->SetName("Page1");
        band->SetName("MasterData1");
        band->SetBounds(10, 20, 700, 40);
        memo1->SetName("Memo1");
        memo1->SetBounds(5, 2, 100, 18);
        memo1->SetText(u"Pedido [Cabecera.\"NUMERO\"]");
        memo3->SetName("Memo3");
    }
};

TEST_F(SmallReport, TheTreeIsBuiltInCode)
{
    // Only the page is a direct child of the report, while AllObjects lists every descendant, each
    // parent before its children.
    EXPECT_EQ(report.Objects(), std::vector<TfrxComponent*>{page});
    EXPECT_EQ(band->Objects(), (std::vector<TfrxComponent*>{memo1, memo3}));
    EXPECT_EQ(report.AllObjects(), (std::vector<TfrxComponent*>{page, band, memo1, memo3}));
    EXPECT_EQ(memo1->Parent(), band);
    // The owner is the report even though the memo was created with the band as parent.
    EXPECT_EQ(memo1->Owner(), &report);
    EXPECT_EQ(memo1->OwnerReport(), &report);
    EXPECT_EQ(memo1->Page(), page);
    EXPECT_EQ(memo1->Memo.Count(), 1u);
    // A new page defaults to 794 by 1123, the same pair that a landscape page in ReportPages below
    // reports for 297 by 210 paper.
    EXPECT_EQ(page->Width(), 794);
    EXPECT_EQ(page->Height(), 1123);
}

TEST_F(SmallReport, FindObjectIgnoresLetterCaseAndSearchesBelowOnly)
{
    // Lookups compare names without letter case and reach every level below the caller.
    EXPECT_EQ(report.FindObject("MEMO1"), memo1);
    EXPECT_EQ(report.FindObject("masterdata1"), band);
    EXPECT_EQ(band->FindObject("memo3"), memo3);
    // memo3 is memo1's sibling, not a descendant, so memo1 cannot find it.
    EXPECT_EQ(memo1->FindObject("Memo3"), nullptr);
    EXPECT_EQ(report.FindObject("Memo2"), nullptr);
    EXPECT_EQ(report.FindObject(""), nullptr);
}

TEST_F(SmallReport, NamesAreUniqueInTheReport)
{
    memo1->SetName("MEMO1");
    EXPECT_EQ(memo1->Name(), "Memo1"); // a change of letter case alone is not applied
    try {
        // Uniqueness is checked without letter case, so "memo1" clashes with Memo1, and the old
        // name is kept.
        memo3->SetName("memo1");
        FAIL();
    } catch (const EDuplicateName& e) {
        EXPECT_STREQ(e.what(), "Nombre Duplicado");
    }
    EXPECT_EQ(memo3->Name(), "Memo3");
    // Pages and views share one name space in the report.
    EXPECT_THROW(memo3->SetName("Page1"), EDuplicateName);
    try {
        // A name must be an identifier, so a leading digit is rejected.
        memo3->SetName("1st memo");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "'1st memo' is not a valid component name");
    }
    // A component marked as coming from an ancestor report cannot be renamed at all.
    memo3->FromAncestor = true;
    try {
        memo3->SetName("Total");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "No se puede renombrar Memo3, se ha instroducido en el informe ascendiente");
    }
}

TEST_F(SmallReport, UniqueNamesTakeTheFirstFreeNumber)
{
    // MakeUniqueName takes the lowest free number after the class's base name: Memo1 and Memo3
    // exist, so the new memo gets Memo2, while no line exists yet, so the line gets Line1.
    auto* memo = new TfrxMemoView(band);
    memo->MakeUniqueName();
    EXPECT_EQ(memo->Name(), "Memo2");
    auto* second = new TfrxReportPage(&report);
    second->MakeUniqueName();
    EXPECT_EQ(second->Name(), "Page2");
    auto* line = new TfrxLineView(band);
    line->MakeUniqueName();
    EXPECT_EQ(line->Name(), "Line1");

    // A separate report has its own name space, so its first page is Page1 despite the fixture's
    // Page1.
    TfrxReport empty(nullptr);
    auto* first = new TfrxReportPage(&empty);
    first->MakeUniqueName();
    EXPECT_EQ(first->Name(), "Page1");
}

TEST_F(SmallReport, AbsolutePositionAddsTheParents)
{
    // AbsLeft adds the left of every ancestor up to the report: 5 (memo) + 10 (band) + 3 (page) +
    // 1 (report) = 19. The top adds only 2 + 20 because page and report keep top 0.
    page->SetLeft(3);
    report.SetLeft(1);
    EXPECT_EQ(memo1->AbsLeft(), 5 + 10 + 3 + 1);
    EXPECT_EQ(memo1->AbsTop(), 2 + 20);

    // On a dialog page the page's own left of 50 is not added, so the result is 7, not 57.
    TfrxDialogPage dialog(nullptr);
    TfrxMemoView onDialog(&dialog);
    dialog.SetLeft(50);
    onDialog.SetLeft(7);
    EXPECT_EQ(onDialog.AbsLeft(), 7);
}

TEST_F(SmallReport, ChildrenShareTheirParentsFontUntilTheyGetTheirOwn)
{
    TFont bold;
    bold.SetName("Tahoma");
    bold.SetStyle({fsBold});
    // Setting a font on the band gives it a font of its own, which children still marked
    // ParentFont then show.
    band->SetFont(bold);
    EXPECT_FALSE(band->ParentFont());
    EXPECT_TRUE(memo1->ParentFont());
    EXPECT_EQ(memo1->Font().Name(), "Tahoma");
    // While the memo follows its parent's font, the Font property is not written when storing.
    EXPECT_FALSE(memo1->ClassInfo().FindProperty("Font")->IsStored(*memo1));

    // Changing any part of an inherited font detaches it: ParentFont turns false and the font
    // becomes stored, so later band changes reach memo3 but not memo1.
    memo1->Font().SetSize(14);
    EXPECT_FALSE(memo1->ParentFont());
    EXPECT_TRUE(memo1->ClassInfo().FindProperty("Font")->IsStored(*memo1));
    band->Font().SetColor(255);
    EXPECT_EQ(memo1->Font().Color(), 0); // has its own font now
    EXPECT_EQ(memo3->Font().Color(), 255);

    // Turning ParentFont back on copies the band's current font again, colour included.
    memo1->SetParentFont(true);
    EXPECT_TRUE(memo1->Font().SameAs(band->Font()));

    // A memo created without a parent takes the parent's font, and the parent's report as owner,
    // once it is attached.
    auto* moved = new TfrxMemoView(nullptr);
    moved->SetParent(band);
    EXPECT_EQ(moved->Font().Name(), "Tahoma");
    EXPECT_EQ(moved->Owner(), &report);
}

TEST_F(SmallReport, ViewsAlignAgainstEachOther)
{
    // The band is 300 wide. After alignment, left keeps its width of 50 at 0, right is pushed to
    // the far edge at 300 - 60 = 240, and the baWidth view fills the gap between them: 240 - 50 =
    // 190.
    band->SetWidth(300);
    auto* left = new TfrxMemoView(band);
    auto* middle = new TfrxMemoView(band);
    auto* right = new TfrxMemoView(band);
    left->SetBounds(40, 0, 50, 18);
    middle->SetBounds(100, 0, 10, 18);
    right->SetBounds(150, 0, 60, 18);
    memo1->SetTop(100);
    memo3->SetTop(100);
    left->Align = baLeft;
    middle->Align = baWidth;
    right->Align = baRight;
    band->AlignChildren();
    EXPECT_EQ(left->Left(), 0);
    EXPECT_EQ(middle->Left(), 50);
    EXPECT_EQ(right->Left(), 240);
    EXPECT_EQ(middle->Width(), 190);

    // baClient takes the whole band: left 0, width 300 and the band's height of 40 from SetUp.
    memo3->Align = baClient;
    band->AlignChildren();
    EXPECT_EQ(memo3->Left(), 0);
    EXPECT_EQ(memo3->Width(), 300);
    EXPECT_EQ(memo3->Height(), 40);
}

TEST_F(SmallReport, DestroyingAComponentDetachesItAndClearsLinksToIt)
{
    // Deleting memo3 must also clear memo1's FlowTo link to it, so that memo1 keeps no pointer to
    // the destroyed view.
    memo1->FlowTo.Set(memo3);
    delete memo3;
    EXPECT_EQ(band->Objects(), std::vector<TfrxComponent*>{memo1});
    EXPECT_EQ(memo1->FlowTo.Get(), nullptr);
    EXPECT_EQ(report.FindComponent("Memo3"), nullptr);

    // Making a component the child of its own descendant is refused with this message, and the old
    // parent stays.
    EXPECT_EQ(test::MessageOf([&] { band->SetParent(memo1); }),
              "MasterData1 cannot be placed inside itself"); // a band inside its own memo
    EXPECT_EQ(band->Parent(), page);
}

TEST_F(SmallReport, NamesAreFoundAfterEveryRenameMoveAndDestroy)
{
    EXPECT_EQ(report.FindObject("Memo3"), memo3); // the index is built here
    // Once the index exists, every rename must update it: the old name is no longer found and the
    // new one is, through both FindObject and FindComponent.
    memo1->SetName("Total");
    EXPECT_EQ(report.FindObject("memo1"), nullptr);
    EXPECT_EQ(report.FindObject("TOTAL"), memo1);
    EXPECT_EQ(report.FindComponent("total"), memo1);
    EXPECT_EQ(report.FindComponent("Memo1"), nullptr);

    auto* page2 = new TfrxReportPage(&report);
    page2->SetName("Page2");
    // Moving the band moves its whole subtree, and FindObject on a page then sees only the names
    // below that page.
    band->SetParent(page2);
    EXPECT_EQ(page->FindObject("Total"), nullptr);
    EXPECT_EQ(page2->FindObject("Total"), memo1);
    EXPECT_EQ(report.FindObject("total"), memo1);

    // A band taken out of the tree takes its names along.
    band->SetParent(nullptr);
    EXPECT_EQ(report.FindObject("Total"), nullptr);
    EXPECT_EQ(band->FindObject("Total"), memo1);
    // A rename made while the band is detached is seen after it is attached again, and the old
    // name is gone.
    memo3->SetName("Memo9");
    EXPECT_EQ(band->FindObject("Memo9"), memo3);
    band->SetParent(page);
    EXPECT_EQ(report.FindObject("Memo9"), memo3);
    EXPECT_EQ(page->FindObject("Memo3"), nullptr);

    // Deleting the band removes its own name and its children's names from the index, so Total can
    // be given again.
    delete band;
    EXPECT_EQ(report.FindObject("Total"), nullptr);
    EXPECT_EQ(report.FindComponent("Memo9"), nullptr);
    auto* again = new TfrxMemoView(page2);
    again->SetName("Total"); // the name is free again
    EXPECT_EQ(report.FindObject("Total"), again);
}

TEST_F(SmallReport, ClearKeepsComponentsOfAnAncestorReport)
{
    // memo3 is the only component not from an ancestor, so Clear removes it alone and keeps the
    // rest in their order.
    page->FromAncestor = true;
    memo1->FromAncestor = true;
    band->FromAncestor = true;
    report.Clear();
    EXPECT_EQ(report.AllObjects(), (std::vector<TfrxComponent*>{page, band, memo1}));
}

TEST_F(SmallReport, MemoStylesComeFromTheReport)
{
    // Style names match without letter case. The style's font and fill are copied to the memo, but
    // its frame is not, because ApplyFrame is false.
    TfrxStyleItem& style = report.Styles.Add();
    style.Name = "Titulo";
    style.Font.SetSize(16);
    style.FillSlot.SetColor(clSilver);
    style.Frame.Typ = AllFrameSides;
    style.ApplyFrame = false;
    memo1->SetStyle("titulo");
    EXPECT_EQ(memo1->Font().Size(), 16);
    EXPECT_FALSE(memo1->ParentFont());
    EXPECT_EQ(memo1->Color(), clSilver);
    EXPECT_TRUE(memo1->Frame.Typ.Empty());
    // An unknown style name is kept as set but changes nothing, and the memo still follows its
    // parent's font.
    memo3->SetStyle("Missing");
    EXPECT_EQ(memo3->Style(), "Missing");
    EXPECT_TRUE(memo3->ParentFont());
}

TEST_F(SmallReport, DataSetNamesResolveThroughTheDataSetList)
{
    // UserName falls back to the component name until a user name is set.
    TfrxDataSet detalle(nullptr);
    detalle.SetName("frxDetalle");
    EXPECT_EQ(detalle.UserName(), "frxDetalle");
    detalle.SetUserName("Detalle");
    // The band finds the dataset by user name without letter case and then reports the dataset's
    // own spelling.
    band->SetDataSetName("DETALLE");
    EXPECT_EQ(band->DataSet(), &detalle);
    EXPECT_EQ(band->DataSetName(), "Detalle");
    // An empty name unlinks the band.
    band->SetDataSetName("");
    EXPECT_EQ(band->DataSet(), nullptr);

    TfrxDataSetItem& item = report.Datasets.Add();
    item.SetDataSetName("Detalle");
    EXPECT_EQ(item.DataSet(), &detalle);
    try {
        // A user name made of blanks only is rejected.
        detalle.SetUserName("  ");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Valor no v\xE1lido");
    }
}

TEST(Fills, ColorDependsOnTheKindOfFill)
{
    TfrxShapeView shape(nullptr);
    shape.SetColor(255);
    EXPECT_EQ(shape.Color(), 255);
    // With a gradient, Color reports a colour derived from the gradient, no longer the brush's
    // 255.
    shape.SetFillType(ftGradient);
    EXPECT_EQ(shape.Color(), 8421504); // white to black meets at the middle grey
    // A glass fill ignores SetColor as far as Color is concerned: it reports clTransparent and a
    // clear brush.
    shape.SetFillType(ftGlass);
    shape.SetColor(255);
    EXPECT_EQ(shape.Color(), clTransparent);
    EXPECT_EQ(shape.BrushStyle(), bsClear);
    // Returning to a brush does not bring back the 255 set at the start, and Color is then not
    // stored.
    shape.SetFillType(ftBrush);
    EXPECT_EQ(shape.Color(), clTransparent); // a fresh brush, not the first one
    EXPECT_FALSE(shape.ClassInfo().FindProperty("Color")->IsStored(shape));
}

TEST(Views, PrintableIsTheVisibilityForPrinting)
{
    TfrxMemoView memo(nullptr);
    // SetPrintable(false) takes printing out of Visibility and leaves preview and export; the
    // changed set is stored.
    memo.SetPrintable(false);
    EXPECT_EQ(memo.Visibility, (TfrxVisibilityTypes{vsPreview, vsExport}));
    EXPECT_TRUE(memo.ClassInfo().FindProperty("Visibility")->IsStored(memo));
}

TEST(Views, SubreportsStartFramedInASmallFont)
{
    TfrxSubreport sub(nullptr);
    // A new subreport starts with every frame side, its own Tahoma font of size 8 and no
    // cfInOutput flag.
    EXPECT_EQ(sub.Frame.Typ, AllFrameSides);
    EXPECT_EQ(sub.Font().Name(), "Tahoma");
    EXPECT_EQ(sub.Font().Size(), 8);
    EXPECT_FALSE(sub.ParentFont());
    EXPECT_FALSE(sub.ComponentFlags().Has(cfInOutput));
}

TEST(ReportPages, PaperSizeOrientationAndColumns)
{
    TfrxReportPage page(nullptr);
    page.LeftMargin = 10;
    page.RightMargin = 20;
    page.TopMargin = 30;
    page.BottomMargin = 40;
    // Landscape swaps paper width and height and rotates the margins: left takes the old top (30),
    // top the old right (20), right the old bottom (40) and bottom the old left (10). Portrait
    // turns them back.
    page.SetOrientation(poLandscape);
    EXPECT_EQ(page.PaperWidth(), 297);
    EXPECT_EQ(page.PaperHeight(), 210);
    EXPECT_EQ(page.Width(), 1123);
    EXPECT_EQ(page.Height(), 794);
    EXPECT_EQ(page.LeftMargin, 30);
    EXPECT_EQ(page.RightMargin, 40);
    EXPECT_EQ(page.TopMargin, 20);
    EXPECT_EQ(page.BottomMargin, 10);
    page.SetOrientation(poPortrait);
    EXPECT_EQ(page.LeftMargin, 10);
    EXPECT_EQ(page.BottomMargin, 40);

    // A paper width that fits no known size sets PaperSize to 256 and keeps the width rounded to
    // eight decimals.
    page.SetPaperWidth(100.123456789);
    EXPECT_EQ(page.PaperSize(), 256);
    EXPECT_EQ(page.PaperWidth(), 100.12345679L);
    page.SetPaperSize(48); // not in the table: the size stays
    EXPECT_EQ(page.PaperSize(), 48);
    EXPECT_EQ(page.PaperWidth(), 100.12345679L);

    // With size 9 and both side margins at 10, three columns share 190, so each is 63.33…;
    // positions are kept as text with 15 significant digits, as in "63.3333333333333".
    page.SetPaperSize(9);
    page.LeftMargin = page.RightMargin = 10;
    page.SetColumns(3);
    EXPECT_EQ(page.ColumnWidth, 190.0L / 3);
    ASSERT_EQ(page.ColumnPositions.Count(), 3u);
    EXPECT_EQ(page.ColumnPositions[0], "0");
    EXPECT_EQ(page.ColumnPositions[1], "63.3333333333333");
    // A page count below one is raised to one.
    page.SetPageCount(0);
    EXPECT_EQ(page.PageCount(), 1);
}

TEST(Reports, ErrorsAreSortedAndDistinct)
{
    TfrxReport report(nullptr);
    // Errors are kept sorted and without duplicates, both compared without letter case: "B ERROR"
    // is dropped as a copy of "b error", and the first spelling wins.
    for (const char* e : {"b error", "A error", "B ERROR", "c error"})
        report.AddError(e);
    EXPECT_EQ(report.Errors().Lines(), (std::vector<std::string>{"A error", "b error", "c error"}));
}

TEST(Reports, LoadedNotificationSkipsTheReport)
{
    // Counting variants of a memo and a report record each call to Loaded.
    struct Counting : TfrxMemoView {
        using TfrxMemoView::TfrxMemoView;
        void Loaded() override { ++Count; }
        int Count = 0;
    };
    struct CountingReport : TfrxReport {
        using TfrxReport::TfrxReport;
        void Loaded() override { ++Count; }
        int Count = 0;
    };
    CountingReport report(nullptr);
    auto* memo = new Counting(&report);
    memo->LoadingInProgress = true;
    // NotifyLoaded calls Loaded on each listed component except the report, and clears
    // LoadingInProgress on the others.
    NotifyLoaded({&report, memo});
    EXPECT_EQ(memo->Count, 1);
    EXPECT_FALSE(memo->LoadingInProgress);
    EXPECT_EQ(report.Count, 0);
}

TEST(WideStrings, TextSplitsAtEveryKindOfBreak)
{
    struct Case {
        std::u16string Text;
        std::vector<std::u16string> Lines;
    };
    // CR LF, LF, CR, U+2028 and NUL each end a line, and CR LF directly followed by U+2028 counts
    // as one break. A trailing break adds no empty line, and an empty text has no lines.
    const Case cases[] = {
        {u"", {}},
        {u"one", {u"one"}},
        {u"one\r\ntwo\r\n", {u"one", u"two"}},
        {u"a\nb\rc", {u"a", u"b", u"c"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\r\n\u2028b", {u"a", u"b"}},
        {u"a\u2028b", {u"a", u"b"}},
        {std::u16string(u"a\0b", 3), {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        TWideStrings list;
        list.SetText(c.Text);
        EXPECT_EQ(list.Lines(), c.Lines);
    }
    TWideStrings list;
    list.SetText(u"x\ny");
    // Text puts CR LF after every line, the last one included.
    EXPECT_EQ(list.Text(), u"x\r\ny\r\n");
    // Put at an index equal to Count appends, while an index beyond that throws.
    list.Put(2, u"z");
    EXPECT_EQ(list.Count(), 3u);
    try {
        list.Put(4, u"w");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Wide String Out of Bounds");
    }
}

} // namespace
} // namespace orv
