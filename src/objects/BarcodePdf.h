// How barcodes are drawn into PDF pages.
#pragma once

#include "objects/BarcodeDrawing.h"

namespace orv {

// Text sizes from the installed faces that the PDF writer embeds, so that
// digits placed under the bars are measured with the font they are drawn in.
class TFaceTextMetrics : public TBarcodeTextMetrics {
public:
    long double TextWidth(const TFont& font, std::string_view text) const override;
    long double TextHeight(const TFont& font) const override;
};

// Makes the PDF writer draw barcode views as vector bars and text.
void RegisterBarcodeDrawing();

} // namespace orv
