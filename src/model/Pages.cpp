/*
 * Publishes the stored properties of each page class and keeps a report page's paper, margins and
 * columns consistent with its pixel size. Paper width and height are kept in paper units; every
 * setter that changes them ends by calling UpdatePixelSize, which turns them into Width and Height
 * through fr01cm. AlignChildren briefly shrinks the page to its printable area so that the bands
 * and their views align against it, then restores the full paper size. Orientation, paper code and
 * the two paper dimensions are linked: turning the page swaps width and height and rotates the
 * margins, a table code fills both dimensions, and a direct dimension marks the paper custom.
 */
#include "model/Pages.h"

#include "model/Bands.h"
#include "model/ComponentProperties.h"
#include "model/ModelMessages.h"
#include "model/PaperTable.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/MessageText.h"
#include "platform/NumberText.h"

#include <cmath>
#include <utility>

namespace orv {

namespace {

// Value names in enum order, so poPortrait is index 0 and poLandscape index 1; built once on first
// use and shared by every later call.
const TEnumInfo& OrientationEnum()
{
    static const TEnumInfo info("TPrinterOrientation", {"poPortrait", "poLandscape"});
    return info;
}

// Names in the order of TfrxDuplexMode, so dmNone is index 0.
const TEnumInfo& DuplexEnum()
{
    static const TEnumInfo info("TfrxDuplexMode", {"dmNone", "dmVertical", "dmHorizontal", "dmSimplex"});
    return info;
}

// Keeps eight decimals by scaling, rounding in the current rounding mode and scaling back:
// 210.123456789 becomes 21012345678.9, then 21012345679, then 210.12345679.
long double RoundTo8Decimals(long double v)
{
    return std::nearbyint(v * 1e8L) / 1e8L;
}

} // namespace

// The base page class publishes only the font and Visible; each page class below registers itself
// with this one as its parent.
const TClassInfo& TfrxPage::StaticClass()
{
    static const auto info = MakeClass<TfrxPage>("TfrxPage", &TfrxComponent::StaticClass(), [](auto& b) {
        AddFontProperty(b);
        AddVisibleProperty(b);
    });
    return *info;
}

// --- TfrxReportPage ---

TfrxReportPage::TfrxReportPage(TComponent* AOwner)
    : TfrxPage(AOwner), FBackPicture(std::make_unique<TfrxPictureView>(nullptr))
{
    // The back picture view has no owner and belongs to the page through FBackPicture; it stays
    // transparent and stretches rather than keeping its aspect.
    FBackPicture->SetColor(clTransparent);
    FBackPicture->KeepAspectRatio = false;
    // Sets the paper dimensions from the paper table and, through UpdatePixelSize, the page's
    // pixel size.
    SetPaperSize(PaperA4);
}

TfrxReportPage::~TfrxReportPage() = default;

const TClassInfo& TfrxReportPage::StaticClass()
{
    static const auto info = MakeClass<TfrxReportPage>("TfrxReportPage", &TfrxPage::StaticClass(), [](auto& b) {
        using P = TfrxReportPage;
        b.Enum("Orientation", OrientationEnum(), &P::Orientation, &P::SetOrientation).WithDefault(poPortrait);
        b.Extended("PaperWidth", &P::PaperWidth, &P::SetPaperWidth);
        b.Extended("PaperHeight", &P::PaperHeight, &P::SetPaperHeight);
        b.Integer("PaperSize", &P::PaperSize, &P::SetPaperSize);
        b.Extended("LeftMargin", &P::LeftMargin);
        b.Extended("RightMargin", &P::RightMargin);
        b.Extended("TopMargin", &P::TopMargin);
        b.Extended("BottomMargin", &P::BottomMargin);
        b.Boolean("MirrorMargins", &P::MirrorMargins).WithDefault(false);
        b.Integer("Columns", &P::Columns, &P::SetColumns).WithDefault(0);
        b.Extended("ColumnWidth", &P::ColumnWidth);
        b.Strings("ColumnPositions", [](P& p) -> TStringList& { return p.ColumnPositions; });
        b.Integer("Bin", &P::Bin).WithDefault(7);
        b.Integer("BinOtherPages", &P::BinOtherPages).WithDefault(7);
        // The picture is reached through the owned view, so it is stored as a property of the
        // page.
        b.Object("BackPicture", &TPicture::StaticClass, [](P& p) { return &p.BackPicture(); });
        b.Boolean("BackPictureVisible", &P::BackPictureVisible).WithDefault(true);
        b.Boolean("BackPicturePrintable", &P::BackPicturePrintable).WithDefault(true);
        b.Integer("PageCount", &P::PageCount, &P::SetPageCount).WithDefault(1);
        b.Color("Color", &P::Color).WithDefault(clTransparent);
        b.Reference("DataSet", &TfrxDataSet::StaticClass, &P::DataSet, &P::SetDataSet);
        b.String("DataSetName", &P::DataSetName, &P::SetDataSetName);
        b.Enum("Duplex", DuplexEnum(), &P::Duplex).WithDefault(dmNone);
        b.Object("Frame", &TfrxFrame::StaticClass, [](P& p) { return &p.Frame; });
        b.Boolean("EndlessHeight", &P::EndlessHeight).WithDefault(false);
        b.Boolean("EndlessWidth", &P::EndlessWidth).WithDefault(false);
        b.Boolean("LargeDesignHeight", &P::LargeDesignHeight).WithDefault(false);
        b.Boolean("PrintOnPreviousPage", &P::PrintOnPreviousPage).WithDefault(false);
        b.Boolean("ResetPageNumbers", &P::ResetPageNumbers).WithDefault(false);
        b.String("OutlineText", &P::OutlineText);
        b.Boolean("PrintIfEmpty", &P::PrintIfEmpty).WithDefault(true);
        b.Boolean("TitleBeforeHeader", &P::TitleBeforeHeader).WithDefault(true);
        b.Strings("HGuides", [](P& p) -> TStringList& { return p.HGuides; });
        b.Strings("VGuides", [](P& p) -> TStringList& { return p.VGuides; });
        b.String("OnAfterPrint", &P::OnAfterPrint);
        b.String("OnBeforePrint", &P::OnBeforePrint);
        b.String("OnManualBuild", &P::OnManualBuild);
        b.Creatable();
    });
    return *info;
}

TPicture& TfrxReportPage::BackPicture() const
{
    return FBackPicture->Picture;
}

void TfrxReportPage::UpdatePixelSize()
{
    // The qualified base call skips this class's overrides; the width becomes round(FPaperWidth *
    // fr01cm), a whole number of pixels.
    TfrxComponent::SetWidth(std::nearbyint(FPaperWidth * fr01cm));
    TfrxComponent::SetHeight(std::nearbyint(FPaperHeight * fr01cm));
}

namespace {

// Bands that span the whole printable width even on a page with columns.
bool SpansThePage(const TfrxBand& band)
{
    // A band of any of these kinds spans the page; every other band is fitted to one column when
    // the page has columns.
    return dynamic_cast<const TfrxNullBand*>(&band) || dynamic_cast<const TfrxReportSummary*>(&band) ||
           dynamic_cast<const TfrxPageHeader*>(&band) || dynamic_cast<const TfrxPageFooter*>(&band) ||
           dynamic_cast<const TfrxReportTitle*>(&band) || dynamic_cast<const TfrxOverlay*>(&band);
}

} // namespace

void TfrxReportPage::AlignChildren()
{
    // The page is made the size of its printable area first, so the base alignment and the band
    // widths below are measured against the area inside the margins.
    TfrxComponent::SetWidth((FPaperWidth - LeftMargin - RightMargin) * fr01cm);
    TfrxComponent::SetHeight((FPaperHeight - TopMargin - BottomMargin) * fr01cm);
    TfrxComponent::AlignChildren();
    for (TfrxComponent* child : Objects()) {
        auto* band = dynamic_cast<TfrxBand*>(child);
        if (!band)
            continue;
        // Vertical bands run from their top to the page bottom; on a page with two or more
        // columns, a column band gets ColumnWidth in pixels; all others stretch from their left to
        // the printable width.
        if (band->Vertical)
            band->SetHeight(Height() - band->Top());
        else if (FColumns > 1 && !SpansThePage(*band))
            band->SetWidth(ColumnWidth * fr01cm);
        else
            band->SetWidth(Width() - band->Left());
        band->AlignChildren();
    }
    // Gives the page back its whole paper size after the printable-area sizing above.
    UpdatePixelSize();
}

void TfrxReportPage::SetOrientation(TPrinterOrientation value)
{
    // Without this return, setting the same orientation again would swap the dimensions and rotate
    // the margins a second time.
    if (value == FOrientation)
        return;
    FOrientation = value;
    std::swap(FPaperWidth, FPaperHeight);
    const long double left = LeftMargin, right = RightMargin, top = TopMargin, bottom = BottomMargin;
    // The two branches are inverse rotations: margins left 10, right 5, top 20, bottom 15 become
    // left 20, right 15, top 5, bottom 10 on turning to landscape, and turning back gives 10, 5,
    // 20, 15 again.
    if (value == poLandscape) {
        LeftMargin = top;
        RightMargin = bottom;
        TopMargin = right;
        BottomMargin = left;
    } else {
        LeftMargin = bottom;
        RightMargin = top;
        TopMargin = left;
        BottomMargin = right;
    }
    UpdatePixelSize();
}

void TfrxReportPage::SetPaperWidth(long double value)
{
    // Any explicit dimension marks the paper as custom, so a later orientation or table lookup no
    // longer treats it as a standard size.
    FPaperWidth = RoundTo8Decimals(value);
    FPaperSize = PaperCustom;
    UpdatePixelSize();
}

void TfrxReportPage::SetPaperHeight(long double value)
{
    FPaperHeight = RoundTo8Decimals(value);
    FPaperSize = PaperCustom;
    UpdatePixelSize();
}

void TfrxReportPage::SetPaperDimensions(long double width, long double height)
{
    // Unlike the two setters above, the values are taken unrounded and FPaperSize is left
    // untouched.
    FPaperWidth = width;
    FPaperHeight = height;
    UpdatePixelSize();
}

void TfrxReportPage::SetPaperSize(int value)
{
    FPaperSize = value;
    // A custom code, or any higher one, is stored without changing the dimensions or the pixel
    // size.
    if (value >= PaperCustom)
        return;
    long double w = 0, h = 0;
    // A code the table does not know keeps the current dimensions; the pixel size is still
    // refreshed.
    if (PaperDimensions(value, w, h)) {
        if (FOrientation == poLandscape)
            std::swap(w, h);
        FPaperWidth = w;
        FPaperHeight = h;
    }
    UpdatePixelSize();
}

void TfrxReportPage::SetColumns(int value)
{
    // Too many columns fails before anything changes, so the columns, their width and positions
    // stay as they were.
    if (value > kMaxPageColumns)
        throw Exception(
            FormatMessage(msg::TooManyPageColumns, {std::to_string(value), std::to_string(kMaxPageColumns)}));
    FColumns = value;
    ColumnPositions.Clear();
    // Zero or fewer columns leaves ColumnPositions empty and ColumnWidth at its last value.
    if (value <= 0)
        return;
    // Paper 210 with margins 10 and 10 and three columns gives ColumnWidth 190 / 3, about 63.33,
    // and positions 0, 63.33 and 126.67 as text.
    ColumnWidth = (FPaperWidth - LeftMargin - RightMargin) / value;
    for (int i = 0; i < value; ++i)
        ColumnPositions.Add(FloatToText(i * ColumnWidth));
}

void TfrxReportPage::SetPageCount(int value)
{
    // A page count below 1 is ignored, so the count is always at least 1.
    if (value >= 1)
        FPageCount = value;
}

// --- data and dialog pages ---

TfrxDataPage::TfrxDataPage(TComponent* AOwner) : TfrxPage(AOwner)
{
    // A data page has no paper; it gets a fixed 1000 by 1000 area for its components.
    SetWidth(1000);
    SetHeight(1000);
}

const TClassInfo& TfrxDataPage::StaticClass()
{
    static const auto info = MakeClass<TfrxDataPage>("TfrxDataPage", &TfrxPage::StaticClass(), [](auto& b) {
        // Unlike report pages, whose size follows the paper, a data page publishes its position
        // and size as plain properties.
        b.Extended("Height", &TfrxDataPage::Height, &TfrxDataPage::SetHeight);
        b.Extended("Left", &TfrxDataPage::Left, &TfrxDataPage::SetLeft);
        b.Extended("Top", &TfrxDataPage::Top, &TfrxDataPage::SetTop);
        b.Extended("Width", &TfrxDataPage::Width, &TfrxDataPage::SetWidth);
        b.Creatable();
    });
    return *info;
}

const TClassInfo& TfrxDialogPage::StaticClass()
{
    static const auto info = MakeClass<TfrxDialogPage>("TfrxDialogPage", &TfrxPage::StaticClass(), [](auto& b) {
        AddGeometryProperties(b);
        b.String("Caption", &TfrxDialogPage::Caption);
        b.Creatable();
    });
    return *info;
}

} // namespace orv
