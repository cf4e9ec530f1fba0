// A linear barcode on a band: its symbology, its text (fixed, from a field
// or from an expression) and how it is drawn.
#pragma once

#include "model/Views.h"
#include "objects/Barcode.h"

namespace orv {

const TEnumInfo& BarcodeTypeEnum();

class TfrxBarCodeView : public TfrxView {
public:
    explicit TfrxBarCodeView(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    std::string NameStem() const override { return "BarCode"; }

    TfrxBarcodeType BarType = bcCode39;
    bool CalcCheckSum = false;
    std::string Expression;
    std::string Text = "12345678";
    bool ShowText = true;
    TfrxHAlign HAlign = haLeft;
    int Rotation = 0;
    long double WideBarRatio = 2;
    long double Zoom = 1;

    // Drawing (BarcodeViewDrawing.cpp).
    // The value step before printing: Text from the bound field, or else from
    // Expression when it is set.
    void GetData();
    // Sets the generator from the view and fits the view's length along the
    // bars to the barcode at Zoom, keeping the side HAlign names. A text the
    // barcode cannot carry is kept in ErrorText and added to the report's
    // errors; the view then takes the size of the text "12345678".
    void FitToBarcode();
    const std::string& ErrorText() const { return FErrorText; }
    const TfrxBarcode& Barcode() const { return FBarcode; }
    // Fits, then gives the bars and the text in report pixels on the page,
    // or ErrorText in the bars' place. The view's fill and frame are drawn
    // as for any view, before and after.
    TBarcodeDrawing Draw(const TBarcodeTextMetrics& metrics);
    // What the drawing covers on the page: the view's rectangle, widened
    // where text stands out of it.
    TBarcodeBox DrawingBounds(const TBarcodeTextMetrics& metrics);

protected:
    // Digits taller than size 9 would not fit under the bars.
    void FontChanged() override;

private:
    TfrxBarcode FBarcode;
    std::string FErrorText;
};

} // namespace orv
