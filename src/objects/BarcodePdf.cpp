// A barcode on a PDF page: each bar a filled rectangle and each text piece in
// an embedded font, so that the bars stay sharp at any printer resolution.
#include "objects/BarcodePdf.h"

#include "model/Units.h"
#include "objects/BarCodeView.h"
#include "pdf/PdfNotation.h"
#include "pdf/ViewVector.h"
#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/Text.h"

namespace orv {
namespace {

std::string N(long double v) { return FormatNumber(v); }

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
        Fill(p, {barcode.AbsLeft(), barcode.AbsTop(), barcode.AbsLeft() + barcode.Width(),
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
    RegisterViewVector(TfrxBarCodeView::StaticClass(), &WriteBarcode);
}

} // namespace orv
