/*
 * Checks how a view becomes a bitmap for the PDF writer. PlanRaster picks the bitmap's pixel size,
 * offset and scale from a view, the bounds actually drawn and the page. ExtractSoftMask pulls the
 * alpha bytes out of a drawn bitmap. The last test carries both into a hand-built, encrypted PDF
 * and reads it back with command-line PDF tools. The plan drives everything after it: its pixel
 * size sizes the bitmap and the image dictionary, and its offset and scale place the view on the
 * canvas. The tools must exist at their fixed paths under /usr/bin.
 */
#include "pdf/PdfSecurity.h"
#include "pdf/PictureViewDrawing.h"
#include "pdf/RasterImage.h"
#include "platform/JpegCodec.h"
#include "platform/PngReader.h"

#include "pdf/TinyPdf.h"
#include "support/FileBytes.h"
#include "support/PictureBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MakeBitmap;

// An A4 page in report pixels at 96 to the inch: 210 mm is 793.7 pixels and 297 mm is 1122.5.
const TReportRect kA4{0, 0, 793.7L, 1122.5L};

TEST(RasterPlan, SizesTheBitmapOnePixelOverTheBoundsAndOffsetsTheDrawing)
{
    // Each case gives the view, the bounds actually drawn, the scale and the margin, then the
    // expected clipped area, pixel size and offset. The size runs one report pixel past the right
    // and bottom edges, scaled. For "halves to even", (10.5 + 100.5 + 1) × 3 = 336, and 10.5 × 3 =
    // 31.5 rounds to the even 32. That gives a width of 336 − 32 = 304 and an OffsetX of −32.
    const struct {
        const char* Name;
        TReportRect View, Bounds;
        long double Scale;
        int Margin;
        TReportRect Area;
        int Width, Height, OffsetX, OffsetY;
    } cases[] = {
        {"picture", {10, 20, 100, 50}, {10, 20, 100, 50}, 1, 0, {10, 20, 100, 50}, 101, 51, -10, -20},
        {"optimised for print", {10, 20, 100, 50}, {10, 20, 100, 50}, 3, 0, {10, 20, 100, 50}, 303, 153, -30, -60},
        {"barcode text overhanging both sides",
         {10, 20, 100, 50},
         {0, 20, 120, 50},
         2,
         2,
         {0, 20, 120, 50},
         242,
         102,
         2,
         -40},
        {"bounds flush with the right side",
         {100, 20, 100, 50},
         {80, 20, 120, 50},
         1,
         0,
         {80, 20, 120, 50},
         121,
         51,
         -80,
         -20},
        {"bounds flush with the left side",
         {100, 20, 100, 50},
         {100, 20, 120, 50},
         1,
         0,
         {100, 20, 120, 50},
         121,
         51,
         -100,
         -20},
        {"halves to even",
         {10.5L, 20, 100.5L, 50},
         {10.5L, 20, 100.5L, 50},
         3,
         0,
         {10.5L, 20, 100.5L, 50},
         304,
         153,
         -32,
         -60},
        {"cut at the page's edges",
         {700, -10, 200, 100},
         {700, -10, 200, 100},
         1,
         0,
         {700, 0, 93.7L, 90},
         95,
         91,
         -700,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the barcode case the area follows the bounds, not the view: it is (120 + 1) × 2 = 242
        // wide, OffsetX is 2 and OffsetY is −20 × 2 = −40. In the page-edge case the view is cut
        // to 700..793.7 by 0..90, giving (93.7 + 1) rounded to 95 by 91, with OffsetY 0 because
        // the top is now the page's edge.
        const TRasterPlan plan = PlanRaster(c.View, c.Bounds, kA4, c.Scale, c.Margin);
        EXPECT_DOUBLE_EQ(static_cast<double>(plan.Area.Left), static_cast<double>(c.Area.Left));
        EXPECT_DOUBLE_EQ(static_cast<double>(plan.Area.Top), static_cast<double>(c.Area.Top));
        EXPECT_DOUBLE_EQ(static_cast<double>(plan.Area.Width), static_cast<double>(c.Area.Width));
        EXPECT_DOUBLE_EQ(static_cast<double>(plan.Area.Height), static_cast<double>(c.Area.Height));
        EXPECT_EQ(plan.PixelWidth, c.Width);
        EXPECT_EQ(plan.PixelHeight, c.Height);
        EXPECT_EQ(plan.OffsetX, c.OffsetX);
        EXPECT_EQ(plan.OffsetY, c.OffsetY);
        // None of these plans reach the pixel limits, so the scale asked for is kept.
        EXPECT_FALSE(plan.Reduced);
        EXPECT_EQ(plan.Scale, c.Scale);
    }
    // A view starting at 900 lies wholly to the right of the page's 793.7, so nothing is left to
    // draw.
    EXPECT_TRUE(PlanRaster({900, 20, 100, 50}, {900, 20, 100, 50}, kA4, 1, 0).Empty());
}

TEST(RasterPlan, AHugeViewIsDrawnAtALowerScaleWithinTheLimits)
{
    // A page this large leaves each view whole after cutting, so only the pixel limits can shrink
    // the bitmap.
    const TReportRect hugePage{0, 0, 2e6L, 2e6L};
    const struct {
        const char* Name;
        TReportRect View;
    } cases[] = {
        {"a million pixels square", {0, 0, 1e6L, 1e6L}},
        {"long and thin", {5, 5, 60000, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // At scale 3 the first view would be about 3 million pixels a side. The second would be
        // (60000 + 1) × 3 = 180003 wide, past the JPEG side limit though small in area.
        const TRasterPlan plan = PlanRaster(c.View, c.View, hugePage, 3, 0);
        EXPECT_TRUE(plan.Reduced);
        EXPECT_LT(plan.Scale, 3);
        EXPECT_LE(static_cast<std::int64_t>(plan.PixelWidth) * plan.PixelHeight, kMaxRasterPixels);
        EXPECT_LE(plan.PixelWidth, kMaxJpegSide);
        // no smaller than it must be: close to one of the limits
        EXPECT_TRUE(plan.PixelWidth > kMaxJpegSide * 99 / 100 ||
                    static_cast<std::int64_t>(plan.PixelWidth) * plan.PixelHeight > kMaxRasterPixels * 99 / 100);
        // The offset follows the reduced scale, so the view's left edge still lands at pixel zero.
        EXPECT_EQ(plan.OffsetX, -static_cast<int>(std::nearbyint(c.View.Left * plan.Scale)));
    }
    // The same view on a page of ordinary size is cut to the page instead.
    const TRasterPlan onA4 = PlanRaster({0, 0, 1e6L, 1e6L}, {0, 0, 1e6L, 1e6L}, kA4, 3, 0);
    EXPECT_FALSE(onA4.Reduced);
    // Cut to A4, (793.7 + 1) × 3 = 2384.1 rounds to 2384, which is within the limits, so no
    // reduction is needed.
    EXPECT_EQ(onA4.PixelWidth, 2384);
}

TEST(SoftMask, HoldsTheAlphaBytesOnlyWhenTheDrawingLeftTransparency)
{
    // The second pixel has zero alpha, yet a bitmap made without MakeBitmap's final true argument
    // yields no mask.
    EXPECT_FALSE(ExtractSoftMask(MakeBitmap(2, 1, {{255, 0, 0, 255}, {0, 0, 0, 0}})));
    // With that argument but every pixel opaque, there is no mask either.
    EXPECT_FALSE(ExtractSoftMask(MakeBitmap(1, 1, {{255, 0, 0, 255}}, true)));
    // With the argument and some alpha below 255, the mask holds one alpha byte per pixel in row
    // order.
    EXPECT_EQ(ExtractSoftMask(MakeBitmap(2, 2, {{255, 0, 0, 255}, {0, 0, 0, 0}, {9, 0, 0, 9}, {1, 1, 1, 255}}, true)),
              std::string("\xFF\x00\x09\xFF", 4));
}

// ---- a picture view's image as PDF tools see it ----

constexpr long double kPageWidth = 200, kPageHeight = 100; // report pixels: 150 x 75 points

// One rasterised view: its JPEG bytes, its alpha bytes when the drawing left transparency, and the
// plan whose pixel size both share.
struct ViewImage {
    std::string Jpeg;
    std::optional<std::string> Mask;
    TRasterPlan Plan;
};

// Plans at scale 1 with no margin on the 200 × 100 test page and maps the view to device pixels
// through the plan's offset. With aspect ratio off, the picture is stretched over the whole view.
// The same bitmap is then both JPEG-encoded and searched for a mask.
ViewImage RasterisePictureView(const TBitmap32& picture, const TReportRect& view)
{
    const TRasterPlan plan = PlanRaster(view, view, {0, 0, kPageWidth, kPageHeight}, 1, 0);
    TBitmap32 bitmap(plan.PixelWidth, plan.PixelHeight);
    TBitmapCanvas canvas(bitmap);
    const TDeviceRect r = ViewDeviceRect(view.Left, view.Top, view.Width, view.Height, plan.Scale, plan.Scale,
                                         plan.OffsetX, plan.OffsetY);
    TPictureViewLook look;
    look.KeepAspectRatio = false;
    DrawPictureView(canvas, r, plan.Scale, plan.Scale, picture, look);
    return {EncodeJpeg(bitmap, kViewJpegQuality), ExtractSoftMask(bitmap), plan};
}

// Whitespace-separated words of a text.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST(ViewImages, OpaqueAndTranslucentPicturesComeOutAsJpegWithSoftMaskInAProtectedDocument)
{
    // Left to right: opaque red, red at half cover (premultiplied), nothing.
    const TBitmap32 picture = MakeBitmap(3, 1, {{255, 0, 0, 255}, {128, 0, 0, 128}, {0, 0, 0, 0}}, true);
    // The 30 × 15 view becomes a 31 × 16 bitmap, the size pdfimages must report for the first
    // image.
    const ViewImage opaque = RasterisePictureView(MakeBitmap(1, 1, {{0, 255, 0, 255}}), {10, 10, 30, 15});
    const ViewImage layered = RasterisePictureView(picture, {50, 25, 120, 50});
    EXPECT_FALSE(opaque.Mask);
    ASSERT_TRUE(layered.Mask);
    // One mask byte per bitmap pixel: 121 × 51.
    EXPECT_EQ(layered.Mask->size(), 121u * 51u);
    EXPECT_EQ(DecodeJpeg(layered.Jpeg).Width(), 121);

    const std::string fileId(16, '\x5A');
    // The document is encrypted; pdfimages and pdftoppm below open it with the user password u.
    TPdfSecurity security({"u", "o", 15}, fileId);
    test::TinyPdf pdf;
    pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The MediaBox is the test page in points: 200 × 0.75 = 150 by 100 × 0.75 = 75.
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 150 75] /Contents 4 0 R"
            " /Resources << /XObject << /Im0 5 0 R /Im1 7 0 R >> >> >>");
    // Blue page, then each image over its area: Width x 0.75 by Height x 0.75 points.
    const std::string content = "0 0 1 rg 0 0 150 75 re f\n"
                                "q\n22.5 0 0 11.25 7.5 56.25 cm\n/Im0 Do\nQ\n"
                                "q\n90 0 0 37.5 37.5 18.75 cm\n/Im1 Do\nQ\n";
    // The cm matrices turn the report's top-down y around. View {10, 10, 30, 15} becomes 22.5 ×
    // 11.25 points at x 7.5, y 75 − (10 + 15) × 0.75 = 56.25. View {50, 25, 120, 50} becomes 90 ×
    // 37.5 at x 37.5, y 75 − 75 × 0.75 = 18.75. Each stream is encrypted under its own object
    // number, here 4.
    pdf.AddStream("", security.EncryptStream(content, 4));
    // Writes the next object as a DCT image sized from the plan, naming mask object mask when it
    // is non-zero. The stream is encrypted under the number that object receives.
    const auto image = [&](const ViewImage& v, int mask) {
        const int n = pdf.Next();
        pdf.AddStream("/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"
                      " /Width " +
                          std::to_string(v.Plan.PixelWidth) + " /Height " + std::to_string(v.Plan.PixelHeight) +
                          (mask ? " /SMask " + std::to_string(mask) + " 0 R" : ""),
                      security.EncryptStream(v.Jpeg, static_cast<std::uint32_t>(n)));
    };
    // Object 5, /Im0, with no mask.
    image(opaque, 0);
    // Object 6, the layered picture's mask. /Matte 0 0 0 tells readers the colours were
    // premultiplied against black, as the picture's are.
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 121 /Height 51 /ColorSpace /DeviceGray/Matte[ 0 0 0]"
                  " /BitsPerComponent 8 /Interpolate false",
                  security.EncryptStream(*layered.Mask, 6));
    // Object 7, /Im1, linked to mask object 6.
    image(layered, 6);
    test::TempFolder dir("orvanta-images");
    std::ofstream(dir.Path() / "doc.pdf", std::ios::binary) << pdf.Finish(fileId, 0, &security);

    // -upw supplies the user password so the encrypted file can be read.
    const auto list = test::RunProcess("/usr/bin/pdfimages", {"-list", "-upw", "u", "doc.pdf"}, dir.Path());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> words = Words(list.out);
    const auto row = [&](std::size_t i) {   // type, width, height, colour, components, bits, encoding of image i
        const std::size_t at = 17 + 16 * i; // past the heading and its rule, 16 words a row
        // Words 2 to 8 of a row skip the page and image numbers. A short listing gives an empty
        // row, so the comparison fails instead of reading past the end.
        return words.size() >= at + 16 ? std::vector<std::string>(words.begin() + at + 2, words.begin() + at + 9)
                                       : std::vector<std::string>{};
    };
    EXPECT_EQ(row(0), (std::vector<std::string>{"image", "31", "16", "rgb", "3", "8", "jpeg"})) << list.out;
    EXPECT_EQ(row(1), (std::vector<std::string>{"image", "121", "51", "rgb", "3", "8", "jpeg"})) << list.out;
    // The mask is listed after the image that uses it, with one gray component.
    EXPECT_EQ(row(2), (std::vector<std::string>{"smask", "121", "51", "gray", "1", "8", "image"})) << list.out;

    // Rendered at 96 dots per inch, one report pixel to one device pixel.
    const auto render =
        test::RunProcess("/usr/bin/pdftoppm", {"-r", "96", "-png", "-upw", "u", "doc.pdf", "page"}, dir.Path());
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const TBitmap32 page = DecodePng(test::ReadFileBytes(dir.Path() / "page-1.png"));
    // 150 points at 96/72 is 200 pixels, the test page's width in report pixels.
    ASSERT_EQ(page.Width(), 200);
    const auto near = [&](int x, int y, TRGBA want) {
        const TRGBA got = page.Pixel(x, y);
        // Up to 15 either way per channel is accepted, for JPEG loss.
        return std::abs(got.R - want.R) < 16 && std::abs(got.G - want.G) < 16 && std::abs(got.B - want.B) < 16;
    };
    EXPECT_TRUE(near(25, 17, {0, 255, 0, 255}));    // the opaque picture
    // x 65 falls in the first third (50 to 90) of the 120-wide view, over the opaque red pixel.
    EXPECT_TRUE(near(65, 50, {255, 0, 0, 255}));    // opaque red
    // x 110 is in the middle third: red at half cover over blue leaves blue at 255 × (1 − 128/255)
    // ≈ 127.
    EXPECT_TRUE(near(110, 50, {128, 0, 127, 255})); // half red over the blue page
    // x 155 is in the last third, which is fully transparent.
    EXPECT_TRUE(near(155, 50, {0, 0, 255, 255}));   // nothing drawn: the page shows
    // A point outside both views.
    EXPECT_TRUE(near(5, 95, {0, 0, 255, 255}));
}

} // namespace
} // namespace orv
