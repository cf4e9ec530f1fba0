// A TrueType font from any bytes: parsed, and its first glyphs subset.
#include "FuzzSupport.h"
#include "pdf/TrueTypeFont.h"
#include "pdf/TrueTypeSubset.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const orv::TrueTypeFont font{std::string(orv::fuzz::Text(data, size))};
        std::vector<std::uint16_t> glyphs;
        for (std::uint16_t g = 0; g < font.NumGlyphs() && g < 64; ++g)
            glyphs.push_back(g);
        const orv::TrueTypeSubset subset(font, glyphs);
        subset.Build();
    } catch (const orv::Exception&) {
    }
    return 0;
}
