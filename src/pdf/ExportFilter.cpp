#include "pdf/ExportFilter.h"

#include "model/ReportServices.h"

namespace orv {
namespace {

// The framework's walk over a report's prepared pages. No filter writes a
// document yet: the filter learns its report, and the export says that
// nothing was written rather than claim a file that does not exist.
bool ExportToFilter(TfrxReport& report, TfrxCustomExportFilter& filter)
{
    filter.Report = &report;
    return false;
}

} // namespace

TfrxCustomExportFilter::TfrxCustomExportFilter(TComponent* AOwner) : TComponent(AOwner)
{
    // Reports reach this layer through the walk, known from the first filter on.
    static const bool walkRegistered = (SetExportWalk(&ExportToFilter), true);
    (void)walkRegistered;
}

} // namespace orv
