/*
 * Places a picture view's picture on a bitmap canvas and rounds view rectangles to device pixels.
 * The stretched path fits the picture into StretchedRect's rectangle; the other sizes it by the
 * scale and clips it to the view; the TPicture overload decodes first and turns a decoding
 * Exception into returned text.
 */
#include "pdf/PictureViewDrawing.h"

#include "platform/Exception.h"
#include "platform/PictureDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orv {
namespace {

// Halves to even, kept inside the range of int.
int Round(long double value)
{
    return static_cast<int>(
        std::clamp(std::nearbyint(value), static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX)));
}

TDeviceRect Offset(TDeviceRect r, int dx, int dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TDeviceRect StretchedRect(const TDeviceRect& view, const TBitmap32& picture, const TPictureViewLook& look)
{
    TDeviceRect r = view;
    const int dx = view.Width(), dy = view.Height();
    if (look.KeepAspectRatio) {
        const long double kx = static_cast<long double>(dx) / picture.Width();
        const long double ky = static_cast<long double>(dy) / picture.Height();
        // ky > kx means the width binds: a 200×100 picture in a 100×100 view gives kx 0.5 and ky
        // 1, so the rectangle becomes 100×50, and Center moves it down 25.
        if (ky > kx)
            r.Bottom = r.Top + Round(picture.Height() * kx);
        else
            r.Right = r.Left + Round(picture.Width() * ky);
        if (look.Center)
            r = Offset(r, (dx - r.Width()) / 2, (dy - r.Height()) / 2);
    }
    return r;
}

} // namespace

TDeviceRect ViewDeviceRect(long double left, long double top, long double width, long double height, long double scaleX,
                           long double scaleY, long double offsetX, long double offsetY)
{
    // Edges are rounded, not widths: left 10, width 5.3 at scale 2 gives 20 and round(30.6) = 31.
    return {Round(left * scaleX + offsetX), Round(top * scaleY + offsetY), Round((left + width) * scaleX + offsetX),
            Round((top + height) * scaleY + offsetY)};
}

void DrawPictureView(TBitmapCanvas& canvas, const TDeviceRect& view, long double scaleX, long double scaleY,
                     const TBitmap32& picture, const TPictureViewLook& look)
{
    if (picture.Empty())
        return;
    const TPictureDrawing how{look.Transparent, look.TransparentColor, look.HightQuality};
    if (look.Stretched) {
        canvas.DrawPicture(StretchedRect(view, picture, look), picture, how);
        return;
    }
    const int w = Round(picture.Width() * scaleX), h = Round(picture.Height() * scaleY);
    TDeviceRect r = view;
    if (look.Center)
        r = Offset(r, (view.Width() - w) / 2, (view.Height() - h) / 2);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    // The clip must live until DrawPicture returns.
    TCanvasClip clip(canvas, view);
    canvas.DrawPicture(r, picture, how);
}

std::string DrawPictureView(TBitmapCanvas& canvas, const TDeviceRect& view, long double scaleX, long double scaleY,
                            const TPicture& picture, const TPictureViewLook& look)
{
    if (picture.Empty())
        return {};
    try {
        DrawPictureView(canvas, view, scaleX, scaleY, DecodePicture(picture.GraphicClass(), picture.Bytes()), look);
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace orv
