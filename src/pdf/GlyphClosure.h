// The glyphs a set of glyphs needs: itself, the .notdef glyph, and every
// component of a composite glyph, however deeply composites nest.
#pragma once

#include "pdf/TrueTypeFont.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orv {

// Glyphs, closed: sorted ascending, each once, glyph 0 always; ids at or past
// the font's NumGlyphs are skipped. Raises TrueTypeError for a composite that
// is cut short, refers to a glyph the font lacks, contains itself or nests
// deeper than kMaxCompositeDepth.
std::vector<std::uint16_t> CloseGlyphSet(const TrueTypeFont& font, std::span<const std::uint16_t> glyphs);

} // namespace orv
