// The texts of the export: the PDF filter's name and the reasons an export
// writes no file.
#pragma once

namespace orv::pdfmsg {

inline constexpr const char* PDFexport = "Archivo PDF";
inline constexpr const char* NoPagesExported = "No se ha exportado ninguna p\xE1gina: no se escribe el PDF";
inline constexpr const char* NotANumber = "La vista %s tiene una medida que no es un n\xFAmero";
inline constexpr const char* GlyphMissing = "glyph missing for %s in font %s";

} // namespace orv::pdfmsg
