// Breaking one paragraph into lines that fit a width, from the accumulated
// widths of its characters: at blanks when a word does not fit, inside a
// word that is longer than a line, and, when words may be broken, at Russian
// syllable breaks with a hyphen.
#pragma once

#include "layout/HtmlTags.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

// One line: the units [Start, End) of the paragraph, followed by an added
// hyphen when Hyphen.
struct TfrxLineSpan {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool Hyphen = false;
};

struct TfrxWrapOptions {
    std::int64_t FirstWidth = 0; // room of the first line, 600-dpi units
    std::int64_t Width = 0;      // room of the following lines
    bool WordWrap = true;
    bool WordBreak = false;
    bool AllowTags = false; // no-wrap regions count only with tags
};

// Accumulated[i] is the width of units 0..i. A paragraph always gives at
// least one line, and every line holds at least one character, so the walk
// ends for any widths.
std::vector<TfrxLineSpan> WrapParagraph(std::u16string_view text, const TfrxHTMLTags& tags,
                                        const std::vector<std::int64_t>& accumulated, const TfrxWrapOptions& options);

} // namespace orv
