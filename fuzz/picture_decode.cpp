// A picture view's data from any bytes: the first byte picks the picture's
// class, the rest is its data. Decoded and drawn into a small view, or a
// clear message for the report's errors.
#include "FuzzSupport.h"
#include "model/Picture.h"
#include "pdf/PictureViewDrawing.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::array<const char*, 4> kClasses = {"TJPEGImage", "TBitmap", "TPNGObject", "TIcon"};
    if (size == 0)
        return 0;
    orv::TPicture picture;
    const std::string_view bytes = orv::fuzz::Text(data + 1, size - 1);
    picture.LoadData(std::string(1, static_cast<char>(std::string_view(kClasses[data[0] % kClasses.size()]).size())) +
                     kClasses[data[0] % kClasses.size()] + std::string(bytes));
    orv::TBitmap32 bitmap(64, 48);
    orv::TBitmapCanvas canvas(bitmap);
    orv::DrawPictureView(canvas, {2, 2, 60, 40}, 1, 1, picture, {});
    return 0;
}
