// report-tool render run as a process over a small template and JSON rows:
// the prepared document it writes, and the inputs it refuses.
#include "PreparedPages.h"

#include "model/Report.h"
#include "support/ReportTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>

namespace orv::test {
namespace {

// A header, one row per line, a footer; 100 mm high pages without margins.
const char* kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="5.1.12">
  <Datasets><item DataSetName="Lines"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="200" PaperHeight="100" PaperSize="256">
    <TfrxHeader Name="Head" Height="20" Left="0" Top="0" Width="755" ReprintOnNewPage="True"/>
    <TfrxMasterData Name="Row" Height="100" Left="0" Top="30" Width="755" DataSetName="Lines" RowCount="0">
      <TfrxMemoView Name="Cell" Left="0" Top="0" Width="100" Height="20" Text="row"/>
    </TfrxMasterData>
    <TfrxFooter Name="Foot" Height="20" Left="0" Top="140" Width="755"/>
  </TfrxReportPage>
</TfrxReport>)";

class RenderTest : public testing::Test {
protected:
    // Each test gets its own temporary folder holding the template and a four-row data file.
    RenderTest()
    {
        Write("report.xml", kTemplate);
        Write("rows.json", R"({"Lines": [{"N": 1}, {"N": 2}, {"N": 3}, {"N": 4}]})");
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        // Binary mode writes the bytes as given, with no line-ending translation.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Path(const std::string& name) const { return (FFolder.Path() / name).string(); }

    // Members are built before the constructor body runs, so the folder exists by the time the
    // constructor writes into it.
    TempFolder FFolder{"render-test"};
};

TEST_F(RenderTest, WritesThePreparedDocument)
{
    const ProcessResult r =
        RunReportTool({"render", Path("report.xml"), "--data", Path("rows.json"), "--prepared", Path("out.xml")});
    // Exit code 0 means the run succeeded. The tool prints the page count on standard output.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 pages\n");
    EXPECT_EQ(r.err, "");
    TfrxReport report(nullptr);
    // Silent mode is set on the report used to read the prepared file back.
    report.EngineOptions.NewSilentMode = simSilent;
    ASSERT_TRUE(report.PreviewPages().ReadPreparedFile(Path("out.xml")));
    // A "|" marks the start of each page, then each named band is listed as name@top. Unnamed
    // bands are skipped.
    std::vector<std::string> placed;
    for (const RecordedPage& page : ReadPages(report.PreviewPages())) {
        placed.push_back("|");
        for (const RecordedBand& b : page.bands)
            if (!b.name.empty())
                placed.push_back(b.name + "@" + Number(b.top));
    }
    // Three rows of 100 fit the 377.953 px; the header comes again over the fourth.
    EXPECT_EQ(placed, (std::vector<std::string>{"|", "Head@0", "Row@20", "Row@120", "Row@220", "|", "Head@0", "Row@20",
                                                "Foot@120"}));
}

// Pages spilled to a temporary file come back whole: the prepared document
// is the same with a small file cache as without.
TEST_F(RenderTest, AFileCacheGivesTheSamePreparedDocument)
{
    std::string rows = R"({"Lines": [)";
    // 30000 rows, at three per page, make 10000 pages.
    for (int i = 0; i < 30000; ++i)
        rows += (i ? ", " : "") + std::string(R"({"N": )") + std::to_string(i) + "}";
    Write("many.json", rows + "]}");
    // An empty cache text gives a run without --file-cache. "1" gives a run with a one-megabyte
    // cache.
    for (const char* cache : {"", "1"}) {
        std::vector<std::string> args = {"render",     Path("report.xml"),
                                         "--data",     Path("many.json"),
                                         "--prepared", Path(*cache ? "cached.xml" : "plain.xml")};
        if (*cache)
            args.insert(args.end(), {"--file-cache", cache});
        const ProcessResult r = RunReportTool(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "10000 pages\n");
    }
    std::ifstream plain(Path("plain.xml"), std::ios::binary), cached(Path("cached.xml"), std::ios::binary);
    // The four-iterator std::equal also compares lengths, so the two files must match byte for
    // byte.
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(plain), {}, std::istreambuf_iterator<char>(cached), {}));
    const ProcessResult bad =
        RunReportTool({"render", Path("report.xml"), "--data", Path("many.json"), "--file-cache", "0"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "report-tool: render: --file-cache takes a whole number of megabytes, 1 or more, not '0'\n");
}

// Numbers and dates follow the process locale, with our own record of it.
TEST_F(RenderTest, TheProcessLocalePicksTheFormats)
{
    // The memo's entities decode to the expression [<Lines."N"> / 4]. The first row's N of 1 gives
    // 0.25.
    Write("amount.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="5.1.12">
  <TfrxReportPage Name="Page1">
    <TfrxReportTitle Name="Title" Height="20" Left="0" Top="0" Width="755">
      <TfrxMemoView Name="Amount" Left="0" Top="0" Width="200" Height="20" Text="[&#60;Lines.&#34;N&#34;&#62; / 4]"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)");
    // LC_ALL is set in this process before each run so the started tool inherits it. The earlier
    // value is put back afterwards, or the variable is removed if it was not set.
    const char* saved = std::getenv("LC_ALL");
    const std::string previous = saved ? saved : "";
    for (const auto& [locale, text] : {std::pair{"es_ES.UTF-8", "0,25"}, std::pair{"C", "0.25"}}) {
        setenv("LC_ALL", locale, 1);
        const ProcessResult r =
            RunReportTool({"render", Path("amount.xml"), "--data", Path("rows.json"), "--prepared", Path("a.xml")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        TfrxReport report(nullptr);
        ASSERT_TRUE(report.PreviewPages().ReadPreparedFile(Path("a.xml")));
        EXPECT_EQ(ReadPages(report.PreviewPages()).at(0).bands.at(0).views.at(0).text, text) << locale;
    }
    if (saved)
        setenv("LC_ALL", previous.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// The template's script: the main block sets a counter up once, the row
// band's handler counts and rewrites the row's memo; a handler that fails
// ends the run with its name and place.
TEST_F(RenderTest, TheTemplatesScriptRunsItsMainBlockAndBandHandlers)
{
    // The row band's handler adds STEP to the counter.
    const auto templateWith = [](const std::string& step) {
        // The script sits inside an XML attribute, so its line breaks are CR LF entities. STEP is
        // swapped for the given text below.
        std::string script = "var Counter, Zero: Integer;&#13;&#10;"
                             "procedure RowOnBeforePrint(Sender: TfrxComponent);&#13;&#10;"
                             "begin&#13;&#10;"
                             "  Counter := Counter + STEP;&#13;&#10;"
                             "  Cell.Text := 'Line ' + IntToStr(Counter)&#13;&#10;"
                             "end;&#13;&#10;"
                             "begin&#13;&#10;  Counter := 10&#13;&#10;end.";
        script.replace(script.find("STEP"), 4, step);
        std::string text = kTemplate;
        const std::string head = "<TfrxReport Version=\"5.1.12\"";
        // The script language and text become attributes of the root element, placed right after
        // its version.
        text.insert(text.find(head) + head.size(),
                    " ScriptLanguage=\"PascalScript\" ScriptText.Text=\"" + script + "\"");
        // "DataSetName="Lines" RowCount" occurs only on the master data band, not on the Datasets
        // item, so the handler is attached to the row band alone.
        text.insert(text.find("DataSetName=\"Lines\" RowCount"), "OnBeforePrint=\"RowOnBeforePrint\" ");
        return text;
    };
    Write("scripted.xml", templateWith("1"));
    const ProcessResult r =
        RunReportTool({"render", Path("scripted.xml"), "--data", Path("rows.json"), "--prepared", Path("out.xml")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    TfrxReport report(nullptr);
    ASSERT_TRUE(report.PreviewPages().ReadPreparedFile(Path("out.xml")));
    std::vector<std::string> cells;
    for (const RecordedPage& page : ReadPages(report.PreviewPages()))
        for (const RecordedBand& b : page.bands)
            for (const RecordedView& v : b.views)
                if (v.name == "Cell")
                    cells.push_back(v.text);
    // The main block sets Counter to 10, and each of the four rows adds 1 before writing its cell.
    EXPECT_EQ(cells, (std::vector<std::string>{"Line 11", "Line 12", "Line 13", "Line 14"}));

    Write("failing.xml", templateWith("1 div Zero"));
    const ProcessResult failed =
        RunReportTool({"render", Path("failing.xml"), "--data", Path("rows.json"), "--prepared", Path("bad.xml")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Error en RowOnBeforePrint (4:3): Division by zero\n");
}

TEST_F(RenderTest, RefusesBadInputAndWritesNothing)
{
    const struct {
        const char* json; // nullptr: no data file at all
        int exitCode;
        std::string err;
    } cases[] = {
        {nullptr, 2, "report-tool: render: {data}: Cannot open file \"{data}\". No such file or directory\n"},
        {R"({"Lines": [{"N": 1}, ]})", 2,
         "report-tool: render: {data}: parse error at line 1, column 22: syntax error while parsing value - "
         "unexpected ']'; expected '[', '{', or a literal\n"},
        {R"({"Lines": [1, 2]})", 2, "report-tool: render: {data}: Lines[0] is not an object\n"},
        {R"([{"N": 1}])", 2, "report-tool: render: {data}: the document is not an object of datasets\n"},
        // The template's dataset is not among the data: the preparation says so.
        {R"({"Other": []})", 1, "El Dataset \"Lines\" no existe\n"},
    };
    for (const auto& c : cases) {
        const std::string data = Path("data.json");
        // The previous case's file is removed, so the case without JSON really has no data file.
        std::filesystem::remove(data);
        if (c.json)
            Write("data.json", c.json);
        const ProcessResult r =
            RunReportTool({"render", Path("report.xml"), "--data", data, "--prepared", Path("out.xml")});
        std::string err = c.err;
        // Every {data} in the expected text is replaced with the real path of the data file.
        for (std::size_t at; (at = err.find("{data}")) != std::string::npos;)
            err.replace(at, 6, data);
        EXPECT_EQ(r.exitCode, c.exitCode) << err;
        EXPECT_EQ(r.err, err);
        // No refused run may leave a prepared document behind.
        EXPECT_FALSE(std::filesystem::exists(Path("out.xml"))) << err;
    }
    const ProcessResult unknown = RunReportTool({"render", "--colour", Path("report.xml")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "report-tool: render: unknown option '--colour'\n");
    // A render without --data is refused with a pointer to the command's help.
    const ProcessResult none = RunReportTool({"render", Path("report.xml")});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err, "report-tool: render: no --data FILE.json given; 'report-tool render --help' describes the "
                        "command\n");
}

} // namespace
} // namespace orv::test
