/*
 * Provides dot-matrix page, memo, line and command objects whose setters snap positions and sizes
 * to a grid of character cells before passing them to the base class. A page holds a set of
 * printer styles. Its SetFontStyle rebuilds the fixed font and pushes the style to every object
 * that shares the parent font. Memos and lines take the page's style when sharing is turned on,
 * and stop sharing once given a style of their own. DMPCommandBytes turns a command text into raw
 * bytes.
 */
#include "objects/DMPObjects.h"

#include "engine/ReportPrinters.h"
#include "model/ComponentProperties.h"
#include "model/Units.h"
#include "model/ViewProperties.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace orv {

namespace {

constexpr long double kCellWidth = fr1CharX;
constexpr long double kCellHeight = fr1CharY;

// Halves go to the even neighbour.
long double Round(long double v)
{
    // nearbyint follows the current rounding mode; under the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(v);
}

long double Cells(long double v, long double cell, long double (*snap)(long double))
{
    // Snaps to a multiple of cell; with cell 10, a v of 27 gives 30 under Round and 20 under
    // Trunc.
    return snap(v / cell) * cell;
}

long double Trunc(long double v)
{
    return std::trunc(v);
}

// Paper millimetres snapped to whole cells of the given size in pixels.
long double SnapPaper(long double millimetres, long double cell, long double (*snap)(long double))
{
    // Converts millimetres to pixels through fr01cm, snaps to the cell, then converts back, so the
    // result stays in millimetres.
    return snap(millimetres * fr01cm / cell) * cell / fr01cm;
}

// FontStyle is written only while the object keeps a font of its own.
template <class C>
void AddFontStyleProperty(TClassBuilder<C>& b)
{
    b.Set("FontStyle", DMPFontStyleEnum(), &C::FontStyle, &C::SetFontStyle).StoredWhen(When<C>([](const C& c) {
        return !c.ParentFont();
    }));
}

template <class C>
void AddDMPParentFontProperty(TClassBuilder<C>& b)
{
    b.Boolean("ParentFont", &C::ParentFont, &C::SetDMPParentFont).WithDefault(true);
}

// ParentFont of a dot-matrix memo or line: sharing the font on a
// dot-matrix page also means taking the page's style.
template <class C>
void SetSharedFont(C& c, bool value)
{
    c.SetParentFont(value);
    // The dynamic_cast yields null off a dot-matrix page, so there only the flag changes; turning
    // sharing off keeps the current style.
    if (const auto* page = value ? dynamic_cast<const TfrxDMPPage*>(c.Page()) : nullptr)
        c.TakeStyle(page->FontStyle());
}

} // namespace

const TEnumInfo& DMPFontStyleEnum()
{
    static const TEnumInfo info("TfrxDMPFontStyle",
                                {"fsxBold", "fsxItalic", "fsxUnderline", "fsxSuperScript", "fsxSubScript",
                                 "fsxCondensed", "fsxWide", "fsx12cpi", "fsx15cpi"});
    return info;
}

void SetDMPFont(TFont& font, TfrxDMPFontStyles style)
{
    TFont dmp;
    dmp.SetName("Courier New");
    dmp.SetSize(12);
    TFontStyles styles;
    styles.Set(fsBold, style.Has(fsxBold));
    styles.Set(fsItalic, style.Has(fsxItalic));
    styles.Set(fsUnderline, style.Has(fsxUnderline));
    dmp.SetStyle(styles);
    font.Assign(dmp);
}

std::string DMPCommandBytes(const std::string& command)
{
    std::string bytes;
    // A leading '#' selects the decimal list; the appended '#' closes the last number so the loop
    // emits it, and "#27#64" gives bytes 27 and 64.
    if (!command.empty() && command[0] == '#') {
        const std::string list = command.substr(1) + "#";
        std::string number;
        for (char c : list) {
            if (c != '#') {
                number += c;
                continue;
            }
            bytes += static_cast<char>(StrToInt(number));
            number.clear();
        }
        return bytes;
    }
    // Each pair gets a '$' prefix so StrToInt reads it as hexadecimal; "1B40" gives $1B and $40,
    // that is 27 and 64.
    for (std::size_t i = 0; i + 1 < command.size(); i += 2) {
        std::string hex = "$";
        hex.append(command, i, 2);
        bytes += static_cast<char>(StrToInt(hex));
    }
    return bytes;
}

// --- page ---

TfrxDMPPage::TfrxDMPPage(TComponent* AOwner) : TfrxReportPage(AOwner)
{
    // The page font starts as the fixed font built for the initial style.
    SetDMPFont(Font(), FFontStyle);
}

const TClassInfo& TfrxDMPPage::StaticClass()
{
    static const auto info = MakeClass<TfrxDMPPage>("TfrxDMPPage", &TfrxReportPage::StaticClass(), [](auto& b) {
        using P = TfrxDMPPage;
        b.Extended("PaperWidth", &P::PaperWidth, &P::SetPaperWidth);
        b.Extended("PaperHeight", &P::PaperHeight, &P::SetPaperHeight);
        b.Integer("PaperSize", &P::PaperSize, &P::SetPaperSize);
        b.Set("FontStyle", DMPFontStyleEnum(), &P::FontStyle, &P::SetFontStyle);
        b.Creatable();
    });
    return *info;
}

void TfrxDMPPage::SetFontStyle(TfrxDMPFontStyles value)
{
    FFontStyle = value;
    SetDMPFont(Font(), value);
    // Parents come before their children, so an ordinary object copies a
    // parent that already holds the new font.
    for (TfrxComponent* c : AllObjects()) {
        // Objects with a font of their own keep both their font and their style.
        if (!c->ParentFont())
            continue;
        if (auto* memo = dynamic_cast<TfrxDMPMemoView*>(c))
            memo->TakeStyle(value);
        else if (auto* line = dynamic_cast<TfrxDMPLineView*>(c))
            line->TakeStyle(value);
        else
            c->SetParentFont(true);
    }
}

void TfrxDMPPage::SetPaperWidth(long double value)
{
    TfrxReportPage::SetPaperWidth(value);
    // The base setter stores the value first; then only the width is snapped, with Round, and the
    // height is passed back as it is.
    SetPaperDimensions(SnapPaper(PaperWidth(), kCellWidth, Round), PaperHeight());
}

void TfrxDMPPage::SetPaperHeight(long double value)
{
    TfrxReportPage::SetPaperHeight(value);
    SetPaperDimensions(PaperWidth(), SnapPaper(PaperHeight(), kCellHeight, Round));
}

void TfrxDMPPage::SetPaperSize(int value)
{
    TfrxReportPage::SetPaperSize(value);
    // A paper size changes both dimensions, so both are snapped.
    SetPaperDimensions(SnapPaper(PaperWidth(), kCellWidth, Round), SnapPaper(PaperHeight(), kCellHeight, Round));
}

void TfrxDMPPage::SetDefaults()
{
    ApplyPrinterDefaults(*this);
    // One cell of margin, expressed in millimetres.
    LeftMargin = RightMargin = kCellWidth / fr01cm;
    TopMargin = BottomMargin = kCellHeight / fr01cm;
    // Trunc cuts the paper down to whole cells, so it never grows past the printer's size, unlike
    // the Round used by the setters.
    SetPaperDimensions(SnapPaper(PaperWidth(), kCellWidth, Trunc), SnapPaper(PaperHeight(), kCellHeight, Trunc));
}

// --- memo ---

TfrxDMPMemoView::TfrxDMPMemoView(TComponent* AOwner) : TfrxCustomMemoView(AOwner)
{
    // Applies the fixed font and zero spacing first, so a new memo starts in dot-matrix form.
    ApplyStyle();
    // Made on a band of a dot-matrix page, it shares the page's style.
    if (ParentFont())
        SetDMPParentFont(true);
}

const TClassInfo& TfrxDMPMemoView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxDMPMemoView>("TfrxDMPMemoView", &TfrxCustomMemoView::StaticClass(), [](auto& b) {
            using M = TfrxDMPMemoView;
            AddMemoProperties(b);
            for (const char* name : {"AllowHTMLTags", "BrushStyle", "CharSpacing", "Clipped", "Color", "Font",
                                     "FillType", "Fill", "GapX", "GapY", "Highlight", "LineSpacing", "ParagraphGap",
                                     "Rotation", "Style", "Underlines", "UseDefaultCharset", "WordBreak", "Wysiwyg"})
                b.Hide(name);
            AddDMPParentFontProperty(b);
            AddFontStyleProperty(b);
            b.Boolean("TruncOutboundText", &M::TruncOutboundText);
            b.Creatable();
        });
    return *info;
}

void TfrxDMPMemoView::ApplyStyle()
{
    SetDMPFont(Font(), FFontStyle);
    CharSpacing = 0;
    LineSpacing = 1;
    GapX = 0;
    GapY = 0;
}

void TfrxDMPMemoView::SetFontStyle(TfrxDMPFontStyles value)
{
    // Giving a memo its own style ends sharing, so a later page SetFontStyle skips it.
    SetParentFont(false);
    TakeStyle(value);
}

void TfrxDMPMemoView::TakeStyle(TfrxDMPFontStyles value)
{
    FFontStyle = value;
    ApplyStyle();
}

void TfrxDMPMemoView::SetDMPParentFont(bool value)
{
    SetSharedFont(*this, value);
}

void TfrxDMPMemoView::SetLeft(long double value)
{
    // With cell 10, a Left of 27 snaps to 20 for a right-aligned memo and to 30 otherwise.
    TfrxCustomMemoView::SetLeft(Cells(value, kCellWidth, Align == baRight ? Trunc : Round));
}

void TfrxDMPMemoView::SetTop(long double value)
{
    TfrxCustomMemoView::SetTop(Cells(value, kCellHeight, Round));
}

void TfrxDMPMemoView::SetWidth(long double value)
{
    TfrxCustomMemoView::SetWidth(Cells(value, kCellWidth, Round));
}

void TfrxDMPMemoView::SetHeight(long double value)
{
    TfrxCustomMemoView::SetHeight(Cells(value, kCellHeight, Round));
}

// --- line ---

TfrxDMPLineView::TfrxDMPLineView(TComponent* AOwner) : TfrxCustomLineView(AOwner)
{
    if (ParentFont())
        SetDMPParentFont(true);
}

const TClassInfo& TfrxDMPLineView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxDMPLineView>("TfrxDMPLineView", &TfrxCustomLineView::StaticClass(), [](auto& b) {
            AddFontStyleProperty(b);
            AddDMPParentFontProperty(b);
            b.Creatable();
        });
    return *info;
}

void TfrxDMPLineView::SetFontStyle(TfrxDMPFontStyles value)
{
    SetParentFont(false);
    TakeStyle(value);
}

void TfrxDMPLineView::SetDMPParentFont(bool value)
{
    SetSharedFont(*this, value);
}

void TfrxDMPLineView::SetLeft(long double value)
{
    const long double half = kCellWidth / 2;
    // With cell 10, -7 truncates to 0 and gives -5; 27 right-aligned rounds to 30 and gives 25; 27
    // otherwise truncates to 20 and gives 25.
    if (value < 0)
        value = Cells(value, kCellWidth, Trunc) - half;
    else if (Align == baRight)
        value = Cells(value, kCellWidth, Round) - half;
    else
        value = Cells(value, kCellWidth, Trunc) + half;
    TfrxCustomLineView::SetLeft(value);
}

void TfrxDMPLineView::SetTop(long double value)
{
    // With a row height of 20, a Top of 47 truncates to 40 and lands at 50, the row's middle.
    TfrxCustomLineView::SetTop(Cells(value, kCellHeight, Trunc) + kCellHeight / 2);
}

void TfrxDMPLineView::SetWidth(long double value)
{
    // With cell 10, a width of 27 becomes 20 for baWidth lines and 30 for the others.
    TfrxCustomLineView::SetWidth(Cells(value, kCellWidth, Align == baWidth ? Trunc : Round));
}

// --- command ---

const TClassInfo& TfrxDMPCommand::StaticClass()
{
    static const auto info = MakeClass<TfrxDMPCommand>("TfrxDMPCommand", &TfrxView::StaticClass(), [](auto& b) {
        b.String("Command", &TfrxDMPCommand::Command);
        b.Creatable();
    });
    return *info;
}

void TfrxDMPCommand::SetLeft(long double value)
{
    // Commands snap to cell corners, unlike lines, which sit in cell middles.
    TfrxView::SetLeft(Cells(value, kCellWidth, Round));
}

void TfrxDMPCommand::SetTop(long double value)
{
    TfrxView::SetTop(Cells(value, kCellHeight, Round));
}

} // namespace orv
