// report-tool prepared run as a real process.
#include "PreparedSupport.h"

#include "model/Compressor.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// The tool is run from the build folder as a separate process.
const std::filesystem::path kTool = std::filesystem::path(ORVANTA_BINARY_DIR) / "report-tool";
const std::string kFixtures = ORVANTA_SOURCE_DIR "/tests/model/fixtures/prepared/";

struct ReportToolPrepared : ::testing::Test {
    TempFolder folder{"report-tool-prepared"};
    TfrxGZipCompressor compressor{nullptr};

    // Runs the tool in the temporary folder, so relative file names in args resolve there.
    ProcessResult Tool(const std::vector<std::string>& args) { return RunProcess(kTool, args, folder.Path()); }
    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    // Two pages of a run: the first with the title, each with two rows and the footer.
    void WriteRun(const std::string& name, bool compressed)
    {
        // Two pages of two rows each; between them the row cell is moved to a left of 12.5, so
        // only the second page's rows show that fractional left.
        PreparedReport r;
        r.Start();
        r.OutputPage(2);
        r.cell->SetBounds(12.5L, 0, 150, 18);
        r.OutputPage(2);
        r.Finish();
        // The flag decides whether the prepared file is written compressed.
        r.report.ReportOptions.Compressed = compressed;
        r.Pages().WritePreparedFile(Path(name));
    }
};

TEST_F(ReportToolPrepared, PrintsThePagesAndSavesTheSameBytes)
{
    // Both file forms must list the same pages and save back byte for byte.
    for (bool compressed : {false, true}) {
        WriteRun("run.fp3", compressed);
        ProcessResult r = Tool({"prepared", "run.fp3", "--save", "again.fp3"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // Each page is listed with its size, then its bands and their objects indented one level
        // deeper, with bounds and, for memos, the text in quotes.
        EXPECT_EQ(r.out, "2 pages\n"
                         "page 1 TfrxReportPage 210 x 297 mm\n"
                         "  b1 TfrxReportTitle 0 0 718 40\n"
                         "    m1 TfrxMemoView 10 4 300 24 \"Pedido\"\n"
                         "  b2 TfrxMasterData 0 40 718 20\n"
                         "    m2 TfrxMemoView 0 0 200 18 \"Fila 1.1\"\n"
                         "    l1 TfrxLineView 0 19 718 0\n"
                         "  b2 TfrxMasterData 0 60 718 20\n"
                         "    m2 TfrxMemoView 0 0 200 18 \"Fila 1.2\"\n"
                         "    l1 TfrxLineView 0 19 718 0\n"
                         "  b3 TfrxPageFooter 0 1000 718 30\n"
                         "    m3 TfrxMemoView 600 5 100 20 \"P\xC3\xA1gina 1\"\n"
                         "page 2 TfrxReportPage 210 x 297 mm\n"
                         "  b2 TfrxMasterData 0 0 718 20\n"
                         "    m2 TfrxMemoView 12.5 0 150 18 \"Fila 2.1\"\n"
                         "    l1 TfrxLineView 0 19 718 0\n"
                         "  b2 TfrxMasterData 0 20 718 20\n"
                         "    m2 TfrxMemoView 12.5 0 150 18 \"Fila 2.2\"\n"
                         "    l1 TfrxLineView 0 19 718 0\n"
                         "  b3 TfrxPageFooter 0 1000 718 30\n"
                         "    m3 TfrxMemoView 600 5 100 20 \"P\xC3\xA1gina 2\"\n");
        EXPECT_EQ(ReadFileBytes(Path("again.fp3")), ReadFileBytes(Path("run.fp3"))) << compressed;
    }
}

TEST_F(ReportToolPrepared, ADocumentThatCannotBeReadFails)
{
    // The fixture names an object the reader cannot resolve: the tool exits with 1, prints nothing
    // on standard output, reports the file and page, and writes no output file.
    ProcessResult r = Tool({"prepared", kFixtures + "unknown_alias.fp3", "--save", "out.fp3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kFixtures + "unknown_alias.fp3: Page 1 holds 'm7', which is neither an alias of the dictionary "
                                 "nor a registered class\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.fp3")));

    // A missing FILE argument is a usage fault and exits with 2.
    r = Tool({"prepared"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "report-tool: prepared: no FILE given; 'report-tool prepared --help' describes the command\n");
}

} // namespace
} // namespace orv::test
