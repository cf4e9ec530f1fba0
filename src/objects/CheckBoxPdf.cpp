// A check box on a PDF page: its fill, its mark as strokes, its frame.
#include "objects/CheckBoxPdf.h"

#include "model/Units.h"
#include "objects/CheckBoxView.h"
#include "pdf/PdfNotation.h"
#include "pdf/ViewVector.h"

namespace orv {
namespace {

std::string N(long double v)
{
    return FormatNumber(v);
}

// The mark as path operators, in the order the styles list them.
std::string MarkPath(const TfrxCheckBoxView& box, TPdfVectorPainter& p, bool& heavy)
{
    const long double x = box.AbsLeft(), y = box.AbsTop(), w = box.Width(), h = box.Height();
    auto P = [&](long double px, long double py) { return N(p.ToPageX(px)) + " " + N(p.ToPageY(py)); };
    enum Mark { None, Cross, Check, LineCross, Plus, Minus };
    static constexpr Mark kChecked[] = {Cross, Check, LineCross, Plus};
    static constexpr Mark kUnchecked[] = {None, Cross, LineCross, Minus};
    const Mark mark = box.Checked ? kChecked[box.CheckStyle] : kUnchecked[box.UncheckStyle];
    heavy = mark == Cross || mark == Check;
    switch (mark) {
    case Cross:
        return P(x + w / 4, y + h / 4) + " m " + P(x + w - w / 4, y + h - h / 4) + " l " + P(x + w - w / 4, y + h / 4) +
               " m " + P(x + w / 4, y + h - h / 4) + " l";
    case Check:
        return P(x + w / 5, y + h / 2) + " m " + P(x + w / 3, y + h - h / 4) + " l " + P(x + w - w / 5, y + h / 7) +
               " l";
    case LineCross:
        return P(x, y) + " m " + P(x + w, y + h) + " l " + P(x + w, y) + " m " + P(x, y + h) + " l";
    case Plus:
        return P(x, y + h / 2) + " m " + P(x + w, y + h / 2) + " l " + P(x + w / 2, y) + " m " + P(x + w / 2, y + h) +
               " l";
    case Minus:
        return P(x, y + h / 2) + " m " + P(x + w, y + h / 2) + " l";
    case None:
        break;
    }
    return {};
}

// The fill goes first and the mark over it, so that a back colour never
// hides the mark; the mark is drawn in the check colour, the frame in its own.
void WriteCheckBox(TfrxView& view, TPdfVectorPainter& p)
{
    auto& box = static_cast<TfrxCheckBoxView&>(view);
    const long double x = box.AbsLeft(), y = box.AbsTop(), w = box.Width(), h = box.Height();
    const long double fw = box.Frame.Width();
    const std::string rect =
        N(p.ToPageX(x)) + " " + N(p.ToPageY(y + h)) + " " + N(w * 0.75L) + " " + N(h * 0.75L) + " re";
    p.Line("[] 0 d");
    if (box.Color() != clTransparent) {
        p.Line(p.ColorText(box.Color()) + " rg");
        p.Line(rect);
        p.Line("f");
    }
    bool heavy = false;
    const std::string mark = MarkPath(box, p, heavy);
    if (!mark.empty()) {
        p.Line(p.ColorText(box.CheckColor) + " RG");
        p.Line(heavy ? N(fw * 0.75L * 6) + " w 2 J" : N(fw * 0.75L * 2) + " w");
        p.Line(mark);
        p.Line("S");
    }
    if (box.Frame.Typ == AllFrameSides && box.Frame.Color() != clTransparent) {
        p.Line(p.ColorText(box.Frame.Color()) + " RG");
        p.Line(N(fw * 0.75L * 2) + " w 0 J");
        p.Line(rect);
        p.Line("S");
    }
}

} // namespace

void RegisterCheckBoxDrawing()
{
    RegisterViewVector(TfrxCheckBoxView::StaticClass(), &WriteCheckBox);
}

} // namespace orv
