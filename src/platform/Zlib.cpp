/*
 * Wraps zlib as streaming stages. Each stage takes bytes through Write, runs them through a
 * z_stream, and passes the output to the next TByteSink in chunks of up to 64 KiB. Write may be
 * called any number of times, then Finish once: deflate emits the stream's end, and inflate
 * reports input that ended early or had extra bytes after the end. Deflate and Inflate run one
 * stage over a whole buffer into a string, and Adler32 and Crc32 give zlib's checksums over size_t
 * lengths.
 */
#include "platform/Zlib.h"

#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace orv {
namespace {

// What the stages hand to zlib and take back from it per call.
constexpr std::size_t kOutputChunk = 64 * 1024;
// zlib counts in 32 bits: larger input goes in pieces of this size.
constexpr std::size_t kMaxInputPiece = std::size_t{1} << 30;
constexpr int kMemLevel = 8;
// zlib's windowBits selects the format: negative for raw, +16 for gzip.
constexpr int kGZipWindowOffset = 16;

// Zlib maps to MAX_WBITS (15), GZip to 31 and Raw to -15.
int WindowBits(TZFormat format)
{
    switch (format) {
    case TZFormat::GZip:
        return MAX_WBITS + kGZipWindowOffset;
    case TZFormat::Raw:
        return -MAX_WBITS;
    case TZFormat::Zlib:
        break;
    }
    return MAX_WBITS;
}

std::string Reason(const z_stream& stream, const char* otherwise)
{
    // Uses zlib's own message when it set one, else the fallback text.
    return stream.msg ? stream.msg : otherwise;
}

std::string InflateText(TZFault fault, const std::string& detail, std::uint64_t trailingBytes)
{
    switch (fault) {
    case TZFault::Corrupt:
        return FormatMessage(platmsg::InflateCorrupt, {detail});
    case TZFault::Checksum:
        return platmsg::InflateChecksum;
    case TZFault::Truncated:
        return platmsg::InflateTruncated;
    case TZFault::Trailing:
        break;
    }
    return FormatMessage(platmsg::InflateTrailing, {trailingBytes});
}

// Feeds data to a zlib stream in pieces that its 32-bit counters can hold.
template <class Step>
void ForEachPiece(std::string_view data, z_stream& stream, Step step)
{
    // For example, 3 GiB of input runs step three times on 1 GiB each; a step returning false
    // stops before the rest.
    for (std::size_t at = 0; at < data.size(); at += kMaxInputPiece) {
        const std::size_t n = std::min(kMaxInputPiece, data.size() - at);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
        stream.avail_in = static_cast<uInt>(n);
        if (!step())
            return;
    }
}

} // namespace

std::uint32_t Adler32(std::string_view data, std::uint32_t adler)
{
    // The _z variants take a size_t length, so these need no splitting into pieces.
    return static_cast<std::uint32_t>(adler32_z(adler, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

std::uint32_t Crc32(std::string_view data, std::uint32_t crc)
{
    return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// --- deflate ---

struct TDeflateStage::State {
    z_stream Stream{};
    std::string Out = std::string(kOutputChunk, '\0');
};

TDeflateStage::TDeflateStage(TByteSink& next, int level, TZFormat format)
    : FState(std::make_unique<State>()), FNext(next)
{
    // Uses memory level 8 and the default strategy; an invalid compression level makes
    // initialisation fail here.
    if (deflateInit2(&FState->Stream, level, Z_DEFLATED, WindowBits(format), kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception(FormatMessage(platmsg::DeflateFailed, {platmsg::ZlibNotStarted}));
}

TDeflateStage::~TDeflateStage()
{
    // Releases zlib's internal state whether or not Finish ran.
    deflateEnd(&FState->Stream);
}

void TDeflateStage::Run(int flush)
{
    z_stream& s = FState->Stream;
    int rc = Z_OK;
    // For Z_FINISH the loop repeats until zlib reports the stream end. For ordinary writes it
    // repeats while zlib filled the whole buffer, since more output may be pending, and stops once
    // a pass leaves room.
    do {
        s.next_out = reinterpret_cast<Bytef*>(FState->Out.data());
        s.avail_out = static_cast<uInt>(FState->Out.size());
        rc = deflate(&s, flush);
        if (rc == Z_STREAM_ERROR)
            throw Exception(FormatMessage(platmsg::DeflateFailed, {Reason(s, platmsg::ZlibStreamError)}));
        const std::size_t produced = FState->Out.size() - s.avail_out;
        if (produced != 0)
            FNext.Write(std::string_view(FState->Out.data(), produced));
    } while (flush == Z_FINISH ? rc != Z_STREAM_END : s.avail_out == 0);
}

void TDeflateStage::Write(std::string_view bytes)
{
    // Writing after Finish is refused, because the stream's end has already been emitted.
    if (FFinished)
        throw Exception(FormatMessage(platmsg::DeflateFailed, {platmsg::ZlibStreamError}));
    ForEachPiece(bytes, FState->Stream, [this] {
        Run(Z_NO_FLUSH);
        return true;
    });
    // Counts uncompressed input bytes across all writes.
    FBytesIn += bytes.size();
}

void TDeflateStage::Finish()
{
    if (FFinished)
        return;
    // Clears the input pointer left from the last Write, so the finishing call reads no old data.
    FState->Stream.next_in = nullptr;
    FState->Stream.avail_in = 0;
    Run(Z_FINISH);
    // Set only after Run returns, so a throw leaves the stage unfinished.
    FFinished = true;
}

// --- inflate ---

EInflateError::EInflateError(TZFault fault, std::string detail, std::uint64_t trailingBytes)
    : Exception(InflateText(fault, detail, trailingBytes)), FFault(fault), FDetail(std::move(detail)),
      FTrailingBytes(trailingBytes)
{
}

struct TInflateStage::State {
    z_stream Stream{};
    std::string Out = std::string(kOutputChunk, '\0');
};

TInflateStage::TInflateStage(TByteSink& next, TZFormat format) : FState(std::make_unique<State>()), FNext(next)
{
    if (inflateInit2(&FState->Stream, WindowBits(format)) != Z_OK)
        throw EInflateError(TZFault::Corrupt, platmsg::ZlibNotStarted);
}

TInflateStage::~TInflateStage()
{
    inflateEnd(&FState->Stream);
}

void TInflateStage::FailData(int rc) const
{
    // Running out of memory is reported as std::bad_alloc, not as a data fault.
    if (rc == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (rc == Z_NEED_DICT)
        throw EInflateError(TZFault::Corrupt, platmsg::ZlibNeedsDictionary);
    const std::string reason = Reason(FState->Stream, platmsg::ZlibInvalidData);
    // zlib's text for a checksum that does not match, in every format.
    if (reason == "incorrect data check")
        throw EInflateError(TZFault::Checksum, reason);
    throw EInflateError(TZFault::Corrupt, reason);
}

void TInflateStage::Write(std::string_view bytes)
{
    // After the end of the compressed stream, further bytes are only counted, and Finish reports
    // them.
    if (FEnded) {
        FTrailingBytes += bytes.size();
        return;
    }
    z_stream& s = FState->Stream;
    std::size_t consumed = 0;
    ForEachPiece(bytes, s, [&] {
        // The piece's length before inflating, used to work out how many of its bytes zlib took.
        const std::size_t piece = s.avail_in;
        // Repeats while input remains or the output buffer came back full, since zlib may still
        // hold output.
        do {
            s.next_out = reinterpret_cast<Bytef*>(FState->Out.data());
            s.avail_out = static_cast<uInt>(FState->Out.size());
            const int rc = inflate(&s, Z_NO_FLUSH);
            const std::size_t produced = FState->Out.size() - s.avail_out;
            if (produced != 0)
                FNext.Write(std::string_view(FState->Out.data(), produced));
            if (rc == Z_STREAM_END) {
                FEnded = true;
                // Bytes after the end are the total, minus the earlier whole pieces, minus what
                // this piece used: 100 bytes in one Write ending at byte 90 give 100 - 0 - 90 =
                // 10.
                FTrailingBytes += bytes.size() - consumed - (piece - s.avail_in);
                return false;
            }
            if (rc == Z_BUF_ERROR)
                break; // no progress: it needs more input
            if (rc != Z_OK)
                FailData(rc);
        } while (s.avail_in != 0 || s.avail_out == 0);
        // Only fully used pieces get here; a piece that ended the stream returned false above.
        consumed += piece;
        return true;
    });
}

void TInflateStage::Finish()
{
    // A stream that never reached its end is reported as truncated, and so is an empty input.
    if (!FEnded)
        throw EInflateError(TZFault::Truncated, {});
    // Trailing bytes include those from the Write that ended the stream and from any later writes.
    if (FTrailingBytes != 0)
        throw EInflateError(TZFault::Trailing, {}, FTrailingBytes);
}

std::string Deflate(std::string_view data, int level, TZFormat format)
{
    std::string out;
    TStringSink sink(out);
    TDeflateStage stage(sink, level, format);
    stage.Write(data);
    // Finish must run before out is returned, or the stream's end would be missing.
    stage.Finish();
    return out;
}

std::string Inflate(std::string_view data, TZFormat format)
{
    std::string out;
    TStringSink sink(out);
    TInflateStage stage(sink, format);
    stage.Write(data);
    // Finish turns input that is incomplete or has extra bytes after the end into an
    // EInflateError.
    stage.Finish();
    return out;
}

} // namespace orv
