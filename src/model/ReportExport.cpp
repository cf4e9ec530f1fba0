// The report's export entry: the walk over its prepared pages belongs to the
// export layer, which registers it; without it nothing is exported.
#include "model/Report.h"

#include "model/ReportServices.h"

namespace orv {

bool TfrxReport::ExportDocument(TfrxCustomExportFilter* filter)
{
    if (!filter)
        return false;
    const TfrxExportWalk walk = ExportWalk();
    return walk && walk(*this, *filter);
}

} // namespace orv
