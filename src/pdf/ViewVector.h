// Views that the PDF writer draws with operators of their own kind (a check
// box's mark, a barcode's bars and digits), registered by the object kinds
// above the writer. The writer hands such a routine a painter for the page.
#pragma once

#include "model/Font.h"

#include <functional>
#include <string>
#include <string_view>

namespace orv {

class TClassInfo;
class TfrxView;

// A font for text that a routine places itself.
struct TPdfTextFont {
    std::string Name;
    long double Size = 10; // points
    TFontStyles Style;
    TColor Color = 0;
};

// What a view's own routine may do on a PDF page.
class TPdfVectorPainter {
public:
    virtual ~TPdfVectorPainter() = default;
    // One line of content operators.
    virtual void Line(std::string_view text) = 0;
    // Report pixels to page points.
    virtual long double ToPageX(long double x) const = 0;
    virtual long double ToPageY(long double y) const = 0;
    // A colour's operand text ("0 0 0", "1.00 0.50 0.00").
    virtual std::string ColorText(TColor color) = 0;
    // One line of Windows-1252 text in Font, its cell's top-left corner at
    // (Left, Top) in report pixels, turned by Angle degrees counter-clockwise
    // around that corner.
    virtual void Text(const TPdfTextFont& font, std::string_view text, long double left, long double top,
                      int angle) = 0;
};

using TViewVector = std::function<void(TfrxView&, TPdfVectorPainter&)>;

// Whether the routine is the only way the writer draws the class, or one it
// takes on request (the exporter's VectorBarcodes) instead of an image.
enum class TVectorUse { Always, OnRequest };

// Views of Class and its descendants are drawn by Routine; a later
// registration for the same class replaces the earlier one.
void RegisterViewVector(const TClassInfo& cls, TViewVector routine, TVectorUse use = TVectorUse::Always);

// The routine registered for the view's class or its nearest ancestor, or
// none; a routine taken on request only when Requested.
const TViewVector* ViewVectorFor(const TfrxView& view, bool requested);

} // namespace orv
