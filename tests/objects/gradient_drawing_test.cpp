// Gradient views painted on a bitmap: where the begin and end colours fall
// in each style, and a plain fill when the two colours are the same.
#include "objects/GradientDrawing.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;

TColor At(const TBitmap32& b, int x, int y)
{
    const TRGBA p = b.Pixel(x, y);
    return p.R | (p.G << 8) | (p.B << 16);
}

TEST(GradientDrawing, BeginAndEndColoursStandWhereTheStyleSays)
{
    struct Case {
        TfrxGradientStyle style;
        int bx, by; // a pixel in the begin colour
        int ex, ey; // a pixel in (or next to) the end colour
    };
    const Case cases[] = {
        {gsHorizontal, 0, 20, 99, 20},  {gsVertical, 50, 0, 50, 39},  {gsVertCenter, 50, 0, 50, 20},
        {gsHorizCenter, 0, 20, 50, 20}, {gsRectangle, 50, 0, 50, 20}, {gsElliptic, 0, 0, 50, 20},
    };
    for (const Case& c : cases) {
        TBitmap32 bitmap(100, 40);
        TBitmapCanvas canvas(bitmap);
        DrawGradient(canvas, bitmap.Bounds(), kRed, kBlue, c.style);
        const TColor begin = At(bitmap, c.bx, c.by), end = At(bitmap, c.ex, c.ey);
        EXPECT_GE(begin & 0xFF, 0xF0) << c.style;       // mostly red
        EXPECT_GE((end >> 16) & 0xFF, 0xE0) << c.style; // mostly blue
    }
}

TEST(GradientDrawing, EqualColoursAreAPlainFillInEveryStyle)
{
    for (TfrxGradientStyle style : {gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter}) {
        TBitmap32 bitmap(9, 1);
        TBitmapCanvas canvas(bitmap);
        DrawGradient(canvas, bitmap.Bounds(), 0x336699, 0x336699, style);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(At(bitmap, x, 0), 0x336699) << style << " " << x;
    }
}

} // namespace
} // namespace orv
