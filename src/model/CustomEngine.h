// What the report and its prepared pages store know of the engine that fills
// the pages: its published run state (positions, passes, page size, dates)
// and its operations. The band engine derives from it; the model sees only this.
#pragma once

#include "platform/Value.h"

#include <functional>
#include <string>

namespace orv {

class TClassInfo;
class TfrxBand;
class TfrxPage;
class TfrxReport;
class TfrxReportPage;

// The date and time a run starts at, as days since 30 December 1899.
using TfrxClock = std::function<double()>;

class TfrxCustomEngine {
public:
    // Becomes the report's engine until it is destroyed.
    explicit TfrxCustomEngine(TfrxReport& report);
    virtual ~TfrxCustomEngine();
    TfrxCustomEngine(const TfrxCustomEngine&) = delete;
    TfrxCustomEngine& operator=(const TfrxCustomEngine&) = delete;

    TfrxReport& Report() const { return FReport; }

    // --- run state, in report pixels ---
    int CurColumn() const { return FCurColumn; }
    void SetCurColumn(int value) { FCurColumn = value; }
    int CurVColumn() const { return FCurVColumn; }
    void SetCurVColumn(int value) { FCurVColumn = value; }
    long double CurX() const { return FCurX; }
    void SetCurX(long double value) { FCurX = value; }
    long double CurY() const { return FCurY; }
    void SetCurY(long double value) { FCurY = value; }
    // The report's option: the layout runs twice, the first pass only counting pages.
    bool DoublePass() const;
    // False only during the counting pass of a double pass.
    bool FinalPass() const { return FFinalPass; }
    void SetFinalPass(bool value) { FFinalPass = value; }
    // The printable height set at each page sequence start; an engine whose
    // pages grow with their content answers otherwise.
    virtual long double PageHeight() const { return FPageHeight; }
    void SetPageHeight(long double value) { FPageHeight = value; }
    long double PageWidth() const { return FPageWidth; }
    void SetPageWidth(long double value) { FPageWidth = value; }
    // When the run began: days since 30 December 1899, date and time apart.
    double StartDate() const { return FStartDate; }
    void SetStartDate(double value) { FStartDate = value; }
    double StartTime() const { return FStartTime; }
    void SetStartTime(double value) { FStartTime = value; }
    // The page count of the first pass during the second; 0 otherwise.
    int TotalPages() const { return FTotalPages; }
    void SetTotalPages(int value) { FTotalPages = value; }
    // True while a band is filled again to show suppressed values anew.
    bool SecondScriptCall() const { return FSecondScriptCall; }
    void SetSecondScriptCall(bool value) { FSecondScriptCall = value; }
    // True from the start of a run to its end.
    bool Running() const { return FRunning; }
    void SetRunning(bool value) { FRunning = value; }
    // The shown band's line counters: the system variables Line and Line#.
    int CurrentLine = 0;
    int CurrentLineThrough = 0;

    // Where the start date and time come from (the system clock by default).
    void SetClock(TfrxClock clock) { FClock = std::move(clock); }
    double Now() const;
    // Replaces the modal showing of dialog pages; answers whether to go on.
    std::function<bool(TfrxPage&)> OnRunDialog;

    // --- operations ---
    virtual void FinishPage() = 0;
    virtual void CancelKeeping() = 0;
    virtual void NewColumn() = 0;
    virtual void NewPage() = 0;
    virtual void ShowBand(TfrxBand* band) = 0;
    // The first band of that class on the current page.
    virtual void ShowBand(const TClassInfo& bandClass) = 0;
    virtual long double HeaderReserve() = 0;
    virtual long double FooterReserve() = 0;
    virtual long double FreeSpace() = 0;
    virtual Value AggregateValue(const std::string& name, const std::string& expression, TfrxBand* band, int flags) = 0;
    // OnlyPage none runs every report page.
    virtual bool ProduceReport(bool runDialogs, bool clearLast, TfrxReportPage* onlyPage) = 0;

private:
    TfrxReport& FReport;
    TfrxClock FClock;
    int FCurColumn = 0;
    int FCurVColumn = 0;
    long double FCurX = 0;
    long double FCurY = 0;
    bool FFinalPass = true;
    long double FPageHeight = 0;
    long double FPageWidth = 0;
    double FStartDate = 0;
    double FStartTime = 0;
    int FTotalPages = 0;
    bool FSecondScriptCall = false;
    bool FRunning = false;
};

} // namespace orv
