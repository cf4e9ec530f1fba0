/*
 * Paints a two-colour blend into a device rectangle of a bitmap canvas and registers that painter
 * for gradient views. DrawGradient chooses among six styles. Horizontal, vertical and rectangle
 * styles fill 256 bands straight onto the canvas. The elliptic style paints 156 shrinking ellipses
 * into a white off-screen bitmap and then draws that bitmap into the rectangle. The centre styles
 * pair stripes from both edges inward, and every band colour comes from GradientStep.
 */
#include "objects/GradientDrawing.h"

#include "model/Font.h"
#include "objects/GradientView.h"
#include "pdf/ViewRaster.h"

#include <cmath>

namespace orv {
namespace {

int Channel(TColor color, int shift)
{
    // Shift 0, 8 or 16 picks one byte; for example, colour 0x00804020 with shift 8 gives 0x40.
    return static_cast<int>((color >> shift) & 0xFF);
}

void Fill(TBitmapCanvas& canvas, const TDeviceRect& r, TColor color)
{
    canvas.Brush = {color, TCanvasBrushStyle::Solid};
    canvas.FillRect(r);
}

// Fills the ellipse inscribed in Box (device pixels, edges exclusive).
void FillEllipse(TBitmap32& bitmap, const TDeviceRect& box, TColor color)
{
    // Centre and radii are kept as doubles so odd sizes centre on half pixels; a box from 0 to 5
    // gives cx 2.5 and rx 2.5.
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // A flat or inverted box paints nothing, and the return also keeps the division by ry below
    // from seeing zero.
    if (rx <= 0 || ry <= 0)
        return;
    // Built from bytes 0, 8 and 16 in that order, always with alpha 255.
    const TRGBA pixel{static_cast<std::uint8_t>(Channel(color, 0)), static_cast<std::uint8_t>(Channel(color, 8)),
                      static_cast<std::uint8_t>(Channel(color, 16)), 255};
    // Rows are clipped to the bitmap, because the boxes Elliptic passes start outside it.
    for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, bitmap.Height()); ++y) {
        // Each row is sampled at its pixel centre, normalised so that the ellipse spans -1 to 1.
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1)
            continue;
        // The chord's half-width at this row. The pixels filled are those whose centres x+0.5 lie
        // within cx±half; for cx 2.5 and half 2.5 that is ceil(-0.5)=0 through floor(4.5)=4, so
        // pixels 0 to 4.
        const double half = rx * std::sqrt(1 - dy * dy);
        const int from = std::max(static_cast<int>(std::ceil(cx - half - 0.5)), 0);
        const int to = std::min(static_cast<int>(std::floor(cx + half - 0.5)), bitmap.Width() - 1);
        for (int x = from; x <= to; ++x)
            bitmap.Pixel(x, y) = pixel;
    }
}

void Elliptic(TBitmapCanvas& canvas, const TDeviceRect& r, TColor begin, TColor end)
{
    const int w = r.Width(), h = r.Height();
    // Starts white, so any pixel no ellipse reaches stays white.
    TBitmap32 off(w, h, {255, 255, 255, 255});
    // Starts as the rectangle grown by a quarter of its size on each side, and each step moves
    // every side inward. For w 100, dx is 75/155≈0.484, so the first box runs from -24.5 to 124.5
    // and truncates to -24 and 124.
    double left = -w / 4.0, top = -h / 4.0, right = w + w / 4.0, bottom = h + h / 4.0;
    const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
    // 156 ellipses, each painted over the previous and smaller one, from the begin colour at i 0
    // to the end colour at i 155.
    for (int i = 0; i <= 155; ++i) {
        left += dx, right -= dx, top += dy, bottom -= dy;
        FillEllipse(off,
                    {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)},
                    GradientStep(begin, end, i, 155));
    }
    canvas.DrawPicture(r, off);
}

void Centred(TBitmapCanvas& canvas, const TDeviceRect& r, TColor begin, TColor end, bool rows)
{
    const int size = rows ? r.Height() : r.Width();
    // Stripe i from each edge shares one colour, reaching the end colour at i = n. For a height of
    // 5, n is 2: rows 0 and 4 get step 0, rows 1 and 3 step 1, and row 2 step 2.
    const int n = size / 2;
    // A size of 0 or 1 has no centre to blend towards, and this return also keeps GradientStep
    // from dividing by zero.
    if (n == 0) {
        Fill(canvas, r, begin);
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const TColor c = GradientStep(begin, end, i, n);
        if (rows) {
            Fill(canvas, {r.Left, r.Top + i, r.Right, r.Top + i + 1}, c);
            Fill(canvas, {r.Left, r.Bottom - i - 1, r.Right, r.Bottom - i}, c);
        } else {
            Fill(canvas, {r.Left + i, r.Top, r.Left + i + 1, r.Bottom}, c);
            Fill(canvas, {r.Right - i - 1, r.Top, r.Right - i, r.Bottom}, c);
        }
    }
}

} // namespace

// Each channel is from + i·(to−from)/n through MulDiv, so i = n gives the end colour exactly. For
// channel 0→255, i 127 and n 255, the result is 127. The top byte of the result is always zero,
// and every caller here passes n > 0.
TColor GradientStep(TColor begin, TColor end, int i, int n)
{
    TColor color = 0;
    for (int shift : {0, 8, 16}) {
        const int from = Channel(begin, shift);
        color |= static_cast<TColor>((from + MulDiv(i, Channel(end, shift) - from, n)) & 0xFF) << shift;
    }
    return color;
}

void DrawGradient(TBitmapCanvas& canvas, const TDeviceRect& r, TColor begin, TColor end, TfrxGradientStyle style)
{
    if (r.IsEmpty())
        return;
    // One colour has no blend: a plain fill, and no step divides by a zero difference.
    if ((begin & 0xFFFFFF) == (end & 0xFFFFFF)) {
        Fill(canvas, r, begin);
        return;
    }
    const int w = r.Width(), h = r.Height();
    switch (style) {
    case gsHorizontal:
        // Band i covers the columns from i·w/256 to (i+1)·w/256, so on rectangles narrower than
        // 256 pixels some bands are empty and others are repainted.
        for (int i = 0; i <= 255; ++i)
            Fill(canvas, {r.Left + MulDiv(i, w, 256), r.Top, r.Left + MulDiv(i + 1, w, 256), r.Bottom},
                 GradientStep(begin, end, i, 255));
        break;
    case gsVertical:
        for (int i = 0; i <= 255; ++i)
            Fill(canvas, {r.Left, r.Top + MulDiv(i, h, 256), r.Right, r.Top + MulDiv(i + 1, h, 256)},
                 GradientStep(begin, end, i, 255));
        break;
    case gsRectangle: {
        double left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;
        for (int i = 0; i <= 255; ++i) {
            // Each side moves a 255th of half the size per step, so the rectangles nest towards
            // the centre. Coordinates are truncated toward zero.
            left += w / 2.0 / 255, right -= w / 2.0 / 255, top += h / 2.0 / 255, bottom -= h / 2.0 / 255;
            Fill(canvas,
                 {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)},
                 GradientStep(begin, end, i, 255));
        }
        break;
    }
    case gsElliptic:
        Elliptic(canvas, r, begin, end);
        break;
    case gsVertCenter:
        Centred(canvas, r, begin, end, true);
        break;
    case gsHorizCenter:
        Centred(canvas, r, begin, end, false);
        break;
    }
}

void RegisterGradientDrawing()
{
    TViewRaster raster;
    // The trailing long double is ignored, and an empty string is always returned.
    raster.Draw = [](TfrxView& view, TBitmapCanvas& canvas, const TDeviceRect& rect, long double) {
        const auto& g = static_cast<TfrxGradientView&>(view);
        DrawGradient(canvas, rect, g.BeginColor, g.EndColor, g.Style);
        return std::string();
    };
    raster.Key = [](TfrxView& view) {
        const auto& g = static_cast<TfrxGradientView&>(view);
        // Built from exactly the three values Draw uses, so equal keys mean equal pixels for the
        // same rectangle.
        return std::to_string(g.BeginColor) + " " + std::to_string(g.EndColor) + " " + std::to_string(g.Style);
    };
    RegisterViewRaster(TfrxGradientView::StaticClass(), std::move(raster));
}

} // namespace orv
