// Pictures as the report model stores them (a graphic class name and the
// graphic's file bytes) decoded into 32-bit bitmaps.
#pragma once

#include "platform/Bitmap.h"

#include <string_view>

namespace orv {

// Decodes the data of a JPEG, bitmap or PNG picture class by the file format
// the bytes begin with. Fails with the text for the report's errors: a class
// whose pictures are not decoded here (metafiles, icons, GIF and any other),
// data of no known format, a damaged picture, one above kMaxBitmapPixels.
TBitmap32 DecodePicture(std::string_view graphicClass, std::string_view bytes);

} // namespace orv
