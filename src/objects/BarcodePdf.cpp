// A barcode on a PDF page: each bar a filled rectangle and each text piece in
// an embedded font, so that the bars stay sharp at any printer resolution.
#include "objects/BarcodePdf.h"

#include "model/Units.h"
#include "objects/BarCodeView.h"
#include "pdf/PdfNotation.h"
#include "pdf/ViewRaster.h"
#include "pdf/ViewVector.h"
#include "platform/CanvasText.h"
#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/Text.h"

#include <cmath>

namespace orv {
namespace {

std::string N(long double v)
{
    return FormatNumber(v);
}

const TFontFace& FaceOf(const TFont& font)
{
    const TResolvedFont r = ResolveFont(font.Name(), font.Style().Has(fsBold), font.Style().Has(fsItalic));
    return TFontFace::Open(r.FilePath, r.FaceIndex);
}

// Report pixels per design unit of the face at the font's size.
long double PixelsPerUnit(const TFont& font, const TFontFace& face)
{
    return font.Size() * 96.0L / 72 / face.UnitsPerEm();
}

void Fill(TPdfVectorPainter& p, const TBarcodeBox& box, TColor color)
{
    p.Line(p.ColorText(color) + " rg");
    p.Line(N(p.ToPageX(box.Left)) + " " + N(p.ToPageY(box.Bottom)) + " " + N(box.Width() * 0.75L) + " " +
           N(box.Height() * 0.75L) + " re f");
}

void WriteBarcode(TfrxView& view, TPdfVectorPainter& p)
{
    auto& barcode = static_cast<TfrxBarCodeView&>(view);
    if (barcode.Color() != clTransparent)
        Fill(p,
             {barcode.AbsLeft(), barcode.AbsTop(), barcode.AbsLeft() + barcode.Width(),
              barcode.AbsTop() + barcode.Height()},
             barcode.Color());
    const TBarcodeDrawing drawing = barcode.Draw(TFaceTextMetrics());
    for (const TBarcodeRect& r : drawing.Rects)
        Fill(p, r.Box, r.Color);
    for (const TBarcodeText& t : drawing.Texts) {
        if (t.BackColor != clTransparent)
            Fill(p, t.Box, t.BackColor);
        const TBarcodeText::TPoint origin = t.Origin();
        p.Text({t.Font.Name, t.Font.Size, t.Font.Style, t.Font.Color}, t.Text, origin.X, origin.Y, t.Angle);
    }
}

// The bars and digits painted on a bitmap: View is the view's rectangle on
// the canvas, Scale device pixels per report pixel.
std::string PaintBarcode(TfrxView& view, TBitmapCanvas& canvas, const TDeviceRect& rect, long double scale)
{
    auto& barcode = static_cast<TfrxBarCodeView&>(view);
    const TBarcodeDrawing drawing = barcode.Draw(TFaceTextMetrics());
    auto X = [&](long double x) { return rect.Left + (x - barcode.AbsLeft()) * scale; };
    auto Y = [&](long double y) { return rect.Top + (y - barcode.AbsTop()) * scale; };
    auto box = [&](const TBarcodeBox& b) {
        return TDeviceRect{static_cast<int>(std::lround(X(b.Left))), static_cast<int>(std::lround(Y(b.Top))),
                           static_cast<int>(std::lround(X(b.Right))), static_cast<int>(std::lround(Y(b.Bottom)))};
    };
    for (const TBarcodeRect& r : drawing.Rects) {
        canvas.Brush = {r.Color, TCanvasBrushStyle::Solid};
        canvas.FillRect(box(r.Box));
    }
    for (const TBarcodeText& t : drawing.Texts) {
        if (t.BackColor != clTransparent) {
            canvas.Brush = {t.BackColor, TCanvasBrushStyle::Solid};
            canvas.FillRect(box(t.Box));
        }
        const TResolvedFont face = ResolveFont(t.Font.Name, t.Font.Style.Has(fsBold), t.Font.Style.Has(fsItalic));
        const TBarcodeText::TPoint origin = t.Origin();
        DrawCanvasText(canvas, {face.FilePath, face.FaceIndex, t.Font.Size * 96 / 72 * scale, t.Font.Color},
                       Cp1252ToUtf16(t.Text), X(origin.X), Y(origin.Y), t.Angle);
    }
    return barcode.ErrorText().empty() ? std::string() : barcode.Name() + ": " + barcode.ErrorText();
}

// What the bars and digits cover: wider than the view where text stands out.
TReportRect BarcodeBounds(TfrxView& view)
{
    const TBarcodeBox b = static_cast<TfrxBarCodeView&>(view).DrawingBounds(TFaceTextMetrics());
    return {b.Left, b.Top, b.Width(), b.Height()};
}

} // namespace

long double TFaceTextMetrics::TextWidth(const TFont& font, std::string_view text) const
{
    const TFontFace& face = FaceOf(font);
    long double units = 0;
    for (char16_t c : Cp1252ToUtf16(text))
        units += face.AdvanceUnits(face.GlyphIndex(c));
    return units * PixelsPerUnit(font, face);
}

long double TFaceTextMetrics::TextHeight(const TFont& font) const
{
    const TFontFace& face = FaceOf(font);
    return (face.AscentUnits() + face.DescentUnits()) * PixelsPerUnit(font, face);
}

void RegisterBarcodeDrawing()
{
    // An image at twice the report's resolution with a two-pixel margin by
    // default; vector bars when the exporter asks for them.
    RegisterViewRaster(TfrxBarCodeView::StaticClass(), {2, 2, kBarcodeJpegQuality, &BarcodeBounds, &PaintBarcode, {}});
    RegisterViewVector(TfrxBarCodeView::StaticClass(), &WriteBarcode, TVectorUse::OnRequest);
}

} // namespace orv
