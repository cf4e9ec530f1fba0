// One TrueType face, parsed and validated once from the bytes of a font file
// or collection: the metrics a PDF font dictionary needs, advance widths and
// glyph data by glyph id, and the tables as the file holds them.
#pragma once

#include "pdf/TrueTypeTables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TrueTypeFont {
public:
    // Parses face FaceIndex of Data: 0 for a single font, the face's position
    // in a collection ("ttcf") otherwise. Raises TrueTypeError, with a text of
    // TrueTypeMessages.h, for anything the face's readers would trip over.
    // A table checksum that does not match is no error; see ChecksumMismatches.
    explicit TrueTypeFont(std::string data, unsigned faceIndex = 0);

    unsigned FaceIndex() const { return FFaceIndex; }
    // The file's bytes, the whole collection for a face in one.
    const std::string& Data() const { return FData; }
    std::uint32_t SfntVersion() const { return FSfntVersion; }

    // The face's table directory in file order, one entry per tag (the first
    // where a tag repeats). Offsets count from the start of Data.
    const std::vector<ttf::TableRecord>& Tables() const { return FTables; }
    const ttf::TableRecord* FindTable(ttf::Tag tag) const;
    std::string_view TableBytes(const ttf::TableRecord& table) const;

    const ttf::head& Head() const { return FHead; }
    const ttf::hhea& Hhea() const { return FHhea; }
    const ttf::maxp& Maxp() const { return FMaxp; }
    // Tables a TrueType face may lack.
    const std::optional<ttf::OS2>& OS2() const { return FOS2; }
    const std::optional<ttf::post>& Post() const { return FPost; }
    const ttf::name& Name() const { return FName; }

    std::uint16_t NumGlyphs() const { return FMaxp.numGlyphs; }
    std::uint16_t UnitsPerEm() const { return FHead.unitsPerEm; }
    // Advance width from hmtx in font units; 0 for a glyph id past NumGlyphs.
    std::uint16_t AdvanceWidth(std::uint16_t glyph) const;
    // A length in font units as thousandths of an em (PDF glyph space), rounded.
    int ToThousandths(int fontUnits) const;
    // The glyph's bytes in glyf, empty for a glyph without outline or past NumGlyphs.
    std::string_view Glyph(std::uint16_t glyph) const;
    // The PostScript name from the name table, empty when it has none.
    const std::string& PostScriptName() const { return FName.postScriptName; }

    // One line per table whose stored checksum differs from its content's,
    // for the caller's log.
    const std::vector<std::string>& ChecksumMismatches() const { return FChecksumMismatches; }

private:
    std::size_t LocateFace(unsigned faceIndex) const;
    void ReadDirectory(std::size_t at);
    std::string_view RequiredTable(ttf::Tag tag) const;
    void ReadTables();
    void CheckChecksums();

    std::string FData;
    unsigned FFaceIndex;
    std::uint32_t FSfntVersion = 0;
    std::vector<ttf::TableRecord> FTables;
    ttf::head FHead;
    ttf::hhea FHhea;
    ttf::maxp FMaxp;
    std::optional<ttf::OS2> FOS2;
    std::optional<ttf::post> FPost;
    ttf::name FName;
    ttf::hmtx FHmtx;
    ttf::loca FLoca;
    ttf::TableRecord FGlyf;
    std::vector<std::string> FChecksumMismatches;
};

} // namespace orv
