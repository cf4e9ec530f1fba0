// A 32-bit off-screen bitmap with direct pixel access: the surface that views
// are rasterised on and that decoded pictures are held in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// One pixel, in memory order red, green, blue, alpha.
struct TRGBA {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;
    friend bool operator==(const TRGBA&, const TRGBA&) = default;
};

// A rectangle in device pixels; Right and Bottom are exclusive.
struct TDeviceRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TDeviceRect&, const TDeviceRect&) = default;
};

TDeviceRect IntersectRect(const TDeviceRect& a, const TDeviceRect& b);

// The most pixels one bitmap may hold (160 MB of pixel memory): a picture
// that claims more is refused before anything is allocated.
inline constexpr std::int64_t kMaxBitmapPixels = 40'000'000;

// Pixels are stored top row first. Alpha is how much of a pixel is covered:
// 0 where nothing was drawn, 255 where something opaque was; colours are
// premultiplied by alpha, so a pixel with alpha 0 adds nothing when it is
// composited. HasAlpha tells whether the alpha bytes matter at all: a decoded
// picture has it when some pixel is not opaque, a drawing surface when such a
// picture was drawn on it. A bitmap without it is an opaque image shown as its
// colours stand, including the white of a surface's untouched pixels.
class TBitmap32 {
public:
    TBitmap32() = default;
    // Every pixel starts as Fill. Fails for a negative size or one above kMaxBitmapPixels.
    TBitmap32(int width, int height, TRGBA fill = {255, 255, 255, 0});

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TDeviceRect Bounds() const { return {0, 0, FWidth, FHeight}; }

    TRGBA* ScanLine(int y) { return FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth); }
    const TRGBA* ScanLine(int y) const
    {
        return FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
    }
    TRGBA& Pixel(int x, int y) { return ScanLine(y)[x]; }
    const TRGBA& Pixel(int x, int y) const { return ScanLine(y)[x]; }

    bool HasAlpha() const { return FHasAlpha; }
    void SetHasAlpha(bool value) { FHasAlpha = value; }

private:
    int FWidth = 0;
    int FHeight = 0;
    bool FHasAlpha = false;
    std::vector<TRGBA> FPixels;
};

// The size check of the constructor, for readers that want to refuse a
// picture before they decode it; the message names both sides and the limit.
void CheckBitmapSize(std::int64_t width, std::int64_t height);

} // namespace orv
