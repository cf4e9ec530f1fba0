// A large report script: parsing 2 MB of PascalScript into its syntax tree,
// and the memory that tree takes for each byte of source (the counter
// "tree_bytes_per_source_byte", read from the allocator around the parse).
#include "script/ScriptLanguages.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace {

// Procedures of the kind report scripts hold, until the text passes `size`.
std::string ScriptOfSize(std::size_t size)
{
    std::string text = "var\r\n  Total, Lineas: Extended;\r\n  Nombre: String;\r\n\r\n";
    for (int n = 0; text.size() < size; ++n) {
        const std::string id = std::to_string(n);
        text += "procedure Banda" + id +
                "OnBeforePrint(Sender: TfrxComponent);\r\n"
                "begin\r\n"
                "  if <Detalle.\"CANTIDAD\"> > 0 then\r\n"
                "    Total := Total + <Detalle.\"IMPORTE\"> * (1 + <Detalle.\"IVA\"> / 100)\r\n"
                "  else\r\n"
                "    Memo" +
                id +
                ".Text := 'Sin cantidad: ' + IntToStr(Trunc(Lineas));\r\n"
                "  Nombre := Trim(Copy(<Cabecera.\"NOMBRE\">, 1, 40));\r\n"
                "end;\r\n\r\n";
    }
    return text + "begin\r\n  Total := 0;\r\nend.\r\n";
}

// Small blocks in the heap's arenas and large ones mapped on their own.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_ParseScriptOf2MB(benchmark::State& state)
{
    const std::string source = ScriptOfSize(2u * 1024 * 1024);
    orv::ScriptLanguages::Instance().Find("PascalScript"); // compile the grammar once, outside the loop
    double treeBytes = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        orv::ParseResult r = orv::ParseScript(source);
        treeBytes = static_cast<double>(HeapInUse() - before);
        if (!r.Ok())
            state.SkipWithError(r.error.message.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    state.counters["tree_bytes_per_source_byte"] = treeBytes / static_cast<double>(source.size());
}
BENCHMARK(BM_ParseScriptOf2MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
