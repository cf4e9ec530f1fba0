// Components by name, letter case ignored, so that looking a name up in a
// large owner or tree costs no walk over it. Empty names are not indexed.
#pragma once

#include "platform/FoldedText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class TComponent;

class TNameIndex {
public:
    void Add(const std::string& name, TComponent* component);
    void Remove(const std::string& name, TComponent* component);
    // Every component indexed under the name, in no particular order.
    std::vector<TComponent*> Find(std::string_view name) const;
    std::size_t Size() const { return FByName.size(); }

private:
    std::unordered_multimap<std::string, TComponent*, FoldedTextHash, FoldedTextEqual> FByName;
};

} // namespace orv
