// What scripts may do with objects beyond their published properties: the
// methods, run-time properties and constructors registered for a class (and
// found for its descendants), the string lists scripts make, the objects a
// script owns, and the class names an except block sees for a failure.
#pragma once

#include "core/Persistent.h"
#include "core/PropertyRegistry.h"
#include "platform/StringList.h"
#include "script/FunctionLibrary.h"
#include "script/ScriptTypes.h"
#include "platform/Value.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Classes scripts can name (in declarations, casts, "is" and Create)
// beyond those templates can name: abstract bases such as TfrxView, and
// classes of the script's own.
void RegisterScriptClass(const TClassInfo& cls);
// The templates' classes first, then the script's own; none when neither
// has the name.
const TClassInfo* FindScriptClass(std::string_view name);

struct ScriptMethod {
    RoutineDecl decl;
    std::function<Value(TObject& self, CallArgs& args)> impl;
};
void RegisterScriptMethod(const TClassInfo& cls, std::string_view declaration,
                          std::function<Value(TObject& self, CallArgs& args)> impl);
// The method of that name of the class or its nearest ancestor, or none.
const ScriptMethod* FindScriptMethod(const TClassInfo& cls, std::string_view name);

// A property that exists only for scripts: run-time state (a list's Count,
// the engine's position) or an indexed property (List.Strings[0]).
struct ScriptProperty {
    std::string name;
    ScriptType type = ScriptType::Variant;
    TClassGetter valueClass = nullptr; // the class of an object value
    std::size_t indexCount = 0;
    std::function<Value(TObject& self, std::span<const Value> indexes)> get;
    // None for a read-only property.
    std::function<void(TObject& self, std::span<const Value> indexes, const Value& value)> set;
    // Reached by indexing the object itself: List[0] is List.Strings[0].
    bool isDefault = false;
};
void RegisterScriptProperty(const TClassInfo& cls, ScriptProperty property);
const ScriptProperty* FindScriptProperty(const TClassInfo& cls, std::string_view name);
const ScriptProperty* FindDefaultScriptProperty(const TClassInfo& cls);

class TfsStringList;

// The objects a script made that nobody else owns: they live as long as the
// script, so that a reference a script still holds never dangles.
class ScriptObjectPool {
public:
    TObject* Adopt(std::unique_ptr<TObject> object);
    // The script's view of a string list that belongs to someone else.
    TfsStringList& ListOf(TStringList& list);

private:
    std::vector<std::unique_ptr<TObject>> FObjects;
    std::map<TStringList*, std::unique_ptr<TfsStringList>> FViews;
};

// How scripts make objects of a class: Create with the declared parameters.
struct ScriptConstructor {
    RoutineDecl decl;
    const TClassInfo* cls = nullptr;
    std::function<TObject*(CallArgs& args, ScriptObjectPool& pool)> impl;
};
void RegisterScriptConstructor(const TClassInfo& cls, std::string_view declaration,
                               std::function<TObject*(CallArgs& args, ScriptObjectPool& pool)> impl);
// The class's own constructor; for a component class made by name, one that
// takes the owner (a component without one belongs to the pool). None when
// the class cannot be made.
const ScriptConstructor* FindScriptConstructor(const TClassInfo& cls);

// TStrings and TStringList of scripts: a list of its own, or a view of a
// list that belongs to a component.
class TfsStringList : public TPersistent {
public:
    TfsStringList() : FList(&FOwn) {}
    explicit TfsStringList(TStringList& list) : FList(&list) {}
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();  // TStringList
    static const TClassInfo& StringsClass(); // TStrings

    TStringList& List() { return *FList; }

private:
    TStringList FOwn;
    TStringList* FList;
};

// Makes the script's own classes (TStrings, TStringList) known by name and
// registers their members; once per process.
void RegisterScriptClasses();

// The class name an except block sees in ExceptionClassName for a failure:
// the platform's class for its arithmetic, conversion and range faults,
// otherwise "Exception".
std::string ExceptionClassName(const std::exception& e);

} // namespace orv
