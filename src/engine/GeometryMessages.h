// The fixed texts of page geometry: pages the engine cannot lay bands into
// (formats for FormatMessage; the first argument is the page's name).
#pragma once

namespace orv::msg {

inline constexpr const char* NoPrintableWidth =
    "Page %s: the left and right margins (%s mm) leave no printable width on paper %s mm wide";
inline constexpr const char* NoPrintableHeight =
    "Page %s: the top and bottom margins (%s mm) leave no printable height on paper %s mm high";
inline constexpr const char* BadColumnPosition = "Page %s: the position of page column %s ('%s') is not a number";
inline constexpr const char* NoSuchPageColumn = "Page %s has no page column %s";

} // namespace orv::msg
