// Fixed texts of expression evaluation, as templates for FormatMessage
// (platform/MessageText.h). The report's own messages are Spanish; the
// faults of values and arithmetic are the platform's (platform/ValueMessages.h).
#pragma once

namespace orv::evalmsg {

// Completed with the expression text and the compiler's message.
inline constexpr const char* ExpressionError = "Error en la expresi\xF3n '%s': %s";
// Completed with the name.
inline constexpr const char* UndeclaredIdentifier = "Identificador no declarado: '%s'";
inline constexpr const char* IncompatibleTypes = "Tipos incompatibles";
inline constexpr const char* NotEnoughParams = "Faltan par\xE1metros";
inline constexpr const char* TooManyParams = "Sobran par\xE1metros";
inline constexpr const char* NotAssignable = "El lado izquierdo no se puede asignar a";
// Completed with the type name.
inline constexpr const char* UnknownType = "Tipo desconocido: '%s'";
// Completed with the name that nothing resolves.
inline constexpr const char* UnknownVariable = "Variable o campo desconocido: %s";
// Prefix of the message of a Calc that a script asked for.
inline constexpr const char* ScriptCalcError = "Error en expresi\xF3n de c\xE1lculo:";
// A wrapped expression text that holds more than one expression (the text
// closed the function and went on with statements of its own).
inline constexpr const char* NotAnExpression = "el texto no es una sola expresi\xF3n";
// Completed with the limit.
inline constexpr const char* CalcTooDeep = "Demasiados c\xE1lculos anidados (m\xE1s de %d)";
// Completed with the function name.
inline constexpr const char* AggregateOutsideRun = "%s s\xF3lo se puede calcular mientras se prepara el informe";
// Completed with the object name.
inline constexpr const char* ObjectGone = "El objeto '%s' ya no existe";
// Completed with the class name.
inline constexpr const char* OleNotAvailable = "No hay objetos OLE en esta plataforma: %s";
// Completed with the limit.
inline constexpr const char* ArrayTooLarge = "Una matriz no puede tener m\xE1s de %d elementos";

// Running whole scripts. Completed with the limit.
inline constexpr const char* TooManyObjects = "El script cre\xF3 demasiados objetos (m\xE1s de %d)";
inline constexpr const char* CallsTooDeep = "Demasiadas llamadas anidadas en el script (m\xE1s de %d)";
inline constexpr const char* StepLimitReached = "El script no termin\xF3 tras %d pasos";
inline constexpr const char* BreakOutsideLoop = "Break o Continue fuera de un bucle";
// Completed with the class name.
inline constexpr const char* CannotCreate = "No se pueden crear objetos de la clase %s";
// A script procedure that failed while the report ran it for an event;
// completed with the procedure's name, the place of the failing statement
// and the message.
inline constexpr const char* HandlerFailedAt = "Error en %s (%s): %s";
inline constexpr const char* HandlerFailed = "Error en %s: %s";

// The platform's texts for faults of objects that scripts meet.
inline constexpr const char* NilObject = "Access violation: the object is nil";
inline constexpr const char* InvalidCast = "Invalid class typecast";

} // namespace orv::evalmsg
