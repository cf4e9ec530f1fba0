/*
 * Parses one TrueType face in the constructor's fixed order: LocateFace finds the face's offset
 * table, ReadDirectory collects and bounds-checks its table records, ReadTables parses the tables
 * in dependency order, and CheckChecksums compares stored sums, which needs head already read.
 * Failures raise through ThrowFontError; checksum differences are only recorded.
 */
#include "pdf/TrueTypeFont.h"

#include "pdf/TrueTypeMessages.h"
#include "platform/StringFormat.h"

#include <cmath>
#include <unordered_set>

namespace orv {

namespace {

using ttf::MakeTag;

constexpr std::uint32_t kTrueTypeVersion = 0x00010000;
constexpr std::uint32_t kAppleTrueTypeVersion = MakeTag("true");
constexpr std::uint32_t kOpenTypeCffVersion = MakeTag("OTTO");
constexpr std::uint32_t kCollectionTag = MakeTag("ttcf");
constexpr std::uint32_t kCollectionVersion1 = 0x00010000;
constexpr std::uint32_t kCollectionVersion2 = 0x00020000;

// Collection header: tag, version, numFonts, then one 32-bit offset per face.
constexpr std::size_t kCollectionHeaderSize = 12;
// Offset table: sfntVersion, numTables, searchRange, entrySelector, rangeShift.
constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;

// The signature of an offset table: TrueType outlines pass, CFF
// outlines and anything else raise.
void CheckSfntVersion(std::uint32_t version)
{
    if (version == kTrueTypeVersion || version == kAppleTrueTypeVersion)
        return;
    // CFF-outlined faces get a message of their own; any other unknown signature is a format
    // error.
    ThrowFontError(version == kOpenTypeCffVersion ? ttfmsg::NoTrueTypeOutlines : ttfmsg::FormatError);
}

} // namespace

TrueTypeFont::TrueTypeFont(std::string data, unsigned faceIndex) : FData(std::move(data)), FFaceIndex(faceIndex)
{
    ReadDirectory(LocateFace(faceIndex));
    ReadTables();
    CheckChecksums();
}

std::size_t TrueTypeFont::LocateFace(unsigned faceIndex) const
{
    if (FData.size() < 4)
        ThrowFontError(ttfmsg::FormatError);
    const ttf::FontReader file(FData, ttf::ReadFault{ttfmsg::CollectionCut});
    auto noFace = [&] { ThrowFontError(Format(ttfmsg::NoSuchFace, {std::to_string(faceIndex)})); };
    if (file.U32(0) != kCollectionTag) {
        CheckSfntVersion(file.U32(0));
        if (faceIndex != 0)
            noFace();
        return 0;
    }
    file.Require(kCollectionHeaderSize);
    const std::uint32_t version = file.U32(4);
    if (version != kCollectionVersion1 && version != kCollectionVersion2)
        ThrowFontError(ttfmsg::UnknownCollectionVersion);
    const std::uint32_t numFonts = file.U32(8);
    // Checks that the offset array fits without computing 12 + 4 × numFonts: 20 bytes leave room
    // for (20 - 12) / 4 = 2 faces.
    if ((FData.size() - kCollectionHeaderSize) / 4 < numFonts)
        ThrowFontError(ttfmsg::CollectionCut);
    if (faceIndex >= numFonts)
        noFace();
    return file.U32(kCollectionHeaderSize + 4 * std::size_t{faceIndex});
}

void TrueTypeFont::ReadDirectory(std::size_t at)
{
    const ttf::FontReader file(FData, ttf::ReadFault{ttfmsg::DirectoryCut});
    FSfntVersion = file.U32(at);
    CheckSfntVersion(FSfntVersion);
    const std::uint16_t numTables = file.U16(at + 4);
    // Reads the whole directory span once, so a directory cut short fails before any record is
    // taken.
    file.Bytes(at, kOffsetTableSize + std::size_t{numTables} * kTableRecordSize);
    std::unordered_set<ttf::Tag> seen;
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t r = at + kOffsetTableSize + i * kTableRecordSize;
        const ttf::TableRecord table{file.U32(r), file.U32(r + 4), file.U32(r + 8), file.U32(r + 12)};
        // Compares the length with the room after the offset, so offset + length is never computed
        // and cannot wrap.
        if (table.offset > FData.size() || table.length > FData.size() - table.offset)
            ThrowFontError(Format(ttfmsg::TableOutside, {ttf::TagText(table.tableTag)}));
        // A repeated tag is dropped, keeping the first record, so FindTable and the checksum loop
        // see each tag once.
        if (seen.insert(table.tableTag).second)
            FTables.push_back(table);
    }
    // A face's tables hold distinct data; overlapping ones would let a small
    // file claim a subset far larger than itself.
    std::uint64_t total = 0;
    for (const ttf::TableRecord& t : FTables)
        total += t.length;
    // The 64-bit sum cannot wrap, as there are at most 65535 records of at most 4 GiB each; two
    // 600-byte tables in a 1000-byte file sum to 1200 and raise.
    if (total > FData.size())
        ThrowFontError(ttfmsg::TablesOverlap);
}

const ttf::TableRecord* TrueTypeFont::FindTable(ttf::Tag tag) const
{
    for (const ttf::TableRecord& t : FTables)
        if (t.tableTag == tag)
            return &t;
    return nullptr;
}

std::string_view TrueTypeFont::TableBytes(const ttf::TableRecord& table) const
{
    // Every record in FTables passed ReadDirectory's bounds check, so this view stays inside the
    // data.
    return std::string_view(FData).substr(table.offset, table.length);
}

std::string_view TrueTypeFont::RequiredTable(ttf::Tag tag) const
{
    const ttf::TableRecord* table = FindTable(tag);
    if (!table)
        ThrowFontError(Format(ttfmsg::TableMissing, {ttf::TagText(tag)}));
    return TableBytes(*table);
}

// In the order their readers depend on each other: head says how loca is
// stored, maxp how many glyphs there are, hhea how many advances hmtx holds.
void TrueTypeFont::ReadTables()
{
    const ttf::TableRecord* glyfTable = FindTable(ttf::kTagGlyf);
    // glyf is looked up on its own so its absence raises GlyphTableMissing rather than the
    // TableMissing text.
    if (!glyfTable)
        ThrowFontError(ttfmsg::GlyphTableMissing);
    FGlyf = *glyfTable;
    FHead = ttf::head::Read(RequiredTable(ttf::kTagHead));
    FMaxp = ttf::maxp::Read(RequiredTable(ttf::kTagMaxp));
    FHhea = ttf::hhea::Read(RequiredTable(ttf::kTagHhea));
    FHmtx = ttf::hmtx::Read(RequiredTable(ttf::kTagHmtx), FHhea.numberOfHMetrics);
    FLoca = ttf::loca::Read(RequiredTable(ttf::kTagLoca), FHead.indexToLocFormat, FMaxp.numGlyphs, FGlyf.length);
    // An absent OS/2 or post stays an empty optional; an absent name leaves FName default, so
    // PostScriptName is empty.
    if (const ttf::TableRecord* t = FindTable(ttf::kTagOs2))
        FOS2 = ttf::OS2::Read(TableBytes(*t));
    if (const ttf::TableRecord* t = FindTable(ttf::kTagPost))
        FPost = ttf::post::Read(TableBytes(*t));
    if (const ttf::TableRecord* t = FindTable(ttf::kTagName))
        FName = ttf::name::Read(TableBytes(*t));
}

// head is summed with checkSumAdjustment taken as zero, as the format defines.
void TrueTypeFont::CheckChecksums()
{
    for (const ttf::TableRecord& t : FTables) {
        std::uint32_t sum = ttf::TableChecksum(TableBytes(t));
        if (t.tableTag == ttf::kTagHead)
            sum -= FHead.checkSumAdjustment;
        // A mismatch is recorded with the computed sum first, then the stored one, and parsing
        // goes on.
        if (sum != t.checkSum)
            FChecksumMismatches.push_back(Format(
                ttfmsg::ChecksumError, {ttf::TagText(t.tableTag), std::to_string(sum), std::to_string(t.checkSum)}));
    }
}

std::uint16_t TrueTypeFont::AdvanceWidth(std::uint16_t glyph) const
{
    return glyph < NumGlyphs() ? FHmtx.AdvanceWidth(glyph) : 0;
}

int TrueTypeFont::ToThousandths(int fontUnits) const
{
    // With 2048 units per em, 1024 units give 500 and 1000 units give 488.28, rounded to 488.
    return int(std::nearbyint(fontUnits * 1000.0 / UnitsPerEm()));
}

std::string_view TrueTypeFont::Glyph(std::uint16_t glyph) const
{
    if (glyph >= NumGlyphs())
        return {};
    const std::uint32_t begin = FLoca.offsets[glyph];
    // The length is the gap to the next location, so two equal neighbouring offsets give an empty
    // view.
    return std::string_view(FData).substr(FGlyf.offset + begin, FLoca.offsets[glyph + 1] - begin);
}

} // namespace orv
