// What a preparation uses of the report itself: the dataset list check (the
// compile step and the script handlers are the report's script's own).
#include "model/Report.h"

#include "model/ModelMessages.h"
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

} // namespace orv
