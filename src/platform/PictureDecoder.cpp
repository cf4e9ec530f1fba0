/*
 * Accepts only the listed graphic classes, then picks the decoder by the data's leading bytes, not
 * by the class. So a TBitmap entry holding PNG data decodes as PNG.
 */
#include "platform/PictureDecoder.h"

#include "platform/BmpReader.h"
#include "platform/Exception.h"
#include "platform/JpegCodec.h"
#include "platform/PictureMessages.h"
#include "platform/PngReader.h"

#include <array>

namespace orv {
namespace {

constexpr std::array<std::string_view, 3> kDecodedClasses = {"TJPEGImage", "TBitmap", "TPNGObject"};

struct TPictureFormat {
    std::string_view Signature;
    TBitmap32 (*Decode)(std::string_view);
};

constexpr std::array<TPictureFormat, 3> kFormats = {{
    {"\xFF\xD8\xFF", DecodeJpeg},
    {"\x89PNG\r\n\x1A\n", DecodePng},
    {"BM", DecodeBmp},
}};

} // namespace

TBitmap32 DecodePicture(std::string_view graphicClass, std::string_view bytes)
{
    bool decoded = false;
    // Names must match exactly, case included.
    for (std::string_view c : kDecodedClasses)
        decoded = decoded || c == graphicClass;
    if (!decoded)
        throw Exception(picmsg::Compose(picmsg::UnsupportedClass, {graphicClass}));
    for (const TPictureFormat& f : kFormats)
        if (bytes.starts_with(f.Signature))
            return f.Decode(bytes);
    // Empty data, or data matching no signature, ends here.
    throw Exception(picmsg::Compose(picmsg::NotAPicture, {graphicClass}));
}

} // namespace orv
