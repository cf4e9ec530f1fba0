// The report's export entry. Until the PDF writer walks the prepared pages,
// nothing is written, and the export says so.
#include "model/Report.h"
#include "pdf/ExportFilter.h"

namespace orv {

bool TfrxReport::ExportDocument(TfrxCustomExportFilter* filter) {
    if (!filter) return false;
    filter->Report = this;
    return false;
}

} // namespace orv
