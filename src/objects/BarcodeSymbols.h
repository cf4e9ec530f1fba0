// The symbologies of the barcode generator: one builder per family that
// turns a text into the element notation (objects/Barcode.h), and the check
// characters they use.
#pragma once

#include "objects/Barcode.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// What a builder gets: the text (trimmed for the numeric types), and the
// check characters asked for.
struct TBarcodeSource {
    std::string Text;
    bool Checksum = false; // the check character the symbology offers
    bool Modulo10 = false; // Checksum, with the modulo 10 method
};

// A text the symbology cannot carry as given: "Invalid Barcode".
[[noreturn]] void RefuseBarcode();
// Widths in modules ("1" to "4"), bar first, into the element notation.
std::string WidthsToElements(std::string_view widths);

// --- check characters ---
// Digits weighted 3 and 1 alternately, the rightmost with 3.
char Modulo10CheckDigit(std::string_view digits);
// The digits at odd places from the right (the rightmost is the first) form a
// number whose doubled value's digit sum joins the sum of the other digits.
char MsiCheckDigit(std::string_view digits);
// The check digit of the UPC-A number that six UPC-E digits stand for.
char UpcECheckDigit(std::string_view sixDigits, int numberSystem);
// Digits weighted 3 and 9 alternately, the rightmost with 3, mod 10.
int Supp5CheckValue(std::string_view digits);
// The character values summed, mod 43.
int Code39CheckValue(const std::vector<int>& values);
// C over the values from the right with weights 1 to 20, K over the values
// and C with weights 1 to 15, both mod 47.
std::pair<int, int> Code93CheckValues(const std::vector<int>& values);

// --- builders ---
TBarcodePattern BuildInterleaved2of5(const TBarcodeSource& source);
TBarcodePattern BuildIndustrial2of5(const TBarcodeSource& source);
TBarcodePattern BuildMatrix2of5(const TBarcodeSource& source);
TBarcodePattern BuildMsi(const TBarcodeSource& source);
TBarcodePattern BuildPostNet(const TBarcodeSource& source);
TBarcodePattern BuildCode39(const TBarcodeSource& source);
TBarcodePattern BuildCode39Extended(const TBarcodeSource& source);
TBarcodePattern BuildCode93(const TBarcodeSource& source);
TBarcodePattern BuildCode93Extended(const TBarcodeSource& source);
TBarcodePattern BuildCodabar(const TBarcodeSource& source);
TBarcodePattern BuildEan8(const TBarcodeSource& source);
TBarcodePattern BuildEan13(const TBarcodeSource& source);
TBarcodePattern BuildUpcA(const TBarcodeSource& source);
TBarcodePattern BuildUpcE0(const TBarcodeSource& source);
TBarcodePattern BuildUpcE1(const TBarcodeSource& source);
TBarcodePattern BuildUpcSupp2(const TBarcodeSource& source);
TBarcodePattern BuildUpcSupp5(const TBarcodeSource& source);

// --- Code 128 ---
// Code 128 texts carry control tokens: "&A;", "&B;", "&C;" (code set), "&S;"
// (shift), "&1;" to "&4;" (FNC1 to FNC4, "&FNC1;" for FNC1); letters in any
// case. An "&" that begins no token is an ordinary character.
// The text without its tokens.
std::string Code128Data(std::string_view text);
// The text split into code-set runs, each begun by its set token (or by "&S;"
// for a lone character of the other set); set and shift tokens of the text
// are dropped first, FNC tokens kept.
std::string Code128CodeSets(std::string_view text);
// The symbol values of a text that begins with a code-set token: start,
// data, check (no stop).
std::vector<int> Code128Symbols(std::string_view text);
TBarcodePattern BuildCode128(const TBarcodeSource& source);
TBarcodePattern BuildCode128A(const TBarcodeSource& source);
TBarcodePattern BuildCode128B(const TBarcodeSource& source);
TBarcodePattern BuildCode128C(const TBarcodeSource& source);
TBarcodePattern BuildEan128(const TBarcodeSource& source);
TBarcodePattern BuildEan128A(const TBarcodeSource& source);
TBarcodePattern BuildEan128B(const TBarcodeSource& source);
TBarcodePattern BuildEan128C(const TBarcodeSource& source);

} // namespace orv
