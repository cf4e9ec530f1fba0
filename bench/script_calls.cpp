// Speed of the report's script: an event handler called through
// FireScriptEvent (an empty one, and one that changes a memo as band
// handlers do), a script function called from a memo expression, and the
// statements of a loop. Handlers and expressions are compiled once, so the
// figures are the cost of running them: no parsing and no look-up of names
// by text per call.
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/FormatSettings.h"
#include "platform/StringsText.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kScript = "var Counter: Integer;\n"
                            "procedure Empty(Sender: TfrxComponent);\n"
                            "begin\n"
                            "end;\n"
                            "procedure Memo1OnBeforePrint(Sender: TfrxComponent);\n"
                            "begin\n"
                            "  Counter := Counter + 1;\n"
                            "  if Counter mod 2 = 0 then\n"
                            "    Memo1.Text := 'Par ' + IntToStr(Counter)\n"
                            "  else\n"
                            "    Memo1.Text := 'Impar';\n"
                            "  MasterData1.Visible := Counter < 1000000\n"
                            "end;\n"
                            "function Twice(x: Integer): Integer;\n"
                            "begin\n"
                            "  Result := x * 2\n"
                            "end;\n"
                            "procedure Loop1000;\n"
                            "var i, total: Integer;\n"
                            "begin\n"
                            "  for i := 1 to 1000 do\n"
                            "    total := total + i mod 7\n"
                            "end;\n"
                            "begin\n"
                            "end.";

struct Fixture {
    Fixture()
    {
        auto* page = new orv::TfrxReportPage(&report);
        page->SetName("Page1");
        auto* band = new orv::TfrxMasterData(page);
        band->SetName("MasterData1");
        memo = new orv::TfrxMemoView(band);
        memo->SetName("Memo1");
        orv::SetStringsText(report.ScriptText, kScript);
        // Generous for the loops the benchmark runs.
        report.EngineOptions.MaxScriptSteps = 1LL << 62;
        // The objects stay those made here: no snapshot is loaded back after a run.
        report.EngineOptions.DestroyForms = false;
        if (!report.PrepareDocument())
            throw std::runtime_error(orv::StringsText(report.Errors()));
    }
    orv::ScopedFormatSettings spanish{"es_ES"};
    orv::TfrxReport report{nullptr};
    orv::TfrxMemoView* memo = nullptr;
};

void BM_FireEmptyHandler(benchmark::State& state)
{
    Fixture f;
    const std::string handler = "Empty";
    for (auto _ : state)
        f.report.FireScriptEvent(f.memo, handler, true);
}
BENCHMARK(BM_FireEmptyHandler);

void BM_FireBandHandler(benchmark::State& state)
{
    Fixture f;
    const std::string handler = "Memo1OnBeforePrint";
    for (auto _ : state)
        f.report.FireScriptEvent(f.memo, handler, true);
}
BENCHMARK(BM_FireBandHandler);

void BM_ScriptFunctionInExpression(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.report.Calc("Twice(21) + 1"));
}
BENCHMARK(BM_ScriptFunctionInExpression);

// 1000 turns of a loop with one assignment: about 2000 statements.
void BM_Loop1000(benchmark::State& state)
{
    Fixture f;
    const std::string handler = "Loop1000";
    for (auto _ : state)
        f.report.FireScriptEvent(f.memo, handler, true);
}
BENCHMARK(BM_Loop1000);

} // namespace

BENCHMARK_MAIN();
