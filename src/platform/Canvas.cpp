#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orv {
namespace {

// 8 x 8 hatch patterns, one byte per row, the left pixel in the high bit;
// indexed by the brush style minus Horizontal.
constexpr std::array<std::array<std::uint8_t, 8>, 6> kHatchPatterns = {{
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                      // Horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // Vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // FDiagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // BDiagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // Cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // DiagCross
}};

std::uint8_t Scale255(int value, int factor)
{
    return static_cast<std::uint8_t>((value * factor + 127) / 255);
}

bool SameColour(const TRGBA& p, const TRGBA& c)
{
    return p.R == c.R && p.G == c.G && p.B == c.B;
}

// Lays a premultiplied source pixel over the destination.
void Composite(TRGBA& dst, const TRGBA& src)
{
    if (src.A == 255) {
        dst = src;
        return;
    }
    if (src.A == 0)
        return;
    const int rest = 255 - src.A;
    if (dst.A == 0) {
        dst = src;
        return;
    }
    dst.R = static_cast<std::uint8_t>(src.R + Scale255(dst.R, rest));
    dst.G = static_cast<std::uint8_t>(src.G + Scale255(dst.G, rest));
    dst.B = static_cast<std::uint8_t>(src.B + Scale255(dst.B, rest));
    dst.A = static_cast<std::uint8_t>(src.A + Scale255(dst.A, rest));
}

// For the device pixels From to To (exclusive) of a rectangle Count pixels
// wide, the picture pixels each covers: [First, Last) out of Source pixels.
struct TSpan {
    int First;
    int Last;
};

std::vector<TSpan> Spans(std::int64_t from, std::int64_t to, std::int64_t count, int source, bool smooth)
{
    std::vector<TSpan> spans;
    spans.reserve(static_cast<std::size_t>(to - from));
    const std::int64_t n = count, s = source;
    for (std::int64_t i = from; i < to; ++i) {
        if (smooth) {
            const int first = static_cast<int>(i * s / n);
            const int last = static_cast<int>(((i + 1) * s + n - 1) / n);
            spans.push_back({first, last > first ? last : first + 1});
        } else {
            const int at = static_cast<int>((2 * i + 1) * s / (2 * n));
            spans.push_back({at, at + 1});
        }
    }
    return spans;
}

// The premultiplied average of the picture pixels in the two spans, leaving
// out those of the transparent colour; false when none is left.
bool Sample(const TBitmap32& picture, TSpan xs, TSpan ys, const TPictureDrawing& how, const TRGBA& clear, TRGBA& out)
{
    std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
    for (int y = ys.First; y < ys.Last; ++y) {
        const TRGBA* row = picture.ScanLine(y);
        for (int x = xs.First; x < xs.Last; ++x) {
            const TRGBA& p = row[x];
            if (how.Transparent && SameColour(p, clear))
                continue;
            r += p.R;
            g += p.G;
            b += p.B;
            a += picture.HasAlpha() ? p.A : 255;
            ++n;
        }
    }
    if (n == 0)
        return false;
    out = {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
           static_cast<std::uint8_t>((b + n / 2) / n), static_cast<std::uint8_t>((a + n / 2) / n)};
    return true;
}

} // namespace

TRGBA OpaquePixel(TColor color)
{
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>((rgb >> 16) & 0xFF), 255};
}

void TBitmapCanvas::FillRect(const TDeviceRect& rect)
{
    if (Brush.Style == TCanvasBrushStyle::Clear)
        return;
    const TDeviceRect area = IntersectRect(rect, FClip);
    const TRGBA pixel = OpaquePixel(Brush.Color);
    const bool solid = Brush.Style == TCanvasBrushStyle::Solid;
    const auto& pattern = kHatchPatterns[static_cast<std::size_t>(
        solid ? 0 : static_cast<int>(Brush.Style) - static_cast<int>(TCanvasBrushStyle::Horizontal))];
    for (int y = area.Top; y < area.Bottom; ++y) {
        TRGBA* row = FBitmap.ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x)
            if (solid || (pattern[static_cast<std::size_t>(y & 7)] & (0x80 >> (x & 7))) != 0)
                row[x] = pixel;
    }
}

void TBitmapCanvas::DrawPicture(const TDeviceRect& dest, const TBitmap32& picture, const TPictureDrawing& how)
{
    if (dest.IsEmpty() || picture.Empty())
        return;
    const TDeviceRect area = IntersectRect(dest, FClip);
    if (area.IsEmpty())
        return;
    // In 64 bits: a rectangle far outside the bitmap may span more than an int.
    const std::int64_t left = dest.Left, top = dest.Top;
    const std::vector<TSpan> xs =
        Spans(area.Left - left, area.Right - left, dest.Right - left, picture.Width(), how.Smooth);
    const std::vector<TSpan> ys =
        Spans(area.Top - top, area.Bottom - top, dest.Bottom - top, picture.Height(), how.Smooth);
    const TRGBA clear = OpaquePixel(how.TransparentColor);
    for (int y = area.Top; y < area.Bottom; ++y) {
        TRGBA* row = FBitmap.ScanLine(y);
        const TSpan sy = ys[static_cast<std::size_t>(y - area.Top)];
        for (int x = area.Left; x < area.Right; ++x) {
            TRGBA p;
            if (Sample(picture, xs[static_cast<std::size_t>(x - area.Left)], sy, how, clear, p))
                Composite(row[x], p);
        }
    }
    if (picture.HasAlpha())
        FBitmap.SetHasAlpha(true);
}

} // namespace orv
