// One face of an installed font file, read through the font engine once and
// kept for the life of the process: its character map and its design-unit
// advances and vertical metrics. Everything a face answers is read-only
// after opening, so faces are shared by all threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TFontFace {
public:
    // The process-wide face of that file and index, opened on first use;
    // fails with an Exception when the file cannot be read as a font.
    static const TFontFace& Open(const std::string& filePath, int faceIndex);

    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    const std::string& FilePath() const { return FFilePath; }
    int FaceIndex() const { return FFaceIndex; }
    const std::string& FamilyName() const { return FFamilyName; }
    int UnitsPerEm() const { return FUnitsPerEm; }
    int GlyphCount() const { return static_cast<int>(FAdvances.size()); }

    // The glyph of a Unicode code point; 0 (the missing glyph) when the font has none.
    std::uint16_t GlyphIndex(char32_t ch) const;
    // Horizontal advance in design units; the missing glyph's for an index out of range.
    int AdvanceUnits(std::uint16_t glyph) const;
    // The cell above and below the baseline in design units, both positive:
    // the OS/2 Windows ascent and descent, or the hhea values without them.
    int AscentUnits() const { return FAscent; }
    int DescentUnits() const { return FDescent; }

private:
    TFontFace() = default;
    friend class TFontFaceLoader;

    // Direct table for the first code points, the sorted rest searched.
    static constexpr char32_t DirectMapSize = 0x800;

    std::string FFilePath;
    int FFaceIndex = 0;
    std::string FFamilyName;
    int FUnitsPerEm = 1000;
    int FAscent = 0;
    int FDescent = 0;
    std::vector<int> FAdvances;
    std::vector<std::uint16_t> FDirectMap;
    std::vector<std::pair<char32_t, std::uint16_t>> FSortedMap;
};

} // namespace orv
