// The pieces of turning a view without a vector form into an image of the
// PDF: the area and resolution of its bitmap, the JPEG quality, and the
// soft mask of what the drawing left transparent.
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

inline constexpr int kBarcodeJpegQuality = 95;
inline constexpr int kViewJpegQuality = 90;

// The most device pixels one view's bitmap may have (64 MiB of pixels; a
// whole A4 page at 288 dots per inch needs 8.1 million). A view that would
// need more is drawn at a lower scale, so that no template size can ask for
// gigabytes.
inline constexpr std::int64_t kMaxRasterPixels = 16'777'216;

// A rectangle in report pixels.
struct TReportRect {
    long double Left = 0;
    long double Top = 0;
    long double Width = 0;
    long double Height = 0;
};

// Where and how finely a view is rasterised.
struct TRasterPlan {
    // The part of the view's drawing bounds that lies on the page, in report
    // pixels: the image is placed over this rectangle.
    TReportRect Area;
    // Device pixels per report pixel: the requested scale, or less when the
    // bitmap would have exceeded kMaxRasterPixels or the JPEG side limit.
    long double Scale = 1;
    bool Reduced = false;
    // The bitmap's size; 0 x 0 when nothing of the view lies on the page.
    int PixelWidth = 0;
    int PixelHeight = 0;
    // The offsets to give the view's drawing routine, with Scale in both directions.
    int OffsetX = 0;
    int OffsetY = 0;

    bool Empty() const { return PixelWidth == 0 || PixelHeight == 0; }
};

// View: AbsLeft, AbsTop, Width and Height of the view. Bounds: what its
// drawing actually paints (wider than the view for a barcode whose text
// overhangs), centred on the view or flush with the side it shares with it.
// Page: the page's rectangle in the same coordinates; whatever lies outside
// it is left out of the bitmap. Scale and Margin: the view kind's device
// pixels per report pixel and left margin in device pixels.
TRasterPlan PlanRaster(const TReportRect& view, const TReportRect& bounds, const TReportRect& page, long double scale,
                       int margin);

// The soft mask of a rasterised view: the alpha byte of every pixel, rows
// from the top. None when the drawing left nothing transparent: a bitmap
// without HasAlpha, or one whose every pixel is opaque.
std::optional<std::string> ExtractSoftMask(const TBitmap32& bitmap);

} // namespace orv
