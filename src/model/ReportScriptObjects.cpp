/*
 * Gives the script-facing Engine and Outline wrappers their class information and registers their
 * published properties and methods once per process. Each wrapper holds only a reference to its
 * report. Every engine property and method goes through EngineOf, which asks the report for its
 * current engine at the moment of the call and throws outside a run, so one registration serves
 * every report and every run. Run state is declared as a table of rows, each with a name, a type,
 * a getter and an optional setter. Methods are declared as a table of rows, each with a class, a
 * declaration and an implementation; RegisterEngineScriptMembers turns both tables into script
 * members.
 */
#include "model/ReportScriptObjects.h"

#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/ModelMessages.h"
#include "model/PreviewPages.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/ReportScript.h"
#include "platform/Exception.h"
#include "script/ScriptClasses.h"

#include <cmath>
#include <mutex>

namespace orv {

const TClassInfo& TfrxScriptEngine::CustomEngineClass()
{
    // This class declares no members itself. All run-state properties and engine methods are
    // registered on it, and StaticClass names it as TfrxEngine's parent.
    static const auto info = MakeClass<TfrxScriptEngine>("TfrxCustomEngine", &TPersistent::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxScriptEngine::StaticClass()
{
    // ClassInfo returns this class, so a TfrxScriptEngine object presents itself to scripts as
    // TfrxEngine.
    static const auto info = MakeClass<TfrxScriptEngine>("TfrxEngine", &CustomEngineClass(), [](auto&) {});
    return *info;
}

TfrxCustomEngine& TfrxScriptEngine::Engine() const
{
    // Only the engine of a run in progress: asking outside one makes none.
    TfrxCustomEngine* engine = FReport.CurrentEngine();
    // Throwing here instead of returning null means every property and method reached through
    // EngineOf fails with EngineNotRunning when no run is in progress.
    if (!engine)
        throw Exception(msg::EngineNotRunning);
    return *engine;
}

const TClassInfo& TfrxScriptOutline::CustomOutlineClass()
{
    static const auto info =
        MakeClass<TfrxScriptOutline>("TfrxCustomOutline", &TPersistent::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxScriptOutline::StaticClass()
{
    static const auto info = MakeClass<TfrxScriptOutline>("TfrxOutline", &CustomOutlineClass(), [](auto&) {});
    return *info;
}

namespace {

// The static_cast assumes self is a TfrxScriptEngine, which holds because its callers here are
// members registered on the engine class.
TfrxCustomEngine& EngineOf(TObject& self)
{
    return static_cast<TfrxScriptEngine&>(self).Engine();
}

// A stop request also ends the running script at its next statement.
void StopReport(TfrxReport& report)
{
    report.Terminated = true;
    report.Script().Stop();
}

using Getter = Value (*)(TfrxCustomEngine& e);
using Setter = void (*)(TfrxCustomEngine& e, const Value& v);

// One published engine property; RegisterEngineScriptMembers turns each row into a ScriptProperty.
struct RunStateRow {
    const char* name;
    ScriptType type;
    Getter get;
    Setter set; // none: read-only
};

// Float accepts a long double and narrows it to the double that a Value holds.
Value Float(long double v)
{
    return Value(static_cast<double>(v));
}

// The published run state of the engine.
const RunStateRow kRunState[] = {
    {"CurColumn", ScriptType::Integer, [](auto& e) { return Value(std::int32_t{e.CurColumn()}); },
     [](auto& e, const Value& v) { e.SetCurColumn(VarToInt32(v)); }},
    {"CurVColumn", ScriptType::Integer, [](auto& e) { return Value(std::int32_t{e.CurVColumn()}); },
     [](auto& e, const Value& v) { e.SetCurVColumn(VarToInt32(v)); }},
    {"CurX", ScriptType::Float, [](auto& e) { return Float(e.CurX()); },
     [](auto& e, const Value& v) { e.SetCurX(VarToFloat(v)); }},
    {"CurY", ScriptType::Float, [](auto& e) { return Float(e.CurY()); },
     [](auto& e, const Value& v) { e.SetCurY(VarToFloat(v)); }},
    {"DoublePass", ScriptType::Boolean, [](auto& e) { return Value(e.DoublePass()); }, nullptr},
    {"FinalPass", ScriptType::Boolean, [](auto& e) { return Value(e.FinalPass()); },
     [](auto& e, const Value& v) { e.SetFinalPass(VarToBool(v)); }},
    {"PageHeight", ScriptType::Float, [](auto& e) { return Float(e.PageHeight()); },
     [](auto& e, const Value& v) { e.SetPageHeight(VarToFloat(v)); }},
    {"PageWidth", ScriptType::Float, [](auto& e) { return Float(e.PageWidth()); },
     [](auto& e, const Value& v) { e.SetPageWidth(VarToFloat(v)); }},
    {"StartDate", ScriptType::Float, [](auto& e) { return Value(DateTime{e.StartDate()}); },
     [](auto& e, const Value& v) { e.SetStartDate(VarToFloat(v)); }},
    {"StartTime", ScriptType::Float, [](auto& e) { return Value(DateTime{e.StartTime()}); },
     [](auto& e, const Value& v) { e.SetStartTime(VarToFloat(v)); }},
    {"TotalPages", ScriptType::Integer, [](auto& e) { return Value(std::int32_t{e.TotalPages()}); },
     [](auto& e, const Value& v) { e.SetTotalPages(VarToInt32(v)); }},
    {"SecondScriptCall", ScriptType::Boolean, [](auto& e) { return Value(e.SecondScriptCall()); },
     [](auto& e, const Value& v) { e.SetSecondScriptCall(VarToBool(v)); }},
    {"Running", ScriptType::Boolean, [](auto& e) { return Value(e.Running()); }, nullptr},
};

// cls is a function rather than a class reference, so the class information is obtained when
// registration runs, not when the table is initialised.
struct MethodRow {
    const TClassInfo& (*cls)();
    const char* declaration;
    Value (*impl)(TObject& self, CallArgs& args);
};

// The outline is looked up through the report's preview pages on every call, so it is always the
// outline of the pages the report holds at that moment.
TfrxOutline& OutlineOf(TObject& self)
{
    return static_cast<TfrxScriptOutline&>(self).Report().PreviewPages().Outline();
}

const MethodRow kMethods[] = {
    {&TfrxScriptEngine::CustomEngineClass, "procedure NewPage",
     [](TObject& self, CallArgs&) { return EngineOf(self).NewPage(), Value(); }},
    {&TfrxScriptEngine::CustomEngineClass, "procedure NewColumn",
     [](TObject& self, CallArgs&) { return EngineOf(self).NewColumn(), Value(); }},
    {&TfrxScriptEngine::CustomEngineClass, "procedure ShowBand(Band: TfrxBand)",
     [](TObject& self, CallArgs& a) {
         // dynamic_cast yields null for nil and for any object that is not a band. That case
         // raises EngineNeedsABand instead of passing null to ShowBand.
         auto* band = dynamic_cast<TfrxBand*>(VarToObject(a[0]));
         if (!band)
             throw Exception(msg::EngineNeedsABand);
         // The comma operator runs ShowBand and then returns an empty Value, which is how every
         // procedure row here returns.
         return EngineOf(self).ShowBand(band), Value();
     }},
    {&TfrxScriptEngine::CustomEngineClass, "function FreeSpace: Extended",
     [](TObject& self, CallArgs&) { return Float(EngineOf(self).FreeSpace()); }},
    {&TfrxScriptEngine::CustomEngineClass, "procedure StopReport",
     [](TObject& self, CallArgs&) { return StopReport(static_cast<TfrxScriptEngine&>(self).Report()), Value(); }},
    // An item points at the engine's current position on the current page.
    {&TfrxScriptOutline::CustomOutlineClass, "procedure AddItem(Text: String)",
     [](TObject& self, CallArgs& a) {
         TfrxReport& report = static_cast<TfrxScriptOutline&>(self).Report();
         const TfrxCustomEngine* engine = report.CurrentEngine();
         // Unlike the engine members, AddItem does not require a run: with no engine the item's
         // top is 0. CurY is rounded to the nearest integer, so 12.6 gives 13, and 12.5 gives 12
         // under the default ties-to-even mode.
         const int top = engine ? static_cast<int>(std::nearbyint(engine->CurY())) : 0;
         return OutlineOf(self).AddItem(a.Str(0), top), Value();
     }},
    {&TfrxScriptOutline::CustomOutlineClass, "procedure LevelRoot",
     [](TObject& self, CallArgs&) { return OutlineOf(self).LevelRoot(), Value(); }},
    {&TfrxScriptOutline::CustomOutlineClass, "procedure LevelUp",
     [](TObject& self, CallArgs&) { return OutlineOf(self).LevelUp(), Value(); }},
};

} // namespace

void RegisterEngineScriptMembers()
{
    static std::once_flag once;
    // std::call_once runs the body once even when several threads call at the same time; later
    // calls return without registering again.
    std::call_once(once, [] {
        // Both the custom parents and their derived classes are registered, so scripts know all
        // four class names.
        for (const TClassInfo* cls : {&TfrxScriptEngine::CustomEngineClass(), &TfrxScriptEngine::StaticClass(),
                                      &TfrxScriptOutline::CustomOutlineClass(), &TfrxScriptOutline::StaticClass()})
            RegisterScriptClass(*cls);
        const TClassInfo& engine = TfrxScriptEngine::CustomEngineClass();
        for (const RunStateRow& row : kRunState) {
            // The getter captures the row's plain function pointer and ignores its second
            // parameter.
            ScriptProperty p{
                row.name, row.type, nullptr, 0, [get = row.get](TObject& self, auto) { return get(EngineOf(self)); },
                nullptr};
            // Rows without a setter, DoublePass and Running, keep a null set and so stay
            // read-only.
            if (row.set)
                p.set = [set = row.set](TObject& self, auto, const Value& v) { set(EngineOf(self), v); };
            RegisterScriptProperty(engine, std::move(p));
        }
        // Engine rows attach to the custom engine class and outline rows attach to the custom
        // outline class, following each row's cls.
        for (const MethodRow& m : kMethods)
            RegisterScriptMethod(m.cls(), m.declaration, m.impl);
    });
}

} // namespace orv
