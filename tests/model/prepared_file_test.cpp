// Prepared report documents: written, read back and written again byte for
// byte, plain or compressed; documents that cannot be read, each with its message.
#include "PreparedSupport.h"

#include "model/Compressor.h"
#include "model/LoadingMessages.h"
#include "platform/FormatSettings.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv {
namespace {

using test::Described;
using test::PreparedReport;

// ORVANTA_SOURCE_DIR must expand to a string literal, because it is joined to the relative path by
// adjacent-literal concatenation.
const std::string kFixtures = ORVANTA_SOURCE_DIR "/tests/model/fixtures/prepared/";

// Serialises the store into a string so that tests can compare whole documents byte for byte. The
// round-trip test flips ReportOptions.Compressed on the owning report before each call, and the
// output switches between plain and gzip to follow it.
std::string Written(TfrxPreviewPages& pages)
{
    std::ostringstream out;
    pages.WritePreparedStream(out);
    return out.str();
}

// Four pages (so that some are written as deferrable), a picture, an outline
// entry and an anchor.
void FillStore(PreparedReport& r)
{
    auto* logo = new TfrxPictureView(r.title);
    logo->SetName("Logo");
    logo->SetBounds(600, 0, 32, 32);
    // The explicit length of 11 keeps the embedded zero byte, which the C-string constructor would
    // stop at.
    logo->Picture.SetGraphic("TPNGObject", std::string("\x89PNG\r\n\0data", 11));
    r.report.ReportOptions.Name = "Pedido 77";
    r.report.PreviewOptions.OutlineVisible = true;
    r.Start();
    r.Pages().StorePicture(*logo);
    auto* unnamed = new TfrxMemoView(r.rows); // made by the run, without a name
    unnamed->SetBounds(650, 0, 60, 18);
    r.Pages().AddRuntimeSource(*unnamed);
    for (int i = 0; i < 4; ++i) {
        r.OutputPage(3);
        r.Pages().Outline().LevelRoot();
        r.Pages().Outline().AddItem("P\xE1gina " + std::to_string(i + 1), 0);
    }
    r.Pages().AddAnchor("Totales");
    r.Finish();
}

// Tests write from source and read into target, a separate report, so anything checked after a
// read must have come through the bytes.
struct PreparedFiles : ::testing::Test {
    TfrxGZipCompressor compressor{nullptr};
    PreparedReport source;
    TfrxReport target{nullptr};

    // In simSilent mode a failed read returns false and leaves its messages in Errors() instead of
    // throwing. The container test later switches to simReThrow to see the thrown text.
    PreparedFiles() { target.EngineOptions.NewSilentMode = simSilent; }

    bool Read(const std::string& bytes)
    {
        std::istringstream in(bytes);
        // Each read replaces what target held. The round-trip loop relies on this: after the
        // second read there are still exactly four pages, not eight.
        return target.PreviewPages().ReadPreparedStream(in);
    }
    std::vector<std::string> Errors() const { return target.Errors().Lines(); }
};

TEST_F(PreparedFiles, WrittenReadAndWrittenAgainGiveTheSameBytes)
{
    FillStore(source);
    // Plain output comes first, then compressed. Only the compressed form may begin with the gzip
    // magic bytes 1F 8B.
    for (bool compressed : {false, true}) {
        source.report.ReportOptions.Compressed = compressed;
        const std::string bytes = Written(source.Pages());
        EXPECT_EQ(bytes.substr(0, 2) == "\x1F\x8B", compressed);
        ASSERT_TRUE(Read(bytes)) << ::testing::PrintToString(Errors());
        TfrxPreviewPages& pages = target.PreviewPages();
        ASSERT_EQ(pages.Count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Described(*pages.PageAt(i)), Described(*source.Pages().PageAt(i))) << i;
        // The anchor was stored as "Totales" and is found as "totales", so lookup ignores case. It
        // reports page 4, one-based, because the anchor was added after the fourth page.
        EXPECT_EQ(pages.GetAnchorPage("totales"), 4);
        EXPECT_EQ(target.ReportOptions.Name, "Pedido 77");
        EXPECT_TRUE(target.PreviewOptions.OutlineVisible);
        // The target is given the same Compressed flag explicitly so that both writers use the
        // same encoding before their bytes are compared.
        target.ReportOptions.Compressed = compressed;
        EXPECT_EQ(Written(pages), bytes) << compressed;
    }
}

TEST_F(PreparedFiles, TheDocumentHoldsEveryPart)
{
    FillStore(source);
    const std::string bytes = Written(source.Pages());
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages><page0>"));
    // Each fragment only has to appear somewhere. Together they cover the outline, the anchor, the
    // logical numbers, the report options, the template pages, the alias dictionary and the
    // picture cache.
    for (const char* part :
         {"<page0 ld=\"0\">", "<outline><item text=\"P\xE1gina 1\" page=\"0\" top=\"0\"/>",
          "<anchors><item text=\"Totales\" page=\"3\" top=\"", "<logicalpagenumbers><page n=\"1\"/>",
          "<report><TfrxReport DotMatrixReport=\"False\" PreviewOptions.OutlineVisible=\"True\" "
          "PreviewOptions.OutlineWidth=\"120\" ReportOptions.Name=\"Pedido 77\"/></report>",
          "<sourcepages><TfrxReportPage Name=\"Page1\" ", "<dictionary><b1 name=\"Page0.ReportTitle1\"/>",
          "<m4 name=\"Page0.Memo1\"/>", "<picturecache><item stream=\"0A54504E474F626A65637489504E470D0A00"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
    // The element that holds cut objects exists only while a move is pending, so it must not reach
    // a finished document.
    EXPECT_EQ(bytes.find("cutted"), std::string::npos);
}

TEST_F(PreparedFiles, PagesOnDiskAreWrittenInFull)
{
    test::TempFolder folder("prepared-file");
    FillStore(source);
    const std::string inMemory = Written(source.Pages());

    PreparedReport spilled;
    spilled.report.EngineOptions.UseFileCache = true;
    spilled.report.EngineOptions.MaxMemSize = 0; // every finished page goes to disk
    spilled.report.EngineOptions.TempDir = folder.Path().string();
    FillStore(spilled);
    // The third child of previewpages is not loaded, which proves pages really went to disk. The
    // equal bytes below therefore show that spilled pages are read back in full when written.
    ASSERT_FALSE(spilled.Pages().PreparedDoc().RootItem().ChildByTag("previewpages").ChildAt(2).IsLoaded());
    EXPECT_EQ(Written(spilled.Pages()), inMemory);
}

TEST_F(PreparedFiles, NumbersAreWrittenWithAPointWhateverTheLocale)
{
    // Under a locale whose decimal separator is a comma, every number must still be written with a
    // point, and "20,5" must not appear anywhere.
    ScopedFormatSettings spanish("es_ES");
    source.rows->SetHeight(20.5L);
    source.Start();
    source.Pages().AppendPage(*source.page);
    source.cell->SetLeft(5.25L);
    source.Pages().AddBand(*source.rows);
    // This band has no template counterpart, so it is written whole: its Top appears as a named
    // property as well as the short t attribute.
    TfrxNullBand loose(nullptr);
    loose.SetBounds(0, 30.5L, 718, 10);
    source.Pages().AddBand(loose);
    const std::string bytes = Written(source.Pages());
    for (const char* number : {"<m2 l=\"5.25\"", "Height=\"20.5\"", "Top=\"30.5\"", "t=\"30.5\""})
        EXPECT_NE(bytes.find(number), std::string::npos) << number;
    EXPECT_EQ(bytes.find("20,5"), std::string::npos);
}

TEST_F(PreparedFiles, NumbersReadWithEitherDecimalSeparator)
{
    ASSERT_TRUE(target.PreviewPages().ReadPreparedFile(kFixtures + "valid.fp3"));
    TfrxReportPage* page = target.PreviewPages().PageAt(0);
    ASSERT_EQ(page->Objects().size(), 2u);
    // 10.5 and 20.25 are exact in binary, so plain equality on long double is a sound check here.
    EXPECT_EQ(page->Objects()[0]->Objects()[0]->Left(), 10.5L);
    EXPECT_EQ(page->Objects()[1]->Top(), 20.25L);
    EXPECT_EQ(static_cast<TfrxMemoView*>(page->Objects()[1]->Objects()[0])->Text(), u"Adi\u00F3s\r\n");
}

TEST_F(PreparedFiles, DocumentsThatCannotBeRead)
{
    // Each fixture is broken in one way. The read must fail, leave exactly that one message, and
    // leave no pages behind.
    const struct {
        const char* File;
        const char* Message;
    } cases[] = {
        {"malformed.fp3", "Invalid file format"},
        {"not_prepared.fp3", "Not a prepared report: the root element is 'TfrxReport', not 'preparedreport'"},
        {"source_not_a_page.fp3", "Source page 0 is 'TfrxMemoView', not a report page"},
        {"bad_source_name.fp3", "Dictionary entry 'm1' has the source name 'Memo1', not Page<index>.<object name>"},
        {"missing_source_page.fp3",
         "Dictionary entry 'm1' refers to template page 3, but the document holds 1 template pages"},
        {"missing_object.fp3", "Dictionary entry 'm1' names Memo9, which template page 0 lacks"},
        {"missing_template_page.fp3",
         "Page 1 ('page4') refers to template page 4, but the document holds 1 template pages"},
        {"not_a_page.fp3", "Page 2 is 'TfrxMemoView', neither a template page reference nor a report page"},
        {"unknown_alias.fp3", "Page 1 holds 'm7', which is neither an alias of the dictionary nor a registered class"},
        {"bad_picture.fp3", "Picture 1 of the picture cache is not hexadecimal data"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(target.PreviewPages().ReadPreparedFile(kFixtures + c.File)) << c.File;
        EXPECT_EQ(Errors(), std::vector<std::string>{c.Message}) << c.File;
        EXPECT_EQ(target.PreviewPages().Count(), 0) << c.File;
        // On an empty store PageAt past the end returns null instead of throwing, so this also
        // confirms the store is empty.
        EXPECT_EQ(target.PreviewPages().PageAt(0), nullptr) << c.File;
    }
}

TEST_F(PreparedFiles, ABrokenContainerIsReportedThroughTheSilentMode)
{
    FillStore(source);
    source.report.ReportOptions.Compressed = true;
    const std::string bytes = Written(source.Pages());
    // Half of a gzip stream cannot be inflated. The read fails with two messages, the first being
    // the decompression error.
    EXPECT_FALSE(Read(bytes.substr(0, bytes.size() / 2)));
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], msg::clDecompressError);

    // With simReThrow the failure is thrown instead of collected. Its text is a fixed heading
    // line, then CR LF, then the message that silent mode would have listed.
    target.EngineOptions.NewSilentMode = simReThrow;
    const std::string text = test::ErrorText([&] { Read(test::ReadFileBytes(kFixtures + "missing_object.fp3")); });
    EXPECT_EQ(text,
              "Ha ocurrido el siguiente error:\r\nDictionary entry 'm1' names Memo9, which template page 0 lacks");
}

TEST_F(PreparedFiles, AMissingFile)
{
    test::TempFolder folder("prepared-missing");
    const std::string name = (folder.Path() / "none.fp3").string();
    // Without the second argument a missing file only makes the call return false. Passing true
    // makes it throw, with the full path and the system's error text in the message.
    EXPECT_FALSE(target.PreviewPages().ReadPreparedFile(name));
    EXPECT_EQ(test::ErrorText([&] { target.PreviewPages().ReadPreparedFile(name, true); }),
              "Cannot open file \"" + name + "\". No such file or directory");
}

} // namespace
} // namespace orv
