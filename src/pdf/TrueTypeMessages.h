// The texts of the TrueType reader and subsetter: what is wrong with a font
// file, and the checksum warning that the caller logs.
#pragma once

namespace orv::ttfmsg {

// Recognising the file
inline constexpr const char* FormatError = "TrueType font format error";
inline constexpr const char* UnknownCollectionVersion = "Unknown font collection version";
inline constexpr const char* NoTrueTypeOutlines = "The font has no TrueType outlines";
inline constexpr const char* CollectionCut = "Font collection header is cut short";
inline constexpr const char* NoSuchFace = "Font file has no face %s";

// The table directory and the tables
inline constexpr const char* DirectoryCut = "TrueType table directory is cut short";
inline constexpr const char* TableOutside = "Font table '%s' lies outside the font data";
inline constexpr const char* TablesOverlap = "Font tables overlap";
inline constexpr const char* TableMissing = "Required font table '%s' not found";
inline constexpr const char* GlyphTableMissing = "Glyph table not found";
inline constexpr const char* TableCut = "Font table '%s' is cut short";
inline constexpr const char* UnsupportedLocaFormat = "Unsupported Index to Location format";
inline constexpr const char* UnitsPerEmRange = "Font units per em %s outside %s to %s";
inline constexpr const char* NoGlyphs = "Font has no glyphs";
inline constexpr const char* NoHorizontalMetrics = "Font has no horizontal metrics";

// Glyphs
inline constexpr const char* LocaOutOfOrder = "Glyph locations out of order at glyph %s";
inline constexpr const char* GlyphOutside = "Glyph %s lies outside the glyph table";
inline constexpr const char* GlyphCut = "Glyph %s is cut short";
inline constexpr const char* MissingComponent = "Composite glyph %s refers to missing glyph %s";
inline constexpr const char* CompositeLoop = "Composite glyph %s contains itself";
inline constexpr const char* CompositeTooDeep = "Composite glyphs nest deeper than %s levels";

// Reported, not raised: the computed sum, then the stored one.
inline constexpr const char* ChecksumError = "Table ID \"%s\" checksum error.%s %s";

} // namespace orv::ttfmsg
