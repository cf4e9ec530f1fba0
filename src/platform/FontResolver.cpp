/*
 * Maps a family name and style to an installed TrueType file through fontconfig, accepting a match
 * only when it is the requested family or one the configuration binds strongly to it. ResolveFont
 * checks a process-wide cache under one mutex, creates the fontconfig configuration on the first
 * miss, and calls Resolve. Resolve tries the requested family first, then FallbackFontFamily.
 * Successful results are cached by lower-cased name and style; failures throw and are not cached.
 */
#include "platform/FontResolver.h"

#include "platform/Exception.h"
#include "platform/FontMessages.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

namespace {

// Only TrueType outlines can be measured here and embedded into documents.
constexpr std::string_view UsableFontFormat = "TrueType";

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string PatternString(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    // A missing value yields an empty string, which Match treats as no usable file or format.
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

// The families the configuration binds strongly to the request: the family
// itself and its metric-compatible stand-ins. The weakly bound ones after
// them are the configuration's defaults for any name, not stand-ins.
std::vector<std::string> AcceptedFamilies(FcPattern* substituted)
{
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    for (int i = 0; FcPatternGetWithBinding(substituted, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        // Any binding other than weak is accepted; the first weak one ends the list.
        if (binding == FcValueBindingWeak)
            break;
        if (value.type == FcTypeString)
            families.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
    return families;
}

class FontConfig {
public:
    FontConfig() : FConfig(FcInitLoadConfigAndFonts())
    {
        if (FConfig == nullptr)
            throw Exception(msg::FontSystemUnavailable);
    }
    ~FontConfig() { FcConfigDestroy(FConfig); }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;

    // The best face for the family and style, when it is the family itself
    // or a stand-in named for it and is of a usable format.
    std::optional<TResolvedFont> Match(const std::string& familyUtf8, bool bold, bool italic)
    {
        PatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Substitution adds the configured aliases to the family list together with their
        // bindings; AcceptedFamilies later reads them from this query pattern, not from the match.
        FcConfigSubstitute(FConfig, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        PatternPtr match(FcFontMatch(FConfig, pattern.get(), &result));
        if (!match || result != FcResultMatch)
            return std::nullopt;
        TResolvedFont found;
        found.Family = PatternString(match.get(), FC_FAMILY);
        found.FilePath = PatternString(match.get(), FC_FILE);
        // Without an index value, FaceIndex keeps its default of 0.
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.FaceIndex);
        // A match in any format other than TrueType is rejected, even when its family fits.
        if (found.FilePath.empty() || PatternString(match.get(), FC_FONTFORMAT) != UsableFontFormat)
            return std::nullopt;
        for (const std::string& accepted : AcceptedFamilies(pattern.get()))
            if (SameText(accepted, found.Family))
                return found;
        return std::nullopt;
    }

private:
    FcConfig* FConfig;
};

struct ResolverCache {
    std::mutex Lock;
    std::unique_ptr<FontConfig> Config;
    std::map<std::string, TResolvedFont> Found;
};

ResolverCache& Cache()
{
    static ResolverCache cache;
    return cache;
}

TResolvedFont Resolve(FontConfig& config, std::string_view family, bool bold, bool italic)
{
    // The name arrives as Windows-1252 and is converted because fontconfig patterns hold UTF-8.
    if (auto found = config.Match(Cp1252ToUtf8(family), bold, italic))
        return *found;
    if (auto fallback = config.Match(FallbackFontFamily, bold, italic)) {
        fallback->FellBack = true;
        return *fallback;
    }
    // The message names the family as it was asked for, before conversion.
    throw Exception(Format(msg::NoFontFound, {std::string(family)}));
}

} // namespace

TResolvedFont ResolveFont(std::string_view family, bool bold, bool italic)
{
    ResolverCache& cache = Cache();
    const std::lock_guard<std::mutex> lock(cache.Lock);
    // For example, "Arial" bold italic gives "arial|bi" and regular gives "arial|", so spellings
    // that differ only in letter case share one entry.
    std::string key = LowerCase(family);
    key += bold ? "|b" : "|";
    key += italic ? "i" : "";
    if (auto it = cache.Found.find(key); it != cache.Found.end())
        return it->second;
    if (!cache.Config)
        cache.Config = std::make_unique<FontConfig>();
    TResolvedFont resolved = Resolve(*cache.Config, family, bold, italic);
    // Only reached on success; a throw from Resolve leaves the cache unchanged.
    cache.Found.emplace(std::move(key), resolved);
    return resolved;
}

} // namespace orv
