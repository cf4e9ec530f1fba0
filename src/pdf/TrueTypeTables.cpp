/*
 * Parses single TrueType tables into the structs of TrueTypeTables.h. Each Read wraps its bytes in
 * a TableReader, so reading past the end raises "cut short" with the table's tag. It first
 * requires the fixed size, then reads fields at fixed offsets. It rejects values that later code
 * relies on: a unitsPerEm out of range, an unknown loca format, zero metrics or glyphs, and loca
 * offsets out of order or outside glyf. hmtx and loca take their counts from other tables, and
 * glyf::Components lists a composite glyph's component ids.
 */
#include "pdf/TrueTypeTables.h"

#include "pdf/TrueTypeLimits.h"
#include "pdf/TrueTypeMessages.h"
#include "platform/StringFormat.h"

namespace orv::ttf {

FontReader TableReader(std::string_view bytes, Tag tag)
{
    // True marks Arg as a tag, so the message shows its four characters.
    return FontReader(bytes, ReadFault{ttfmsg::TableCut, tag, true});
}

head head::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagHead);
    r.Require(kSize);
    head t;
    t.fontRevision = r.U32(4);
    t.checkSumAdjustment = r.U32(kCheckSumAdjustmentOffset);
    t.flags = r.U16(16);
    t.unitsPerEm = r.U16(18);
    t.xMin = r.I16(36);
    t.yMin = r.I16(38);
    t.xMax = r.I16(40);
    t.yMax = r.I16(42);
    t.macStyle = r.U16(44);
    // Read as signed; the check below accepts only 0 and 1.
    t.indexToLocFormat = r.I16(50);
    if (t.unitsPerEm < kMinUnitsPerEm || t.unitsPerEm > kMaxUnitsPerEm)
        ThrowFontError(Format(ttfmsg::UnitsPerEmRange, {std::to_string(t.unitsPerEm), std::to_string(kMinUnitsPerEm),
                                                        std::to_string(kMaxUnitsPerEm)}));
    if (t.indexToLocFormat != 0 && t.indexToLocFormat != 1)
        ThrowFontError(ttfmsg::UnsupportedLocaFormat);
    return t;
}

hhea hhea::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagHhea);
    r.Require(kSize);
    hhea t;
    t.ascender = r.I16(4);
    t.descender = r.I16(6);
    t.lineGap = r.I16(8);
    t.advanceWidthMax = r.U16(10);
    t.minLeftSideBearing = r.I16(12);
    t.minRightSideBearing = r.I16(14);
    t.xMaxExtent = r.I16(16);
    t.caretSlopeRise = r.I16(18);
    t.caretSlopeRun = r.I16(20);
    t.numberOfHMetrics = r.U16(34);
    if (t.numberOfHMetrics == 0)
        ThrowFontError(ttfmsg::NoHorizontalMetrics);
    return t;
}

maxp maxp::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagMaxp);
    r.Require(kSize);
    maxp t;
    t.version = r.U32(0);
    t.numGlyphs = r.U16(4);
    if (t.numGlyphs == 0)
        ThrowFontError(ttfmsg::NoGlyphs);
    return t;
}

OS2 OS2::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagOs2);
    // The fields up to usWinDescent need 78 bytes. sxHeight and sCapHeight need 96 and stay unset
    // below version 2.
    r.Require(kVersion0Size);
    OS2 t;
    t.version = r.U16(0);
    t.xAvgCharWidth = r.I16(2);
    t.usWeightClass = r.U16(4);
    t.usWidthClass = r.U16(6);
    t.fsType = r.U16(8);
    t.sFamilyClass = r.I16(30);
    for (std::size_t i = 0; i < t.panose.size(); ++i)
        t.panose[i] = r.U8(32 + i);
    t.fsSelection = r.U16(62);
    t.sTypoAscender = r.I16(68);
    t.sTypoDescender = r.I16(70);
    t.sTypoLineGap = r.I16(72);
    t.usWinAscent = r.U16(74);
    t.usWinDescent = r.U16(76);
    if (t.version >= 2) {
        r.Require(kVersion2Size);
        t.sxHeight = r.I16(86);
        t.sCapHeight = r.I16(88);
    }
    return t;
}

post post::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagPost);
    r.Require(kHeaderSize);
    post t;
    t.version = r.U32(0);
    t.italicAngle = r.I32(4);
    t.underlinePosition = r.I16(8);
    t.underlineThickness = r.I16(10);
    t.isFixedPitch = r.U32(12);
    return t;
}

namespace {

constexpr std::size_t kNameHeaderSize = 6;
constexpr std::size_t kNameRecordSize = 12;
constexpr std::uint16_t kPlatformUnicode = 0;
constexpr std::uint16_t kPlatformMacintosh = 1;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kMacRoman = 0;
constexpr std::uint16_t kWindowsEnglishUS = 0x0409;

struct NameRecord {
    std::uint16_t platformID, encodingID, languageID, nameID;
    std::string_view text;
};

// How much a record is preferred: lower is better, -1 is unusable. Windows
// Unicode in US English first, then any Windows or Unicode record, then a
// Macintosh Roman one.
int NameRank(const NameRecord& n)
{
    // Windows encoding 0 is Symbol and 1 is Unicode BMP; US English ranks 0 and any other language
    // ranks 1.
    if (n.platformID == kPlatformWindows && n.encodingID <= 1)
        return n.languageID == kWindowsEnglishUS ? 0 : 1;
    if (n.platformID == kPlatformWindows && n.encodingID == 10)
        return 1;
    if (n.platformID == kPlatformUnicode)
        return 2;
    if (n.platformID == kPlatformMacintosh && n.encodingID == kMacRoman)
        return 3;
    // Other platform and encoding pairs get -1 and are never chosen.
    return -1;
}

std::u16string DecodeName(const NameRecord& n)
{
    std::u16string text;
    if (n.platformID == kPlatformMacintosh) {
        // Only ASCII is the same in Mac Roman and UTF-16; the rest is rare in
        // names and becomes the replacement character.
        for (char c : n.text)
            text += std::uint8_t(c) < 0x80 ? char16_t(c) : u'\uFFFD';
        return text;
    }
    // Non-Macintosh records are read as big-endian UTF-16; an odd trailing byte is dropped.
    for (std::size_t i = 0; i + 1 < n.text.size(); i += 2)
        text += char16_t(GetU16(n.text.data() + i));
    return text;
}

// A PostScript name holds printable ASCII except the PostScript delimiters.
std::string PostScriptChars(std::u16string_view text)
{
    // The range test drops space, control characters and DEL; the find drops the delimiters.
    static constexpr std::string_view kDelimiters = "[](){}<>/%";
    std::string out;
    for (char16_t c : text)
        if (c > 0x20 && c < 0x7F && kDelimiters.find(char(c)) == std::string_view::npos)
            out += char(c);
    return out;
}

} // namespace

name name::Read(std::string_view bytes)
{
    const FontReader r = TableReader(bytes, kTagName);
    r.Require(kNameHeaderSize);
    const std::uint16_t count = r.U16(2);
    const std::uint16_t stringOffset = r.U16(4);
    // All records must fit before the loop: count 5 needs 6 + 5 * 12 = 66 bytes.
    r.Require(kNameHeaderSize + std::size_t{count} * kNameRecordSize);
    // One best record per wanted name. The pointers are taken only after records is complete, so
    // no push_back moves them.
    const NameRecord* best[3] = {nullptr, nullptr, nullptr};
    std::vector<NameRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kNameHeaderSize + i * kNameRecordSize;
        // Record layout: platform, encoding, language, nameID, length at 8, offset at 10. The
        // string offset counts from stringOffset, and r.Bytes checks each string's range.
        records.push_back({r.U16(at), r.U16(at + 2), r.U16(at + 4), r.U16(at + 6),
                           r.Bytes(std::size_t{stringOffset} + r.U16(at + 10), r.U16(at + 8))});
    }
    static constexpr std::uint16_t kWanted[3] = {kFamily, kFullName, kPostScriptName};
    for (const NameRecord& n : records) {
        const int rank = NameRank(n);
        for (int w = 0; w < 3; ++w)
            if (n.nameID == kWanted[w] && rank >= 0 && (!best[w] || rank < NameRank(*best[w])))
                best[w] = &n;
    }
    name t;
    if (best[0])
        t.familyName = DecodeName(*best[0]);
    if (best[1])
        t.fullName = DecodeName(*best[1]);
    if (best[2])
        t.postScriptName = PostScriptChars(DecodeName(*best[2]));
    return t;
}

hmtx hmtx::Read(std::string_view bytes, std::uint16_t numberOfHMetrics)
{
    const FontReader r = TableReader(bytes, kTagHmtx);
    // Each long metric is 4 bytes, advanceWidth then left side bearing; only the widths are kept.
    r.Require(std::size_t{numberOfHMetrics} * 4);
    hmtx t;
    t.advanceWidths.resize(numberOfHMetrics);
    for (std::size_t g = 0; g < numberOfHMetrics; ++g)
        t.advanceWidths[g] = r.U16(4 * g);
    return t;
}

loca loca::Read(std::string_view bytes, std::int16_t indexToLocFormat, std::uint16_t numGlyphs,
                std::uint32_t glyfLength)
{
    const FontReader r = TableReader(bytes, kTagLoca);
    const std::size_t entries = std::size_t{numGlyphs} + 1;
    const bool isShort = indexToLocFormat == 0;
    // numGlyphs = 3 in short format needs 4 entries * 2 = 8 bytes.
    r.Require(entries * (isShort ? 2 : 4));
    loca t;
    t.offsets.resize(entries);
    for (std::size_t i = 0; i < entries; ++i)
        t.offsets[i] = isShort ? 2u * r.U16(2 * i) : r.U32(4 * i);
    for (std::size_t g = 0; g < numGlyphs; ++g) {
        // Equal neighbours are allowed: they mark an empty glyph.
        if (t.offsets[g + 1] < t.offsets[g])
            ThrowFontError(Format(ttfmsg::LocaOutOfOrder, {std::to_string(g)}));
        // Checking only each end is enough: offsets ascend, so every start is at most the next
        // end.
        if (t.offsets[g + 1] > glyfLength)
            ThrowFontError(Format(ttfmsg::GlyphOutside, {std::to_string(g)}));
    }
    return t;
}

namespace {

// The flags of a component record that decide its size and whether another follows.
constexpr std::uint16_t ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr std::uint16_t WE_HAVE_A_SCALE = 0x0008;
constexpr std::uint16_t MORE_COMPONENTS = 0x0020;
constexpr std::uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr std::uint16_t WE_HAVE_A_TWO_BY_TWO = 0x0080;

std::size_t ComponentRecordSize(std::uint16_t flags)
{
    // Flags (2) + glyphIndex (2) + two arguments, each a byte or a word.
    std::size_t size = 4 + ((flags & ARG_1_AND_2_ARE_WORDS) ? 4 : 2);
    // At most one transform counts, checked in this order.
    if (flags & WE_HAVE_A_SCALE)
        size += 2;
    else if (flags & WE_HAVE_AN_X_AND_Y_SCALE)
        size += 4;
    else if (flags & WE_HAVE_A_TWO_BY_TWO)
        size += 8;
    return size;
}

} // namespace

std::vector<std::uint16_t> glyf::Components(std::string_view glyph, std::uint16_t glyphId)
{
    std::vector<std::uint16_t> components;
    // An empty glyph has no header and no components.
    if (glyph.empty())
        return components;
    const FontReader r(glyph, ReadFault{ttfmsg::GlyphCut, glyphId, false});
    r.Require(kHeaderSize);
    // A negative numberOfContours marks a composite; a simple glyph has no components.
    if (r.I16(0) >= 0)
        return components;
    std::size_t at = kHeaderSize;
    std::uint16_t flags = 0;
    do {
        // U16 checks its own bounds, so flags and the glyph index can be read before the whole
        // record is required.
        flags = r.U16(at);
        components.push_back(r.U16(at + 2));
        const std::size_t size = ComponentRecordSize(flags);
        // The whole record must fit before the walk moves to the next one.
        r.Require(at + size);
        at += size;
    } while (flags & MORE_COMPONENTS);
    return components;
}

} // namespace orv::ttf
