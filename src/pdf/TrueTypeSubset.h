// A TrueType face reduced to the glyphs a document uses: every glyph keeps
// its id (text written with glyph ids as character codes stays valid), the
// glyphs not used lose their outlines.
#pragma once

#include "pdf/TrueTypeFont.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv {

// The plan of one subset: the font and the closed glyph set. Holds the font
// by reference; the font must outlive it.
class TrueTypeSubset {
public:
    // Closes Glyphs over composites (see CloseGlyphSet); raises TrueTypeError
    // for a composite glyph the closure cannot read.
    TrueTypeSubset(const TrueTypeFont& font, std::span<const std::uint16_t> glyphs);

    // The glyphs whose outlines the subset keeps, ascending, glyph 0 first.
    const std::vector<std::uint16_t>& Glyphs() const { return FGlyphs; }

    // Six upper-case letters from a hash of the face (its table directory and
    // face index) and the glyph set: the same subset always gets the same tag.
    // A caller that meets a tag twice in one document asks again with the
    // next Variant.
    std::string Tag(unsigned variant = 0) const;

    // The subset as a stand-alone TrueType font file: one face (also when the
    // source is a collection), the source's tables less embedded bitmaps,
    // device metrics and the signature, glyf and loca rebuilt, post reduced
    // to its version 3 header, every table padded to 4 bytes, table checksums
    // and head's checkSumAdjustment computed afresh.
    std::string Build() const;

private:
    const TrueTypeFont& FFont;
    std::vector<std::uint16_t> FGlyphs;
};

} // namespace orv
