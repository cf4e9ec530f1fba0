// The TrueType tables the reader understands, one struct per table named by
// its tag, fields named as the TrueType format names them. Each Read checks
// that the table holds what it reads and raises a TrueTypeError otherwise.
#pragma once

#include "pdf/TrueTypeReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ttf {

inline constexpr Tag kTagHead = MakeTag("head");
inline constexpr Tag kTagHhea = MakeTag("hhea");
inline constexpr Tag kTagMaxp = MakeTag("maxp");
inline constexpr Tag kTagHmtx = MakeTag("hmtx");
inline constexpr Tag kTagLoca = MakeTag("loca");
inline constexpr Tag kTagGlyf = MakeTag("glyf");
inline constexpr Tag kTagOs2 = MakeTag("OS/2");
inline constexpr Tag kTagPost = MakeTag("post");
inline constexpr Tag kTagName = MakeTag("name");

// One entry of the table directory; Offset counts from the start of the
// file (of the whole collection for a face in one).
struct TableRecord {
    Tag tableTag = 0;
    std::uint32_t checkSum = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// A reader over a table's bytes that reports running short as "cut short".
FontReader TableReader(std::string_view bytes, Tag tag);

struct head {
    static constexpr std::size_t kSize = 54;
    static constexpr std::size_t kCheckSumAdjustmentOffset = 8;

    std::uint32_t fontRevision = 0;
    std::uint32_t checkSumAdjustment = 0;
    std::uint16_t flags = 0;
    std::uint16_t unitsPerEm = 0;
    std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint16_t macStyle = 0;
    std::int16_t indexToLocFormat = 0;

    static head Read(std::string_view bytes);
};

struct hhea {
    static constexpr std::size_t kSize = 36;

    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::int16_t lineGap = 0;
    std::uint16_t advanceWidthMax = 0;
    std::int16_t minLeftSideBearing = 0;
    std::int16_t minRightSideBearing = 0;
    std::int16_t xMaxExtent = 0;
    std::int16_t caretSlopeRise = 0;
    std::int16_t caretSlopeRun = 0;
    std::uint16_t numberOfHMetrics = 0;

    static hhea Read(std::string_view bytes);
};

struct maxp {
    static constexpr std::size_t kSize = 6;

    std::uint32_t version = 0;
    std::uint16_t numGlyphs = 0;

    static maxp Read(std::string_view bytes);
};

struct OS2 {
    // Version 0 ends after usWinDescent; sxHeight and sCapHeight come with version 2.
    static constexpr std::size_t kVersion0Size = 78;
    static constexpr std::size_t kVersion2Size = 96;

    std::uint16_t version = 0;
    std::int16_t xAvgCharWidth = 0;
    std::uint16_t usWeightClass = 0;
    std::uint16_t usWidthClass = 0;
    std::uint16_t fsType = 0;
    std::int16_t sFamilyClass = 0;
    std::array<std::uint8_t, 10> panose{};
    std::uint16_t fsSelection = 0;
    std::int16_t sTypoAscender = 0;
    std::int16_t sTypoDescender = 0;
    std::int16_t sTypoLineGap = 0;
    std::uint16_t usWinAscent = 0;
    std::uint16_t usWinDescent = 0;
    std::optional<std::int16_t> sxHeight;
    std::optional<std::int16_t> sCapHeight;

    static OS2 Read(std::string_view bytes);
};

struct post {
    static constexpr std::size_t kHeaderSize = 32;

    std::uint32_t version = 0;
    std::int32_t italicAngle = 0; // 16.16 fixed point, degrees counter-clockwise
    std::int16_t underlinePosition = 0;
    std::int16_t underlineThickness = 0;
    std::uint32_t isFixedPitch = 0;

    double ItalicAngleDegrees() const { return italicAngle / 65536.0; }

    static post Read(std::string_view bytes);
};

// The names the PDF writer asks for, decoded when the table is read; a name
// the table lacks is empty.
struct name {
    static constexpr std::uint16_t kFamily = 1;
    static constexpr std::uint16_t kFullName = 4;
    static constexpr std::uint16_t kPostScriptName = 6;

    std::u16string familyName;
    std::u16string fullName;
    // ASCII only: the characters a PostScript name may hold.
    std::string postScriptName;

    static name Read(std::string_view bytes);
};

// Advance widths by glyph id; glyphs past numberOfHMetrics take the last one.
struct hmtx {
    std::vector<std::uint16_t> advanceWidths;

    std::uint16_t AdvanceWidth(std::uint16_t glyph) const
    {
        return glyph < advanceWidths.size() ? advanceWidths[glyph] : advanceWidths.back();
    }

    static hmtx Read(std::string_view bytes, std::uint16_t numberOfHMetrics);
};

// Where each glyph's data lies in glyf: glyph g is [offsets[g], offsets[g + 1]).
// Read checks that the offsets ascend and stay inside a glyf table of GlyfLength bytes.
struct loca {
    std::vector<std::uint32_t> offsets;

    static loca Read(std::string_view bytes, std::int16_t indexToLocFormat, std::uint16_t numGlyphs,
                     std::uint32_t glyfLength);
};

// One glyph's outline data in glyf.
struct glyf {
    static constexpr std::size_t kHeaderSize = 10;

    // The glyph ids of a composite glyph's components, in record order;
    // empty for a simple or empty glyph. Raises "cut short" for a glyph whose
    // header or component records run past its end.
    static std::vector<std::uint16_t> Components(std::string_view glyph, std::uint16_t glyphId);
};

} // namespace orv::ttf
