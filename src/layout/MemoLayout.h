// A memo through the text layout: its text rectangle, the layout set up with
// its font, options and text, and the height and width it needs. The PDF
// page content and the band engine both go through here, so that a memo is
// drawn in the rectangle and at the line step it was sized for.
#pragma once

#include "layout/DrawText.h"
#include "model/Views.h"

namespace orv {

// The side of the square rectangle a memo is measured in when its width
// follows its text.
inline constexpr int UnboundedTextSize = 10000;

// The memo's text rectangle when its top left corner lies at (x, y): inside
// the frame lines it has and the gaps. Its size depends on the memo's Width
// and Height only, never on where the memo lies, so the same text wraps the
// same way in the band and on the page.
TLayoutRect MemoTextRect(const TfrxCustomMemoView& memo, long double x, long double y, long double scaleX = 1,
                         long double scaleY = 1);

// Sets the layout up for the memo (font, switches, spacing, the frame) and
// lays its text out. The caller holds the layout's lock. A font family that
// is not installed is named once in the owner report's errors.
void LoadMemo(TfrxDrawText& layout, const TfrxCustomMemoView& memo, const TLayoutRect& frame);

// The memo's needed height and width in whole report pixels.
long double MemoCalcHeight(TfrxDrawText& layout, const TfrxCustomMemoView& memo);
long double MemoCalcWidth(TfrxDrawText& layout, const TfrxCustomMemoView& memo);

// The memo's text laid out in its own rectangle and cut after the last line
// that fits.
TfrxMemoSplit SplitMemo(TfrxDrawText& layout, const TfrxCustomMemoView& memo);

} // namespace orv
