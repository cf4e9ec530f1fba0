// The report's own script: compiled for every preparation, its main block
// run once before the layout, its procedures called for the handlers that
// components name, its names seen by memo expressions, and its failures in
// the report's error list.
#include "model/Report.h"

#include "data/UserDataSet.h"
#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/Pages.h"
#include "model/ReportScript.h"
#include "model/ReportServices.h"
#include "model/Views.h"
#include "platform/StringsText.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class ReportScriptTest : public testing::Test {
protected:
    ReportScriptTest()
    {
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
        // The objects stay those made here: no snapshot is loaded back after a run.
        report.EngineOptions.DestroyForms = false;
    }

    // Replaces the whole script with the given text, which SetStringsText splits into the report's
    // script lines.
    void SetScript(const std::string& text) { SetStringsText(report.ScriptText, text); }

    // The report's error list as one text, each message followed by CRLF; tests compare it whole,
    // so a stray or missing message fails them.
    std::string ErrorsText() const { return StringsText(report.Errors()); }

    // The message the call fails with, or "(no error)".
    template <class F>
    static std::string FailureOf(F call)
    {
        // Only std::exception is caught; the message is returned so a test can compare the exact
        // text a handler failed with.
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }

    // The report has no owner; the page, band and memo made in the constructor hang from it, and
    // the fixture keeps plain pointers only to band and memo.
    TfrxReport report{nullptr};
    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
};

// An engine that only keeps its run state and counts new pages.
class StateEngine : public TfrxCustomEngine {
public:
    using TfrxCustomEngine::TfrxCustomEngine;
    void FinishPage() override {}
    void CancelKeeping() override {}
    void NewColumn() override {}
    void NewPage() override { ++NewPages; }
    void ShowBand(TfrxBand*) override {}
    void ShowBand(const TClassInfo&) override {}
    long double HeaderReserve() override { return 0; }
    long double FooterReserve() override { return 0; }
    // With the fixed height of 500, CurY 450 leaves 50 free, which is below the 100 the Band
    // handler in ScriptsReadAndMoveTheEnginesRunState tests for.
    long double FreeSpace() override { return 500 - CurY(); }
    Value AggregateValue(const std::string&, const std::string&, TfrxBand*, int) override { return {}; }
    // Notes what the main block left for the run.
    bool ProduceReport(bool, bool, TfrxReportPage*) override
    {
        // Reads the report variable Seen when the run starts, so a test sees what the main block
        // left before the engine was handed the report.
        Runs().push_back(VarToStr(Report().Variables.Get("Seen")));
        return true;
    }
    int NewPages = 0;

    // A function-local static shared by every StateEngine, so it outlives the engine a preparation
    // makes; tests clear it before use.
    static std::vector<std::string>& Runs()
    {
        static std::vector<std::string> runs;
        return runs;
    }
    // Has the factory's shape so ScopedEngineFactory can install it and preparations build a
    // StateEngine.
    static std::unique_ptr<TfrxCustomEngine> Make(TfrxReport& report) { return std::make_unique<StateEngine>(report); }
};

// Preparations run the engine the factory makes, for the scope's life.
class ScopedEngineFactory {
public:
    // The factory in force is saved before the new one is installed, and the destructor puts it
    // back, so other tests get the usual engine.
    explicit ScopedEngineFactory(TfrxEngineFactory factory) : FPrevious(EngineFactory()) { SetEngineFactory(factory); }
    ~ScopedEngineFactory() { SetEngineFactory(FPrevious); }
    // Copying is deleted so the saved factory is restored exactly once.
    ScopedEngineFactory(const ScopedEngineFactory&) = delete;
    ScopedEngineFactory& operator=(const ScopedEngineFactory&) = delete;

private:
    TfrxEngineFactory FPrevious;
};

// The template's script: a counter the main block sets up, and a band
// handler that counts and changes the memo and the band.
const char* const kCountingScript = "var Counter: Integer;\n"
                                    "procedure Memo1OnBeforePrint(Sender: TfrxComponent);\n"
                                    "begin\n"
                                    "  Counter := Counter + 1;\n"
                                    "  Memo1.Text := 'L\xEDnea ' + IntToStr(Counter);\n"
                                    "  Memo1.Lines.Add('segunda');\n"
                                    "  TfrxMemoView(Sender).HAlign := haCenter;\n"
                                    "  Memo1.Font.Style := [fsBold, fsItalic];\n"
                                    "  Memo1.Color := clRed;\n"
                                    "  MasterData1.Visible := False\n"
                                    "end;\n"
                                    "function Twice(x: Integer): Integer;\n"
                                    "begin\n"
                                    "  Result := 2 * x\n"
                                    "end;\n"
                                    "begin\n"
                                    "  Counter := 10\n"
                                    "end.";

TEST_F(ReportScriptTest, HandlersChangeObjectsAfterTheMainBlockSetUpTheirState)
{
    SetScript(kCountingScript);
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    // The last argument asks for the handler to run even though no engine is running; the main
    // block already set Counter to 10, so this call makes it 11.
    report.FireScriptEvent(memo, "Memo1OnBeforePrint", true);
    // Text assigned and Lines.Add both end each line with CRLF, so the memo holds two lines with a
    // trailing CRLF.
    EXPECT_EQ(memo->Text(), u"L\u00EDnea 11\r\nsegunda\r\n");
    EXPECT_EQ(memo->HAlign, haCenter);
    EXPECT_EQ(memo->Font().Style(), TFontStyles({fsBold, fsItalic}));
    // clRed compares equal to 0x0000FF.
    EXPECT_EQ(memo->Color(), 0x0000FF);
    EXPECT_FALSE(band->Visible);
    // Members of enumerations and sets, and colours, are names of every script.
    EXPECT_EQ(report.Calc("(fsItalic in Memo1.Font.Style) and not (fsUnderline in Memo1.Font.Style)"), Value(true));
    EXPECT_EQ(report.Calc("(Memo1.HAlign = haCenter) and (Memo1.Color = clRed)"), Value(true));
    // Memo expressions call the script's functions and read its variables.
    EXPECT_EQ(report.Calc("Twice(Counter) + 1"), Value(std::int32_t{23}));
    EXPECT_EQ(report.Calc("Counter"), Value(std::int32_t{11}));
}

TEST_F(ReportScriptTest, HandlersRunOnlyWhileTheEngineRunsUnlessAlways)
{
    SetScript(kCountingScript);
    ASSERT_TRUE(report.PrepareDocument());
    // With false and no running engine the handler is skipped.
    report.FireScriptEvent(memo, "Memo1OnBeforePrint", false);
    // An empty handler name and an unknown one do nothing and raise nothing, so Counter stays at
    // the 10 the main block set.
    report.FireScriptEvent(memo, "", true);
    report.FireScriptEvent(memo, "NoSuchHandler", true);
    EXPECT_EQ(report.Calc("Counter"), Value(std::int32_t{10}));
    StateEngine engine(report);
    // Once an engine reports it is running, a handler runs without the always flag, and its name
    // is found regardless of case.
    engine.SetRunning(true);
    report.FireScriptEvent(memo, "memo1onbeforeprint", false);
    EXPECT_EQ(report.Calc("Counter"), Value(std::int32_t{11}));
}

TEST_F(ReportScriptTest, TheMainBlockRunsOncePerPreparationWithFreshVariables)
{
    report.Variables.Set("Runs", Value(std::int32_t{0}));
    // The script variable Counter starts from zero each preparation, while <Runs> reads and Set
    // writes the report variable, which lasts between preparations.
    SetScript("var Counter: Integer;\nbegin\n  Counter := Counter + 1;\n  Set('Runs', <Runs> + 1)\nend.");
    ASSERT_TRUE(report.PrepareDocument());
    ASSERT_TRUE(report.PrepareDocument());
    // Two preparations ran the main block twice: Runs went 0, 1, 2, but Counter was fresh each
    // time and ends at 1.
    EXPECT_EQ(report.Variables.Get("Runs"), Value(std::int32_t{2}));
    EXPECT_EQ(report.Calc("Counter"), Value(std::int32_t{1}));
}

TEST_F(ReportScriptTest, HandlersWithoutParametersAndVarParameters)
{
    SetScript("procedure Start;\nbegin Memo1.Text := 'ok' end;\n"
              "procedure Dialogs(var Ok: Boolean);\nbegin Ok := not Ok end;\nbegin end.");
    ASSERT_TRUE(report.PrepareDocument());
    // A procedure without parameters can be fired, here with the report itself as sender.
    report.FireScriptEvent(&report, "Start", true);
    EXPECT_EQ(memo->Text(), u"ok\r\n");
    Value ok(true);
    // The span lets the procedure write its var parameter back into ok; true means the procedure
    // was found and run.
    EXPECT_TRUE(report.CallScriptProcedure("Dialogs", std::span<Value>(&ok, 1)));
    EXPECT_EQ(ok, Value(false));
    // A missing procedure gives false rather than an exception.
    EXPECT_FALSE(report.CallScriptProcedure("Missing", {}));
}

TEST_F(ReportScriptTest, FailuresNameTheirPlaceAndTheHandler)
{
    const struct {
        const char* script;
        const char* error;
    } compileCases[] = {
        {"begin\n  Memo1.Nada := 1\nend.", "Error en el script en 2:9: Identificador no declarado: 'Nada'"},
        {"begin\n  Memo1.Vuela\nend.", "Error en el script en 2:9: Identificador no declarado: 'Vuela'"},
        {"begin\n  Memo2.Text := ''\nend.", "Error en el script en 2:3: Identificador no declarado: 'Memo2'"},
        {"begin\n  Memo1.Text := \nend.", "Error en el script en 3:1: Expression expected"},
        {"begin\n  RaiseException('mal')\nend.", "Error en el script en 2:3: mal"},
    };
    // Each case fails the preparation with exactly one message, so the error list is cleared
    // before each preparation rather than piling up.
    for (const auto& c : compileCases) {
        SetScript(c.script);
        EXPECT_FALSE(report.PrepareDocument()) << c.script;
        EXPECT_EQ(ErrorsText(), std::string(c.error) + "\r\n") << c.script;
    }
    // An unknown language is reported at 1:1, as a compile failure would be.
    report.ScriptLanguage = "Klingon";
    EXPECT_FALSE(report.PrepareDocument());
    EXPECT_EQ(ErrorsText(), "Error en el script en 1:1: Lenguaje 'Klingon' no encontrado\r\n");

    // The language is set back so the handler case below compiles.
    report.ScriptLanguage = "PascalScript";
    SetScript(
        "procedure Memo1OnAfterData(Sender: TfrxComponent);\nvar a: Integer;\nbegin\n  a := 1 div a\nend;\nbegin end.");
    // The script compiles; the fault only shows when the handler runs: a fresh local starts at
    // zero, and the exception names the handler and the place.
    ASSERT_TRUE(report.PrepareDocument());
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(memo, "Memo1OnAfterData", true); }),
              "Error en Memo1OnAfterData (4:3): Division by zero");
}

// An object is taken for one of a class only when it is one: a cast and a
// typed parameter check what they are given.
TEST_F(ReportScriptTest, ObjectsOfAnotherClassAreRefused)
{
    SetScript("procedure Cast(Sender: TfrxComponent);\nbegin\n  TfrxMemoView(Sender).Text := 'x'\nend;\n"
              "procedure Typed(Sender: TfrxMemoView);\nbegin\n  Sender.Text := 'y'\nend;\nbegin end.");
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    // The cast fails where it stands (3:3) because the band is not a memo.
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(band, "Cast", true); }),
              "Error en Cast (3:3): Invalid class typecast");
    // A typed parameter is checked at the call, so this message carries no place.
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(band, "Typed", true); }),
              "Error en Typed: Invalid class typecast");
    // With the memo both pass; Typed runs last, so its text is what remains.
    report.FireScriptEvent(memo, "Cast", true);
    report.FireScriptEvent(memo, "Typed", true);
    EXPECT_EQ(memo->Text(), u"y\r\n");
}

TEST_F(ReportScriptTest, AScriptThatNeverEndsEndsThePreparation)
{
    // The step limit is a report option; 1000 steps cannot finish an endless loop, so the
    // preparation fails with the loop's place.
    report.EngineOptions.MaxScriptSteps = 1000;
    SetScript("begin\n  while True do ;\nend.");
    EXPECT_FALSE(report.PrepareDocument());
    EXPECT_EQ(ErrorsText(), "Error en el script en 2:3: El script no termin\xF3 tras 1000 pasos\r\n");
    // The limit counts a whole preparation: handlers share what the main block left.
    SetScript("var i: Integer;\nprocedure Loop;\nbegin\n  while True do i := i + 1\nend;\n"
              "begin\n  for i := 1 to 900 do ;\nend.");
    // The main block's for loop spends about 900 of the 1000 steps, so the handler's loop soon
    // reaches the shared limit, reported at the assignment in its body (4:17).
    ASSERT_TRUE(report.PrepareDocument());
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(memo, "Loop", true); }),
              "Error en Loop (4:17): El script no termin\xF3 tras 1000 pasos");
}

TEST_F(ReportScriptTest, StoppingTheReportStopsTheScript)
{
    SetScript(
        "var After: Integer;\nprocedure Stop;\nbegin\n  Report.Terminated := True;\n  After := 1\nend;\nbegin end.");
    ASSERT_TRUE(report.PrepareDocument());
    // Setting Terminated ends the handler quietly: no exception reaches the caller.
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(&report, "Stop", true); }), "(no error)");
    EXPECT_TRUE(report.Terminated);
    // The statement after the stop never ran, so After keeps its starting zero.
    EXPECT_EQ(report.Calc("After"), Value(std::int32_t{0}));
}

TEST_F(ReportScriptTest, ScriptsWalkDatasetsAndListTheirFields)
{
    // A user dataset with two fields that ends after 3 records; every field value is RecNo * 10.
    auto* ds = new TfrxUserDataSet(&report);
    ds->SetName("dsLineas");
    ds->Fields.Add("CODIGO");
    ds->Fields.Add("IMPORTE");
    ds->RangeEnd = reCount;
    ds->RangeEndCount = 3;
    ds->OnGetValue.Handler = [ds](const std::string&, Value& v) { v = Value(std::int32_t{ds->RecNo * 10}); };
    SetScript("var n, total: Integer; l: TStringList;\nbegin\n"
              "  dsLineas.Open;\n  dsLineas.First;\n"
              "  while not dsLineas.Eof do begin\n    n := n + 1; total := total + dsLineas.Value('IMPORTE');\n"
              "    dsLineas.Next\n  end;\n"
              "  l := TStringList.Create;\n  dsLineas.GetFieldList(l);\n"
              "  Set('Result', IntToStr(n) + '/' + IntToStr(total) + '/' + l.Text);\n  dsLineas.Close\nend.");
    // The main block walks the dataset during preparation.
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    // n counts 3 records; a total of 30 means values 0, 10 and 20, so RecNo ran 0 to 2; the field
    // list has one name per CRLF-ended line.
    EXPECT_EQ(report.Variables.Get("Result"), Value("3/30/CODIGO\r\nIMPORTE\r\n"));
}

TEST_F(ReportScriptTest, OtherLanguagesRunThroughTheSameInterpreter)
{
    // C++Script goes through the same preparation and event calls as PascalScript.
    report.ScriptLanguage = "C++Script";
    SetScript("int Counter = 5;\nvoid Memo1OnBeforePrint(TfrxComponent Sender) { Counter++; Memo1.Text = \"n\" + "
              "IntToStr(Counter); }\n{ Counter *= 2; }");
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    report.FireScriptEvent(memo, "Memo1OnBeforePrint", true);
    // Counter starts at 5, the main block doubles it to 10, and the handler makes it 11.
    EXPECT_EQ(memo->Text(), u"n11\r\n");
}

TEST_F(ReportScriptTest, ScriptsReadAndMoveTheEnginesRunState)
{
    SetScript("procedure Band(Sender: TfrxComponent);\nbegin\n"
              "  if Engine.FinalPass and (Engine.FreeSpace < 100) then Engine.NewPage;\n"
              "  Engine.CurY := Engine.CurY + 10;\n  Set('Pages', Engine.TotalPages)\nend;\n"
              "procedure Stop;\nbegin\n  Engine.StopReport;\n  Set('After', 1)\nend;\nbegin end.");
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    // Outside a run the script has no engine to ask.
    EXPECT_EQ(FailureOf([&] { report.FireScriptEvent(band, "Band", true); }),
              "Error en Band (3:3): El motor del informe no est\xE1 en marcha");
    // Constructing the engine is enough for the script to reach it; the test sets its position and
    // page count directly.
    StateEngine engine(report);
    engine.SetCurY(450);
    engine.SetTotalPages(3);
    report.FireScriptEvent(band, "Band", true);
    // FreeSpace is 500 - 450 = 50, below 100, so the handler asked for one new page.
    EXPECT_EQ(engine.NewPages, 1);
    // CurY moved from 450 by the handler's 10.
    EXPECT_EQ(engine.CurY(), 460);
    EXPECT_EQ(report.Variables.Get("Pages"), Value(std::int32_t{3}));
    report.FireScriptEvent(band, "Stop", true);
    EXPECT_TRUE(report.Terminated);
    // StopReport ends the handler at once: Set('After', 1) never ran, so no such variable exists.
    EXPECT_EQ(report.Variables.IndexOf("After"), -1);
}

TEST_F(ReportScriptTest, TheMainBlockRunsBeforeTheEngineAndMayStopIt)
{
    // Every preparation in this test builds a StateEngine; the previous factory comes back when
    // the test ends.
    const ScopedEngineFactory factory(&StateEngine::Make);
    // Runs is shared static state, so it is cleared before counting.
    StateEngine::Runs().clear();
    report.Variables.Set("Seen", Value("no"));
    SetScript("begin\n  Set('Seen', 'main')\nend.");
    ASSERT_TRUE(report.PrepareDocument()) << ErrorsText();
    // The engine saw the value the main block set, so the main block ran first.
    EXPECT_EQ(StateEngine::Runs(), std::vector<std::string>{"main"});
    // A main block that stops the report leaves the engine idle.
    SetScript("begin\n  Report.Terminated := True\nend.");
    // A stop in the main block makes the preparation fail without adding any error and without
    // running the engine.
    EXPECT_FALSE(report.PrepareDocument());
    EXPECT_EQ(ErrorsText(), "");
    // A script that does not compile runs neither.
    SetScript("begin\n  x := 1\nend.");
    EXPECT_FALSE(report.PrepareDocument());
    // The undeclared x stops the compile, so neither the main block nor the engine ran; only the
    // first run is recorded.
    EXPECT_EQ(StateEngine::Runs().size(), 1u);
}

} // namespace
} // namespace orv
