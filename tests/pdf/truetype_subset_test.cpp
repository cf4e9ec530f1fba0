#include "pdf/TrueTypeSubset.h"

#include "pdf/GlyphClosure.h"
#include "TrueTypeTestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace orv::test {
namespace {

std::vector<std::uint16_t> EveryNth(std::uint16_t first, std::uint16_t last, std::uint16_t step)
{
    std::vector<std::uint16_t> glyphs;
    for (std::uint32_t g = first; g <= last; g += step)
        glyphs.push_back(std::uint16_t(g));
    return glyphs;
}

struct SubsetCase {
    const char* Name;
    std::vector<std::filesystem::path> Files; // more than one: a collection of them
    unsigned Face;
    std::vector<std::uint16_t> Glyphs;
};

class TrueTypeSubsetTest : public ::testing::TestWithParam<SubsetCase> {};

// fontTools reads the subset with its checksums verified and finds loca
// ascending, every needed glyph (components of components too) drawn as in
// the source, every other glyph empty, and the metrics unchanged.
TEST_P(TrueTypeSubsetTest, PassesFontTools)
{
    const SubsetCase& c = GetParam();
    TempFolder folder("truetype-subset");
    std::vector<std::string> fonts;
    for (const auto& file : c.Files)
        fonts.push_back(FontBytes(file));
    const std::string bytes = fonts.size() == 1 ? fonts[0] : MakeCollection(fonts);
    WriteBytes(folder.Path() / "source", bytes);

    const TrueTypeFont face(bytes, c.Face);
    const std::string subset = TrueTypeSubset(face, c.Glyphs).Build();
    WriteBytes(folder.Path() / "subset", subset);
    EXPECT_LT(subset.size(), bytes.size());
    EXPECT_EQ(U32At(subset, 0), 0x00010000u);

    std::string list;
    for (std::uint16_t g : c.Glyphs)
        list += std::to_string(g) + ",";
    EXPECT_EQ(RunFontTools("verify_subset.py", {"source", std::to_string(c.Face), "subset", list}, folder.Path()),
              "ok\n");
}

INSTANTIATE_TEST_SUITE_P(Faces, TrueTypeSubsetTest,
                         ::testing::Values(
                             // Ids past the font's glyphs are skipped.
                             SubsetCase{"LiberationSans",
                                        {kLiberationSans},
                                        0,
                                        [] {
                                            auto g = EveryNth(0, 600, 5);
                                            g.push_back(65535);
                                            return g;
                                        }()},
                             // Composites of composites: 267 is n with an apostrophe that is itself a composite.
                             SubsetCase{"DejaVuSansComposites",
                                        {kDejaVuSans},
                                        0,
                                        [] {
                                            auto g = EveryNth(3, 6200, 11);
                                            g.push_back(267);
                                            return g;
                                        }()},
                             SubsetCase{"ShortLocaWithSignature", {kCaladea}, 0, EveryNth(1, 400, 3)},
                             SubsetCase{"FaceOfCollection", {kCaladea, kCaladeaBold}, 1, EveryNth(30, 80, 1)},
                             SubsetCase{"NotdefOnly", {kCarlito}, 0, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A composite's components are kept however deeply composites nest.
TEST(TrueTypeSubset, ClosesCompositesTransitively)
{
    const TrueTypeFont face(FontBytes(kDejaVuSans));
    const std::uint16_t napostrophe = 267, n = 81, apostrophe = 638;
    const std::vector<std::uint16_t> apostropheParts = ttf::glyf::Components(face.Glyph(apostrophe), apostrophe);
    ASSERT_FALSE(apostropheParts.empty());

    std::set<std::uint16_t> expected{0, napostrophe, n, apostrophe};
    expected.insert(apostropheParts.begin(), apostropheParts.end());
    const std::vector<std::uint16_t> wanted{napostrophe, napostrophe};
    const std::vector<std::uint16_t> closed = CloseGlyphSet(face, wanted);
    EXPECT_EQ(closed, std::vector<std::uint16_t>(expected.begin(), expected.end()));
    EXPECT_EQ(TrueTypeSubset(face, wanted).Glyphs(), closed);
}

// Glyph 0 alone: its data first, every other loca entry after it, the last
// one (short form) half the glyf length; dropping the signature and the
// layout tables takes four tables off the directory and its search fields
// follow.
TEST(TrueTypeSubset, NotdefOnlyWithShortLoca)
{
    const std::string source = FontBytes(kCaladea);
    const TrueTypeFont face(source);
    const std::string bytes = TrueTypeSubset(face, {}).Build();
    const TrueTypeFont subset(bytes);

    std::vector<std::string> tags = DirectoryTags(source);
    for (const char* dropped : {"DSIG", "GDEF", "GPOS", "GSUB"})
        tags.erase(std::find(tags.begin(), tags.end(), dropped));
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(DirectoryTags(bytes), tags);
    ASSERT_EQ(tags.size(), 14u);
    EXPECT_EQ(U16At(bytes, 6), 128); // searchRange
    EXPECT_EQ(U16At(bytes, 8), 3);   // entrySelector
    EXPECT_EQ(U16At(bytes, 10), 96); // rangeShift

    EXPECT_TRUE(subset.ChecksumMismatches().empty());
    EXPECT_EQ(subset.Glyph(0), face.Glyph(0));
    for (std::uint16_t g = 1; g < subset.NumGlyphs(); ++g)
        ASSERT_TRUE(subset.Glyph(g).empty()) << g;
    const DirectoryEntry loca = Entry(bytes, "loca"), glyf = Entry(bytes, "glyf");
    EXPECT_EQ(loca.length, 2u * (face.NumGlyphs() + 1));
    EXPECT_EQ(U16At(bytes, loca.offset + loca.length - 2) * 2u, glyf.length);
    EXPECT_EQ(glyf.length, face.Glyph(0).size());
}

// The tag is six capital letters, the same for the same subset, and
// different for another glyph set, another face of a collection or another variant.
TEST(TrueTypeSubset, TagFollowsFaceGlyphsAndFaceIndex)
{
    const std::string font = FontBytes(kLiberationSans);
    const TrueTypeFont face(font);
    const std::string collection = MakeCollection({font, font});
    const TrueTypeFont first(collection, 0), second(collection, 1);
    const std::vector<std::uint16_t> glyphs{36, 37, 38}, others{36, 37, 39};

    const std::string tag = TrueTypeSubset(face, glyphs).Tag();
    ASSERT_EQ(tag.size(), 6u);
    EXPECT_TRUE(std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << tag;
    EXPECT_EQ(TrueTypeSubset(TrueTypeFont(font), glyphs).Tag(), tag);
    EXPECT_EQ(TrueTypeSubset(first, glyphs).Tag(), tag);
    const std::set<std::string> tags{tag, TrueTypeSubset(face, others).Tag(), TrueTypeSubset(second, glyphs).Tag(),
                                     TrueTypeSubset(face, glyphs).Tag(1),
                                     TrueTypeSubset(TrueTypeFont(FontBytes(kLiberationSansItalic)), glyphs).Tag()};
    EXPECT_EQ(tags.size(), 5u);
}

// A subset is built afresh from the content, whatever the source's stored checksums said.
TEST(TrueTypeSubset, ChecksumsComputedAfresh)
{
    std::string bytes = FontBytes(kLiberationSans);
    SetU32(bytes, Entry(bytes, "cmap").record + 4, 0);
    const TrueTypeFont face(bytes);
    ASSERT_EQ(face.ChecksumMismatches().size(), 1u);
    const std::vector<std::uint16_t> glyphs{36, 37};
    EXPECT_TRUE(TrueTypeFont(TrueTypeSubset(face, glyphs).Build()).ChecksumMismatches().empty());
}

} // namespace
} // namespace orv::test
