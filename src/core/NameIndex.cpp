/*
 * Keeps a case-insensitive multimap from name to component; one name can hold several components,
 * so Remove erases only the entry with both that name and that pointer, and Find returns all of
 * them.
 */
#include "core/NameIndex.h"

#include "platform/Text.h"

namespace orv {

void TNameIndex::Add(const std::string& name, TComponent* component)
{
    if (!name.empty())
        FByName.emplace(name, component);
}

void TNameIndex::Remove(const std::string& name, TComponent* component)
{
    auto [first, last] = FByName.equal_range(std::string_view(name));
    for (auto it = first; it != last; ++it)
        if (it->second == component) {
            FByName.erase(it);
            return;
        }
}

std::vector<TComponent*> TNameIndex::Find(std::string_view name) const
{
    std::vector<TComponent*> found;
    auto [first, last] = FByName.equal_range(name);
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

} // namespace orv
