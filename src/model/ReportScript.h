// The report's script: the program of the report's ScriptText, compiled at
// every preparation, over the environment expressions and the program see:
// the report's objects under their names, Report, frxGlobalVariables, the
// variables Value and Self, the report functions (Get, Set, IIF and the
// aggregates) and the expression cache, whose names come after these.
#pragma once

#include "model/DataSet.h"
#include "model/ReportScriptObjects.h"
#include "model/SystemVariables.h"
#include "platform/Text.h"
#include "script/ExpressionCache.h"
#include "script/Script.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace orv {

class TfrxReport;

// Adds one to a counter for its lifetime (nesting depths, quiet sections).
class ScopedIncrement {
public:
    explicit ScopedIncrement(int& counter) : FCounter(counter) { ++FCounter; }
    ~ScopedIncrement() { --FCounter; }
    ScopedIncrement(const ScopedIncrement&) = delete;
    ScopedIncrement& operator=(const ScopedIncrement&) = delete;

private:
    int& FCounter;
};

// What a text is as a plain name, found once per run: a dataset field and a
// system variable stay what they were for the rest of the run, so reading
// them again walks no list and allocates nothing. Other texts go through the
// remaining look-up steps each time, which may answer differently as the
// run goes on; only a text shaped like an identifier can be a script name.
struct TfrxResolvedName {
    enum class TKind { Field, SystemVariable, Other };
    TKind Kind = TKind::Other;
    TComponentLink<TfrxDataSet> DataSet;
    std::string Field;
    TfrxSystemVariable SystemVariable = svDate;
    bool Identifier = false;
};

class TfrxReportScript : public TfsScript {
public:
    explicit TfrxReportScript(TfrxReport& report);

    // Report objects are found by name when asked for, so that objects added
    // after the environment was made are seen too.
    bool FindOwn(std::string_view name, Symbol& out) const override;

    TfrxExpressionCache& Cache() { return FCache; }
    ScriptVariable& ValueVariable() { return *FValue; }
    ScriptVariable& SelfVariable() { return *FSelf; }
    // The text's resolution, made on first use.
    const TfrxResolvedName& ResolvedName(std::string_view text);

private:
    void AddReportFunctions();

    TfrxReport& FReport;
    ScriptVariable* FValue = nullptr;
    ScriptVariable* FSelf = nullptr;
    TfrxScriptEngine FEngine;
    TfrxScriptOutline FOutline;
    TfrxExpressionCache FCache{this};
    std::unordered_map<std::string, TfrxResolvedName, TextHash, std::equal_to<>> FNames;
    std::size_t FDataSetCount = 0; // of the report's list when FNames was filled
};

// Makes the members scripts use on report objects known: datasets, string
// lists of memos, variables, components; once per process.
void RegisterReportScriptMembers();

} // namespace orv
