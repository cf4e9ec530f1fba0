#include "pdf/ExportFilter.h"

#include "model/ReportServices.h"

namespace orv {
namespace {

// The framework's walk over a report's prepared pages. The prepared pages
// store does not hand pages over yet: the filter learns its report, no more.
bool ExportToFilter(TfrxReport& report, TfrxCustomExportFilter& filter)
{
    filter.Report = &report;
    return true;
}

} // namespace

TfrxCustomExportFilter::TfrxCustomExportFilter(TComponent* AOwner) : TComponent(AOwner)
{
    // Reports reach this layer through the walk, known from the first filter on.
    static const bool walkRegistered = (SetExportWalk(&ExportToFilter), true);
    (void)walkRegistered;
}

} // namespace orv
