// Speed of the band engine over many records: 100 000 records of a JSON
// dataset through one data band with three memos, under a page header and
// footer, into the prepared pages store (about 2 000 output pages): the
// walk, the memos' expansion of one field each, the layout and the store.
#include "data/JsonDataSet.h"
#include "model/ReportPreparation.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/Views.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;

std::string Rows(int count)
{
    std::string json = "{\"Rows\": [";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string("{\"ID\": ") + std::to_string(i) + ", \"NAME\": \"Articulo " +
                std::to_string(i) + "\", \"AMOUNT\": " + std::to_string(i * 0.25) + "}";
    return json + "]}";
}

struct Fixture {
    explicit Fixture(int records)
    {
        for (TfrxJsonDataSet* ds : ReadJsonDataSets(Rows(records), &data))
            report.Datasets.AppendDataset(ds);
        report.EngineOptions.NewSilentMode = simSilent;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        auto* header = new TfrxPageHeader(page);
        header->SetName("PageHeader1");
        header->SetHeight(40);
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetTop(60);
        band->SetHeight(18);
        band->SetDataSetName("Rows");
        const char* texts[] = {"[Rows.\"ID\"]", "[Rows.\"NAME\"]", "[Rows.\"AMOUNT\"]"};
        for (int i = 0; i < 3; ++i) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName("Memo" + std::to_string(i + 1));
            memo->SetBounds(i * 200, 0, 200, 18);
            memo->SetAnsiText(texts[i]);
        }
        auto* footer = new TfrxPageFooter(page);
        footer->SetName("PageFooter1");
        footer->SetTop(100);
        footer->SetHeight(30);
    }
    ~Fixture() { report.Clear(); }

    TComponent data{nullptr};
    TfrxReport report{nullptr};
};

void BM_DataBandWalk(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!PrepareReport(f.report, true))
            state.SkipWithError("the preparation failed");
        benchmark::DoNotOptimize(f.report.PreviewPages().Count());
    }
    state.counters["pages"] = f.report.PreviewPages().Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DataBandWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
