/*
 * Collects, for each face the document uses, the glyphs its text is shaped into, and writes that
 * face as a PDF font at the end. GlyphString is the only way glyphs are recorded. Each shaped
 * glyph goes into a map from glyph id to its text, and ToUnicodeMap, Widths and the subset in
 * WriteObjects are all built from that map, so every line must be shaped before WriteObjects runs.
 * The list gives each face one font, numbered in order of first use, and ObjectNumber must be set
 * before the font is written.
 */
#include "pdf/PdfFonts.h"

#include "pdf/PdfNotation.h"
#include "pdf/TrueTypeFont.h"
#include "pdf/TrueTypeSubset.h"
#include "platform/WholeFile.h"
#include "platform/FontFace.h"
#include "platform/Text.h"
#include "platform/TextShaper.h"
#include "platform/Zlib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

// A ToUnicode map is a small PostScript program; its header and trailer are fixed.
constexpr const char* kCMapHead = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                                  "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                  "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
constexpr const char* kCMapTail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

} // namespace

TfrxPDFFont::TfrxPDFFont(const TFontFace& face, int index) : FFace(face), FIndex(index) {}

TfrxPDFFont::~TfrxPDFFont() = default;

const std::string& TfrxPDFFont::FamilyName() const
{
    return FFace.FamilyName();
}

std::string TfrxPDFFont::GlyphString(std::u16string_view text, bool rightToLeft)
{
    std::u16string key(text);
    // A trailing direction mark is part of the cache key, so the same text shaped left-to-right
    // and right-to-left is kept apart.
    key += rightToLeft ? u'\x1' : u'\x0';
    if (auto it = FShaped.find(key); it != FShaped.end())
        return it->second;
    if (!FShaper)
        FShaper = std::make_unique<TTextShaper>(FFace.FilePath(), FFace.FaceIndex());
    std::string s = "<";
    for (const TShapedGlyph& g : FShaper->Shape(text, rightToLeft)) {
        // Glyph 0 means the face lacks the character: it is reported and left out of the map, but
        // still drawn.
        if (g.Glyph == 0)
            NoteMissing(g.Text);
        else
            FGlyphs.try_emplace(g.Glyph, g.Text);
        // Four hex digits per glyph: glyphs 3 and 36 give <00030024>.
        AppendHex4(s, g.Glyph);
    }
    s += ">";
    return FShaped.emplace(std::move(key), std::move(s)).first->second;
}

void TfrxPDFFont::NoteMissing(std::u16string_view text)
{
    // CodePointAt tells how many UTF-16 units it read, so a surrogate pair counts as one
    // character.
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePointAt(text, i, units)));
        if (std::find(FMissing.begin(), FMissing.end(), code) == FMissing.end())
            FMissing.push_back(code);
    }
}

std::string TfrxPDFFont::ToUnicodeMap() const
{
    std::string map = kCMapHead;
    auto it = FGlyphs.begin();
    while (it != FGlyphs.end()) {
        std::string block;
        int n = 0;
        // At most 100 entries per bfchar block: 250 glyphs make blocks of 100, 100 and 50.
        for (; it != FGlyphs.end() && n < 100; ++it) {
            // A glyph with no text of its own gets no entry and doesn't count toward the block's
            // limit.
            if (it->second.empty())
                continue;
            ++n;
            block += "<";
            AppendHex4(block, it->first);
            block += "> <";
            for (char16_t u : it->second)
                AppendHex4(block, u);
            block += ">\n";
        }
        if (n > 0)
            map += std::to_string(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return map + kCMapTail;
}

std::string TfrxPDFFont::Widths(const TrueTypeFont& font) const
{
    std::string w = "/W [";
    // Each glyph is its own entry, with its width in thousandths of the em, such as "3 [500] 36
    // [612] ".
    for (const auto& [glyph, text] : FGlyphs)
        w += std::to_string(glyph) + " [" + std::to_string(font.ToThousandths(font.AdvanceWidth(glyph))) + "] ";
    return w + "]";
}

std::string TfrxPDFFont::Descriptor(const TrueTypeFont& font, const std::string& name, int fontFile) const
{
    auto units = [&](int v) { return std::to_string(font.ToThousandths(v)); };
    const ttf::head& head = font.Head();
    const ttf::hhea& hhea = font.Hhea();
    const auto& os2 = font.OS2();
    const double italic = font.Post() ? font.Post()->ItalicAngleDegrees() : 0;
    const int weight = os2 ? os2->usWeightClass : 400;
    // Weight 400 gives (400/65)² ≈ 37.87, rounded to 38, plus 50: 88; weight 700 gives 166.
    const int stemV = static_cast<int>(std::nearbyint((weight / 65.0) * (weight / 65.0))) + 50;
    // Without an OS/2 table, the weight counts as 400 and glyph 0's width stands in for the
    // average.
    const int average = os2 ? os2->xAvgCharWidth : font.AdvanceWidth(0);
    // Bit 6 (italic) beside bit 1 (non-symbolic).
    const int flags = italic != 0 ? 32 + 64 : 32;
    return "<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
           units(head.xMin) + " " + units(head.yMin) + " " + units(head.xMax) + " " + units(head.yMax) +
           "] /ItalicAngle " + FormatNumber(italic) + " /Ascent " + units(hhea.ascender) + " /Descent " +
           units(hhea.descender) + " /Leading " + units(hhea.lineGap) + " /CapHeight " +
           units(os2 && os2->sCapHeight ? *os2->sCapHeight : hhea.ascender) + " /StemV " + std::to_string(stemV) +
           " /AvgWidth " + units(average) + " /MaxWidth " + units(hhea.advanceWidthMax) + " /MissingWidth " +
           units(font.AdvanceWidth(0)) + " /FontFile2 " + std::to_string(fontFile) + " 0 R >>";
}

void TfrxPDFFont::WriteObjects(TPdfObjectWriter& out, bool compressed, std::set<std::string>& tags,
                               bool subsetGlyphs) const
{
    // The face's file is read anew on each call.
    const TrueTypeFont font(ReadFileWhole(FFace.FilePath()), static_cast<unsigned>(FFace.FaceIndex()));
    std::vector<std::uint16_t> used;
    for (const auto& entry : FGlyphs)
        used.push_back(entry.first);
    // The subset is built even when the whole file goes in, since its tag names the font either
    // way.
    const TrueTypeSubset subset(font, used);
    // A collection file starts with the ttcf tag; such a face is always subset, which also takes
    // it out of its collection.
    const bool collection = font.Data().compare(0, 4, "ttcf") == 0;
    const std::string file = subsetGlyphs || collection ? subset.Build() : font.Data();
    const std::string filter = compressed ? "/Filter /FlateDecode " : "";
    const int fontFile = out.WriteStream(filter + "/Length1 " + std::to_string(file.size()),
                                         compressed ? Deflate(file, kZDefaultCompression) : file);
    std::string tag = subset.Tag();
    // A tag already given to another font of the document is replaced by variants 1, 2 and so on
    // until it is new.
    for (unsigned variant = 1; tags.count(tag); ++variant)
        tag = subset.Tag(variant);
    tags.insert(tag);
    const std::string name =
        "/" + tag + "+" + PdfName(font.PostScriptName().empty() ? FFace.FamilyName() : font.PostScriptName());

    // Each object refers only to objects written before it; only the Type0 font goes under
    // ObjectNumber, fixed beforehand.
    const int descriptor = out.BeginNewObject();
    out.Line(Descriptor(font, name, fontFile));
    out.EndObject();
    const std::string cmap = ToUnicodeMap();
    const int toUnicode = out.WriteStream(compressed ? "/Filter /FlateDecode" : "",
                                          compressed ? Deflate(cmap, kZDefaultCompression) : cmap);
    const int systemInfo = out.BeginNewObject();
    out.Line("<< /Registry " + out.String("Adobe") + " /Ordering " + out.String("Identity") + " /Supplement 0 >>");
    out.EndObject();
    const int cidFont = out.BeginNewObject();
    // /DW, the default width, is glyph 0's width; /W gives every recorded glyph its own width.
    out.Line("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name + " /CIDSystemInfo " +
             std::to_string(systemInfo) + " 0 R /FontDescriptor " + std::to_string(descriptor) +
             " 0 R /CIDToGIDMap /Identity /DW " + std::to_string(font.ToThousandths(font.AdvanceWidth(0))) + " " +
             Widths(font) + " >>");
    out.EndObject();
    out.BeginObject(ObjectNumber);
    out.Line("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
             std::to_string(cidFont) + " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
    out.EndObject();
}

TfrxPDFFont& TfrxPDFFontList::Find(const std::string& filePath, int faceIndex)
{
    const auto key = std::make_pair(filePath, faceIndex);
    if (auto it = FByFace.find(key); it != FByFace.end())
        return *it->second;
    FFonts.push_back(
        std::make_unique<TfrxPDFFont>(TFontFace::Open(filePath, faceIndex), static_cast<int>(FFonts.size())));
    FByFace.emplace(key, FFonts.back().get());
    return *FFonts.back();
}

void TfrxPDFFontList::Clear()
{
    FFonts.clear();
    FByFace.clear();
}

} // namespace orv
