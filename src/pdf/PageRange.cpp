/*
 * Turns a page range text into a bit per page number. ParsePageRange fills the selection that
 * Contains later reads.
 */
#include "pdf/PageRange.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <string>

namespace orv {

bool TfrxPageSelection::Contains(int page) const
{
    if (FAll)
        return true;
    // Index 0 is never set, and any number outside the vector counts as not selected.
    return page >= 0 && static_cast<std::size_t>(page) < FPages.size() && FPages[static_cast<std::size_t>(page)];
}

TfrxPageSelection ParsePageRange(std::string_view text, int total)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s += c;
    TfrxPageSelection selection;
    if (s.empty())
        return selection;
    selection.FAll = false;
    // total+1 slots, so that a page number indexes directly; a negative total still gives one
    // slot.
    selection.FPages.assign(static_cast<std::size_t>(std::max(total, 0)) + 1, false);
    // A trailing '-' gets total appended and every piece gets a closing comma, so the loop ends
    // each piece on a comma. With total 10, "8-" becomes "8-10," and selects 8 through 10.
    if (s.back() == '-')
        s += std::to_string(total);
    s += ',';
    std::size_t start = 0;
    bool inRange = false;
    std::int32_t first = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-') {
            first = StrToInt(std::string_view(s).substr(start, i - start));
            inRange = true;
            start = i + 1;
        } else if (s[i] == ',') {
            const std::int32_t last = StrToInt(std::string_view(s).substr(start, i - start));
            // Clamped to 1..total in 64 bits. "5-3" gives from 5 and to 3, so nothing; "0-2"
            // starts at 1.
            const std::int64_t from = std::max<std::int64_t>(inRange ? first : last, 1);
            const std::int64_t to = std::min<std::int64_t>(last, total);
            for (std::int64_t p = from; p <= to; ++p)
                selection.FPages[static_cast<std::size_t>(p)] = true;
            inRange = false;
            start = i + 1;
        }
    }
    return selection;
}

} // namespace orv
