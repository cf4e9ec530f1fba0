/*
 * Describes both data-access components to the class registry: the query under the name TZQuery
 * with no properties of its own, and the data source with one DataSet reference to a query.
 */
#include "data/DataSources.h"

#include "core/PropertyRegistry.h"

namespace orv {

const TClassInfo& TZQueryComponent::StaticClass()
{
    static const auto info = MakeClass<TZQueryComponent>("TZQuery", &TComponent::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TDataSource::StaticClass()
{
    static const auto info = MakeClass<TDataSource>("TDataSource", &TComponent::StaticClass(), [](auto& b) {
        b.Reference("DataSet", &TZQueryComponent::StaticClass, &TDataSource::DataSet, &TDataSource::SetDataSet);
    });
    return *info;
}

} // namespace orv
