#include "data/DataSetClasses.h"

#include "core/PropertyRegistry.h"
#include "data/DBDataSet.h"
#include "data/UserDataSet.h"

namespace orv {

void RegisterDataSetClasses()
{
    for (const TClassInfo* cls : {&TfrxUserDataSet::StaticClass(), &TfrxDBDataset::StaticClass()})
        RegisterClass(*cls);
}

} // namespace orv
