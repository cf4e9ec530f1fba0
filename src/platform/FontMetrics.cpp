/*
 * Scales a face's design-unit metrics to one pixel size, and caches one TFontMetrics per face and
 * size under a mutex, keyed by the face's address.
 */
#include "platform/FontMetrics.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace orv {

TFontMetrics::TFontMetrics(const TFontFace& face, int pixelSize)
    : FFace(face), FPixelSize(pixelSize), FAscent(Scale(face.AscentUnits())), FDescent(Scale(face.DescentUnits()))
{
    FAdvances.reserve(static_cast<std::size_t>(face.GlyphCount()));
    for (int glyph = 0; glyph < face.GlyphCount(); ++glyph)
        FAdvances.push_back(Scale(face.AdvanceUnits(static_cast<std::uint16_t>(glyph))));
    if (FAdvances.empty())
        FAdvances.push_back(0);
}

int TFontMetrics::Scale(int units) const
{
    // For example, 1229 units at 16 px with 2048 units per em gives 9.6, which rounds to 10.
    return static_cast<int>(std::nearbyint(static_cast<double>(units) * FPixelSize / FFace.UnitsPerEm()));
}

const TFontMetrics& TFontMetrics::Of(const TFontFace& face, int pixelSize)
{
    static std::mutex lock;
    static std::map<std::pair<const TFontFace*, int>, std::unique_ptr<TFontMetrics>> cache;
    const std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[{&face, pixelSize}];
    if (!slot)
        slot = std::make_unique<TFontMetrics>(face, pixelSize);
    return *slot;
}

} // namespace orv
