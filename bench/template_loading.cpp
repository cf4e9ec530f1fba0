// Loading a template of many named views: every loaded element checks its
// name against the whole report, so this shows whether that look-up stays
// cheap as the report grows (1 000, 10 000, 40 000 and 100 000 named
// memos).
#include "model/Report.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

std::string TemplateOfMemos(long count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Version=\"5.1.12\">"
                       "<TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\" Height=\"20\">";
    for (long i = 1; i <= count; ++i)
        text += "<TfrxMemoView Name=\"Memo" + std::to_string(i) +
                "\" Left=\"10\" Width=\"80\" Height=\"18\" Text=\"[Detalle.&#34;IMPORTE&#34;]\"/>";
    return text + "</TfrxMasterData></TfrxReportPage></TfrxReport>";
}

void BM_LoadNamedMemos(benchmark::State& state)
{
    const std::string xml = TemplateOfMemos(state.range(0));
    for (auto _ : state) {
        orv::TfrxReport report(nullptr);
        report.EngineOptions.NewSilentMode = orv::simSilent;
        std::istringstream in(xml);
        report.LoadTemplateFromStream(in);
        if (report.Errors().Count() != 0)
            state.SkipWithError(report.Errors()[0].c_str());
        benchmark::DoNotOptimize(report.FindObject("Memo1"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadNamedMemos)->Arg(1000)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
