// Protected documents as the writer makes them: opened by PDF tools with the
// right password only, everything but the identifier unreadable without it,
// and an exporter that forgets one document's protection before the next.
#include "engine/ReportFixture.h"
#include "pdf/PdfExport.h"
#include "support/FileBytes.h"
#include "support/PictureBytes.h"
#include "support/ProcessRunner.h"
#include "support/ReportTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Builds and prepares the one-page report for each test and sets the exporter to write silently
// with an outline, a title and deterministic sources, so each test only sets protection and calls
// Export.
class ProtectedExport : public ::testing::Test {
protected:
    // One page: a memo, a link, a picture, an outline entry and a title.
    ProtectedExport()
    {
        band = f.Band<TfrxReportTitle>("Title", 0, 120);
        f.Memo(band, "Secret", 0, 24, "Pedido secreto 77", 0, 300);
        auto* link = f.Memo(band, "Web", 30, 20, "web", 0, 100);
        // The parentheses in this link reappear escaped in the decrypted /URI entry.
        link->Hyperlink.Kind = hkURL;
        link->Hyperlink.Value = "https://example.org/pedido(77)";
        auto* picture = new TfrxPictureView(band);
        picture->SetBounds(320, 0, 40, 40);
        picture->Picture.SetGraphic("TPNGObject", test::MakePng(1, 1, 8, 2, test::Bytes({255, 0, 0})));
        // The outline comes from the prepared preview pages, so its item is added after Prepare.
        EXPECT_TRUE(f.Prepare());
        TfrxOutline& outline = f.report.PreviewPages().Outline();
        outline.LevelRoot();
        outline.AddItem("Cabecera secreta", 0);
        pdf.ShowDialog = false;
        pdf.ShowProgress = false;
        pdf.Outline = true;
        pdf.Title = u"T\u00EDtulo secreto";
        // Deterministic sources make two exports with the same settings byte-identical, which the
        // tests compare.
        pdf.Sources = TPdfSources::Deterministic();
    }

    std::string Export(const std::string& name)
    {
        // Files go into the temporary folder, so tools run there can name them without a path.
        pdf.FileName = (dir.Path() / name).string();
        EXPECT_TRUE(f.report.ExportDocument(&pdf)) << f.report.Errors().Count();
        return test::ReadFileBytes(dir.Path() / name);
    }

    test::ProcessResult Tool(const char* program, std::vector<std::string> args)
    {
        // Every tool runs from /usr/bin with the temporary folder as its working directory.
        return test::RunProcess(std::string("/usr/bin/") + program, args, dir.Path());
    }

    // The file with its encryption taken off, readable as text.
    std::string Decrypted(const std::string& name, const std::string& password)
    {
        // --qdf with object streams disabled leaves each object uncompressed and standalone, so
        // entries can be found by plain text search; the output is plain-<name> beside the input.
        const auto r = Tool("qpdf", {"--password=" + password, "--decrypt", "--qdf", "--object-streams=disable", name,
                                     "plain-" + name});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return test::ReadFileBytes(dir.Path() / ("plain-" + name));
    }

    test::ReportFixture f;
    TfrxBand* band = nullptr;
    TfrxPDFExport pdf{nullptr};
    test::TempFolder dir{"orvanta-protected"};
};

TEST_F(ProtectedExport, Rc4OpensWithEitherPasswordAndHidesEveryStringAndStream)
{
    pdf.UserPassword = "lector";
    // The owner password is one byte F1 here, while qpdf later receives it as UTF-8; both must
    // name the same password.
    pdf.OwnerPassword = "due\xF1o";
    // Print and copy only: starting from -4, modify (8) and annotate (32) are cleared, which gives
    // P = -44.
    pdf.ProtectionFlags = {ePrint, eCopy};
    const std::string bytes = Export("rc4.pdf");
    EXPECT_EQ(bytes, Export("again.pdf")); // pinned output stays comparable when protected too

    // Encryption must hide the memo text, the link, the CID font strings, the date and the FEFF
    // marks of text strings.
    for (const char* plain : {"secret", "Pedido", "example.org", "(Adobe)", "(Identity)", "D:2000", "FEFF"})
        EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
    // The identifier is the one readable thing: two 16-byte values in lowercase hex.
    EXPECT_TRUE(std::regex_search(bytes, std::regex("/ID \\[<[0-9a-f]{32}><[0-9a-f]{32}>\\]")));

    for (const char* password : {"--password=lector", "--password=due\xC3\xB1o"}) {
        const auto check = Tool("qpdf", {password, "--check", "rc4.pdf"});
        EXPECT_EQ(check.exitCode, 0) << password << check.out << check.err;
    }
    const auto wrong = Tool("qpdf", {"--password=jefe", "--check", "rc4.pdf"});
    // qpdf exits with 2 when the password is wrong.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("invalid password"), std::string::npos) << wrong.err;
    // No Encryption kind is set here, so RC4 revision 3 is expected.
    const auto shown = Tool("qpdf", {"--password=lector", "--show-encryption", "rc4.pdf"});
    for (const char* line : {"R = 3\n", "P = -44\n", "modify other: not allowed\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;

    // Once decrypted, the hidden strings are readable again, the creation date among them as a
    // FEFF text string.
    const std::string plain = Decrypted("rc4.pdf", "lector");
    for (const char* text : {"/URI (https://example.org/pedido\\(77\\))", "/Ordering (Identity)",
                             "/CreationDate <feff0044003a0032003000300030"})
        EXPECT_NE(plain.find(text), std::string::npos) << text;
    EXPECT_NE(Tool("pdftotext", {"-upw", "lector", "rc4.pdf", "-"}).out.find("Pedido secreto 77"), std::string::npos);
    const auto info = Tool("pdfinfo", {"-upw", "lector", "rc4.pdf"});
    EXPECT_NE(info.out.find("T\xC3\xADtulo secreto"), std::string::npos) << info.out;
    const auto outline = Tool("mutool", {"show", "-p", "lector", "rc4.pdf", "outline"});
    EXPECT_NE(outline.out.find("Cabecera secreta"), std::string::npos) << outline.out << outline.err;
    const auto images = Tool("pdfimages", {"-list", "-upw", "lector", "rc4.pdf"});
    // The PNG picture is written as a JPEG image.
    EXPECT_NE(images.out.find("jpeg"), std::string::npos) << images.out << images.err;
}

TEST_F(ProtectedExport, Aes256OpensInQpdfAndPdftotextWithItsPassword)
{
    pdf.UserPassword = "lector";
    // Only a user password is set and no flags, so P = -4 grants all four permissions.
    pdf.Encryption = TPdfEncryptionKind::Aes256;
    const std::string bytes = Export("aes.pdf");
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes, Export("aes-again.pdf")); // pinned: a fixed sequence stands in for random bytes
    const auto check = Tool("qpdf", {"--password=lector", "--check", "aes.pdf"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // A prefix of the password is refused.
    EXPECT_EQ(Tool("qpdf", {"--password=lecto", "--check", "aes.pdf"}).exitCode, 2);
    const auto shown = Tool("qpdf", {"--password=lector", "--show-encryption", "aes.pdf"});
    for (const char* line : {"R = 6\n", "P = -4\n", "stream encryption method: AESv3\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
    EXPECT_NE(Tool("pdftotext", {"-upw", "lector", "aes.pdf", "-"}).out.find("Pedido secreto 77"), std::string::npos);
    EXPECT_NE(Decrypted("aes.pdf", "lector").find("/URI (https://example.org/pedido\\(77\\))"), std::string::npos);
}

TEST_F(ProtectedExport, AReusedExporterCarriesNoProtectionOver)
{
    pdf.UserPassword = "lector";
    pdf.EmbeddedFonts = true;
    // A protected export with EmbedFontsIfProtected off must still leave the caller's settings
    // unchanged.
    pdf.EmbedFontsIfProtected = false;
    const std::string first = Export("first.pdf");
    EXPECT_NE(first.find("/Encrypt <<"), std::string::npos);
    // The settings are as the caller left them: no owner password stood in, no embedding changed.
    EXPECT_EQ(pdf.OwnerPassword, "");
    EXPECT_TRUE(pdf.EmbeddedFonts);

    // With both passwords empty again, the next file must have no /Encrypt dictionary and a plain
    // FEFF title.
    pdf.UserPassword.clear();
    const std::string second = Export("second.pdf");
    EXPECT_EQ(second.find("/Encrypt"), std::string::npos);
    EXPECT_NE(second.find("/Title <FEFF"), std::string::npos);
    // qpdf checks the second file without any password.
    EXPECT_EQ(Tool("qpdf", {"--check", "second.pdf"}).exitCode, 0);
}

// ---- report-tool render ----

class RenderProtection : public ::testing::Test {
protected:
    // Writes a minimal one-memo report and an empty JSON data file; each Render call writes
    // out.pdf beside them.
    RenderProtection()
    {
        std::ofstream(Path("report.xml")) << R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="5.1.12">
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="50" PaperSize="256">
    <TfrxReportTitle Name="T" Height="30" Left="0" Top="0" Width="377">
      <TfrxMemoView Name="M" Left="0" Top="0" Width="300" Height="20" Text="Orden protegida"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)";
        std::ofstream(Path("rows.json")) << "{}";
    }
    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }
    test::ProcessResult Render(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"render", Path("report.xml"), "--data", Path("rows.json"),
                                         "-o",     Path("out.pdf")};
        // Protection options follow the fixed render arguments.
        args.insert(args.end(), extra.begin(), extra.end());
        return test::RunReportTool(args);
    }

    test::TempFolder dir{"orvanta-render-protection"};
};

TEST_F(RenderProtection, PasswordsPermissionsAndEncryptionFromTheCommandLine)
{
    // User password alone gives -4; print and annot clear modify and copy, so -4 - 8 - 16 = -28,
    // and the owner password opens as owner; none clears all four bits, giving -64 under AES-256
    // revision 6.
    const struct {
        std::vector<std::string> Args;
        const char* Password;
        std::vector<const char*> Shown;
    } cases[] = {
        {{"--user-password", "lector"}, "lector", {"R = 3\n", "P = -4\n"}},
        {{"--user-password", "lector", "--owner-password", "jefe", "--permissions", "print,annot"},
         "jefe",
         {"R = 3\n", "P = -28\n", "Supplied password is owner password"}},
        {{"--owner-password", "jefe", "--permissions", "none", "--encryption", "aes256"},
         "jefe",
         {"R = 6\n", "P = -64\n"}},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the first option's value.
        SCOPED_TRACE(c.Args[1]);
        const auto r = Render(c.Args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // qpdf runs in the temporary folder, so the relative out.pdf resolves.
        const auto shown = test::RunProcess(
            "/usr/bin/qpdf", {std::string("--password=") + c.Password, "--show-encryption", "out.pdf"}, dir.Path());
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        for (const char* line : c.Shown)
            EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
    }
}

TEST_F(RenderProtection, RefusesUnknownProtectionOptionsAndWritesNothing)
{
    // Unknown permission or encryption names fail, and so do permissions given without any
    // password.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--user-password", "a", "--permissions", "print,fly"}, "unknown permission 'fly'"},
        {{"--user-password", "a", "--encryption", "des"}, "unknown encryption 'des'"},
        {{"--permissions", "print"}, "give --user-password or --owner-password"},
    };
    for (const auto& c : cases) {
        const auto r = Render(c.Args);
        EXPECT_EQ(r.exitCode, 2) << c.Message;
        EXPECT_NE(r.err.find(c.Message), std::string::npos) << r.err;
        // A refused option must leave no output file behind.
        EXPECT_FALSE(fs::exists(Path("out.pdf"))) << c.Message;
    }
}

} // namespace
} // namespace orv
