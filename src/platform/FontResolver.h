// Finds the installed font file for a family name and a style, as the
// operating system's font mapper would: the family itself, or a metric-
// compatible stand-in that the font configuration names for it (Arial is
// served by Liberation Sans, Calibri by Carlito). A family with neither
// falls back to Liberation Sans.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr const char* FallbackFontFamily = "Liberation Sans";

struct TResolvedFont {
    std::string FilePath;
    int FaceIndex = 0;     // the face inside a font collection file
    std::string Family;    // the family actually found (UTF-8)
    bool FellBack = false; // the family asked for resolved to nothing usable
};

// Family is Windows-1252 text. Results are cached for the process; the call
// is safe from any thread. Fails when not even the fallback family is found.
TResolvedFont ResolveFont(std::string_view family, bool bold, bool italic);

} // namespace orv
