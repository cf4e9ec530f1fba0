/*
 * Intersects device rectangles and enforces the pixel limit before a TBitmap32 allocates its
 * pixels.
 */
#include "platform/Bitmap.h"

#include "platform/Exception.h"
#include "platform/PictureMessages.h"

#include <algorithm>
#include <string>

namespace orv {

TDeviceRect IntersectRect(const TDeviceRect& a, const TDeviceRect& b)
{
    TDeviceRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    // Rectangles that do not overlap give the all-zero rectangle, not an inverted one: {0,0,10,10}
    // and {20,20,30,30} give {0,0,0,0}.
    if (r.IsEmpty())
        return {};
    return r;
}

void CheckBitmapSize(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0)
        throw Exception(picmsg::Compose(picmsg::NegativeSize, {std::to_string(width), std::to_string(height)}));
    // Dividing instead of multiplying keeps the test from overflowing: width 10000 allows a height
    // of at most 4000.
    if (width > 0 && height > kMaxBitmapPixels / width)
        throw Exception(picmsg::Compose(
            picmsg::TooLarge, {std::to_string(width), std::to_string(height), std::to_string(kMaxBitmapPixels)}));
}

TBitmap32::TBitmap32(int width, int height, TRGBA fill)
{
    CheckBitmapSize(width, height);
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

} // namespace orv
