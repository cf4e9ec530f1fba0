/*
 * Keeps one registry for the whole process of script classes, methods, properties and
 * constructors, guarded by a single mutex, and answers each lookup by walking a class and then its
 * ancestors. It registers the TStrings and TStringList members that scripts use; these work on a
 * TStringList through TfsStringList objects, and a pool owns the objects a script creates. It also
 * turns a failure's message back into an exception class name such as EDivByZero for except
 * blocks, by matching the message against known message formats. RegisterScriptClasses must have
 * run before lookups can find the string list members; TfsScript's constructor calls it.
 */
#include "script/ScriptClasses.h"

#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"
#include "platform/ValueMessages.h"
#include "platform/StringsText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptLimits.h"

#include <deque>
#include <mutex>

namespace orv {

namespace {

// What is registered for each class, looked up along the class's ancestors.
struct ClassMembers {
    std::mutex lock;
    std::vector<const TClassInfo*> classes;
    // These tables are deques so that the pointers the Find functions return stay valid while more
    // members are registered.
    std::deque<std::pair<const TClassInfo*, ScriptMethod>> methods; // stable addresses
    std::deque<std::pair<const TClassInfo*, ScriptProperty>> properties;
    std::deque<ScriptConstructor> constructors;
};

ClassMembers& Members()
{
    // Made on first use, so registration from static initialisers in other files finds the
    // registry ready.
    static ClassMembers members;
    return members;
}

template <class T, class Match>
const T* FindAlong(const TClassInfo& cls, const std::deque<std::pair<const TClassInfo*, T>>& table, Match match)
{
    // The nearer class is searched first, and within one class the first match registered wins. A
    // descendant's member therefore hides an ancestor's member of the same name.
    for (const TClassInfo* c = &cls; c; c = c->Parent())
        for (const auto& [owner, member] : table)
            if (owner == c && match(member))
                return &member;
    return nullptr;
}

} // namespace

void RegisterScriptClass(const TClassInfo& cls)
{
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    m.classes.push_back(&cls);
}

const TClassInfo* FindScriptClass(std::string_view name)
{
    // Classes that FindClass knows come before classes registered only here.
    if (const TClassInfo* cls = FindClass(name))
        return cls;
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    for (const TClassInfo* cls : m.classes)
        if (SameText(cls->Name(), name))
            return cls;
    return nullptr;
}

void RegisterScriptMethod(const TClassInfo& cls, std::string_view declaration,
                          std::function<Value(TObject& self, CallArgs& args)> impl)
{
    // Read before locking: the declaration may name classes of the table.
    ScriptMethod method{ParseDeclaration(declaration), std::move(impl)};
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    m.methods.emplace_back(&cls, std::move(method));
}

const ScriptMethod* FindScriptMethod(const TClassInfo& cls, std::string_view name)
{
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    // The name is compared without letter case, as are property names below.
    return FindAlong(cls, m.methods, [name](const ScriptMethod& s) { return SameText(s.decl.name, name); });
}

void RegisterScriptProperty(const TClassInfo& cls, ScriptProperty property)
{
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    m.properties.emplace_back(&cls, std::move(property));
}

const ScriptProperty* FindScriptProperty(const TClassInfo& cls, std::string_view name)
{
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    return FindAlong(cls, m.properties, [name](const ScriptProperty& p) { return SameText(p.name, name); });
}

// The first property marked isDefault wins, searched from the class up through its ancestors.
const ScriptProperty* FindDefaultScriptProperty(const TClassInfo& cls)
{
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    return FindAlong(cls, m.properties, [](const ScriptProperty& p) { return p.isDefault; });
}

void RegisterScriptConstructor(const TClassInfo& cls, std::string_view declaration,
                               std::function<TObject*(CallArgs& args, ScriptObjectPool& pool)> impl)
{
    ScriptConstructor constructor{ParseDeclaration(declaration), &cls, std::move(impl)};
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    m.constructors.push_back(std::move(constructor));
}

const ScriptConstructor* FindScriptConstructor(const TClassInfo& cls)
{
    static const RoutineDecl byOwner = ParseDeclaration("procedure Create(AOwner: Variant)");
    ClassMembers& m = Members();
    std::lock_guard lock(m.lock);
    // A constructor registered for exactly this class wins; ancestors' constructors are not used.
    for (const ScriptConstructor& c : m.constructors)
        if (c.cls == &cls)
            return &c;
    // A class that cannot be created gets no constructor.
    if (!cls.CanCreate())
        return nullptr;
    // A component class made by name: its owner destroys it, the pool when it has none.
    const TClassInfo* made = &cls;
    // The by-owner constructor is made on the first request and stored in the table, so the loop
    // above finds it on later requests. Its declaration takes one Variant owner.
    return &m.constructors.emplace_back(
        ScriptConstructor{byOwner, made, [made](CallArgs& a, ScriptObjectPool& pool) {
                              auto* owner = dynamic_cast<TComponent*>(VarToObject(a[0]));
                              TComponent* c = made->Create(owner);
                              // A component given an owner belongs to that owner; without one, the
                              // pool takes it.
                              return owner ? c : pool.Adopt(std::unique_ptr<TObject>(c));
                          }});
}

// --- objects of a script ---

TObject* ScriptObjectPool::Adopt(std::unique_ptr<TObject> object)
{
    // At kMaxScriptObjects objects, adopting raises TooManyObjects, and the object passed in is
    // destroyed with its unique_ptr argument.
    if (FObjects.size() >= static_cast<std::size_t>(kMaxScriptObjects))
        throw Exception(FormatMessage(evalmsg::TooManyObjects, {kMaxScriptObjects}));
    FObjects.push_back(std::move(object));
    return FObjects.back().get();
}

TfsStringList& ScriptObjectPool::ListOf(TStringList& list)
{
    // One view per list, made on the first request and kept in FViews, so the same list always
    // gives the same script object.
    std::unique_ptr<TfsStringList>& view = FViews[&list];
    if (!view)
        view = std::make_unique<TfsStringList>(list);
    return *view;
}

// --- string lists ---

const TClassInfo& TfsStringList::StringsClass()
{
    // TStrings sits between TPersistent and TStringList, so members registered on TStrings are
    // found for TStringList through the ancestor walk.
    static const auto info = MakeClass<TfsStringList>("TStrings", &TPersistent::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfsStringList::StaticClass()
{
    static const auto info = MakeClass<TfsStringList>("TStringList", &StringsClass(), [](auto&) {});
    return *info;
}

namespace {

TStringList& ListOf(TObject& self)
{
    // The cast relies on these members being registered only on the string list classes, whose
    // objects are TfsStringList.
    return static_cast<TfsStringList&>(self).List();
}

std::size_t LineIndex(const TStringList& list, const Value& index, bool appending = false)
{
    const std::int64_t i = VarToInt64(index);
    // Appending allows one place past the end. With Count 3, reads and Delete take 0 to 2, while
    // Insert and writes through Strings also take 3.
    const auto limit = static_cast<std::int64_t>(list.Count()) + (appending ? 1 : 0);
    if (i < 0 || i >= limit)
        throw Exception(FormatMessage(platmsg::ListIndexOutOfBounds, {i}));
    return static_cast<std::size_t>(i);
}

void InsertLine(TStringList& list, std::size_t at, std::string line)
{
    // The line is inserted by rebuilding the list from a copy of its lines, re-adding every line
    // after the clear.
    std::vector<std::string> lines = list.Lines();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    list.Clear();
    for (std::string& l : lines)
        list.Add(std::move(l));
}

void PutLine(TStringList& list, std::size_t at, std::string line)
{
    // Writing at Count appends; any other index replaces the line by deleting it and inserting the
    // new text at the same place.
    if (at == list.Count()) {
        list.Add(std::move(line));
        return;
    }
    list.Delete(at);
    InsertLine(list, at, std::move(line));
}

long IndexOfLine(const TStringList& list, std::string_view line)
{
    // Letter case is ignored and the first match wins; -1 means no line matched.
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (SameText(list[i], line))
            return static_cast<long>(i);
    return -1;
}

Value Int(std::int64_t i)
{
    return MakeInteger(i);
}

struct MethodRow {
    const char* declaration;
    Value (*impl)(TObject& self, CallArgs& args);
};

const MethodRow kStringsMethods[] = {
    {"function Add(S: String): Integer",
     [](TObject& self, CallArgs& a) {
         ListOf(self).Add(a.Str(0));
         // Add answers the index of the new line, which is the new Count minus 1.
         return Int(static_cast<std::int64_t>(ListOf(self).Count()) - 1);
     }},
    {"procedure Clear",
     [](TObject& self, CallArgs&) {
         ListOf(self).Clear();
         return Value();
     }},
    {"procedure Delete(Index: Integer)",
     [](TObject& self, CallArgs& a) {
         ListOf(self).Delete(LineIndex(ListOf(self), a[0]));
         return Value();
     }},
    {"procedure Insert(Index: Integer; S: String)",
     [](TObject& self, CallArgs& a) {
         InsertLine(ListOf(self), LineIndex(ListOf(self), a[0], true), a.Str(1));
         return Value();
     }},
    {"function IndexOf(S: String): Integer",
     [](TObject& self, CallArgs& a) { return Int(IndexOfLine(ListOf(self), a.Str(0))); }},
    {"function IndexOfName(Name: String): Integer",
     [](TObject& self, CallArgs& a) { return Int(ListOf(self).IndexOfName(a.Str(0))); }},
};

void RegisterStringsMembers()
{
    const TClassInfo& strings = TfsStringList::StringsClass();
    for (const MethodRow& m : kStringsMethods)
        RegisterScriptMethod(strings, m.declaration, m.impl);
    RegisterScriptProperty(
        strings, {"Count", ScriptType::Integer, nullptr, 0,
                  [](TObject& self, auto) { return Int(static_cast<std::int64_t>(ListOf(self).Count())); }, nullptr});
    RegisterScriptProperty(strings,
                           {"Text", ScriptType::String, nullptr, 0,
                            [](TObject& self, auto) { return Value(StringsText(ListOf(self))); },
                            [](TObject& self, auto, const Value& v) { SetStringsText(ListOf(self), VarToStr(v)); }});
    // Strings takes one index and is the only property registered here with the trailing true,
    // which appears to make it the default property that list[i] reaches through IndexValue and
    // SetElement.
    RegisterScriptProperty(strings, {"Strings", ScriptType::String, nullptr, 1,
                                     [](TObject& self, std::span<const Value> i) {
                                         return Value(ListOf(self)[LineIndex(ListOf(self), i[0])]);
                                     },
                                     [](TObject& self, std::span<const Value> i, const Value& v) {
                                         PutLine(ListOf(self), LineIndex(ListOf(self), i[0], true), VarToStr(v));
                                     },
                                     true});
    RegisterScriptProperty(strings, {"Names", ScriptType::String, nullptr, 1,
                                     [](TObject& self, std::span<const Value> i) {
                                         // Names reads by line index, while Values reads and
                                         // writes by name and so takes no bounds check.
                                         return Value(ListOf(self).Names(LineIndex(ListOf(self), i[0])));
                                     },
                                     nullptr});
    RegisterScriptProperty(
        strings, {"Values", ScriptType::String, nullptr, 1,
                  [](TObject& self, std::span<const Value> i) { return Value(ListOf(self).Values(VarToStr(i[0]))); },
                  [](TObject& self, std::span<const Value> i, const Value& v) {
                      ListOf(self).SetValue(VarToStr(i[0]), VarToStr(v));
                  }});
    // Create is registered only on TStringList, and the new list belongs to the script's pool.
    RegisterScriptConstructor(TfsStringList::StaticClass(), "procedure Create", [](CallArgs&, ScriptObjectPool& pool) {
        return pool.Adopt(std::make_unique<TfsStringList>());
    });
    // Objects a script makes live as long as the script: freeing them early
    // would leave references that still point at them.
    RegisterScriptMethod(TPersistent::StaticClass(), "procedure Free", [](TObject&, CallArgs&) { return Value(); });
}

// --- failures as except blocks see them ---

struct FaultClass {
    const char* format; // the fault's message; each %s or %d stands for any text
    const char* className;
};

// The first row whose format matches wins; all five parse and date failures give EConvertError.
const FaultClass kFaultClasses[] = {
    {valuemsg::IntDivByZero, "EDivByZero"},
    {valuemsg::FloatDivByZero, "EZeroDivide"},
    {valuemsg::IntOverflow, "EIntOverflow"},
    {valuemsg::FloatOverflow, "EOverflow"},
    {valuemsg::InvalidFloatOp, "EInvalidOp"},
    {valuemsg::RangeError, "ERangeError"},
    {valuemsg::InvalidVariantOp, "EVariantInvalidOpError"},
    {valuemsg::CannotConvert, "EVariantTypeCastError"},
    {platmsg::ListIndexOutOfBounds, "EStringListError"},
    {evalmsg::NilObject, "EAccessViolation"},
    {evalmsg::InvalidCast, "EInvalidCast"},
    {fmtmsg::InvalidInteger, "EConvertError"},
    {fmtmsg::InvalidFloat, "EConvertError"},
    {fmtmsg::InvalidDate, "EConvertError"},
    {fmtmsg::InvalidTime, "EConvertError"},
    {fmtmsg::InvalidDateTime, "EConvertError"},
};

// Whether the text is the format with its blanks filled in: the first piece
// starts it, the last one ends it, the others come in order between.
bool FilledFrom(std::string_view text, std::string_view format)
{
    std::vector<std::string_view> pieces;
    // Each % together with the character after it is one blank. For example, "a %s b %d" splits
    // into "a ", " b " and an empty last piece; the min keeps a % at the very end from stepping
    // past the end.
    for (std::size_t blank; (blank = format.find('%')) != std::string_view::npos;) {
        pieces.push_back(format.substr(0, blank));
        format.remove_prefix(std::min(blank + 2, format.size()));
    }
    pieces.push_back(format);
    // A format without blanks must match the text exactly.
    if (pieces.size() == 1)
        return text == pieces[0];
    // The size check keeps the first and last pieces from overlapping in a short text.
    if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back()) ||
        text.size() < pieces.front().size() + pieces.back().size())
        return false;
    std::size_t at = pieces.front().size();
    const std::size_t end = text.size() - pieces.back().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        // Middle pieces are found left to right, each after the one before, and each must end
        // before the last piece begins.
        at = text.find(pieces[i], at);
        if (at == std::string_view::npos || at + pieces[i].size() > end)
            return false;
        at += pieces[i].size();
    }
    return true;
}

} // namespace

void RegisterScriptClasses()
{
    static std::once_flag once;
    // call_once keeps a second script, or another thread, from registering the members twice.
    std::call_once(once, [] {
        RegisterScriptClass(TfsStringList::StringsClass());
        RegisterScriptClass(TfsStringList::StaticClass());
        RegisterStringsMembers();
    });
}

std::string ExceptionClassName(const std::exception& e)
{
    for (const FaultClass& f : kFaultClasses)
        if (FilledFrom(e.what(), f.format))
            return f.className;
    // A failure that no format matches gets the class name Exception.
    return "Exception";
}

} // namespace orv
