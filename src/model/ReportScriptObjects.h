// The objects scripts know as Engine and Outline: the run state the band
// engine publishes (positions, passes, page size, dates) and its operations,
// and the outline of the prepared pages. Both follow the report, so a script
// compiled before the engine exists reaches the one that runs.
#pragma once

#include "core/Persistent.h"

namespace orv {

class TfrxReport;
class TfrxCustomEngine;

class TfrxScriptEngine : public TPersistent {
public:
    explicit TfrxScriptEngine(TfrxReport& report) : FReport(report) {}
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();       // TfrxEngine
    static const TClassInfo& CustomEngineClass(); // TfrxCustomEngine, its parent

    TfrxReport& Report() const { return FReport; }
    // The running engine; fails clearly when the report has none.
    TfrxCustomEngine& Engine() const;

private:
    TfrxReport& FReport;
};

class TfrxScriptOutline : public TPersistent {
public:
    explicit TfrxScriptOutline(TfrxReport& report) : FReport(report) {}
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();        // TfrxOutline
    static const TClassInfo& CustomOutlineClass(); // TfrxCustomOutline, its parent

    TfrxReport& Report() const { return FReport; }

private:
    TfrxReport& FReport;
};

// Makes both classes known to scripts with their members; once per process.
void RegisterEngineScriptMembers();

} // namespace orv
