// Hashing and comparing names with the letters A-Z taken as a-z, for maps
// searched by a name in any letter case without building a folded copy.
#pragma once

#include "platform/Text.h"

#include <cstddef>
#include <string_view>

namespace orv {

struct FoldedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        std::size_t h = 14695981039346656037ull;
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            h = (h ^ (u >= 'A' && u <= 'Z' ? u + 32u : u)) * 1099511628211ull;
        }
        return h;
    }
};

struct FoldedTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return SameText(a, b); }
};

} // namespace orv
