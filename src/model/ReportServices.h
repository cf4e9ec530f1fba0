// What the report needs of the layers above it: the band engine that turns
// a template and its datasets into prepared pages, and the walk that hands
// prepared pages to an export filter. The layers that implement them
// register them here; PrepareDocument and ExportDocument call them.
#pragma once

#include <memory>

namespace orv {

class TfrxCustomExportFilter;
class TfrxReport;

// The band engine of one report, as the report drives it. The report owns
// it; the engine layer's factory makes it for the report.
class TfrxCustomEngine {
public:
    virtual ~TfrxCustomEngine() = default;
    // Walks the report pages over the datasets into prepared pages; true
    // when the run reached its end.
    virtual bool ProduceReport() = 0;
};

using TfrxEngineFactory = std::unique_ptr<TfrxCustomEngine> (*)(TfrxReport& report);

// Hands the report's prepared pages to the filter; true when the export ran.
using TfrxExportWalk = bool (*)(TfrxReport& report, TfrxCustomExportFilter& filter);

// None until the layer that implements it registers it.
void SetEngineFactory(TfrxEngineFactory factory);
TfrxEngineFactory EngineFactory();
void SetExportWalk(TfrxExportWalk walk);
TfrxExportWalk ExportWalk();

} // namespace orv
