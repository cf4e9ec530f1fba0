// Message texts of the text layout.
#pragma once

namespace orv::msg {

// Added once to a report's errors when a memo font's family is not installed.
inline constexpr const char* FontSubstituted = "No se encuentra la fuente %s: se usa %s";

} // namespace orv::msg
