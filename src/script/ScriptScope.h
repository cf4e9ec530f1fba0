// The names compiled code can see: variables, constants, functions, objects,
// classes, and a script's own locals and routines, in scopes chained from the
// innermost (a routine's locals, an expression cache's implicit variables)
// through the report's script to the names registered for every script.
#pragma once

#include "platform/Value.h"
#include "script/FunctionLibrary.h"
#include "script/ScriptTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TClassInfo;
class TComponent;
class TObject;
class ScriptRuntime;
struct ScriptRoutine;

struct ScriptVariable {
    std::string name;
    Value value = Value::Null();
    ScriptType type = ScriptType::Variant; // what stored values are converted to
    const TClassInfo* cls = nullptr;       // an object's class, checked when stored
};

struct Symbol {
    enum class Kind { Constant, Variable, Function, Object, Class, Local, Routine };
    Symbol() = default;
    Symbol(Kind k, std::string n) : kind(k), name(std::move(n)) {}

    Kind kind = Kind::Constant;
    std::string name;
    Value constant;                          // Constant
    ScriptType type = ScriptType::Variant;   // Constant, Variable
    ScriptVariable* variable = nullptr;      // Variable
    const FunctionEntry* function = nullptr; // Function
    TObject* object = nullptr;               // Object
    TComponent* component = nullptr;         // Object, when it is a component (followed by its life)
    const TClassInfo* cls = nullptr;         // Object, Variable, Local (its class, when known), Class
    int slot = -1;                           // Local: its place in the frame
    int level = 0;                           // Local: the nesting level of its routine
    const ScriptRoutine* routine = nullptr;  // Routine
    std::vector<std::int64_t> lowBounds;     // Variable, Local: the first index of each array dimension
};

class ScriptScope {
public:
    explicit ScriptScope(const ScriptScope* parent = nullptr) : FParent(parent) {}
    virtual ~ScriptScope() = default;
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;

    const ScriptScope* Parent() const { return FParent; }
    void SetParent(const ScriptScope* parent) { FParent = parent; }

    // Here, then in the parents; letter case does not matter.
    bool Find(std::string_view name, Symbol& out) const;
    // Only the names of this scope.
    virtual bool FindOwn(std::string_view name, Symbol& out) const;

    // The variable starts as Null; a declaration sets its first value.
    ScriptVariable& AddVariable(std::string_view name, ScriptType type = ScriptType::Variant,
                                const TClassInfo* cls = nullptr, std::vector<std::int64_t> lowBounds = {});
    void AddConstant(std::string_view name, Value value);
    void AddFunction(FunctionEntry entry);
    void AddObject(std::string_view name, TObject* object, const TClassInfo* cls);
    void AddComponent(std::string_view name, TComponent* component);
    // A name of a routine's frame, while the routine compiles.
    void AddLocal(std::string_view name, int slot, int level, ScriptType type, const TClassInfo* cls = nullptr,
                  std::vector<std::int64_t> lowBounds = {});
    void AddRoutine(const ScriptRoutine& routine);
    // Everything this scope declared goes.
    void Clear();

    // Where code compiled against this scope counts its steps and keeps the
    // objects it makes: the nearest scope that has a runtime, or none.
    virtual ScriptRuntime* Runtime() const { return FParent ? FParent->Runtime() : nullptr; }

private:
    const ScriptScope* FParent;
    std::map<std::string, Symbol> FSymbols; // by lower-case name
    std::deque<ScriptVariable> FVariables;  // stable addresses
    std::deque<FunctionEntry> FFunctions;
};

// The names every script sees: True, False, nil, Null, the objects
// registered below, the built-in library, the registered classes, the members
// of their enumerations and the colours.
const ScriptScope& GlobalScriptScope();

// An object that every script sees under a name; the layers above the script
// register theirs (the report's frxGlobalVariables). A later registration of
// the same name replaces the earlier one.
void RegisterGlobalScriptObject(std::string_view name, TObject* object, const TClassInfo* cls);

} // namespace orv
