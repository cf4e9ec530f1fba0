// Memory of the prepared pages store over a long run: the peak resident size
// of a process that fills N pages with the file cache on and a memory limit
// of 1 MB, then walks every page as an export does. Each run has a process of
// its own (so that one run's peak does not hide another's), and its
// temporary folder is counted afterwards: no file may be left, also when the
// run dies halfway.
#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/Views.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace orv;

constexpr int kRowsPerPage = 40;

class BenchEngine : public TfrxCustomEngine {
public:
    using TfrxCustomEngine::TfrxCustomEngine;
    void FinishPage() override {}
    void CancelKeeping() override {}
    void NewColumn() override {}
    void NewPage() override {}
    void ShowBand(TfrxBand*) override {}
    void ShowBand(const TClassInfo&) override {}
    long double HeaderReserve() override { return 0; }
    long double FooterReserve() override { return 0; }
    long double FreeSpace() override { return 0; }
    Value AggregateValue(const std::string&, const std::string&, TfrxBand*, int) override { return {}; }
    bool ProduceReport(bool, bool, TfrxReportPage*) override { return true; }
};

// Fills Pages pages of rows (stopping dead halfway when asked), then reads
// every page back. Runs in the child process.
void RunReport(int pages, bool useFileCache, const std::string& folder, bool dieHalfway)
{
    TfrxReport report(nullptr);
    BenchEngine engine(report);
    report.EngineOptions.UseFileCache = useFileCache;
    report.EngineOptions.MaxMemSize = 1;
    report.EngineOptions.TempDir = folder;
    report.PreviewOptions.PictureCacheInFile = useFileCache;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* rows = new TfrxMasterData(page);
    rows->SetName("MasterData1");
    rows->SetBounds(0, 0, 718, 20);
    auto* code = new TfrxMemoView(rows);
    code->SetName("Code");
    code->SetBounds(0, 0, 100, 18);
    auto* text = new TfrxMemoView(rows);
    text->SetName("Text");
    text->SetBounds(100, 0, 400, 18);
    auto* amount = new TfrxMemoView(rows);
    amount->SetName("Amount");
    amount->SetBounds(500, 0, 200, 18);
    amount->HAlign = haRight;

    TfrxPreviewPages& store = report.PreviewPages();
    store.PrepareForRun();
    engine.SetRunning(true);
    store.AddTemplatePage(*page);
    store.StartPass();
    for (int p = 0; p < pages; ++p) {
        if (dieHalfway && p == pages / 2) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            std::abort();
        }
        store.AppendPage(*page);
        for (int r = 0; r < kRowsPerPage; ++r) {
            const std::string n = std::to_string(p * kRowsPerPage + r);
            code->SetAnsiText("ART-" + n);
            text->SetAnsiText("Art\xED"
                              "culo de prueba n\xFA"
                              "mero " +
                              n + " con su descripci\xF3n");
            amount->SetAnsiText(n + ",00 \x80");
            rows->SetTop(r * 20);
            store.AddBand(*rows);
        }
    }
    engine.SetRunning(false);
    store.FinishRun();
    for (int p = 0; p < store.Count(); ++p)
        benchmark::DoNotOptimize(store.PageAt(p));
}

std::size_t FileCount(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

// Peak resident size of one run in a child process, in MB (-1 when it died),
// and the files it left in its temporary folder.
struct RunResult {
    double PeakMB = -1;
    std::size_t FilesLeft = 0;
};

RunResult MeasureRun(int pages, bool useFileCache, bool dieHalfway)
{
    char pattern[] = "/tmp/bench-prepared-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    int channel[2];
    if (pipe(channel) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RunReport(pages, useFileCache, folder, dieHalfway);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long peakKB = usage.ru_maxrss;
        [[maybe_unused]] const auto written = write(channel[1], &peakKB, sizeof peakKB);
        _exit(0);
    }
    close(channel[1]);
    long peakKB = -1;
    const bool reported = read(channel[0], &peakKB, sizeof peakKB) == static_cast<ssize_t>(sizeof peakKB);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    if (reported)
        result.PeakMB = static_cast<double>(peakKB) / 1024;
    result.FilesLeft = FileCount(folder);
    std::filesystem::remove_all(folder);
    return result;
}

// Arguments: page count, file cache on (1) or off (0), die halfway (1).
void BM_PreparedPagesPeakMemory(benchmark::State& state)
{
    RunResult result;
    for (auto _ : state)
        result = MeasureRun(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    state.counters["peak_rss_MB"] = result.PeakMB;
    state.counters["files_left"] = static_cast<double>(result.FilesLeft);
}

BENCHMARK(BM_PreparedPagesPeakMemory)
    ->ArgNames({"pages", "file_cache", "dies"})
    ->Args({50, 1, 0})
    ->Args({2000, 1, 0})
    ->Args({2000, 1, 1})
    ->Args({50, 0, 0})
    ->Args({2000, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
