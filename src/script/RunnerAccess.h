// How running code reaches into values and objects: elements of arrays and
// texts, default and named members of objects whose class is known only at
// run time, and sets as arrays of members or as bits.
#pragma once

#include "platform/Value.h"

#include <span>
#include <string>

namespace orv {

class TObject;
class TPersistent;

// The object a value refers to; fails for nil and for values that are no object.
TObject& ObjectOf(const Value& v);
TPersistent& PersistentOf(const Value& v);

// Membership in an array whose Null elements join their neighbours into a
// range, or in the bits of a set's value.
bool InSet(const Value& v, const Value& set);
// The bits of a set given as its members ([fsBold, fsItalic], ranges
// included); any other value as it is.
Value SetMask(const Value& v);

// An element of an array (arrays of arrays take one index per level), a
// character of a text (from 1), or what an object's default property gives.
Value IndexValue(const Value& target, std::span<const Value> indexes);
// The same places, written.
void SetElement(Value& target, std::span<const Value> indexes, Value value);

// A member found by name on an object whose class was not known when the
// code compiled: a published property, a run-time property or a method.
Value CallMember(TObject& object, const std::string& name, std::span<Value> args);
void SetMember(TObject& object, const std::string& name, const Value& value);

} // namespace orv
