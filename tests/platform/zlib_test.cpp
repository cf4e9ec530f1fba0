/*
 * Tests the zlib wrappers. It covers Adler-32 and CRC-32, including a checksum continued from an
 * earlier value, and whole-buffer Deflate and Inflate in the zlib, gzip and raw framings. It also
 * covers the deflate and inflate stages fed through sink chains, the fault kind and message for
 * each sort of damaged input, and a stream sink whose ostream has failed. The staged deflate must
 * match Deflate byte for byte at the same level.
 */
#include "platform/Zlib.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace orv {
namespace {

// Text that compresses well, and bytes that do not.
std::string SampleText()
{
    std::string s;
    // 5000 lines of 20 to 23 bytes each whose repeated words let deflate shrink the text to well
    // under a quarter of its size.
    for (int i = 0; i < 5000; ++i)
        s += "Linea " + std::to_string(i) + " del pedido\r\n";
    return s;
}

std::string NoiseBytes(std::size_t n)
{
    std::string s(n, '\0');
    // Xorshift steps with shifts 13, 17 and 5 from a fixed nonzero seed, so every run gets the
    // same incompressible bytes; a zero state would stay zero forever.
    std::uint32_t x = 2463534242u;
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low byte of each state becomes output.
        c = static_cast<char>(x & 0xFF);
    }
    return s;
}

TEST(ZlibTest, ChecksumsMatchTheKnownValues)
{
    EXPECT_EQ(Adler32(""), 1u);
    EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
    // Empty input gives the starting values: 1 for Adler-32 and 0 for CRC-32.
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Continued over pieces, as a stream computes them.
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
    EXPECT_EQ(Adler32("pedia", Adler32("Wiki")), 0x11E60398u);
}

TEST(ZlibTest, EveryFormatRoundTripsWithItsOwnFrame)
{
    const std::string text = SampleText();
    const struct {
        TZFormat format;
        std::string_view start;
    } cases[] = {
        {TZFormat::Zlib, "\x78\x01"},
        {TZFormat::GZip, "\x1F\x8B\x08"},
        {TZFormat::Raw, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Each framing must start with its header bytes and beat a 4:1 ratio even at the fastest
        // level; raw deflate has no header, so its empty prefix always matches.
        const std::string packed = Deflate(text, kZBestSpeed, c.format);
        EXPECT_TRUE(packed.starts_with(c.start));
        EXPECT_LT(packed.size(), text.size() / 4);
        EXPECT_EQ(Inflate(packed, c.format), text);
    }
    // Empty input must still produce a frame that inflates back to empty, using the default
    // framing on both sides.
    EXPECT_EQ(Inflate(Deflate("", kZBestCompression)), "");
}

// The stages stream: input written in small pieces and output taken as it
// comes give the same bytes as the whole-buffer forms.
TEST(ZlibTest, StagesTakeTheirInputInPieces)
{
    // The 300000 noise bytes do not compress, so the packed result is large and crosses many of
    // the 1000-byte pieces fed to the inflater below.
    const std::string data = SampleText() + NoiseBytes(300000);
    std::string packed;
    TStringSink packedSink(packed);
    // The counting sink sits between the deflater and the string sink, so its count must equal the
    // bytes that reached the string.
    TCountingSink counted(packedSink);
    TDeflateStage deflater(counted, kZDefaultCompression);
    // Pieces of 777 bytes, with the last piece possibly shorter, so piece edges fall at arbitrary
    // places in the data.
    for (std::size_t at = 0; at < data.size(); at += 777)
        deflater.Write(std::string_view(data).substr(at, 777));
    // Finish flushes the held output and the trailer; the size and byte comparisons are only
    // meaningful after it.
    deflater.Finish();
    EXPECT_EQ(deflater.BytesIn(), data.size());
    EXPECT_EQ(counted.Count(), packed.size());
    EXPECT_EQ(packed, Deflate(data, kZDefaultCompression));

    std::string unpacked;
    TStringSink unpackedSink(unpacked);
    TInflateStage inflater(unpackedSink);
    for (std::size_t at = 0; at < packed.size(); at += 1000)
        inflater.Write(std::string_view(packed).substr(at, 1000));
    // Ended is already true once the end of the stream has been written, before Finish is called.
    EXPECT_TRUE(inflater.Ended());
    inflater.Finish();
    EXPECT_EQ(unpacked, data);
}

TEST(ZlibTest, DamagedInputIsReportedByItsFault)
{
    const std::string packed = Deflate(SampleText(), kZBestCompression);
    std::string badChecksum = packed;
    // Flipping the low bit of the final byte damages only the stored checksum, so the data still
    // decode and the checksum check fails.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
    std::string badData = packed;
    // Byte 2 follows the two-byte zlib header; 0xFF sets the final-block bit and block type 3,
    // which deflate reserves, so decoding fails as corrupt.
    badData[2] = '\xFF';
    const struct {
        const char* name;
        std::string input;
        TZFault fault;
        const char* message;
    } cases[] = {
        {"checksum", badChecksum, TZFault::Checksum, "The compressed data do not match their checksum"},
        {"block type", badData, TZFault::Corrupt, "The compressed data are corrupt (invalid block type)"},
        {"cut short", packed.substr(0, packed.size() / 2), TZFault::Truncated, "The compressed data are truncated"},
        {"followed", packed + "xyz", TZFault::Trailing,
         "The compressed data end 3 bytes before the end of their input"},
        {"no header", "plain text", TZFault::Corrupt, "The compressed data are corrupt (incorrect header check)"},
    };
    // A copy cut in half ends mid-stream and reports Truncated. Three extra bytes after a complete
    // stream report Trailing with their count. Text without a zlib header fails the header check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Every case must throw EInflateError; returning normally reaches ADD_FAILURE.
            Inflate(c.input);
            ADD_FAILURE() << "inflated";
        } catch (const EInflateError& e) {
            EXPECT_EQ(e.Fault(), c.fault);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ZlibTest, StreamSinkReportsAFailedWrite)
{
    std::ostringstream out;
    // With badbit set beforehand, any write fails, and the sink must turn that into an Exception
    // with its own message.
    out.setstate(std::ios::badbit);
    TStreamSink sink(out);
    try {
        sink.Write("x");
        ADD_FAILURE() << "written";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

} // namespace
} // namespace orv
