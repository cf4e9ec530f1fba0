/*
 * Tests how a picture is placed and painted inside a view rectangle on a bitmap canvas.
 * ViewDeviceRect turns a view's coordinates, scale and offset into device pixels. DrawPictureView
 * paints a decoded picture into that rectangle, stretched, proportional, centred or clipped, and
 * returns a message when the picture cannot be decoded. Painted reads back from the alpha channel
 * what actually reached the bitmap, so each case checks only the painted area.
 */
#include "model/Picture.h"
#include "pdf/PictureViewDrawing.h"
#include "platform/BinaryProperties.h"

#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

using test::MakeBitmap;

constexpr TRGBA kRed{255, 0, 0, 255};
constexpr TRGBA kOpaqueWhite{255, 255, 255, 255};

// The smallest rectangle around the pixels that were painted.
TDeviceRect Painted(const TBitmap32& b)
{
    // The rectangle starts inverted, with left at the width and right at 0, so the first painted
    // pixel sets all four edges. A single mark at (0,0) gives {0,0,1,1}. When nothing is painted
    // the rectangle stays empty and the default one is returned.
    TDeviceRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y).A != 0) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.IsEmpty() ? TDeviceRect{} : r;
}

TEST(PictureView, DeviceRectangleRoundsEachEdgeHalvesToEven)
{
    // The arguments are left, top, width, height, two scales and two offsets, as the third case
    // shows: 10*3+2 = 32, 20*3-60 = 0, 110*3+2 = 332 and 70*3-60 = 150. In the second case 10.5
    // rounds to 10 and the right edge 11.5 rounds to 12.
    EXPECT_EQ(ViewDeviceRect(10, 20, 100, 50, 1, 1, 0, 0), (TDeviceRect{10, 20, 110, 70}));
    EXPECT_EQ(ViewDeviceRect(10.5L, 0.5L, 1, 1, 1, 1, 0, 0), (TDeviceRect{10, 0, 12, 2}));
    EXPECT_EQ(ViewDeviceRect(10, 20, 100, 50, 3, 3, 2, -60), (TDeviceRect{32, 0, 332, 150}));
}

TEST(PictureView, StretchesKeepsProportionsCentresOrClipsToTheView)
{
    const TBitmap32 picture = MakeBitmap(4, 2, {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed});
    // A 10 by 10 view holds a 4 by 2 picture. Kept proportions give 10 by 5; when centred, the 5
    // spare rows halve to 2.5, which rounds to 2. At scale 4 the picture is 16 by 8, is centred 3
    // columns past the left edge, and is cut at the view's edges.
    const TDeviceRect view{1, 1, 11, 11};
    const struct {
        const char* Name;
        TPictureViewLook Look;
        long double Scale;
        TDeviceRect Painted;
    } cases[] = {
        {"stretched", {true, false, false}, 1, {1, 1, 11, 11}},
        {"kept proportions", {true, true, false}, 1, {1, 1, 11, 6}},
        {"kept proportions, centred", {true, true, true}, 1, {1, 3, 11, 8}},
        {"own size", {false, true, false}, 1, {1, 1, 5, 3}},
        {"own size, centred", {false, true, true}, 1, {4, 5, 8, 7}},
        {"own size scaled, clipped", {false, true, false}, 3, {1, 1, 11, 7}},
        {"own size scaled, centred and clipped", {false, true, true}, 4, {1, 2, 11, 10}},
    };
    for (const auto& c : cases) {
        TBitmap32 b(12, 12);
        TBitmapCanvas canvas(b);
        DrawPictureView(canvas, view, c.Scale, c.Scale, picture, c.Look);
        EXPECT_EQ(Painted(b), c.Painted) << c.Name;
        // After each draw the canvas clip is back to the whole bitmap.
        EXPECT_EQ(canvas.ClipRect(), b.Bounds()) << c.Name;
    }
    // A tall picture keeps its proportions by narrowing the view.
    TBitmap32 b(12, 12);
    TBitmapCanvas canvas(b);
    DrawPictureView(canvas, view, 1, 1, MakeBitmap(1, 4, {kRed, kRed, kRed, kRed}), {true, true, true});
    EXPECT_EQ(Painted(b), (TDeviceRect{5, 1, 7, 11})); // 2.5 pixels wide: 2, halves to even
}

TEST(PictureView, TheTransparentColourIsLeftUnpainted)
{
    const TBitmap32 picture = MakeBitmap(2, 1, {kRed, kOpaqueWhite});
    TBitmap32 b(2, 1);
    TBitmapCanvas canvas(b);
    TPictureViewLook look;
    // With Transparent set, the opaque white pixel is skipped and only the red pixel at x 0 is
    // painted.
    look.Transparent = true;
    DrawPictureView(canvas, b.Bounds(), 1, 1, picture, look);
    EXPECT_EQ(Painted(b), (TDeviceRect{0, 0, 1, 1}));
}

// The stored form of a picture: class name, then the data (with its length first for JPEG and BMP).
std::string Stored(const std::string& className, const std::string& data)
{
    // The class name's length goes first, as a single byte.
    return static_cast<char>(className.size()) + className + data;
}

TEST(PictureView, APictureThatCannotBeDecodedStaysBlankAndSaysWhy)
{
    // The PNG and the length-prefixed BMP decode, so those cases expect no message; every other
    // case names why drawing failed.
    const std::string png = test::MakePng(1, 1, 8, 2, test::Bytes({255, 0, 0}));
    const std::string bmp = test::MakeBmp(2, 2, 24, 0, "", std::string(16, '\x7F'));
    std::string bmpLength;
    PutUint32LE(bmpLength, static_cast<std::uint32_t>(bmp.size()));
    const struct {
        const char* Name;
        std::string Stored;
        const char* Message;
    } cases[] = {
        {"png", Stored("TPNGObject", png), ""},
        {"bitmap", Stored("TBitmap", bmpLength + bmp), ""},
        {"metafile", Stored("TMetafile", "\xD7\xCD\xC6\x9A rest of the metafile"),
         "Pictures of class TMetafile cannot be drawn; only JPEG, BMP and PNG pictures are decoded"},
        {"icon", Stored("TIcon", std::string("\0\0\1\0", 4)),
         "Pictures of class TIcon cannot be drawn; only JPEG, BMP and PNG pictures are decoded"},
        {"bitmap cut short", Stored("TBitmap", bmpLength + bmp.substr(0, bmp.size() - 8)),
         "Damaged BMP picture: the data end before the picture does"},
        {"jpeg without its data", Stored("TJPEGImage", bmpLength.substr(0, 2)),
         "The TJPEGImage picture holds no JPEG, BMP or PNG data"},
    };
    for (const auto& c : cases) {
        TPicture picture;
        picture.LoadData(c.Stored);
        EXPECT_FALSE(picture.Empty()) << c.Name;
        TBitmap32 b(4, 4);
        TBitmapCanvas canvas(b);
        EXPECT_EQ(DrawPictureView(canvas, b.Bounds(), 1, 1, picture, {}), c.Message) << c.Name;
        // A message means nothing was painted, and an empty message means something was.
        EXPECT_EQ(Painted(b).IsEmpty(), *c.Message != '\0') << c.Name;
    }
    // A picture nobody decodes is written back as it was read.
    TPicture metafile;
    // cases[2] is the metafile entry.
    metafile.LoadData(cases[2].Stored);
    EXPECT_EQ(metafile.SaveData(), cases[2].Stored);

    TPicture empty;
    TBitmap32 b(2, 2);
    TBitmapCanvas canvas(b);
    EXPECT_EQ(DrawPictureView(canvas, b.Bounds(), 1, 1, empty, {}), "");
    EXPECT_TRUE(Painted(b).IsEmpty());
}

} // namespace
} // namespace orv
