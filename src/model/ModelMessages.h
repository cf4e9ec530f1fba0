// The report model's message texts: the report resources by their keys, and
// the texts of reading and writing templates. Those of components, classes
// and properties are the core's (core/CoreMessages.h).
#pragma once

namespace orv::msg {

// Report resources
inline constexpr const char* prDupl = "Nombre Duplicado";
inline constexpr const char* clCantRen = "No se puede renombrar %s, se ha instroducido en el informe ascendiente";
inline constexpr const char* prDefault = "Por defecto";
inline constexpr const char* clDSNotExist = "El Dataset \"%s\" no existe";
inline constexpr const char* InvalidUserName = "Valor no v\xE1lido";

// Reading and writing templates
inline constexpr const char* xrCantFindClass = "Clase no encontrada";
inline constexpr const char* MissingReference = "Missing %s";
inline constexpr const char* InvalidBinaryData = "Invalid binary data in %s";
inline constexpr const char* UnknownPictureFormat = "Unknown picture format %s";
inline constexpr const char* NoStreamToRead = "The serializer has no stream to read from";
inline constexpr const char* NoStreamToWrite = "The serializer has no stream to write to";

// The report's script; completed with the place ("line:column") and the message.
inline constexpr const char* clScrError = "Error en el script en %s: %s";
// What scripts ask of the engine outside a run, or with no band.
inline constexpr const char* EngineNotRunning = "El motor del informe no est\xE1 en marcha";
inline constexpr const char* EngineNeedsABand = "ShowBand necesita una banda";

// Memos
inline constexpr const char* NoMemoMeasurer = "No text layout is installed to measure %s";

// Pages
inline constexpr const char* TooManyPageColumns = "%s page columns are more than the limit of %s";

// The report tree
inline constexpr const char* CircularParent = "%s cannot be placed inside itself";

} // namespace orv::msg
