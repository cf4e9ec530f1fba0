/*
 * Converts between Windows-1252 bytes, UTF-16 and UTF-8, and holds the ASCII-only case, comparison
 * and trimming helpers. The code page conversions meet in ByteToUnit and UnitToByte over one
 * 32-entry table for bytes 0x80-0x9F; every other byte is the code point of the same value.
 * Surrogate pairs are combined or split by the same formula in CodePointAt, Utf16ToUtf8 and
 * Utf8ToUtf16.
 */
#include "platform/Text.h"

#include <algorithm>

#include <array>

namespace orv {
namespace {

// Bytes 0x80-0x9F of Windows-1252; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ByteToUnit(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

bool UnitToByte(char16_t u, char& out)
{
    // Units below 0x80 and units 0xA0-0xFF are their own byte, and anything else is searched for
    // in the table. So U+20AC gives 0x80 and U+0081 gives 0x81, while U+0080 has no byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = static_cast<char>(u);
        return true;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // The branch is chosen by how many bits the code point needs. For example, U+20AC takes three
    // bytes: E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

struct Utf8Lead {
    unsigned char Mask;  // bits that identify the lead byte
    unsigned char Value; // their value
    std::size_t Length;  // bytes in the sequence
    char32_t Least;      // smallest code point this length may carry
};
constexpr std::array<Utf8Lead, 3> kUtf8Leads = {{
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Length of the well-formed multi-byte sequence at text[at] and its code
// point; 0 when the bytes there do not form one.
std::size_t DecodeUtf8Sequence(std::string_view text, std::size_t at, char32_t& cp)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    for (const Utf8Lead& form : kUtf8Leads) {
        if ((lead & form.Mask) != form.Value)
            continue;
        // The length is checked before any continuation byte is read, so a sequence cut off by the
        // end of the text gives 0.
        if (text.size() - at < form.Length)
            return 0;
        // The lead byte's payload is the bits outside its mask, and six bits are then shifted in
        // for each continuation byte.
        cp = lead & static_cast<unsigned char>(~form.Mask);
        for (std::size_t k = 1; k < form.Length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[at + k]);
            if ((c & 0xC0) != 0x80)
                return 0;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Least rejects overlong forms and the limit rejects values past U+10FFFF. For example, C0
        // 80 decodes to 0, under 0x80, and F4 90 80 80 decodes to 0x110000, over the limit, so
        // both give 0.
        return cp >= form.Least && cp <= kMaxCodePoint ? form.Length : 0;
    }
    return 0;
}

char AsciiLower(char c)
{
    // Only A-Z move by 32; bytes of 0x80 and above, accented letters included, are left unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

} // namespace

char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        units = 2;
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return text[i];
}

std::size_t CodePointCount(std::u16string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0, units = 0; i < text.size(); i += units, ++count)
        CodePointAt(text, i, units);
    return count;
}

std::u16string Cp1252ToUtf16(std::string_view text)
{
    std::u16string out;
    // Each byte gives one unit, so this reservation is exact.
    out.reserve(text.size());
    for (char c : text)
        out += ByteToUnit(static_cast<unsigned char>(c));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        char b;
        if (UnitToByte(u, b)) {
            out += b;
        } else {
            out += '?';
            // A surrogate pair is one character: one replacement for both units.
            if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i;
        }
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, ByteToUnit(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // One byte per unit is only a starting capacity, since a character may take up to four bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        // ASCII bytes skip the decoder. A length of 0 means the byte is taken as its own code page
        // character, one unit per byte.
        const std::size_t length = b < 0x80 ? 0 : DecodeUtf8Sequence(text, i, cp);
        if (length == 0) {
            out += ByteToUnit(b);
            ++i;
            continue;
        }
        // A code point above U+FFFF is split back into a surrogate pair; for example, U+1F600
        // gives D83D DE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned, so bytes of 0x80 and above sort after ASCII. When one
        // text is a prefix of the other the shorter comes first, so "ab" comes before "ABC".
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string Trim(std::string_view text)
{
    // The unsigned cast keeps bytes of 0x80 and above, such as 0xA0, from counting as blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

} // namespace orv
