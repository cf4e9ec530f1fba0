// How a gradient view paints its blend on a bitmap canvas.
#pragma once

#include "model/Fill.h"
#include "platform/Canvas.h"

namespace orv {

// Colour I of N steps from Begin towards End, channel by channel.
TColor GradientStep(TColor begin, TColor end, int i, int n);

// Fills Rect with the blend from Begin to End in Style. Equal colours give a
// plain fill; a centre style on a rectangle too narrow to have a centre
// fills it in the begin colour.
void DrawGradient(TBitmapCanvas& canvas, const TDeviceRect& rect, TColor begin, TColor end, TfrxGradientStyle style);

// Makes the PDF writer draw gradient views as images of their blend.
void RegisterGradientDrawing();

} // namespace orv
