/*
 * Turns report views into PDF drawing operators for one page, kept as text lines in FBuffer. The
 * constructor works out the page size in points and the margin offsets, and paints the page colour
 * first when it is not transparent. WriteView passes each view to Dispatch, which writes any link
 * and then picks a vector routine or the memo, line, shape or raster drawing. Positions go through
 * ToPageX and ToPageY, which scale report pixels by 0.75 and flip y against the page height. The
 * image objects and link annotations the page uses are collected for the document to reference.
 */
#include "pdf/PdfPageContent.h"

#include "layout/DrawText.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfMessages.h"
#include "pdf/ViewRaster.h"
#include "platform/Exception.h"
#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/NumberFormat.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"
#include "xml/XmlItem.h"

#include <cmath>

namespace orv {

struct TPdfPoint {
    long double X = 0;
    long double Y = 0;
};

namespace {

constexpr long double kScale = 0.75L;       // points per report pixel
constexpr long double kMarginScale = 0.05L; // margin offset per millimetre
// 72 points per inch divided by 25.4 millimetres per inch.
constexpr long double kPointsPerMm = 2.8346456692913384L;

// std::nearbyint rounds in the current rounding mode; under the default mode a half goes to the
// even neighbour.
long double R(long double v)
{
    return std::nearbyint(v);
}

// Dispatch relies on this call raising TPdfNumberError for a value that is not finite, which
// WriteView turns into the export error.
std::string N(long double v)
{
    return FormatNumber(v);
}

} // namespace

TPdfPageContent::TPdfPageContent(TPdfDocument& document, TfrxReportPage& page) : FDocument(document)
{
    FWidthPt = page.Width() * kScale;
    FHeightPt = page.Height() * kScale;
    // Margins are in millimetres, so a 10 mm left margin moves everything 0.5 points to the right.
    FOffsetX = page.LeftMargin * kMarginScale;
    FOffsetY = page.TopMargin * kMarginScale;
    if (page.Color != clTransparent) {
        const std::string c = PageColorText(page.Color);
        // The background rectangle is measured from the page's lower-left corner in points, e.g. a
        // 10 mm left margin puts x1 at 28.35.
        const std::string x1 = N(page.LeftMargin * kPointsPerMm), y1 = N(page.BottomMargin * kPointsPerMm);
        const std::string x2 = N(FWidthPt - page.RightMargin * kPointsPerMm);
        const std::string y2 = N(FHeightPt - page.TopMargin * kPointsPerMm);
        // The path is drawn with zero line width, stroke and fill in the same colour, and B fills
        // and strokes it.
        for (const std::string& line : {N(0) + " w", c + " RG", c + " rg", x1 + " " + y1 + " m", x2 + " " + y1 + " l",
                                        x2 + " " + y2 + " l", x1 + " " + y2 + " l", std::string("B")})
            Line(line);
    }
}

void TPdfPageContent::Line(std::string_view text)
{
    // Every operator line ends in CR LF.
    FBuffer += text;
    FBuffer += "\r\n";
}

std::string TPdfPageContent::Point(long double x, long double y) const
{
    return N(ToPageX(x)) + " " + N(ToPageY(y));
}

void TPdfPageContent::WriteView(TfrxView& view)
{
    // The buffer length and annotation count are recorded so that a view that fails can be rolled
    // back completely.
    const std::size_t mark = FBuffer.size();
    const std::size_t annotations = FAnnotations.size();
    try {
        Dispatch(view);
    } catch (const TPdfNumberError&) {
        FBuffer.resize(mark);
        FAnnotations.resize(annotations);
        // The number error becomes a general Exception carrying the view's name.
        throw Exception(Format(pdfmsg::NotANumber, {view.Name()}));
    }
}

void TPdfPageContent::Dispatch(TfrxView& view)
{
    // A view without finite geometry has no place on the page.
    for (long double v : {view.AbsLeft(), view.AbsTop(), view.Width(), view.Height(), view.Frame.Width()})
        N(v);
    // A link is written before any drawing, whatever kind of view this is.
    WriteLink(view);
    // A registered vector routine comes before the built-in kinds, and q/Q keep its graphics state
    // from leaking into later views.
    if (const TViewVector* routine = FDocument.VectorRoutine(view)) {
        Line("q");
        (*routine)(view, *this);
        Line("Q");
    } else if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(&view)) {
        if (Hatched(memo->BrushStyle()))
            WriteHatchedMemo(*memo);
        else
            WriteMemo(*memo);
    } else if (auto* line = dynamic_cast<TfrxCustomLineView*>(&view)) {
        WriteLine(*line);
    } else if (auto* shape = dynamic_cast<TfrxShapeView*>(&view)) {
        WriteShape(*shape);
    } else if (Rasterised(view)) {
        WriteRaster(view);
        // The frame is drawn after the image so that it lies on top.
        WriteFrameLines(view);
    }
}

void TPdfPageContent::Text(const TPdfTextFont& font, std::string_view text, long double left, long double top,
                           int angle)
{
    const TResolvedFont resolved = ResolveFont(font.Name, font.Style.Has(fsBold), font.Style.Has(fsItalic));
    TfrxPDFFont& pdfFont = FDocument.Font(resolved.FilePath, resolved.FaceIndex);
    const TFontFace& face = TFontFace::Open(resolved.FilePath, resolved.FaceIndex);
    const long double size = font.Size;
    // The ascent in font units is scaled to the font size: size 10 with an ascent of 800 in 1000
    // units gives 8.
    const long double ascent = size * face.AscentUnits() / face.UnitsPerEm();
    const long double radians = angle * 3.14159265358979323846L / 180;
    const long double c = std::cos(radians), s = std::sin(radians);
    Line("BT");
    Line(pdfFont.ResourceName() + " " + N(size) + " Tf");
    // A transparent font colour is written as colour 0.
    Line(FColor(font.Color == clTransparent ? 0 : font.Color) + " rg");
    // The text matrix turns the text by angle counter-clockwise about the converted (left, top)
    // point.
    Line(N(c) + " " + N(s) + " " + N(-s) + " " + N(c) + " " + Point(left, top) + " Tm");
    // Moving down by the ascent puts the top of the glyphs at top and the baseline one ascent
    // below it.
    Line("0 " + N(-ascent) + " Td");
    Line(pdfFont.GlyphString(Cp1252ToUtf16(text)) + " Tj");
    Line("ET");
}

// --- links ---

void TPdfPageContent::WriteLink(TfrxView& view)
{
    TfrxPDFAnnot annot;
    TfrxPreviewPages& pages = FDocument.Report().PreviewPages();
    std::string anchor, pageNumber, uri;
    // Hyperlink comes before URL: a Hyperlink value of any other kind gives no link, and URL is
    // not looked at.
    if (!view.Hyperlink.Value.empty()) {
        if (view.Hyperlink.Kind == hkURL)
            uri = view.Hyperlink.Value;
        else if (view.Hyperlink.Kind == hkAnchor)
            anchor = view.Hyperlink.Value;
        else if (view.Hyperlink.Kind == hkPageNumber)
            pageNumber = view.Hyperlink.Value;
    } else if (!view.URL.empty()) {
        // In URL, a leading '#' marks an anchor and '@' marks a page number; anything else is a
        // URI.
        if (view.URL[0] == '#')
            anchor = view.URL.substr(1);
        else if (view.URL[0] == '@')
            pageNumber = view.URL.substr(1);
        else
            uri = view.URL;
    }
    long double top = 0;
    if (!uri.empty()) {
        annot.URI = PdfUriText(Cp1252ToUtf8(uri));
    } else if (!anchor.empty()) {
        const TfrxXMLItem* item = pages.LookUpAnchor(anchor);
        if (!item)
            return; // no such anchor: no link, and no object number spent on one
        // The anchor's item supplies the destination page and its top position.
        annot.DestPage = IntAttr(*item, "page");
        top = IntAttr(*item, "top");
    } else if (!pageNumber.empty()) {
        std::int32_t number = 0;
        // The page number counts from 1 and must be within the preview page count, so "3" becomes
        // DestPage 2. Text that is not a number, or a page out of range, gives no link.
        if (!TryStrToInt(pageNumber, number) || number < 1 || number > pages.Count())
            return;
        annot.DestPage = number - 1;
    } else {
        return;
    }
    // Page-number links keep top at 0, so they land at the top of the drawing area.
    annot.DestY = static_cast<long long>(R(ToPageY(top)));
    // The rectangle is left, bottom, right, top; the bottom comes from AbsTop + Height because y
    // is flipped.
    annot.Rect = N(ToPageX(view.AbsLeft())) + " " + N(ToPageY(view.AbsTop() + view.Height())) + " " +
                 N(ToPageX(view.AbsLeft() + view.Width())) + " " + N(ToPageY(view.AbsTop()));
    FAnnotations.push_back(FDocument.AddLink(std::move(annot)));
}

// --- frames, lines, shapes ---

void TPdfPageContent::WriteFrameLines(TfrxView& view)
{
    const TfrxFrame& frame = view.Frame;
    // No frame is drawn without sides or with a transparent frame colour.
    if (frame.Typ.Empty() || frame.Color() == clTransparent)
        return;
    const long double l = view.AbsLeft(), t = view.AbsTop();
    // A drop shadow moves the right and bottom sides in by the shadow width.
    const long double shadow = frame.DropShadow ? frame.ShadowWidth : 0;
    const long double x1 = ToPageX(l), y1 = ToPageY(t);
    const long double x2 = ToPageX(l + view.Width() - shadow), y2 = ToPageY(t + view.Height() - shadow);
    // The inner segments of a double line lie 2 points inside the outer ones. Their right and
    // bottom edges come from the full view size, without the shadow.
    const long double ix1 = x1 + 2, iy1 = y1 - 2;
    const long double ix2 = ToPageX(l + view.Width()) - 2, iy2 = ToPageY(t + view.Height()) + 2;
    struct Side {
        TfrxFrameType Type;
        const TfrxFrameLine& Line;
        long double Ax, Ay, Bx, By, IAx, IAy, IBx, IBy;
    };
    const Side sides[] = {
        {ftTop, frame.TopLine, x1, y1, x2, y1, ix1, iy1, ix2, iy1},
        {ftRight, frame.RightLine, x2, y1, x2, y2, ix2, iy1, ix2, iy2},
        {ftBottom, frame.BottomLine, x1, y2, x2, y2, ix1, iy2, ix2, iy2},
        {ftLeft, frame.LeftLine, x1, y1, x1, y2, ix1, iy1, ix1, iy2},
    };
    Line("q");
    // This sets the frame colour first; each side's segment then writes its own line colour.
    Line(FColor(frame.Color()) + " RG");
    for (const Side& s : sides) {
        if (!frame.Typ.Has(s.Type))
            continue;
        auto segment = [&](long double ax, long double ay, long double bx, long double by) {
            Line(FColor(s.Line.Color) + " RG");
            Line(DashPattern(s.Line.Style, s.Line.Width));
            Line(N(s.Line.Width * kScale) + " w");
            Line(N(ax) + " " + N(ay) + " m");
            Line(N(bx) + " " + N(by) + " l");
            Line("S");
        };
        segment(s.Ax, s.Ay, s.Bx, s.By);
        if (s.Line.Style == fsDouble)
            segment(s.IAx, s.IAy, s.IBx, s.IBy);
    }
    Line("Q");
}

void TPdfPageContent::WriteLine(TfrxCustomLineView& line)
{
    const TfrxFrame& frame = line.Frame;
    // a is the line's start and b its end; the head for each end points away from the other end.
    const TPdfPoint a{ToPageX(line.AbsLeft()), ToPageY(line.AbsTop())};
    const TPdfPoint b{ToPageX(line.AbsLeft() + line.Width()), ToPageY(line.AbsTop() + line.Height())};
    Line("q");
    Line(DashPattern(frame.Style(), frame.Width()));
    Line(FColor(frame.Color()) + " RG");
    Line(N(frame.Width() * kScale) + " w");
    Line(N(a.X) + " " + N(a.Y) + " m");
    Line(N(b.X) + " " + N(b.Y) + " l");
    Line("S");
    if (line.ArrowStart)
        WriteArrow(a, b, line);
    if (line.ArrowEnd)
        WriteArrow(b, a, line);
    Line("Q");
}

// The head's base lies on the shaft at its length from the tip, never
// beyond the line's other end, so that a short line keeps its head.
void TPdfPageContent::WriteArrow(const TPdfPoint& tip, const TPdfPoint& other, TfrxCustomLineView& line)
{
    const long double dx = other.X - tip.X, dy = other.Y - tip.Y;
    const long double shaft = std::hypot(dx, dy);
    const long double length = std::min<long double>(line.ArrowLength * kScale, shaft);
    const long double width = line.ArrowWidth * kScale;
    // Unit vector along the shaft from the tip; a line of no length points down.
    const long double ux = shaft > 0 ? dx / shaft : 0, uy = shaft > 0 ? dy / shaft : -1;
    const TPdfPoint base{tip.X + ux * length, tip.Y + uy * length};
    // The head's corners sit a width on each side of the base. A tip at (0,0), other end at
    // (100,0), length 20 and width 5 give base (20,0), p1 (20,5) and p2 (20,-5).
    const TPdfPoint p1{base.X - uy * width, base.Y + ux * width};
    const TPdfPoint p2{base.X + uy * width, base.Y - ux * width};
    Line(DashPattern(line.Frame.Style(), line.Frame.Width()));
    Line(N(p1.X) + " " + N(p1.Y) + " m");
    Line(N(tip.X) + " " + N(tip.Y) + " l");
    Line(N(p2.X) + " " + N(p2.Y) + " l");
    if (line.ArrowSolid) {
        // A solid head uses round joins, is filled in the frame colour, and is closed, filled and
        // stroked by b.
        Line("1 j");
        Line(FColor(line.Frame.Color()) + " rg");
        Line("b");
    } else {
        Line("S");
    }
}

void TPdfPageContent::WriteShape(TfrxShapeView& shape)
{
    const TfrxFrame& frame = shape.Frame;
    const long double L = shape.AbsLeft(), T = shape.AbsTop(), W = shape.Width(), H = shape.Height();
    const TColor fill = shape.Color();
    Line("q");
    Line(DashPattern(frame.Style(), frame.Width()));
    Line(FColor(frame.Color()) + " RG");
    Line(N(frame.Width() * kScale) + " w");
    // closed sets a fill colour only when there is a fill; finish then strokes only (S) or fills
    // and strokes (B).
    auto closed = [&] {
        if (fill != clTransparent)
            Line(FColor(fill) + " rg");
    };
    auto finish = [&] { Line(fill == clTransparent ? "S" : "B"); };
    auto m = [&](long double x, long double y) { Line(Point(x, y) + " m"); };
    auto l = [&](long double x, long double y) { Line(Point(x, y) + " l"); };
    auto c = [&](long double x1, long double y1, long double x2, long double y2, long double x3, long double y3) {
        Line(Point(x1, y1) + " " + Point(x2, y2) + " " + Point(x3, y3) + " c");
    };
    switch (shape.Shape) {
    case skRectangle:
        closed();
        // re starts from the lower-left corner in page space, which is Point(L, T + H), and runs
        // width and height upwards in points.
        Line(Point(L, T + H) + " " + N(W * kScale) + " " + N(H * kScale) + " re");
        finish();
        break;
    case skRoundRectangle: {
        closed();
        // r is in report pixels because the corners go through Point; each corner curve has its
        // control points half a radius from the corner.
        const long double r = shape.Curve == 0 ? 7.48L : shape.Curve * 3.74L, q = r / 2;
        const long double Rt = L + W, Bt = T + H;
        m(L + r, Bt);
        l(Rt - r, Bt);
        c(Rt - q, Bt, Rt, Bt - q, Rt, Bt - r);
        l(Rt, T + r);
        c(Rt, T + q, Rt - q, T, Rt - r, T);
        l(L + r, T);
        c(L + q, T, L, T + q, L, T + r);
        l(L, Bt - r);
        c(L, Bt - q, L + q, Bt, L + r, Bt);
        finish();
        break;
    }
    case skEllipse: {
        closed();
        // k1 and k2 are 1 plus and minus 0.5522847498, so each control point lies that fraction of
        // a semi-axis away from the point on the axis. The four curves start at the rightmost
        // point.
        const long double a = W / 2, b = H / 2, k1 = 1.5522847498L, k2 = 0.4477152502L;
        m(L + 2 * a, T + b);
        c(L + 2 * a, T + k1 * b, L + k1 * a, T + 2 * b, L + a, T + 2 * b);
        c(L + k2 * a, T + 2 * b, L, T + k1 * b, L, T + b);
        c(L, T + k2 * b, L + k2 * a, T, L + a, T);
        c(L + k1 * a, T, L + 2 * a, T + k2 * b, L + 2 * a, T + b);
        finish();
        break;
    }
    case skTriangle:
        closed();
        Line(Point(L + W / 2, T) + " m " + Point(L + W, T + H) + " l " + Point(L, T + H) + " l " + Point(L + W / 2, T) +
             " l");
        finish();
        break;
    case skDiamond:
        closed();
        Line(Point(L + W / 2, T) + " m " + Point(L + W, T + H / 2) + " l " + Point(L + W / 2, T + H) + " l " +
             Point(L, T + H / 2) + " l " + Point(L + W / 2, T) + " l");
        finish();
        break;
    // Diagonals are a single stroked segment with no fill.
    case skDiagonal1:
        m(L, T + H);
        l(L + W, T);
        Line("S");
        break;
    case skDiagonal2:
        m(L, T);
        l(L + W, T + H);
        Line("S");
        break;
    }
    Line("Q");
}

// --- images ---

int TPdfPageContent::ImageName(int object)
{
    // A linear search returns the index of an object already in the list, so each object is listed
    // once and keeps the index of its first use.
    for (std::size_t i = 0; i < FImages.size(); ++i)
        if (FImages[i] == object)
            return static_cast<int>(i);
    FImages.push_back(object);
    return static_cast<int>(FImages.size() - 1);
}

} // namespace orv
