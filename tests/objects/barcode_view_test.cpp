// The barcode view: its value, its size along the bars by zoom, rotation and
// alignment, where bars and digits land for each rotation, its drawing
// bounds, and the error text in the bars' place.
#include "data/UserDataSet.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "objects/BarCodeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Every character 7 pixels wide, every line 15 high.
struct FixedMetrics : TBarcodeTextMetrics {
    long double charWidth = 7;
    long double TextWidth(const TFont&, std::string_view text) const override { return charWidth * text.size(); }
    long double TextHeight(const TFont&) const override { return 15; }
};

std::string Shown(const TBarcodeBox& b)
{
    auto n = [](long double v) {
        std::string s = std::to_string(static_cast<double>(v));
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    return n(b.Left) + " " + n(b.Top) + " " + n(b.Right) + " " + n(b.Bottom);
}

struct SizeCase {
    TfrxBarcodeType type;
    const char* text;
    long double zoom;
    int rotation;
    TfrxHAlign align;
    long double left, width, height;
};

TEST(BarcodeView, LengthAlongTheBarsFollowsTheBarcodeAndZoom)
{
    // The view starts at left 100, 50 wide and 40 high. EAN-13 is 95 modules
    // with 8 before; UPC-A 95 with 8 before and 9 after; Code 39 "A" 38;
    // Code 128 C "12" 46.
    const std::vector<SizeCase> cases = {
        {bcCodeEAN13, "590123412345", 1, 0, haLeft, 100, 103, 40},
        {bcCodeEAN13, "590123412345", 2, 180, haRight, -56, 206, 40},
        {bcCodeUPC_A, "03600029145", 1.5, 90, haCenter, 100, 50, 168},
        {bcCode39, "A", 0, 0, haCenter, 106, 38, 40}, // zoom 0 draws at 1
        {bcCode39, "A", -3, 270, haLeft, 100, 50, 38},
        {bcCode128C, "12", 0.5, 0, haLeft, 100, 23, 40},
    };
    for (const SizeCase& c : cases) {
        TfrxBarCodeView view(nullptr);
        view.SetBounds(100, 10, 50, 40);
        view.BarType = c.type;
        view.Text = c.text;
        view.Zoom = c.zoom;
        view.Rotation = c.rotation;
        view.HAlign = c.align;
        view.FitToBarcode();
        view.FitToBarcode(); // fitting again changes nothing
        EXPECT_EQ(view.ErrorText(), "");
        EXPECT_EQ(std::vector<long double>({view.Left(), view.Width(), view.Height()}),
                  std::vector<long double>({c.left, c.width, c.height}))
            << BarcodeTypeName(c.type) << " zoom " << static_cast<double>(c.zoom) << " rotation " << c.rotation;
    }
}

struct RotationCase {
    int rotation;
    std::string background;
    std::string firstBar;
};

TEST(BarcodeView, BarsTurnWithTheRotation)
{
    // Code 128 C "12" at zoom 2: 92 pixels along the bars, 30 across; the
    // start symbol begins with a bar of 2 modules.
    const std::vector<RotationCase> cases = {
        {0, "10 20 102 50", "10 20 14 50"},
        {90, "10 20 40 112", "10 108 40 112"}, // counter-clockwise: the start at the bottom
        {180, "10 20 102 50", "98 20 102 50"},
        {270, "10 20 40 112", "10 20 40 24"},
    };
    for (const RotationCase& c : cases) {
        TfrxBarCodeView view(nullptr);
        view.SetBounds(10, 20, 30, 30);
        view.BarType = bcCode128C;
        view.Text = "12";
        view.Zoom = 2;
        view.Rotation = c.rotation;
        view.ShowText = false;
        const TBarcodeDrawing d = view.Draw(FixedMetrics{});
        ASSERT_EQ(d.Rects.size(), 14u) << c.rotation; // the ground and 13 bars
        EXPECT_TRUE(d.Texts.empty());
        EXPECT_EQ(d.Rects[0].Color, clWhite);
        EXPECT_EQ(Shown(d.Rects[0].Box), c.background) << c.rotation;
        EXPECT_EQ(d.Rects[1].Color, clBlack);
        EXPECT_EQ(Shown(d.Rects[1].Box), c.firstBar) << c.rotation;
    }
}

TEST(BarcodeView, Ean13DigitsInTheirGroups)
{
    TfrxBarCodeView view(nullptr);
    view.SetBounds(0, 0, 50, 60);
    view.BarType = bcCodeEAN13;
    view.Text = "590123412345";
    view.CalcCheckSum = true;
    TFont big;
    big.SetSize(12); // cut back to 9
    view.SetFont(big);
    const TBarcodeDrawing d = view.Draw(FixedMetrics{});

    // Text height 15, so T = 17: the bars lose 8 pixels at their feet; the
    // digits stand 2 pixels above the bottom. The first digit sits in the
    // 8 pixels before the bars.
    EXPECT_EQ(Shown(d.Rects.front().Box), "8 0 103 52");
    ASSERT_EQ(d.Texts.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"5", "0 43 7 58"}, {"901234", "11 43 53 58"}, {"123457", "57 43 99 58"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.Texts[i].Text, expected[i].first);
        EXPECT_EQ(Shown(d.Texts[i].Box), expected[i].second);
        EXPECT_EQ(d.Texts[i].Angle, 0);
        EXPECT_EQ(d.Texts[i].BackColor, clWhite);
        EXPECT_FALSE(d.Texts[i].WordWrap);
    }
    EXPECT_EQ(d.Texts[0].Font.Name, "Arial");
    EXPECT_EQ(d.Texts[0].Font.Size, 9);
    EXPECT_EQ(Shown(view.DrawingBounds(FixedMetrics{})), "0 0 103 60");
}

TEST(BarcodeView, UpcADigitsOutsideTheBarsOnBothSides)
{
    TfrxBarCodeView view(nullptr);
    view.SetBounds(0, 0, 50, 60);
    view.BarType = bcCodeUPC_A;
    view.Text = "036000291452";
    const TBarcodeDrawing d = view.Draw(FixedMetrics{});
    ASSERT_EQ(d.Texts.size(), 4u);
    EXPECT_EQ(Shown(d.Texts[0].Box), "0 43 7 58");
    EXPECT_EQ(Shown(d.Texts[1].Box), "18 43 53 58");
    EXPECT_EQ(Shown(d.Texts[2].Box), "57 43 92 58");
    EXPECT_EQ(d.Texts[3].Text, "2");
    EXPECT_EQ(Shown(d.Texts[3].Box), "104 43 111 58");
    EXPECT_EQ(view.Width(), 112);
}

struct TurnedTextCase {
    int rotation;
    std::string background;
    std::string text;
    TBarcodeText::TPoint origin;
};

TEST(BarcodeView, CentredTextTurnsWithTheBars)
{
    // Code 39 "A": 38 pixels along, 40 across. T = 17, so the bars lose
    // T + 2 = 19 and the text cell (7 x 15) stands 2 pixels from the edge.
    const std::vector<TurnedTextCase> cases = {
        {0, "0 0 38 21", "15.5 23 22.5 38", {15.5, 23}},
        {90, "0 0 21 38", "23 15.5 38 22.5", {23, 22.5}},
        {180, "0 19 38 40", "15.5 2 22.5 17", {22.5, 17}}, // the bars move down by T + 2
        {270, "19 0 40 38", "2 15.5 17 22.5", {17, 15.5}},
    };
    for (const TurnedTextCase& c : cases) {
        TfrxBarCodeView view(nullptr);
        view.SetBounds(0, 0, 40, 40);
        view.BarType = bcCode39;
        view.Text = "A";
        view.Rotation = c.rotation;
        const TBarcodeDrawing d = view.Draw(FixedMetrics{});
        ASSERT_EQ(d.Texts.size(), 1u);
        EXPECT_EQ(Shown(d.Rects.front().Box), c.background) << c.rotation;
        EXPECT_EQ(Shown(d.Texts[0].Box), c.text) << c.rotation;
        EXPECT_EQ(d.Texts[0].Angle, c.rotation);
        EXPECT_EQ(d.Texts[0].Origin().X, c.origin.X) << c.rotation;
        EXPECT_EQ(d.Texts[0].Origin().Y, c.origin.Y) << c.rotation;
    }
}

TEST(BarcodeView, BoundsTakeInTextWiderThanTheBars)
{
    TfrxBarCodeView view(nullptr);
    view.SetBounds(0, 0, 10, 40);
    view.BarType = bcCode39;
    view.Text = "AB"; // 51 pixels of bars, 80 of text
    FixedMetrics wide;
    wide.charWidth = 40;
    EXPECT_EQ(Shown(view.DrawingBounds(wide)), "-16.5 0 67.5 40");
    view.ShowText = false;
    EXPECT_EQ(Shown(view.DrawingBounds(wide)), "0 0 51 40");
}

struct InReport : ::testing::Test {
    InReport()
    {
        report.EngineOptions.NewSilentMode = simSilent;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        view = new TfrxBarCodeView(band);
        view->SetName("BarCode1");
        view->SetBounds(10, 5, 50, 40);
    }
    TfrxReport report{nullptr};
    TfrxBarCodeView* view = nullptr;
};

TEST_F(InReport, RefusedTextIsShownInRedAndReported)
{
    view->BarType = bcCodeEAN13;
    view->Text = "12A";
    const TBarcodeDrawing d = view->Draw(FixedMetrics{});
    EXPECT_EQ(view->ErrorText(), "Barcode must be numeric");
    EXPECT_EQ(view->Width(), 103); // sized for "12345678"
    EXPECT_TRUE(d.Rects.empty());
    ASSERT_EQ(d.Texts.size(), 1u);
    const TBarcodeText& t = d.Texts[0];
    EXPECT_EQ(t.Text, "Barcode must be numeric");
    EXPECT_EQ(Shown(t.Box), "12 7 113 45");
    EXPECT_TRUE(t.WordWrap);
    EXPECT_EQ(t.BackColor, clTransparent);
    EXPECT_EQ(t.Font.Name, "Arial");
    EXPECT_EQ(t.Font.Size, 8);
    EXPECT_EQ(t.Font.Color, 0x0000FF);
    ASSERT_EQ(report.Errors().Count(), 1u);
    EXPECT_EQ(report.Errors()[0], "BarCode1: Barcode must be numeric");

    // A text that even the fallback cannot carry leaves the size alone.
    view->BarType = bcCodeUPC_Supp2;
    view->FitToBarcode();
    EXPECT_EQ(view->ErrorText(), "Barcode must be numeric");
    EXPECT_EQ(view->Width(), 103);

    view->Text = "12";
    view->FitToBarcode();
    EXPECT_EQ(view->ErrorText(), "");
}

TEST_F(InReport, TextComesFromTheFieldOrElseTheExpression)
{
    view->Expression = "123 * 2";
    view->GetData();
    EXPECT_EQ(view->Text, "246");

    TfrxUserDataSet data(nullptr);
    data.SetUserName("Articulos");
    data.OnGetValue.Handler = [](const std::string& name, Value& v) {
        if (name == "EAN")
            v = Value("5901234123457");
    };
    view->SetDataSet(&data);
    view->DataField = "EAN";
    view->GetData();
    EXPECT_EQ(view->Text, "5901234123457");
}

} // namespace
} // namespace orv
