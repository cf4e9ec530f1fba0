// Text on a bitmap canvas: ink where the cell is, turned with the angle.
#include "platform/CanvasText.h"
#include "platform/FontResolver.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The box of pixels that are not white.
TDeviceRect Ink(const TBitmap32& b)
{
    TDeviceRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y).R < 128) {
                r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

TEST(CanvasText, InkLiesInTheTurnedCell)
{
    const TResolvedFont sans = ResolveFont("Arial", false, false);
    const TCanvasFont font{sans.FilePath, sans.FaceIndex, 20, 0};
    struct Case {
        int angle;
        bool wide; // the line runs across
    };
    for (const Case c : {Case{0, true}, Case{90, false}, Case{180, true}, Case{270, false}}) {
        TBitmap32 bitmap(200, 200, {255, 255, 255, 255});
        TBitmapCanvas canvas(bitmap);
        DrawCanvasText(canvas, font, u"12345", 100, 100, c.angle);
        const TDeviceRect ink = Ink(bitmap);
        ASSERT_FALSE(ink.IsEmpty()) << c.angle;
        EXPECT_EQ(ink.Width() > ink.Height(), c.wide) << c.angle;
        // The cell hangs from its corner: right and below at 0, above at 90 …
        EXPECT_EQ(ink.Left >= 100, c.angle == 0 || c.angle == 90) << c.angle;
        EXPECT_EQ(ink.Top >= 100, c.angle == 0 || c.angle == 270) << c.angle;
    }
}

} // namespace
} // namespace orv
