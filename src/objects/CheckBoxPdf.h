// How check boxes are drawn into PDF pages.
#pragma once

namespace orv {

// Makes the PDF writer draw check boxes with their own vector routine.
void RegisterCheckBoxDrawing();

} // namespace orv
