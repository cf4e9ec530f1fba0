/*
 * Picks the corner of a turned text cell where its text starts.
 */
#include "objects/BarcodeDrawing.h"

namespace orv {

TBarcodeText::TPoint TBarcodeText::Origin() const
{
    // -90 normalises to 270; any angle off the quarter turns uses the top-left corner.
    switch (((Angle % 360) + 360) % 360) {
    case 90:
        return {Box.Left, Box.Bottom};
    case 180:
        return {Box.Right, Box.Bottom};
    case 270:
        return {Box.Right, Box.Top};
    default:
        return {Box.Left, Box.Top};
    }
}

} // namespace orv
