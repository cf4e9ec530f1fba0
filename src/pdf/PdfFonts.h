// The fonts of a PDF document: each installed face that memo text uses is
// written once as a Type0 font with two-byte glyph codes (Identity-H), its
// widths from the face's own metrics, a ToUnicode map so that text can be
// copied and searched, and a TrueType subset of the glyphs used.
#pragma once

#include "pdf/PdfObjectWriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class TFontFace;
class TTextShaper;

class TfrxPDFFont {
public:
    TfrxPDFFont(const TFontFace& face, int index);
    ~TfrxPDFFont();

    // "/F" and the font's place in the document's list.
    std::string ResourceName() const { return "/F" + std::to_string(FIndex); }
    int ObjectNumber = 0;
    // The family of the face, for messages.
    const std::string& FamilyName() const;

    // The glyph codes of a line of text for the "Tj" operator, "<" four hex
    // digits per glyph ">", shaped and in visual order (RightToLeft: the
    // paragraph reads from the right). Records every glyph with the text it
    // came from; the same line is shaped once per document.
    std::string GlyphString(std::u16string_view text, bool rightToLeft = false);
    // The characters the face has no glyph for, as "U+XXXX", once each.
    const std::vector<std::string>& MissingGlyphs() const { return FMissing; }

    // Font file, descriptor, ToUnicode map, CIDFont, and the Type0 font
    // under ObjectNumber. Tags: the subset tags given out in the document so
    // far; this font's is added, different from all of them. Without SubsetGlyphs
    // the face's file goes in whole (a face of a collection is always
    // subset, which also takes it out of the collection).
    void WriteObjects(TPdfObjectWriter& out, bool compressed, std::set<std::string>& tags,
                      bool subsetGlyphs = true) const;

private:
    std::string ToUnicodeMap() const;
    void NoteMissing(std::u16string_view text);
    std::string Widths(const class TrueTypeFont& font) const;
    std::string Descriptor(const class TrueTypeFont& font, const std::string& name, int fontFile) const;

    const TFontFace& FFace;
    int FIndex;
    std::unique_ptr<TTextShaper> FShaper; // made on first use
    std::unordered_map<std::u16string, std::string> FShaped;
    // Glyph id → the text it shows (the first text met for it).
    std::map<std::uint16_t, std::u16string> FGlyphs;
    std::vector<std::string> FMissing;
};

// The document's fonts, in order of first use.
class TfrxPDFFontList {
public:
    // The font for the face at FilePath and FaceIndex, added on first use.
    TfrxPDFFont& Find(const std::string& filePath, int faceIndex);
    const std::vector<std::unique_ptr<TfrxPDFFont>>& Fonts() const { return FFonts; }
    void Clear();

private:
    std::vector<std::unique_ptr<TfrxPDFFont>> FFonts;
    std::map<std::pair<std::string, int>, TfrxPDFFont*> FByFace;
};

} // namespace orv
