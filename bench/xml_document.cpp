// Reading and writing a large document with the XML layer, and parsing the
// same bytes with pugixml as the anchor to compare reading against.
#include "xml/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <streambuf>
#include <string>

namespace {

// 1 000 bands of 99 memos make 99 000 memo elements plus the 1 000 band elements, the 100 000
// counted here; the root and previewpages add two more.
constexpr int kBands = 1000;
constexpr int kMemosPerBand = 99; // with the bands: 100 000 elements

// A prepared-report shape of about 20 MB: bands of memos, every memo with
// nine attributes, some of them escaped.
std::string MakeDocument()
{
    // The CRLF line ends and two-space indent steps have to match the writer's indented output,
    // because BM_WriteXmlDocument compares its result with this text byte for byte and fails on
    // any difference.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<preparedreport>\r\n  <previewpages>\r\n";
    // Reserving about 21 MB first keeps the many appends from reallocating a text that grows to
    // about 20 MB.
    text.reserve(21 * 1024 * 1024);
    for (int b = 0; b < kBands; ++b) {
        const std::string band = std::to_string(b);
        // Top is the band number with ".5" appended, so band 12 gets Top="12.5".
        text += "    <TfrxMasterData Name=\"MasterData" + band + "\" Left=\"0\" Top=\"" + band +
                ".5\" Width=\"718.1107\" Height=\"18.89765\" DataSetName=\"Detalle\">\r\n";
        for (int m = 0; m < kMemosPerBand; ++m) {
            // Ids run on across bands: band 2, memo 5 gives 2 * 99 + 5 = 203, so every memo name
            // is unique.
            const std::string id = std::to_string(b * kMemosPerBand + m);
            // Left is m * 7 followed by ".55906" (memo 3 gives "21.55906"); Text carries numeric
            // character references that the reader has to resolve.
            text += "      <TfrxMemoView Name=\"Memo" + id + "\" Left=\"" + std::to_string(m * 7) +
                    ".55906\" Top=\"0\" Width=\"94.48825\" Height=\"18.89765\""
                    " Font.Name=\"Arial\" Frame.Typ=\"15\" HAlign=\"haRight\""
                    " Text=\"[&#60;Detalle.&#34;IMPORTE&#34;&#62;]"
                    " &#38; IVA " +
                    id + "\"/>\r\n";
        }
        text += "    </TfrxMasterData>\r\n";
    }
    text += "  </previewpages>\r\n</preparedreport>\r\n";
    return text;
}

const std::string& Document()
{
    // The static builds the text once, on the first call, and each benchmark calls this before its
    // timed loop, so generation is never timed.
    static const std::string text = MakeDocument();
    return text;
}

// An input stream over bytes that stay where they are.
class MemoryInput : public std::streambuf {
public:
    // The get area points at the string's own bytes with no copy, so the string must outlive this
    // buffer; setg needs non-const pointers.
    explicit MemoryInput(const std::string& bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    // base is 0, the read position or the end; a target outside 0..size fails with -1. With size
    // 100, read position 40 and offset -50, the target is -10 and the seek fails.
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        const off_type base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? gptr() - eback()
                                                          : egptr() - eback();
        const off_type target = base + offset;
        if (target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    // An absolute position is the same seek counted from the start.
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }
};

// An output stream into a string that keeps its capacity between runs.
class StringOutput : public std::streambuf {
public:
    // Only a reference is kept, so the target string must outlive the buffer.
    explicit StringOutput(std::string& target) : FTarget(target) {}

protected:
    // Bulk writes append their whole run at once instead of going through overflow one character
    // at a time.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        FTarget.append(data, static_cast<std::size_t>(count));
        return count;
    }
    // No put area is ever set, so every single-character write arrives here; eof is passed back
    // without appending anything.
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            FTarget.push_back(static_cast<char>(c));
        return c;
    }

private:
    std::string& FTarget;
};

// A fresh buffer, stream and document on each pass make every iteration parse all the bytes from
// the start.
void BM_ReadXmlDocument(benchmark::State& state)
{
    const std::string& text = Document();
    for (auto _ : state) {
        MemoryInput buffer(text);
        std::istream in(&buffer);
        orv::TfrxXMLDocument doc;
        doc.ReadFromStream(in);
        benchmark::DoNotOptimize(doc.RootItem().ChildCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The document is read once outside the loop, so only WriteToStream is timed.
void BM_WriteXmlDocument(benchmark::State& state)
{
    const std::string& text = Document();
    MemoryInput buffer(text);
    std::istream in(&buffer);
    orv::TfrxXMLDocument doc;
    doc.SetIndentOutput(true);
    doc.ReadFromStream(in);
    std::string written;
    written.reserve(text.size());
    for (auto _ : state) {
        // clear keeps the capacity reserved above, so the loop measures writing rather than
        // allocation.
        written.clear();
        StringOutput sink(written);
        std::ostream out(&sink);
        doc.WriteToStream(out);
        benchmark::DoNotOptimize(written.data());
    }
    // Only the last pass's output is checked; a mismatch reports an error instead of a speed for
    // wrong output.
    if (written != text)
        state.SkipWithError("the written text differs from the text read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ParsePugixml(benchmark::State& state)
{
    const std::string& text = Document();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses with pugixml's default options and gives the anchor that reading is
        // compared against.
        const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        if (!result)
            state.SkipWithError(result.description());
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_ReadXmlDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXmlDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
