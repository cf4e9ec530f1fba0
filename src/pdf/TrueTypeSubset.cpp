/*
 * Builds a stand-alone subset font from a TrueTypeFont. The constructor closes the requested
 * glyphs over composites, and Tag hashes the face and that glyph set into six letters. Build
 * copies each table that is not dropped, putting in a rebuilt glyf and loca, a post cut to its
 * header and a head with a zeroed adjustment. It lays the tables out in source order on 4-byte
 * boundaries, writes the directory sorted by tag, then patches head's checkSumAdjustment from the
 * whole file's checksum.
 */
#include "pdf/TrueTypeSubset.h"

#include "pdf/GlyphClosure.h"

#include <algorithm>
#include <bit>

namespace orv {

namespace {

using ttf::MakeTag;

// Embedded bitmaps, device metrics and the digital signature: none of them
// holds for a font whose glyphs changed. The layout tables (kerning,
// substitution and positioning) serve shaping, which is done before the
// glyphs reach the document: a viewer only draws glyphs by id, and in the
// faces we embed they are most of the file.
constexpr ttf::Tag kDroppedTables[] = {MakeTag("EBLC"), MakeTag("EBDT"), MakeTag("EBSC"), MakeTag("hdmx"),
                                       MakeTag("VDMX"), MakeTag("DSIG"), MakeTag("GPOS"), MakeTag("GSUB"),
                                       MakeTag("GDEF"), MakeTag("BASE"), MakeTag("JSTF"), MakeTag("kern"),
                                       MakeTag("FFTM"), MakeTag("LTSH"), MakeTag("PCLT")};

// The header holds sfntVersion, numTables, searchRange, entrySelector and rangeShift.
constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;
// The whole file's checksum plus head's checkSumAdjustment gives this.
constexpr std::uint32_t kChecksumMagic = 0xB1B0AFBA;
constexpr std::uint32_t kPostVersion3 = 0x00030000;

constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
constexpr int kTagLength = 6;

bool IsDropped(ttf::Tag tag)
{
    return std::find(std::begin(kDroppedTables), std::end(kDroppedTables), tag) != std::end(kDroppedTables);
}

// glyf with the kept glyphs' bytes only, and the loca that indexes it in
// the source's format; every glyph id keeps its place.
struct GlyphTables {
    std::string glyf;
    std::string loca;
};

GlyphTables RebuildGlyphs(const TrueTypeFont& font, const std::vector<std::uint16_t>& kept)
{
    // Format 0 stores offsets halved in 16 bits, and format 1 stores full 32-bit offsets.
    const bool isShort = font.Head().indexToLocFormat == 0;
    const std::size_t entrySize = isShort ? 2 : 4;
    GlyphTables t;
    // One entry per glyph, plus a final one that marks the end of glyf.
    t.loca.resize((std::size_t{font.NumGlyphs()} + 1) * entrySize);
    auto setEntry = [&](std::size_t glyph) {
        const std::size_t offset = t.glyf.size();
        char* at = t.loca.data() + glyph * entrySize;
        if (isShort)
            ttf::PutU16(at, std::uint16_t(offset / 2));
        else
            ttf::PutU32(at, std::uint32_t(offset));
    };
    // Kept must ascend, as Glyphs() returns it, because one iterator walks it alongside g.
    auto next = kept.begin();
    for (std::size_t g = 0; g < font.NumGlyphs(); ++g) {
        // Every glyph gets an entry. A glyph that is not kept gets the same offset as the next
        // one, so its length is zero while its id stays. With kept {0, 3}, the entries for glyphs
        // 1, 2 and 3 all equal glyph 0's length.
        setEntry(g);
        if (next != kept.end() && *next == g) {
            t.glyf += font.Glyph(std::uint16_t(g));
            ++next;
        }
    }
    // The closing entry is glyf's total size.
    setEntry(font.NumGlyphs());
    return t;
}

std::string PostVersion3(std::string_view post)
{
    // Keeps only the 32-byte header and sets version 3, which carries no glyph names.
    std::string header(post.substr(0, ttf::post::kHeaderSize));
    ttf::PutU32(header.data(), kPostVersion3);
    return header;
}

std::string HeadWithoutAdjustment(std::string_view head)
{
    std::string copy(head);
    // Zeroed because the table checksum and the whole file's checksum are both taken with this
    // field at zero before Build patches it.
    ttf::PutU32(copy.data() + ttf::head::kCheckSumAdjustmentOffset, 0);
    return copy;
}

// One table of the subset: where it sat in the source (tables keep that
// order in the file) and its new bytes.
struct OutputTable {
    ttf::TableRecord record;
    std::string_view bytes;
};

void WriteOffsetTable(std::string& out, std::uint32_t sfntVersion, std::vector<ttf::TableRecord> records)
{
    const auto numTables = std::uint16_t(records.size());
    // For 11 tables: power = 8, searchRange = 128, entrySelector = 3, rangeShift = (11 - 8) * 16 =
    // 48. The max with 1 keeps bit_floor off zero.
    const std::uint16_t power = std::bit_floor(std::max<std::uint16_t>(numTables, 1));
    char* at = out.data();
    ttf::PutU32(at, sfntVersion);
    ttf::PutU16(at + 4, numTables);
    ttf::PutU16(at + 6, std::uint16_t(power * kTableRecordSize));
    ttf::PutU16(at + 8, std::uint16_t(std::countr_zero(power)));
    ttf::PutU16(at + 10, std::uint16_t((numTables - power) * kTableRecordSize));
    // The directory entries are sorted by tag, while the table data stays in source order.
    std::sort(records.begin(), records.end(),
              [](const ttf::TableRecord& a, const ttf::TableRecord& b) { return a.tableTag < b.tableTag; });
    at += kOffsetTableSize;
    for (const ttf::TableRecord& r : records) {
        ttf::PutU32(at, r.tableTag);
        ttf::PutU32(at + 4, r.checkSum);
        ttf::PutU32(at + 8, r.offset);
        ttf::PutU32(at + 12, r.length);
        at += kTableRecordSize;
    }
}

void HashBytes(std::uint64_t& hash, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        // FNV-1a over the value's bytes, most significant first: XOR in the byte, then multiply by
        // the prime.
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
}

} // namespace

TrueTypeSubset::TrueTypeSubset(const TrueTypeFont& font, std::span<const std::uint16_t> glyphs)
    : FFont(font), FGlyphs(CloseGlyphSet(font, glyphs))
{
}

std::string TrueTypeSubset::Tag(unsigned variant) const
{
    std::uint64_t hash = kFnvOffsetBasis;
    // The face index and the source's table directory identify the face, and the glyph ids
    // identify the subset of it.
    HashBytes(hash, FFont.FaceIndex(), 4);
    for (const ttf::TableRecord& t : FFont.Tables()) {
        HashBytes(hash, t.tableTag, 4);
        HashBytes(hash, t.checkSum, 4);
        HashBytes(hash, t.length, 4);
    }
    for (std::uint16_t g : FGlyphs)
        HashBytes(hash, g, 2);
    HashBytes(hash, variant, 4);
    // Writes the hash's base-26 digits as letters, least significant first.
    std::string tag(kTagLength, 'A');
    for (char& c : tag) {
        c = char('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

std::string TrueTypeSubset::Build() const
{
    const GlyphTables glyphs = RebuildGlyphs(FFont, FGlyphs);
    std::string post, head;
    std::vector<OutputTable> tables;
    for (const ttf::TableRecord& t : FFont.Tables()) {
        if (IsDropped(t.tableTag))
            continue;
        std::string_view bytes = FFont.TableBytes(t);
        // The views must point at storage that outlives the loop, which is why the rebuilt post
        // and head are kept in the locals above.
        if (t.tableTag == ttf::kTagGlyf)
            bytes = glyphs.glyf;
        else if (t.tableTag == ttf::kTagLoca)
            bytes = glyphs.loca;
        else if (t.tableTag == ttf::kTagPost)
            bytes = post = PostVersion3(bytes);
        else if (t.tableTag == ttf::kTagHead)
            bytes = head = HeadWithoutAdjustment(bytes);
        tables.push_back({t, bytes});
    }
    // A stable sort by source offset puts the tables back in their order in the source file.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const OutputTable& a, const OutputTable& b) { return a.record.offset < b.record.offset; });

    // Space for the header and directory is reserved now and filled once every table's offset is
    // known.
    std::string out(kOffsetTableSize + tables.size() * kTableRecordSize, '\0');
    std::vector<ttf::TableRecord> records;
    std::size_t headOffset = 0;
    for (const OutputTable& t : tables) {
        records.push_back(
            {t.record.tableTag, ttf::TableChecksum(t.bytes), std::uint32_t(out.size()), std::uint32_t(t.bytes.size())});
        if (t.record.tableTag == ttf::kTagHead)
            headOffset = out.size();
        out += t.bytes;
        // Pads each table to a multiple of 4 with zeros (a 54-byte head takes 56). TableChecksum
        // pads the same way, so the checksum taken before padding still holds.
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    WriteOffsetTable(out, FFont.SfntVersion(), std::move(records));
    // The file's checksum is taken with the adjustment at zero; the adjustment is the magic minus
    // that sum, so the checksum of the finished file equals the magic.
    ttf::PutU32(out.data() + headOffset + ttf::head::kCheckSumAdjustmentOffset,
                kChecksumMagic - ttf::TableChecksum(out));
    return out;
}

} // namespace orv
