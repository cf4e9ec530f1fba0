// How the PDF writer draws a view that has no vector form: per view class,
// the resolution, margin and JPEG quality of its image, what its drawing
// covers and the routine that draws its content. Picture views are known
// here; object kinds above the writer register their own. A view of a class
// nobody registered is drawn as a placeholder: its fill, then its frame.
#pragma once

#include "model/Fill.h"
#include "pdf/RasterImage.h"
#include "platform/Canvas.h"

#include <functional>
#include <string>

namespace orv {

class TClassInfo;
class TfrxView;

struct TViewRaster {
    // Device pixels per report pixel, and the left margin in device pixels,
    // when the document is not optimised for print.
    long double Scale = 1;
    int Margin = 0;
    int Quality = kViewJpegQuality;
    // What the drawing covers in report pixels; unset: the view's rectangle.
    std::function<TReportRect(TfrxView&)> Bounds;
    // Draws the view's content over its fill, View being the view's
    // rectangle on the canvas. The result is the text for the report's
    // errors when the content could not be drawn, otherwise empty.
    std::function<std::string(TfrxView&, TBitmapCanvas&, const TDeviceRect& view, long double scale)> Draw;
    // What the drawing depends on besides the view's fill and its place on
    // the bitmap, so that a view drawn the same way again (a logo on every
    // page) reuses the first image without drawing it again. Unset: drawn
    // every time.
    std::function<std::string(TfrxView&)> Key;
};

// Views of Class and its descendants are drawn with Raster; where two
// registrations fit a view, the later one wins.
void RegisterViewRaster(const TClassInfo& cls, TViewRaster raster);

// Whether a brush paints hatch lines rather than a plain colour or nothing.
bool Hatched(TBrushStyle style);

// The latest registration that fits the view, or the placeholder.
const TViewRaster& ViewRasterFor(const TfrxView& view);

} // namespace orv
