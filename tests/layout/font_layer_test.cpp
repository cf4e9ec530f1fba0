/*
 * Checks the font layer from the bottom up. ResolveFont maps a requested family and style to a
 * family, a file, a face index and a flag that tells whether it fell back. TFontFace, opened from
 * that file, maps characters to glyphs and gives advances in font units. TFontMetrics scales a
 * face to a pixel em and rounds the results. The tests rely on Open and Of returning the same
 * object for equal arguments, so the references they hand out stay usable between calls.
 */
#include "platform/FontFace.h"
#include "platform/FontMetrics.h"
#include "platform/FontResolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orv {
namespace {

// One row of the resolution table: the request as a family name with bold and italic, then the
// expected family, file name and fallback flag.
struct ResolveCase {
    const char* Requested;
    bool Bold;
    bool Italic;
    const char* Family;
    const char* File;
    bool FellBack;
};

class FontResolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(FontResolution, FindsTheFamilyOrItsStandIn)
{
    const ResolveCase& c = GetParam();
    const TResolvedFont found = ResolveFont(c.Requested, c.Bold, c.Italic);
    EXPECT_EQ(found.Family, c.Family);
    // Only the file name is compared, so the test does not depend on the directory that holds the
    // fonts.
    EXPECT_EQ(std::filesystem::path(found.FilePath).filename(), c.File);
    EXPECT_EQ(found.FaceIndex, 0);
    EXPECT_EQ(found.FellBack, c.FellBack);
}

// The rows show that letter case is ignored and that each style picks its own file. An unknown or
// empty name falls back to Liberation Sans with FellBack set, and the requested style is still
// applied.
INSTANTIATE_TEST_SUITE_P(
    Families, FontResolution,
    ::testing::Values(
        ResolveCase{"Arial", false, false, "Liberation Sans", "LiberationSans-Regular.ttf", false},
        ResolveCase{"arial", true, true, "Liberation Sans", "LiberationSans-BoldItalic.ttf", false},
        ResolveCase{"Times New Roman", true, false, "Liberation Serif", "LiberationSerif-Bold.ttf", false},
        ResolveCase{"Courier New", false, false, "Liberation Mono", "LiberationMono-Regular.ttf", false},
        ResolveCase{"Calibri", false, true, "Carlito", "Carlito-Italic.ttf", false},
        ResolveCase{"Cambria", false, false, "Caladea", "Caladea-Regular.ttf", false},
        ResolveCase{"DejaVu Sans", false, false, "DejaVu Sans", "DejaVuSans.ttf", false},
        ResolveCase{"No Such Family", false, false, "Liberation Sans", "LiberationSans-Regular.ttf", true},
        ResolveCase{"", true, false, "Liberation Sans", "LiberationSans-Bold.ttf", true}));

// Returning a reference relies on Open keeping the face alive after the call; FontFaceTest checks
// that two calls give the same address.
const TFontFace& ArialFace()
{
    const TResolvedFont arial = ResolveFont("Arial", false, false);
    return TFontFace::Open(arial.FilePath, arial.FaceIndex);
}

TEST(FontMetricsTest, ScalesTheCellAndRoundsEveryAdvance)
{
    // Liberation Sans: 2048 units per em, Windows ascent 1854 and descent 434,
    // W 1933 units, blank 569; at an em of 83 pixels (Arial 10 at 600 dpi).
    const TFontMetrics& metrics = TFontMetrics::Of(ArialFace(), 83);
    EXPECT_EQ(metrics.Face().UnitsPerEm(), 2048);
    // 1854 × 83 / 2048 = 75.1, rounded to 75; descent 434 × 83 / 2048 = 17.6 gives 18; W 1933 × 83
    // / 2048 = 78.3 gives 78; blank 569 gives 23.1, so 23.
    EXPECT_EQ(metrics.Ascent(), 75);
    EXPECT_EQ(metrics.Descent(), 18);
    EXPECT_EQ(metrics.CellHeight(), 93);
    EXPECT_EQ(metrics.Advance(U'W'), 78);
    EXPECT_EQ(metrics.Advance(U' '), 23);
    EXPECT_EQ(metrics.Advance(U'a'), 46);
    // Metrics are cached per face and em size: the same pair gives the same object, and another em
    // gives a new one.
    EXPECT_EQ(&TFontMetrics::Of(ArialFace(), 83), &metrics);
    EXPECT_NE(&TFontMetrics::Of(ArialFace(), 84), &metrics);
}

TEST(FontFaceTest, MapsCharactersToGlyphsAndMissingOnesToZero)
{
    const TFontFace& face = ArialFace();
    EXPECT_EQ(&ArialFace(), &face);
    EXPECT_GT(face.GlyphIndex(U'W'), 0);
    EXPECT_NE(face.GlyphIndex(U'W'), face.GlyphIndex(U'w'));
    EXPECT_GT(face.GlyphIndex(U'\u20AC'), 0); // euro sign, beyond the direct table
    // A character the face lacks maps to glyph 0 instead of failing.
    EXPECT_EQ(face.GlyphIndex(U'\U0001F600'), 0);
    EXPECT_EQ(face.AdvanceUnits(face.GlyphIndex(U'W')), 1933);
    // An index beyond the font's glyphs gets the same advance as glyph 0.
    EXPECT_EQ(face.AdvanceUnits(60000), face.AdvanceUnits(0));
}

TEST(FontFaceTest, AFileThatIsNoFontFails)
{
    // Opening a file that holds no font data throws; it does not return an empty face.
    EXPECT_THROW(TFontFace::Open("/etc/hostname", 0), std::exception);
}

} // namespace
} // namespace orv
