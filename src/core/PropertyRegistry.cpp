/*
 * Implements the property registry declared in the header: each property description picks its
 * typed accessor out of a variant of access structs, and the text and script-Value forms are built
 * on top of those typed getters and setters. Class descriptions start as copies of their parent's
 * lists and are then changed in place by Add and Hide. Class look-ups share two process-wide
 * statics: a queue of class sources and the table of registered classes. Every look-up by name
 * first drains the queue, so the model's classes are registered before the first search.
 */
#include "core/PropertyRegistry.h"

#include "core/CoreMessages.h"
#include "core/Persistent.h"
#include "core/WideStrings.h"
#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/NumberText.h"
#include "platform/StringsText.h"
#include "platform/Text.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace orv {

namespace {

// Indexed by the enumerator's value, so the order must follow the declaration of TPropKind: 14
// names for its 14 kinds.
constexpr std::array<const char*, 14> KindNames = {
    "Integer", "Float",      "Extended",   "Boolean",     "Enumeration", "Set",       "Color",
    "String",  "WideString", "StringList", "WideStrings", "Object",      "Reference", "Variant",
};

// Doubles are rounded with std::nearbyint in the current rounding mode; in the default mode ties
// go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int64_t ValueToOrdinal(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Boolean:
        return v.AsBoolean() ? 1 : 0;
    case ValueKind::Double:
        return static_cast<std::int64_t>(std::nearbyint(v.AsDouble()));
    case ValueKind::Currency:
        return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v.AsCurrency().Scaled) / Currency::Scale));
    default:
        return v.IntegerValue();
    }
}

// A date-time becomes its day count and a Boolean becomes 1 or 0; other kinds fall back to the
// value's integer form.
long double ValueToFloat(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Double:
        return v.AsDouble();
    case ValueKind::Currency:
        return static_cast<long double>(v.AsCurrency().Scaled) / Currency::Scale;
    case ValueKind::DateTime:
        return v.AsDateTime().Days;
    case ValueKind::Boolean:
        return v.AsBoolean() ? 1 : 0;
    default:
        return static_cast<long double>(v.IntegerValue());
    }
}

// RegisterClass writes to this table directly. A source registering its classes therefore does not
// start the other pending sources.
struct ClassTable {
    std::mutex Lock;
    std::vector<const TClassInfo*> Classes;
};

ClassTable& RawClasses()
{
    static ClassTable table;
    return table;
}

// The sources not run yet. The lock is held while one runs, so that a
// look-up elsewhere waits for its classes; a source may look classes up.
struct ClassSources {
    // Recursive because a source may call FindClass on the same thread, which re-enters Classes()
    // while this lock is held; a plain mutex would deadlock there.
    std::recursive_mutex Lock;
    std::vector<TClassSource> Pending;
};

ClassSources& Sources()
{
    static ClassSources sources;
    return sources;
}

// The table with the classes of every source added so far in it.
ClassTable& Classes()
{
    ClassSources& sources = Sources();
    std::lock_guard lock(sources.Lock);
    while (!sources.Pending.empty()) {
        // The source is copied and taken off the queue before it runs. A nested look-up made by
        // the source then runs only the sources after it and never the same one again.
        const TClassSource source = sources.Pending.front();
        sources.Pending.erase(sources.Pending.begin());
        source();
    }
    return RawClasses();
}

// A variant's plain text: texts as they are, integers in decimal, other
// numbers as floats; Null and Empty give the empty text.
std::string ValueText(const Value& v)
{
    if (v.Kind() == ValueKind::String)
        return v.AsString();
    if (v.Kind() == ValueKind::WideString)
        return Utf16ToCp1252(v.AsWideString());
    // Booleans are tested before the generic integer case so that they give "True" or "False".
    if (v.Kind() == ValueKind::Boolean)
        return v.AsBoolean() ? "True" : "False";
    if (v.IsInteger())
        return std::to_string(v.IntegerValue());
    if (v.IsNumber())
        return FloatToText(ValueToFloat(v));
    if (v.IsEmpty() || v.IsNull())
        return std::string();
    // Any other kind, such as an object reference, has no text form and fails with the kind's
    // name.
    throw Exception(FormatMessage(coremsg::InvalidVariantConversion, {ValueKindName(v.Kind())}));
}

} // namespace

const char* PropKindName(TPropKind kind)
{
    return KindNames[static_cast<std::size_t>(kind)];
}

// --- TEnumInfo ---

TEnumInfo::TEnumInfo(std::string typeName, std::vector<std::string> members)
    : FTypeName(std::move(typeName)), FMembers(std::move(members))
{
}

// A linear, case-insensitive scan where the first match wins: for BooleanEnum, "true" gives 1 and
// "yes" gives -1.
int TEnumInfo::IndexOf(std::string_view member) const
{
    for (std::size_t i = 0; i < FMembers.size(); ++i)
        if (SameText(FMembers[i], member))
            return static_cast<int>(i);
    return -1;
}

std::uint32_t TEnumInfo::AllBits() const
{
    // One bit per member: 3 members give (1 << 3) - 1 = 7. At 32 or more members all 32 bits are
    // set, because shifting a 32-bit value by 32 would be undefined.
    return FMembers.size() >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << FMembers.size()) - 1;
}

const TEnumInfo& BooleanEnum()
{
    static const TEnumInfo info("Boolean", {"False", "True"});
    return info;
}

// --- TPropInfo ---

TPropInfo::TPropInfo(std::string name, TPropKind kind, TPropAccess access)
    : FName(std::move(name)), FKind(kind), FAccess(std::move(access))
{
}

template <class A>
const A& TPropInfo::Access() const
{
    // A mismatch between the requested access struct and the stored one throws
    // PropertyKindMismatch, naming the property and its kind.
    const A* a = std::get_if<A>(&FAccess);
    if (!a)
        ThrowKind(PropKindName(FKind));
    return *a;
}

void TPropInfo::ThrowKind(const char* wanted) const
{
    throw Exception(FormatMessage(coremsg::PropertyKindMismatch, {FName, wanted}));
}

bool TPropInfo::IsStored(const TPersistent& obj) const
{
    // Never wins over any condition; with no condition the property is stored.
    if (FNever)
        return false;
    return !FStored || FStored(obj);
}

bool TPropInfo::IsOrdinal() const
{
    return std::holds_alternative<TOrdinalAccess>(FAccess);
}

std::int64_t TPropInfo::GetOrdinal(const TPersistent& obj) const
{
    return Access<TOrdinalAccess>().Get(obj);
}

// Boolean, Enumeration and Set need FEnum, which the builder sets through OfEnum. Float, string,
// object and the other non-ordinal kinds pass unchecked.
void TPropInfo::CheckOrdinal(std::int64_t value) const
{
    bool ok = true;
    switch (FKind) {
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
        ok = value >= 0 && value < static_cast<std::int64_t>(FEnum->Members().size());
        break;
    case TPropKind::Set:
        // The mask may hold only member bits: with 3 members, 5 (binary 101) passes and 8 fails.
        ok = value >= 0 && (static_cast<std::uint64_t>(value) & ~std::uint64_t{FEnum->AllBits()}) == 0;
        break;
    case TPropKind::Integer:
        ok = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
        break;
    case TPropKind::Color:
        // Colours above 0x7FFFFFFF (system colours) are kept as their 32-bit pattern.
        ok = value >= std::numeric_limits<std::int32_t>::min() && value <= std::int64_t{0xFFFFFFFF};
        break;
    default:
        break;
    }
    if (!ok)
        throw Exception(FormatMessage(coremsg::InvalidPropertyValue, {std::to_string(value), FName}));
}

void TPropInfo::SetOrdinal(TPersistent& obj, std::int64_t value) const
{
    CheckOrdinal(value);
    if (FKind == TPropKind::Color)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    Access<TOrdinalAccess>().Set(obj, value);
}

long double TPropInfo::GetFloat(const TPersistent& obj) const
{
    return Access<TFloatAccess>().Get(obj);
}

void TPropInfo::SetFloat(TPersistent& obj, long double value) const
{
    Access<TFloatAccess>().Set(obj, value);
}

std::string TPropInfo::GetString(const TPersistent& obj) const
{
    return Access<TStringAccess>().Get(obj);
}

void TPropInfo::SetString(TPersistent& obj, const std::string& value) const
{
    Access<TStringAccess>().Set(obj, value);
}

std::u16string TPropInfo::GetWideString(const TPersistent& obj) const
{
    return Access<TWideStringAccess>().Get(obj);
}

void TPropInfo::SetWideString(TPersistent& obj, const std::u16string& value) const
{
    Access<TWideStringAccess>().Set(obj, value);
}

TStringList& TPropInfo::Strings(TPersistent& obj) const
{
    return Access<TStringListAccess>().Get(obj);
}

TWideStrings& TPropInfo::WideStrings(TPersistent& obj) const
{
    return Access<TWideStringsAccess>().Get(obj);
}

TPersistent& TPropInfo::WideStringsObject(TPersistent& obj) const
{
    // The reference converts implicitly, so TWideStrings derives from TPersistent.
    return WideStrings(obj);
}

TPersistent* TPropInfo::GetObject(TPersistent& obj) const
{
    // A Reference property is answered through its own accessor, so walking nested objects by name
    // also reaches referenced components.
    if (FKind == TPropKind::Reference)
        return GetReference(obj);
    return Access<TObjectAccess>().Get(obj);
}

TComponent* TPropInfo::GetReference(const TPersistent& obj) const
{
    return Access<TReferenceAccess>().Get(obj);
}

void TPropInfo::SetReference(TPersistent& obj, TComponent* component) const
{
    // The access struct is fetched first, so a property of the wrong kind reports the kind
    // mismatch before any class check. A null component clears the link, and without a value class
    // any component is accepted.
    const TReferenceAccess& access = Access<TReferenceAccess>();
    if (component && FValueClass && !component->InheritsFrom(FValueClass()))
        throw Exception(FormatMessage(coremsg::WrongReferenceClass, {FName, component->Name()}));
    access.Set(obj, component);
}

Value TPropInfo::GetVariant(const TPersistent& obj) const
{
    return Access<TVariantAccess>().Get(obj);
}

void TPropInfo::SetVariant(TPersistent& obj, const Value& value) const
{
    Access<TVariantAccess>().Set(obj, value);
}

std::string TPropInfo::GetText(TPersistent& obj) const
{
    switch (FKind) {
    case TPropKind::Boolean:
    case TPropKind::Enumeration: {
        const std::int64_t v = GetOrdinal(obj);
        const auto& members = FEnum->Members();
        // An ordinal outside the member list is written as its number: ordinal 7 of a 3-member
        // enumeration gives "7".
        return v >= 0 && v < static_cast<std::int64_t>(members.size()) ? members[static_cast<std::size_t>(v)]
                                                                       : std::to_string(v);
    }
    case TPropKind::Integer:
    case TPropKind::Set:
    case TPropKind::Color:
        return std::to_string(GetOrdinal(obj));
    case TPropKind::Float:
    case TPropKind::Extended:
        return FloatToText(GetFloat(obj));
    case TPropKind::String:
        return GetString(obj);
    case TPropKind::WideString:
        return Utf16ToCp1252(GetWideString(obj));
    case TPropKind::StringList:
        return StringsText(Strings(obj));
    case TPropKind::WideStrings:
        return Utf16ToCp1252(WideStrings(obj).Text());
    case TPropKind::Reference: {
        TComponent* c = GetReference(obj);
        return c ? c->Name() : std::string();
    }
    case TPropKind::Variant:
        return ValueText(GetVariant(obj));
    case TPropKind::Object:
        break;
    }
    // ThrowKind never returns, so the function needs no return after the switch; Object properties
    // end here.
    ThrowKind("text");
}

void TPropInfo::SetText(TPersistent& obj, std::string_view text) const
{
    switch (FKind) {
    case TPropKind::Boolean:
    case TPropKind::Enumeration: {
        std::int64_t v = 0;
        // A number is tried before a member name, so both "1" and "True" set a Boolean to 1.
        // SetOrdinal still checks the range, which makes "5" fail for a Boolean.
        if (!TryStrToInt64(text, v)) {
            v = FEnum->IndexOf(text);
            if (v < 0)
                throw Exception(FormatMessage(coremsg::InvalidPropertyValue, {text, FName}));
        }
        SetOrdinal(obj, v);
        return;
    }
    case TPropKind::Integer:
    case TPropKind::Set:
    case TPropKind::Color: {
        std::int64_t v = 0;
        if (!TryStrToInt64(text, v))
            throw Exception(FormatMessage(fmtmsg::InvalidInteger, {text}));
        SetOrdinal(obj, v);
        return;
    }
    case TPropKind::Float:
    case TPropKind::Extended: {
        long double v = 0;
        if (!TextToFloat(text, v))
            throw Exception(FormatMessage(fmtmsg::InvalidFloat, {text}));
        SetFloat(obj, v);
        return;
    }
    case TPropKind::String:
        SetString(obj, std::string(text));
        return;
    case TPropKind::WideString:
        SetWideString(obj, Cp1252ToUtf16(text));
        return;
    case TPropKind::StringList:
        SetStringsText(Strings(obj), text);
        return;
    case TPropKind::WideStrings:
        WideStrings(obj).SetText(Cp1252ToUtf16(text));
        return;
    case TPropKind::Variant:
        // A Variant property receives the text as a string Value, without any conversion.
        SetVariant(obj, Value(std::string(text)));
        return;
    case TPropKind::Reference:
    case TPropKind::Object:
        break;
    }
    // References are resolved by whoever knows the tree they point into.
    throw Exception(FormatMessage(coremsg::ReadOnlyProperty, {FName}));
}

Value TPropInfo::GetValue(TPersistent& obj) const
{
    switch (FKind) {
    case TPropKind::Boolean:
        return Value(GetOrdinal(obj) != 0);
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        return Value(static_cast<std::int32_t>(GetOrdinal(obj)));
    case TPropKind::Float:
    case TPropKind::Extended:
        return Value(static_cast<double>(GetFloat(obj)));
    case TPropKind::String:
    case TPropKind::StringList:
        // A string list is returned as its whole text, through GetText.
        return Value(GetText(obj));
    case TPropKind::WideString:
        return Value(GetWideString(obj));
    case TPropKind::WideStrings:
        return Value(WideStrings(obj).Text());
    case TPropKind::Object:
        return Value(static_cast<TObject*>(GetObject(obj)));
    case TPropKind::Reference: {
        TComponent* c = GetReference(obj);
        // A missing reference becomes Null instead of an object Value holding a null pointer.
        return c ? Value(static_cast<TObject*>(c)) : Value::Null();
    }
    case TPropKind::Variant:
        return GetVariant(obj);
    }
    ThrowKind("value");
}

void TPropInfo::SetValue(TPersistent& obj, const Value& value) const
{
    // Text values given to ordinal and float kinds go through SetText, so an enumeration can be
    // set by member name. Numbers convert directly: a Double of 2.6 sets an Integer to 3.
    const bool text = value.Kind() == ValueKind::String || value.Kind() == ValueKind::WideString;
    switch (FKind) {
    case TPropKind::Boolean:
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        text ? SetText(obj, ValueText(value)) : SetOrdinal(obj, ValueToOrdinal(value));
        return;
    case TPropKind::Float:
    case TPropKind::Extended:
        text ? SetText(obj, ValueText(value)) : SetFloat(obj, ValueToFloat(value));
        return;
    case TPropKind::String:
    case TPropKind::StringList:
        SetText(obj, ValueText(value));
        return;
    case TPropKind::WideString:
        SetWideString(obj,
                      value.Kind() == ValueKind::WideString ? value.AsWideString() : Cp1252ToUtf16(ValueText(value)));
        return;
    case TPropKind::WideStrings:
        WideStrings(obj).SetText(value.Kind() == ValueKind::WideString ? value.AsWideString()
                                                                       : Cp1252ToUtf16(ValueText(value)));
        return;
    case TPropKind::Reference:
        // Null and Empty clear the reference. A component is set with the class check of
        // SetReference; anything else ends in ReadOnlyProperty below.
        if (value.IsNull() || value.IsEmpty()) {
            SetReference(obj, nullptr);
            return;
        }
        if (auto* c = dynamic_cast<TComponent*>(value.AsObject())) {
            SetReference(obj, c);
            return;
        }
        break;
    case TPropKind::Variant:
        SetVariant(obj, value);
        return;
    case TPropKind::Object:
        break;
    }
    throw Exception(FormatMessage(coremsg::ReadOnlyProperty, {FName}));
}

// --- TClassInfo ---

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent) : FName(std::move(name)), FParent(parent)
{
    // The child copies its parent's lists at construction time. Properties added to the parent
    // later do not reach the child, and the factory is not copied, so each creatable class must
    // install its own.
    if (parent) {
        FProps = parent->FProps;
        FPropIndex = parent->FPropIndex;
        FCollections = parent->FCollections;
        FBinary = parent->FBinary;
    }
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // The walk starts at the class itself and compares addresses, so a class inherits from itself.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other)
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    const auto it = FPropIndex.find(name);
    // The pointer goes into FProps, so a later Add that grows the vector or a Hide that erases
    // from it invalidates it.
    return it == FPropIndex.end() ? nullptr : &FProps[it->second];
}

const TCollectionInfo* TClassInfo::FindCollection(std::string_view name) const
{
    for (const TCollectionInfo& c : FCollections)
        if (SameText(c.Name, name))
            return &c;
    return nullptr;
}

TComponent* TClassInfo::Create(TComponent* owner) const
{
    if (!FFactory)
        throw Exception(FormatMessage(coremsg::NotAComponentClass, {FName}));
    return FFactory(owner);
}

TPropInfo& TClassInfo::Add(TPropInfo prop)
{
    // The index folds letter case. A child that adds "left" over an inherited "Left" replaces that
    // entry at the same position, keeping the base-first writing order.
    if (const auto it = FPropIndex.find(prop.Name()); it != FPropIndex.end()) {
        TPropInfo& p = FProps[it->second];
        p = std::move(prop);
        return p;
    }
    FPropIndex.emplace(prop.Name(), FProps.size());
    FProps.push_back(std::move(prop));
    return FProps.back();
}

void TClassInfo::Hide(std::string_view name)
{
    // Erasing shifts the positions that follow, so the whole index is rebuilt. Hiding a name the
    // class does not have leaves the properties unchanged.
    std::erase_if(FProps, [name](const TPropInfo& p) { return SameText(p.Name(), name); });
    FPropIndex.clear();
    for (std::size_t i = 0; i < FProps.size(); ++i)
        FPropIndex.emplace(FProps[i].Name(), i);
}

// --- class registry ---

void AddClassSource(TClassSource source)
{
    ClassSources& sources = Sources();
    std::lock_guard lock(sources.Lock);
    // Only queued; the source runs at the next FindClass or RegisteredClasses call. Adding the
    // same source twice runs it twice.
    sources.Pending.push_back(source);
}

void RegisterClass(const TClassInfo& cls)
{
    // The raw table is used so that registering, usually from inside a running source, does not
    // drain the queue. A repeated name, ignoring case, replaces the entry in its place, keeping
    // registration order.
    ClassTable& table = RawClasses();
    std::lock_guard lock(table.Lock);
    for (const TClassInfo*& c : table.Classes) {
        if (SameText(c->Name(), cls.Name())) {
            c = &cls;
            return;
        }
    }
    table.Classes.push_back(&cls);
}

const TClassInfo* FindClass(std::string_view name)
{
    // Classes() drains the pending sources and releases their lock before this lock is taken, so
    // the two locks are never held together.
    ClassTable& table = Classes();
    std::lock_guard lock(table.Lock);
    for (const TClassInfo* c : table.Classes)
        if (SameText(c->Name(), name))
            return c;
    return nullptr;
}

std::vector<const TClassInfo*> RegisteredClasses()
{
    ClassTable& table = Classes();
    std::lock_guard lock(table.Lock);
    // Returns a copy, so the caller iterates after the lock has been released.
    return table.Classes;
}

const TClassInfo& GetClass(std::string_view name)
{
    const TClassInfo* cls = FindClass(name);
    if (!cls)
        throw Exception(FormatMessage(coremsg::ClassNotFound, {name}));
    return *cls;
}

TComponent* CreateComponent(std::string_view className, TComponent* owner)
{
    // Fails with ClassNotFound for an unknown name and with NotAComponentClass for a class without
    // a factory.
    return GetClass(className).Create(owner);
}

} // namespace orv
