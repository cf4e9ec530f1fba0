// Expressions evaluated by an empty report: every operator family and every
// function of the library, the error texts, and what Calc adds around the
// compiled expression (names, variables, the cache, the error list).
#include "model/Report.h"

#include "data/UserDataSet.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Views.h"
#include "platform/FormatSettings.h"
#include "platform/ValueBudget.h"
#include "script/ExpressionCache.h"
#include "script/FunctionLibrary.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace orv {
namespace {

// Fixture with an empty report under es_ES settings, so expected texts use the decimal comma and
// dd/mm/yyyy dates.
class EvaluatorTest : public testing::Test {
protected:
    // The kind and text of a value, as report-tool calc prints them.
    static std::string Shown(const Value& v)
    {
        // Array elements are joined with commas, so an array of three empty values prints as
        // "Array [,,]".
        if (v.Kind() == ValueKind::Array) {
            std::string r;
            for (std::size_t i = 0; i < v.AsArray().size(); ++i)
                r += (i == 0 ? "" : ",") + VarToStr(v.AsArray()[i]);
            return std::string("Array [") + r + "]";
        }
        return std::string(ValueKindName(v.Kind())) + " " + VarToStr(v);
    }

    // The message Calc fails with, or "(no error)".
    std::string ErrorOf(const std::string& text)
    {
        // Only ECalcError is caught; other exception types escape to the caller.
        try {
            report.Calc(text);
        } catch (const ECalcError& e) {
            return e.what();
        }
        return "(no error)";
    }

    ScopedFormatSettings spanish{"es_ES"};
    TfrxReport report{nullptr};
};

// A row of the expression table: the text given to Calc and the expected Shown form.
struct ExprCase {
    const char* text;
    const char* shown; // kind, a blank, the text
};

// One row per operator family and per library function.
const ExprCase kExpressions[] = {
    // arithmetic and grouping
    {"1 + 2 * 3", "Int32 7"},
    {"(1 + 2) * 3", "Int32 9"},
    {"-2 * 3", "Int32 -6"},
    {"10 - 4 - 3", "Int32 3"},
    {"7 / 2", "Double 3,5"},
    {"6 / 2", "Double 3"},
    {"7 div 2", "Int32 3"},
    {"7 mod 2", "Int32 1"},
    {"-7 mod 2", "Int32 -1"},
    {"1.5 + 1", "Double 2,5"},
    {"2147483647 + 1", "Int64 2147483648"},
    {"1.5e3", "Double 1500"},
    {"$FF", "Int32 255"},
    // texts
    {"'a' + 'b'", "String ab"},
    {"'It''s'", "String It's"},
    {"'a'#13#10'b' = 'a' + Chr(13) + Chr(10) + 'b'", "Boolean True"},
    // comparisons
    {"1 < 2", "Boolean True"},
    {"2 <= 2", "Boolean True"},
    {"3 >= 4", "Boolean False"},
    {"3 > 4", "Boolean False"},
    {"1 <> 1", "Boolean False"},
    {"'b' > 'a'", "Boolean True"},
    {"'a' = 'A'", "Boolean False"},
    {"1 = 1.0", "Boolean True"},
    {"Null = Null", "Boolean True"},
    {"Null + 1", "Null "},
    // logic and bits
    {"not (1 = 2)", "Boolean True"},
    {"not 5", "Int32 -6"},
    {"True and False", "Boolean False"},
    {"(1 = 2) or (2 = 2)", "Boolean True"},
    {"True xor True", "Boolean False"},
    {"6 and 3", "Int32 2"},
    {"6 or 3", "Int32 7"},
    {"6 xor 3", "Int32 5"},
    {"1 shl 4", "Int32 16"},
    {"256 shr 4", "Int32 16"},
    // in, is
    {"4 in [1, 3..5]", "Boolean True"},
    {"2 in [1, 3..5]", "Boolean False"},
    {"'b' in ['a', 'b']", "Boolean True"},
    {"Report is TfrxReport", "Boolean True"},
    {"Report is TfrxMemoView", "Boolean False"},
    // the library
    {"IntToStr(42)", "String 42"},
    {"FloatToStr(1.5)", "String 1,5"},
    {"DateToStr(45000)", "String 15/03/2023"},
    {"TimeToStr(0.5)", "String 12:00:00"},
    {"DateTimeToStr(45000.75)", "String 15/03/2023 18:00:00"},
    {"BoolToStr(True)", "String -1"},
    {"VarToStr(Null)", "String "},
    {"StrToInt(' -12')", "Int32 -12"},
    {"StrToInt64('9000000000')", "Int64 9000000000"},
    {"StrToFloat('2,5')", "Double 2,5"},
    {"StrToDate('15/03/2023')", "Double 45000"},
    {"StrToTime('06:00')", "Double 0,25"},
    {"StrToDateTime('15/03/2023 12:00')", "Double 45000,5"},
    {"StrToBool('true')", "Boolean True"},
    {"Format('%d-%s-%.2f', [5, 'x', 1.5])", "String 5-x-1,50"},
    {"FormatFloat('#,##0.00', 1234.5)", "String 1.234,50"},
    {"FormatDateTime('yyyy-mm-dd', 45000)", "String 2023-03-15"},
    {"FormatMaskText('000-000;0;_', '123456')", "String 123-456"},
    {"EncodeDate(2023, 3, 15)", "DateTime 15/03/2023"},
    {"EncodeTime(6, 30, 0, 0)", "DateTime 30/12/1899 6:30:00"},
    {"DayOfWeek(45000)", "Int32 4"},
    {"IsLeapYear(2024)", "Boolean True"},
    {"DaysInMonth(2023, 2)", "Int32 28"},
    {"Length('hola')", "Int32 4"},
    {"Length([1, 2, 3])", "Int32 3"},
    {"Copy('hola', 2, 2)", "String ol"},
    {"Pos('la', 'hola')", "Int32 3"},
    {"Uppercase('espa\xF1"
     "a')",
     "String ESPA\xD1"
     "A"},
    {"Lowercase('\xC1"
     "B')",
     "String \xE1"
     "b"},
    {"Trim('  x  ')", "String x"},
    {"NameCase('jUAN p\xC9REZ')", "String Juan P\xE9rez"},
    {"CompareText('abc', 'ABD') < 0", "Boolean True"},
    {"Chr(65)", "String A"},
    {"Ord('A')", "Int32 65"},
    {"Round(2.5)", "Int32 2"},
    {"Round(3.5)", "Int32 4"},
    {"Trunc(-2.7)", "Int32 -2"},
    {"Int(2.7)", "Double 2"},
    {"Frac(2.5)", "Double 0,5"},
    {"Sqrt(16)", "Double 4"},
    {"Abs(-3)", "Double 3"},
    {"Sin(0)", "Double 0"},
    {"Cos(0)", "Double 1"},
    {"ArcTan(0)", "Double 0"},
    {"Tan(0)", "Double 0"},
    {"Exp(0)", "Double 1"},
    {"Ln(1)", "Double 0"},
    {"Pi", "Double 3,14159265358979"},
    {"(Random >= 0) and (Random < 1)", "Boolean True"},
    {"Now - Date < 1", "Boolean True"},
    {"Time < 1", "Boolean True"},
    {"ValidInt('12')", "Boolean True"},
    {"ValidFloat('1,5')", "Boolean True"},
    {"ValidDate('31/02/2023')", "Boolean False"},
    {"ValidDate(EncodeDate(2023, 2, 28) + 0.5)", "Boolean True"},
    {"ExtractFilePath('C:\\dir\\a.txt')", "String C:\\dir\\"},
    {"VarType(1.5)", "Int32 5"},
    {"VarArrayCreate([0, 2], 12)", "Array [,,]"},
    {"DayOf(45000)", "Int32 15"},
    {"MonthOf(45000)", "Int32 3"},
    {"YearOf(45000)", "Int32 2023"},
    // report functions and names
    {"IIF(1 = 1, 'si', 'no')", "String si"},
    {"Get('Page#')", "Int32 0"},
    {"<Line#> + 1", "Int32 1"},
    {"Report.Calc('1 + 1')", "Int32 2"},
    {"Report.Name", "String "},
    {"frxGlobalVariables['nada']", "Null "},
    {"TfrxReport(Report) = Report", "Boolean True"},
};

TEST_F(EvaluatorTest, ExpressionsGiveTheirValues)
{
    // Some rows depend on conversions. -7 mod 2 keeps the sign of the dividend and gives -1, and
    // 2147483647 + 1 widens to Int64. not 5 flips every bit and gives -6. Round(2.5) rounds half
    // to even and gives 2, and BoolToStr(True) gives -1.
    for (const ExprCase& c : kExpressions) {
        Value v;
        try {
            v = report.Calc(c.text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
            // A case that throws is recorded and skipped, so one failure does not hide the rest.
            continue;
        }
        EXPECT_EQ(Shown(v), c.shown) << c.text;
    }
    // No row may leave an entry in the report's error list.
    EXPECT_EQ(report.Errors().Count(), 0u);
}

// Every function of the library must appear as a word in some table row, or in the list of
// procedures tested separately below.
TEST_F(EvaluatorTest, EveryLibraryFunctionIsCovered)
{
    std::set<std::string> named;
    for (const ExprCase& c : kExpressions) {
        std::string word;
        for (const char* p = c.text;; ++p) {
            // Cast to unsigned char because isalnum on a negative char is undefined, and the texts
            // hold bytes above 127.
            if (std::isalnum(static_cast<unsigned char>(*p))) {
                word += *p;
                continue;
            }
            // Any other character ends a word, so names with characters other than letters and
            // digits would never be collected.
            named.insert(word);
            word.clear();
            // The word before the terminator is inserted before the loop stops, so a name ending a
            // text is not lost.
            if (!*p)
                break;
        }
    }
    // Procedures change their arguments and are tried by LibraryProcedures.
    for (const char* p : {"DecodeDate", "DecodeTime", "Delete", "DeleteStr", "Insert", "SetLength", "Inc", "Dec",
                          "RaiseException", "ShowMessage", "Randomize", "CreateOleObject"})
        named.insert(p);
    for (const FunctionEntry& f : FunctionLibrary())
        EXPECT_TRUE(named.count(f.decl.name)) << f.decl.name;
}

// Procedures with by-reference parameters, called as a script would.
TEST_F(EvaluatorTest, LibraryProcedures)
{
    // The procedure works on a span over the vector's elements, so its writes land in the vector,
    // which is returned for inspection.
    auto call = [](const char* name, std::vector<Value> args) {
        CallArgs a{std::span<Value>(args)};
        FindLibraryFunction(name)->impl(a);
        return args;
    };
    // 45000 decodes to 15 March 2023, the same date DateToStr shows in the table.
    const std::vector<Value> date = call("DecodeDate", {Value(45000.0), {}, {}, {}});
    EXPECT_EQ(Shown(date[1]) + Shown(date[2]) + Shown(date[3]), "Int32 2023Int32 3Int32 15");
    // 0.75 of a day is 18:00:00, and index 4 holds the milliseconds, 0.
    const std::vector<Value> time = call("DecodeTime", {Value(0.75), {}, {}, {}, {}});
    EXPECT_EQ(Shown(time[1]) + Shown(time[4]), "Int32 18Int32 0");
    // Positions count from 1: deleting 3 characters from position 2 removes bcd.
    EXPECT_EQ(Shown(call("Delete", {Value("abcdef"), Value(2), Value(3)})[0]), "String aef");
    // Asking to remove 9 characters from position 5 removes only the 2 that remain.
    EXPECT_EQ(Shown(call("DeleteStr", {Value("abcdef"), Value(5), Value(9)})[0]), "String abcd");
    // The inserted text goes before position 2 of the second argument, which receives the result.
    EXPECT_EQ(Shown(call("Insert", {Value("XY"), Value("abc"), Value(2)})[1]), "String aXYbc");
    EXPECT_EQ(Shown(call("SetLength", {Value("abcdef"), Value(2)})[0]), "String ab");
    // SetLength also grows an array, here from 1 element to 3.
    EXPECT_EQ(call("SetLength", {Value(ValueArray{Value(1)}), Value(3)})[0].AsArray().size(), 3u);
    EXPECT_EQ(Shown(call("Inc", {Value(5), Value(1)})[0]), "Int32 6");
    EXPECT_EQ(Shown(call("Dec", {Value(5), Value(2)})[0]), "Int32 3");
    call("ShowMessage", {Value("nadie lo ve")});
    call("Randomize", {});
    EXPECT_EQ(test::MessageOf([&] { call("RaiseException", {Value("boom")}); }), "boom");
    try {
        // Any attempt to create an OLE object throws an Exception naming the requested class.
        call("CreateOleObject", {Value("Excel.Application")});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "No hay objetos OLE en esta plataforma: Excel.Application");
    }
}

TEST_F(EvaluatorTest, FaultsGiveTheirMessages)
{
    // Faults found while running give bare messages. Errors found while compiling are wrapped in a
    // prefix that quotes the text. 9223372036854775807 is the largest Int64, and Trunc(1e10)
    // exceeds the Int32 that Trunc returns.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 / 0", "Floating point division by zero"},
        {"0 / 0", "Invalid floating point operation"},
        {"1 div 0", "Division by zero"},
        {"1 mod 0", "Division by zero"},
        {"9223372036854775807 + 1", "Integer overflow"},
        {"Trunc(1e10)", "Integer overflow"},
        {"Exp(1000)", "Floating point overflow"},
        {"Sqrt(-1)", "Invalid floating point operation"},
        {"StrToInt('x')", "'x' is not a valid integer value"},
        {"<Page#> + 'a'", "Could not convert variant of type (String) into type (Double)"},
        {"'a' + 1", "Error en la expresi\xF3n ''a' + 1': Tipos incompatibles"},
        {"'a' * 2", "Error en la expresi\xF3n ''a' * 2': Tipos incompatibles"},
        {"True + 1", "Error en la expresi\xF3n 'True + 1': Tipos incompatibles"},
        {"Report - 1", "Error en la expresi\xF3n 'Report - 1': Tipos incompatibles"},
        {"1.5 div 2", "Error en la expresi\xF3n '1.5 div 2': Tipos incompatibles"},
        {"IntToStr(Report)", "Error en la expresi\xF3n 'IntToStr(Report)': Tipos incompatibles"},
        {"IntToStr('uno')", "Could not convert variant of type (String) into type (Integer)"},
        {"ShowMessage('x')", "Error en la expresi\xF3n 'ShowMessage('x')': Tipos incompatibles"},
        {"x + 1", "Error en la expresi\xF3n 'x + 1': Identificador no declarado: 'x'"},
        {"Report.Nada", "Error en la expresi\xF3n 'Report.Nada': Identificador no declarado: 'Nada'"},
        {"Copy('a')", "Error en la expresi\xF3n 'Copy('a')': Faltan par\xE1metros"},
        {"Pi(1)", "Error en la expresi\xF3n 'Pi(1)': Sobran par\xE1metros"},
        {"Inc(1)", "Error en la expresi\xF3n 'Inc(1)': El lado izquierdo no se puede asignar a"},
        {"1 +", "Error en la expresi\xF3n '1 +': Expression expected"},
        {"1; Result := 2", "Error en la expresi\xF3n '1; Result := 2': el texto no es una sola expresi\xF3n"},
        {"SUM(<Detalle.\"IMPORTE\">)", "SUM s\xF3lo se puede calcular mientras se prepara el informe"},
        {"Report.Calc('1 / 0')", "Error en expresi\xF3n de c\xE1lculo:Floating point division by zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(EvaluatorTest, FailuresGoToErrorsOnceWithTheObjectName)
{
    report.CurrentObjectName = "Memo1";
    EXPECT_EQ(ErrorOf("1 / 0"), "Memo1: Floating point division by zero");
    EXPECT_EQ(ErrorOf("1 / 0"), "Memo1: Floating point division by zero");
    // A failure inside a nested Calc is reported where it happened, once.
    report.Variables.Set("Malo", Value("1 div 0"));
    // The variable's text is evaluated as a nested expression, and its failure surfaces once, with
    // the object name prefixed once.
    EXPECT_EQ(ErrorOf("<Malo> + 1"), "Memo1: Division by zero");
    // Three failing calls leave two entries: the repeated message is stored once, and the later
    // division error sits at index 0, ahead of the earlier one.
    ASSERT_EQ(report.Errors().Count(), 2u);
    EXPECT_EQ(report.Errors()[0], "Memo1: Division by zero");
    EXPECT_EQ(report.Errors()[1], "Memo1: Floating point division by zero");
}

TEST_F(EvaluatorTest, IgnoreDevByZeroDropsOnlyTheFloatingDivision)
{
    report.EngineOptions.IgnoreDevByZero = true;
    // The option turns only a floating division by zero into Null with no error; div by zero still
    // throws and is recorded.
    EXPECT_TRUE(report.Calc("1 / 0").IsNull());
    EXPECT_EQ(ErrorOf("1 div 0"), "Division by zero");
    EXPECT_EQ(report.Errors().Count(), 1u);
}

TEST_F(EvaluatorTest, ReportAndGlobalVariables)
{
    report.Variables.Set("Suma", Value("2 + 3"));
    report.Variables.Set("Lineas", Value("uno\r\ndos"));
    report.Variables.Set("Siete", Value(7));
    frxGlobalVariables().Set("Global", Value("texto"));
    // A variable holding expression text is evaluated, so Suma gives 5 and <Suma> * 2 gives 10.
    EXPECT_EQ(Shown(report.Calc("Suma")), "Int32 5");
    EXPECT_EQ(Shown(report.Calc("<Suma> * 2")), "Int32 10");
    EXPECT_EQ(Shown(report.Calc("Lineas")), "String uno\r\ndos");
    EXPECT_EQ(Shown(report.Calc("Siete")), "Int32 7");
    EXPECT_EQ(Shown(report.Calc("<Global>")), "String texto");
    // Global variable names are looked up without case.
    EXPECT_EQ(Shown(report.Calc("frxGlobalVariables['GLOBAL']")), "String texto");
    report.Set("Nueva", Value(1.5));
    EXPECT_EQ(Shown(report.Calc("<nueva> + 1")), "Double 2,5");
    // The global store is not owned by this report and outlives the test, so it is cleared here.
    frxGlobalVariables().Clear();
    EXPECT_EQ(report.Errors().Count(), 0u);
}

TEST_F(EvaluatorTest, GetOfAnUnknownNameGivesNullAndAnError)
{
    EXPECT_TRUE(report.Calc("<Nadie>").IsNull());
    ASSERT_EQ(report.Errors().Count(), 1u);
    // No object name was set, so the entry carries no prefix.
    EXPECT_EQ(report.Errors()[0], "Variable o campo desconocido: Nadie");
}

TEST_F(EvaluatorTest, AVariableThatNamesItselfEndsWithAnError)
{
    report.Variables.Set("Bucle", Value("<Bucle> + 1"));
    // Each expansion of Bucle nests one more evaluation, and the chain stops with an error past 64
    // levels.
    EXPECT_EQ(ErrorOf("Bucle"), "Demasiados c\xE1lculos anidados (m\xE1s de 64)");
}

TEST_F(EvaluatorTest, IifRunsOnlyTheChosenBranchAndDropsFailures)
{
    report.Variables.Set("Cuenta", Value(0));
    // Each request for Contar adds 1 to Cuenta, showing how often a branch was evaluated.
    report.OnGetValue = [this](const std::string& name, Value& v) {
        if (name == "Contar") {
            report.Set("Cuenta", VarBinary(VarOp::Add, report.Variables.Get("Cuenta"), Value(1)));
            v = Value("contado");
        }
    };
    // The branch not chosen is never evaluated, so Cuenta moves only once, in the next call.
    EXPECT_EQ(Shown(report.Calc("IIF(1 = 2, <Contar>, 'no')")), "String no");
    EXPECT_EQ(Shown(report.Calc("IIF(1 = 1, <Contar>, 'no')")), "String contado");
    EXPECT_EQ(Shown(report.Variables.Get("Cuenta")), "Int32 1");
    // A failing chosen branch yields an Empty value, not Null, and records no error.
    EXPECT_TRUE(report.Calc("IIF(True, 1 div 0, 2)").IsEmpty());
    EXPECT_EQ(report.Errors().Count(), 0u);
}

TEST_F(EvaluatorTest, TheSameTextCompilesOnce)
{
    TfrxExpressionCache& cache = report.ExpressionCache();
    report.Calc("'a' + 'b'");
    report.Calc("'a' + 'b'");
    EXPECT_EQ(cache.Compilations(), 1u);
    // Texts that differ only in letter case are different expressions.
    EXPECT_EQ(Shown(report.Calc("'A' + 'b'")), "String Ab");
    EXPECT_EQ(cache.Compilations(), 2u);
    // Plain names never reach the cache.
    report.Calc("Page#");
    EXPECT_EQ(cache.Compilations(), 2u);
}

TEST_F(EvaluatorTest, ObjectsOfTheReportAndTheirProperties)
{
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetLeft(10);
    // Left is a Double, so 10 + 1 gives Double 11; object names ignore case.
    EXPECT_EQ(Shown(report.Calc("Memo1.Left + 1")), "Double 11");
    EXPECT_EQ(Shown(report.Calc("memo1.Name + '!'")), "String Memo1!");
    EXPECT_EQ(Shown(report.Calc("Memo1 is TfrxMemoView")), "Boolean True");
    EXPECT_EQ(Shown(report.Calc("Memo1 is TfrxMasterData")), "Boolean False");
    EXPECT_EQ(Shown(report.Calc("Memo1.Visible and True")), "Boolean True");
    // A plain object name is found by the look-up without compiling.
    EXPECT_EQ(report.Calc("Memo1").AsObject(), memo);
    // A dataset of the report, with the operations scripts call by name.
    auto* ds = new TfrxUserDataSet(&report);
    ds->SetName("dsUsuario");
    ds->Fields.Add("Nombre");
    // The handler answers every field with a text built from its name, so Value and DisplayText
    // can be compared.
    ds->OnGetValue.Handler = [](const std::string& field, Value& v) { v = Value("valor de " + field); };
    EXPECT_EQ(Shown(report.Calc("dsUsuario.Value('Nombre') + '/' + dsUsuario.DisplayText('Nombre')")),
              "WideString valor de Nombre/valor de Nombre"); // display texts are wide
    EXPECT_EQ(Shown(report.Calc("dsUsuario.HasField('NOMBRE') and (dsUsuario.FieldsCount = 1)")), "Boolean True");
    // Three integers whose sum is 0 on this fresh dataset.
    EXPECT_EQ(Shown(report.Calc("dsUsuario.RecNo + dsUsuario.FieldType('Nombre') + dsUsuario.RecordCount")), "Int32 0");
    EXPECT_EQ(Shown(report.Calc("dsUsuario.Eof or dsUsuario.IsBlobField('Nombre')")), "Boolean False");
    EXPECT_EQ(Shown(report.Calc("dsUsuario.DisplayWidth('Nombre')")), "Int32 10");
}

TEST_F(EvaluatorTest, OtherLanguagesWrapTheirOwnWay)
{
    const struct {
        const char* language;
        const char* text;
        const char* shown;
    } cases[] = {
        {"C++Script", "Copy(\"hola\", 1, 2) == \"ho\"", "Boolean True"},
        {"C++Script", "(1 < 2) && !(2 < 1)", "Boolean True"},
        {"BasicScript", "\"a\" & 1", "String a1"},
        {"BasicScript", "7 \\ 2", "Int32 3"},
        {"JScript", "sinDeclarar == null", "Boolean True"},
    };
    for (const auto& c : cases) {
        // A fresh report per case, because the script language is a setting of the report.
        TfrxReport r(nullptr);
        r.ScriptLanguage = c.language;
        EXPECT_EQ(Shown(r.Calc(c.text)), c.shown) << c.language << ": " << c.text;
    }
}

TEST_F(EvaluatorTest, LongAndDeepExpressionsStayWithinBounds)
{
    // A flat sum of 20000 terms must evaluate. The 300 nested parentheses below must instead stop
    // at the nesting limit.
    std::string chain = "1";
    for (int i = 1; i < 20000; ++i)
        chain += " + 1";
    EXPECT_EQ(Shown(report.Calc(chain)), "Int32 20000");
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    // Only part of the message is checked, since the error text surrounds it.
    EXPECT_NE(ErrorOf(deep).find("Too many nested levels"), std::string::npos);
}

// An expression that Format makes 16 times longer than inner.
std::string Sixteenfold(const std::string& inner)
{
    // Each %0:s reuses argument 0, so the result is the inner text 16 times.
    std::string format;
    for (int i = 0; i < 16; ++i)
        format += "%0:s";
    return "Format('" + format + "', [" + inner + "])";
}

// A text of 1 MiB built by two levels of Format from 4 KiB of blanks.
const std::string kOneMiB = Sixteenfold(Sixteenfold("Format('%4096s', [''])"));

// `count` copies of `term` joined by `op`.
std::string Joined(const std::string& term, const std::string& op, int count)
{
    // With a count of 1 the result is just the term, and each further copy adds op and term.
    std::string text = term;
    for (int i = 1; i < count; ++i)
        text += op + term;
    return text;
}

// The budget at 1 MiB for one value and 4 MiB for one evaluation, so that
// the limits are reached with small inputs.
TEST_F(EvaluatorTest, BuiltValuesStayWithinTheBudget)
{
    // 1 MiB for one value and 4 MiB for all values built in one evaluation, restored when the
    // scope ends.
    const TValueLimitsScope limits({1u << 20, 4u << 20});
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        // 16 MiB asked of one Format, refused as it passes 1 MiB.
        {"one Format", Sixteenfold(kOneMiB), "Format would build a text or array larger than 1 MiB"},
        {"joined texts", Joined(kOneMiB, " + ", 2), "Joining texts would build a text or array larger than 1 MiB"},
        // Each value is dropped once measured; what counts is what was built.
        {"many texts", Joined("Length(" + kOneMiB + ")", " + ", 8),
         "Format would take the values built by one evaluation past 4 MiB"},
        {"many arrays", Joined("Length(VarArrayCreate([0, 16383], 12))", " + ", 10),
         "VarArrayCreate would take the values built by one evaluation past 4 MiB"},
    };
    for (const auto& c : cases) {
        // The same 1 MiB text must still evaluate after each failure, since 16 × 16 × 4096 =
        // 1048576 bytes fits one value.
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.name;
        // Each evaluation has a budget of its own.
        EXPECT_EQ(Shown(report.Calc("Length(" + kOneMiB + ")")), "Int32 1048576") << c.name;
    }
}

TEST_F(EvaluatorTest, MessagesQuoteALongExpressionInPart)
{
    // The message quotes 200 characters, "1 +" and 197 blanks, then an escape byte marking where
    // the quote was cut.
    const std::string text = "1 +" + std::string(5000, ' ') + "* 2";
    EXPECT_EQ(ErrorOf(text), "Error en la expresi\xF3n '1 +" + std::string(197, ' ') + "\x85': Expression expected");
}

} // namespace
} // namespace orv
