#include "pdf/RasterImage.h"

#include "platform/JpegCodec.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orv {
namespace {

// Halves to even, kept inside the range of int.
int RoundToInt(long double value)
{
    return static_cast<int>(
        std::clamp(std::nearbyint(value), static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX)));
}

// How far the drawing bounds reach out before the view on one axis: none when
// they match it or start with it, half the overhang when they are centred on
// it, all of it when they end with it.
long double Shift(long double viewStart, long double viewSize, long double boundsStart, long double boundsSize)
{
    if (boundsSize == viewSize || boundsStart == viewStart)
        return 0;
    if (boundsStart + boundsSize != viewStart + viewSize)
        return (boundsSize - viewSize) / 2;
    return boundsSize - viewSize;
}

// The bitmap has one device pixel more than the area on each axis.
long double PixelsFor(long double size, long double scale)
{
    return std::nearbyint(scale + scale * size);
}

bool Fits(const TReportRect& area, long double scale)
{
    const long double w = PixelsFor(area.Width, scale), h = PixelsFor(area.Height, scale);
    return w <= kMaxJpegSide && h <= kMaxJpegSide && w * h <= static_cast<long double>(kMaxRasterPixels);
}

} // namespace

TRasterPlan PlanRaster(const TReportRect& view, const TReportRect& bounds, const TReportRect& page, long double scale,
                       int margin)
{
    TRasterPlan plan;
    const long double left = view.Left - Shift(view.Left, view.Width, bounds.Left, bounds.Width);
    const long double top = view.Top - Shift(view.Top, view.Height, bounds.Top, bounds.Height);
    const long double l = std::max(left, page.Left), t = std::max(top, page.Top);
    const long double r = std::min(left + bounds.Width, page.Left + page.Width);
    const long double b = std::min(top + bounds.Height, page.Top + page.Height);
    if (!(r > l && b > t))
        return plan;
    plan.Area = {l, t, r - l, b - t};
    plan.Scale = scale;
    if (!Fits(plan.Area, scale)) {
        const long double w = scale * (1 + plan.Area.Width), h = scale * (1 + plan.Area.Height);
        plan.Scale *= std::min(
            {std::sqrt(static_cast<long double>(kMaxRasterPixels) / (w * h)), kMaxJpegSide / w, kMaxJpegSide / h});
        while (!Fits(plan.Area, plan.Scale))
            plan.Scale *= 0.999L;
        plan.Reduced = true;
    }
    plan.PixelWidth = static_cast<int>(PixelsFor(plan.Area.Width, plan.Scale));
    plan.PixelHeight = static_cast<int>(PixelsFor(plan.Area.Height, plan.Scale));
    plan.OffsetX = margin - RoundToInt(l * plan.Scale);
    plan.OffsetY = -RoundToInt(t * plan.Scale);
    return plan;
}

std::optional<std::string> ExtractSoftMask(const TBitmap32& bitmap)
{
    if (!bitmap.HasAlpha())
        return std::nullopt;
    std::string mask;
    mask.reserve(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()));
    bool opaque = true;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TRGBA* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            mask += static_cast<char>(row[x].A);
            opaque = opaque && row[x].A == 255;
        }
    }
    if (opaque)
        return std::nullopt;
    return mask;
}

} // namespace orv
