// A canvas over a 32-bit bitmap: fills rectangles with a solid or hatched
// brush and lays pictures into rectangles, inside a clipping rectangle.
#pragma once

#include "platform/Bitmap.h"
#include "platform/SystemColors.h"

namespace orv {

// In the order of the report model's brush styles, so that one converts to
// the other by its number.
enum class TCanvasBrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct TCanvasBrush {
    TColor Color = 16777215;
    TCanvasBrushStyle Style = TCanvasBrushStyle::Solid;
};

// How a picture is laid into its rectangle.
struct TPictureDrawing {
    // Pixels of TransparentColor are left unpainted.
    bool Transparent = false;
    TColor TransparentColor = 16777215;
    // Each device pixel averages the picture pixels it covers, instead of
    // taking the one under its centre.
    bool Smooth = false;
};

class TBitmapCanvas {
public:
    explicit TBitmapCanvas(TBitmap32& bitmap) : FBitmap(bitmap), FClip(bitmap.Bounds()) {}

    TBitmap32& Bitmap() const { return FBitmap; }
    const TDeviceRect& ClipRect() const { return FClip; }
    // Always kept inside the bitmap.
    void SetClipRect(const TDeviceRect& rect) { FClip = IntersectRect(rect, FBitmap.Bounds()); }

    // Paints Rect with Brush. A hatched brush paints only its lines, one
    // device pixel wide on an 8-pixel grid fixed to the bitmap's corner.
    void FillRect(const TDeviceRect& rect);
    // Scales Picture into Dest. Opaque pixels replace what is there,
    // translucent ones are laid over it; a picture with alpha gives the
    // bitmap HasAlpha.
    void DrawPicture(const TDeviceRect& dest, const TBitmap32& picture, const TPictureDrawing& how = {});

    TCanvasBrush Brush;

private:
    TBitmap32& FBitmap;
    TDeviceRect FClip;
};

// Narrows the canvas's clipping rectangle for its own life and gives the
// previous one back at the end.
class TCanvasClip {
public:
    TCanvasClip(TBitmapCanvas& canvas, const TDeviceRect& rect) : FCanvas(canvas), FSaved(canvas.ClipRect())
    {
        canvas.SetClipRect(IntersectRect(FSaved, rect));
    }
    ~TCanvasClip() { FCanvas.SetClipRect(FSaved); }
    TCanvasClip(const TCanvasClip&) = delete;
    TCanvasClip& operator=(const TCanvasClip&) = delete;

private:
    TBitmapCanvas& FCanvas;
    TDeviceRect FSaved;
};

// The opaque pixel of a colour (system colours resolved).
TRGBA OpaquePixel(TColor color);

} // namespace orv
