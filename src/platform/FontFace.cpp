/*
 * Opens font faces through FreeType, copies what TFontFace answers into plain tables, and hands
 * out one shared instance per file and face index. Open looks the pair up in a mutex-guarded
 * registry that also owns the FreeType library. On a miss, TFontFaceLoader opens the engine face,
 * reads the family name, units per em, vertical metrics, advances and Unicode map, and then closes
 * the engine face. Lookups afterwards use only those tables: a direct array for low code points
 * and a binary search for the rest.
 */
#include "platform/FontFace.h"

#include "platform/Exception.h"
#include "platform/FontMessages.h"
#include "platform/StringFormat.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <mutex>

namespace orv {

namespace {

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// The font engine and every face opened through it; faces are closed before the engine.
class FaceRegistry {
public:
    FaceRegistry()
    {
        // If the engine cannot start, the exception escapes the static's initialisation, so
        // Registry() throws and its next call tries again.
        if (FT_Init_FreeType(&FLibrary) != 0)
            throw Exception(msg::FontEngineUnavailable);
    }
    ~FaceRegistry()
    {
        FFaces.clear();
        FT_Done_FreeType(FLibrary);
    }
    FaceRegistry(const FaceRegistry&) = delete;
    FaceRegistry& operator=(const FaceRegistry&) = delete;

    std::mutex Lock;
    FT_Library FLibrary = nullptr;
    // Keyed by path and face index; entries are never erased before shutdown, so the references
    // Open returns stay valid.
    std::map<std::pair<std::string, int>, std::unique_ptr<TFontFace>> FFaces;
};

FaceRegistry& Registry()
{
    static FaceRegistry registry;
    return registry;
}

} // namespace

// Reads everything a face answers while the engine's face is open.
class TFontFaceLoader {
public:
    static std::unique_ptr<TFontFace> Load(FT_Library library, const std::string& path, int index)
    {
        FT_Face raw = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &raw) != 0)
            throw Exception(Format(msg::FontFileUnreadable, {path, index}));
        // The guard closes the engine face on every exit, including a throw from the readers
        // below.
        const FacePtr face(raw);
        std::unique_ptr<TFontFace> result(new TFontFace);
        result->FFilePath = path;
        result->FFaceIndex = index;
        result->FFamilyName = face->family_name != nullptr ? face->family_name : "";
        // A zero units-per-em is replaced by 1000, so later scaling never divides by zero.
        result->FUnitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        ReadVerticalMetrics(face.get(), *result);
        ReadAdvances(face.get(), *result);
        ReadCharacterMap(face.get(), *result);
        return result;
    }

private:
    static void ReadVerticalMetrics(FT_Face face, TFontFace& result)
    {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
            result.FAscent = os2->usWinAscent;
            result.FDescent = os2->usWinDescent;
            return;
        }
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        result.FAscent = hhea != nullptr ? hhea->Ascender : face->ascender;
        // hhea stores the descender as a negative number; abs makes it positive like the OS/2
        // value.
        result.FDescent = std::abs(hhea != nullptr ? hhea->Descender : face->descender);
    }

    static void ReadAdvances(FT_Face face, TFontFace& result)
    {
        // At least one entry is requested, so FAdvances is never empty and AdvanceUnits can fall
        // back to front().
        const auto count = static_cast<FT_UInt>(std::max<FT_Long>(face->num_glyphs, 1));
        std::vector<FT_Fixed> advances(count, 0);
        // FT_LOAD_NO_SCALE keeps the advances in design units; if the call fails, every glyph gets
        // an advance of 0.
        if (FT_Get_Advances(face, 0, count, FT_LOAD_NO_SCALE, advances.data()) != 0)
            std::fill(advances.begin(), advances.end(), 0);
        result.FAdvances.assign(advances.begin(), advances.end());
    }

    static void ReadCharacterMap(FT_Face face, TFontFace& result)
    {
        // Without a Unicode map, both tables stay empty and GlyphIndex returns 0 for every code
        // point.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
            return;
        result.FDirectMap.assign(TFontFace::DirectMapSize, 0);
        FT_UInt glyph = 0;
        // FreeType reports glyph 0 when the iteration ends, which stops the loop.
        for (FT_ULong ch = FT_Get_First_Char(face, &glyph); glyph != 0; ch = FT_Get_Next_Char(face, ch, &glyph)) {
            const auto index = static_cast<std::uint16_t>(glyph);
            if (ch < TFontFace::DirectMapSize)
                result.FDirectMap[ch] = index;
            else
                result.FSortedMap.emplace_back(static_cast<char32_t>(ch), index);
        }
        // GlyphIndex binary-searches this list, so it must be sorted by code point.
        std::sort(result.FSortedMap.begin(), result.FSortedMap.end());
    }
};

const TFontFace& TFontFace::Open(const std::string& filePath, int faceIndex)
{
    FaceRegistry& registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    // operator[] leaves an empty slot behind when Load throws; the next Open of the same pair
    // finds it empty and retries.
    auto& slot = registry.FFaces[{filePath, faceIndex}];
    if (!slot) {
        auto face = TFontFaceLoader::Load(registry.FLibrary, filePath, faceIndex);
        slot = std::move(face);
    }
    return *slot;
}

std::uint16_t TFontFace::GlyphIndex(char32_t ch) const
{
    if (ch < FDirectMap.size())
        return FDirectMap[ch];
    const auto it = std::lower_bound(FSortedMap.begin(), FSortedMap.end(), std::pair<char32_t, std::uint16_t>{ch, 0});
    return it != FSortedMap.end() && it->first == ch ? it->second : 0;
}

int TFontFace::AdvanceUnits(std::uint16_t glyph) const
{
    return glyph < FAdvances.size() ? FAdvances[glyph] : FAdvances.front();
}

} // namespace orv
