// Views drawn as images in documents the writer makes, as PDF tools see
// them: JPEG images at the view's size with soft masks where the drawing is
// transparent, one image for a picture repeated over many pages, bitmaps
// cut to the page, and pictures that cannot be drawn named in the errors.
#include "engine/ReportFixture.h"
#include "objects/LoadOnlyViews.h"
#include "objects/ObjectKinds.h"
#include "pdf/PdfExport.h"
#include "pdf/ViewRaster.h"
#include "support/FileBytes.h"
#include "support/PictureBytes.h"
#include "model/Serializer.h"
#include "support/ProcessRunner.h"
#include "support/ReportTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace orv {
namespace {

// One row of pdfimages -list: page, type, width, height, colour, encoding, object.
struct ImageRow {
    std::string Page, Type, Width, Height, Color, Encoding, Object;
    bool operator==(const ImageRow&) const = default;
};

void PrintTo(const ImageRow& r, std::ostream* os)
{
    *os << r.Page << " " << r.Type << " " << r.Width << "x" << r.Height << " " << r.Color << " " << r.Encoding
        << " obj " << r.Object;
}

class PdfImagesTest : public ::testing::Test {
protected:
    PdfImagesTest()
    {
        pdf.ShowDialog = false;
        pdf.ShowProgress = false;
        pdf.Compressed = false;
        pdf.Sources = TPdfSources::Deterministic();
    }

    TfrxPictureView* Picture(TfrxComponent* band, const std::string& name, TReportRect r, const std::string& png)
    {
        auto* picture = new TfrxPictureView(band);
        picture->SetName(name);
        picture->SetBounds(r.Left, r.Top, r.Width, r.Height);
        if (!png.empty())
            picture->Picture.SetGraphic("TPNGObject", png);
        return picture;
    }

    std::string Export()
    {
        if (f.PageCount() == 0) {
            EXPECT_TRUE(f.Prepare());
        }
        pdf.FileName = (dir.Path() / "doc.pdf").string();
        EXPECT_TRUE(f.report.ExportDocument(&pdf)) << testing::PrintToString(f.report.Errors().Lines());
        const auto check = test::RunProcess("/usr/bin/qpdf", {"--check", "doc.pdf"}, dir.Path());
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        return test::ReadFileBytes(dir.Path() / "doc.pdf");
    }

    std::vector<ImageRow> Images()
    {
        const auto list = test::RunProcess("/usr/bin/pdfimages", {"-list", "doc.pdf"}, dir.Path());
        EXPECT_EQ(list.exitCode, 0) << list.err;
        std::istringstream in(list.out);
        std::string line;
        std::getline(in, line);
        std::getline(in, line); // the heading and its rule
        std::vector<ImageRow> rows;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
            words >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
            rows.push_back({page, type, width, height, color, enc, object});
        }
        return rows;
    }

    test::ReportFixture f;
    TfrxPDFExport pdf{nullptr};
    test::TempFolder dir{"orvanta-pdf-images"};
};

// A 2 x 1 PNG with alpha: opaque red and half-covered blue.
const std::string& TranslucentPng()
{
    static const std::string png = test::MakePng(2, 1, 8, 6, test::Bytes({255, 0, 0, 255, 0, 0, 255, 128}));
    return png;
}

const std::string& OpaquePng()
{
    static const std::string png = test::MakePng(1, 1, 8, 2, test::Bytes({0, 128, 0}));
    return png;
}

TEST_F(PdfImagesTest, PicturesBecomeJpegImagesAtTheViewsSizeWithSoftMasksWhereTransparent)
{
    auto* band = f.Band<TfrxReportTitle>("Title", 0, 200);
    Picture(band, "Opaque", {10, 10, 100, 50}, OpaquePng());
    Picture(band, "Layered", {10, 80, 60, 30}, TranslucentPng());
    const std::string bytes = Export();
    EXPECT_EQ(Images(), (std::vector<ImageRow>{
                            {"1", "image", "101", "51", "rgb", "jpeg", "2"},
                            {"1", "image", "61", "31", "rgb", "jpeg", "4"},
                            {"1", "smask", "61", "31", "gray", "image", "4"}, // listed with its image
                        }));
    // Placed over the view: 100 x 50 pixels are 75 x 37.5 points.
    EXPECT_NE(bytes.find("q\r\n75.00 0 0 37.50 7.50 "), std::string::npos);
    EXPECT_NE(bytes.find("/Matte [0 0 0]"), std::string::npos);

    pdf.PrintOptimized = true; // 288 dots per inch
    Export();
    const std::vector<ImageRow> fine = Images();
    ASSERT_EQ(fine.size(), 3u);
    EXPECT_EQ(fine[0].Width + "x" + fine[0].Height, "303x153");
}

TEST_F(PdfImagesTest, ALogoOnTwentyPagesIsOneImageDrawnOnce)
{
    std::string rowsJson = R"({"Rows": [{"N": 1})";
    for (int n = 2; n <= 20; ++n)
        rowsJson += R"(, {"N": )" + std::to_string(n) + "}";
    f.Data(rowsJson + "]}");
    auto* header = f.Band<TfrxPageHeader>("Header", 0, 50);
    Picture(header, "Logo", {0, 0, 80, 40}, TranslucentPng());
    // A kind of view drawn by a routine of its own, counted.
    int drawn = 0;
    TViewRaster counted;
    counted.Scale = 2;
    counted.Margin = 2;
    counted.Draw = [&](TfrxView&, TBitmapCanvas& canvas, const TDeviceRect& r, long double) {
        ++drawn;
        canvas.Brush = {255, TCanvasBrushStyle::Solid};
        canvas.FillRect(r);
        return std::string();
    };
    counted.Key = [](TfrxView&) { return std::string("red"); };
    RegisterCrossClasses();
    RegisterViewRaster(TfrxCrossView::StaticClass(), counted);
    (new TfrxCrossView(header))->SetBounds(100, 0, 40, 20);
    auto* rows = f.Band<TfrxMasterData>("Rows", 60, 300);
    rows->SetDataSet(f.DataSet("Rows"));
    f.Memo(rows, "Row", 0, 20, "row");
    const std::string bytes = Export();
    ASSERT_EQ(f.PageCount(), 20);

    const std::vector<ImageRow> images = Images();
    ASSERT_EQ(images.size(), 60u);
    std::set<std::string> objects;
    for (const ImageRow& row : images)
        objects.insert(row.Object);
    EXPECT_EQ(objects.size(), 2u); // the logo (its mask listed with it) and the drawn view
    EXPECT_EQ(images[2], (ImageRow{"1", "image", "82", "42", "rgb", "jpeg", images[2].Object}));
    EXPECT_EQ(drawn, 1);
    const std::regex image("/Subtype /Image");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), image), std::sregex_iterator()), 3);
}

TEST_F(PdfImagesTest, PicturesThatCannotBeDrawnLeaveABlankPlaceAndSayWhy)
{
    auto* band = f.Band<TfrxReportTitle>("Title", 0, 200);
    Picture(band, "Gif", {0, 0, 40, 40}, "")->Picture.LoadData(std::string("\x09TGIFImage", 10) + "GIF89a....");
    Picture(band, "Cut", {50, 0, 40, 40}, OpaquePng().substr(0, 40));
    Picture(band, "Fine", {100, 0, 40, 40}, OpaquePng());
    Export();
    EXPECT_EQ(f.report.Errors().Lines(),
              (std::vector<std::string>{
                  "Cut: Damaged PNG picture: the data end before the picture does",
                  "Gif: Pictures of class TGIFImage cannot be drawn; only JPEG, BMP and PNG pictures are decoded",
              }));
    // Each keeps its place on the page, blank.
    const std::vector<ImageRow> images = Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], images[1]); // both blank, one image
    EXPECT_NE(images[1].Object, images[2].Object);
}

TEST_F(PdfImagesTest, BitmapsAreCutToThePageAndViewsWithoutAreaOrBackgroundAreLeftOut)
{
    auto* band = f.Band<TfrxReportTitle>("Title", 0, 300);
    // A million pixels wide, starting 100 pixels before the page: only the page's width is drawn.
    Picture(band, "Wide", {-100, 0, 1e6L, 20}, OpaquePng());
    auto* flat = Picture(band, "Flat", {0, 40, 0, 20}, OpaquePng());
    flat->Frame.Typ = AllFrameSides;
    Picture(band, "_pagebackground", {0, 70, 50, 20}, OpaquePng());
    auto* hatched = f.Memo(band, "Hatched", 100, 40, "sobre la trama", 0, 200);
    hatched->SetBrushStyle(bsCross);
    hatched->SetColor(clTransparent);
    const std::string bytes = Export();
    const std::vector<ImageRow> images = Images();
    ASSERT_EQ(images.size(), 3u);
    // A 200 mm page is 755.9 pixels wide.
    EXPECT_EQ(images[0].Width + "x" + images[0].Height, "757x21");
    // The hatch at 96 dots per inch, its gaps transparent; the text over it stays text.
    EXPECT_EQ(images[1].Width + "x" + images[1].Height, "201x41");
    EXPECT_EQ(images[2].Type, "smask");
    const auto text = test::RunProcess("/usr/bin/pdftotext", {"doc.pdf", "-"}, dir.Path());
    EXPECT_NE(text.out.find("sobre la trama"), std::string::npos) << text.out;
    // The flat picture has neither image nor frame: nothing on the page is stroked.
    EXPECT_EQ(bytes.find("\r\nS\r\n"), std::string::npos);

    // With the background on, the page's own background and the object named for it are drawn too.
    pdf.Background = true;
    Export();
    const std::vector<ImageRow> withBackground = Images();
    ASSERT_EQ(withBackground.size(), 5u);
    EXPECT_EQ(withBackground[0].Width + "x" + withBackground[0].Height, "757x379");
    EXPECT_EQ(withBackground[2].Width + "x" + withBackground[2].Height, "51x21");
}

TEST(RenderedPictures, APictureOfAClassNotDecodedTravelsFromTheTemplateToTheErrorsAndLeavesItsPlace)
{
    // The picture as a template stores it, through the serializer.
    TfrxPictureView gif(nullptr);
    gif.SetBounds(10, 0, 40, 40);
    gif.Picture.LoadData(std::string("\x09TGIFImage", 10) + "GIF89a....");
    TfrxXMLSerializer serializer;
    std::string element = "<" + serializer.ComponentToElementText(gif) + "/>";
    element.insert(element.find(' '), " Name=\"Icon\"");
    ASSERT_NE(element.find("Picture.PropData"), std::string::npos) << element;

    test::TempFolder dir("orvanta-rendered-pictures");
    std::ofstream(dir.Path() / "report.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="5.1.12">
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="50" PaperSize="256">
    <TfrxReportTitle Name="T" Height="60" Left="0" Top="0" Width="377">)" +
                                                    element + R"(</TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)";
    std::ofstream(dir.Path() / "rows.json") << "{}";
    const auto r = test::RunReportTool({"render", (dir.Path() / "report.xml").string(), "--data",
                                        (dir.Path() / "rows.json").string(), "-o", (dir.Path() / "out.pdf").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err,
              "Icon: Pictures of class TGIFImage cannot be drawn; only JPEG, BMP and PNG pictures are decoded\n");
    const auto list = test::RunProcess("/usr/bin/pdfimages", {"-list", "out.pdf"}, dir.Path());
    EXPECT_NE(list.out.find(" 41    41  rgb"), std::string::npos) << list.out;
}

} // namespace
} // namespace orv
