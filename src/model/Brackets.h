// The bracketed parts of a text: an expression between an opening and a
// closing delimiter, with nested pairs and quoted text taken into account.
// Memos find their expressions this way, and so do tag strings, hyperlinks
// and the search for aggregate calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orv {

struct TBracketedPart {
    std::size_t Start = 0;      // where the opening delimiter begins
    std::size_t InnerStart = 0; // the first character after it
    std::size_t InnerEnd = 0;   // where the matching close begins, or the text's end
    std::size_t End = 0;        // one past the matching close, or the text's end
};

// The part whose opening delimiter begins at `pos`: none when the delimiter
// is not there, nothing follows it, or either delimiter is empty. Delimiters
// inside single or double quotes do not count; without a matching close the
// part runs to the end of the text.
template <class Ch>
std::optional<TBracketedPart> BracketedPartAt(std::basic_string_view<Ch> text, std::size_t pos,
                                              std::basic_string_view<Ch> open, std::basic_string_view<Ch> close)
{
    if (open.empty() || close.empty() || pos > text.size() || !text.substr(pos).starts_with(open) ||
        text.size() <= pos + open.size())
        return std::nullopt;
    int depth = 0;
    bool inDouble = false;
    bool inSingle = false;
    for (std::size_t i = pos; i < text.size();) {
        const std::basic_string_view<Ch> rest = text.substr(i);
        if (!inDouble && !inSingle) {
            // The close is tried first, so that equal delimiters pair up.
            if (depth > 0 && rest.starts_with(close)) {
                if (--depth == 0)
                    return TBracketedPart{pos, pos + open.size(), i, i + close.size()};
                i += close.size();
                continue;
            }
            if (rest.starts_with(open)) {
                ++depth;
                i += open.size();
                continue;
            }
        }
        if (text[i] == Ch('"') && !inSingle)
            inDouble = !inDouble;
        else if (text[i] == Ch('\'') && !inDouble)
            inSingle = !inSingle;
        ++i;
    }
    return TBracketedPart{pos, pos + open.size(), text.size(), text.size()};
}

} // namespace orv
