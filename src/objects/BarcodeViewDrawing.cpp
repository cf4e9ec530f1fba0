// The barcode view's value step, size and drawing.
#include "objects/BarCodeView.h"

#include "model/Report.h"
#include "platform/Exception.h"

#include <algorithm>

namespace orv {

namespace {

// The smallest zoom taken as given; below it (and for 0) the view draws at 1.
constexpr long double kMinZoom = 0.0001L;
// What the view is sized for when its own text cannot be encoded.
constexpr const char* kFallbackText = "12345678";
// The message shown in the bars' place.
constexpr const char* kErrorFontName = "Arial";
constexpr long double kErrorFontSize = 8;
constexpr TColor kErrorColor = 0x0000FF; // red
constexpr long double kErrorInset = 2;
// Room for glyphs that reach past the text cell, where text stands out of the view.
constexpr long double kTextOverhang = 2;

long double EffectiveZoom(long double zoom)
{
    return zoom >= kMinZoom ? zoom : 1; // also a zoom that is not a number
}

// The generator's width, or -1 when even the fallback text fails.
int WidthOrFallback(TfrxBarcode& barcode, std::string& error)
{
    try {
        return barcode.Width();
    } catch (const Exception& e) {
        error = e.message();
    }
    barcode.Text = kFallbackText;
    try {
        return barcode.Width();
    } catch (const Exception&) {
        return -1;
    }
}

} // namespace

void TfrxBarCodeView::GetData()
{
    if (DataSet() && !DataField.empty())
        Text = VarToStr(DataSet()->Value(DataField));
    else if (!Expression.empty())
        if (TfrxReport* report = OwnerReport())
            Text = VarToStr(report->Calc(Expression));
}

void TfrxBarCodeView::FitToBarcode()
{
    FBarcode.Angle = Rotation;
    FBarcode.Font.Assign(Font());
    FBarcode.Checksum = CalcCheckSum;
    FBarcode.Typ = BarType;
    FBarcode.Ratio = static_cast<double>(WideBarRatio);
    FBarcode.Color = clWhite;
    FBarcode.Text = Text;

    FErrorText.clear();
    const int width = WidthOrFallback(FBarcode, FErrorText);
    if (!FErrorText.empty())
        if (TfrxReport* report = OwnerReport())
            report->AddError(Name() + ": " + FErrorText);
    if (width < 0)
        return;

    const long double length = (width + FBarcode.ExtraBefore() + FBarcode.ExtraAfter()) * EffectiveZoom(Zoom);
    const long double oldWidth = Width();
    if (BarcodeQuarterTurns(Rotation) % 2 == 0)
        SetWidth(length);
    else
        SetHeight(length);
    if (HAlign == haRight)
        SetLeft(Left() + (oldWidth - Width()));
    else if (HAlign == haCenter)
        SetLeft(Left() + (oldWidth - Width()) / 2);
}

TBarcodeDrawing TfrxBarCodeView::Draw(const TBarcodeTextMetrics& metrics)
{
    FitToBarcode();
    TBarcodeBox r{AbsLeft(), AbsTop(), AbsLeft() + Width(), AbsTop() + Height()};
    if (!FErrorText.empty()) {
        TBarcodeDrawing drawing;
        const TBarcodeBox box{r.Left + kErrorInset, r.Top + kErrorInset, r.Right, r.Bottom};
        drawing.Texts.push_back(
            {FErrorText, box, 0, {kErrorFontName, kErrorFontSize, {}, kErrorColor}, clTransparent, true});
        return drawing;
    }
    // The room for digits outside the bars turns with the barcode: "before"
    // lies at the pattern's start.
    const long double zoom = EffectiveZoom(Zoom);
    const long double before = FBarcode.ExtraBefore() * zoom;
    const long double after = FBarcode.ExtraAfter() * zoom;
    switch (BarcodeQuarterTurns(Rotation)) {
    case 1:
        r.Bottom -= before, r.Top += after;
        break;
    case 2:
        r.Right -= before, r.Left += after;
        break;
    case 3:
        r.Top += before, r.Bottom -= after;
        break;
    default:
        r.Left += before, r.Right -= after;
        break;
    }
    return FBarcode.Draw(r, ShowText, &metrics);
}

TBarcodeBox TfrxBarCodeView::DrawingBounds(const TBarcodeTextMetrics& metrics)
{
    const TBarcodeDrawing drawing = Draw(metrics);
    const TBarcodeBox view{AbsLeft(), AbsTop(), AbsLeft() + Width(), AbsTop() + Height()};
    TBarcodeBox bounds = view;
    auto widen = [&bounds](const TBarcodeBox& b, long double margin) {
        bounds.Left = std::min(bounds.Left, b.Left - margin);
        bounds.Top = std::min(bounds.Top, b.Top - margin);
        bounds.Right = std::max(bounds.Right, b.Right + margin);
        bounds.Bottom = std::max(bounds.Bottom, b.Bottom + margin);
    };
    for (const TBarcodeRect& rect : drawing.Rects)
        widen(rect.Box, 0);
    for (const TBarcodeText& text : drawing.Texts) {
        const bool outside = text.Box.Left < view.Left || text.Box.Top < view.Top || text.Box.Right > view.Right ||
                             text.Box.Bottom > view.Bottom;
        if (outside && !text.WordWrap)
            widen(text.Box, kTextOverhang);
    }
    return bounds;
}

} // namespace orv
