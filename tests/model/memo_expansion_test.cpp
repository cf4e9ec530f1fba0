// What a memo prints for a record: its bracketed expressions evaluated and
// formatted (display formats, inline formats, their separators), data-field
// memos, HideZeros, SuppressRepeated, highlights, tag strings and
// hyperlinks, with the Spanish settings pinned.
#include "data/UserDataSet.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/ReportScript.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/DateTimeFormat.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "script/ExpressionCache.h"

#include <gtest/gtest.h>

#include <optional>

namespace orv::test {
namespace {

// A report with one memo on a band and a dataset D whose field V gives
// whatever the test puts in `current`.
class MemoExpansionTest : public testing::Test {
protected:
    // Each test starts from one memo named Memo1 on a master band. data is appended to the
    // report's dataset list so that expressions can name it D, and the handler ignores the field
    // name, so any field of D yields `current`.
    MemoExpansionTest()
    {
        data.SetName("dsData");
        data.SetUserName("D");
        data.Fields.Add("V");
        data.OnGetValue.Handler = [this](const std::string&, Value& v) { v = current; };
        report.Datasets.AppendDataset(&data);
        // A Null field stays Null, so that its printing can be seen.
        report.EngineOptions.ConvertNulls = false;
        auto* page = new TfrxReportPage(&report);
        band = new TfrxMasterData(page);
        memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
    }

    // One output of the memo for a record whose field V is `value`: the
    // text it prints, lines joined by CR LF.
    std::string Print(const Value& value)
    {
        // The steps follow one engine output: BeforeOutput, FetchData, read, AfterOutput. The text
        // must be read before AfterOutput, because that call puts the template text back, as the
        // main test checks.
        current = value;
        memo->BeforeOutput();
        memo->FetchData();
        const std::string printed = Shown();
        memo->AfterOutput();
        return printed;
    }

    std::string Shown() const
    {
        // Each stored line ends in CR LF, so one trailing pair is removed. The conversion to
        // Windows-1252 lets tests compare with narrow literals holding accented bytes.
        std::string text = Utf16ToCp1252(memo->Text());
        return text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text;
    }

    TfrxFormat& AddFormat(TfrxFormatKind kind, const char* formatStr)
    {
        // Appends rather than replaces, since a memo with several formats hands them to its
        // expressions in order.
        TfrxFormat& f = memo->Formats.Add();
        f.Kind = kind;
        f.FormatStr = formatStr;
        return f;
    }

    // Declared first, so the Spanish settings (comma decimal, point grouping) are in force for
    // everything built after them and last as long as the fixture.
    ScopedFormatSettings spanish{"es_ES"};
    // Declared before the report, so the dataset outlives it.
    TfrxUserDataSet data{nullptr};
    TfrxReport report{nullptr};
    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
    Value current = Value::Null();
};

constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;

const Value kNull = Value::Null();
const Value kMarch5{DateTime{EncodeDate(2024, 3, 5)}};

// An empty decimal or thousand separator means the settings' own. delimiters holds the opening and
// closing marks split at the comma, so "[" alone leaves the closing mark empty and ",]" the
// opening one.
struct PrintCase {
    const char* label;
    const char* text;
    Value value;
    const char* printed;
    TfrxFormatKind kind = fkText;
    const char* formatStr = "";
    const char* decimal = "";
    const char* thousand = "";
    bool hideZeros = false;
    const char* delimiters = "[,]";
    bool dataField = false;
};

// For example, %5d pads 42 to five characters, "   42", while 1e30 lies outside the integer range
// and prints without format. An inline #n format uses the settings' comma when its string has one,
// and a point in it becomes the decimal mark.
const PrintCase kPrintCases[] = {
    {"fixed_two_decimals", "[D.\"V\"]", Value(1234.5), "1234,50", fkNumeric, "%2.2f"},
    {"fixed_zero", "[D.\"V\"]", Value(0.0), "0,00", fkNumeric, "%2.2f"},
    {"fixed_null_prints_nothing", "[D.\"V\"]", kNull, "", fkNumeric, "%2.2f"},
    // Decimal ties round away from zero on the decimal text: 2.675 is stored
    // as 2.67499999..., yet shows as 2,68.
    {"tie_exact_in_binary", "[D.\"V\"]", Value(0.125), "0,13", fkNumeric, "%2.2f"},
    {"tie_stored_below", "[D.\"V\"]", Value(2.675), "2,68", fkNumeric, "%2.2f"},
    {"tie_in_picture", "[D.\"V\"]", Value(2.675), "2,68", fkNumeric, "#,##0.00"},
    {"picture_with_settings_separators", "[D.\"V\"]", Value(1234.5), "1.234,50", fkNumeric, "#,##0.00"},
    {"picture_with_swapped_separators", "[D.\"V\"]", Value(1234.5), "1,234.50", fkNumeric, "#,##0.00", ".", ","},
    {"format_own_decimal_separator", "[D.\"V\"]", Value(1234.5), "1234.50", fkNumeric, "%2.2f", "."},
    {"inline_comma_is_the_settings_one", "[D.\"V\" #n%2,2f]", Value(1234.5), "1234,50"},
    {"inline_point_replaces_the_comma", "Total: [D.\"V\" #n%2.2f] EUR", Value(1234.5), "Total: 1234.50 EUR"},
    {"inline_date", "[D.\"V\" #ddd.mm.yyyy]", kMarch5, "05.03.2024"},
    {"inline_not_taken_before_parenthesis", "[Copy('a #b', 1, 3)]", kNull, "a #"},
    {"empty_numeric_format_prints_plainly", "[D.\"V\"]", Value(1234.5), "1234,5", fkNumeric, ""},
    {"integer_directive", "[D.\"V\"]", Value(std::int32_t{42}), "   42", fkNumeric, "%5d"},
    {"integer_directive_out_of_range_prints_plainly", "[D.\"V\"]", Value(1e30), "1E30", fkNumeric, "%d"},
    {"text_directive_with_a_number_prints_plainly", "[D.\"V\"]", Value(1234.5), "1234,5", fkNumeric, "%s"},
    {"n_is_a_number_with_grouping", "[D.\"V\"]", Value(1234.5), "1.234,50", fkNumeric, "%n"},
    {"text_that_is_no_number_prints_plainly", "[D.\"V\"]", Value("abc"), "abc", fkNumeric, "%2.2f"},
    {"hide_zeros_number", "[D.\"V\"]", Value(0.0), "", fkNumeric, "%2.2f", "", "", true},
    {"hide_zeros_keeps_text_zero", "[D.\"V\"]", Value("0"), "0", fkText, "", "", "", true},
    {"boolean_true", "[D.\"V\"]", Value(true), "S\xED", fkBoolean, "S\xED,No"},
    {"boolean_false", "[D.\"V\"]", Value(false), "No", fkBoolean, "S\xED,No"},
    {"date_with_points", "[D.\"V\"]", kMarch5, "05.03.2024", fkDateTime, "dd.mm.yyyy"},
    {"date_with_names", "[D.\"V\"]", kMarch5, "martes 5 de marzo", fkDateTime, "dddd d 'de' mmmm"},
    {"text_kind_plain_float", "[D.\"V\"]", Value(1234.5), "1234,5"},
    {"text_around_expressions", "Pedido n\xBA [D.\"V\"] de [1 + 2]", Value(std::int32_t{77}), "Pedido n\xBA 77 de 3"},
    {"brackets_in_quotes_do_not_count", "[IIF(<D.\"V\"> > 0, 'a]b', 'c')]", Value(1.0), "a]b"},
    {"nested_brackets", "[<D.\"V\"> in [1, 2]]", Value(std::int32_t{2}), "True"},
    {"total_pages_left_for_the_export", "[totalpages#] / [TotalPages#]", kNull, "[TotalPages#] / [TotalPages#]",
     fkNumeric, "%2.2f"},
    {"own_delimiters", "<%D.\"V\"%> [x]", Value(1234.5), "1234,50 [x]", fkNumeric, "%2.2f", "", "", false, "<%,%>"},
    {"empty_close_delimiter_means_no_expressions", "[D.\"V\"]", Value(1.0), "[D.\"V\"]", fkText, "", "", "", false,
     "["},
    {"empty_open_delimiter_means_no_expressions", "[D.\"V\"]", Value(1.0), "[D.\"V\"]", fkText, "", "", "", false,
     ",]"},
    {"data_field_text_is_the_display_text", "ignored", Value(1234.5), "1234,5", fkText, "", "", "", false, "[,]", true},
    {"data_field_formatted", "ignored", Value(1234.5), "1234,50", fkNumeric, "%2.2f", "", "", false, "[,]", true},
    {"data_field_hidden_zero", "ignored", Value(std::int32_t{0}), "", fkText, "", "", "", true, "[,]", true},
};

TEST_F(MemoExpansionTest, PrintsEachValueByItsFormat)
{
    // Every setting is reset at the top of each pass, so no case inherits anything from the one
    // before.
    for (const PrintCase& c : kPrintCases) {
        memo->Formats.Clear();
        TfrxFormat& f = AddFormat(c.kind, c.formatStr);
        f.DecimalSeparator = c.decimal;
        f.ThousandSeparator = c.thousand;
        memo->HideZeros = c.hideZeros;
        memo->ExpressionDelimiters = c.delimiters;
        // A data-field memo takes its output from DataSet and DataField and ignores its own text.
        memo->SetDataSet(c.dataField ? &data : nullptr);
        memo->DataField = c.dataField ? "V" : "";
        memo->SetAnsiText(c.text);
        EXPECT_EQ(Print(c.value), c.printed) << c.label;
        if (!c.dataField) {
            EXPECT_EQ(Shown(), c.text) << c.label << ": the template text is back after the output";
        }
    }
}

// A dataset whose field N is a blob of two lines.
class BlobDataSet : public TfrxUserDataSet {
public:
    using TfrxUserDataSet::CopyBlobTo;
    using TfrxUserDataSet::TfrxUserDataSet;
    bool IsBlobField(std::string_view field) override { return field == "N"; }
    // Overriding one CopyBlobTo would hide the base class's other overloads, and the using
    // declaration above keeps them visible. The blob always holds the same two lines.
    void CopyBlobTo(std::string_view, TWideStrings& target) override { target.SetText(u"primera\r\nsegunda"); }
};

TEST_F(MemoExpansionTest, ADataFieldMemoOverABlobTakesItsLines)
{
    BlobDataSet notes(nullptr);
    notes.SetUserName("Notas");
    report.Datasets.AppendDataset(&notes);
    memo->SetDataSet(&notes);
    memo->DataField = "N";
    memo->SetAnsiText("[no se expande]");
    // The bracketed text is not expanded: the blob's two lines print joined by CR LF.
    EXPECT_EQ(Print(Value::Null()), "primera\r\nsegunda");
}

TEST_F(MemoExpansionTest, ExpressionsTakeTheFormatsInOrderAndTheLastOneAfterwards)
{
    // Formats go to expressions by position: the first expression gets the numeric format, the
    // second the date format, and the third, having none of its own, reuses the last.
    AddFormat(fkNumeric, "%2.2f");
    AddFormat(fkDateTime, "dd.mm.yyyy");
    memo->SetAnsiText("[D.\"V\"] / [EncodeDate(2024, 3, 5)] / [EncodeDate(2024, 3, 6)]");
    EXPECT_EQ(Print(Value(1234.5)), "1234,50 / 05.03.2024 / 06.03.2024");
}

TEST_F(MemoExpansionTest, ARepeatedTextPrintsOnceUntilTheEngineForgetsIt)
{
    // With SuppressRepeated, a text equal to the previous output prints as empty; the memo keeps
    // that output in PreviousText.
    memo->SuppressRepeated = true;
    memo->SetAnsiText("[D.\"V\"]");
    std::vector<std::string> printed;
    for (const char* v : {"A", "A", "B", "B"})
        printed.push_back(Print(Value(v)));
    EXPECT_EQ(printed, (std::vector<std::string>{"A", "", "B", ""}));
    // Setting PreviousText to Null makes the next "B" count as new.
    memo->PreviousText = Value::Null(); // a new page, group or data band
    EXPECT_EQ(Print(Value("B")), "B");
}

TEST_F(MemoExpansionTest, TheFirstHighlightThatHoldsChangesTheLookUntilTheOutputIsOver)
{
    TfrxHighlight& negative = memo->Highlights.Add();
    negative.Condition = "<D.\"V\"> < 0";
    negative.Font.SetColor(clRed);
    negative.Font.SetStyle(TFontStyles{fsBold});
    negative.FillSlot.SetColor(clYellow);
    // This second highlight has the same condition but would hide the memo; it is not applied
    // because the first match ends the search.
    TfrxHighlight& never = memo->Highlights.Add();
    never.Condition = "<D.\"V\"> < 0";
    never.Visible = false;
    memo->SetAnsiText("[D.\"V\"]");

    current = Value(-5.0);
    memo->BeforeOutput();
    memo->FetchData();
    EXPECT_EQ(memo->Font().Color(), clRed);
    EXPECT_TRUE(memo->Font().Style().Has(fsBold));
    EXPECT_EQ(memo->Color(), clYellow);
    EXPECT_TRUE(memo->Visible) << "a later highlight is not looked at";
    // AfterOutput undoes the highlight: black font without bold, ParentFont again and a
    // transparent fill.
    memo->AfterOutput();
    EXPECT_EQ(memo->Font().Color(), clBlack);
    EXPECT_FALSE(memo->Font().Style().Has(fsBold));
    EXPECT_TRUE(memo->ParentFont());
    EXPECT_EQ(memo->Color(), clTransparent);

    // A value that fails the condition leaves the default look.
    current = Value(5.0);
    memo->BeforeOutput();
    memo->FetchData();
    EXPECT_EQ(memo->Font().Color(), clBlack);
    EXPECT_EQ(memo->Color(), clTransparent);
    memo->AfterOutput();
}

TEST_F(MemoExpansionTest, TheScriptSeesTheLastValueAsValue)
{
    memo->SetAnsiText("[<D.\"V\"> * 2]");
    // The result of the last expression stays in the memo's Value and is what the script name
    // Value returns.
    Print(Value(std::int32_t{21}));
    EXPECT_TRUE(VarSame(memo->Value, Value(std::int32_t{42})));
    EXPECT_TRUE(VarSame(report.Calc("Value"), Value(std::int32_t{42})));
}

TEST_F(MemoExpansionTest, AFailingExpressionIsReportedOnceWithTheMemosName)
{
    memo->SetAnsiText("[Nothing + 1]");
    // The same failure on three records throws each time, with the memo's name in front. The
    // report's error list keeps a single copy because it holds no duplicates.
    for (int record = 0; record < 3; ++record) {
        memo->BeforeOutput();
        try {
            memo->FetchData();
            ADD_FAILURE() << "the expression cannot be evaluated";
        } catch (const ECalcError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Memo1: ")) << e.what();
        }
        memo->AfterOutput();
    }
    ASSERT_EQ(report.Errors().Count(), 1u);
    EXPECT_EQ(report.Errors()[0],
              "Memo1: Error en la expresi\xF3n 'Nothing + 1': Identificador no declarado: 'Nothing'");
}

struct PlaceholderCase {
    const char* text;
    bool allowExpressions;
    const char* exported;
};

// What the export makes of a prepared memo: the page count and the name of
// copy 1 (from the global variable CopyName1, empty without it).
TEST_F(MemoExpansionTest, TheExportFillsThePlaceholdersThatPreparationLeft)
{
    // ReplacePlaceholders(12, 1) fills in 12 pages and the name of copy 1, matching names without
    // letter case. TotalPages without # is left alone, and nothing changes when expressions are
    // off or the bracket is never closed.
    const PlaceholderCase cases[] = {
        {"[TotalPages#]", true, "12"},
        {"[totalpages#]/[TotalPages#] [TotalPages]", true, "12/12 [TotalPages]"},
        {"[CopyName#]: [COPYNAME#]", true, "Copia 1: Copia 1"},
        {"[TotalPages#]", false, "[TotalPages#]"},
        {"[TotalPages#", true, "[TotalPages#"},
    };
    // Global variables outlive the test, so CopyName1 is deleted again below to keep other tests
    // unaffected.
    frxGlobalVariables().Set("CopyName1", Value("Copia 1"));
    for (const PlaceholderCase& c : cases) {
        memo->SetAnsiText(c.text);
        memo->AllowExpressions = c.allowExpressions;
        memo->ReplacePlaceholders(12, 1);
        EXPECT_EQ(Shown(), c.exported) << c.text;
    }
    frxGlobalVariables().Delete(static_cast<std::size_t>(frxGlobalVariables().IndexOf("CopyName1")));
    // Without CopyName1, the placeholder becomes empty text.
    memo->SetAnsiText("<[CopyName#]>");
    memo->AllowExpressions = true;
    memo->ReplacePlaceholders(12, 1);
    EXPECT_EQ(Shown(), "<>");
}

struct ScriptQuoting {
    const char* language;
    const char* expected;
};

TEST_F(MemoExpansionTest, TagStringAndHyperlinkAreFilledAndPutBack)
{
    // The tag string and the hyperlink value are expanded like the text, with the field's quotes
    // inserted as they are, and AfterOutput puts both templates back.
    memo->TagStr = "id=[<D.\"V\">]";
    memo->Hyperlink.Value = "#[1 + 1]";
    current = Value("O'Neil \"Jr\"");
    memo->BeforeOutput();
    memo->FetchData();
    EXPECT_EQ(memo->TagStr, "id=O'Neil \"Jr\"");
    EXPECT_EQ(memo->Hyperlink.Value, "#2");
    memo->AfterOutput();
    EXPECT_EQ(memo->TagStr, "id=[<D.\"V\">]");
    EXPECT_EQ(memo->Hyperlink.Value, "#[1 + 1]");

    // A hyperlink expression's text comes as a literal of the script language.
    memo->Hyperlink.Expression = "<D.\"V\">";
    // Pascal wraps the text in single quotes and doubles the inner one, while C++ wraps it in
    // double quotes and escapes the inner ones with backslashes.
    for (const ScriptQuoting& q :
         {ScriptQuoting{"PascalScript", "'O''Neil \"Jr\"'"}, ScriptQuoting{"C++Script", "\"O'Neil \\\"Jr\\\"\""}}) {
        // The quoting follows report.ScriptLanguage as it stands when FetchData runs.
        report.ScriptLanguage = q.language;
        memo->BeforeOutput();
        memo->FetchData();
        EXPECT_EQ(memo->Hyperlink.Value, q.expected) << q.language;
        memo->AfterOutput();
    }
}

} // namespace
} // namespace orv::test
