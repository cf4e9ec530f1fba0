/*
 * Ties an engine to its report for as long as the engine lives, and takes the run's clock and the
 * double-pass option from the report's settings.
 */
#include "model/CustomEngine.h"

#include "model/Report.h"
#include "platform/Clock.h"

namespace orv {

TfrxCustomEngine::TfrxCustomEngine(TfrxReport& report) : FReport(report)
{
    report.SetEngine(this);
}

TfrxCustomEngine::~TfrxCustomEngine()
{
    // If another engine has since taken the report, that engine stays set.
    if (FReport.CurrentEngine() == this)
        FReport.SetEngine(nullptr);
}

double TfrxCustomEngine::Now() const
{
    return FClock ? FClock() : LocalNow();
}

bool TfrxCustomEngine::DoublePass() const
{
    return FReport.EngineOptions.DoublePass;
}

} // namespace orv
