// Bounds-checked big-endian reading of TrueType data: the error type of font
// faults, table tags, table checksums, and a reader whose every access past
// the end of its bytes raises the fault it was made for.
#pragma once

#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// A fault in font data; its message is one of the texts of TrueTypeMessages.h.
class TrueTypeError : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void ThrowFontError(const std::string& text);

namespace ttf {

// A table tag, its four bytes as one big-endian number (so tags sort as the
// table directory wants them).
using Tag = std::uint32_t;

constexpr Tag MakeTag(const char (&text)[5])
{
    return (Tag(std::uint8_t(text[0])) << 24) | (Tag(std::uint8_t(text[1])) << 16) | (Tag(std::uint8_t(text[2])) << 8) |
           Tag(std::uint8_t(text[3]));
}

// The four characters of a tag, with bytes outside printable ASCII as '?'.
std::string TagText(Tag tag);

// The sum of the big-endian 32-bit words of Bytes, a last partial word padded
// with zero bytes, modulo 2^32.
std::uint32_t TableChecksum(std::string_view bytes);

std::uint16_t GetU16(const char* at);
std::uint32_t GetU32(const char* at);
void PutU16(char* at, std::uint16_t value);
void PutU32(char* at, std::uint32_t value);

// What a reader reports when asked for bytes it does not have: a message
// with one %s, filled with a tag's text or a number (glyph id).
struct ReadFault {
    const char* Text;
    std::uint32_t Arg = 0;
    bool ArgIsTag = false;

    [[noreturn]] void Raise() const;
};

// Big-endian values at offsets inside a range of bytes; any value that does
// not lie wholly inside it raises the reader's fault.
class FontReader {
public:
    FontReader(std::string_view bytes, ReadFault fault) : FBytes(bytes), FFault(fault) {}

    std::size_t Size() const { return FBytes.size(); }
    std::string_view Bytes() const { return FBytes; }
    // Raises the fault unless the range holds at least Length bytes.
    void Require(std::size_t length) const;
    std::string_view Bytes(std::size_t offset, std::size_t length) const;

    std::uint8_t U8(std::size_t offset) const { return std::uint8_t(*At(offset, 1)); }
    std::uint16_t U16(std::size_t offset) const { return GetU16(At(offset, 2)); }
    std::int16_t I16(std::size_t offset) const { return std::int16_t(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const { return GetU32(At(offset, 4)); }
    std::int32_t I32(std::size_t offset) const { return std::int32_t(U32(offset)); }

private:
    const char* At(std::size_t offset, std::size_t length) const;

    std::string_view FBytes;
    ReadFault FFault;
};

} // namespace ttf
} // namespace orv
