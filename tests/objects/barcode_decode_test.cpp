// Barcode views drawn into grey pictures and read back by an independent
// decoder (zbarimg): the bars of each symbology it knows carry the data.
#include "objects/BarCodeView.h"
#include "support/FileBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace orv {
namespace {

constexpr int kQuietZone = 40; // pixels of white around the view
constexpr long double kZoom = 3;

// Paints the rectangles of a drawing into a white picture and writes it as a
// binary PGM file.
void WritePgm(const TBarcodeDrawing& drawing, int width, int height, const std::filesystem::path& file)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 255);
    for (const TBarcodeRect& r : drawing.Rects) {
        const unsigned char grey = r.Color == clBlack ? 0 : 255;
        for (int y = static_cast<int>(std::lround(r.Box.Top)); y < std::lround(r.Box.Bottom); ++y)
            for (int x = static_cast<int>(std::lround(r.Box.Left)); x < std::lround(r.Box.Right); ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    pixels[static_cast<std::size_t>(y) * width + x] = grey;
    }
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

struct DecodeCase {
    TfrxBarcodeType type;
    std::string text;
    bool checksum;
    int rotation;
    std::string decoded; // zbarimg's "SYMBOLOGY:data"

    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.decoded; }
};

class BarcodeDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BarcodeDecode, DecoderReadsTheData)
{
    const DecodeCase& c = GetParam();
    TfrxBarCodeView view(nullptr);
    view.BarType = c.type;
    view.Text = c.text;
    view.CalcCheckSum = c.checksum;
    view.Rotation = c.rotation;
    view.ShowText = false;
    view.Zoom = kZoom;
    view.SetBounds(kQuietZone, kQuietZone, 60 * kZoom, 60 * kZoom);
    struct : TBarcodeTextMetrics {
        long double TextWidth(const TFont&, std::string_view) const override { return 0; }
        long double TextHeight(const TFont&) const override { return 0; }
    } noText;
    const TBarcodeDrawing drawing = view.Draw(noText);
    ASSERT_EQ(view.ErrorText(), "");

    test::TempFolder folder("orvanta-barcode");
    const auto file = folder.Path() / "barcode.pgm";
    WritePgm(drawing, static_cast<int>(view.Width()) + 2 * kQuietZone, static_cast<int>(view.Height()) + 2 * kQuietZone,
             file);
    // UPC-A and UPC-E would otherwise be read as EAN-13.
    const test::ProcessResult r = test::RunProcess(
        "/usr/bin/zbarimg", {"--quiet", "-Supca.enable", "-Supce.enable", file.string()}, folder.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.decoded + "\n");
}

// Every printable character of set B, and every digit pair of set C.
const std::string kAllOfSetB = [] {
    std::string s;
    for (char c = 32; c < 127; ++c)
        s += c;
    return s;
}();
const std::string kAllOfSetC = [] {
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += std::to_string(i / 10) + std::to_string(i % 10);
    return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeDecode,
    ::testing::Values(DecodeCase{bcCode128A, "CODE 128-A&S;x", false, 0, "CODE-128:CODE 128-Ax"},
                      DecodeCase{bcCode128B, "Hello, World!", false, 0, "CODE-128:Hello, World!"},
                      DecodeCase{bcCode128B, kAllOfSetB, false, 0, "CODE-128:" + kAllOfSetB},
                      DecodeCase{bcCode128C, kAllOfSetC, false, 0, "CODE-128:" + kAllOfSetC},
                      DecodeCase{bcCode128, "ABC12345", false, 0, "CODE-128:ABC12345"},
                      DecodeCase{bcCode128, "Order 0012345678/ab", false, 90, "CODE-128:Order 0012345678/ab"},
                      DecodeCase{bcCodeEAN13, "590123412345", true, 0, "EAN-13:5901234123457"},
                      DecodeCase{bcCodeEAN13, "4006381333931", false, 180, "EAN-13:4006381333931"},
                      DecodeCase{bcCodeEAN8, "9638507", true, 0, "EAN-8:96385074"},
                      DecodeCase{bcCodeUPC_A, "03600029145", true, 0, "UPC-A:036000291452"},
                      DecodeCase{bcCodeUPC_E0, "425261", true, 0, "UPC-E:04252614"},
                      DecodeCase{bcCode39, "CODE-39 $/+%.", false, 0, "CODE-39:CODE-39 $/+%."},
                      DecodeCase{bcCode39, "WIKIPEDIA", true, 270, "CODE-39:WIKIPEDIA$"},
                      DecodeCase{bcCode39Extended, "Ab!", false, 0, "CODE-39:A+B/A"},
                      DecodeCase{bcCode93, "TEST93", false, 0, "CODE-93:TEST93"},
                      DecodeCase{bcCode93Extended, "Code 93!", false, 0, "CODE-93:Code 93!"},
                      DecodeCase{bcCodeCodabar, "40156-$:/.+", false, 0, "Codabar:A40156-$:/.+B"},
                      DecodeCase{bcCode_2_5_interleaved, "12345670", false, 0, "I2/5:12345670"},
                      DecodeCase{bcCode_2_5_interleaved, "1234567", true, 0, "I2/5:12345670"},
                      DecodeCase{bcCodeEAN128, "0112345678901231", false, 0, "CODE-128:0112345678901231"},
                      DecodeCase{bcCodeEAN128A, "01ABC", false, 0, "CODE-128:01ABC"},
                      DecodeCase{bcCodeUPC_E0, "123453", true, 0, "UPC-E:01234531"},
                      DecodeCase{bcCodeUPC_E0, "123450", true, 0, "UPC-E:01234505"},
                      DecodeCase{bcCodeEAN13, "5901234123457", false, 90, "EAN-13:5901234123457"},
                      DecodeCase{bcCodeUPC_A, "036000291452", false, 270, "UPC-A:036000291452"},
                      DecodeCase{bcCode128,
                                 "ab\x01"
                                 "cd",
                                 false, 0,
                                 "CODE-128:ab\x01"
                                 "cd"}));

} // namespace
} // namespace orv
