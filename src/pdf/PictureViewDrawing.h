// How a picture view draws its picture on a canvas: stretched into the view,
// keeping the aspect ratio, centred, or at its own size clipped to the view.
#pragma once

#include "model/Picture.h"
#include "platform/Canvas.h"

#include <string>

namespace orv {

// The settings of a picture view that decide how its picture is drawn.
struct TPictureViewLook {
    bool Stretched = true;
    bool KeepAspectRatio = true;
    bool Center = false;
    bool Transparent = false;
    TColor TransparentColor = 16777215;
    bool HightQuality = false;
};

// The rectangle of a view in device pixels: each edge scaled, offset and
// rounded (halves to even), so that views that touch stay touching.
TDeviceRect ViewDeviceRect(long double left, long double top, long double width, long double height, long double scaleX,
                           long double scaleY, long double offsetX, long double offsetY);

// Draws Picture for a view whose rectangle on the canvas is View. Stretched:
// into View, or with KeepAspectRatio into the largest part of it with the
// picture's proportions, at its top left or, with Center, in its middle.
// Not stretched: at the picture's own size times the scale, at View's top
// left or centred, clipped to View. An empty picture draws nothing.
void DrawPictureView(TBitmapCanvas& canvas, const TDeviceRect& view, long double scaleX, long double scaleY,
                     const TBitmap32& picture, const TPictureViewLook& look);

// Decodes the model's picture and draws it as above. A picture that cannot
// be decoded leaves the view blank; the result is then the text for the
// report's errors, otherwise empty.
std::string DrawPictureView(TBitmapCanvas& canvas, const TDeviceRect& view, long double scaleX, long double scaleY,
                            const TPicture& picture, const TPictureViewLook& look);

} // namespace orv
