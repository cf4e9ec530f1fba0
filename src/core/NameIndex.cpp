#include "core/NameIndex.h"

#include "platform/Text.h"

namespace orv {

std::size_t TNameIndex::FoldedHash::operator()(std::string_view name) const
{
    std::size_t h = 14695981039346656037ull;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        h = (h ^ (u >= 'A' && u <= 'Z' ? u + 32u : u)) * 1099511628211ull;
    }
    return h;
}

bool TNameIndex::FoldedEqual::operator()(std::string_view a, std::string_view b) const
{
    return SameText(a, b);
}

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
