// What the layout tests read back from a prepared pages store: per output
// page, each placed band with its position and its visible views, as plain
// records.
#pragma once

#include "model/Bands.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Views.h"
#include "platform/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace orv::test {

struct RecordedView {
    std::string name;
    long double left, top, width, height;
    std::string text; // memo text, lines joined by CR LF
};

struct RecordedBand {
    std::string name; // empty for the band that holds the page's own objects
    long double left, top, width, height;
    std::vector<RecordedView> views;
};

struct RecordedPage {
    std::vector<RecordedBand> bands;
};

inline std::vector<RecordedPage> ReadPages(TfrxPreviewPages& store)
{
    std::vector<RecordedPage> pages;
    for (int i = 0; i < store.Count(); ++i) {
        pages.emplace_back();
        for (TfrxComponent* c : store.PageAt(i)->Objects()) {
            auto* band = dynamic_cast<TfrxBand*>(c);
            if (!band)
                continue;
            RecordedBand b{dynamic_cast<TfrxNullBand*>(band) ? "" : band->Name(),
                           band->Left(),
                           band->Top(),
                           band->Width(),
                           band->Height(),
                           {}};
            for (TfrxComponent* v : band->Objects()) {
                const auto* memo = dynamic_cast<const TfrxCustomMemoView*>(v);
                std::string text = memo ? Utf16ToCp1252(memo->Text()) : "";
                if (text.ends_with("\r\n"))
                    text.resize(text.size() - 2);
                b.views.push_back({v->Name(), v->Left(), v->Top(), v->Width(), v->Height(), text});
            }
            pages.back().bands.push_back(std::move(b));
        }
    }
    return pages;
}

// A position to 1/1000 px, without trailing zeros.
inline std::string Number(long double v)
{
    const long double r = std::nearbyint(v * 1000) / 1000;
    std::string s = std::to_string(static_cast<double>(r));
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

} // namespace orv::test
