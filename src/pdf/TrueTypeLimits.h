// The limits that the TrueType reader enforces, in one place.
#pragma once

#include <cstdint>

namespace orv {

// The range of em sizes the TrueType format allows; widths are divided by it.
inline constexpr std::uint16_t kMinUnitsPerEm = 16;
inline constexpr std::uint16_t kMaxUnitsPerEm = 16384;
// Composite glyphs built from composites deeper than this are refused: no
// real font comes near it, and viewers that draw them recursively might not cope.
inline constexpr int kMaxCompositeDepth = 32;

} // namespace orv
