// Barcodes and check boxes in the PDF writer's output: barcodes drawn as
// vector bars read back by an independent decoder from the rendered page;
// check boxes as marks that a back colour never hides.
#include "engine/ReportFixture.h"
#include "objects/BarCodeView.h"
#include "objects/CheckBoxView.h"
#include "objects/GradientView.h"
#include "objects/ObjectKinds.h"
#include "pdf/PdfExport.h"
#include "platform/PngReader.h"
#include "support/FileBytes.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace orv {
namespace {

// Each test lays views on a report title band and exports through the PDF writer into a temporary
// folder.
class PdfObjectsTest : public ::testing::Test {
protected:
    PdfObjectsTest()
    {
        // Every object kind is registered before any test builds views or exports them.
        RegisterAllObjectKinds();
        f.page->SetPaperHeight(297);
    }
    // The report is prepared only when it has no pages yet, so repeated exports reuse one prepared
    // report. Each export overwrites objects.pdf and returns its path.
    std::string Export(bool compressed = true, bool vectorBarcodes = false)
    {
        if (f.PageCount() == 0) {
            EXPECT_TRUE(f.Prepare());
        }
        TfrxPDFExport pdf(nullptr);
        pdf.ShowDialog = false;
        pdf.Compressed = compressed;
        pdf.VectorBarcodes = vectorBarcodes;
        pdf.FileName = (dir.Path() / "objects.pdf").string();
        EXPECT_TRUE(f.report.ExportDocument(&pdf));
        return pdf.FileName;
    }

    test::ReportFixture f;
    // Members are initialised in declaration order, so f exists by the time this band is made in
    // it.
    TfrxBand* band = f.Band<TfrxReportTitle>("Title", 0, 1000);
    test::TempFolder dir{"orvanta-objects"};
};

TEST_F(PdfObjectsTest, BarcodesOnThePageDecodeToTheirData)
{
    struct Case {
        TfrxBarcodeType type;
        const char* text;
        bool checksum;
        const char* decoded;
    };
    const Case cases[] = {
        {bcCode128, "Pedido 77/A", false, "CODE-128:Pedido 77/A"},
        {bcCode128C, "0012345678", false, "CODE-128:0012345678"},
        {bcCodeEAN13, "590123412345", true, "EAN-13:5901234123457"},
        {bcCodeEAN8, "9638507", true, "EAN-8:96385074"},
        {bcCode39, "CODE39", false, "CODE-39:CODE39"},
        {bcCode93, "TEST93", false, "CODE-93:TEST93"},
        {bcCodeCodabar, "40156", false, "Codabar:A40156B"},
        {bcCode_2_5_interleaved, "12345670", false, "I2/5:12345670"},
    };
    // Each barcode sits 110 lower than the one before and is 70 high, so none overlaps; its top
    // value also gives it a distinct name.
    long double top = 10;
    for (const Case& c : cases) {
        auto* view = new TfrxBarCodeView(band);
        view->SetName("Bar" + std::to_string(static_cast<int>(top)));
        view->BarType = c.type;
        view->Text = c.text;
        view->CalcCheckSum = c.checksum;
        view->Zoom = 1.5;
        view->SetBounds(40, top, 200, 70);
        top += 110;
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.decoded);
    // Both lists are sorted, so the comparison does not depend on the order in which the decoder
    // reports symbols.
    std::sort(expected.begin(), expected.end());
    // The page is exported once with raster barcodes and once with vector ones. Each time it is
    // rendered in grey at 300 dpi to page-1.png and read by zbarimg, one symbol per line. The EAN
    // cases expect the added check digit, and Codabar expects its start and stop characters.
    for (const bool vector : {false, true}) {
        const std::string pdf = Export(true, vector);
        const auto png = test::RunProcess("/usr/bin/pdftoppm", {"-r", "300", "-gray", "-png", pdf, "page"}, dir.Path());
        ASSERT_EQ(png.exitCode, 0) << png.err;
        const auto read = test::RunProcess("/usr/bin/zbarimg", {"--quiet", "page-1.png"}, dir.Path());
        std::vector<std::string> decoded;
        std::istringstream lines(read.out);
        for (std::string line; std::getline(lines, line);)
            decoded.push_back(line);
        std::sort(decoded.begin(), decoded.end());
        EXPECT_EQ(decoded, expected) << (vector ? "vector " : "raster ") << read.err;
    }
    // The page is exported again with vector barcodes so that pdftotext can read the text under
    // the bars.
    const std::string pdf = Export(true, true);
    // The human-readable text is real text.
    const auto text = test::RunProcess("/usr/bin/pdftotext", {pdf, "-"}, dir.Path());
    EXPECT_NE(text.out.find("CODE39"), std::string::npos) << text.out;
}

TEST_F(PdfObjectsTest, ATickedBoxShowsItsMarkOverItsBackColour)
{
    auto* box = new TfrxCheckBoxView(band);
    box->SetName("Hecho");
    box->SetBounds(10, 10, 20, 20);
    box->SetColor(0x00FFFF); // yellow
    box->Frame.Typ = AllFrameSides;
    box->CheckColor = 0x0000FF; // red
    box->Expression = "1 = 1";
    auto* empty = new TfrxCheckBoxView(band);
    empty->SetName("Pendiente");
    empty->SetBounds(40, 10, 20, 20);
    // Checked is set but the expression is false; the minus found below shows that the expression
    // decides.
    empty->Checked = true;
    empty->Expression = "1 = 2";
    empty->UncheckStyle = usMinus;
    // The export is uncompressed so the page's operators can be searched as text.
    const std::string pdf = test::ReadFileBytes(Export(false));
    // Fill first, then the red cross, then the frame.
    const std::size_t fill = pdf.find("1.00 1.00 0.00 rg");
    // rg sets the fill colour and RG the stroke colour; the yellow fill must come before the red
    // stroke so it cannot cover the mark.
    const std::size_t mark = pdf.find("1.00 0.00 0.00 RG");
    ASSERT_NE(fill, std::string::npos);
    ASSERT_NE(mark, std::string::npos);
    EXPECT_LT(fill, mark);
    // After the mark comes a line width followed by line cap style 2.
    EXPECT_NE(pdf.find("w 2 J", mark), std::string::npos);
    // The unticked box draws its minus: one horizontal stroke at mid-height.
    EXPECT_NE(pdf.find(" l\r\nS\r\nQ", mark), std::string::npos);
    // qpdf checks the structure of the file the uncompressed export wrote.
    const auto check =
        test::RunProcess("/usr/bin/qpdf", {"--check", (dir.Path() / "objects.pdf").string()}, dir.Path());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

// The page as the tools people use show it, at 72 dpi: one pixel a point.
TBitmap32 Rendered(const std::string& pdf, const std::filesystem::path& dir)
{
    // -singlefile names the output shown.png with no page number added.
    test::RunProcess("/usr/bin/pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, "shown"}, dir);
    return DecodePng(test::ReadFileBytes(dir / "shown.png"));
}

// Every pixel of the reference within Tolerance per channel of the page's
// pixel at the same place.
void ExpectLooksLike(const TBitmap32& page, const std::string& referenceFile, int tolerance)
{
    const TBitmap32 reference = DecodePng(test::ReadFileBytes(referenceFile));
    ASSERT_LE(reference.Width(), page.Width());
    ASSERT_LE(reference.Height(), page.Height());
    // Counts the pixels where any channel differs by more than the tolerance. Only the reference's
    // area, from the top-left corner, is compared.
    int off = 0;
    for (int y = 0; y < reference.Height(); ++y)
        for (int x = 0; x < reference.Width(); ++x) {
            const TRGBA a = reference.Pixel(x, y), b = page.Pixel(x, y);
            off +=
                std::abs(a.R - b.R) > tolerance || std::abs(a.G - b.G) > tolerance || std::abs(a.B - b.B) > tolerance;
        }
    EXPECT_LE(off, reference.Width() * reference.Height() / 500) << referenceFile; // at most 0.2 % of the pixels
}

TEST_F(PdfObjectsTest, GradientsAndCheckBoxesLookAsTheyShould)
{
    // The views sit side by side: gradients at 0, 45 and 90, each 40 wide, and check boxes at 140
    // and 170.
    f.page->SetPaperWidth(60);
    f.page->SetPaperHeight(30);
    band->SetHeight(60);
    const std::pair<TfrxGradientStyle, long double> gradients[] = {
        {gsHorizontal, 0}, {gsElliptic, 45}, {gsVertCenter, 90}};
    for (const auto& [style, left] : gradients) {
        auto* g = new TfrxGradientView(band);
        // The name comes from the enum value, so each view gets a different name.
        g->SetName("G" + std::to_string(static_cast<int>(style)));
        g->SetBounds(left, 0, 40, 40);
        g->BeginColor = 0x0000FF;
        g->EndColor = 0xFF8000;
        g->Style = style;
    }
    for (const auto& [style, left] : {std::pair{csCross, 140.0L}, std::pair{csCheck, 170.0L}}) {
        auto* box = new TfrxCheckBoxView(band);
        box->SetName("C" + std::to_string(static_cast<int>(style)));
        box->SetBounds(left, 10, 20, 20);
        box->CheckStyle = style;
        box->SetColor(0xCCFFFF);
        box->Frame.Typ = AllFrameSides;
    }
    const TBitmap32 page = Rendered(Export(), dir.Path());
    // Each channel may differ by up to 24, and at most 0.2 % of pixels may go beyond that.
    ExpectLooksLike(page, ORVANTA_SOURCE_DIR "/tests/objects/fixtures/gradients-and-check-boxes.png", 24);
}

} // namespace
} // namespace orv
