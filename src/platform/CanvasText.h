// Text drawn onto a bitmap canvas through the font engine: one line in an
// installed face, anti-aliased, turned by a multiple of 90 degrees. Views
// that are written into documents as images (a barcode's digits) need it.
#pragma once

#include "platform/Canvas.h"

#include <string>
#include <string_view>

namespace orv {

struct TCanvasFont {
    std::string FilePath;
    int FaceIndex = 0;
    long double PixelSize = 12; // the em in device pixels
    TColor Color = 0;
};

// Draws Text with its cell's corner at (Left, Top) in device pixels: the
// top-left corner before the turn, Angle degrees counter-clockwise (0, 90,
// 180 or 270; others are taken as 0). Fails with an Exception when the face
// cannot be read.
void DrawCanvasText(TBitmapCanvas& canvas, const TCanvasFont& font, std::u16string_view text, long double left,
                    long double top, int angle);

} // namespace orv
