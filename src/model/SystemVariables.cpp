/*
 * Looks a system variable up by name, letter case ignored, returning the enumerator whose value
 * matches the name's index.
 */
#include "model/SystemVariables.h"

#include "platform/Text.h"

namespace orv {

std::optional<TfrxSystemVariable> FindSystemVariable(std::string_view name)
{
    for (std::size_t i = 0; i < kSystemVariableNames.size(); ++i)
        if (SameText(kSystemVariableNames[i], name))
            return static_cast<TfrxSystemVariable>(i);
    return std::nullopt;
}

} // namespace orv
