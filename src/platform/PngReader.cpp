#include "platform/PngReader.h"

#include "platform/Exception.h"
#include "platform/PictureMessages.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace orv {
namespace {

// What libpng's callbacks share: the data being read and the first error.
struct TPngSource {
    std::string_view Data;
    std::size_t Pos = 0;
    std::string Error;
};

void OnError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<TPngSource*>(png_get_error_ptr(png));
    if (source->Error.empty())
        source->Error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (count > source->Data.size() - source->Pos)
        png_error(png, picmsg::DataEnd);
    std::memcpy(out, source->Data.data() + source->Pos, count);
    source->Pos += count;
}

// Frees libpng's read structures on every way out.
class TPngReadStruct {
public:
    explicit TPngReadStruct(TPngSource& source)
        : FPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning))
    {
        if (FPng)
            FInfo = png_create_info_struct(FPng);
        if (!FPng || !FInfo)
            throw std::bad_alloc();
        png_set_read_fn(FPng, &source, OnRead);
    }
    ~TPngReadStruct() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TPngReadStruct(const TPngReadStruct&) = delete;
    TPngReadStruct& operator=(const TPngReadStruct&) = delete;
    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

private:
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

// Asks libpng for 8-bit RGBA rows whatever the stored form.
void SetRgbaTransforms(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The libpng part, kept apart because its errors come back through longjmp:
// nothing here has a destructor that a jump could skip. Returns false with
// the source's Error set, or when the picture is larger than the bitmap
// limit (Error then empty and Size the claimed size).
bool ReadPngRows(const TPngReadStruct& read, TBitmap32& bitmap, std::vector<png_bytep>& rows, png_uint_32 size[2])
{
    png_structp png = read.Png();
    png_infop info = read.Info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    size[0] = png_get_image_width(png, info);
    size[1] = png_get_image_height(png, info);
    if (size[0] != 0 && static_cast<std::int64_t>(size[1]) > kMaxBitmapPixels / static_cast<std::int64_t>(size[0]))
        return false;
    SetRgbaTransforms(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(size[0]) * 4)
        png_error(png, "unexpected row size");
    bitmap = TBitmap32(static_cast<int>(size[0]), static_cast<int>(size[1]));
    rows.resize(size[1]);
    for (png_uint_32 y = 0; y < size[1]; ++y)
        rows[y] = reinterpret_cast<png_bytep>(bitmap.ScanLine(static_cast<int>(y)));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Straight colours to premultiplied ones; HasAlpha when a pixel is not opaque.
void Premultiply(TBitmap32& bitmap)
{
    bool translucent = false;
    for (int y = 0; y < bitmap.Height(); ++y) {
        TRGBA* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            TRGBA& p = row[x];
            if (p.A == 255)
                continue;
            translucent = true;
            p.R = static_cast<std::uint8_t>((p.R * p.A + 127) / 255);
            p.G = static_cast<std::uint8_t>((p.G * p.A + 127) / 255);
            p.B = static_cast<std::uint8_t>((p.B * p.A + 127) / 255);
        }
    }
    bitmap.SetHasAlpha(translucent);
}

} // namespace

TBitmap32 DecodePng(std::string_view bytes)
{
    TPngSource source;
    source.Data = bytes;
    TPngReadStruct read(source);
    TBitmap32 bitmap;
    std::vector<png_bytep> rows;
    png_uint_32 size[2] = {0, 0};
    if (!ReadPngRows(read, bitmap, rows, size)) {
        if (source.Error.empty())
            CheckBitmapSize(size[0], size[1]);
        throw Exception(picmsg::Compose(picmsg::Damaged, {"PNG", source.Error}));
    }
    Premultiply(bitmap);
    return bitmap;
}

} // namespace orv
