// The prepared pages store: placed objects as differences from their twins,
// pages rebuilt from them, the page cache and the engine's page operations.
#include "PreparedSupport.h"

#include "core/PropertyRegistry.h"
#include "xml/XmlWriter.h"
#include "objects/CheckBoxView.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv {
namespace {

using test::Described;
using test::ErrorText;
using test::PreparedReport;

// Renders one element and its whole subtree as XML text, so that a page's stored form can be
// compared with a literal.
std::string ElementText(TfrxXMLItem& item)
{
    std::ostringstream out;
    TfrxXMLWriter(out, false).WriteTree(item);
    return out.str();
}

struct PreparedPages : ::testing::Test {
    PreparedReport r;
    // This reference is bound to r's store at construction. It is valid because r is declared
    // first and so is initialised first.
    TfrxPreviewPages& pages = r.Pages();
};

TEST_F(PreparedPages, PlacedObjectsAreTheirAliasesWithWhatDiffersFromTheTemplate)
{
    r.Start();
    r.OutputPage(2);
    // Placed objects are stored under their aliases and carry only what differs from the template.
    // Here that is the band tops in t and the memo texts in u; the line, l1, differs in nothing.
    EXPECT_EQ(ElementText(pages.PageItem(0)), "<page0>"
                                              "<b1 t=\"0\"><m1 u=\"Pedido\"/></b1>"
                                              "<b2 t=\"40\"><m2 u=\"Fila 1.1\"/><l1/></b2>"
                                              "<b2 t=\"60\"><m2 u=\"Fila 1.2\"/><l1/></b2>"
                                              "<b3 t=\"1000\"><m3 u=\"P\xC3\xA1gina 1\"/></b3>"
                                              "</page0>");
    // The dictionary maps each alias to a Page<index>.<name> source name and to the twin object.
    // The template object itself records its alias.
    EXPECT_EQ(pages.Dictionary().SourceNameOf("m2"), "Page0.Cell");
    EXPECT_EQ(pages.Dictionary().ObjectOf("m2"), r.cell->OutputTwin.Get());
    EXPECT_EQ(r.cell->OutputAlias, "m2");
}

// Each change a run may make to a template object survives the trip through
// the store: the rebuilt object is the placed one, value for value.
TEST_F(PreparedPages, ARebuiltObjectEqualsThePlacedOne)
{
    // Each case changes the template after Start, places the rows band once, and then compares the
    // rebuilt page's single band with the live band through Described.
    const struct {
        const char* What;
        std::function<void(PreparedReport&)> Change;
    } cases[] = {
        {"moved and sized", [](PreparedReport& p) { p.cell->SetBounds(5.5L, 1, 150.25L, 30); }},
        {"font",
         [](PreparedReport& p) {
             p.cell->Font().SetStyle({fsBold, fsUnderline});
             p.cell->Font().SetColor(255);
             p.cell->Font().SetName("Courier New");
         }},
        {"band font shared", [](PreparedReport& p) { p.rows->Font().SetSize(14); }},
        {"text layout",
         [](PreparedReport& p) {
             p.cell->HAlign = haRight;
             p.cell->VAlign = vaCenter;
             p.cell->GapX = 4;
             p.cell->LineSpacing = 3.5L;
             p.cell->WordWrap = false;
             p.cell->Rotation = 90;
         }},
        {"two lines of text", [](PreparedReport& p) { p.cell->SetText(u"Uno\r\nD\u00F3s & <tres>\r\n"); }},
        {"frame and one line of it",
         [](PreparedReport& p) {
             p.cell->Frame.Typ = AllFrameSides;
             p.cell->Frame.SetColor(255);
             p.cell->Frame.SetWidth(2);
             p.cell->Frame.LeftLine.Width = 3;
             p.cell->Frame.BottomLine.Style = fsDot;
         }},
        {"gradient fill",
         [](PreparedReport& p) {
             p.cell->SetFillType(ftGradient);
             static_cast<TfrxGradientFill&>(p.cell->Fill()).StartColor = 65280;
         }},
        {"brush colour", [](PreparedReport& p) { p.cell->SetColor(12632256); }},
        {"hyperlink",
         [](PreparedReport& p) {
             p.cell->Hyperlink.Kind = hkAnchor;
             p.cell->Hyperlink.Value = "Totales";
         }},
        {"display format",
         [](PreparedReport& p) {
             TfrxFormat& f = p.cell->DisplayFormat();
             f.Kind = fkNumeric;
             f.FormatStr = "%2.2n";
             f.DecimalSeparator = ",";
         }},
        {"visibility and tag",
         [](PreparedReport& p) {
             p.cell->Visibility = {vsPreview};
             p.cell->Tag = 7;
             p.cell->TagStr = "x";
         }},
        {"line",
         [](PreparedReport& p) {
             p.rule->Frame.SetWidth(2);
             p.rule->Frame.SetColor(16711680);
             p.rule->SetWidth(300);
         }},
    };
    for (const auto& c : cases) {
        // A fresh report per case keeps one case's changes out of the next.
        PreparedReport p;
        p.Start();
        c.Change(p);
        p.Pages().AppendPage(*p.page);
        // Moving the band to 100 makes its top differ from the template's as well, so a position
        // difference is always stored too.
        p.rows->SetTop(100);
        p.Pages().AddBand(*p.rows);
        // Captured right after placing, before PageAt rebuilds the page from the store.
        const std::string placed = Described(*p.rows);
        TfrxReportPage* rebuilt = p.Pages().PageAt(0);
        ASSERT_EQ(rebuilt->Objects().size(), 1u) << c.What;
        EXPECT_EQ(Described(*rebuilt->Objects()[0]), placed) << c.What;
    }
}

// A view without handling of its own is stored whole against its twin: what
// it shares with the twin is not written, and comes back from the twin.
TEST_F(PreparedPages, APlainViewKeepsTheValuesItSharesWithItsTwin)
{
    RegisterClass(TfrxCheckBoxView::StaticClass());
    auto* check = new TfrxCheckBoxView(r.rows);
    check->SetName("Check");
    check->SetBounds(300, 0, 16, 16);
    check->CheckColor = 255;
    check->Checked = false;
    r.Start();
    pages.AppendPage(*r.page);
    pages.AddBand(*r.rows);
    check->Checked = true;
    check->SetLeft(320);
    pages.AddBand(*r.rows);
    // The first placement equals the twin, so the check box element has no attributes. The second
    // writes only Left, Checked and the short l.
    EXPECT_EQ(pages.PageItem(0).ChildAt(0).ChildAt(2).AttrText(), "");
    EXPECT_EQ(pages.PageItem(0).ChildAt(1).ChildAt(2).AttrText(), "Left=\"320\" Checked=\"True\" l=\"320\"");
    const TfrxReportPage* rebuilt = pages.PageAt(0);
    for (int band : {0, 1}) {
        const auto* view =
            dynamic_cast<const TfrxCheckBoxView*>(rebuilt->Objects()[static_cast<std::size_t>(band)]->Objects()[2]);
        ASSERT_NE(view, nullptr);
        // CheckColor was never written for either band; it comes back as 255 from the twin both
        // times.
        EXPECT_EQ(view->CheckColor, 255);
        EXPECT_EQ(view->Checked, band == 1);
        EXPECT_EQ(view->Left(), band == 0 ? 300 : 320);
    }
}

TEST_F(PreparedPages, ATemplateObjectHiddenAtDesignAndShownInTheRunComesBackVisible)
{
    // Hidden at design and shown before output, so the stored difference must carry Visible or the
    // rebuilt memo would stay hidden like its twin.
    r.cell->Visible = false;
    r.Start();
    r.cell->Visible = true;
    r.OutputPage(1);
    const auto* cell = dynamic_cast<TfrxMemoView*>(pages.PageAt(0)->FindObject("Cell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Visible);
    EXPECT_EQ(cell->Text(), u"Fila 1.1\r\n");
}

TEST_F(PreparedPages, TheCountingPassKeepsGeometryOnly)
{
    // A double-pass report that is not in its final pass is running its counting pass. There only
    // geometry is stored, so neither the texts nor the centring appear.
    r.report.EngineOptions.DoublePass = true;
    r.engine.SetFinalPass(false);
    r.Start();
    r.cell->HAlign = haCenter;
    r.OutputPage(1);
    EXPECT_EQ(ElementText(pages.PageItem(0)),
              "<page0><b1 t=\"0\"><m1/></b1><b2 t=\"40\"><m2/><l1/></b2><b3 t=\"1000\"><m3/></b3></page0>");
}

TEST_F(PreparedPages, ObjectsWithoutTwinAreWrittenWhole)
{
    r.Start();
    pages.AppendPage(*r.page);
    // A band built here has no template counterpart and no alias. It and its child are therefore
    // written under their class names with all their properties.
    TfrxNullBand band(nullptr);
    band.SetBounds(0, 30, 718, 50);
    auto* extra = new TfrxShapeView(&band);
    extra->SetBounds(1, 2, 3, 4);
    pages.AddBand(band);
    EXPECT_EQ(ElementText(pages.PageItem(0)),
              "<page0><TfrxNullBand FillType=\"ftBrush\" FillGap.Top=\"0\" FillGap.Left=\"0\" FillGap.Bottom=\"0\" "
              "FillGap.Right=\"0\" Height=\"50\" Left=\"0\" Top=\"30\" Width=\"718\" l=\"0\" t=\"30\">"
              "<TfrxShapeView Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"/></TfrxNullBand></page0>");
    TfrxComponent& rebuilt = *pages.PageAt(0)->Objects()[0];
    EXPECT_EQ(rebuilt.Top(), 30);
    ASSERT_EQ(rebuilt.Objects().size(), 1u);
    EXPECT_EQ(rebuilt.Objects()[0]->Height(), 4);
}

TEST_F(PreparedPages, AnObjectMadeDuringTheRunGetsATwin)
{
    r.Start();
    auto* added = new TfrxMemoView(r.rows);
    added->SetName("Added");
    added->SetBounds(300, 0, 50, 18);
    // Registering the object before output gives it a twin and the next alias, m4, after the three
    // template memos m1 to m3.
    pages.AddRuntimeSource(*added);
    added->SetText(u"nuevo");
    r.OutputPage(1);
    EXPECT_EQ(added->OutputAlias, "m4");
    EXPECT_EQ(pages.Dictionary().SourceNameOf("m4"), "Page0.Added");
    const auto* rebuilt = dynamic_cast<TfrxMemoView*>(pages.PageAt(0)->FindObject("Added"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Left(), 300);
    // The text is read back with a trailing CR LF added.
    EXPECT_EQ(rebuilt->Text(), u"nuevo\r\n");
}

// Worked cases: with m1, m2, m3 and m5 taken the alias is m4, but with only m2 taken it is m3, not
// m1. A prefix unused so far starts at 1, even beside 700 m names.
TEST(PreparedDictionary, AliasesTakeTheFirstFreeNumber)
{
    const struct {
        std::vector<int> Taken;
        const char* Alias;
    } cases[] = {{{}, "m1"}, {{1, 2, 3, 5}, "m4"}, {{2}, "m3"}, {{}, "m1"}};
    for (const auto& c : cases) {
        TfrxDictionary dictionary;
        for (int n : c.Taken)
            dictionary.AddName("m" + std::to_string(n), "Page0.Memo" + std::to_string(n), nullptr);
        EXPECT_EQ(dictionary.MakeAlias("m"), c.Alias);
    }
    TfrxDictionary many;
    for (int n = 1; n <= 700; ++n)
        many.AddName("m" + std::to_string(n), "Page0.M", nullptr);
    EXPECT_EQ(many.MakeAlias("m"), "m701");
    EXPECT_EQ(many.MakeAlias("b"), "b1");
}

TEST_F(PreparedPages, AppendingOverwritesExistingPagesOnlyInOverwriteMode)
{
    r.Start();
    r.OutputPage(1);
    r.OutputPage(1);
    // Setting the index to -1 makes the next append start again at the first page. In the default
    // mode that existing page is reused with its three elements instead of a new page being added.
    pages.SetCurrentPageIndex(-1);
    pages.AppendPage(*r.page);
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.CurrentPageIndex(), 0);
    EXPECT_EQ(pages.CurrentPosition(), 3) << "the page is reused as it stands";

    // In Append mode the same call adds a third page and starts it empty, at position 0.
    pages.SetPageAppendMode(TfrxPageAppendMode::Append);
    pages.AppendPage(*r.page);
    EXPECT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages.CurrentPageIndex(), 2);
    EXPECT_EQ(pages.CurrentPosition(), 0);
}

TEST_F(PreparedPages, ThePageCacheKeepsTheMostRecentlyUsedPages)
{
    // Cache capacity is two. The reads go 0, 1, 0 again, then 2, which leaves page 1 least
    // recently used, so it is evicted; the links detect this by becoming empty.
    r.report.PreviewOptions.PagesInCache = 2;
    r.Start();
    for (int i = 0; i < 3; ++i)
        r.OutputPage(1);
    r.Finish();
    TComponentLink<TfrxReportPage> first = pages.PageAt(0);
    TComponentLink<TfrxReportPage> second = pages.PageAt(1);
    EXPECT_EQ(pages.PageAt(0), first.Get()) << "taken from the cache";
    pages.PageAt(2);
    EXPECT_TRUE(first) << "used last but one";
    EXPECT_FALSE(second) << "the least recently used page goes";

    // While the engine runs, a cached page is not reused, so the old object is destroyed and the
    // page is rebuilt.
    r.engine.SetRunning(true);
    pages.PageAt(0);
    EXPECT_FALSE(first) << "a running engine may have changed the page: it is built anew";
}

TEST_F(PreparedPages, PagesOutsideTheStore)
{
    // With no pages, PageAt returns null and PageSize returns a default size. Once there are
    // pages, PageAt throws for an index past the end or below zero, while PageSize past the end
    // still returns the default.
    EXPECT_EQ(pages.PageAt(0), nullptr);
    EXPECT_EQ(pages.PageSize(0), TfrxPageSize{});
    r.Start();
    r.OutputPage(1);
    EXPECT_EQ(ErrorText([&] { pages.PageAt(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorText([&] { pages.PageAt(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(pages.PageSize(0), (TfrxPageSize{794, 1123}));
    EXPECT_EQ(pages.PageSize(1), TfrxPageSize{});

    pages.ResizeCurrentPage(*r.page, 500, 2000);
    EXPECT_EQ(pages.PageSize(0), (TfrxPageSize{500, 2000}));
    EXPECT_EQ(pages.PageAt(0)->PaperSize(), 256);

    // After Clear there is no current page, so placing a band throws instead of creating one.
    pages.Clear();
    EXPECT_EQ(ErrorText([&] { pages.AddBand(*r.rows); }), "There is no current prepared page to place a band on");
}

// Title at 0, rows at 40 and 60, footer at 1000.
TEST_F(PreparedPages, ContentBottomAndBandsOnThePage)
{
    r.Start();
    r.OutputPage(2);
    // 80 is the second row's top, 60, plus a row height of 20. At column 100 only the title
    // counts, giving 40.
    EXPECT_EQ(pages.BottomOfContent(0), 80) << "the page footer does not count";
    EXPECT_EQ(pages.BottomOfContent(100), 40) << "only the title counts away from its column";
    EXPECT_TRUE(pages.HasBandOnPage(*r.rows));

    TfrxPageFooter otherFooter(r.page);
    TfrxColumnFooter columnFooter(r.page);
    TfrxHeader header(r.page);
    // Once the page has a page footer, any page footer counts as present, even a different
    // instance.
    EXPECT_TRUE(pages.HasBandOnPage(otherFooter)) << "one page footer a page";
    EXPECT_FALSE(pages.HasBandOnPage(columnFooter));
    EXPECT_FALSE(pages.HasBandOnPage(header));
}

TEST_F(PreparedPages, CutObjectsMoveAsOneBlock)
{
    r.Start();
    r.OutputPage(2);
    // Elements are title, row at 40, row at 60 and footer. Cutting from index 2 removes the last
    // two, so the position drops to 2 and the bottom to the first row's 40 plus 20, which is 60.
    EXPECT_EQ(pages.CutObjectsFrom(2), 2);
    EXPECT_EQ(pages.CurrentPosition(), 2);
    EXPECT_EQ(pages.BottomOfContent(0), 60);

    // The block moves as one. The row goes from 60 to 100, and the footer keeps its 940 offset,
    // landing at 1040; both get l 10. The bottom at column 10 becomes 100 plus 20, which is 120.
    pages.PasteCutObjects(10, 100);
    EXPECT_EQ(pages.CurrentPosition(), 4);
    EXPECT_EQ(pages.PreparedDoc().RootItem().IndexOfTag("cutted"), -1);
    TfrxXMLItem& page = pages.PageItem(0);
    EXPECT_EQ(page.ChildAt(2).AttrText(), "t=\"100\" l=\"10\"");
    EXPECT_EQ(page.ChildAt(3).AttrText(), "t=\"1040\" l=\"10\"");
    EXPECT_EQ(pages.BottomOfContent(10), 120);
}

TEST_F(PreparedPages, PlacedPicturesComeFromThePictureCacheWhereEqualOnesAreKeptOnce)
{
    auto* logo = new TfrxPictureView(r.rows);
    logo->SetName("Logo");
    logo->SetBounds(400, 0, 16, 16);
    r.Start();
    pages.AppendPage(*r.page);
    // Placing a band puts its pictures in the cache.
    for (const char* bytes : {"PNG-1", "PNG-2", "PNG-1"}) {
        logo->Picture.SetGraphic("TPNGObject", bytes);
        pages.AddBand(*r.rows);
    }
    // Cache indices are one-based. The third placement repeats the first bytes and reuses entry 1,
    // so only two entries exist, and an empty picture below stores as 0.
    EXPECT_EQ(logo->ImageIndex, 1);
    EXPECT_EQ(pages.PictureCache().Count(), 2u);
    // The template copy keeps the view but not its picture, which lives only in the cache.
    EXPECT_TRUE(pages.TemplatePages()[0]->FindObject("Logo") != nullptr);
    EXPECT_TRUE(static_cast<TfrxPictureView*>(pages.TemplatePages()[0]->FindObject("Logo"))->Picture.Empty())
        << "the copy carries no picture";

    TfrxReportPage* rebuilt = pages.PageAt(0);
    auto picture = [&](int band) {
        return static_cast<TfrxPictureView*>(rebuilt->Objects()[static_cast<std::size_t>(band)]->Objects()[2]);
    };
    EXPECT_EQ(picture(0)->Picture.Bytes(), "PNG-1");
    EXPECT_EQ(picture(1)->Picture.Bytes(), "PNG-2");
    EXPECT_EQ(picture(2)->Picture.Bytes(), "PNG-1");

    logo->Picture.Clear();
    pages.StorePicture(*logo);
    EXPECT_EQ(logo->ImageIndex, 0);
    // Index 3 is beyond the two entries, so loading leaves the picture empty instead of failing.
    logo->ImageIndex = 3;
    pages.PictureCache().LoadPictureInto(*logo);
    EXPECT_TRUE(logo->Picture.Empty()) << "a number beyond the entries";
}

TEST(PreparedPictureCache, ANewStreamBeginsPastTheLimit)
{
    TfrxPictureCache cache(20);
    TfrxPictureView view(nullptr);
    for (const char* bytes : {"a", "bb", "ccc"}) {
        view.Picture.SetGraphic("TPNGObject", bytes);
        cache.AddPictureOf(view);
    }
    EXPECT_EQ(cache.StreamCount(), 2u) << "the first stream is past 20 bytes after the second picture";
    // Entries stay reachable by their one-based index across stream boundaries.
    for (int i : {1, 2, 3}) {
        view.ImageIndex = i;
        cache.LoadPictureInto(view);
        EXPECT_EQ(view.Picture.Bytes(), std::string(static_cast<std::size_t>(i), static_cast<char>('a' + i - 1)));
    }
}

TEST_F(PreparedPages, PagesReplacedInsertedAndRemoved)
{
    r.Start();
    r.OutputPage(1, "Uno");
    r.OutputPage(1, "Dos");
    r.OutputPage(1, "Tres");
    r.Finish();
    const std::string first = Described(*pages.PageAt(0));

    TfrxReportPage whole(nullptr);
    whole.Assign(*pages.PageAt(0));
    new TfrxMemoView(&whole);
    // A page replaced with a whole TfrxReportPage is stored under its class name, not as a
    // template reference.
    pages.ReplacePage(1, whole);
    EXPECT_EQ(pages.PageItem(1).TagName(), "TfrxReportPage");
    EXPECT_EQ(pages.PageAt(1)->Objects().size(), 1u);

    // The blank page is a template reference with no children, and the existing pages shift up by
    // one. Reference pages can be deferred, while the whole page, now at index 2, stays in memory.
    pages.InsertBlankPage(0);
    EXPECT_EQ(pages.Count(), 4);
    EXPECT_EQ(pages.PageItem(0).TagName(), "page0");
    EXPECT_EQ(pages.PageItem(0).ChildCount(), 0);
    EXPECT_TRUE(pages.PageItem(3).Deferrable());
    EXPECT_FALSE(pages.PageItem(2).Deferrable()) << "a page stored whole stays in memory";

    // Removing the blank page shifts everything back, so index 0 again rebuilds as the first page.
    pages.RemovePage(0);
    EXPECT_EQ(Described(*pages.PageAt(0)), first);
    EXPECT_FALSE(pages.PageItem(1).Deferrable());
}

TEST_F(PreparedPages, AnotherReportsPagesAreAppendedWhole)
{
    PreparedReport other;
    other.Start();
    other.OutputPage(1, "Otro");
    other.Pages().AddAnchor("fin");
    other.Pages().Outline().AddItem("Resumen", 40);
    other.Finish();

    r.Start();
    r.OutputPage(1);
    r.Finish();
    // Another report's pages are stored whole. Its anchor now reports page 2, one-based, while its
    // outline entry reports page 1, because outline pages count from zero.
    pages.AppendReport(other.report);
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.PageItem(1).TagName(), "TfrxReportPage");
    EXPECT_EQ(Described(*pages.PageAt(1)), Described(*other.Pages().PageAt(0)));
    EXPECT_EQ(pages.GetAnchorPage("fin"), 2);
    int page = 0, top = 0;
    std::string text;
    pages.Outline().ItemAt(0, text, page, top);
    EXPECT_EQ(text, "Resumen");
    EXPECT_EQ(page, 1);
    EXPECT_EQ(pages.LastBottom(), 1030);
}

} // namespace
} // namespace orv
