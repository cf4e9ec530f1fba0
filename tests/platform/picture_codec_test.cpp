/*
 * Checks the PNG, BMP and JPEG decoders, the JPEG encoder and the dispatcher that picks a decoder
 * from a class name and the bytes. Inputs are small pictures built byte by byte with the support
 * helpers or written through libjpeg. Decoding cases run through CheckDecodes, which compares the
 * width, every pixel row by row from the top, and the alpha flag. Failure cases run through
 * MessageOf, which turns the thrown Exception into its message so each table row names the exact
 * text expected. Decoded pixels are premultiplied, so half-transparent red comes back as {128, 0,
 * 0, 128}, and a picture that is wholly opaque reports no alpha.
 */
#include "platform/BmpReader.h"
#include "platform/Exception.h"
#include "platform/JpegCodec.h"
#include "platform/PictureDecoder.h"
#include "platform/PngReader.h"

#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::Bytes;
using test::MakeBitmap;
using test::MakeBmp;
using test::MakePng;
using test::PngChunk;

constexpr TRGBA kRed{255, 0, 0, 255};
constexpr TRGBA kBlue{0, 0, 255, 255};
constexpr TRGBA kBlack{0, 0, 0, 255};
constexpr TRGBA kWhite{255, 255, 255, 255};

// Flattens the bitmap row by row from the top, so a wrong height shows up as a wrong vector length
// without a separate check.
std::vector<TRGBA> Pixels(const TBitmap32& b)
{
    std::vector<TRGBA> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(b.Pixel(x, y));
    return out;
}

// Returns the Exception's message, or the word "decoded" when decoding succeeds; that word matches
// none of the expected messages, so an unexpected success fails the comparison.
std::string MessageOf(TBitmap32 (*decode)(std::string_view), const std::string& bytes)
{
    try {
        decode(bytes);
    } catch (const Exception& e) {
        return e.message();
    }
    return "decoded";
}

// One decoding case; the expected height is implied by Pixels.size() / Width.
struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    int Width;
    std::vector<TRGBA> Pixels;
    bool HasAlpha;
};

// Nothing here catches exceptions, so a case that throws fails the whole test rather than just its
// own checks.
void CheckDecodes(TBitmap32 (*decode)(std::string_view), const std::vector<TDecodeCase>& cases)
{
    for (const auto& c : cases) {
        // Labels every failure below with the case name.
        SCOPED_TRACE(c.Name);
        const TBitmap32 b = decode(c.Bytes);
        EXPECT_EQ(b.Width(), c.Width);
        EXPECT_EQ(Pixels(b), c.Pixels);
        EXPECT_EQ(b.HasAlpha(), c.HasAlpha);
    }
}

TEST(PngReader, DecodesEveryColourTypeToPremultipliedPixels)
{
    // Two palette entries, red at index 0 and blue at index 1, for the palette case; its tRNS
    // chunk of one zero byte makes index 0 fully transparent and leaves index 1 opaque.
    const std::string plte = PngChunk("PLTE", Bytes({255, 0, 0, 0, 0, 255}));
    // The fourth MakePng argument is the PNG colour type each case name describes (2 RGB, 6 RGBA,
    // 3 palette, 0 grey, 4 grey with alpha). In "rgba" alpha 128 scales red 255 down to 128,
    // 16-bit grey 0xFFFF is white, the 1-bit byte 0xA0 holds the bits 1, 0, 1 for the three
    // pixels, and grey 255 with alpha 0 premultiplies to all zeros.
    CheckDecodes(
        DecodePng,
        {
            {"rgb", MakePng(2, 1, 8, 2, Bytes({255, 0, 0, 0, 0, 255})), 2, {kRed, kBlue}, false},
            {"rgba", MakePng(2, 1, 8, 6, Bytes({255, 0, 0, 128, 0, 0, 255, 255})), 2, {{128, 0, 0, 128}, kBlue}, true},
            {"rgba opaque", MakePng(1, 1, 8, 6, Bytes({0, 0, 255, 255})), 1, {kBlue}, false},
            {"palette with tRNS",
             MakePng(2, 1, 8, 3, Bytes({0, 1}), plte + PngChunk("tRNS", Bytes({0}))),
             2,
             {{0, 0, 0, 0}, kBlue},
             true},
            {"grey 16-bit", MakePng(2, 1, 16, 0, Bytes({255, 255, 0, 0})), 2, {kWhite, kBlack}, false},
            {"grey 1-bit", MakePng(3, 1, 1, 0, Bytes({0xA0})), 3, {kWhite, kBlack, kWhite}, false},
            {"grey with alpha", MakePng(1, 2, 8, 4, Bytes({255, 255, 255, 0})), 1, {kWhite, {0, 0, 0, 0}}, true},
        });
}

TEST(PngReader, DamagedOrOversizedDataGiveTheirMessage)
{
    // A valid 2 x 2 RGB picture with its 12 bytes of pixel data, each 0x40, damaged in different
    // ways below.
    const std::string png = MakePng(2, 2, 8, 2, std::string(12, '\x40'));
    std::string badCrc = png;
    // Byte 29 comes after the 8-byte signature, the 4-byte length, the 4-byte type and the 13
    // bytes of IHDR data, so flipping its low bit breaks only that CRC.
    badCrc[29] ^= 1; // the IHDR checksum
    // Dropping the last 20 bytes cuts into the final chunks, and the bare signature gives the same
    // end-of-data text. The oversized case has no pixel data at all, yet its message is the limit,
    // so 100000 x 100000 (10^10 pixels) is refused from the header alone.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"cut short", png.substr(0, png.size() - 20), "Damaged PNG picture: the data end before the picture does"},
        {"checksum", badCrc, "Damaged PNG picture: IHDR: CRC error"},
        {"signature only", png.substr(0, 8), "Damaged PNG picture: the data end before the picture does"},
        {"too large", MakePng(100000, 100000, 8, 2, ""),
         "A picture of 100000 x 100000 pixels is above the limit of 40000000 pixels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(DecodePng, c.Bytes), c.Message) << c.Name;
}

// The 8-bit case has two palette entries, so index 7 lies past them and comes out black. The 5-5-5
// pixel 0x7C00 fills the five red bits. Without alpha masks the fourth byte of a 32-bit pixel is
// ignored. With them, alpha 128 premultiplies red to 128, while a picture whose alpha bits are all
// zero is read as opaque.
TEST(BmpReader, DecodesEveryStoredForm)
{
    // BMP stores each colour as blue, green, red. Three pixels take 9 bytes, so each row below
    // gets 3 padding bytes to reach a multiple of 4.
    const std::string bgr = Bytes({0, 0, 255, 255, 0, 0, 0, 0, 0});       // red, blue, black
    // Palette entries take four bytes each: blue, green, red and one unused byte.
    const std::string twoColours = Bytes({0, 0, 0, 0, 255, 255, 255, 0}); // black, white
    // Red, green and blue masks 0xF800, 0x07E0 and 0x001F, each as a little-endian 32-bit word.
    const std::string masks565 = Bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
    // Red, green, blue and alpha masks for the 124-byte header, matching a 32-bit pixel stored as
    // blue, green, red, alpha.
    std::string v5Masks;
    for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        test::PutLE32(v5Masks, m);
    // The pixel-data offset 32 is the 14-byte file header plus the 12-byte core header plus two
    // 3-byte palette entries. The pixel byte 0x80 has its top bit set, which selects index 1.
    const std::string os2 = Bytes({'B',  'M', 0,   0,   0, 0, 0, 0, 0, 0, 32, 0, 0,
                                   0,    12,  0,   0,   0, 1, 0, 1, 0, 1, 0,  1, 0, // core header, 1 x 1, 1 bit
                                   0,    0,   255, 255, 0, 0,                       // palette: red, blue (3 bytes each)
                                   0x80, 0,   0,   0});
    // In "run-length 8" (compression 1) rows run bottom-up. 3,1 paints three pixels of index 1 on
    // the bottom row and 0,0 ends that line. 0,3 starts an absolute run of 0,1,0, padded with one
    // byte to an even length, and 0,1 ends the bitmap, leaving a black, white, black top row. In
    // "run-length 4" (compression 2), 0,2,2,0 moves two pixels right and 2,0x11 paints two pixels
    // of index 1; the skipped pixels stay black.
    CheckDecodes(
        DecodeBmp,
        {
            {"24 bits, bottom-up, padded rows",
             MakeBmp(3, 2, 24, 0, "", bgr + Bytes({0, 0, 0}) + bgr + Bytes({0, 0, 0})),
             3,
             {kRed, kBlue, kBlack, kRed, kBlue, kBlack},
             false},
            {"24 bits, top-down",
             MakeBmp(1, -2, 24, 0, "", Bytes({0, 0, 255, 0, 255, 0, 0, 0})),
             1,
             {kRed, kBlue},
             false},
            {"1 bit",
             MakeBmp(4, 1, 1, 0, twoColours, Bytes({0x50, 0, 0, 0})),
             4,
             {kBlack, kWhite, kBlack, kWhite},
             false},
            {"8 bits, short palette",
             MakeBmp(2, 1, 8, 0, twoColours, Bytes({1, 7, 0, 0}), 40, "", 2),
             2,
             {kWhite, kBlack},
             false},
            {"run-length 8",
             MakeBmp(3, 2, 8, 1, twoColours, Bytes({3, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1}), 40, "", 2),
             3,
             {kBlack, kWhite, kBlack, kWhite, kWhite, kWhite},
             false},
            {"run-length 4 with a jump",
             MakeBmp(4, 1, 4, 2, twoColours, Bytes({0, 2, 2, 0, 2, 0x11, 0, 1}), 40, "", 2),
             4,
             {kBlack, kBlack, kWhite, kWhite},
             false},
            {"16 bits 5-5-5", MakeBmp(1, 1, 16, 0, "", Bytes({0x00, 0x7C, 0, 0})), 1, {kRed}, false},
            {"16 bits 5-6-5 fields", MakeBmp(1, 1, 16, 3, masks565, Bytes({0x1F, 0x00, 0, 0})), 1, {kBlue}, false},
            {"32 bits, alpha byte ignored", MakeBmp(1, 1, 32, 0, "", Bytes({255, 0, 0, 7})), 1, {kBlue}, false},
            {"32 bits, alpha fields",
             MakeBmp(2, 1, 32, 3, "", Bytes({0, 0, 255, 128, 255, 0, 0, 255}), 124, v5Masks),
             2,
             {{128, 0, 0, 128}, kBlue},
             true},
            {"32 bits, alpha fields all zero",
             MakeBmp(1, 1, 32, 3, "", Bytes({0, 0, 255, 0}), 124, v5Masks),
             1,
             {kRed},
             false},
            {"OS/2 core header", os2, 1, {kBlue}, false},
        });
}

TEST(BmpReader, DamagedDataGiveTheirMessage)
{
    // One 4-byte padded row holding a single red pixel, enough for a 1 x 1 24-bit picture.
    const std::string pixels24 = Bytes({0, 0, 255, 0});
    // Each row breaks one thing: an unknown header size, an unsupported depth, RLE on a 24-bit
    // picture, a zero width, one row of pixels where 2 x 2 needs two 8-byte rows, and a palette
    // too short for 8 bits. The run cases use a 2 x 1 picture. A run of 3 overflows the row, the
    // jump 0,2,0,1 moves to row 1 of a one-row picture, and a lone run with no end-of-bitmap
    // marker runs out of data.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"no signature", "XM" + MakeBmp(1, 1, 24, 0, "", pixels24).substr(2),
         "Damaged BMP picture: the data do not begin with \"BM\""},
        {"no header", "BM", "Damaged BMP picture: the data end before the picture does"},
        {"header size", MakeBmp(1, 1, 24, 0, "", pixels24, 64), "Damaged BMP picture: unknown header size 64"},
        {"bit count", MakeBmp(1, 1, 2, 0, "", pixels24), "Damaged BMP picture: 2 bits per pixel are not supported"},
        {"compression", MakeBmp(1, 1, 24, 1, "", pixels24),
         "Damaged BMP picture: compression method 1 is not supported"},
        {"no width", MakeBmp(0, 1, 24, 0, "", pixels24), "Damaged BMP picture: invalid size 0 x 1"},
        {"pixels cut short", MakeBmp(2, 2, 24, 0, "", pixels24),
         "Damaged BMP picture: the data end before the picture does"},
        {"palette cut short", MakeBmp(1, 1, 8, 0, Bytes({1, 2, 3, 0}), Bytes({0, 0, 0, 0})),
         "Damaged BMP picture: the data end before the picture does"},
        {"run past the row", MakeBmp(2, 1, 8, 1, std::string(8, '\0'), Bytes({3, 1, 0, 1}), 40, "", 2),
         "Damaged BMP picture: a compressed run reaches outside the picture"},
        {"jump past the top", MakeBmp(2, 1, 8, 1, std::string(8, '\0'), Bytes({0, 2, 0, 1, 1, 1, 0, 1}), 40, "", 2),
         "Damaged BMP picture: a compressed run reaches outside the picture"},
        {"runs without an end", MakeBmp(2, 1, 8, 1, std::string(8, '\0'), Bytes({1, 1}), 40, "", 2),
         "Damaged BMP picture: the data end before the picture does"},
        {"too large", MakeBmp(100000, 100000, 24, 0, "", pixels24),
         "A picture of 100000 x 100000 pixels is above the limit of 40000000 pixels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(DecodeBmp, c.Bytes), c.Message) << c.Name;
}

// A JPEG of one colour written by libjpeg directly, in a colour space that
// the encoder under test does not write.
std::string OtherJpeg(J_COLOR_SPACE space, int components, const std::vector<JSAMPLE>& pixel)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error manager; no custom handler is installed for these fixed inputs.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output with malloc and fills in size when compression finishes,
    // which is why the buffer is released with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = components;
    // in_color_space has to be set before jpeg_set_defaults, which derives the JPEG colour space
    // and component settings from it.
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One 8-pixel row of the repeated colour, written eight times to give an 8 x 8 picture.
    std::vector<JSAMPLE> row;
    for (int x = 0; x < 8; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (info.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied out before the libjpeg buffer is freed.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

// JPEG is lossy, so colour channels may drift by up to the tolerance, but alpha has to match
// exactly.
bool Near(const TRGBA& a, const TRGBA& b, int tolerance = 6)
{
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance &&
           a.A == b.A;
}

TEST(JpegCodec, EncodesBaselineRgbThatDecodesBack)
{
    // Left half red, right half blue with alpha 0. The blue half must come back opaque, because
    // only colour is encoded.
    TBitmap32 b(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            b.Pixel(x, y) = x < 8 ? kRed : TRGBA{0, 0, 255, 0}; // alpha is not encoded
    const std::string jpeg = EncodeJpeg(b, 90);
    ASSERT_TRUE(jpeg.starts_with("\xFF\xD8"));
    // SOF0 (FF C0) marks a baseline frame; SOF2 (FF C2) would mark a progressive one.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos); // baseline, not progressive
    EXPECT_EQ(jpeg.find("\xFF\xC2"), std::string::npos);
    // After the 2-byte marker come a 2-byte length, a precision byte, a 2-byte height and a 2-byte
    // width, so offset 9 holds the component count.
    EXPECT_EQ(jpeg[sof + 9], 3); // three components
    const TBitmap32 back = DecodeJpeg(jpeg);
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 8);
    EXPECT_TRUE(Near(back.Pixel(2, 2), kRed)) << int(back.Pixel(2, 2).R);
    EXPECT_TRUE(Near(back.Pixel(13, 5), kBlue));
    EXPECT_FALSE(back.HasAlpha());

    // Varying red values give the encoder detail to throw away, so quality 95 must keep more of it
    // and write a larger file than quality 90.
    TBitmap32 noise(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            noise.Pixel(x, y) = {static_cast<std::uint8_t>(x * 37 ^ y * 91), 0, 0, 255};
    EXPECT_GT(EncodeJpeg(noise, 95).size(), EncodeJpeg(noise, 90).size());
}

TEST(JpegCodec, RefusesSizesTheFormatCannotHold)
{
    // An empty picture and a width of 65501 at height 1 must both be refused, and the message
    // repeats the size asked for.
    const struct {
        int Width, Height;
        const char* Message;
    } cases[] = {
        {0, 0, "An image of 0 x 0 pixels cannot be stored as JPEG"},
        {65501, 1, "An image of 65501 x 1 pixels cannot be stored as JPEG"},
    };
    for (const auto& c : cases) {
        try {
            EncodeJpeg(TBitmap32(c.Width, c.Height), 90);
            // Reached only when no exception was thrown; the message names the size that got
            // through.
            ADD_FAILURE() << c.Message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.Message);
        }
    }
}

TEST(JpegCodec, DecodesGreyAndCmykAndReportsDamage)
{
    // Grey 200 must come back as equal red, green and blue with full alpha.
    const TBitmap32 grey = DecodeJpeg(OtherJpeg(JCS_GRAYSCALE, 1, {200}));
    EXPECT_TRUE(Near(grey.Pixel(3, 3), {200, 200, 200, 255}));
    // Inverted inks, as writers that add the Adobe marker store them: pure red.
    const TBitmap32 cmyk = DecodeJpeg(OtherJpeg(JCS_CMYK, 4, {255, 0, 0, 255}));
    EXPECT_TRUE(Near(cmyk.Pixel(3, 3), kRed));

    // Noise gives a stream long enough that cutting off its last quarter still leaves scan data.
    // The decoder keeps what it read and still reports the full width.
    TBitmap32 noise(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.Pixel(x, y) = {static_cast<std::uint8_t>(x * 37 ^ y * 91), 0, 0, 255};
    const std::string good = EncodeJpeg(noise, 90);
    const TBitmap32 cut = DecodeJpeg(good.substr(0, good.size() * 3 / 4)); // decodes as far as it goes
    EXPECT_EQ(cut.Width(), 64);
    std::string huge = good;
    const std::size_t sof = huge.find("\xFF\xC0");
    // The height and width fields start 5 bytes after the SOF0 marker; 0xFDE8 written into both
    // makes the picture 65000 on each side.
    huge.replace(sof + 5, 4, Bytes({0xFD, 0xE8, 0xFD, 0xE8})); // 65000 x 65000
    // libjpeg's own texts appear after the "Damaged JPEG picture: " prefix, and "hello" is
    // reported by its first two bytes. The oversized header hits the same 40000000-pixel limit
    // text that the PNG and BMP readers give.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"no image", Bytes({0xFF, 0xD8, 0xFF, 0xD9}), "Damaged JPEG picture: JPEG datastream contains no image"},
        {"not a JPEG", "hello", "Damaged JPEG picture: Not a JPEG file: starts with 0x68 0x65"},
        {"empty", "", "Damaged JPEG picture: Empty input file"},
        {"too large", huge, "A picture of 65000 x 65000 pixels is above the limit of 40000000 pixels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(DecodeJpeg, c.Bytes), c.Message) << c.Name;
}

TEST(PictureDecoder, DecodesByTheDataAndNamesWhatItCannotDraw)
{
    // Decoding follows the bytes, not the class name, so a TBitmap holding PNG data decodes as
    // PNG.
    const std::string png = MakePng(1, 1, 8, 2, Bytes({255, 0, 0}));
    EXPECT_EQ(Pixels(DecodePicture("TPNGObject", png)), std::vector<TRGBA>{kRed});
    EXPECT_EQ(Pixels(DecodePicture("TBitmap", png)), std::vector<TRGBA>{kRed});
    // The pixels of TBitmap32(3, 2) do not matter here; only the decoded height is checked.
    EXPECT_EQ(DecodePicture("TJPEGImage", EncodeJpeg(TBitmap32(3, 2), 90)).Height(), 2);
    // TMetafile, TIcon and TGIFImage are refused whatever they hold, even a valid PNG under TIcon.
    // An accepted class with unrecognised bytes gets the holds-no-data message, and recognised but
    // damaged bytes give that decoder's own message.
    const struct {
        const char* Class;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"TMetafile", "\xD7\xCD\xC6\x9A",
         "Pictures of class TMetafile cannot be drawn; only JPEG, BMP and PNG pictures are decoded"},
        {"TIcon", png, "Pictures of class TIcon cannot be drawn; only JPEG, BMP and PNG pictures are decoded"},
        {"TGIFImage", "GIF89a",
         "Pictures of class TGIFImage cannot be drawn; only JPEG, BMP and PNG pictures are decoded"},
        {"TJPEGImage", "hello", "The TJPEGImage picture holds no JPEG, BMP or PNG data"},
        {"TBitmap", "", "The TBitmap picture holds no JPEG, BMP or PNG data"},
        {"TPNGObject", png.substr(0, 30), "Damaged PNG picture: the data end before the picture does"},
    };
    for (const auto& c : cases) {
        try {
            DecodePicture(c.Class, c.Bytes);
            ADD_FAILURE() << c.Class;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.Message);
        }
    }
}

} // namespace
} // namespace orv
