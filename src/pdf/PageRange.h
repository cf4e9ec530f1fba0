// The pages an export takes, from a page range text such as "1,3-5" or "8-".
#pragma once

#include <string_view>
#include <vector>

namespace orv {

class TfrxPageSelection {
public:
    // Every page.
    TfrxPageSelection() = default;
    // Page numbers are 1-based.
    bool Contains(int page) const;
    bool All() const { return FAll; }

private:
    friend TfrxPageSelection ParsePageRange(std::string_view text, int total);
    bool FAll = true;
    std::vector<bool> FPages; // index = page number
};

// Spaces are ignored; an empty text means every page; "A-" runs to Total;
// "5-3" selects nothing. Numbers outside 1..Total select nothing beyond the
// document, so a range like "1-2000000000" costs no more than the pages
// there are. A piece that is not a number raises the conversion error.
TfrxPageSelection ParsePageRange(std::string_view text, int total);

} // namespace orv
