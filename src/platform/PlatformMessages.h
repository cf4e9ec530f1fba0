// Fixed texts of the platform layer that no table of its own holds: streams,
// lists, compression, printers and paths.
#pragma once

namespace orv::platmsg {

inline constexpr const char* StreamWriteError = "Stream write error";
// Completed with the index.
inline constexpr const char* ListIndexOutOfBounds = "List index out of bounds (%d)";

// Files; completed with the file name and the operating system's reason.
inline constexpr const char* CannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr const char* CannotCreateFile = "Cannot create file \"%s\". %s";
inline constexpr const char* CannotWriteFile = "Cannot write file \"%s\". %s";
// Completed with the operating system's reason.
inline constexpr const char* ExecutablePathUnknown = "Cannot find the executable's path: %s";

// The binary property stream; completed with the property name.
inline constexpr const char* InvalidBinaryPropertyName = "Invalid binary property name '%s'";
inline constexpr const char* BinaryPropertyTooLarge = "%s is too large for a binary property";

// Printers
inline constexpr const char* NoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* PrinterIndexOutOfRange = "Printer index out of range";

// Compression; each completed with zlib's reason.
inline constexpr const char* DeflateFailed = "Compression failed (%s)";
inline constexpr const char* InflateCorrupt = "The compressed data are corrupt (%s)";
inline constexpr const char* InflateChecksum = "The compressed data do not match their checksum";
inline constexpr const char* InflateTruncated = "The compressed data are truncated";
// Completed with the number of bytes.
inline constexpr const char* InflateTrailing = "The compressed data end %d bytes before the end of their input";
// zlib's reasons where it gives none.
inline constexpr const char* ZlibNotStarted = "zlib could not start";
inline constexpr const char* ZlibStreamError = "stream error";
inline constexpr const char* ZlibInvalidData = "invalid data";
inline constexpr const char* ZlibNeedsDictionary = "a preset dictionary is needed";

} // namespace orv::platmsg
