// Speed of memo text layout at 600 dpi on real fonts: CalcHeight of one memo
// of 1 000 lines that wrap, and of 10 000 memos of one line each (order-line
// texts), the way the band engine measures memos to stretch them. Glyph
// advances come from the per-face, per-size cache after the first call.
#include "layout/DrawText.h"
#include "model/Views.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string OrderLine(int i)
{
    const std::string number = std::to_string(10000 + i);
    return u"Art\u00EDculo " + std::u16string(number.begin(), number.end()) +
           u" - Tornillo hexagonal M8 x 40 DIN 933 zincado";
}

void BM_ThousandLineMemo(benchmark::State& state)
{
    orv::TfrxDrawText::Shared();
    orv::TfrxMemoView memo(nullptr);
    memo.SetBounds(0, 0, 300, 20);
    // Each paragraph wraps once in 300 pixels: 500 paragraphs, 1 000 lines.
    for (int i = 0; i < 500; ++i)
        memo.Memo.Add(OrderLine(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(memo.CalcHeight());
    state.counters["lines"] = (memo.CalcHeight() - 2) / 16.88;
}
BENCHMARK(BM_ThousandLineMemo)->Unit(benchmark::kMicrosecond);

void BM_TenThousandOneLineMemos(benchmark::State& state)
{
    orv::TfrxDrawText::Shared();
    std::vector<std::unique_ptr<orv::TfrxMemoView>> memos;
    for (int i = 0; i < 10000; ++i) {
        auto& memo = memos.emplace_back(std::make_unique<orv::TfrxMemoView>(nullptr));
        memo->SetBounds(0, 0, 400, 20);
        memo->SetText(OrderLine(i));
    }
    for (auto _ : state)
        for (auto& memo : memos)
            benchmark::DoNotOptimize(memo->CalcHeight());
    state.counters["memos/s"] = benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandOneLineMemos)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
