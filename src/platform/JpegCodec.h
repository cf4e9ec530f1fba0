// JPEG through libjpeg: decoding JPEG pictures into a 32-bit bitmap, and the
// baseline encoder that turns a rasterised view into JPEG bytes.
#pragma once

#include "platform/Bitmap.h"

#include <string>
#include <string_view>

namespace orv {

// Greyscale, YCbCr/RGB and CMYK/YCCK pictures, baseline or progressive; the
// result is opaque. Fails with the picture's message for damaged data; data
// cut short decode as far as they go, the rest grey, as viewers show them.
TBitmap32 DecodeJpeg(std::string_view bytes);

// Baseline JPEG of the bitmap's colour channels (three RGB components, the
// library's standard Huffman tables, quality 1 to 100); alpha is left out.
// Fails for an empty bitmap or one wider or higher than kMaxJpegSide.
std::string EncodeJpeg(const TBitmap32& bitmap, int quality);

// The largest side the JPEG format can describe.
inline constexpr int kMaxJpegSide = 65500;

} // namespace orv
