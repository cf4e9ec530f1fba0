/*
 * Registers the barcode view with the property system and keeps its font small. BarcodeTypeEnum
 * gives the symbology names, and StaticClass builds the class description once, naming each stored
 * property with its member and default. The constructor starts the font at Arial of the largest
 * size. FontChanged clamps any larger size before the base class hears of the change.
 */
#include "objects/BarCodeView.h"

#include "model/ViewProperties.h"

namespace orv {

namespace {
// The one cap on the font size, used both for the starting font and by FontChanged.
constexpr int kLargestFontSize = 9;
}

const TEnumInfo& BarcodeTypeEnum()
{
    // Holds 25 names, one for each TfrxBarcodeType enumerator and in the same order.
    static const TEnumInfo info("TfrxBarcodeType", {"bcCode_2_5_interleaved",
                                                    "bcCode_2_5_industrial",
                                                    "bcCode_2_5_matrix",
                                                    "bcCode39",
                                                    "bcCode39Extended",
                                                    "bcCode128",
                                                    "bcCode128A",
                                                    "bcCode128B",
                                                    "bcCode128C",
                                                    "bcCode93",
                                                    "bcCode93Extended",
                                                    "bcCodeMSI",
                                                    "bcCodePostNet",
                                                    "bcCodeCodabar",
                                                    "bcCodeEAN8",
                                                    "bcCodeEAN13",
                                                    "bcCodeUPC_A",
                                                    "bcCodeUPC_E0",
                                                    "bcCodeUPC_E1",
                                                    "bcCodeUPC_Supp2",
                                                    "bcCodeUPC_Supp5",
                                                    "bcCodeEAN128",
                                                    "bcCodeEAN128A",
                                                    "bcCodeEAN128B",
                                                    "bcCodeEAN128C"});
    return info;
}

TfrxBarCodeView::TfrxBarCodeView(TComponent* AOwner) : TfrxView(AOwner)
{
    TFont font;
    font.SetName("Arial");
    font.SetSize(kLargestFontSize);
    SetFont(font);
}

const TClassInfo& TfrxBarCodeView::StaticClass()
{
    // Built on the first call only, as a function-local static, with the view's class info as
    // parent so the base view's properties come along.
    static const auto info = MakeClass<TfrxBarCodeView>("TfrxBarCodeView", &TfrxView::StaticClass(), [](auto& b) {
        using V = TfrxBarCodeView;
        b.Enum("BarType", BarcodeTypeEnum(), &V::BarType);
        AddBrushStyleProperty(b, &V::FillSlot);
        b.Boolean("CalcCheckSum", &V::CalcCheckSum).WithDefault(false);
        b.Integer("Cursor", &V::Cursor).WithDefault(0);
        AddDataFieldProperty(b);
        AddDataSetProperties(b);
        b.String("Expression", &V::Expression);
        AddFillTypeProperty(b, &V::FillSlot).WithDefault(ftBrush);
        AddFillProperty(b, &V::FillSlot);
        AddFontProperty(b);
        AddFrameProperty(b);
        b.Enum("HAlign", HAlignEnum(), &V::HAlign).WithDefault(haLeft);
        b.Integer("Rotation", &V::Rotation);
        b.Boolean("ShowText", &V::ShowText).WithDefault(true);
        b.String("TagStr", &V::TagStr);
        b.String("Text", &V::Text);
        b.String("URL", &V::URL).Never();
        b.Extended("WideBarRatio", &V::WideBarRatio);
        b.Extended("Zoom", &V::Zoom);
        b.Creatable();
    });
    return *info;
}

void TfrxBarCodeView::FontChanged()
{
    // A size of 12 is set back to 9, and the base class only hears of the font once it is 9 or
    // less; a size of 9 or below passes straight through.
    if (Font().Size() > kLargestFontSize)
        Font().SetSize(kLargestFontSize); // reports the change again, now within bounds
    else
        TfrxView::FontChanged();
}

} // namespace orv
