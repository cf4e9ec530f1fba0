// Fixed texts of the barcode generator, as formats for Format
// (platform/StringFormat.h). They are the generator's own English texts; the
// view shows them in place of the bars.
#pragma once

namespace orv::barcodemsg {

inline constexpr const char* MustBeNumeric = "Barcode must be numeric";
inline constexpr const char* Ean8Length = "Invalid Text len (EAN8)";
inline constexpr const char* Ean13Length = "Invalid Text len (EAN13)";
// Code 128 without a leading code set or with a character its set lacks; also
// any text a symbology cannot carry as given (a character outside its set, a
// length it cannot take, a check digit that does not match).
inline constexpr const char* InvalidBarcode = "Invalid Barcode";
// Completed with the generator's class name and the text.
inline constexpr const char* Code93BadData = "%s:Code93 bad Data <%s>";
// Completed with the generator's class name.
inline constexpr const char* WrongBarcodeType = "%s: wrong BarcodeType";
inline constexpr const char* InternalError = "%s: internal Error";
// Completed with the limit.
inline constexpr const char* TextTooLong = "Barcode text longer than %d characters";

} // namespace orv::barcodemsg
