// The system variables that expressions can name: the date and time of the
// run, page and line numbers, the copy name. The engine supplies their values
// by these members; the names are what expressions write, in the order of the
// report's SystemVariableNames list.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv {

enum TfrxSystemVariable {
    svDate,        // "Date"
    svTime,        // "Time"
    svPage,        // "Page": the logical page number
    svPageN,       // "Page#": the physical page number
    svTotalPages,  // "TotalPages": the logical total
    svTotalPagesN, // "TotalPages#": the physical total
    svLine,        // "Line"
    svLineN,       // "Line#"
    svCopyNameN,   // "CopyName#"
};

inline constexpr std::array<std::string_view, 9> kSystemVariableNames = {
    "Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#", "CopyName#",
};

inline std::string_view SystemVariableName(TfrxSystemVariable variable)
{
    return kSystemVariableNames[static_cast<std::size_t>(variable)];
}

// The variable of that name, letter case ignored; none for any other name.
std::optional<TfrxSystemVariable> FindSystemVariable(std::string_view name);

} // namespace orv
