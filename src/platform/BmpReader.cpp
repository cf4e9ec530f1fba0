/*
 * Decodes the bytes of a BMP file into a TBitmap32. DecodeBmp reads the header with ReadHeader,
 * checks the bit count and compression pair with CheckFormat, checks the size with CheckBitmapSize
 * and reads any palette. It then hands the pixels to one of three row readers: run-length, indexed
 * or direct. All byte access goes through TBmpBytes, which raises the truncation failure on any
 * read past the data's end. TRowTarget maps stored row numbers to bitmap rows for both row orders,
 * and every error raises an Exception with the damaged-BMP message.
 */
#include "platform/BmpReader.h"

#include "platform/Exception.h"
#include "platform/PictureMessages.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {
namespace {

// The file header holds the signature and, at offset 10, the offset of the pixel data; the bitmap
// header starts right after it.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
// A header size other than these and the 12-byte core header is refused by ReadHeader.
constexpr std::array<std::uint32_t, 5> kInfoHeaderSizes = {40, 52, 56, 108, 124};

enum TBmpCompression : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// Every decoding error goes through here, wrapping the reason in the damaged-picture message with
// BMP as the format.
[[noreturn]] void Fail(std::string_view reason)
{
    throw Exception(picmsg::Compose(picmsg::Damaged, {"BMP", reason}));
}

[[noreturn]] void Fail(std::string_view reasonTemplate, std::initializer_list<std::string_view> args)
{
    Fail(picmsg::Compose(reasonTemplate, args));
}

// Little-endian reads that fail with the truncation message at the data's end.
class TBmpBytes {
public:
    explicit TBmpBytes(std::string_view data) : FData(data) {}
    std::size_t Size() const { return FData.size(); }
    std::uint8_t U8(std::size_t at) const
    {
        if (at >= FData.size())
            Fail(picmsg::BmpTruncated);
        return static_cast<std::uint8_t>(FData[at]);
    }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    void Need(std::size_t at, std::size_t count) const
    {
        // Written so that at + count is never computed: the count is compared with what is left
        // after At.
        if (at > FData.size() || count > FData.size() - at)
            Fail(picmsg::BmpTruncated);
    }

private:
    std::string_view FData;
};

// One channel described by a bit mask, scaled to 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;

    explicit TChannel(std::uint32_t mask = 0) : Mask(mask)
    {
        if (mask == 0)
            return;
        // Shift is the position of the mask's lowest set bit and Max is the mask moved down to bit
        // 0: mask 0xF800 gives Shift 11 and Max 31.
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    std::uint8_t Get(std::uint32_t pixel) const
    {
        if (Max == 0)
            return 0;
        // Scales the channel to 0..255. With Max 31, the raw value 16 gives 16 * 255 / 31 = 131
        // and 31 gives 255; a zero mask reads as 0.
        return static_cast<std::uint8_t>(((pixel & Mask) >> Shift) * 255u / Max);
    }
};

struct TBmpHeader {
    std::uint32_t HeaderSize = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0; // negative: rows stored top first
    int BitCount = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t ColorsUsed = 0;
    std::array<std::uint32_t, 4> Masks{}; // red, green, blue, alpha
    std::size_t PixelOffset = 0;
    std::size_t PaletteOffset = 0;
    // Palette entries take 4 bytes (blue, green, red, reserved), or 3 bytes after a core header.
    std::size_t PaletteEntrySize = 4;
};

bool KnownInfoHeader(std::uint32_t size)
{
    for (std::uint32_t s : kInfoHeaderSizes)
        if (s == size)
            return true;
    return false;
}

TBmpHeader ReadHeader(const TBmpBytes& in)
{
    // The size is tested first, so a file shorter than two bytes fails with the signature message
    // rather than with truncation.
    if (in.Size() < 2 || in.U8(0) != 'B' || in.U8(1) != 'M')
        Fail(picmsg::BmpSignature);
    TBmpHeader h;
    h.PixelOffset = in.U32(10);
    h.HeaderSize = in.U32(kFileHeaderSize);
    const std::size_t at = kFileHeaderSize;
    // The core header stores width and height as unsigned 16-bit values, so a core picture is
    // always bottom-up.
    if (h.HeaderSize == kCoreHeaderSize) {
        h.Width = in.U16(at + 4);
        h.Height = in.U16(at + 6);
        h.BitCount = in.U16(at + 10);
        h.PaletteEntrySize = 3;
    } else if (KnownInfoHeader(h.HeaderSize)) {
        h.Width = in.I32(at + 4);
        h.Height = in.I32(at + 8);
        h.BitCount = in.U16(at + 14);
        h.Compression = in.U32(at + 16);
        h.ColorsUsed = in.U32(at + 32);
        // Bit fields sit in the larger headers, or just after a 40-byte one.
        const std::size_t maskCount = h.HeaderSize >= 56 ? 4 : 3;
        // A header of 52 bytes or more carries the masks itself, so they are read whatever the
        // compression; ReadDirectRows uses them only with BI_BITFIELDS.
        if (h.Compression == BI_BITFIELDS || h.HeaderSize >= 52)
            for (std::size_t i = 0; i < maskCount; ++i)
                h.Masks[i] = in.U32(at + 40 + 4 * i);
        // A 40-byte header with bit fields is followed by three 4-byte masks, so any palette
        // starts 12 bytes later.
        if (h.HeaderSize == 40 && h.Compression == BI_BITFIELDS)
            h.PaletteOffset = 12;
    } else {
        Fail(picmsg::BmpHeaderSize, {std::to_string(h.HeaderSize)});
    }
    // PaletteOffset is relative until here: it becomes the header's end, plus the 12 bytes of the
    // case above.
    h.PaletteOffset += at + h.HeaderSize;
    // Width must be positive, but a negative height is accepted because its sign only chooses the
    // row order.
    if (h.Width <= 0 || h.Height == 0)
        Fail(picmsg::BmpSize, {std::to_string(h.Width), std::to_string(h.Height)});
    return h;
}

void CheckFormat(const TBmpHeader& h)
{
    struct TFormat {
        int BitCount;
        std::uint32_t Compression;
    };
    // The accepted pairs of bit count and compression; 24 bits appear only uncoded.
    static constexpr std::array<TFormat, 10> kFormats = {{{1, BI_RGB},
                                                          {4, BI_RGB},
                                                          {8, BI_RGB},
                                                          {16, BI_RGB},
                                                          {24, BI_RGB},
                                                          {32, BI_RGB},
                                                          {8, BI_RLE8},
                                                          {4, BI_RLE4},
                                                          {16, BI_BITFIELDS},
                                                          {32, BI_BITFIELDS}}};
    bool bitCountKnown = false;
    for (const TFormat& f : kFormats) {
        if (f.BitCount == h.BitCount)
            bitCountKnown = true;
        if (f.BitCount == h.BitCount && f.Compression == h.Compression)
            return;
    }
    // A known bit count with the wrong compression, such as 24 bits with BI_RLE8, gets the
    // compression message; an unknown count gets the bit-count message.
    if (!bitCountKnown)
        Fail(picmsg::BmpBitCount, {std::to_string(h.BitCount)});
    Fail(picmsg::BmpCompression, {std::to_string(h.Compression)});
}

std::vector<TRGBA> ReadPalette(const TBmpBytes& in, const TBmpHeader& h)
{
    // Direct-colour pictures get no palette, which DecodeBmp also takes as the sign to fill with
    // opaque black.
    if (h.BitCount > 8)
        return {};
    const std::size_t full = std::size_t{1} << h.BitCount;
    // A ColorsUsed of 0 or above 2^BitCount means the full table: 4 bits with ColorsUsed 3 reads 3
    // entries and leaves 13 black. The vector always has 2^BitCount entries, so any index of that
    // many bits stays inside it.
    const std::size_t count = h.ColorsUsed == 0 || h.ColorsUsed > full ? full : h.ColorsUsed;
    // Indexes beyond the palette read as black.
    std::vector<TRGBA> palette(full, TRGBA{0, 0, 0, 255});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.PaletteOffset + i * h.PaletteEntrySize;
        // Entries are stored blue, green, red; every palette colour is made opaque.
        palette[i] = {in.U8(at + 2), in.U8(at + 1), in.U8(at), 255};
    }
    return palette;
}

// Writes the pixels of the picture's row Row (counted as stored) into the bitmap.
class TRowTarget {
public:
    TRowTarget(TBitmap32& bitmap, bool topDown) : FBitmap(bitmap), FTopDown(topDown) {}
    TRGBA* Row(std::int64_t stored)
    {
        // Bottom-up pictures store the lowest row first: stored row 0 of a 10-row picture is
        // bitmap row 9.
        const int y = static_cast<int>(FTopDown ? stored : FBitmap.Height() - 1 - stored);
        return FBitmap.ScanLine(y);
    }

private:
    TBitmap32& FBitmap;
    bool FTopDown;
};

void ReadIndexedRows(const TBmpBytes& in, const TBmpHeader& h, const std::vector<TRGBA>& palette, std::size_t stride,
                     TRowTarget& rows, TBitmap32& bitmap)
{
    const unsigned bits = static_cast<unsigned>(h.BitCount);
    // perByte pixels share each byte, leftmost in the high bits. At 4 bits, x = 3 reads byte 1
    // with shift 0, its low nibble; at 1 bit, x = 0 takes shift 7.
    const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
    for (int r = 0; r < bitmap.Height(); ++r) {
        const std::size_t start = h.PixelOffset + static_cast<std::size_t>(r) * stride;
        TRGBA* row = rows.Row(r);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t byte = in.U8(start + static_cast<std::size_t>(x) / perByte);
            const unsigned shift = 8 - bits * (static_cast<unsigned>(x) % perByte + 1);
            row[x] = palette[(byte >> shift) & mask];
        }
    }
}

void ReadDirectRows(const TBmpBytes& in, const TBmpHeader& h, std::size_t stride, TRowTarget& rows, TBitmap32& bitmap)
{
    // Masks used without bit fields: 5 bits per channel for 16-bit pixels, 8 bits for 24 and 32,
    // and no alpha, so those pictures come out opaque.
    static constexpr std::array<std::uint32_t, 4> k555 = {0x7C00, 0x03E0, 0x001F, 0};
    static constexpr std::array<std::uint32_t, 4> k888 = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    std::array<std::uint32_t, 4> masks = h.Masks;
    if (h.Compression != BI_BITFIELDS) {
        masks = h.BitCount == 16 ? k555 : k888;
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const std::size_t bytesPerPixel = static_cast<std::size_t>(h.BitCount) / 8;
    bool anyAlpha = false, translucent = false;
    for (int r = 0; r < bitmap.Height(); ++r) {
        const std::size_t start = h.PixelOffset + static_cast<std::size_t>(r) * stride;
        // Checks the whole row at once before its pixels are read one by one.
        in.Need(start, bytesPerPixel * static_cast<std::size_t>(bitmap.Width()));
        TRGBA* row = rows.Row(r);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::size_t at = start + static_cast<std::size_t>(x) * bytesPerPixel;
            // A 24-bit pixel is built from a 16-bit read with the third byte as its highest.
            const std::uint32_t v = bytesPerPixel == 2   ? in.U16(at)
                                    : bytesPerPixel == 3 ? in.U16(at) | static_cast<std::uint32_t>(in.U8(at + 2)) << 16
                                                         : in.U32(at);
            const std::uint8_t a = alpha.Mask ? alpha.Get(v) : 255;
            // anyAlpha records that some pixel has nonzero alpha, and translucent that some pixel
            // is not fully opaque; together they choose what the pass below does.
            anyAlpha = anyAlpha || a != 0;
            translucent = translucent || a != 255;
            row[x] = {red.Get(v), green.Get(v), blue.Get(v), a};
        }
    }
    // An alpha channel that no pixel uses is one that the writer left empty.
    for (int y = 0; y < bitmap.Height(); ++y) {
        TRGBA* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            TRGBA& p = row[x];
            if (!anyAlpha) {
                p.A = 255;
            } else if (p.A != 255) {
                // Premultiplies with rounding: red 200 at alpha 128 becomes (200 * 128 + 127) /
                // 255 = 100.
                p = {static_cast<std::uint8_t>((p.R * p.A + 127) / 255),
                     static_cast<std::uint8_t>((p.G * p.A + 127) / 255),
                     static_cast<std::uint8_t>((p.B * p.A + 127) / 255), p.A};
            }
        }
    }
    // An alpha channel whose pixels are all 255 counts as none.
    bitmap.SetHasAlpha(anyAlpha && translucent);
}

// Run-length coded rows: pairs of (count, index) and escapes for line end,
// picture end, a jump and literal runs padded to 16 bits.
void ReadRunLengthRows(const TBmpBytes& in, const TBmpHeader& h, const std::vector<TRGBA>& palette, TRowTarget& rows,
                       TBitmap32& bitmap)
{
    const bool four = h.Compression == BI_RLE4;
    std::int64_t x = 0, r = 0;
    std::size_t at = h.PixelOffset;
    // Writes one palette entry at (x, r) and moves right. A run or literal that leaves the bitmap
    // fails, including one that follows a jump.
    auto put = [&](unsigned index) {
        if (x >= bitmap.Width() || r >= bitmap.Height())
            Fail(picmsg::BmpRunOutside);
        rows.Row(r)[x++] = palette[index];
    };
    for (;;) {
        // Each pass consumes at least two bytes, so data lacking the picture-end escape ends in
        // the truncation failure instead of looping.
        const unsigned count = in.U8(at), value = in.U8(at + 1);
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {
            x = 0;
            ++r;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A jump moves right by the first byte and down, in stored rows, by the second; the
            // pixels skipped keep the fill colour.
            x += in.U8(at);
            r += in.U8(at + 1);
            at += 2;
        } else {
            for (unsigned i = 0; i < value; ++i) {
                const unsigned byte = in.U8(at + (four ? i / 2 : i));
                put(four ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            // A literal run fills whole bytes padded to an even count: 3 RLE8 indexes take 4
            // bytes, and 5 RLE4 indexes need 3 bytes, padded to 4.
            const std::size_t used = four ? (value + 1) / 2 : value;
            at += (used + 1) & ~std::size_t{1};
        }
    }
}

} // namespace

TBitmap32 DecodeBmp(std::string_view bytes)
{
    const TBmpBytes in(bytes);
    const TBmpHeader h = ReadHeader(in);
    CheckFormat(h);
    // Checked before the casts below: the pixel limit and a width of at least 1 keep both sides
    // within int.
    CheckBitmapSize(h.Width, h.Height < 0 ? -h.Height : h.Height);
    const std::vector<TRGBA> palette = ReadPalette(in, h);
    const int width = static_cast<int>(h.Width), height = static_cast<int>(h.Height < 0 ? -h.Height : h.Height);
    // Rows are padded to multiples of 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 = 16 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(h.BitCount) + 31) / 32 * 4;
    const bool runLength = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    // Uncoded pixels must all be there (the last row may lack its padding)
    // before memory is taken for them.
    if (!runLength)
        in.Need(h.PixelOffset, stride * static_cast<std::size_t>(height - 1) +
                                   (static_cast<std::size_t>(width) * static_cast<std::size_t>(h.BitCount) + 7) / 8);
    // Pixels that a run-length picture never writes keep palette entry 0; direct-colour pixels
    // start opaque black and are all overwritten.
    TBitmap32 bitmap(width, height, palette.empty() ? TRGBA{0, 0, 0, 255} : palette[0]);
    // A negative stored height means the rows are stored top first.
    TRowTarget rows(bitmap, h.Height < 0);
    if (runLength)
        ReadRunLengthRows(in, h, palette, rows, bitmap);
    else if (h.BitCount <= 8)
        ReadIndexedRows(in, h, palette, stride, rows, bitmap);
    else
        ReadDirectRows(in, h, stride, rows, bitmap);
    return bitmap;
}

} // namespace orv
