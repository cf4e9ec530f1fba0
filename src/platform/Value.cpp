/*
 * Out-of-line parts of Value: the kind names used in messages, the Null factory, and integer
 * classification and widening. Every typed accessor and Checked ends in the same wrong-kind
 * failure, which names the value's actual kind.
 */
#include "platform/Value.h"

#include "platform/Exception.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<const char*, 14> KindNames = {
    "Empty",  "Null",     "Boolean",  "Int8",   "Int16",      "Int32",  "Int64",
    "Double", "Currency", "DateTime", "String", "WideString", "Object", "Array",
};

} // namespace

const char* ValueKindName(ValueKind kind)
{
    // Indexed by the enum's position, which is also the variant's index, so the table must follow
    // ValueKind's order entry for entry.
    return KindNames[static_cast<std::size_t>(kind)];
}

Value Value::Null()
{
    Value v;
    v.FData = NullTag{};
    return v;
}

bool Value::IsInteger() const
{
    switch (Kind()) {
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return true;
    default:
        return false;
    }
}

bool Value::IsNumber() const
{
    switch (Kind()) {
    case ValueKind::Double:
    case ValueKind::Currency:
    case ValueKind::DateTime:
        return true;
    default:
        return IsInteger();
    }
}

std::int64_t Value::IntegerValue() const
{
    switch (Kind()) {
    case ValueKind::Int8:
        return AsInt8();
    case ValueKind::Int16:
        return AsInt16();
    case ValueKind::Int32:
        return AsInt32();
    case ValueKind::Int64:
        return AsInt64();
    default:
        // ThrowWrongKind never returns, so no value follows it; Double and every other non-integer
        // kind fail here rather than being converted.
        ThrowWrongKind();
    }
}

Value::Data& Value::Checked(ValueKind kind)
{
    if (Kind() != kind)
        ThrowWrongKind();
    return FData;
}

void Value::ThrowWrongKind() const
{
    throw Exception(std::string("Invalid variant type conversion from ") + ValueKindName(Kind()));
}

} // namespace orv
