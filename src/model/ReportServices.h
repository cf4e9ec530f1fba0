// What the report needs of the layers above it: the band engine that turns
// a template and its datasets into prepared pages, and the walk that hands
// prepared pages to an export filter. The layers that implement them
// register them here; PrepareDocument and ExportDocument call them.
#pragma once

#include "model/CustomEngine.h"

#include <memory>

namespace orv {

class TfrxCustomExportFilter;
class TfrxReport;

// The engine layer's factory makes the band engine of one report (the
// report owns it).
using TfrxEngineFactory = std::unique_ptr<TfrxCustomEngine> (*)(TfrxReport& report);

// Hands the report's prepared pages to the filter; true when the export ran.
using TfrxExportWalk = bool (*)(TfrxReport& report, TfrxCustomExportFilter& filter);

// None until the layer that implements it registers it.
void SetEngineFactory(TfrxEngineFactory factory);
TfrxEngineFactory EngineFactory();
void SetExportWalk(TfrxExportWalk walk);
TfrxExportWalk ExportWalk();

} // namespace orv
