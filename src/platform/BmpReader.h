// Our own reader of BMP files (the data of bitmap pictures): every header,
// palette and pixel access is checked against the data's end.
#pragma once

#include "platform/Bitmap.h"

#include <string_view>

namespace orv {

// Headers of 12 (OS/2), 40, 52, 56, 108 and 124 bytes; 1, 4 and 8 bits per
// pixel with a palette (also run-length coded with 8 and 4 bits), 16 and 32
// bits with or without bit fields, 24 bits; bottom-up and top-down. A 32-bit
// picture keeps its alpha only when its bit fields name an alpha channel and
// some pixel uses it. Fails with the picture's message for anything else.
TBitmap32 DecodeBmp(std::string_view bytes);

} // namespace orv
