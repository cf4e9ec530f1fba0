/*
 * Checks loading and saving report templates through TfrxReport: plain XML and compressed
 * containers, round trips, very large inputs, the data page the loader ensures, dialog components
 * moved onto it, and how bad input is reported. The Loading fixture sets a silent mode so errors
 * collect in Errors() instead of being raised or printed. Its helpers load from bytes, save to a
 * string and list component names in tree order. Tests that need a known starting point load the
 * hand-written fixture first. The parameterised cases state, per bad input, the result, the
 * messages, the names left and whether the earlier report survives.
 */
#include "model/Report.h"

#include "core/PropertyRegistry.h"
#include "model/Bands.h"
#include "model/Compressor.h"
#include "model/Pages.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace orv {
namespace {

// Read once at static initialisation from the source tree, so every test works from the same
// bytes.
const std::string kHandWritten = test::ReadFileBytes(ORVANTA_SOURCE_DIR "/tests/model/fixtures/hand_written.xml");

// Packs text into the compressed container the way a compressed template is written. Used to build
// good, damaged and cut containers.
std::string Gzip(const std::string& xml)
{
    TfrxGZipCompressor compressor(TfrxCompressedDocument::Template);
    compressor.Stream() << xml;
    std::ostringstream out;
    compressor.Compress(out);
    return out.str();
}

// Wraps a body in the declaration and root element a loader accepts. rootAttributes goes straight
// after Version, so it must begin with a space.
std::string Template(const std::string& body, const std::string& rootAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Version=\"5.1.12\"" + rootAttributes + ">" +
           body + "</TfrxReport>";
}

// A report of a program that keeps compressed templates loadable and wants
// to hear about errors by its own choice of silent mode.
struct Loading : ::testing::Test {
    // Kept for the fixture's life so compressed templates load. LoadingWithoutCompressor shows
    // that, with no compressor class, a container is refused.
    TfrxGZipCompressor compressor{nullptr};
    TfrxReport report{nullptr};

    // simSilent collects errors in Errors() without throwing or printing, which every check of
    // Errors() here depends on.
    Loading() { report.EngineOptions.NewSilentMode = simSilent; }

    // Returns the load's result and reason. The stream lives only for this call.
    TfrxTemplateLoad Load(const std::string& bytes)
    {
        std::istringstream in(bytes);
        return report.LoadTemplateFromStream(in);
    }
    std::string Saved(bool compressed = false)
    {
        // The option is set on every call, so Saved() always writes plain XML and Saved(true)
        // always writes the container.
        report.ReportOptions.Compressed = compressed;
        std::ostringstream out;
        report.SaveTemplateToStream(out);
        return out.str();
    }
    std::vector<std::string> Errors() const { return report.Errors().Lines(); }
    // Follows AllObjects order, which begins with the data page.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TfrxComponent* c : report.AllObjects())
            names.push_back(c->Name());
        return names;
    }
};

// The fixture's components in tree order, with the data page first.
const std::vector<std::string> kHandWrittenNames{"Data",        "Page1", "ReportTitle1", "Memo1",
                                                 "MasterData1", "Memo2", "Line1"};

TEST_F(Loading, ReadsAHandWrittenTemplate)
{
    Load(kHandWritten);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Names(), kHandWrittenNames);
    // FindObject matches names in any case, so "memo2" finds Memo2.
    auto* memo = dynamic_cast<TfrxMemoView*>(report.FindObject("memo2"));
    ASSERT_NE(memo, nullptr);
    // The text keeps its bracketed expressions unevaluated and ends with a line end.
    EXPECT_EQ(memo->Text(), u"[Lineas.\"CANTIDAD\"] x [Lineas.\"PRECIO\"]\r\n");
    auto* page = dynamic_cast<TfrxReportPage*>(report.FindObject("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->LeftMargin, 10);
    EXPECT_EQ(report.ReportOptions.Name, "Hoja de prueba");
    EXPECT_EQ(report.ScriptText.Count(), 3u);
    EXPECT_EQ(report.Datasets.Count(), 1u);
}

// Saving both results as plain XML makes them comparable byte for byte.
TEST_F(Loading, PlainAndCompressedGiveTheSameReport)
{
    Load(kHandWritten);
    const std::string fromPlain = Saved();
    Load(Gzip(kHandWritten));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Saved(), fromPlain);
}

TEST_F(Loading, SavedTemplatesLoadBackTheSame)
{
    Load(kHandWritten);
    const std::string plain = Saved();
    EXPECT_TRUE(plain.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport ")) << plain;
    const std::string packed = Saved(true);
    // A compressed save begins with the gzip signature bytes.
    EXPECT_EQ(packed.substr(0, 4), std::string("\x1F\x8B\x08\x08", 4));
    // Both forms must load back to the same names and save again to the same plain text.
    for (const std::string& bytes : {plain, packed}) {
        Load(bytes);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        EXPECT_EQ(Names(), kHandWrittenNames);
        EXPECT_EQ(Saved(), plain);
    }
}

// Deflate packs such a text about a thousand to one: what the writer makes
// the reader opens, however well it packs.
TEST_F(Loading, ALongRepetitiveTextSavedCompressedLoadsBack)
{
    Load(kHandWritten);
    // 5u << 20 is 5,242,880 characters. The size check below asks for better than 400 to one.
    const std::u16string text(5u << 20, u'-');
    dynamic_cast<TfrxMemoView&>(*report.FindObject("Memo1")).SetText(text);
    const std::string packed = Saved(true);
    EXPECT_LT(packed.size(), text.size() / 400);
    Load(packed);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // Compared whole, not printed: a memo's text ends with its line end.
    EXPECT_TRUE(dynamic_cast<TfrxMemoView&>(*report.FindObject("Memo1")).Text() == text + u"\r\n");
}

// Names are looked up through the tree's index: a template of many thousand
// named views loads with every name in place, and an element that names a
// component already read stands for that component again.
TEST_F(Loading, ManyNamedViewsLoadWithTheirNames)
{
    std::string memos;
    constexpr int kCount = 20000;
    for (int i = 1; i <= kCount; ++i)
        memos += "<TfrxMemoView Name=\"M" + std::to_string(i) + "\"/>";
    // The extra m7 matches M7 in another case, so it adds nothing and the count stays at kCount
    // plus three.
    Load(Template("<TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\">" + memos +
                  "<TfrxMemoView Name=\"m7\"/></TfrxMasterData></TfrxReportPage>"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(report.AllObjects().size(), kCount + 3u); // the data page, the page and the band
    // The last memo is found, without regard to case, under the band.
    EXPECT_EQ(report.FindObject("m20000")->Parent()->Name(), "MasterData1");
}

TEST_F(Loading, TheProgramsSettingsStayInForce)
{
    // Set before the load. Memory size, file cache, silent mode, zoom and ini file keep these
    // values after it, while DoublePass and OutlineVisible are taken from the template.
    report.EngineOptions.MaxMemSize = 7;
    report.PreviewOptions.Zoom = 1.5L;
    report.IniFile = "\\Software\\Orvanta";
    Load(kHandWritten);
    // Never the template's:
    EXPECT_EQ(report.EngineOptions.MaxMemSize, 7);
    EXPECT_FALSE(report.EngineOptions.UseFileCache);
    EXPECT_EQ(report.EngineOptions.NewSilentMode, simSilent);
    EXPECT_EQ(report.PreviewOptions.Zoom, 1.5L);
    EXPECT_EQ(report.IniFile, "\\Software\\Orvanta");
    // The template's own say:
    EXPECT_TRUE(report.EngineOptions.DoublePass);
    EXPECT_TRUE(report.PreviewOptions.OutlineVisible);
}

// A template without a data page gets one at index 0, named Data and 1000 wide. When another
// component already holds Data, the new page is named DataPage1 instead.
TEST_F(Loading, ADataPageIsMadeFirstWhenMissing)
{
    Load(Template("<TfrxReportPage Name=\"Page1\"/>"));
    ASSERT_EQ(report.Objects().size(), 2u);
    EXPECT_NE(dynamic_cast<TfrxDataPage*>(report.Objects()[0]), nullptr);
    EXPECT_EQ(report.Objects()[0]->Name(), "Data");
    EXPECT_EQ(report.Objects()[0]->Width(), 1000);

    Load(Template("<TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"Data\"/></TfrxReportPage>"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"DataPage1", "Page1", "Data"}));
}

// A dialog component kind of this test's own.
class TTestDialogComponent : public TfrxDialogComponent {
public:
    using TfrxDialogComponent::TfrxDialogComponent;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    // Same once-built static class info pattern as the model classes. Only Creatable is declared,
    // so the class has just its base's properties.
    static const TClassInfo& StaticClass()
    {
        static const auto info = MakeClass<TTestDialogComponent>(
            "TTestDialogComponent", &TfrxDialogComponent::StaticClass(), [](auto& b) { b.Creatable(); });
        return *info;
    }
};

// Dialog components found on a report page or inside a band move to a new data page in document
// order. They are placed along a row, as Left 60 and 124 and Top 20 show, and their written
// positions are not kept.
TEST_F(Loading, DialogComponentsMoveOntoANewDataPageInARow)
{
    // Registration comes before the load so the loader can create the class by name.
    RegisterClass(TTestDialogComponent::StaticClass());
    Load(Template("<TfrxReportPage Name=\"Page1\"><TTestDialogComponent Name=\"A\" Left=\"5\" Top=\"5\"/>"
                  "<TfrxReportTitle Name=\"T\"><TTestDialogComponent Name=\"B\"/></TfrxReportTitle></TfrxReportPage>"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    TfrxComponent* data = report.Objects()[0];
    ASSERT_EQ(data->Objects().size(), 2u);
    EXPECT_EQ(data->Objects()[0]->Name(), "A");
    EXPECT_EQ(data->Objects()[0]->Left(), 60);
    EXPECT_EQ(data->Objects()[1]->Left(), 124);
    EXPECT_EQ(data->Objects()[1]->Top(), 20);
}

// Bad input through the report: what Errors says and what the report holds.
struct BadTemplate {
    // Label that becomes the test name once its spaces are replaced.
    const char* name;
    // A function, so the bytes are built when the case runs rather than at static initialisation.
    std::function<std::string()> bytes;
    // Every line Errors() must hold afterwards. The first line is also the Reason a failed load
    // returns.
    std::vector<std::string> errors;
    // True when the report keeps what it held before the load.
    bool keepsPrevious;
    // Component names expected after the attempt.
    std::vector<std::string> names;
    // What the load says about it.
    TfrxLoadResult result = TfrxLoadResult::NotATemplate;
};

// Lets gtest print a failing case by its label instead of its fields.
void PrintTo(const BadTemplate& c, std::ostream* os)
{
    *os << c.name;
}

std::string Cut(const std::string& s, std::size_t from_end)
{
    // Drops from_end bytes from the end. The cases use it to cut 30 bytes off a container's tail.
    return s.substr(0, s.size() - from_end);
}

// Container failures keep the earlier report and add a second, specific line. XML and root-element
// failures leave only the data page. An unknown class still loads its known siblings but skips its
// own element with the children inside (M is absent). An ancestor template loads its pages but
// reports NeedsAncestor.
const BadTemplate kBadTemplates[] = {
    {"truncated container",
     [] { return Cut(Gzip(kHandWritten), 30); },
     {"Error al descomprimir el contenedor", "The container is truncated"},
     true,
     kHandWrittenNames},
    {"wrong checksum",
     [] {
         std::string b = Gzip(kHandWritten);
         // Flips the low bit of byte 5, which the expected message requires to be caught as a
         // checksum mismatch.
         b[5] = static_cast<char>(b[5] ^ 1);
         return b;
     },
     {"Error al descomprimir el contenedor", "The container's Adler-32 checksum does not match its data"},
     true,
     kHandWrittenNames},
    {"not XML", [] { return std::string("Pedido 77\r\n"); }, {"Invalid file format"}, false, {"Data"}},
    {"not a declaration first", [] { return std::string("<TfrxReport/>"); }, {"Invalid file format"}, false, {"Data"}},
    {"empty", [] { return std::string(); }, {"Invalid file format"}, false, {"Data"}},
    {"cut XML", [] { return kHandWritten.substr(0, 300); }, {"Invalid file format"}, false, {"Data"}},
    {"wrong root element",
     [] { return std::string("<?xml version=\"1.0\"?><preparedreport><TfrxReportPage Name=\"P\"/></preparedreport>"); },
     {"Not a report template: the root element is 'preparedreport', not 'TfrxReport'"},
     false,
     {"Data"}},
    {"unknown class",
     [] {
         return Template("<TfrxReportPage Name=\"Page1\"><TfrxGadgetView Name=\"G\"><TfrxMemoView Name=\"M\"/>"
                         "</TfrxGadgetView><TfrxMemoView Name=\"Memo1\"/><TfrxGadgetView/></TfrxReportPage>");
     },
     {"Clase no encontrada TfrxGadgetView"},
     false,
     {"Data", "Page1", "Memo1"},
     TfrxLoadResult::Loaded},
    {"ancestor template",
     [] { return Template("<TfrxReportPage Name=\"Page1\"/>", " ParentReport=\"base.fr3\""); },
     {"Templates that inherit from another are not supported (ParentReport 'base.fr3')"},
     false,
     {"Data", "Page1"},
     TfrxLoadResult::NeedsAncestor},
};

// Runs the Loading fixture once per bad-template case.
class LoadingRejects : public Loading, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(LoadingRejects, WithTheMessageAndTheReportAsSaid)
{
    // The good load comes first, so each case shows whether its failure keeps or replaces a loaded
    // report.
    EXPECT_EQ(Load(kHandWritten).Result, TfrxLoadResult::Loaded);
    const TfrxTemplateLoad load = Load(GetParam().bytes());
    EXPECT_EQ(load.Result, GetParam().result);
    // A Loaded result has an empty Reason even when Errors() has lines, as the unknown-class case
    // shows. Otherwise Reason is the first error line.
    EXPECT_EQ(load.Result == TfrxLoadResult::Loaded ? "" : GetParam().errors.front(), load.Reason);
    EXPECT_EQ(Errors(), GetParam().errors);
    EXPECT_EQ(Names(), GetParam().names);
    // The fixture's report name survives only in cases that keep the earlier report.
    EXPECT_EQ(report.ReportOptions.Name, GetParam().keepsPrevious ? "Hoja de prueba" : "");
}

// gtest parameter names allow only letters, digits and underscores, so each space becomes an
// underscore.
INSTANTIATE_TEST_SUITE_P(Templates, LoadingRejects, ::testing::ValuesIn(kBadTemplates), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

// Every cut and every damaged byte of a container, and every cut of the
// XML inside it, ends in errors or a load, never in a crash or a half
// state: the report always has its data page first.
TEST_F(Loading, SurvivesEveryCutAndEveryDamagedByte)
{
    const std::string packed = Gzip(kHandWritten);
    std::vector<std::string> inputs;
    // For each offset n: the first n bytes, from empty up to one byte short, and the whole
    // container with byte n inverted.
    for (std::size_t n = 0; n < packed.size(); ++n) {
        inputs.push_back(packed.substr(0, n));
        std::string damaged = packed;
        damaged[n] = static_cast<char>(damaged[n] ^ 0xFF);
        inputs.push_back(damaged);
    }
    // Every seventh prefix of the XML, packed into an intact container, covers XML cut inside a
    // valid container.
    for (std::size_t n = 0; n < kHandWritten.size(); n += 7)
        inputs.push_back(Gzip(kHandWritten.substr(0, n)));
    for (const std::string& bytes : inputs) {
        // Reloading the good template first gives every input the same full report to start from.
        Load(kHandWritten);
        Load(bytes);
        // ASSERT stops before the empty list would be indexed.
        ASSERT_FALSE(report.Objects().empty());
        EXPECT_NE(dynamic_cast<TfrxDataPage*>(report.Objects()[0]), nullptr);
    }
}

// simReThrow raises an Exception whose text is a fixed prefix line followed by the error.
// simMessageBoxes writes the same prefix and each error line to stderr. simSilent prints nothing
// and leaves the error only in Errors().
TEST_F(Loading, TheSilentModeDecidesHowErrorsAreReported)
{
    const std::string notXml = "no template";
    report.EngineOptions.NewSilentMode = simReThrow;
    try {
        Load(notXml);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Ha ocurrido el siguiente error:\r\nInvalid file format");
    }
    report.EngineOptions.NewSilentMode = simMessageBoxes;
    ::testing::internal::CaptureStderr();
    // Two unknown classes followed by trailing text after the root: only the two class errors
    // appear, joined by CR LF.
    Load(Template("<TfrxGadgetView/><TfrxWidgetView/>", "") + "x");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Ha ocurrido el siguiente error:\r\nClase no encontrada TfrxGadgetView\r\n"
              "Clase no encontrada TfrxWidgetView\n");
    report.EngineOptions.NewSilentMode = simSilent;
    ::testing::internal::CaptureStderr();
    Load(notXml);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid file format"});
}

// With no compressor class registered, the container is not recognised and reads as an invalid
// file format.
TEST(LoadingWithoutCompressor, TakesAContainerForAnythingElse)
{
    ASSERT_EQ(CompressorClass(), nullptr);
    TfrxReport report(nullptr);
    report.EngineOptions.NewSilentMode = simSilent;
    std::istringstream in(Gzip(kHandWritten));
    report.LoadTemplateFromStream(in);
    EXPECT_EQ(report.Errors().Lines(), std::vector<std::string>{"Invalid file format"});
}

// Saving writes the password scrambled but leaves the report's own copy plain. Loading it back
// outside thread-safe mode cancels the password dialog and gives NeedsPassword, an Invalid
// password error, an empty report and an empty password.
TEST_F(Loading, APasswordIsKeptScrambledAndItsDialogCancelled)
{
    Load(kHandWritten);
    report.ReportOptions.Password = "abc";
    const std::string saved = Saved();
    EXPECT_NE(saved.find(" ReportOptions.Password=\"WXY\""), std::string::npos) << saved;
    EXPECT_EQ(report.ReportOptions.Password, "abc");

    EXPECT_EQ(Load(saved).Result, TfrxLoadResult::NeedsPassword);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid password"});
    EXPECT_EQ(Names(), std::vector<std::string>{});
    EXPECT_EQ(report.ReportOptions.Password, "");

    // No dialog at all in thread-safe mode: the password is only unscrambled.
    report.EngineOptions.ThreadSafeMode = true;
    Load(saved);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(report.ReportOptions.Password, "abc");
    EXPECT_EQ(Names(), kHandWrittenNames);
}

// LoadFromFile returns false for a missing file and empties the report and its file name. With the
// second argument true it throws instead, naming the path and the system's reason. A compressed
// file save reads back through LoadFromFile with no errors and records the file name.
TEST_F(Loading, LoadFromFileTellsWhetherTheFileExisted)
{
    const test::TempFolder folder("report-loading");
    const std::string missing = (folder.Path() / "missing.fr3").string();
    Load(kHandWritten);
    EXPECT_FALSE(report.LoadFromFile(missing));
    EXPECT_EQ(Names(), std::vector<std::string>{});
    EXPECT_EQ(report.FileName(), "");
    try {
        report.LoadFromFile(missing, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + missing + "\". No such file or directory");
    }

    const std::string file = (folder.Path() / "saved.fr3").string();
    // The temporary stream lives until the end of the full expression, which covers the whole
    // load.
    report.LoadTemplateFromStream(*std::make_unique<std::istringstream>(kHandWritten));
    report.ReportOptions.Compressed = true;
    report.SaveTemplateToFile(file);
    EXPECT_EQ(test::ReadFileBytes(file).substr(0, 2), "\x1F\x8B");
    TfrxReport other(nullptr);
    EXPECT_TRUE(other.LoadFromFile(file));
    EXPECT_EQ(other.FileName(), file);
    EXPECT_EQ(other.Errors().Count(), 0u);
    EXPECT_EQ(other.AllObjects().size(), kHandWrittenNames.size());
}

// The demo order template shipped in the source tree must load without errors.
TEST_F(Loading, TheDemoOrderTemplateLoadsCleanly)
{
    std::ifstream in(ORVANTA_SOURCE_DIR "/templates/pedido.xml", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    report.LoadTemplateFromStream(in);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_NE(report.FindObject("MasterData1"), nullptr);
}

} // namespace
} // namespace orv
