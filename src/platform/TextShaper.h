// A line of text turned into the glyphs of one installed face, as a viewer
// would draw them: split into runs of one direction by the bidirectional
// algorithm, each run shaped (ligatures, marks, complex scripts) without
// kerning, so that advances stay the face's own, and the runs put in visual
// order. Each glyph knows the text it came from, for copy and search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct TShapedGlyph {
    std::uint16_t Glyph = 0;
    // The text of the glyph's cluster on the cluster's first glyph; empty
    // on the others (a cluster drawn with several glyphs).
    std::u16string Text;
};

class TTextShaper {
public:
    // Fails with an Exception when the file cannot be read as a font.
    TTextShaper(const std::string& filePath, int faceIndex);
    ~TTextShaper();
    TTextShaper(const TTextShaper&) = delete;
    TTextShaper& operator=(const TTextShaper&) = delete;

    // The glyphs of Line from left to right. RightToLeft: the paragraph's
    // base direction (otherwise the text's first strong character decides).
    std::vector<TShapedGlyph> Shape(std::u16string_view line, bool rightToLeft) const;

private:
    struct Face;
    std::unique_ptr<Face> FFace;
};

} // namespace orv
