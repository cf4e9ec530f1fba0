/*
 * Turns real fonts into malformed ones and checks that each fault raises TrueTypeError with one
 * exact message. Each MalformedCase names a font file, a face index and a Patch. The parameterized
 * test reads the bytes, applies the patch, which may also replace the default glyph list {36, 37,
 * 38}, then parses the face and builds a subset. Some faults only surface while the subset walks
 * glyphs, so both steps sit inside the same try. Small factories cover the common patches:
 * truncation, a 16-bit table field, a directory record's length or tag, and wrapping in a two-face
 * collection. A last test shows that a composite chain one level short of kMaxCompositeDepth still
 * subsets.
 */
#include "pdf/TrueTypeFont.h"
#include "pdf/TrueTypeLimits.h"
#include "pdf/TrueTypeSubset.h"
#include "TrueTypeTestFonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

// Patches a real font into a malformed one; returns the exact message it must
// raise and may change the glyphs the subset asks for.
using Patch = std::function<std::string(std::string& bytes, std::vector<std::uint16_t>& glyphs)>;

struct MalformedCase {
    const char* Name;
    std::filesystem::path File;
    // Face index handed to the TrueTypeFont constructor; an index past the file's faces is itself
    // one of the faults.
    unsigned Face;
    Patch Apply;
};

// Absolute byte position of a field Offset bytes into table Tag, found through its directory
// entry; for example, Field(b, "maxp", 4) is where numGlyphs lies.
std::size_t Field(const std::string& bytes, const char* tag, std::size_t offset)
{
    return Entry(bytes, tag).offset + offset;
}

// Where the long-form loca entry of Glyph lies.
std::size_t LocaEntry(const std::string& bytes, std::size_t glyph)
{
    // Precondition: the font's loca uses the long form, 4 bytes per entry, so glyph g's entry
    // starts at 4 * g.
    return Field(bytes, "loca", 4 * glyph);
}

// Where the glyph id of a composite glyph's first component lies: after the
// 10-byte glyph header and the component's flags.
std::size_t FirstComponent(const TrueTypeFont& font, std::uint16_t glyph)
{
    // The glyph header is numberOfContours plus four bounding-box values, 2 bytes each, and the
    // component's glyph index follows its 2-byte flags.
    return GlyphOffset(font, glyph) + 10 + 2;
}

// Composite glyphs of Font, in id order, whose components are all simple.
std::vector<std::uint16_t> PlainComposites(const TrueTypeFont& font)
{
    std::vector<std::uint16_t> found;
    for (std::uint16_t g = 0; g < font.NumGlyphs(); ++g) {
        // Components gives the component ids of a glyph; the callers treat an empty result as a
        // simple glyph.
        const auto parts = ttf::glyf::Components(font.Glyph(g), g);
        // Only composites whose components are all simple are kept, so pointing a first component
        // at another glyph sets the whole nesting depth. CompositesTooDeep needs at least
        // kMaxCompositeDepth + 1 of them.
        if (!parts.empty() && std::all_of(parts.begin(), parts.end(), [&](std::uint16_t p) {
                return ttf::glyf::Components(font.Glyph(p), p).empty();
            }))
            found.push_back(g);
    }
    return found;
}

Patch Cut(std::size_t size, std::string message)
{
    return [=](std::string& b, auto&) {
        // 3 bytes cannot hold any header; 100 bytes end inside the table directory, whose 12-byte
        // header is followed by 16-byte records.
        b.resize(size);
        return message;
    };
}

Patch SetTableU16(const char* tag, std::size_t offset, std::uint16_t value, std::string message)
{
    return [=](std::string& b, auto&) {
        // Offset is relative to the table start: head+18 is unitsPerEm, head+50 indexToLocFormat,
        // maxp+4 numGlyphs, hhea+34 numberOfHMetrics, and name+16 the string offset of the first
        // name record.
        SetU16(b, Field(b, tag, offset), value);
        return message;
    };
}

Patch SetTableLength(const char* tag, std::uint32_t length, std::string message)
{
    return [=](std::string& b, auto&) {
        // A directory record holds tag, checksum, offset and length, 4 bytes each, so +12 is the
        // length, +8 the offset and +4 the checksum.
        SetU32(b, Entry(b, tag).record + 12, length);
        return message;
    };
}

Patch RenameTable(const char* tag, const char* newTag, std::string message)
{
    return [=](std::string& b, auto&) {
        // Only the case of one letter changes, so a lookup by the real tag no longer finds the
        // table, while the directory stays well formed.
        b.replace(Entry(b, tag).record, 4, newTag);
        return message;
    };
}

// The bytes become a collection of the font twice, then Then patches that.
Patch InCollection(std::function<std::string(std::string&)> then)
{
    return [=](std::string& b, auto&) {
        // In the collection header, the version lies at +4, the face count at +8 and the face
        // offsets from +12, so the second face's offset is at +16.
        b = MakeCollection({b, b});
        return then(b);
    };
}

const MalformedCase kCases[] = {
    {"CutToThreeBytes", kLiberationSans, 0, Cut(3, "TrueType font format error")},
    {"CutInsideDirectory", kLiberationSans, 0, Cut(100, "TrueType table directory is cut short")},
    {"CutInHalf", kLiberationSans, 0,
     [](std::string& b, auto&) {
         // The expected message names the first table in directory order whose data reaches past
         // the cut, so that is the table the loader must report.
         const std::size_t half = b.size() / 2;
         std::string tag;
         for (const std::string& t : DirectoryTags(b)) {
             const DirectoryEntry e = Entry(b, t);
             if (tag.empty() && e.offset + e.length > half)
                 tag = t;
         }
         b.resize(half);
         return "Font table '" + tag + "' lies outside the font data";
     }},
    {"UnknownSignature", kLiberationSans, 0,
     [](std::string& b, auto&) {
         b.replace(0, 4, "abcd");
         return std::string("TrueType font format error");
     }},
    {"CffOutlines", kLiberationSans, 0,
     [](std::string& b, auto&) {
         // OTTO is the signature of OpenType with CFF outlines; the file is still recognised as a
         // font, but it is rejected for lacking glyf outlines.
         b.replace(0, 4, "OTTO");
         return std::string("The font has no TrueType outlines");
     }},
    {"SecondFaceOfSingleFont", kLiberationSans, 1,
     [](std::string&, auto&) { return std::string("Font file has no face 1"); }},
    {"CollectionVersion", kCaladea, 0, InCollection([](std::string& b) {
         SetU32(b, 4, 0x00030000);
         return std::string("Unknown font collection version");
     })},
    {"CollectionCountPastEnd", kCaladea, 0, InCollection([](std::string& b) {
         // 0x40000000 faces would need 4 GiB of offsets, far past the bytes.
         SetU32(b, 8, 0x40000000);
         return std::string("Font collection header is cut short");
     })},
    {"CollectionFaceMissing", kCaladea, 2,
     InCollection([](std::string&) { return std::string("Font file has no face 2"); })},
    {"CollectionOffsetPastEnd", kCaladea, 1, InCollection([](std::string& b) {
         SetU32(b, 16, std::uint32_t(b.size()));
         return std::string("TrueType table directory is cut short");
     })},
    {"TableCountPastEnd", kLiberationSans, 0,
     [](std::string& b, auto&) {
         // 65535 records at 16 bytes each would need about 1 MB of directory.
         SetU16(b, 4, 0xFFFF);
         return std::string("TrueType table directory is cut short");
     }},
    {"TableOffsetPastEnd", kLiberationSans, 0,
     [](std::string& b, auto&) {
         SetU32(b, Entry(b, "glyf").record + 8, std::uint32_t(b.size()));
         return std::string("Font table 'glyf' lies outside the font data");
     }},
    {"TableLengthPastEnd", kLiberationSans, 0,
     SetTableLength("glyf", 0xFFFFFFF0, "Font table 'glyf' lies outside the font data")},
    {"TablesOverlap", kLiberationSans, 0,
     [](std::string& b, auto&) {
         const DirectoryEntry gpos = Entry(b, "GPOS");
         // Offset 0 with the whole file's length keeps GPOS inside the data, so the bounds check
         // passes and the overlap check is what fires.
         SetU32(b, gpos.record + 8, 0);
         SetU32(b, gpos.record + 12, std::uint32_t(b.size()));
         return std::string("Font tables overlap");
     }},
    {"GlyphTableMissing", kLiberationSans, 0, RenameTable("glyf", "glyX", "Glyph table not found")},
    {"HmtxMissing", kLiberationSans, 0, RenameTable("hmtx", "hmtX", "Required font table 'hmtx' not found")},
    {"HeadCut", kLiberationSans, 0, SetTableLength("head", 20, "Font table 'head' is cut short")},
    {"LocaFormat", kLiberationSans, 0, SetTableU16("head", 50, 2, "Unsupported Index to Location format")},
    {"UnitsPerEmZero", kLiberationSans, 0, SetTableU16("head", 18, 0, "Font units per em 0 outside 16 to 16384")},
    {"NoGlyphs", kLiberationSans, 0, SetTableU16("maxp", 4, 0, "Font has no glyphs")},
    {"GlyphCountPastLoca", kLiberationSans, 0, SetTableU16("maxp", 4, 0xFFFF, "Font table 'loca' is cut short")},
    {"NoHorizontalMetrics", kLiberationSans, 0, SetTableU16("hhea", 34, 0, "Font has no horizontal metrics")},
    {"MetricsCountPastHmtx", kLiberationSans, 0, SetTableU16("hhea", 34, 0xFFFF, "Font table 'hmtx' is cut short")},
    {"NameRecordPastStorage", kLiberationSans, 0,
     SetTableU16("name", 6 + 10, 0xFFFF, "Font table 'name' is cut short")},
    {"Os2Version2Cut", kLiberationSans, 0, SetTableLength("OS/2", 80, "Font table 'OS/2' is cut short")},
    {"PostCut", kLiberationSans, 0, SetTableLength("post", 16, "Font table 'post' is cut short")},
    {"LocaOutOfOrder", kLiberationSans, 0,
     [](std::string& b, auto&) {
         // Glyph 10 is made to start 4 bytes after glyph 11 starts, so the locations decrease
         // between them.
         SetU32(b, LocaEntry(b, 10), U32At(b, LocaEntry(b, 11)) + 4);
         return std::string("Glyph locations out of order at glyph 10");
     }},
    {"GlyphPastGlyphTable", kLiberationSans, 0,
     [](std::string& b, auto&) {
         const std::uint16_t count = U16At(b, Field(b, "maxp", 4));
         // loca has numGlyphs + 1 entries; the last one, the end of the last glyph, is set 4 bytes
         // past glyf. For a font of 100 glyphs, entry 100 is patched and the message names glyph
         // 99.
         SetU32(b, LocaEntry(b, count), Entry(b, "glyf").length + 4);
         return "Glyph " + std::to_string(count - 1) + " lies outside the glyph table";
     }},
    {"SimpleGlyphCut", kLiberationSans, 0,
     [](std::string& b, auto& glyphs) {
         // Glyph 36 becomes 4 bytes long, shorter than its 10-byte header; only 36 is requested,
         // so the failure is reached while subsetting.
         SetU32(b, LocaEntry(b, 37), U32At(b, LocaEntry(b, 36)) + 4);
         glyphs = {36};
         return std::string("Glyph 36 is cut short");
     }},
    {"CompositeCut", kDejaVuSans, 0,
     [](std::string& b, auto& glyphs) {
         const std::uint16_t c = PlainComposites(TrueTypeFont(b)).front();
         // 12 bytes hold the header and the first component's flags but not its glyph index.
         SetU32(b, LocaEntry(b, c + 1), U32At(b, LocaEntry(b, c)) + 12);
         glyphs = {c};
         return "Glyph " + std::to_string(c) + " is cut short";
     }},
    {"ComponentMissing", kDejaVuSans, 0,
     [](std::string& b, auto& glyphs) {
         const TrueTypeFont font(b);
         const std::uint16_t c = PlainComposites(font).front();
         // 65535 is past any glyph count in the font, so the component points at nothing.
         SetU16(b, FirstComponent(font, c), 65535);
         glyphs = {c};
         return "Composite glyph " + std::to_string(c) + " refers to missing glyph 65535";
     }},
    {"CompositeContainsItself", kDejaVuSans, 0,
     [](std::string& b, auto& glyphs) {
         const TrueTypeFont font(b);
         const std::uint16_t c = PlainComposites(font).front();
         SetU16(b, FirstComponent(font, c), c);
         glyphs = {c};
         return "Composite glyph " + std::to_string(c) + " contains itself";
     }},
    // napostrophe (267) is n and the composite 638; 638 is made to contain 267.
    {"CompositeLoopThroughAnother", kDejaVuSans, 0,
     [](std::string& b, auto& glyphs) {
         SetU16(b, FirstComponent(TrueTypeFont(b), 638), 267);
         glyphs = {267};
         return std::string("Composite glyph 267 contains itself");
     }},
    {"CompositesTooDeep", kDejaVuSans, 0,
     [](std::string& b, auto& glyphs) {
         const TrueTypeFont font(b);
         const std::vector<std::uint16_t> chain = PlainComposites(font);
         // Each link points chain[i]'s first component at chain[i + 1]; kMaxCompositeDepth links
         // stack kMaxCompositeDepth + 1 composites, one more than allowed.
         for (int i = 0; i < kMaxCompositeDepth; ++i)
             SetU16(b, FirstComponent(font, chain[i]), chain[i + 1]);
         glyphs = {chain[0]};
         return "Composite glyphs nest deeper than " + std::to_string(kMaxCompositeDepth) + " levels";
     }},
};

class TrueTypeMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(TrueTypeMalformedTest, RaisesItsMessage)
{
    const MalformedCase& c = GetParam();
    std::string bytes = FontBytes(c.File);
    // Default request, used when a patch leaves the glyphs alone; patches that damage one glyph
    // narrow it to that glyph.
    std::vector<std::uint16_t> glyphs{36, 37, 38};
    const std::string message = c.Apply(bytes, glyphs);
    try {
        const TrueTypeFont font(bytes, c.Face);
        TrueTypeSubset(font, glyphs).Build();
        FAIL() << "no error, expected: " << message;
    } catch (const TrueTypeError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// Each case's Name becomes the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, TrueTypeMalformedTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One level less than the limit still subsets.
TEST(TrueTypeMalformed, CompositesAtTheDepthLimitPass)
{
    std::string bytes = FontBytes(kDejaVuSans);
    const TrueTypeFont original(bytes);
    const std::vector<std::uint16_t> chain = PlainComposites(original);
    // One link fewer than in CompositesTooDeep, so the nesting stays within the limit.
    for (int i = 0; i + 1 < kMaxCompositeDepth; ++i)
        SetU16(bytes, FirstComponent(original, chain[i]), chain[i + 1]);
    // The face is parsed again from the patched bytes; original is only used to find where to
    // write.
    const TrueTypeFont font(bytes);
    const std::vector<std::uint16_t> glyphs{chain[0]};
    // At least, because notdef and the simple components at the bottom of the chain join the
    // chain's composites.
    EXPECT_GE(TrueTypeSubset(font, glyphs).Glyphs().size(), std::size_t(kMaxCompositeDepth) + 1);
}

} // namespace
} // namespace orv::test
