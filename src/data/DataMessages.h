// The report dataset layer's message texts (Windows-1252).
#pragma once

namespace orv::datamsg {

// Formatted with the dataset's component name.
inline constexpr const char* NotConnected = "El DataSet %s no est\xE1 conectado a datos";
// Followed by a blank and UserName."field".
inline constexpr const char* FieldNotFound = "Campo no encontrado:";

// JSON documents of report datasets; completed with the member name and row.
inline constexpr const char* JsonNotAnObject = "the document is not an object of datasets";
inline constexpr const char* JsonNotAnArray = "%s is not an array of rows";
inline constexpr const char* JsonRowNotAnObject = "%s[%d] is not an object";

} // namespace orv::datamsg
