/*
 * Implements the byte helpers and the bounds-checked reader. Every FontReader accessor goes
 * through At and then Bytes, so any range past the end raises the reader's ReadFault. The fault's
 * message is filled with a tag's text or a number and thrown as a TrueTypeError.
 */
#include "pdf/TrueTypeReader.h"

#include "platform/StringFormat.h"

namespace orv {

void ThrowFontError(const std::string& text)
{
    throw TrueTypeError(text);
}

namespace ttf {

std::string TagText(Tag tag)
{
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        // i = 0 takes the top byte (shift 24) and i = 3 the lowest, so MakeTag("head") gives back
        // "head".
        const char c = char(tag >> (24 - 8 * i));
        if (c >= 0x20 && c <= 0x7E)
            text[i] = c;
    }
    return text;
}

std::uint32_t TableChecksum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    // Rounds the size down to a multiple of 4: 10 bytes give whole = 8, which leaves 2 bytes for
    // the padded last word.
    const std::size_t whole = bytes.size() & ~std::size_t{3};
    for (std::size_t i = 0; i < whole; i += 4)
        sum += GetU32(bytes.data() + i);
    if (whole < bytes.size()) {
        // Zero-filled, so the tail bytes fill the word's high end as if the table were padded with
        // zeros.
        char last[4] = {0, 0, 0, 0};
        bytes.copy(last, bytes.size() - whole, whole);
        sum += GetU32(last);
    }
    return sum;
}

std::uint16_t GetU16(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return std::uint16_t((b[0] << 8) | b[1]);
}

std::uint32_t GetU32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

void PutU16(char* at, std::uint16_t value)
{
    at[0] = char(value >> 8);
    at[1] = char(value);
}

void PutU32(char* at, std::uint32_t value)
{
    PutU16(at, std::uint16_t(value >> 16));
    PutU16(at + 2, std::uint16_t(value));
}

void ReadFault::Raise() const
{
    // ArgIsTag decides whether the message's single %s gets the tag's text (such as "glyf") or the
    // number in decimal.
    ThrowFontError(Format(Text, {ArgIsTag ? TagText(Arg) : std::to_string(Arg)}));
}

void FontReader::Require(std::size_t length) const
{
    if (FBytes.size() < length)
        FFault.Raise();
}

std::string_view FontReader::Bytes(std::size_t offset, std::size_t length) const
{
    // Compares the length with the space left after the offset, so the check needs no offset +
    // length sum that could wrap.
    if (offset > FBytes.size() || length > FBytes.size() - offset)
        FFault.Raise();
    return FBytes.substr(offset, length);
}

const char* FontReader::At(std::size_t offset, std::size_t length) const
{
    return Bytes(offset, length).data();
}

} // namespace ttf
} // namespace orv
