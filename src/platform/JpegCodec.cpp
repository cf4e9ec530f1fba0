/*
 * Wraps libjpeg to decode JPEG bytes into a TBitmap32 and to encode a bitmap into JPEG bytes.
 * libjpeg reports fatal errors through a callback, so each direction has a small owner class that
 * holds the library struct and a TJpegErrors record. A plain function (ReadJpeg, WriteJpeg) makes
 * every libjpeg call under setjmp. On failure OnJpegError stores the message and jumps back, the
 * function returns false, and the public function throws an Exception from ordinary C++ code.
 * Encoded bytes reach the caller's string through TJpegSink in chunks of kOutputChunk bytes.
 */
#include "platform/JpegCodec.h"

#include "platform/Exception.h"
#include "platform/PictureMessages.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace orv {
namespace {

// The ceiling of libjpeg's own working memory (progressive pictures keep all
// their coefficients).
constexpr long kMaxJpegWorkMemory = 512L * 1024 * 1024;
constexpr std::size_t kOutputChunk = 16 * 1024;

// libjpeg's error handling turned into a message and a jump back to the
// caller; warnings are silent.
struct TJpegErrors {
    // Must stay the first member, because libjpeg hands back only this manager's address and
    // OnJpegError casts it to the whole record.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    info->err->format_message(info, errors->Message);
    // Never returns to libjpeg: control resumes at the setjmp in ReadJpeg or WriteJpeg, which then
    // returns false with Message filled.
    std::longjmp(errors->Jump, 1);
}

// Warnings are dropped, which lets pictures with recoverable faults still decode.
void OnJpegMessage(j_common_ptr) {}

void InitErrors(TJpegErrors& errors)
{
    jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = OnJpegError;
    errors.Manager.output_message = OnJpegMessage;
    errors.Message[0] = '\0';
}

// ---- decoding ----

class TJpegDecompress {
public:
    TJpegDecompress()
    {
        InitErrors(FErrors);
        FInfo.err = &FErrors.Manager;
        jpeg_create_decompress(&FInfo);
    }
    // Also frees libjpeg's memory after a failed read, when the jump has left the struct part way
    // through its work.
    ~TJpegDecompress() { jpeg_destroy_decompress(&FInfo); }
    TJpegDecompress(const TJpegDecompress&) = delete;
    TJpegDecompress& operator=(const TJpegDecompress&) = delete;
    jpeg_decompress_struct& Info() { return FInfo; }
    TJpegErrors& Errors() { return FErrors; }

private:
    TJpegErrors FErrors;
    jpeg_decompress_struct FInfo{};
};

bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// CMYK rows to RGBA; Adobe's writers store the inks inverted.
void CmykToRgba(const JSAMPLE* in, TRGBA* out, int width, bool inverted)
{
    // Plain CMYK samples are flipped here and Adobe ones already stand this way, so each channel
    // then holds the light left over, scaled by the key's. For example, no cyan and no black (both
    // 255 after the flip) give (255*255+127)/255 = 255, and the +127 rounds to nearest.
    for (int x = 0; x < width; ++x, in += 4) {
        const int c = inverted ? in[0] : 255 - in[0], m = inverted ? in[1] : 255 - in[1],
                  y = inverted ? in[2] : 255 - in[2], k = inverted ? in[3] : 255 - in[3];
        out[x] = {static_cast<std::uint8_t>((c * k + 127) / 255), static_cast<std::uint8_t>((m * k + 127) / 255),
                  static_cast<std::uint8_t>((y * k + 127) / 255), 255};
    }
}

// The libjpeg part, kept apart because its errors come back through longjmp:
// nothing here has a destructor that a jump could skip. False with the
// message set, or with it empty when the picture is above the bitmap limit
// (Size then the claimed size).
bool ReadJpeg(TJpegDecompress& jpeg, std::string_view bytes, TBitmap32& bitmap, std::vector<JSAMPLE>& cmykRow,
              JDIMENSION size[2])
{
    jpeg_decompress_struct& info = jpeg.Info();
    // setjmp returns nonzero only when OnJpegError jumps back here.
    if (setjmp(jpeg.Errors().Jump))
        return false;
    info.mem->max_memory_to_use = kMaxJpegWorkMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    size[0] = info.image_width;
    size[1] = info.image_height;
    // Refuses the picture before anything is allocated. Dividing the limit by the width avoids
    // overflowing the product, a zero width skips the test, and the still-empty Message tells
    // DecodeJpeg that the size check is what failed.
    if (size[0] != 0 && static_cast<std::int64_t>(size[1]) > kMaxBitmapPixels / static_cast<std::int64_t>(size[0]))
        return false;
    // Non-CMYK pictures decode straight into the bitmap's rows as RGBA, which requires TRGBA to be
    // four bytes in R, G, B, A order; CMYK goes through cmykRow and CmykToRgba instead.
    info.out_color_space = IsCmyk(info) ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // Starts as opaque mid grey, which is the colour of any part the data never reach.
    bitmap = TBitmap32(static_cast<int>(info.output_width), static_cast<int>(info.output_height), {128, 128, 128, 255});
    if (IsCmyk(info))
        cmykRow.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = IsCmyk(info) ? cmykRow.data() : reinterpret_cast<JSAMPROW>(bitmap.ScanLine(y));
        jpeg_read_scanlines(&info, &row, 1);
        if (IsCmyk(info))
            CmykToRgba(cmykRow.data(), bitmap.ScanLine(y), bitmap.Width(), info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// ---- encoding ----

// A destination manager that appends the compressed bytes to a string.
struct TJpegSink {
    jpeg_destination_mgr Manager;
    std::string* Out;
    JOCTET Buffer[kOutputChunk];
};

void SinkInit(j_compress_ptr info)
{
    // This cast is valid because Manager is TJpegSink's first member and libjpeg passes its
    // address back as dest.
    auto* sink = reinterpret_cast<TJpegSink*>(info->dest);
    sink->Manager.next_output_byte = sink->Buffer;
    sink->Manager.free_in_buffer = kOutputChunk;
}

void SinkAppend(j_compress_ptr info, std::size_t count)
{
    auto* sink = reinterpret_cast<TJpegSink*>(info->dest);
    try {
        sink->Out->append(reinterpret_cast<const char*>(sink->Buffer), count);
    } catch (...) {
        // Turned into a libjpeg error so that it takes the same longjmp path as every other
        // failure and is reported as a failed encode.
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
}

boolean SinkFlush(j_compress_ptr info)
{
    // libjpeg calls this only when the buffer is full, so the whole chunk is appended whatever
    // free_in_buffer says.
    SinkAppend(info, kOutputChunk);
    SinkInit(info);
    return TRUE;
}

void SinkTerm(j_compress_ptr info)
{
    // Appends only the filled part of the last chunk.
    SinkAppend(info, kOutputChunk - info->dest->free_in_buffer);
}

class TJpegCompress {
public:
    explicit TJpegCompress(std::string& out)
    {
        InitErrors(FErrors);
        FInfo.err = &FErrors.Manager;
        jpeg_create_compress(&FInfo);
        FSink.Manager.init_destination = SinkInit;
        FSink.Manager.empty_output_buffer = SinkFlush;
        FSink.Manager.term_destination = SinkTerm;
        FSink.Out = &out;
        // The library struct points into this object's own members, which is why the class cannot
        // be copied.
        FInfo.dest = &FSink.Manager;
    }
    ~TJpegCompress() { jpeg_destroy_compress(&FInfo); }
    TJpegCompress(const TJpegCompress&) = delete;
    TJpegCompress& operator=(const TJpegCompress&) = delete;
    jpeg_compress_struct& Info() { return FInfo; }
    TJpegErrors& Errors() { return FErrors; }

private:
    TJpegErrors FErrors;
    TJpegSink FSink{};
    jpeg_compress_struct FInfo{};
};

// The libjpeg part of EncodeJpeg, apart for the same reason as ReadJpeg.
bool WriteJpeg(TJpegCompress& jpeg, const TBitmap32& bitmap, int quality, std::vector<JSAMPLE>& rgbRow)
{
    jpeg_compress_struct& info = jpeg.Info();
    if (setjmp(jpeg.Errors().Jump))
        return false;
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const TRGBA* pixels = bitmap.ScanLine(static_cast<int>(info.next_scanline));
        // Drops alpha by repacking each row into the three-byte RGB layout that input_components
        // and in_color_space declare; rgbRow must hold Width()*3 samples.
        for (int x = 0; x < bitmap.Width(); ++x) {
            rgbRow[static_cast<std::size_t>(x) * 3] = pixels[x].R;
            rgbRow[static_cast<std::size_t>(x) * 3 + 1] = pixels[x].G;
            rgbRow[static_cast<std::size_t>(x) * 3 + 2] = pixels[x].B;
        }
        JSAMPROW row = rgbRow.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

TBitmap32 DecodeJpeg(std::string_view bytes)
{
    TJpegDecompress jpeg;
    TBitmap32 bitmap;
    std::vector<JSAMPLE> cmykRow;
    JDIMENSION size[2] = {0, 0};
    if (!ReadJpeg(jpeg, bytes, bitmap, cmykRow, size)) {
        // An empty message means the size test refused the picture, so CheckBitmapSize is given
        // the claimed dimensions to report.
        if (jpeg.Errors().Message[0] == '\0')
            CheckBitmapSize(size[0], size[1]);
        throw Exception(picmsg::Compose(picmsg::Damaged, {"JPEG", jpeg.Errors().Message}));
    }
    return bitmap;
}

std::string EncodeJpeg(const TBitmap32& bitmap, int quality)
{
    // Checked up front so that an empty or oversized bitmap fails with the size message rather
    // than with a libjpeg error.
    if (bitmap.Empty() || bitmap.Width() > kMaxJpegSide || bitmap.Height() > kMaxJpegSide)
        throw Exception(
            picmsg::Compose(picmsg::JpegSize, {std::to_string(bitmap.Width()), std::to_string(bitmap.Height())}));
    std::string out;
    // Allocated here, outside WriteJpeg, so that a longjmp out of WriteJpeg skips no destructor.
    std::vector<JSAMPLE> rgbRow(static_cast<std::size_t>(bitmap.Width()) * 3);
    TJpegCompress jpeg(out);
    if (!WriteJpeg(jpeg, bitmap, quality, rgbRow))
        throw Exception(picmsg::Compose(picmsg::JpegEncode, {jpeg.Errors().Message}));
    return out;
}

} // namespace orv
