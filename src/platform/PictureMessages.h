// The texts that say why a picture cannot be drawn. They end up in the
// report's errors, so each names the picture's class or format and the reason.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orv::picmsg {

// Completed with the picture's class name.
inline constexpr const char* UnsupportedClass =
    "Pictures of class %s cannot be drawn; only JPEG, BMP and PNG pictures are decoded";
inline constexpr const char* NotAPicture = "The %s picture holds no JPEG, BMP or PNG data";
// Completed with the format (JPEG, BMP, PNG) and one of the reasons below or the decoder's own.
inline constexpr const char* Damaged = "Damaged %s picture: %s";
// Completed with the width, the height and kMaxBitmapPixels.
inline constexpr const char* TooLarge = "A picture of %s x %s pixels is above the limit of %s pixels";
// Completed with the width and the height.
inline constexpr const char* NegativeSize = "A bitmap cannot be %s x %s pixels";

// Reasons of the BMP reader.
inline constexpr const char* BmpSignature = "the data do not begin with \"BM\"";
inline constexpr const char* BmpTruncated = "the data end before the picture does";
inline constexpr const char* BmpHeaderSize = "unknown header size %s";
inline constexpr const char* BmpBitCount = "%s bits per pixel are not supported";
inline constexpr const char* BmpCompression = "compression method %s is not supported";
inline constexpr const char* BmpSize = "invalid size %s x %s";
inline constexpr const char* BmpRunOutside = "a compressed run reaches outside the picture";
// Reasons of the PNG and JPEG readers besides the libraries' own.
inline constexpr const char* DataEnd = "the data end before the picture does";

// Compressing a rasterised view.
inline constexpr const char* JpegSize = "An image of %s x %s pixels cannot be stored as JPEG";
inline constexpr const char* JpegEncode = "The image cannot be compressed as JPEG: %s";

// A view whose image was drawn at a lower resolution to stay within the raster
// limit; completed with the view's name and the limit in pixels.
inline constexpr const char* RasterReduced =
    "%s is drawn at a lower resolution: at full resolution its image would exceed %s pixels";

// Fills the "%s" of Template with Args in order; an argument is never
// searched for further "%s".
inline std::string Compose(std::string_view messageTemplate, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto arg = args.begin();
    std::size_t pos = 0;
    for (std::size_t at; (at = messageTemplate.find("%s", pos)) != std::string_view::npos; pos = at + 2) {
        out.append(messageTemplate.substr(pos, at - pos));
        if (arg != args.end())
            out.append(*arg++);
    }
    out.append(messageTemplate.substr(pos));
    return out;
}

} // namespace orv::picmsg
