/*
 * Checks TBitmap32 and TBitmapCanvas by drawing into tiny bitmaps and comparing either a letter
 * map from Art or single pixels. It covers the size limit, solid, clear and hatched brushes under
 * a clip, and pictures drawn scaled, clipped, with a transparent colour, smoothed and with
 * premultiplied alpha.
 */
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"

#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

using test::MakeBitmap;

// Alpha 0 marks a pixel no drawing has touched; new bitmaps start this way, which tells them apart
// from painted opaque white.
constexpr TRGBA kWhite{255, 255, 255, 0}; // untouched
constexpr TRGBA kRed{255, 0, 0, 255};
constexpr TRGBA kBlue{0, 0, 255, 255};
constexpr TRGBA kBlack{0, 0, 0, 255};

// The bitmap as rows of letters: '.' untouched, 'r' red, 'b' blue, 'k' black, '?' other.
std::string Art(const TBitmap32& b)
{
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        if (y > 0)
            out += '|';
        for (int x = 0; x < b.Width(); ++x) {
            const TRGBA& p = b.Pixel(x, y);
            // Colours are compared exactly, so any blended or unexpected pixel shows as '?'.
            out += p == kWhite ? '.' : p == kRed ? 'r' : p == kBlue ? 'b' : p == kBlack ? 'k' : '?';
        }
    }
    return out;
}

TEST(Bitmap, StartsWhiteAndUntouchedAndRefusesSizesBeyondTheLimit)
{
    TBitmap32 b(3, 2);
    EXPECT_EQ(Art(b), "...|...");
    EXPECT_FALSE(b.HasAlpha());
    EXPECT_TRUE(TBitmap32(0, 5).Empty());

    const struct {
        int Width, Height;
        const char* Message;
    } cases[] = {
        {10000, 4001, "A picture of 10000 x 4001 pixels is above the limit of 40000000 pixels"},
        {65536, 65536, "A picture of 65536 x 65536 pixels is above the limit of 40000000 pixels"},
        {-1, 4, "A bitmap cannot be -1 x 4 pixels"},
    };
    for (const auto& c : cases) {
        try {
            TBitmap32 big(c.Width, c.Height);
            ADD_FAILURE() << c.Message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.Message);
        }
    }
    EXPECT_NO_THROW(CheckBitmapSize(10000, 4000));
}

TEST(Canvas, FillsSolidlyInsideTheClipAndNotWithAClearBrush)
{
    TBitmap32 b(5, 3);
    TBitmapCanvas canvas(b);
    canvas.Brush.Color = 0x0000FF; // red in the low byte
    // The rectangle is cut to the bitmap, and right and bottom are exclusive, so only columns 0-1
    // of rows 0-1 are painted.
    canvas.FillRect({-3, -3, 2, 2});
    EXPECT_EQ(Art(b), "rr...|rr...|.....");
    {
        // The clip is intersected with the bitmap, giving {3, 1, 5, 3}, and it is undone when clip
        // goes out of scope.
        TCanvasClip clip(canvas, {3, 1, 100, 100});
        // 0xFF0000 puts the colour in the high byte, which is blue.
        canvas.Brush.Color = 0xFF0000;
        canvas.FillRect({0, 0, 5, 3});
        EXPECT_EQ(canvas.ClipRect(), (TDeviceRect{3, 1, 5, 3}));
    }
    EXPECT_EQ(canvas.ClipRect(), b.Bounds());
    // A clear brush paints nothing, so the blue and red from before stay.
    canvas.Brush.Style = TCanvasBrushStyle::Clear;
    canvas.FillRect(b.Bounds());
    EXPECT_EQ(Art(b), "rr...|rr.bb|...bb");
    canvas.Brush = {static_cast<TColor>(0x80000008), TCanvasBrushStyle::Solid}; // clWindowText
    canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(b.Pixel(0, 0), kBlack);
}

TEST(Canvas, HatchedBrushesPaintTheirLinesOnAnEightPixelGrid)
{
    // Hatch lines fall on every eighth pixel from the bitmap's origin, so a 9-wide bitmap shows
    // them in columns 0 and 8.
    const struct {
        TCanvasBrushStyle Style;
        const char* Art; // the first 9 x 3 pixels
    } cases[] = {
        {TCanvasBrushStyle::Horizontal, "kkkkkkkkk|.........|........."},
        {TCanvasBrushStyle::Vertical, "k.......k|k.......k|k.......k"},
        {TCanvasBrushStyle::FDiagonal, "k.......k|.k.......|..k......"},
        {TCanvasBrushStyle::BDiagonal, ".......k.|......k..|.....k..."},
        {TCanvasBrushStyle::Cross, "kkkkkkkkk|k.......k|k.......k"},
        {TCanvasBrushStyle::DiagCross, "k......kk|.k....k..|..k..k..."},
    };
    for (const auto& c : cases) {
        TBitmap32 b(9, 3);
        TBitmapCanvas canvas(b);
        canvas.Brush = {0, c.Style};
        canvas.FillRect(b.Bounds());
        EXPECT_EQ(Art(b), c.Art) << static_cast<int>(c.Style);
    }
    // The grid stays fixed to the bitmap, wherever the rectangle begins.
    TBitmap32 b(9, 2);
    TBitmapCanvas canvas(b);
    canvas.Brush = {0, TCanvasBrushStyle::Vertical};
    // The fill starts at x = 3, but the lines stay on columns 0 and 8, and only column 8 is
    // inside.
    canvas.FillRect({3, 0, 9, 2});
    EXPECT_EQ(Art(b), "........k|........k");
}

TEST(Canvas, ScalesAPictureIntoItsRectangleClipped)
{
    const TBitmap32 picture = MakeBitmap(2, 2, {kRed, kBlue, kBlue, kBlack});
    TBitmap32 b(5, 5);
    TBitmapCanvas canvas(b);
    // The 2 x 2 picture stretched over 4 x 4 turns each source pixel into a 2 x 2 block.
    canvas.DrawPicture({1, 1, 5, 5}, picture);
    EXPECT_EQ(Art(b), ".....|.rrbb|.rrbb|.bbkk|.bbkk");
    EXPECT_FALSE(b.HasAlpha());

    TBitmap32 shrunk(1, 1);
    TBitmapCanvas(shrunk).DrawPicture({0, 0, 1, 1}, MakeBitmap(3, 1, {kRed, kBlue, kBlack}));
    EXPECT_EQ(Art(shrunk), "b"); // the pixel under the centre

    TBitmap32 clipped(4, 2);
    TBitmapCanvas clippedCanvas(clipped);
    clippedCanvas.SetClipRect({1, 0, 3, 1});
    // Over 12 x 6 pixels each source pixel covers 6 x 3: red for x from -4 to 1, blue from 2. The
    // clip keeps only columns 1-2 of row 0.
    clippedCanvas.DrawPicture({-4, -2, 8, 4}, picture);
    EXPECT_EQ(Art(clipped), ".rb.|....");
}

TEST(Canvas, LeavesTheTransparentColourUnpaintedAndSmoothsWhenAsked)
{
    const TBitmap32 picture = MakeBitmap(2, 1, {kRed, {255, 255, 255, 255}});
    TBitmap32 b(4, 1);
    TBitmapCanvas canvas(b);
    canvas.Brush.Color = 0xFF0000;
    canvas.FillRect(b.Bounds());
    // The white source pixel equals the transparent colour 0xFFFFFF, so the right half keeps the
    // blue fill.
    canvas.DrawPicture(b.Bounds(), picture, {true, 0xFFFFFF, false});
    EXPECT_EQ(Art(b), "rrbb");

    TBitmap32 smooth(1, 1);
    TBitmapCanvas(smooth).DrawPicture({0, 0, 1, 1}, MakeBitmap(2, 1, {kBlack, {255, 255, 255, 255}}), {false, 0, true});
    // Black and white average to 127.5, which becomes 128.
    EXPECT_EQ(smooth.Pixel(0, 0), (TRGBA{128, 128, 128, 255}));
    TBitmap32 smoothClear(1, 1);
    // The transparent colour 0x0000FF is red, so only the black pixel is averaged.
    TBitmapCanvas(smoothClear).DrawPicture({0, 0, 1, 1}, MakeBitmap(2, 1, {kBlack, kRed}), {true, 0x0000FF, true});
    EXPECT_EQ(smoothClear.Pixel(0, 0), kBlack); // the transparent colour takes no part in the average
}

TEST(Canvas, TranslucentPicturesLayOverWhatIsThereAndLeaveAlpha)
{
    // Premultiplied: half-covering red is (128, 0, 0, 128); the second pixel is fully transparent.
    const TBitmap32 picture = MakeBitmap(3, 1, {{128, 0, 0, 128}, {0, 0, 0, 0}, kBlue}, true);
    TBitmap32 b(3, 2);
    TBitmapCanvas canvas(b);
    canvas.Brush.Color = 0xFF0000;
    canvas.FillRect({0, 1, 3, 2});
    canvas.DrawPicture({0, 0, 3, 1}, picture);
    canvas.DrawPicture({0, 1, 3, 2}, picture);
    EXPECT_TRUE(b.HasAlpha());
    EXPECT_EQ(b.Pixel(0, 0), (TRGBA{128, 0, 0, 128})); // over nothing: stays translucent
    EXPECT_EQ(b.Pixel(1, 0), kWhite);
    // Premultiplied over: out = src + dst * (1 - 128/255); blue becomes 255 * 127/255 = 127, and
    // the alpha reaches 255.
    EXPECT_EQ(b.Pixel(0, 1), (TRGBA{128, 0, 127, 255})); // over opaque blue: blended, opaque
    EXPECT_EQ(b.Pixel(1, 1), kBlue);
    EXPECT_EQ(b.Pixel(2, 1), kBlue);
}

} // namespace
} // namespace orv
