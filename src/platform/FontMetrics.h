// A font face measured at one pixel size (the em height in pixels): glyph
// advances rounded to whole pixels one glyph at a time, and the ascent and
// descent of the cell. No kerning and no ligatures: the width of a text is the
// sum of its glyphs' advances. Metrics are made once per face and size and
// shared by all threads.
#pragma once

#include "platform/FontFace.h"

#include <cstdint>
#include <vector>

namespace orv {

class TFontMetrics {
public:
    // The process-wide metrics of that face at that size, made on first use.
    static const TFontMetrics& Of(const TFontFace& face, int pixelSize);

    TFontMetrics(const TFontFace& face, int pixelSize);
    TFontMetrics(const TFontMetrics&) = delete;
    TFontMetrics& operator=(const TFontMetrics&) = delete;

    const TFontFace& Face() const { return FFace; }
    int PixelSize() const { return FPixelSize; }
    // Each scaled to the pixel size and rounded.
    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }
    // The line cell: Ascent + Descent.
    int CellHeight() const { return FAscent + FDescent; }

    int GlyphAdvance(std::uint16_t glyph) const
    {
        return glyph < FAdvances.size() ? FAdvances[glyph] : FAdvances.front();
    }
    int Advance(char32_t ch) const { return GlyphAdvance(FFace.GlyphIndex(ch)); }

private:
    int Scale(int units) const;

    const TFontFace& FFace;
    int FPixelSize;
    int FAscent;
    int FDescent;
    std::vector<int> FAdvances;
};

} // namespace orv
