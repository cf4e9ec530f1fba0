// PNG pictures decoded through libpng into a 32-bit bitmap.
#pragma once

#include "platform/Bitmap.h"

#include <string_view>

namespace orv {

// Any colour type and bit depth, interlaced or not; transparency (an alpha
// channel or a tRNS chunk) gives the bitmap HasAlpha when some pixel is not
// opaque. Fails with the picture's message for damaged or cut data.
TBitmap32 DecodePng(std::string_view bytes);

} // namespace orv
