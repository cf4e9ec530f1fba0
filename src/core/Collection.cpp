/*
 * Adds, inserts and removes a collection's items; the concrete collection makes each new item
 * through NewItem, the vector owns it, and each item gets its collection as a back pointer.
 */
#include "core/Collection.h"

#include "core/PropertyRegistry.h"

namespace orv {

const TClassInfo& TfrxCollection::StaticClass()
{
    static const auto info = MakeClass<TfrxCollection>("TfrxCollection", &TPersistent::StaticClass(), [](auto&) {});
    return *info;
}

TfrxCollectionItem& TfrxCollection::AddItem()
{
    FItems.push_back(NewItem());
    FItems.back()->FCollection = this;
    return *FItems.back();
}

TfrxCollectionItem& TfrxCollection::InsertItem(std::size_t index)
{
    const auto at = FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), NewItem());
    (*at)->FCollection = this;
    return **at;
}

void TfrxCollection::Delete(std::size_t index)
{
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace orv
