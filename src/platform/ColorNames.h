// Colours by their platform names ("clRed", "clBtnFace"): the named colour
// constants and the system colours.
#pragma once

#include "platform/SystemColors.h"

#include <string_view>

namespace orv {

// Letter case is ignored; false when the name is not a colour.
bool ColorByName(std::string_view name, TColor& color);

} // namespace orv
