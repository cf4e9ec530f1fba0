// The message texts of the reflection core: lists, components, the class
// registry and published properties (templates for FormatMessage).
#pragma once

namespace orv::coremsg {

// Lists
inline constexpr const char* WideStringOutOfBounds = "Wide String Out of Bounds";

// Components and classes
inline constexpr const char* InvalidComponentName = "'%s' is not a valid component name";
inline constexpr const char* DuplicateComponentName = "A component named %s already exists";
inline constexpr const char* ClassNotFound = "Class %s not found";
inline constexpr const char* NotAComponentClass = "Class %s cannot be created as a report component";

// Properties
inline constexpr const char* InvalidPropertyValue = "Invalid value '%s' for property %s";
inline constexpr const char* PropertyKindMismatch = "Property %s is not of kind %s";
inline constexpr const char* ReadOnlyProperty = "Property %s cannot be assigned";
inline constexpr const char* WrongReferenceClass = "Property %s cannot refer to %s";
inline constexpr const char* InvalidVariantConversion = "Invalid variant type conversion from %s";

} // namespace orv::coremsg
