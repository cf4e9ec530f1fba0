#include "model/Compressor.h"

#include "core/PropertyRegistry.h"
#include "model/LoadingMessages.h"
#include "platform/MessageText.h"
#include "platform/Zlib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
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

std::uint32_t LittleEndian32(const char* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The container's fixed header and file name, read from the stream: the
// deflate data follow. Gives the Adler-32 kept in the time field.
std::array<char, kAdlerSize> ReadHeader(std::istream& source)
{
    char fixed[kFixedHeaderSize];
    if (!source.read(fixed, sizeof fixed))
        Fail(msg::ContainerTruncated);
    const auto method = static_cast<unsigned char>(fixed[kMethodOffset]);
    const auto flags = static_cast<unsigned char>(fixed[kFlagsOffset]);
    if (method != kMethodDeflate)
        Fail(FormatMessage(msg::ContainerMethod, {static_cast<int>(method)}));
    if ((flags & ~(kFlagText | kFlagName)) != 0)
        Fail(FormatMessage(msg::ContainerFlags, {static_cast<int>(flags)}));
    if (flags & kFlagName) {
        char c = 0;
        while (source.get(c) && c != '\0') {
        }
        if (!source)
            Fail(msg::ContainerTruncated);
    }
    std::array<char, kAdlerSize> adler{};
    std::copy(fixed + kTimeOffset, fixed + kTimeOffset + kAdlerSize, adler.begin());
    return adler;
}

// The length the container's trailer states for its data (modulo 4 GiB, so
// exact for anything within the size limit), when the stream can be looked
// at ahead; the position is kept.
std::optional<std::size_t> StatedLength(std::istream& source)
{
    const auto here = source.tellg();
    if (here < 0 || !source.seekg(0, std::ios::end))
        return std::nullopt;
    const auto end = source.tellg();
    std::optional<std::size_t> length;
    char bytes[4];
    if (end - here >= static_cast<std::streamoff>(kTrailerSize) && source.seekg(end - std::streamoff{4}) &&
        source.read(bytes, sizeof bytes))
        length = LittleEndian32(bytes);
    source.clear();
    source.seekg(here);
    return length;
}

// Collects what the container unpacks to, failing as soon as it passes the
// size limit.
class LimitedSink : public TByteSink {
public:
    LimitedSink(std::string& out, const TfrxUnpackLimits& limits) : FOut(out), FLimits(limits) {}

    void Write(std::string_view bytes) override
    {
        if (bytes.size() > FLimits.MaxSize - FOut.size())
            Fail(FormatMessage(msg::ContainerTooLarge, {FLimits.MaxSize / kMiB}));
        FOut.append(bytes);
    }

private:
    std::string& FOut;
    const TfrxUnpackLimits& FLimits;
};

// Feeds the deflate data of the stream to the inflater as a zlib stream:
// zlib's header first, then the data read in chunks, holding back the last
// bytes (the container's trailer), then the header's Adler-32 in their place.
// Only a chunk of the container is held at a time.
void InflateContainer(std::istream& source, const std::array<char, kAdlerSize>& adler, TInflateStage& inflater)
{
    inflater.Write(std::string_view(reinterpret_cast<const char*>(kZlibHeader.data()), kZlibHeader.size()));
    std::string pending;
    std::vector<char> chunk(kChunkSize);
    while (source.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || source.gcount() > 0) {
        pending.append(chunk.data(), static_cast<std::size_t>(source.gcount()));
        if (pending.size() > kTrailerSize) {
            const std::size_t ready = pending.size() - kTrailerSize;
            inflater.Write(std::string_view(pending).substr(0, ready));
            pending.erase(0, ready);
        }
    }
    if (source.bad())
        Fail(msg::ContainerReadError);
    if (pending.size() < kTrailerSize)
        Fail(msg::ContainerTruncated);
    inflater.Write(std::string_view(adler.data(), adler.size()));
    inflater.Finish();
}

// Inflates the container's data whole into a buffer sized from the length
// its trailer states, so that the peak stays near the output's size; each
// fault of the data worded for the container.
std::string Unpack(std::istream& source, const TfrxUnpackLimits& limits)
{
    const std::array<char, kAdlerSize> adler = ReadHeader(source);
    std::string out;
    if (const auto stated = StatedLength(source))
        out.reserve(std::min(*stated, limits.MaxSize));
    LimitedSink sink(out, limits);
    try {
        TInflateStage inflater(sink, TZFormat::Zlib);
        InflateContainer(source, adler, inflater);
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

TfrxCustomCompressor::TfrxCustomCompressor(TfrxCompressedDocument document) : TComponent(nullptr), FDocument(document)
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
    std::string data = Unpack(source, Limits());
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
