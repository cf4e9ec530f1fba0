// The order PDF the job writes for the demo order, read back by the tools
// people open it with: well formed, A4, the job's author, and the order's
// number, supplier and every line's description as text.
#include "platform/Text.h"
#include "platform/ZConnection.h"
#include "platform/ZQuery.h"
#include "support/DemoDatabase.h"
#include "support/OrderQueries.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::test {
namespace {

// The command line for the demo order. Its -filename fixes the p77.pdf name that Pdf() and the
// folder check rely on.
const std::vector<std::string> kDemoOrder = {"-empresa",    "1",        "-proveedor",      "P01",      "-pedido",
                                             "77",          "-tipodoc", "ctPedidoTradevo", "-usuario", "compras",
                                             "-formulario", "Pedido",   "-filename",       "p77.pdf"};

class OrderPdfTest : public testing::Test {
protected:
    // Writes an ini with an empty dbhost and dbname pointing at the database copy, then runs with
    // -log, the demo order and the extra options. The extra options go last, so the dot-matrix
    // test's -formulario comes after the demo's Pedido.
    ProcessResult RunJob(const std::vector<std::string>& extra = {})
    {
        folder.WriteIni("[GENERAL]\r\ndbhost=\r\ndbname=" + db.Path() + "\r\n");
        std::vector<std::string> args = {"-log"};
        args.insert(args.end(), kDemoOrder.begin(), kDemoOrder.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return folder.Run(args);
    }
    std::filesystem::path Pdf() const { return folder.Dir() / "p77.pdf"; }
    ProcessResult Tool(const char* program, const std::vector<std::string>& args)
    {
        // Each tool runs from /usr/bin with the job folder as its working directory, so relative
        // names would resolve there.
        return RunProcess(std::string("/usr/bin/") + program, args, folder.Dir());
    }
    // The descriptions of the order's lines, as the database holds them, and
    // the sum of their amounts in cents.
    std::vector<std::string> LineDescriptions(long long& totalCents)
    {
        // Opens its own embedded connection to the same database copy, independent of the job
        // process.
        TZConnection connection;
        db.SetUpEmbedded(connection);
        TZQuery lines(connection);
        lines.SetSQL(kPedidoDetalleSql);
        lines.ParamByName("EMPRESA").SetAsInteger(1);
        lines.ParamByName("PROVEEDOR").SetAsString("P01");
        lines.ParamByName("PEDIDO").SetAsInteger(77);
        lines.Open();
        std::vector<std::string> descriptions;
        // Amounts are summed as doubles and rounded once with llround. For example, 1655.1299999
        // becomes 165513 cents.
        double total = 0;
        for (; !lines.Eof(); lines.Next()) {
            total += lines.FieldByName("IMPORTE").AsFloat();
            // A line with a null description adds no expected text, but its amount still counts
            // toward the total.
            if (!lines.FieldByName("DESCRIPCION").IsNull())
                descriptions.push_back(Cp1252ToUtf8(lines.FieldByName("DESCRIPCION").AsString()));
        }
        totalCents = std::llround(total * 100);
        return descriptions;
    }

    // Both are fixture members, so each test gets its own folder and database copy.
    JobFolder folder;
    DemoDatabaseCopy db;
};

TEST_F(OrderPdfTest, TheDemoOrderComesOutAsAWellFormedPdfWithTheOrder)
{
    const ProcessResult r = RunJob();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The log must report the PDF as generated. Stdout must show the connection line followed by
    // result 0.
    EXPECT_NE(folder.LogBytes().find("Pdf generado\r\n"), std::string::npos) << folder.LogBytes();
    EXPECT_NE(r.out.find("Open connection\r\n0\r\n"), std::string::npos) << r.out;
    const auto check = Tool("qpdf", {"--check", Pdf().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const auto info = Tool("pdfinfo", {Pdf().string()});
    // The padding spaces reproduce pdfinfo's column layout, so each label and value must match
    // exactly.
    for (const char* line :
         {"PDF version:     1.5\n", "Page size:       595.5 x 842.25 pts", "Author:          Orvanta\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    const std::string text = Tool("pdftotext", {"-layout", Pdf().string(), "-"}).out;
    long long cents = 0;
    const std::vector<std::string> descriptions = LineDescriptions(cents);
    // The total as the Spanish job prints it: 1.655,13.
    std::string total =
        std::to_string(cents / 100) + "," + std::to_string(cents % 100 / 10) + std::to_string(cents % 10);
    // Inserts thousand dots leftwards from three places before the comma. "1655,13" has its comma
    // at 4, so a dot goes in at 1, giving "1.655,13". For "123,45" the start is 0, the loop never
    // runs, and no leading dot is added.
    for (int at = static_cast<int>(total.find(',')) - 3; at > 0; at -= 3)
        total.insert(static_cast<std::size_t>(at), ".");
    // The escapes are UTF-8 bytes, as pdftotext writes its text.
    std::vector<std::string> expected = {"Pedido N\xC2\xBA: 77", "Proveedor: P01",
                                         "Total pedido:     " + total + " \xE2\x82\xAC", "P\xC3\xA1gina 1 de 1"};
    // More than 20 lines guards against the query returning too few rows and the description
    // checks passing with little to check.
    EXPECT_GT(descriptions.size(), 20u);
    expected.insert(expected.end(), descriptions.begin(), descriptions.end());
    for (const std::string& piece : expected)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    // Nothing but the order is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Dir()))
        EXPECT_EQ(entry.path().filename().string().find("p77.pdf."), std::string::npos) << entry.path();
}

// With no company, supplier, order or form given, the job still exits with 0 and stores a page
// holding the placeholder text.
TEST_F(OrderPdfTest, WithoutATemplateNameTheStoredPageSaysSo)
{
    folder.WriteIni("[GENERAL]\r\ndbhost=\r\ndbname=" + db.Path() + "\r\n");
    const ProcessResult r = folder.Run({"-tipodoc", "ctPedidoTradevo", "-filename", "p77.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string text = Tool("pdftotext", {Pdf().string(), "-"}).out;
    // Without -layout, pdftotext puts the two words of the placeholder on separate lines.
    EXPECT_NE(text.find("NO HAY DOCUMENTO\nSELECCIONADO"), std::string::npos) << text;
}

TEST_F(OrderPdfTest, ADotMatrixTemplateComesOutOnItsCharacterGrid)
{
    const ProcessResult r = RunJob({"-formulario", "Matricial"});
    EXPECT_NE(r.out.find("Open connection\r\n0\r\n"), std::string::npos) << r.out << folder.LogBytes();
    const std::string words = Tool("pdftotext", {"-bbox", Pdf().string(), "-"}).out;
    int count = 0;
    // Visits each word element of the -bbox output in turn, searching again from one past the last
    // match.
    for (std::size_t at = words.find("<word xMin=\""); at != std::string::npos;
         at = words.find("<word xMin=\"", at + 1)) {
        // Whole 9.6-pixel cells (7.2 points) from the first column.
        const double cells = (std::stod(words.substr(at + 12)) - 7.29) / 7.2;
        EXPECT_NEAR(cells, std::round(cells), 0.01) << words.substr(at, 80);
        ++count;
    }
    EXPECT_GT(count, 60); // every line's article and description
    // The dot-matrix form must embed a LiberationMono font, as pdffonts lists it.
    EXPECT_NE(Tool("pdffonts", {Pdf().string()}).out.find("LiberationMono"), std::string::npos);
}

// A missing output folder gives result 1 on stdout and the failure line in the log. The folder
// must not be created by the job.
TEST_F(OrderPdfTest, AnOutputFolderThatIsMissingGivesResultOneAndNoFile)
{
    const ProcessResult r = RunJob({"-outdir", (folder.Dir() / "missing").string()});
    EXPECT_NE(r.out.find("Open connection\r\n1\r\n"), std::string::npos) << r.out;
    EXPECT_NE(folder.LogBytes().find("No se ha podido generar el PDF\r\n"), std::string::npos) << folder.LogBytes();
    EXPECT_FALSE(std::filesystem::exists(folder.Dir() / "missing"));
}

} // namespace
} // namespace orv::test
