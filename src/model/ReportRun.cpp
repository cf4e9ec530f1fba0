// What a preparation uses of the report itself: the dataset list check, the
// compile step and the one entry through which script handlers are called.
#include "model/Report.h"

#include "model/CustomEngine.h"
#include "model/ModelMessages.h"
#include "model/ReportScript.h"
#include "platform/StringFormat.h"

namespace orv {

bool TfrxReport::VerifyDatasetList()
{
    for (std::size_t i = 0; i < Datasets.Count(); ++i) {
        const TfrxDataSetItem& item = Datasets[i];
        if (!item.DataSet())
            AddError(Format(msg::clDSNotExist, {item.DataSetName()}));
    }
    return Errors().Count() == 0;
}

bool TfrxReport::CompileReportScript(TfrxReport& target)
{
    // Names that expressions resolved before the run may have changed.
    target.ExpressionCache().Clear();
    return true;
}

void TfrxReport::FireScriptEvent(TfrxComponent* obj, const std::string& handlerName, bool always)
{
    if (handlerName.empty() || !(always || (Engine() && Engine()->Running())))
        return;
    // The report's script procedures are not run yet: the handler is named
    // but nothing executes it.
    (void)obj;
}

} // namespace orv
