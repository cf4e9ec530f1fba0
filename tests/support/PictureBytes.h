// Small picture files built in memory for tests: PNG files from raw rows,
// BMP files from a header and pixel bytes, and bitmaps from pixel lists.
#pragma once

#include "platform/Bitmap.h"

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv::test {

inline void PutBE32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

inline void PutLE16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutLE32(std::string& out, std::uint32_t v)
{
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

inline std::string PngChunk(const std::string& type, const std::string& data)
{
    std::string out;
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    PutBE32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

// A PNG file: Rows are the unfiltered bytes of every row, each preceded here
// by filter type 0. Extra chunks (PLTE, tRNS) go between IHDR and IDAT.
inline std::string MakePng(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType,
                           const std::string& rows, const std::string& extraChunks = "")
{
    std::string ihdr;
    PutBE32(ihdr, width);
    PutBE32(ihdr, height);
    ihdr += static_cast<char>(bitDepth);
    ihdr += static_cast<char>(colorType);
    ihdr += std::string(3, '\0');
    const std::size_t rowBytes = height == 0 ? 0 : rows.size() / height;
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y)
        raw += '\0' + rows.substr(y * rowBytes, rowBytes);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr) + extraChunks + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}

// A BMP file with a 40-byte header (or the given header size: the 40 bytes,
// HeaderTail, zeros), then Extra (bit fields or palette), then the pixels.
// ColorsUsed is the palette's length (0: as many as the bit count allows).
inline std::string MakeBmp(std::int32_t width, std::int32_t height, int bitCount, std::uint32_t compression,
                           const std::string& extra, const std::string& pixels, std::uint32_t headerSize = 40,
                           const std::string& headerTail = "", std::uint32_t colorsUsed = 0)
{
    std::string info;
    PutLE32(info, headerSize);
    PutLE32(info, static_cast<std::uint32_t>(width));
    PutLE32(info, static_cast<std::uint32_t>(height));
    PutLE16(info, 1);
    PutLE16(info, static_cast<std::uint32_t>(bitCount));
    PutLE32(info, compression);
    PutLE32(info, static_cast<std::uint32_t>(pixels.size()));
    info += std::string(8, '\0');
    PutLE32(info, colorsUsed);
    PutLE32(info, 0);
    info += headerTail;
    info.resize(headerSize, '\0');
    std::string out = "BM";
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size() + extra.size());
    PutLE32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    PutLE32(out, 0);
    PutLE32(out, offset);
    return out + info + extra + pixels;
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// A bitmap of the given size whose pixels come row by row from Pixels.
inline TBitmap32 MakeBitmap(int width, int height, std::initializer_list<TRGBA> pixels, bool hasAlpha = false)
{
    TBitmap32 b(width, height);
    int i = 0;
    for (const TRGBA& p : pixels) {
        b.Pixel(i % width, i / width) = p;
        ++i;
    }
    b.SetHasAlpha(hasAlpha);
    return b;
}

} // namespace orv::test
