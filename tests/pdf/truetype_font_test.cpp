/*
 * Checks how TrueTypeFont reads a face against fontTools. Facts prints the header, metrics, OS/2,
 * post and name fields the PDF font dictionary needs. The parameterized test compares that text
 * with the script's output for single fonts and for the second face of a built collection. Two
 * more tests pin the em-unit scaling with its half-to-even rounding, and show that a checksum
 * mismatch is logged while reading goes on.
 */
#include "pdf/TrueTypeFont.h"

#include "pdf/TrueTypeReader.h"
#include "pdf/TrueTypeTables.h"
#include "platform/Text.h"
#include "TrueTypeTestFonts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv::test {
namespace {

// The facts font_facts.py prints, as the face reads them.
std::string Facts(const TrueTypeFont& f, const std::vector<std::uint16_t>& glyphs)
{
    std::ostringstream s;
    const ttf::head& head = f.Head();
    const ttf::hhea& hhea = f.Hhea();
    const ttf::OS2& os2 = *f.OS2();
    s << "unitsPerEm " << f.UnitsPerEm() << "\n"
      << "bbox " << head.xMin << " " << head.yMin << " " << head.xMax << " " << head.yMax << "\n"
      << "numGlyphs " << f.NumGlyphs() << "\n"
      << "hhea " << hhea.ascender << " " << hhea.descender << " " << hhea.lineGap << " " << hhea.advanceWidthMax << " "
      << hhea.numberOfHMetrics << "\n"
      << "OS/2 " << os2.version << " " << os2.xAvgCharWidth << " " << os2.usWeightClass << " " << os2.fsType << " "
      << os2.fsSelection << " " << os2.sTypoAscender << " " << os2.sTypoDescender << "\n"
      << "capHeight " << (os2.sCapHeight ? std::to_string(*os2.sCapHeight) : "-") << "\n"
      << "italicAngle " << f.Post()->italicAngle << "\n"
      << "fixedPitch " << f.Post()->isFixedPitch << "\n"
      << "postScriptName " << f.PostScriptName() << "\n"
      << "family " << Utf16ToUtf8(f.Name().familyName) << "\n"
      << "fullName " << Utf16ToUtf8(f.Name().fullName) << "\n"
      << "widths";
    for (std::uint16_t g : glyphs)
        s << " " << f.AdvanceWidth(g);
    s << "\n";
    return s.str();
}

struct FactsCase {
    const char* Name;
    std::vector<std::filesystem::path> Files; // more than one: a collection of them
    // Face index into the collection, 0 for a single font.
    unsigned Face;
};

class TrueTypeFactsTest : public ::testing::TestWithParam<FactsCase> {};

// What the PDF font dictionary needs agrees with fontTools, field by field.
TEST_P(TrueTypeFactsTest, MatchFontTools)
{
    const FactsCase& c = GetParam();
    TempFolder folder("truetype-facts");
    std::vector<std::string> fonts;
    for (const auto& file : c.Files)
        fonts.push_back(FontBytes(file));
    // Several files are joined into one collection so the face index is exercised; a single file
    // is used as it is.
    const std::string bytes = fonts.size() == 1 ? fonts[0] : MakeCollection(fonts);
    WriteBytes(folder.Path() / "font", bytes);

    const TrueTypeFont face(bytes, c.Face);
    // The glyphs run from 0 to the last one in the face.
    const std::vector<std::uint16_t> glyphs{0, 1, 3, 36, 68, std::uint16_t(face.NumGlyphs() - 1)};
    std::vector<std::string> args{"font", std::to_string(c.Face)};
    for (std::uint16_t g : glyphs)
        args.push_back(std::to_string(g));
    // The script gets the file, the face index and the same glyph ids, so both texts list the same
    // widths.
    EXPECT_EQ(Facts(face, glyphs), RunFontTools("font_facts.py", args, folder.Path()));
    EXPECT_EQ(face.FaceIndex(), c.Face);
    EXPECT_TRUE(face.ChecksumMismatches().empty());
    // A glyph one past the end has width 0.
    EXPECT_EQ(face.AdvanceWidth(face.NumGlyphs()), 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, TrueTypeFactsTest,
                         ::testing::Values(FactsCase{"ItalicAngle", {kLiberationSansItalic}, 0},
                                           FactsCase{"FixedPitch", {kLiberationMono}, 0},
                                           FactsCase{"Os2Version1", {kDejaVuSansExtraLight}, 0},
                                           FactsCase{"SecondFaceOfCollection", {kCaladea, kCaladeaBold}, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Font units become thousandths of an em rounded half to even.
TEST(TrueTypeFont, ScalesToThousandthsOfAnEm)
{
    const TrueTypeFont face(FontBytes(kLiberationSans));
    ASSERT_EQ(face.UnitsPerEm(), 2048);
    // 1139 × 1000 / 2048 = 556.15, which rounds to 556; -434 gives -211.9, which rounds to -212.
    EXPECT_EQ(face.ToThousandths(1139), 556);
    EXPECT_EQ(face.ToThousandths(128), 62);  // 62.5
    EXPECT_EQ(face.ToThousandths(384), 188); // 187.5
    EXPECT_EQ(face.ToThousandths(-434), -212);
}

// A stored checksum that does not match is reported in the log's words, and
// reading goes on.
TEST(TrueTypeFont, ReportsChecksumMismatchesAndReadsOn)
{
    std::string bytes = FontBytes(kLiberationSans);
    const DirectoryEntry os2 = Entry(bytes, "OS/2");
    // A table record holds tag, checksum, offset and length, so the checksum starts 4 bytes in.
    const std::uint32_t stored = U32At(bytes, os2.record + 4);
    SetU32(bytes, os2.record + 4, 0x12345678);

    const TrueTypeFont face(bytes);
    // The message gives the value the record held before, then the planted 0x12345678 in decimal.
    EXPECT_EQ(face.ChecksumMismatches(),
              std::vector<std::string>{"Table ID \"OS/2\" checksum error." + std::to_string(stored) + " 305419896"});
    // The mismatch does not stop reading, so head is still read.
    EXPECT_EQ(face.UnitsPerEm(), 2048);
}

} // namespace
} // namespace orv::test
