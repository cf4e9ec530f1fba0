// The real faces the TrueType tests read, byte patching of their tables, a
// collection built from them, and the fontTools scripts that check results.
#pragma once

#include "pdf/TrueTypeFont.h"
#include "pdf/TrueTypeReader.h"
#include "support/FileBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::test {

inline const std::filesystem::path kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::filesystem::path kLiberationSansItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf";
inline const std::filesystem::path kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf";
inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kDejaVuSansExtraLight = "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";
// Short loca offsets and a DSIG table.
inline const std::filesystem::path kCaladea = "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf";
inline const std::filesystem::path kCaladeaBold = "/usr/share/fonts/truetype/crosextra/Caladea-Bold.ttf";
inline const std::filesystem::path kCarlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

inline const std::filesystem::path kFontFixtures =
    std::filesystem::path(ORVANTA_SOURCE_DIR) / "tests/pdf/fixtures/truetype";

inline std::string FontBytes(const std::filesystem::path& path)
{
    std::string bytes = ReadFileBytes(path);
    if (bytes.empty())
        ADD_FAILURE() << "cannot read " << path;
    return bytes;
}

inline std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    return ttf::GetU32(bytes.data() + at);
}
inline std::uint16_t U16At(const std::string& bytes, std::size_t at)
{
    return ttf::GetU16(bytes.data() + at);
}
inline void SetU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    ttf::PutU32(bytes.data() + at, value);
}
inline void SetU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    ttf::PutU16(bytes.data() + at, value);
}

// One table directory entry of a single font file, read straight from its bytes.
struct DirectoryEntry {
    std::size_t record; // where the entry itself is
    std::uint32_t offset;
    std::uint32_t length;
};

inline std::vector<std::string> DirectoryTags(const std::string& font)
{
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < U16At(font, 4); ++i)
        tags.push_back(font.substr(12 + 16 * i, 4));
    return tags;
}

inline DirectoryEntry Entry(const std::string& font, const std::string& tag)
{
    for (std::size_t i = 0; i < U16At(font, 4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, tag) == 0)
            return {record, U32At(font, record + 8), U32At(font, record + 12)};
    }
    ADD_FAILURE() << "no table " << tag;
    return {0, 0, 0};
}

// A collection of the given single fonts: each keeps its tables, their
// offsets moved to where the font now lies.
inline std::string MakeCollection(const std::vector<std::string>& fonts)
{
    std::string out(12 + 4 * fonts.size(), '\0');
    out.replace(0, 4, "ttcf");
    SetU32(out, 4, 0x00010000);
    SetU32(out, 8, std::uint32_t(fonts.size()));
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const auto base = std::uint32_t(out.size());
        SetU32(out, 12 + 4 * f, base);
        std::string font = fonts[f];
        for (std::size_t i = 0; i < U16At(font, 4); ++i)
            SetU32(font, 12 + 16 * i + 8, U32At(font, 12 + 16 * i + 8) + base);
        out += font;
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    return out;
}

// Where glyph Glyph's bytes lie in the font file.
inline std::size_t GlyphOffset(const TrueTypeFont& font, std::uint16_t glyph)
{
    return std::size_t(font.Glyph(glyph).data() - font.Data().data());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs one of the fontTools scripts with Debian's python, which has fontTools.
inline std::string RunFontTools(const std::string& script, const std::vector<std::string>& args,
                                const std::filesystem::path& folder)
{
    std::vector<std::string> all{(kFontFixtures / script).string()};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult r = RunProcess("/usr/bin/python3", all, folder);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

} // namespace orv::test
