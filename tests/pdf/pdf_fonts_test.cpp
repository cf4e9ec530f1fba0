// Text in the PDF as readers get it back: every font embedded as a subset
// with a Unicode map, accents and the euro sign, a ligature that copies as
// its letters, a character beyond the BMP, right-to-left text with digits,
// and subsets that font tools load with their checksums verified.
#include "engine/ReportFixture.h"
#include "pdf/PdfExport.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace orv {
namespace {

namespace fs = std::filesystem;

class PdfFontsTest : public ::testing::Test {
protected:
    // Adds a 600-wide memo at the running top, 30 pixels below the previous one. Turning off the
    // parent font makes the memo use the family named here instead of the band's.
    void Line(const std::string& name, const std::string& family, std::u16string_view text, bool rtl = false)
    {
        auto* memo = f.Memo(band, name, top, 24, "", 0, 600);
        memo->SetParentFont(false);
        memo->Font().SetName(family);
        memo->SetText(text);
        memo->RTLReading = rtl;
        top += 30;
    }
    // Prepares on the first call only, so repeated calls export the same pages. Requires a clean
    // export with no errors and returns the written path.
    fs::path Export(bool subset = true, const char* name = "fonts.pdf")
    {
        if (f.PageCount() == 0) {
            EXPECT_TRUE(f.Prepare());
        }
        TfrxPDFExport pdf(nullptr);
        pdf.ShowDialog = false;
        pdf.SubsetFonts = subset;
        pdf.FileName = (dir.Path() / name).string();
        EXPECT_TRUE(f.report.ExportDocument(&pdf));
        // On failure, prints the first error.
        EXPECT_EQ(f.report.Errors().Count(), 0) << f.report.Errors()[0];
        return pdf.FileName;
    }
    test::ProcessResult Tool(const char* program, const std::vector<std::string>& args)
    {
        return test::RunProcess(program, args, dir.Path());
    }

    test::ReportFixture f;
    // Initialised from f, which is declared first, so the fixture exists before the band is added
    // to it.
    TfrxBand* band = f.Band<TfrxReportTitle>("Title", 0, 300);
    long double top = 0;
    test::TempFolder dir{"orvanta-fonts"};
};

TEST_F(PdfFontsTest, TextComesBackAsTypedFromEmbeddedSubsets)
{
    Line("Accents", "Arial", u"Se\u00f1al \u00abObras\u00bb: 24,90 \u20ac \u00e1\u00e9\u00ed\u00f3\u00fa");
    Line("Ligature", "DejaVu Sans", u"office");
    // A character outside the BMP, held as a surrogate pair in the UTF-16 text.
    Line("Beyond", "DejaVu Sans", u"Letra \U00010300 antigua");
    // A right-to-left memo with digits.
    Line("Hebrew", "DejaVu Sans", u"\u05e9\u05dc\u05d5\u05dd 123", true);
    const fs::path pdf = Export();

    const std::string text = Tool("/usr/bin/pdftotext", {pdf.string(), "-"}).out;
    for (const char* piece : {"Se\xC3\xB1"
                              "al \xC2\xAB"
                              "Obras\xC2\xBB: 24,90 \xE2\x82\xAC \xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA",
                              "office", "Letra \xF0\x90\x8C\x80 antigua", "123"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The Hebrew letters come back in reading order, whatever side the digits go.
    EXPECT_NE(text.find("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), std::string::npos) << text;

    // Two faces, both Type0 over an embedded TrueType subset with a Unicode map.
    const std::string fonts = Tool("/usr/bin/pdffonts", {pdf.string()}).out;
    // A subset font shows as six capitals and a plus before its name, then CID TrueType,
    // Identity-H, and yes for embedded, subset and Unicode map.
    const std::regex row("\\n[A-Z]{6}\\+\\S+ +CID TrueType +Identity-H +yes yes yes ");
    // One row per family: the three lines in the second family share one font.
    EXPECT_EQ(std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), row), std::sregex_iterator()), 2) << fonts;
}

TEST_F(PdfFontsTest, SubsetsLoadInFontToolsWithTheirChecksums)
{
    Line("Sans", "Arial", u"Pedido N\u00ba 77");
    Line("Composite", "DejaVu Sans", u"\u00c5ngstr\u00f6m \u01fa"); // accented capitals are composite glyphs
    const fs::path pdf = Export();
    // mutool extract writes each embedded font file into the folder, which is the tool's working
    // directory.
    ASSERT_EQ(Tool("/usr/bin/mutool", {"extract", pdf.string()}).exitCode, 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".ttf")
            files.push_back(entry.path().string());
    // One extracted file per family.
    ASSERT_EQ(files.size(), 2u);
    // Loads each subset with checksums verified, then requires that the loca offsets never
    // decrease. Every component of a composite glyph must have contours of its own, so a subset
    // that kept a composite but dropped its parts fails.
    const char* script = "import sys\n"
                         "from fontTools.ttLib import TTFont\n"
                         "for path in sys.argv[1:]:\n"
                         "    font = TTFont(path, checkChecksums=2)\n"
                         "    loca = font['loca'].locations\n"
                         "    assert all(a <= b for a, b in zip(loca, loca[1:])), path\n"
                         "    glyf = font['glyf']\n"
                         "    for name in font.getGlyphOrder():\n"
                         "        g = glyf[name]\n"
                         "        if g.isComposite():\n"
                         "            for c in g.components:\n"
                         "                assert glyf[c.glyphName].numberOfContours != 0, (path, name, c.glyphName)\n"
                         "print('ok')\n";
    std::vector<std::string> args = {"-c", script};
    args.insert(args.end(), files.begin(), files.end());
    const auto checked = Tool("/usr/bin/python3", args);
    // Python prints ok only when every file passes; a failed assert leaves its message on stderr.
    EXPECT_EQ(checked.out, "ok\n") << checked.err;
}

TEST_F(PdfFontsTest, APageLooksTheSameWithSubsetsAndWholeFonts)
{
    Line("Sans", "Arial", u"Pedido N\u00ba 77 \u2014 24,90 \u20ac");
    Line("Serif", "Times New Roman", u"\u00c5ngstr\u00f6m office");
    // The same pages are exported twice, once with subset fonts and once with whole fonts.
    const fs::path subset = Export(true, "subset.pdf"), whole = Export(false, "whole.pdf");
    // Subsetting must make the file less than a third the size of the whole-font one.
    EXPECT_LT(fs::file_size(subset) * 3, fs::file_size(whole));
    for (const char* name : {"subset", "whole"})
        ASSERT_EQ(
            Tool("/usr/bin/pdftoppm", {"-r", "100", "-png", "-singlefile", std::string(name) + ".pdf", name}).exitCode,
            0);
    // At 100 dpi both files must render to byte-identical PNGs: subsetting changes no glyph's
    // shape or position.
    EXPECT_EQ(test::ReadFileBytes(dir.Path() / "subset.png"), test::ReadFileBytes(dir.Path() / "whole.png"));
}

} // namespace
} // namespace orv
