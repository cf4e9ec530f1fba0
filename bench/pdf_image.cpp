// Speed of the image and security pieces of the PDF writer: a whole A4 page
// rasterised at 288 dots per inch compressed to JPEG and its soft mask
// taken, a large picture scaled into a view, a JPEG picture decoded, the key
// set-up of both encryption kinds and the encryption of a 1 MiB stream.
#include "pdf/PdfSecurity.h"
#include "pdf/RasterImage.h"
#include "platform/Canvas.h"
#include "platform/JpegCodec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;

// A4 at 288 dots per inch, as PlanRaster sizes a page-wide view: 3 + 3 x 793.7 by 3 + 3 x 1122.5.
constexpr int kPageWidth = 2384, kPageHeight = 3371;

TBitmap32 PageBitmap()
{
    TBitmap32 b(kPageWidth, kPageHeight);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.Pixel(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             static_cast<std::uint8_t>((x ^ y) & 0xC0), 255};
    return b;
}

void BM_EncodeJpegA4At288Dpi(benchmark::State& state)
{
    const TBitmap32 page = PageBitmap();
    std::size_t size = 0;
    for (auto _ : state)
        size = EncodeJpeg(page, kViewJpegQuality).size();
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeJpegA4At288Dpi)->Unit(benchmark::kMillisecond);

void BM_ExtractSoftMaskA4At288Dpi(benchmark::State& state)
{
    TBitmap32 page = PageBitmap();
    page.Pixel(0, 0).A = 0;
    page.SetHasAlpha(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ExtractSoftMask(page));
}
BENCHMARK(BM_ExtractSoftMaskA4At288Dpi)->Unit(benchmark::kMillisecond);

// A 2000 x 1500 photo drawn into a 600 x 450 view, nearest pixel or averaged.
void BM_DrawPictureScaledDown(benchmark::State& state)
{
    TBitmap32 photo(2000, 1500, {10, 200, 30, 255});
    TBitmap32 target(600, 450);
    TBitmapCanvas canvas(target);
    const TPictureDrawing how{false, 0, state.range(0) != 0};
    for (auto _ : state)
        canvas.DrawPicture(target.Bounds(), photo, how);
}
BENCHMARK(BM_DrawPictureScaledDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg2000x1500(benchmark::State& state)
{
    TBitmap32 photo(2000, 1500);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            photo.Pixel(x, y) = {static_cast<std::uint8_t>(x * y), 90, 200, 255};
    const std::string jpeg = EncodeJpeg(photo, 90);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(jpeg));
}
BENCHMARK(BM_DecodeJpeg2000x1500)->Unit(benchmark::kMillisecond);

const std::string kFileId(16, '\x42');

void BM_PrepareEncryption(benchmark::State& state)
{
    const TPdfSecuritySettings settings{"lector", "jefe", 15,
                                        state.range(0) ? TPdfEncryptionKind::Aes256 : TPdfEncryptionKind::Rc4_128};
    for (auto _ : state)
        benchmark::DoNotOptimize(TPdfSecurity(settings, kFileId).Key());
}
BENCHMARK(BM_PrepareEncryption)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EncryptStream1MiB(benchmark::State& state)
{
    TPdfSecurity security(
        {"lector", "jefe", 15, state.range(0) ? TPdfEncryptionKind::Aes256 : TPdfEncryptionKind::Rc4_128}, kFileId);
    const std::string data(1 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(security.EncryptStream(data, 7));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_EncryptStream1MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
