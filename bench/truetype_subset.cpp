// Embedding the fonts of an order: three faces parsed and reduced to the few
// hundred glyphs a long document uses, as the PDF writer does at its end.
#include "pdf/TrueTypeSubset.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFaces[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kFaceCount = 3;
constexpr std::uint16_t kGlyphCount = 300;

const std::vector<std::string>& FaceBytes()
{
    static const std::vector<std::string> bytes = [] {
        std::vector<std::string> all;
        for (const char* path : kFaces) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            all.push_back(s.str());
        }
        return all;
    }();
    return bytes;
}

// Every other glyph of the first 600: Latin letters, digits, punctuation and
// accented letters, composites among them.
std::vector<std::uint16_t> UsedGlyphs()
{
    std::vector<std::uint16_t> glyphs;
    for (std::uint16_t g = 1; glyphs.size() < kGlyphCount; g += 2)
        glyphs.push_back(g);
    return glyphs;
}

void BM_ParseFace(benchmark::State& state)
{
    const std::string& bytes = FaceBytes()[state.range(0)];
    for (auto _ : state) {
        orv::TrueTypeFont face(bytes);
        benchmark::DoNotOptimize(face.NumGlyphs());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ParseFace)->DenseRange(0, kFaceCount - 1)->Unit(benchmark::kMicrosecond);

void BM_SubsetFace(benchmark::State& state)
{
    const orv::TrueTypeFont face(FaceBytes()[state.range(0)]);
    const std::vector<std::uint16_t> glyphs = UsedGlyphs();
    for (auto _ : state) {
        const orv::TrueTypeSubset subset(face, glyphs);
        benchmark::DoNotOptimize(subset.Tag());
        benchmark::DoNotOptimize(subset.Build());
    }
}
BENCHMARK(BM_SubsetFace)->DenseRange(0, kFaceCount - 1)->Unit(benchmark::kMicrosecond);

// The whole of a document's font embedding: parse, close, tag and build for
// each of the three faces.
void BM_SubsetThreeFaces(benchmark::State& state)
{
    const std::vector<std::uint16_t> glyphs = UsedGlyphs();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& data : FaceBytes()) {
            const orv::TrueTypeFont face(data);
            const orv::TrueTypeSubset subset(face, glyphs);
            benchmark::DoNotOptimize(subset.Tag());
            bytes += subset.Build().size();
        }
    }
    state.counters["subset_bytes"] = double(bytes);
}
BENCHMARK(BM_SubsetThreeFaces)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
