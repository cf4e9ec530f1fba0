/*
 * Resolves the names a script uses through a chain of scopes. Each ScriptScope maps lower-case
 * names to Symbols and keeps the variables and function entries those symbols point to; Find asks
 * a scope and then each parent in turn. The shared global scope holds the four literal constants
 * and then looks, in order, at globally registered objects, library functions, script classes,
 * enumeration and set members of registered classes, and colour names. Global objects sit in their
 * own locked table, so they can be added after the global scope exists.
 */
#include "script/ScriptScope.h"

#include "core/Persistent.h"
#include "core/PropertyRegistry.h"
#include "platform/ColorNames.h"
#include "platform/Text.h"
#include "script/ScriptRuntime.h"
#include "script/ScriptClasses.h"

#include <mutex>
#include <set>
#include <unordered_map>

namespace orv {

namespace {

// The members of the enumerations and sets of every registered class
// (haCenter, fsBold, ...) by lower-case name, with their ordinals. Classes
// registered later make the table be built again.
class EnumMembers {
public:
    bool Find(std::string_view name, std::int32_t& ordinal)
    {
        std::lock_guard lock(FLock);
        const std::vector<const TClassInfo*> classes = RegisteredClasses();
        // Only the number of registered classes is compared, so the table is rebuilt when that
        // count changes.
        if (classes.size() != FClassCount) {
            FMembers.clear();
            // The set stops a class reached both directly and through object properties from being
            // walked twice, and ends cycles between classes.
            std::set<const TClassInfo*> seen;
            for (const TClassInfo* c : classes)
                Collect(*c, seen);
            FClassCount = classes.size();
        }
        auto it = FMembers.find(LowerCase(name));
        if (it == FMembers.end())
            return false;
        ordinal = it->second;
        return true;
    }

private:
    // A class's properties, and those of the objects it holds (a memo's font).
    void Collect(const TClassInfo& cls, std::set<const TClassInfo*>& seen)
    {
        if (!seen.insert(&cls).second)
            return;
        for (const TPropInfo& p : cls.Properties()) {
            if ((p.Kind() == TPropKind::Enumeration || p.Kind() == TPropKind::Set) && p.Enum()) {
                const std::vector<std::string>& members = p.Enum()->Members();
                for (std::size_t i = 0; i < members.size(); ++i)
                    FMembers.emplace(LowerCase(members[i]), static_cast<std::int32_t>(i));
            }
            if (p.Kind() == TPropKind::Object && p.ValueClass())
                Collect(*p.ValueClass(), seen);
        }
    }

    std::mutex FLock;
    std::size_t FClassCount = 0;
    std::unordered_map<std::string, std::int32_t> FMembers;
};

// Objects registered for every script, by lower-case name.
struct GlobalObjectTable {
    std::mutex lock;
    std::map<std::string, Symbol> objects;
};

GlobalObjectTable& GlobalObjects()
{
    static GlobalObjectTable table;
    return table;
}

// The names registered once for every script.
class GlobalScope : public ScriptScope {
public:
    GlobalScope()
    {
        AddConstant("True", Value(true));
        AddConstant("False", Value(false));
        AddConstant("nil", Value(static_cast<TObject*>(nullptr)));
        AddConstant("Null", Value::Null());
    }

    bool FindOwn(std::string_view name, Symbol& out) const override
    {
        // The scope's own constants come before global objects, which come before library
        // functions, classes and enumeration members.
        if (ScriptScope::FindOwn(name, out) || FindObject(name, out))
            return true;
        if (const FunctionEntry* f = FindLibraryFunction(name)) {
            out = Symbol{Symbol::Kind::Function, f->decl.name};
            out.function = f;
            return true;
        }
        if (const TClassInfo* cls = FindScriptClass(name)) {
            out = Symbol{Symbol::Kind::Class, cls->Name()};
            out.cls = cls;
            return true;
        }
        std::int32_t ordinal = 0;
        if (!FEnums.Find(name, ordinal)) {
            TColor color = 0;
            // A colour name is the last resort; its TColor value becomes the constant's integer.
            if (!ColorByName(name, color))
                return false;
            ordinal = static_cast<std::int32_t>(color);
        }
        // The constant carries the name as the script wrote it.
        out = Symbol{Symbol::Kind::Constant, std::string(name)};
        out.type = ScriptType::Integer;
        out.constant = Value(ordinal);
        return true;
    }

private:
    static bool FindObject(std::string_view name, Symbol& out)
    {
        GlobalObjectTable& t = GlobalObjects();
        std::lock_guard lock(t.lock);
        auto it = t.objects.find(LowerCase(name));
        if (it == t.objects.end())
            return false;
        out = it->second;
        return true;
    }

    mutable EnumMembers FEnums;
};

} // namespace

bool ScriptScope::Find(std::string_view name, Symbol& out) const
{
    // The first scope in the chain that knows the name wins, so an inner declaration hides an
    // outer one.
    for (const ScriptScope* s = this; s; s = s->FParent)
        if (s->FindOwn(name, out))
            return true;
    return false;
}

bool ScriptScope::FindOwn(std::string_view name, Symbol& out) const
{
    auto it = FSymbols.find(LowerCase(name));
    if (it == FSymbols.end())
        return false;
    out = it->second;
    return true;
}

// A name declared again keeps its variable (code compiled against the
// first declaration reads the same one), with the new type.
ScriptVariable& ScriptScope::AddVariable(std::string_view name, ScriptType type, const TClassInfo* cls,
                                         std::vector<std::int64_t> lowBounds)
{
    Symbol& s = FSymbols[LowerCase(name)];
    // Only an existing variable symbol with storage is reused; a name that was a constant, local
    // or object gets a new variable.
    ScriptVariable* v = s.kind == Symbol::Kind::Variable && s.variable ? s.variable : nullptr;
    if (!v)
        v = &FVariables.emplace_back(ScriptVariable{std::string(name), Value::Null(), type});
    v->type = type;
    v->cls = cls;
    // The symbol is rebuilt from scratch so that fields of its earlier kind do not linger.
    s = Symbol{Symbol::Kind::Variable, v->name};
    s.type = type;
    s.variable = v;
    s.cls = cls;
    s.lowBounds = std::move(lowBounds);
    return *v;
}

void ScriptScope::AddConstant(std::string_view name, Value value)
{
    Symbol s{Symbol::Kind::Constant, std::string(name)};
    // The constant's type comes from the value itself.
    s.type = TypeOfValue(value);
    s.constant = std::move(value);
    FSymbols[LowerCase(name)] = std::move(s);
}

void ScriptScope::AddFunction(FunctionEntry entry)
{
    const FunctionEntry& f = FFunctions.emplace_back(std::move(entry));
    Symbol s{Symbol::Kind::Function, f.decl.name};
    s.function = &f;
    // A second function of the same name replaces the symbol, while the first entry stays in
    // FFunctions.
    FSymbols[LowerCase(f.decl.name)] = std::move(s);
}

namespace {

Symbol ObjectSymbol(std::string_view name, TObject* object, const TClassInfo* cls)
{
    Symbol s{Symbol::Kind::Object, std::string(name)};
    s.type = ScriptType::Object;
    s.object = object;
    s.cls = cls;
    return s;
}

} // namespace

void ScriptScope::AddObject(std::string_view name, TObject* object, const TClassInfo* cls)
{
    FSymbols[LowerCase(name)] = ObjectSymbol(name, object, cls);
}

void ScriptScope::AddComponent(std::string_view name, TComponent* component)
{
    AddObject(name, component, &component->ClassInfo());
    // The component pointer is set after AddObject has stored the plain object symbol.
    FSymbols[LowerCase(name)].component = component;
}

void ScriptScope::AddLocal(std::string_view name, int slot, int level, ScriptType type, const TClassInfo* cls,
                           std::vector<std::int64_t> lowBounds)
{
    Symbol s{Symbol::Kind::Local, std::string(name)};
    s.type = type;
    s.cls = cls;
    s.slot = slot;
    s.level = level;
    s.lowBounds = std::move(lowBounds);
    FSymbols[LowerCase(name)] = std::move(s);
}

void ScriptScope::AddRoutine(const ScriptRoutine& routine)
{
    Symbol s{Symbol::Kind::Routine, routine.decl.name};
    s.type = routine.decl.result;
    s.routine = &routine;
    FSymbols[LowerCase(routine.decl.name)] = std::move(s);
}

void ScriptScope::Clear()
{
    FSymbols.clear();
    FVariables.clear();
    FFunctions.clear();
}

const ScriptScope& GlobalScriptScope()
{
    // Built once, on the first call.
    static const GlobalScope scope;
    return scope;
}

void RegisterGlobalScriptObject(std::string_view name, TObject* object, const TClassInfo* cls)
{
    GlobalObjectTable& t = GlobalObjects();
    std::lock_guard lock(t.lock);
    // Registering a name again replaces the earlier object for every script.
    t.objects[LowerCase(name)] = ObjectSymbol(name, object, cls);
}

} // namespace orv
