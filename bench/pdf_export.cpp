// Speed and size of the PDF writer: a report of three memos a row (one
// framed) under a page header, prepared once, exported to a file again and
// again. The pages are rebuilt from the prepared store as the export asks
// for them, so the figures include that; the font subset is written once
// per document. With a logo in the page header, the picture is drawn at
// 288 dots per inch; a logo repeated on every page is drawn and written once.
#include "data/JsonDataSet.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/ReportPreparation.h"
#include "model/Views.h"
#include "pdf/PdfExport.h"
#include "platform/JpegCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace orv;

// Rows that fill 1, 22 and 213 A4 pages of 18-pixel rows under the header.
constexpr int kRowsPerPage = 60;

std::string Rows(int count)
{
    std::string json = "{\"Rows\": [";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string("{\"ID\": ") + std::to_string(i) + ", \"NAME\": \"Tubo de cobre " +
                std::to_string(i) + " mm (barra 5 m)\", \"AMOUNT\": " + std::to_string(i * 0.25) + "}";
    return json + "]}";
}

// A 1200 x 400 photo-like JPEG.
std::string LogoJpeg()
{
    TBitmap32 photo(1200, 400);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            photo.Pixel(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 3),
                                 static_cast<std::uint8_t>((x ^ y) & 0xF0), 255};
    return EncodeJpeg(photo, 90);
}

struct Fixture {
    explicit Fixture(int records, bool logo = false)
    {
        for (TfrxJsonDataSet* ds : ReadJsonDataSets(Rows(records), &data))
            report.Datasets.AppendDataset(ds);
        report.EngineOptions.NewSilentMode = simSilent;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        page->SetPaperWidth(210);
        page->SetPaperHeight(297);
        auto* header = new TfrxPageHeader(page);
        header->SetName("PageHeader1");
        header->SetHeight(40);
        if (logo) {
            auto* picture = new TfrxPictureView(header);
            picture->SetName("Logo");
            picture->SetBounds(0, 0, 300, 100);
            picture->Picture.SetGraphic("TJPEGImage", LogoJpeg());
            header->SetHeight(110);
        }
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetTop(60);
        band->SetHeight(18);
        band->SetDataSetName("Rows");
        const char* texts[] = {"[Rows.\"ID\"]", "[Rows.\"NAME\"]", "[Rows.\"AMOUNT\"]"};
        for (int i = 0; i < 3; ++i) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName("Memo" + std::to_string(i + 1));
            memo->SetBounds(i * 240, 0, 240, 18);
            memo->SetAnsiText(texts[i]);
            if (i == 1)
                memo->Frame.Typ = AllFrameSides;
        }
        if (!PrepareReport(report, true))
            throw std::runtime_error("the preparation failed");
    }
    ~Fixture() { report.Clear(); }

    TComponent data{nullptr};
    TfrxReport report{nullptr};
};

// Exports the prepared report again and again; with Logo the page header
// holds a picture drawn at print resolution.
void RunExport(benchmark::State& state, bool logo)
{
    Fixture f(static_cast<int>(state.range(0)) * kRowsPerPage - 5, logo);
    const std::string file = (std::filesystem::temp_directory_path() / "orvanta-bench.pdf").string();
    for (auto _ : state) {
        TfrxPDFExport pdf(nullptr);
        pdf.ShowDialog = false;
        pdf.PrintOptimized = logo;
        pdf.FileName = file;
        if (!f.report.ExportDocument(&pdf))
            state.SkipWithError("the export failed");
    }
    state.counters["pages"] = f.report.PreviewPages().Count();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.SetItemsProcessed(state.iterations() * f.report.PreviewPages().Count());
    std::filesystem::remove(file);
}

void BM_PdfExport(benchmark::State& state)
{
    RunExport(state, false);
}
BENCHMARK(BM_PdfExport)->Arg(1)->Arg(22)->Arg(213)->Unit(benchmark::kMillisecond);

void BM_PdfExportWithLogo(benchmark::State& state)
{
    RunExport(state, true);
}
BENCHMARK(BM_PdfExportWithLogo)->Arg(1)->Arg(22)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
