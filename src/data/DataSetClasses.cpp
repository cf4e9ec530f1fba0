#include "data/DataSetClasses.h"

#include "core/PropertyRegistry.h"
#include "data/DBDataSet.h"
#include "data/UserDataSet.h"
#include "script/ScriptClasses.h"

namespace orv {

void RegisterDataSetClasses()
{
    for (const TClassInfo* cls : {&TfrxUserDataSet::StaticClass(), &TfrxDBDataset::StaticClass()})
        RegisterClass(*cls);
    // Templates never name the database datasets' common base, but scripts do.
    RegisterScriptClass(TfrxCustomDBDataSet::StaticClass());
}

} // namespace orv
