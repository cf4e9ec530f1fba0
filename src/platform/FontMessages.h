// Message texts of the platform's font layer.
#pragma once

namespace orv::msg {

inline constexpr const char* FontSystemUnavailable = "The font configuration could not be loaded";
inline constexpr const char* NoFontFound = "No installed font can stand in for %s";
inline constexpr const char* FontFileUnreadable = "Cannot open the font file %s (face %d)";
inline constexpr const char* FontEngineUnavailable = "The font engine could not be started";

} // namespace orv::msg
