// zlib behind our own types: deflate and inflate as streaming stages in the
// zlib, gzip or raw deflate format, and the Adler-32 and CRC-32 checksums.
// A stage takes its input in pieces through Write, hands what it produces to
// the next sink as it goes and is ended by Finish; its zlib state is released
// by the destructor on every path, finished or not.
#pragma once

#include "platform/ByteSink.h"
#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

enum class TZFormat {
    Zlib, // the two-byte zlib header, the data, their Adler-32
    GZip, // a minimal gzip header, the data, their CRC-32 and size
    Raw,  // the deflate data alone
};

inline constexpr int kZNoCompression = 0;
inline constexpr int kZBestSpeed = 1;
inline constexpr int kZBestCompression = 9;
inline constexpr int kZDefaultCompression = -1; // zlib's own choice, level 6

inline constexpr std::uint32_t kAdler32Start = 1;
inline constexpr std::uint32_t kCrc32Start = 0;

// Checksums of data of any length, continued from a previous value.
std::uint32_t Adler32(std::string_view data, std::uint32_t adler = kAdler32Start);
std::uint32_t Crc32(std::string_view data, std::uint32_t crc = kCrc32Start);

// Compresses what is written into the next sink. A zlib failure raises
// "Compression failed (...)".
class TDeflateStage : public TByteSink {
public:
    // Level 0 to 9, or kZDefaultCompression.
    TDeflateStage(TByteSink& next, int level, TZFormat format = TZFormat::Zlib);
    ~TDeflateStage() override;
    TDeflateStage(const TDeflateStage&) = delete;
    TDeflateStage& operator=(const TDeflateStage&) = delete;

    void Write(std::string_view bytes) override;
    // Writes the end of the compressed data; nothing may be written after it.
    void Finish();

    std::uint64_t BytesIn() const { return FBytesIn; }

private:
    void Run(int flush);

    struct State;
    std::unique_ptr<State> FState;
    TByteSink& FNext;
    std::uint64_t FBytesIn = 0;
    bool FFinished = false;
};

// Why compressed data do not inflate.
enum class TZFault {
    Corrupt,   // not valid data of the format; Detail is zlib's reason
    Checksum,  // the data inflate but do not match their checksum
    Truncated, // the input ended before the compressed data did
    Trailing,  // input followed the end of the compressed data; see TrailingBytes
};

class EInflateError : public Exception {
public:
    EInflateError(TZFault fault, std::string detail, std::uint64_t trailingBytes = 0);
    TZFault Fault() const { return FFault; }
    const std::string& Detail() const { return FDetail; }
    std::uint64_t TrailingBytes() const { return FTrailingBytes; }

private:
    TZFault FFault;
    std::string FDetail;
    std::uint64_t FTrailingBytes;
};

// Inflates what is written into the next sink. Corrupt data and a checksum
// that does not match raise EInflateError from Write; Finish raises it when
// the data were cut short or were followed by further bytes.
class TInflateStage : public TByteSink {
public:
    explicit TInflateStage(TByteSink& next, TZFormat format = TZFormat::Zlib);
    ~TInflateStage() override;
    TInflateStage(const TInflateStage&) = delete;
    TInflateStage& operator=(const TInflateStage&) = delete;

    void Write(std::string_view bytes) override;
    void Finish();

    // Whether the end of the compressed data has been read.
    bool Ended() const { return FEnded; }
    // Bytes written after that end.
    std::uint64_t TrailingBytes() const { return FTrailingBytes; }

private:
    [[noreturn]] void FailData(int rc) const;

    struct State;
    std::unique_ptr<State> FState;
    TByteSink& FNext;
    bool FEnded = false;
    std::uint64_t FTrailingBytes = 0;
};

// Whole-buffer forms of the stages.
std::string Deflate(std::string_view data, int level, TZFormat format = TZFormat::Zlib);
std::string Inflate(std::string_view data, TZFormat format = TZFormat::Zlib);

} // namespace orv
