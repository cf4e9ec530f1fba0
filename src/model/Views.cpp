/*
 * Registers the published properties of every view class and implements the memo behaviour that
 * needs the text layout or the report's styles. Each StaticClass builds its class info once, in a
 * function-local static, on top of its parent's info, so property lists accumulate down the
 * hierarchy and subclasses may hide inherited ones. Measuring and splitting memo text go through
 * one measurer installed with SetMemoMeasurer; until then those calls throw. Part-by-part output
 * keeps its state in RemainingText and the two paragraph-break flags, so BeginParts must run
 * before the first TakePart.
 */
#include "model/Views.h"

#include "model/ComponentProperties.h"
#include "model/DataSet.h"
#include "model/FillProperties.h"
#include "model/ModelMessages.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/ViewProperties.h"
#include "platform/Exception.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Shared by every memo; only the pointer is kept here, and it stays null until SetMemoMeasurer is
// called.
TfrxMemoMeasurer* InstalledMeasurer = nullptr;

TfrxMemoMeasurer& Measurer(const TfrxCustomMemoView& memo)
{
    // The message carries the memo's name, so the failing memo can be found in the report.
    if (InstalledMeasurer == nullptr)
        throw Exception(Format(msg::NoMemoMeasurer, {memo.Name()}));
    return *InstalledMeasurer;
}

const TEnumInfo& ShiftModeEnum()
{
    // The names follow the order of the TfrxShiftMode enumerators in Views.h.
    static const TEnumInfo info("TfrxShiftMode", {"smDontShift", "smAlways", "smWhenOverlapped"});
    return info;
}

const TEnumInfo& StretchModeEnum()
{
    static const TEnumInfo info("TfrxStretchMode", {"smDontStretch", "smActualHeight", "smMaxHeight"});
    return info;
}

const TEnumInfo& VisibilityEnum()
{
    static const TEnumInfo info("TfrxVisibilityType", {"vsPreview", "vsExport", "vsPrint"});
    return info;
}

const TEnumInfo& ShapeKindEnum()
{
    static const TEnumInfo info("TfrxShapeKind", {"skRectangle", "skRoundRectangle", "skEllipse", "skTriangle",
                                                  "skDiamond", "skDiagonal1", "skDiagonal2"});
    return info;
}

} // namespace

const TEnumInfo& HAlignEnum()
{
    static const TEnumInfo info("TfrxHAlign", {"haLeft", "haRight", "haCenter", "haBlock"});
    return info;
}

const TEnumInfo& VAlignEnum()
{
    static const TEnumInfo info("TfrxVAlign", {"vaTop", "vaBottom", "vaCenter"});
    return info;
}

const TEnumInfo& AlignEnum()
{
    static const TEnumInfo info("TfrxAlign",
                                {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baClient"});
    return info;
}

// --- TfrxView ---

const TClassInfo& TfrxView::StaticClass()
{
    // The static is built on the first call only and initialised once by the language; the
    // parent's StaticClass() is passed so that this class inherits its properties.
    static const auto info = MakeClass<TfrxView>("TfrxView", &TfrxReportComponent::StaticClass(), [](auto& b) {
        using V = TfrxView;
        b.Enum("Align", AlignEnum(), &V::Align).WithDefault(baNone);
        // Printable only reads and sets the vsPrint bit of Visibility, so it is never stored; the
        // Visibility set written further down already holds that bit.
        b.Boolean("Printable", &V::Printable, &V::SetPrintable).Never();
        b.Enum("ShiftMode", ShiftModeEnum(), &V::ShiftMode).WithDefault(smAlways);
        AddGeometryProperties(b);
        b.Integer("GroupIndex", &V::GroupIndex).WithDefault(0);
        AddRestrictionsProperty(b);
        AddVisibleProperty(b);
        b.String("OnAfterData", &V::OnAfterData);
        b.String("OnAfterPrint", &V::OnAfterPrint);
        b.String("OnBeforePrint", &V::OnBeforePrint);
        b.String("OnMouseEnter", &V::OnMouseEnter);
        b.String("OnMouseLeave", &V::OnMouseLeave);
        b.String("OnMouseDown", &V::OnMouseDown);
        b.String("OnMouseMove", &V::OnMouseMove);
        b.String("OnMouseUp", &V::OnMouseUp);
        b.String("OnPreviewClick", &V::OnPreviewClick);
        b.String("OnPreviewDblClick", &V::OnPreviewDblClick);
        b.Object("Hyperlink", &TfrxHyperlink::StaticClass, [](V& v) { return &v.Hyperlink; });
        b.String("Hint", &V::Hint);
        b.Boolean("ShowHint", &V::ShowHint).WithDefault(false);
        // The default is the mask of all three kinds, so a view visible in preview, export and
        // print writes no Visibility.
        b.Set("Visibility", VisibilityEnum(), &V::Visibility).WithDefault(AllVisibility.Mask());
    });
    return *info;
}

const TClassInfo& TfrxStretcheable::StaticClass()
{
    static const auto info = MakeClass<TfrxStretcheable>("TfrxStretcheable", &TfrxView::StaticClass(), [](auto& b) {
        b.Enum("StretchMode", StretchModeEnum(), &TfrxStretcheable::StretchMode).WithDefault(smDontStretch);
    });
    return *info;
}

// --- memos ---

TfrxCustomMemoView::TfrxCustomMemoView(TComponent* AOwner) : TfrxStretcheable(AOwner) {}

const TClassInfo& TfrxCustomMemoView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxCustomMemoView>("TfrxCustomMemoView", &TfrxStretcheable::StaticClass(), [](auto& b) {
            using M = TfrxCustomMemoView;
            // TakePart also sets both flags during part-by-part output.
            b.Boolean("FirstParaBreak", &M::FirstParaBreak).WithDefault(false);
            b.Boolean("LastParaBreak", &M::LastParaBreak).WithDefault(false);
            b.Integer("Cursor", &M::Cursor).WithDefault(0);
            b.String("TagStr", &M::TagStr);
            b.String("URL", &M::URL).Never();
        });
    return *info;
}

const TClassInfo& TfrxMemoView::StaticClass()
{
    static const auto info = MakeClass<TfrxMemoView>("TfrxMemoView", &TfrxCustomMemoView::StaticClass(), [](auto& b) {
        AddMemoProperties(b);
        b.Creatable();
    });
    return *info;
}

const TClassInfo& TfrxSysMemoView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxSysMemoView>("TfrxSysMemoView", &TfrxCustomMemoView::StaticClass(), [](auto& b) {
            AddMemoProperties(b);
            // Each name must match a property registered by AddMemoProperties or the fill helpers
            // it calls; these sixteen stay on the class but are hidden for system memos.
            for (const char* name : {"AllowExpressions", "AllowHTMLTags", "BrushStyle", "Clipped", "Color", "DataField",
                                     "DataSet", "DataSetName", "ExpressionDelimiters", "FlowTo", "LineSpacing",
                                     "ParagraphGap", "Underlines", "UseDefaultCharset", "WordBreak", "Wysiwyg"})
                b.Hide(name);
            b.Creatable();
        });
    return *info;
}

void SetMemoMeasurer(TfrxMemoMeasurer* measurer)
{
    // Only the pointer is stored; passing null uninstalls the measurer, and memo measuring then
    // throws again.
    InstalledMeasurer = measurer;
}

long double TfrxCustomMemoView::CalcHeight()
{
    return Measurer(*this).CalcHeight(*this);
}

long double TfrxCustomMemoView::CalcWidth()
{
    return Measurer(*this).CalcWidth(*this);
}

void TfrxCustomMemoView::BeginParts()
{
    // Starts over from the whole current text and clears both flags, so the first part begins at
    // the start of a paragraph.
    RemainingText = Text();
    FirstParaBreak = false;
    LastParaBreak = false;
}

long double TfrxCustomMemoView::TakePart()
{
    // Puts back what is left, so the measurer splits the remaining text against the memo's current
    // size rather than the part kept last time.
    SetText(RemainingText);
    // A part that goes on where the previous one was cut starts inside its paragraph.
    FirstParaBreak = LastParaBreak;
    TfrxMemoSplit split = Measurer(*this).Split(*this);
    // The memo now shows only the kept part, while the overflow waits in RemainingText for the
    // next call.
    SetText(split.Kept);
    RemainingText = std::move(split.Overflow);
    // Remembered for the next call, where it becomes FirstParaBreak.
    LastParaBreak = split.ParagraphContinues;
    // With a Height of 100, a split leaving 37.5 unused returns 37.5, while a split where not one
    // line fits reports 0 and so returns the full 100.
    return split.LeftoverHeight == 0 ? Height() : split.LeftoverHeight;
}

std::string TfrxCustomMemoView::AnsiText() const
{
    return Utf16ToCp1252(Text());
}

void TfrxCustomMemoView::SetAnsiText(std::string_view text)
{
    SetText(Cp1252ToUtf16(text));
}

TfrxFormat& TfrxCustomMemoView::DisplayFormat()
{
    // On an empty collection this adds a format and returns it; otherwise it returns the first
    // item and leaves any others untouched.
    return Formats.Count() == 0 ? Formats.Add() : Formats[0];
}

TfrxHighlight& TfrxCustomMemoView::Highlight()
{
    return Highlights.Count() == 0 ? Highlights.Add() : Highlights[0];
}

void TfrxCustomMemoView::SetStyle(const std::string& value)
{
    // The name is kept even when no report or no matching style exists, so that the styles can
    // apply it to the memo later.
    FStyle = value;
    // Find ignores letter case and takes the first style of that name.
    if (TfrxReport* report = OwnerReport())
        if (const TfrxStyleItem* style = report->Styles.Find(value))
            ApplyStyle(*style);
}

void TfrxCustomMemoView::ApplyStyle(const TfrxStyleItem& style)
{
    // The three flags are independent: a style can, for example, set only the font while leaving
    // the memo's own fill and frame.
    if (style.ApplyFill)
        FillSlot.Assign(style.FillSlot);
    if (style.ApplyFont)
        SetFont(style.Font);
    if (style.ApplyFrame)
        Frame.Assign(style.Frame);
}

// --- lines, shapes, pictures, sub-reports ---

TfrxCustomLineView::TfrxCustomLineView(TComponent* AOwner) : TfrxStretcheable(AOwner)
{
    // Line views start black, while the Color default registered below is clTransparent, so a
    // line's colour is written unless it is transparent.
    SetColor(clBlack);
}

const TClassInfo& TfrxCustomLineView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxCustomLineView>("TfrxCustomLineView", &TfrxStretcheable::StaticClass(), [](auto& b) {
            using L = TfrxCustomLineView;
            AddFillColorProperty(b, &L::FillSlot).WithDefault(clTransparent);
            b.String("TagStr", &L::TagStr);
            b.Boolean("ArrowEnd", &L::ArrowEnd);
            // The defaults 20 and 5 match the field initialisers, so unchanged arrows write no
            // length or width.
            b.Integer("ArrowLength", &L::ArrowLength).WithDefault(20);
            b.Boolean("ArrowSolid", &L::ArrowSolid);
            b.Boolean("ArrowStart", &L::ArrowStart);
            b.Integer("ArrowWidth", &L::ArrowWidth).WithDefault(5);
            AddFrameProperty(b);
            b.Boolean("Diagonal", &L::Diagonal);
            b.Creatable();
        });
    return *info;
}

const TClassInfo& TfrxLineView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxLineView>("TfrxLineView", &TfrxCustomLineView::StaticClass(), [](auto& b) { b.Creatable(); });
    return *info;
}

const TClassInfo& TfrxShapeView::StaticClass()
{
    static const auto info = MakeClass<TfrxShapeView>("TfrxShapeView", &TfrxView::StaticClass(), [](auto& b) {
        using S = TfrxShapeView;
        // As with memos, Color is kept out of what is stored; the fill type and fill properties
        // below carry the shape's fill.
        AddFillColorProperty(b, &S::FillSlot).Never();
        b.Integer("Cursor", &S::Cursor).WithDefault(0);
        b.Integer("Curve", &S::Curve).WithDefault(0);
        AddFillTypeProperty(b, &S::FillSlot).WithDefault(ftBrush);
        AddFillProperty(b, &S::FillSlot);
        AddFrameProperty(b);
        b.Enum("Shape", ShapeKindEnum(), &S::Shape).WithDefault(skRectangle);
        b.String("TagStr", &S::TagStr);
        b.String("URL", &S::URL).Never();
        b.Creatable();
    });
    return *info;
}

const TClassInfo& TfrxPictureView::StaticClass()
{
    static const auto info = MakeClass<TfrxPictureView>("TfrxPictureView", &TfrxView::StaticClass(), [](auto& b) {
        using P = TfrxPictureView;
        b.Integer("Cursor", &P::Cursor).WithDefault(0);
        b.Boolean("AutoSize", &P::AutoSize);
        b.Boolean("Center", &P::Center);
        AddDataFieldProperty(b);
        AddDataSetProperties(b);
        AddFrameProperty(b);
        AddFillTypeProperty(b, &P::FillSlot).WithDefault(ftBrush);
        AddFillProperty(b, &P::FillSlot);
        b.String("FileLink", &P::FileLink);
        // The picture and its image index are stored under two independent flags; by default the
        // picture is written and the index is not.
        b.Integer("ImageIndex", &P::ImageIndex).StoredWhen(When<P>([](const P& p) { return p.IsImageIndexStored; }));
        b.Boolean("KeepAspectRatio", &P::KeepAspectRatio).WithDefault(true);
        b.Object("Picture", &TPicture::StaticClass, [](P& p) {
             return &p.Picture;
         }).StoredWhen(When<P>([](const P& p) { return p.IsPictureStored; }));
        b.Boolean("Stretched", &P::Stretched).WithDefault(true);
        b.String("TagStr", &P::TagStr);
        b.String("URL", &P::URL).Never();
        b.Boolean("HightQuality", &P::HightQuality);
        b.Boolean("Transparent", &P::Transparent);
        b.Color("TransparentColor", &P::TransparentColor);
        b.Creatable();
    });
    return *info;
}

TfrxSubreport::TfrxSubreport(TComponent* AOwner) : TfrxView(AOwner)
{
    // A new sub-report frame has all sides framed, Tahoma 8 text and a silver fill.
    Frame.Typ = AllFrameSides;
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(8);
    SetFont(font);
    SetColor(clSilver);
}

const TClassInfo& TfrxSubreport::StaticClass()
{
    static const auto info = MakeClass<TfrxSubreport>("TfrxSubreport", &TfrxView::StaticClass(), [](auto& b) {
        // The page is a reference held through the link member, read and written only through
        // SubreportPage and SetSubreportPage.
        b.Reference("Page", &TfrxReportPage::StaticClass, &TfrxSubreport::SubreportPage,
                    &TfrxSubreport::SetSubreportPage);
        b.Boolean("PrintOnParent", &TfrxSubreport::PrintOnParent).WithDefault(false);
        b.Creatable();
    });
    return *info;
}

TfrxReportPage* TfrxSubreport::SubreportPage() const
{
    return FPage.Get();
}

void TfrxSubreport::SetSubreportPage(TfrxReportPage* page)
{
    FPage.Set(page);
}

} // namespace orv
