#include "platform/TextShaper.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace orv {

struct TTextShaper::Face {
    hb_blob_t* Blob = nullptr;
    hb_face_t* HbFace = nullptr;
    hb_font_t* Font = nullptr;
    ~Face()
    {
        hb_font_destroy(Font);
        hb_face_destroy(HbFace);
        hb_blob_destroy(Blob);
    }
};

namespace {

// One run of a single embedding level, in logical order.
struct TRun {
    std::size_t Start = 0;
    std::size_t Length = 0;
    FriBidiLevel Level = 0;
};

// The embedding level of every UTF-16 unit (surrogate pairs share theirs).
std::vector<FriBidiLevel> Levels(std::u16string_view line, bool rightToLeft)
{
    std::vector<FriBidiChar> chars;
    std::vector<std::size_t> unitOf;
    for (std::size_t i = 0, units = 0; i < line.size(); i += units) {
        unitOf.push_back(i);
        chars.push_back(CodePointAt(line, i, units));
    }
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> charLevels(chars.size());
    fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data());
    fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(chars.size()),
                                             &direction, charLevels.data()))
        std::fill(charLevels.begin(), charLevels.end(), rightToLeft ? 1 : 0);
    std::vector<FriBidiLevel> levels(line.size());
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::size_t end = k + 1 < chars.size() ? unitOf[k + 1] : line.size();
        std::fill(levels.begin() + static_cast<std::ptrdiff_t>(unitOf[k]),
                  levels.begin() + static_cast<std::ptrdiff_t>(end), charLevels[k]);
    }
    return levels;
}

std::vector<TRun> Runs(const std::vector<FriBidiLevel>& levels)
{
    std::vector<TRun> runs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (runs.empty() || runs.back().Level != levels[i])
            runs.push_back({i, 0, levels[i]});
        ++runs.back().Length;
    }
    // Visual order: from the highest level down to the lowest odd one,
    // every stretch of runs at that level or above is reversed.
    // Levels are signed chars: "no odd level yet" needs a wider type to be out of their range.
    int highest = 0, lowestOdd = std::numeric_limits<int>::max();
    for (const TRun& r : runs) {
        highest = std::max<int>(highest, r.Level);
        if (r.Level % 2)
            lowestOdd = std::min<int>(lowestOdd, r.Level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].Level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].Level >= level)
                ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return runs;
}

} // namespace

TTextShaper::TTextShaper(const std::string& filePath, int faceIndex) : FFace(std::make_unique<Face>())
{
    FFace->Blob = hb_blob_create_from_file_or_fail(filePath.c_str());
    if (!FFace->Blob)
        throw Exception("Cannot read the font file " + filePath);
    FFace->HbFace = hb_face_create(FFace->Blob, static_cast<unsigned>(faceIndex));
    FFace->Font = hb_font_create(FFace->HbFace);
}

TTextShaper::~TTextShaper() = default;

namespace {

// Whether the line holds nothing that reads from right to left (Hebrew,
// Arabic and the scripts around them, the presentation forms, the directional
// marks and embeddings): it is then one left-to-right run.
bool AllLeftToRight(std::u16string_view line)
{
    for (char16_t c : line)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
            (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
            (c >= 0xD802 && c <= 0xD83B))
            return false;
    return true;
}

} // namespace

std::vector<TShapedGlyph> TTextShaper::Shape(std::u16string_view line, bool rightToLeft) const
{
    std::vector<TShapedGlyph> glyphs;
    if (line.empty())
        return glyphs;
    // Kerning would move glyphs away from the advances the widths say.
    static const hb_feature_t noKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                           HB_FEATURE_GLOBAL_END};
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> owned(hb_buffer_create(), &hb_buffer_destroy);
    hb_buffer_t* buffer = owned.get();
    const std::vector<TRun> runs =
        !rightToLeft && AllLeftToRight(line) ? std::vector<TRun>{{0, line.size(), 0}} : Runs(Levels(line, rightToLeft));
    for (const TRun& run : runs) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(line.data()), static_cast<int>(line.size()),
                            static_cast<unsigned>(run.Start), static_cast<int>(run.Length));
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, run.Level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(FFace->Font, buffer, &noKerning, 1);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        // Cluster boundaries in logical order, to know where each cluster's text ends.
        std::vector<unsigned> starts;
        for (unsigned k = 0; k < count; ++k)
            starts.push_back(info[k].cluster);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        unsigned previous = ~0u;
        for (unsigned k = 0; k < count; ++k) {
            TShapedGlyph g;
            g.Glyph = static_cast<std::uint16_t>(info[k].codepoint);
            const unsigned cluster = info[k].cluster;
            if (cluster != previous) {
                const auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
                const std::size_t end = next == starts.end() ? run.Start + run.Length : *next;
                g.Text = std::u16string(line.substr(cluster, end - cluster));
            }
            previous = cluster;
            glyphs.push_back(std::move(g));
        }
    }
    return glyphs;
}

} // namespace orv
