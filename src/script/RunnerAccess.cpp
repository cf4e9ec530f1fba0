/*
 * Carries out at run time the indexing, set and by-name member operations that running scripts
 * use. Indexing and writing walk nested arrays with zero-based indexes, treat a text as one-based
 * characters, and hand objects over to their default script property. By-name access casts the
 * object to TPersistent and then tries its published properties, then its registered script
 * properties and, for calls only, its script methods. A set is either an integer whose bits 0 to
 * 31 are its members, or an array in which a Null between two elements makes an inclusive range.
 * Failures raise orv::Exception with a value or evaluation message.
 */
#include "script/RunnerAccess.h"

#include "core/PropertyRegistry.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/ValueMessages.h"
#include "script/EvalMessages.h"
#include "script/ScriptClasses.h"

namespace orv {

namespace {

// Being noreturn lets CallMember and SetMember end on this call without a return value.
[[noreturn]] void Undeclared(const std::string& name)
{
    throw Exception(FormatMessage(evalmsg::UndeclaredIdentifier, {name}));
}

const ScriptProperty& DefaultProperty(TObject& object)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    // The default property is searched along the class and its ancestors, so an object that is no
    // TPersistent never has one and raises InvalidVariantOp.
    const ScriptProperty* d = p ? FindDefaultScriptProperty(p->ClassInfo()) : nullptr;
    if (!d)
        throw Exception(valuemsg::InvalidVariantOp);
    return *d;
}

std::size_t ElementIndex(const Value& index, std::size_t size)
{
    // Array indexes start at zero: for size 3, the indexes 0 to 2 pass and 3 or -1 raise
    // RangeError.
    const std::int64_t i = VarToInt64(index);
    if (i < 0 || i >= static_cast<std::int64_t>(size))
        throw Exception(valuemsg::RangeError);
    return static_cast<std::size_t>(i);
}

} // namespace

bool InSet(const Value& v, const Value& set)
{
    if (set.IsNull() || set.IsEmpty())
        return false;
    // A bit set answers false for values outside 0 to 31 instead of raising. For example, set 5
    // (bits 0 and 2) contains 2 but not 1 or 40.
    if (set.IsInteger()) {
        const std::int64_t bit = VarToInt64(v);
        return bit >= 0 && bit < 32 && ((set.IntegerValue() >> bit) & 1) != 0;
    }
    if (set.Kind() != ValueKind::Array)
        throw Exception(valuemsg::InvalidVariantOp);
    const ValueArray& items = set.AsArray();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An element followed by Null and a third element is an inclusive range. In [1, Null, 5,
        // 9] the first three elements form the range 1 to 5, and 9 is then compared alone, so 3
        // and 9 are members but 7 is not.
        if (i + 2 < items.size() && items[i + 1].IsNull()) {
            if (VarCompare(v, items[i]) != VarCompareResult::Less &&
                VarCompare(v, items[i + 2]) != VarCompareResult::Greater)
                return true;
            // Together with the loop's own step this skips the Null and the upper bound.
            i += 2;
        } else if (VarSame(v, items[i])) {
            return true;
        }
    }
    return false;
}

Value SetMask(const Value& v)
{
    // A value that is already a mask, or any other non-array, passes through unchanged.
    if (v.Kind() != ValueKind::Array)
        return v;
    std::uint32_t mask = 0;
    const ValueArray& items = v.AsArray();
    const auto bit = [](const Value& m) {
        const std::int64_t b = VarToInt64(m);
        // Unlike InSet, a member outside 0 to 31 raises RangeError here, because it has no bit to
        // set.
        if (b < 0 || b >= 32)
            throw Exception(valuemsg::RangeError);
        return b;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 2 < items.size() && items[i + 1].IsNull()) {
            // A range sets every bit from its lower bound to its upper bound, so [1, Null, 3]
            // gives 2+4+8 = 14. When the lower bound is above the upper one, nothing is set.
            for (std::int64_t b = bit(items[i]); b <= bit(items[i + 2]); ++b)
                mask |= 1u << b;
            i += 2;
        } else {
            mask |= 1u << bit(items[i]);
        }
    }
    // The mask is stored as a signed 32-bit integer, so a set holding bit 31 reads as negative.
    return Value(static_cast<std::int32_t>(mask));
}

TObject& ObjectOf(const Value& v)
{
    TObject* o = VarToObject(v);
    if (!o)
        throw Exception(evalmsg::NilObject);
    return *o;
}

TPersistent& PersistentOf(const Value& v)
{
    auto* p = dynamic_cast<TPersistent*>(&ObjectOf(v));
    if (!p)
        throw Exception(valuemsg::InvalidVariantOp);
    return *p;
}

Value IndexValue(const Value& target, std::span<const Value> indexes)
{
    // An object takes all indexes at once through its default property.
    if (target.Kind() == ValueKind::Object)
        return DefaultProperty(ObjectOf(target)).get(ObjectOf(target), indexes);
    // Only a single index reaches into a text, and it counts from 1: 'abc'[2] gives the
    // one-character text 'b'. Two or more indexes on a text fall through to the array path and
    // raise InvalidVariantOp.
    if (IsTextKind(target.Kind()) && indexes.size() == 1) {
        const std::string s = VarToStr(target);
        const std::int64_t i = VarToInt64(indexes[0]);
        if (i < 1 || i > static_cast<std::int64_t>(s.size()))
            throw Exception(valuemsg::RangeError);
        return Value(std::string(1, s[static_cast<std::size_t>(i - 1)]));
    }
    const Value* v = &target;
    // Each index steps one level deeper, so [i, j] reads element j of element i. An index left
    // over after the arrays run out raises InvalidVariantOp.
    for (const Value& index : indexes) {
        if (v->Kind() != ValueKind::Array)
            throw Exception(valuemsg::InvalidVariantOp);
        v = &v->AsArray()[ElementIndex(index, v->AsArray().size())];
    }
    return *v;
}

void SetElement(Value& target, std::span<const Value> indexes, Value value)
{
    if (target.Kind() == ValueKind::Object) {
        const ScriptProperty& d = DefaultProperty(ObjectOf(target));
        if (!d.set)
            throw Exception(evalmsg::NotAssignable);
        d.set(ObjectOf(target), indexes, value);
        return;
    }
    // The text is rebuilt and stored back into target, and only the first character of the written
    // value is used. An empty value raises RangeError, like an index outside 1 to the length.
    if (IsTextKind(target.Kind()) && indexes.size() == 1) {
        std::string s = VarToStr(target);
        const std::int64_t i = VarToInt64(indexes[0]);
        const std::string c = VarToStr(value);
        if (i < 1 || i > static_cast<std::int64_t>(s.size()) || c.empty())
            throw Exception(valuemsg::RangeError);
        s[static_cast<std::size_t>(i - 1)] = c[0];
        target = Value(std::move(s));
        return;
    }
    // The pointer walks into target's own nested arrays, so the final assignment changes the
    // element in place.
    Value* v = &target;
    for (const Value& index : indexes) {
        if (v->Kind() != ValueKind::Array)
            throw Exception(valuemsg::InvalidVariantOp);
        v = &v->AsArray()[ElementIndex(index, v->AsArray().size())];
    }
    *v = std::move(value);
}

Value CallMember(TObject& object, const std::string& name, std::span<Value> args)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    if (!p)
        throw Exception(valuemsg::InvalidVariantOp);
    const TClassInfo& cls = p->ClassInfo();
    // Published properties win over script properties, and both win over methods, when a name is
    // found in more than one.
    if (const TPropInfo* prop = cls.FindProperty(name)) {
        const Value v = prop->GetValue(*p);
        // Arguments given to a published property index into the value it returns.
        return args.empty() ? v : IndexValue(v, args);
    }
    if (const ScriptProperty* sp = FindScriptProperty(cls, name)) {
        // Arguments that match the property's index count go to its getter. Any other count reads
        // it without indexes and indexes the result: Strings(0) goes to the getter, while Text
        // with one argument picks a character of the text.
        if (sp->indexCount == args.size())
            return sp->get(object, args);
        return IndexValue(sp->get(object, {}), args);
    }
    if (const ScriptMethod* m = FindScriptMethod(cls, name)) {
        if (args.size() < m->decl.MinArgs())
            throw Exception(evalmsg::NotEnoughParams);
        if (args.size() > m->decl.MaxArgs())
            throw Exception(evalmsg::TooManyParams);
        // Missing trailing arguments are filled from the declared defaults. A method with three
        // parameters called with one gets the defaults of parameters 1 and 2, after MinArgs has
        // made sure those have defaults.
        std::vector<Value> all(args.begin(), args.end());
        for (std::size_t k = all.size(); k < m->decl.params.size(); ++k)
            all.push_back(m->decl.params[k].defaultValue);
        CallArgs a{std::span<Value>(all)};
        return m->impl(object, a);
    }
    Undeclared(name);
}

void SetMember(TObject& object, const std::string& name, const Value& value)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    if (!p)
        throw Exception(valuemsg::InvalidVariantOp);
    if (const TPropInfo* prop = p->ClassInfo().FindProperty(name)) {
        // A set-typed published property also accepts a list of members, which SetMask turns into
        // bits.
        prop->SetValue(*p, prop->Kind() == TPropKind::Set ? SetMask(value) : value);
        return;
    }
    // Only script properties without indexes can be written by name here; an indexed one falls
    // through to Undeclared.
    if (const ScriptProperty* sp = FindScriptProperty(p->ClassInfo(), name); sp && sp->indexCount == 0) {
        if (!sp->set)
            throw Exception(evalmsg::NotAssignable);
        sp->set(object, {}, value);
        return;
    }
    Undeclared(name);
}

} // namespace orv
