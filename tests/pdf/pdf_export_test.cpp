// The PDF writer over a report prepared in code, checked with the tools
// people open PDFs with: the file is well formed, shows its pages and text,
// comes out the same for the same input when pinned, and a failed export
// leaves no file behind.
#include "engine/ReportFixture.h"
#include "pdf/PdfExport.h"
#include "platform/PngReader.h"
#include "support/PictureBytes.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <regex>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh report and temporary folder. Views added in a test body before the first
// Export are on the prepared page, because Export prepares only while no page exists.
class PdfExportTest : public ::testing::Test {
protected:
    // An A4 page with 10 mm margins, a header band with text, a framed
    // memo, a line with an arrow, a shape and one picture drawn twice.
    PdfExportTest()
    {
        // Paper size in millimetres.
        f.page->SetPaperWidth(210);
        f.page->SetPaperHeight(297);
        for (long double* m : {&f.page->LeftMargin, &f.page->RightMargin, &f.page->TopMargin, &f.page->BottomMargin})
            *m = 10;
        band = f.Band<TfrxReportTitle>("Title", 0, 200);
        title = f.Memo(band, "Heading", 0, 24, "Pedido N\xBA 77 para Suministros Ib\xE9ricos", 0, 500);
        title->Frame.Typ = AllFrameSides;
        auto* line = new TfrxLineView(band);
        line->SetBounds(0, 40, 300, 0);
        line->ArrowEnd = true;
        // An arrow head longer than the 300-pixel line it ends.
        line->ArrowLength = 400; // longer than the line
        auto* shape = new TfrxShapeView(band);
        shape->SetBounds(320, 40, 60, 40);
        shape->Shape = skEllipse;
        shape->Frame.SetStyle(fsDash);
        const std::string png = test::MakePng(1, 1, 8, 2, test::Bytes({255, 0, 0}));
        // The same one-pixel PNG in two places; the first test expects one shared image object for
        // both.
        for (long double left : {400, 460}) {
            auto* picture = new TfrxPictureView(band);
            picture->SetBounds(left, 40, 40, 40);
            picture->Picture.SetGraphic("TPNGObject", png);
        }
    }

    fs::path Target() const { return dir.Path() / "order.pdf"; }

    // Pinned sources by default, so the bytes depend only on the report.
    bool Export(const fs::path& target, TPdfSources sources = TPdfSources::Deterministic())
    {
        if (f.PageCount() == 0) {
            EXPECT_TRUE(f.Prepare());
        }
        TfrxPDFExport pdf(nullptr);
        pdf.ShowDialog = false;
        pdf.ShowProgress = false;
        pdf.Author = u"Orvanta";
        pdf.FileName = target.string();
        pdf.Sources = std::move(sources);
        return f.report.ExportDocument(&pdf);
    }

    test::ProcessResult Tool(const char* program, std::vector<std::string> args)
    {
        return test::RunProcess(std::string("/usr/bin/") + program, args, dir.Path());
    }

    // Every entry of the cross-reference table points at its "N 0 obj".
    static void ExpectXrefPointsAtObjects(const std::string& pdf)
    {
        // rfind finds the last startxref. Skipping its 9 letters and the 2-byte line end lands on
        // the offset digits, which stoul reads up to the next line end.
        const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref") + 11));
        // The offset must point at the table's own keyword.
        ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);
        std::smatch m;
        const std::string table = pdf.substr(xref);
        // An in-use entry is a 10-digit byte offset, generation 0 and CRLF. Object 0's free entry
        // does not match, so the n-th match belongs to object n.
        std::regex entry("(\\d{10}) 00000 n\r\n");
        int number = 0;
        for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it) {
            const std::string header = std::to_string(++number) + " 0 obj";
            // Each offset must land exactly on its object's header.
            EXPECT_EQ(pdf.compare(std::stoul((*it)[1]), header.size(), header), 0) << header;
        }
        // Ensures the loop checked a real table rather than passing with no entries found.
        EXPECT_GT(number, 5);
    }

    test::ReportFixture f;
    TfrxBand* band = nullptr;
    TfrxMemoView* title = nullptr;
    test::TempFolder dir{"orvanta-pdf"};
};

TEST_F(PdfExportTest, WritesAWellFormedA4DocumentWithItsText)
{
    ASSERT_TRUE(Export(Target()));
    const auto check = Tool("qpdf", {"--check", Target().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // qpdf must not even warn.
    EXPECT_EQ(check.err, "");
    const auto info = Tool("pdfinfo", {Target().string()});
    // The page size is whole report pixels at 0.75 point: 794 × 0.75 = 595.5 and 1123 × 0.75 =
    // 842.25, from A4's 793.7 × 1122.5 pixels.
    for (const char* line : {"PDF version:     1.5\n", "Page size:       595.5 x 842.25 pts",
                             "Author:          Orvanta\n", "Pages:           1\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
    const auto text = Tool("pdftotext", {Target().string(), "-"});
    // The title's single-byte accented letters come back from pdftotext as UTF-8.
    EXPECT_NE(text.out.find("Pedido N\xC2\xBA 77 para Suministros Ib\xC3\xA9ricos"), std::string::npos) << text.out;
    const std::string pdf = test::ReadFileBytes(Target());
    ExpectXrefPointsAtObjects(pdf);
    // The picture drawn twice is one image object, listed once on its page.
    EXPECT_NE(pdf.find("/XObject << /Im0 "), std::string::npos);
    // No second image resource name exists.
    EXPECT_EQ(pdf.find("/Im1 "), std::string::npos);
    const auto images = Tool("pdfimages", {"-list", Target().string()});
    // Two heading lines, then one row for each of the two places the shared image is drawn.
    EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2 + 2) << images.out;
}

TEST_F(PdfExportTest, PinnedSourcesGiveTheSameBytesAndOneDate)
{
    ASSERT_TRUE(Export(dir.Path() / "a.pdf"));
    ASSERT_TRUE(Export(dir.Path() / "b.pdf"));
    const std::string a = test::ReadFileBytes(dir.Path() / "a.pdf");
    EXPECT_EQ(a, test::ReadFileBytes(dir.Path() / "b.pdf"));
    // Both dates come from the pinned clock and are equal.
    EXPECT_NE(a.find("/CreationDate (D:20000101000000)\r\n/ModDate (D:20000101000000)"), std::string::npos);
    // The system clock is read once: both dates agree whatever the second.
    int readings = 0;
    TPdfSources counted = TPdfSources::System();
    // System sources except for a clock that counts its calls and returns the pinned time, so only
    // the random identifier differs from a.
    counted.Clock = [&] {
        ++readings;
        return TPdfSources::Deterministic().Clock();
    };
    ASSERT_TRUE(Export(dir.Path() / "c.pdf", counted));
    // One reading keeps the creation and modification dates equal even if the second changes
    // between them.
    EXPECT_EQ(readings, 1);
    EXPECT_NE(test::ReadFileBytes(dir.Path() / "c.pdf"), a); // a random identifier
}

TEST_F(PdfExportTest, LinksToMissingPlacesAreDroppedAndUrisEscaped)
{
    // An anchor nothing defines, so no link may be written for it.
    title->URL = "#nowhere";
    auto* other = f.Memo(band, "Web", 100, 20, "web", 0, 100);
    other->Hyperlink.Kind = hkURL;
    // Parentheses and a non-ASCII byte in the URL.
    other->Hyperlink.Value = "https://example.org/a(b)\xF1";
    auto* page = f.Memo(band, "Page9", 130, 20, "p9", 0, 100);
    // Page 9 does not exist in this one-page report.
    page->URL = "@9";
    ASSERT_TRUE(Export(Target()));
    const std::string pdf = test::ReadFileBytes(Target());
    // Parentheses are backslash-escaped for the PDF string, and the byte \xF1 is percent-encoded
    // as its UTF-8 form.
    EXPECT_NE(pdf.find("/URI (https://example.org/a\\(b\\)%C3%B1)"), std::string::npos);
    // Only the web link survives: no second link annotation follows the first.
    EXPECT_EQ(pdf.find("/Subtype /Link", pdf.find("/Subtype /Link") + 1), std::string::npos);
    const auto check = Tool("qpdf", {"--check", Target().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

// The writer as the job uses it, with one view's geometry broken on its
// way to the page.
class BrokenViewExport : public TfrxPDFExport {
public:
    using TfrxPDFExport::TfrxPDFExport;
    bool Break = false;
    // With Break set, gives the Heading memo a NaN left edge just before the base writer places
    // it, so the export fails partway through the page.
    void ExportComponent(TfrxComponent& component) override
    {
        if (Break && component.Name() == "Heading")
            component.SetLeft(std::numeric_limits<long double>::quiet_NaN());
        TfrxPDFExport::ExportComponent(component);
    }
};

TEST_F(PdfExportTest, AFailedExportLeavesNoFileAndNoTemporaryFile)
{
    ASSERT_TRUE(f.Prepare());
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ turns a write past the file-size limit into a failed write instead of a
    // killed process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    BrokenViewExport pdf(nullptr);
    pdf.ShowDialog = false;
    // The set-up functions run in order, and each relies on the state the one before left. The
    // second lowers the file-size limit; the third restores it before breaking the view.
    const std::pair<const char*, std::function<fs::path()>> cases[] = {
        {"missing folder", [&] { return dir.Path() / "no-such-folder" / "order.pdf"; }},
        {"disk full",
         [&] {
             struct rlimit small = saved;
             // 4096 bytes: small enough that the document cannot be written, as on a full disk.
             small.rlim_cur = 4096;
             setrlimit(RLIMIT_FSIZE, &small);
             return Target();
         }},
        {"view at NaN",
         [&] {
             setrlimit(RLIMIT_FSIZE, &saved);
             pdf.Break = true;
             return Target();
         }},
    };
    for (const auto& [name, setUp] : cases) {
        const fs::path target = setUp();
        // Errors are cleared for each case, so the count checked after the loop belongs to the
        // last case only.
        f.report.ClearErrors();
        pdf.FileName = target.string();
        EXPECT_FALSE(f.report.ExportDocument(&pdf)) << name;
        EXPECT_GT(f.report.Errors().Count(), 0) << name;
        EXPECT_FALSE(fs::exists(target)) << name;
        // The folder must be empty too: no partly written or temporary file remains.
        EXPECT_TRUE(fs::is_empty(dir.Path())) << name;
    }
    ASSERT_EQ(f.report.Errors().Count(), 1);
    // The NaN case names the broken view in its message.
    EXPECT_EQ(f.report.Errors()[0], "La vista Heading tiene una medida que no es un n\xFAmero");
    // Restores the limit and the signal handler so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

TEST_F(PdfExportTest, TheOutlineBecomesBookmarks)
{
    ASSERT_TRUE(f.Prepare());
    // Items are added to the prepared pages' outline after preparation, which is the outline the
    // export reads.
    TfrxOutline& outline = f.report.PreviewPages().Outline();
    // LevelRoot places the next item at the top level.
    outline.LevelRoot();
    outline.AddItem("Cabecera", 0);
    outline.AddItem("L\xEDneas", 100);
    outline.LevelRoot();
    outline.AddItem("Total", 300);
    TfrxPDFExport pdf(nullptr);
    pdf.ShowDialog = false;
    pdf.Outline = true;
    pdf.FileName = Target().string();
    ASSERT_TRUE(f.report.ExportDocument(&pdf));
    const auto check = Tool("qpdf", {"--check", Target().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const auto shown = Tool("mutool", {"show", Target().string(), "outline"});
    EXPECT_NE(shown.out.find("Cabecera"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("L\xC3\xADneas"), std::string::npos) << shown.out;
    // Bookmarks keep the order they were added in.
    EXPECT_LT(shown.out.find("Cabecera"), shown.out.find("Total")) << shown.out;
    // The document asks viewers to open with the bookmarks shown.
    EXPECT_NE(test::ReadFileBytes(Target()).find("/PageMode /UseOutlines"), std::string::npos);
}

TEST_F(PdfExportTest, NoPagesIsNoDocument)
{
    ASSERT_TRUE(f.Prepare());
    TfrxPDFExport pdf(nullptr);
    pdf.ShowDialog = false;
    pdf.FileName = Target().string();
    // The prepared report has one page, so a range of 5 to 9 selects none.
    pdf.PageRange = "5-9";
    // No pages counts as a failure and leaves no empty file.
    EXPECT_FALSE(f.report.ExportDocument(&pdf));
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Text that fits its memo is written without a clip or a saved state of its
// own; a memo's colours must still not reach the next memo, and text that
// runs out of its memo must still be cut at the memo's edge.
TEST_F(PdfExportTest, MemoTextKeepsItsColoursAndIsCutAtItsEdge)
{
    // Twenty W's without wrapping run far past the 40-pixel memo.
    auto* overflow = f.Memo(band, "Overflow", 120, 20, std::string(20, 'W'), 0, 40);
    overflow->WordWrap = false;
    auto* red = f.Memo(band, "Red", 120, 20, "MMMM", 200, 100);
    // Red is in the low byte: 0x0000FF is red text, which the checks below expect to look reddish.
    red->Font().SetColor(0x0000FF);
    red->SetColor(0x80FFFF);
    // A default memo after the red one; its text must come out dark, not red.
    f.Memo(band, "Black", 120, 20, "MMMM", 320, 100);
    ASSERT_TRUE(Export(Target()));
    ASSERT_EQ(Tool("pdftoppm", {"-r", "72", "-png", "-singlefile", Target().string(), "shown"}).exitCode, 0);
    const TBitmap32 page = DecodePng(test::ReadFileBytes(dir.Path() / "shown.png"));
    // At 72 dpi a pixel is a point: report pixels are 3/4 point, after the 10 mm margin.
    const auto at = [](long double reportPixels) { return static_cast<int>(28.35L + reportPixels * 0.75L); };
    // Counts matching pixels in the memos' 20-pixel-high row, one pixel in from each edge of the
    // range.
    const auto count = [&](long double left, long double right, auto test) {
        int n = 0;
        for (int y = at(120) + 1; y < at(140) - 1; ++y)
            for (int x = at(left) + 1; x < at(right) - 1; ++x)
                n += test(page.Pixel(x, y));
        return n;
    };
    const auto dark = [](TRGBA p) { return p.R < 90 && p.G < 90 && p.B < 90; };
    const auto reddish = [](TRGBA p) { return p.R > 150 && p.G < 110 && p.B < 110; };
    const auto ink = [](TRGBA p) { return p.R < 200 || p.G < 200 || p.B < 200; };
    EXPECT_GT(count(0, 40, ink), 0);
    // The overflow memo ends at 40, so the strip from 44 to 190, before the red memo at 200, must
    // hold no ink.
    EXPECT_EQ(count(44, 190, ink), 0); // the W's beyond the memo are cut
    EXPECT_GT(count(200, 300, reddish), 0);
    // The red memo has no dark pixels and the next memo no red ones: one memo's colours do not
    // reach the next.
    EXPECT_EQ(count(200, 300, dark), 0);
    EXPECT_GT(count(320, 420, dark), 0);
    EXPECT_EQ(count(320, 420, reddish), 0);
}

} // namespace
} // namespace orv
