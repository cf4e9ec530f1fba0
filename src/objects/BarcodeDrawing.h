// What a barcode looks like, independent of any device: filled rectangles
// and text pieces in the units of the rectangle it was drawn into (report
// pixels on the page for a barcode view), for a raster canvas and a vector
// writer alike.
#pragma once

#include "model/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// An axis-aligned rectangle; Right and Bottom lie outside it.
struct TBarcodeBox {
    long double Left = 0;
    long double Top = 0;
    long double Right = 0;
    long double Bottom = 0;

    long double Width() const { return Right - Left; }
    long double Height() const { return Bottom - Top; }
    bool operator==(const TBarcodeBox&) const = default;
};

// A rectangle filled with one colour, without outline.
struct TBarcodeRect {
    TBarcodeBox Box;
    TColor Color = 0;
};

struct TBarcodeFont {
    std::string Name;
    long double Size = 0; // points, already scaled to the drawing
    TFontStyles Style;
    TColor Color = 0;
};

// One piece of text, turned by Angle (degrees counter-clockwise: 0, 90, 180
// or 270). Box is the text's cell as it stands on the page, already turned;
// the text begins at Origin, the cell's top-left corner before the turn, and
// runs along the cell. BackColor fills Box first unless it is clTransparent.
// With WordWrap the text (a message, never turned) is broken into lines that
// fit Box's width; otherwise it is one line.
struct TBarcodeText {
    std::string Text; // Windows-1252
    TBarcodeBox Box;
    int Angle = 0;
    TBarcodeFont Font;
    TColor BackColor = 0;
    bool WordWrap = false;

    struct TPoint {
        long double X = 0;
        long double Y = 0;
    };
    // The corner of Box where the text begins: (Left, Top) at 0, (Left,
    // Bottom) at 90, (Right, Bottom) at 180, (Right, Top) at 270.
    TPoint Origin() const;
};

// Draw Rects in order, then Texts in order.
struct TBarcodeDrawing {
    std::vector<TBarcodeRect> Rects;
    std::vector<TBarcodeText> Texts;
};

// How large text comes out in a font, in pixels at 96 per inch; supplied by
// whoever has the font services (the text layout).
class TBarcodeTextMetrics {
public:
    virtual ~TBarcodeTextMetrics() = default;
    virtual long double TextWidth(const TFont& font, std::string_view text) const = 0;
    // The height of a line: ascent plus descent.
    virtual long double TextHeight(const TFont& font) const = 0;
};

} // namespace orv
