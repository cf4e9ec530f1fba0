#include "model/CustomEngine.h"

#include "model/Report.h"

namespace orv {

TfrxCustomEngine::TfrxCustomEngine(TfrxReport& report) : FReport(report) { report.SetEngine(this); }

TfrxCustomEngine::~TfrxCustomEngine()
{
    if (FReport.Engine() == this)
        FReport.SetEngine(nullptr);
}

bool TfrxCustomEngine::DoublePass() const { return FReport.EngineOptions.DoublePass; }

} // namespace orv
