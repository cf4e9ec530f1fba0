// Speed of memo expansion over many records: five memos of an order line
// (three plain fields, two expressions over fields, with text, numeric and
// date formats) filled for every record of a 100 000-record dataset, the way
// the band engine drives them: BeforeOutput, FetchData, AfterOutput. The
// report also holds a page of other views, as a real template does, so that
// any walk over the report's components shows in the figure. The dataset's
// value handler answers at once: the figures are the memos' own.
#include "data/UserDataSet.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/DateTimeFormat.h"
#include "platform/FormatSettings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;

constexpr int kRecords = 100000;
constexpr int kOtherViews = 40;

struct BenchMemo {
    const char16_t* text;
    TfrxFormatKind kind;
    const char* formatStr;
};

const BenchMemo kMemos[] = {
    {u"[Detalle.\"ARTICULO\"]", fkText, ""},
    {u"[Detalle.\"DESCRIPCION\"]", fkText, ""},
    {u"[Detalle.\"CANTIDAD\"]", fkNumeric, "%2.2f"},
    {u"[<Detalle.\"CANTIDAD\"> * <Detalle.\"PRECIO\">]", fkNumeric, "#,##0.00"},
    {u"Entrega: [<Detalle.\"FECHA\"> + 7]", fkDateTime, "dd/mm/yyyy"},
};

// A field's value for record n, chosen by the field name's first letter.
Value FieldValue(const std::string& field, int n)
{
    switch (field[0]) {
    case 'A':
        return Value("ART-" + std::to_string(n % 1000));
    case 'D':
        return Value("Tornillo hexagonal M8 x 40");
    case 'C':
        return Value(static_cast<double>(n % 50 + 1));
    case 'P':
        return Value(12.35);
    default:
        return Value(DateTime{EncodeDate(2024, 3, 5)});
    }
}

struct Fixture {
    Fixture()
    {
        detalle.SetName("dsPedidoDetalle");
        detalle.SetUserName("Detalle");
        for (const char* f : {"ARTICULO", "DESCRIPCION", "CANTIDAD", "PRECIO", "FECHA"})
            detalle.Fields.Add(f);
        detalle.RangeEnd = reCount;
        detalle.RangeEndCount = kRecords;
        detalle.OnGetValue.Handler = [this](const std::string& field, Value& v) {
            v = FieldValue(field, detalle.RecNo);
        };
        report.Datasets.AppendDataset(&detalle);
        auto* page = new TfrxReportPage(&report);
        auto* header = new TfrxPageHeader(page);
        for (int i = 0; i < kOtherViews; ++i)
            (new TfrxMemoView(header))->MakeUniqueName();
        auto* band = new TfrxMasterData(page);
        for (const BenchMemo& m : kMemos) {
            auto* memo = new TfrxMemoView(band);
            memo->MakeUniqueName();
            memo->SetText(m.text);
            memo->DisplayFormat().Kind = m.kind;
            memo->DisplayFormat().FormatStr = m.formatStr;
            memos.push_back(memo);
        }
    }

    ScopedFormatSettings spanish{"es_ES"};
    TfrxUserDataSet detalle{nullptr};
    TfrxReport report{nullptr};
    std::vector<TfrxMemoView*> memos;
};

void BM_MemoExpansionPerRun(benchmark::State& state)
{
    Fixture f;
    std::size_t printed = 0;
    for (auto _ : state) {
        // A new run resolves its names anew.
        f.report.ResetScript();
        for (f.detalle.First(); !f.detalle.Eof(); f.detalle.Next())
            for (TfrxMemoView* memo : f.memos) {
                memo->BeforeOutput();
                memo->FetchData();
                printed += memo->Memo.Count();
                memo->AfterOutput();
            }
    }
    benchmark::DoNotOptimize(printed);
    state.counters["records"] = kRecords;
    state.counters["time_per_expression"] =
        benchmark::Counter(static_cast<double>(kRecords) * std::size(kMemos) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MemoExpansionPerRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
