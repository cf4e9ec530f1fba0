// The linear barcode generator: turns a text into the bars and spaces of a
// symbology and lays them out, with the human-readable text, in a rectangle.
#pragma once

#include "model/Font.h"
#include "model/Units.h"
#include "objects/BarcodeDrawing.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum TfrxBarcodeType {
    bcCode_2_5_interleaved,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C
};

enum TfrxCheckSumMethod { csmNone, csmModulo10 };

// The longest text the generator encodes.
inline constexpr int kMaxBarcodeText = 1000;

// A built barcode. Elements is a string in the element notation: "0"-"3" a
// space of width W0-W3, "5"-"8" a bar of full height, "A"-"D" a bar over the
// lower two fifths only. Text is what is printed under the bars: the data
// with any check digits the symbology shows and any leading zeros it added.
struct TBarcodePattern {
    std::string Elements;
    std::string Text;
};

// The widths W0 to W3 of the element notation, in generator pixels.
struct TBarcodeModules {
    int W[4] = {1, 2, 3, 4};
};

enum TBarcodeElementKind { ekSpace, ekBar, ekShortBar };

// One element of a pattern, placed from the pattern's start.
struct TBarcodeElement {
    int X = 0;
    int Width = 0;
    TBarcodeElementKind Kind = ekSpace;
};

// The elements of a pattern, left to right; a character outside the notation
// raises "TfrxBarcode: internal Error".
std::vector<TBarcodeElement> BarcodeElements(std::string_view elements, const TBarcodeModules& modules);

// An angle in degrees as quarter turns counter-clockwise (0 to 3), rounded
// to the nearest quarter.
int BarcodeQuarterTurns(int angle);

// The display name of a type ("Code39", "EAN13"), empty beyond the last one.
std::string BarcodeTypeName(TfrxBarcodeType type);

class TfrxBarcode {
public:
    // The class name that the generator's messages begin with.
    static constexpr const char* ClassName = "TfrxBarcode";

    TfrxBarcode();
    TfrxBarcode(const TfrxBarcode&) = delete;
    TfrxBarcode& operator=(const TfrxBarcode&) = delete;

    // The pattern of Text in Typ; raises the message of the first fault
    // (a text the symbology cannot carry as given is refused, never altered).
    TBarcodePattern MakePattern() const;
    // W0 to W3 from Modul and Ratio, the ratio held inside Typ's range.
    TBarcodeModules Modules() const;
    // The length of the pattern in generator pixels.
    int Width() const;
    // The pattern stretched into R and turned by Angle, with the text under
    // the bars when withText is on (metrics measure it; they may be null
    // without text). Raises what MakePattern raises.
    TBarcodeDrawing Draw(const TBarcodeBox& R, bool withText, const TBarcodeTextMetrics* metrics) const;

    // Digits printed outside the bars need room beside them, in generator
    // pixels: before the first bar and after the last.
    int ExtraBefore() const;
    int ExtraAfter() const;

    std::string Text;
    TfrxBarcodeType Typ = bcCodeEAN13;
    bool Checksum = false;
    TfrxCheckSumMethod CheckSumMethod = csmModulo10;
    int Modul = 1;
    double Ratio = 2.0;
    // Degrees counter-clockwise; turned to the nearest quarter.
    int Angle = 0;
    TColor Color = clWhite;
    TColor ColorBar = clBlack;
    TFont Font;
};

} // namespace orv
