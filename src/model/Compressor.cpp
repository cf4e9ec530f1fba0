#include "model/Compressor.h"

#include "core/PropertyRegistry.h"
#include "model/LoadingMessages.h"
#include "platform/MessageText.h"
#include "platform/Zlib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace orv {

namespace {

// The container's layout: signature, method and flags, the time field that
// carries the Adler-32, extra flags, operating system, then the file name.
constexpr unsigned char kSignature0 = 31;
constexpr unsigned char kSignature1 = 139;
constexpr unsigned char kMethodDeflate = 8;
constexpr unsigned char kFlagText = 1;
constexpr unsigned char kFlagName = 8;
constexpr std::size_t kMethodOffset = 2;
constexpr std::size_t kFlagsOffset = 3;
constexpr std::size_t kTimeOffset = 4;
constexpr std::size_t kFixedHeaderSize = 10;
// CRC-32 and size of the data, each 4 bytes, little-endian.
constexpr std::size_t kTrailerSize = 8;
// zlib's own stream header for a 32 KiB window at best compression; the
// deflate data read between it and the time field's Adler-32 make a zlib stream.
constexpr std::array<unsigned char, 2> kZlibHeader{120, 218};
constexpr std::size_t kAdlerSize = 4;

constexpr const char* kTemplateName = "1.fr3";
constexpr const char* kPreparedName = "1.fp3";
constexpr int kTemplateLevel = 9;

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;

struct Registration {
    const TfrxCustomCompressor* Owner;
    TfrxCompressorClass Class;
};

std::mutex& RegistrationLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<Registration>& Registrations()
{
    static std::vector<Registration> list;
    return list;
}

std::unique_ptr<TfrxCustomCompressor> MakeGZipCompressor(TfrxCompressedDocument document)
{
    return std::make_unique<TfrxGZipCompressor>(document);
}

[[noreturn]] void Fail(const std::string& text)
{
    throw EDecompressError(text);
}

// The rest of the stream, failing with the size limit's message once it is
// longer than any container that unpacks within the limit can be.
std::string ReadContainer(std::istream& source, const TfrxUnpackLimits& limits)
{
    // Stored deflate blocks add 5 bytes per 64 KiB; anything beyond that
    // and the header cannot unpack to MaxSize or less.
    const std::size_t cap = limits.MaxSize + limits.MaxSize / 1024 + kChunkSize;
    std::string bytes;
    char chunk[kChunkSize];
    while (source.read(chunk, sizeof chunk) || source.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(source.gcount()));
        if (bytes.size() > cap)
            Fail(FormatMessage(msg::ContainerTooLarge, {limits.MaxSize / kMiB}));
    }
    if (source.bad())
        Fail(msg::ContainerReadError);
    return bytes;
}

// Where the deflate data begin: behind the fixed header and the file name.
std::size_t DeflateDataStart(const std::string& bytes)
{
    if (bytes.size() < kFixedHeaderSize + kTrailerSize)
        Fail(msg::ContainerTruncated);
    const auto method = static_cast<unsigned char>(bytes[kMethodOffset]);
    const auto flags = static_cast<unsigned char>(bytes[kFlagsOffset]);
    if (method != kMethodDeflate)
        Fail(FormatMessage(msg::ContainerMethod, {static_cast<int>(method)}));
    if ((flags & ~(kFlagText | kFlagName)) != 0)
        Fail(FormatMessage(msg::ContainerFlags, {static_cast<int>(flags)}));
    std::size_t start = kFixedHeaderSize;
    if (flags & kFlagName) {
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos || end >= bytes.size() - kTrailerSize)
            Fail(msg::ContainerTruncated);
        start = end + 1;
    }
    return start;
}

// Collects what the container unpacks to, failing as soon as it passes the
// size limit, or the ratio limit once it is past the ratio's floor.
class LimitedSink : public TByteSink {
public:
    LimitedSink(std::string& out, std::size_t compressed, const TfrxUnpackLimits& limits)
        : FOut(out), FCompressed(std::max<std::size_t>(compressed, 1)), FLimits(limits)
    {
    }

    void Write(std::string_view bytes) override
    {
        FOut.append(bytes);
        if (FOut.size() > FLimits.MaxSize)
            Fail(FormatMessage(msg::ContainerTooLarge, {FLimits.MaxSize / kMiB}));
        if (FOut.size() > FLimits.RatioFloor && FOut.size() / FCompressed > FLimits.MaxRatio)
            Fail(FormatMessage(msg::ContainerRatio, {FLimits.MaxRatio}));
    }

private:
    std::string& FOut;
    std::size_t FCompressed;
    const TfrxUnpackLimits& FLimits;
};

// Inflates the zlib stream in Input whole, each fault of the data worded
// for the container.
std::string Unpack(std::string_view input, const TfrxUnpackLimits& limits)
{
    std::string out;
    LimitedSink sink(out, input.size() - kZlibHeader.size() - kAdlerSize, limits);
    try {
        TInflateStage inflater(sink, TZFormat::Zlib);
        inflater.Write(input);
        inflater.Finish();
    } catch (const EInflateError& e) {
        switch (e.Fault()) {
        case TZFault::Corrupt:
            Fail(FormatMessage(msg::ContainerCorrupt, {e.Detail()}));
        case TZFault::Checksum:
            Fail(msg::ContainerChecksum);
        case TZFault::Truncated:
            Fail(msg::ContainerTruncated);
        case TZFault::Trailing:
            // The stream ended early: what follows it is not the checksum at all.
            Fail(FormatMessage(msg::ContainerTrailing, {e.TrailingBytes()}));
        }
        throw;
    }
    return out;
}

void PutBigEndian32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void PutLittleEndian32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift <= 24; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

TfrxCompressorClass CompressorClass()
{
    std::lock_guard guard(RegistrationLock());
    return Registrations().empty() ? nullptr : Registrations().back().Class;
}

bool IsGZipSignature(std::istream& stream)
{
    const auto start = stream.tellg();
    char bytes[2] = {};
    stream.read(bytes, 2);
    const bool found = stream.gcount() == 2 && static_cast<unsigned char>(bytes[0]) == kSignature0 &&
                       static_cast<unsigned char>(bytes[1]) == kSignature1;
    stream.clear();
    stream.seekg(start);
    return found;
}

// --- the base ---

const TClassInfo& TfrxCustomCompressor::StaticClass()
{
    static const auto info =
        MakeClass<TfrxCustomCompressor>("TfrxCustomCompressor", &TComponent::StaticClass(), [](auto&) {});
    return *info;
}

TfrxCustomCompressor::TfrxCustomCompressor(TComponent* AOwner, TfrxCompressorClass cls)
    : TComponent(AOwner), FRegistered(true)
{
    std::lock_guard guard(RegistrationLock());
    Registrations().push_back({this, cls});
}

TfrxCustomCompressor::TfrxCustomCompressor(TfrxCompressedDocument document)
    : TComponent(nullptr), FDocument(document)
{
}

TfrxCustomCompressor::~TfrxCustomCompressor()
{
    if (!FRegistered)
        return;
    std::lock_guard guard(RegistrationLock());
    std::erase_if(Registrations(), [this](const Registration& r) { return r.Owner == this; });
}

// --- gzip ---

const TClassInfo& TfrxGZipCompressor::StaticClass()
{
    static const auto info =
        MakeClass<TfrxGZipCompressor>("TfrxGZipCompressor", &TfrxCustomCompressor::StaticClass(), [](auto&) {});
    return *info;
}

TfrxGZipCompressor::TfrxGZipCompressor(TComponent* AOwner) : TfrxCustomCompressor(AOwner, &MakeGZipCompressor) {}

TfrxGZipCompressor::TfrxGZipCompressor(TfrxCompressedDocument document) : TfrxCustomCompressor(document) {}

bool TfrxGZipCompressor::Decompress(std::istream& source)
{
    if (!IsGZipSignature(source))
        return false;
    std::string bytes = ReadContainer(source, Limits());
    const std::size_t start = DeflateDataStart(bytes);
    // A zlib stream in place: its header over the two bytes before the data,
    // the time field's checksum over the start of the trailer.
    const std::size_t adlerAt = bytes.size() - kTrailerSize;
    std::copy(bytes.begin() + kTimeOffset, bytes.begin() + kTimeOffset + kAdlerSize, bytes.begin() + adlerAt);
    std::copy(kZlibHeader.begin(), kZlibHeader.end(), bytes.begin() + start - kZlibHeader.size());
    const std::size_t zlibStart = start - kZlibHeader.size();
    const std::string_view zlibStream(bytes.data() + zlibStart, adlerAt + kAdlerSize - zlibStart);

    std::string data = Unpack(zlibStream, Limits());
    bytes = std::string();
    Stream().clear();
    Stream().str(std::move(data));
    Stream().seekg(0);
    return true;
}

void TfrxGZipCompressor::Compress(std::ostream& dest)
{
    const std::string data = Stream().str();
    const bool forTemplate = Document() == TfrxCompressedDocument::Template;
    std::string header{static_cast<char>(kSignature0), static_cast<char>(kSignature1),
                       static_cast<char>(kMethodDeflate), static_cast<char>(kFlagName)};
    PutBigEndian32(header, Adler32(data));
    header += '\0'; // extra flags
    header += '\0'; // operating system
    header += forTemplate ? kTemplateName : kPreparedName;
    header += '\0';
    TStreamSink out(dest);
    out.Write(header);

    // Raw deflate: the container brings its own header and trailer.
    TDeflateStage deflater(out, forTemplate ? kTemplateLevel : kZDefaultCompression, TZFormat::Raw);
    deflater.Write(data);
    deflater.Finish();

    std::string trailer;
    PutLittleEndian32(trailer, Crc32(data));
    PutLittleEndian32(trailer, static_cast<std::uint32_t>(data.size() & 0xFFFFFFFFu));
    out.Write(trailer);
}

} // namespace orv
