// A prepared output that keeps what the engine placed as plain records: per
// output page, each band with its position and its visible views. The
// layout tests read pages, band tops and texts from it.
#pragma once

#include "engine/BandKinds.h"
#include "engine/PreparedOutput.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Views.h"
#include "platform/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace orv::test {

struct RecordedView {
    std::string name;
    long double left, top, width, height;
    std::string text;  // memo text, lines joined by CR LF
};

// A recorded copy of one placed band, including which template band it came from.
struct RecordedBand {
    // The template band this record came from, used for identity checks. It is null for the page's
    // own objects band.
    const TfrxBand* twin;
    std::string name;
    long double left, top, width, height;
    std::vector<RecordedView> views;

    long double Bottom() const { return top + height; }
};

struct RecordedPage {
    std::string templatePage;
    std::vector<RecordedBand> bands;
    long double width = 0, height = 0;  // set when the page was resized
};

// Pages are created on AppendPage, and bands are added to the page at FIndex. Cut and paste and
// first-pass discard all work on the same vectors, so FIndex must point at an existing page before
// any band call.
class RecordedOutput : public TfrxPreparedOutput {
public:
    std::vector<RecordedPage> pages;
    std::vector<std::string> outline;  // "text@page:top", at any level

    void Clear() override
    {
        pages.clear();
        outline.clear();
        // At -1, the next AppendPage advances to index 0.
        FIndex = -1;
    }
    void PrepareForRun() override {}
    void FinishRun() override {}
    void AddTemplatePage(TfrxReportPage&) override {}
    // Records the last page index, its band count and the outline length as a mark. For 2 pages
    // with 5 bands on the second, the mark is page 1 with 5 bands.
    void StartPass() override
    {
        FPassPage = Count() - 1;
        FPassObject = FPassPage >= 0 ? static_cast<int>(pages[static_cast<std::size_t>(FPassPage)].bands.size()) : 0;
        FPassOutline = outline.size();
    }
    // Truncates back to the mark: no pages if the pass began with none, otherwise the pages up to
    // the marked one and that page's bands up to the marked count.
    void DiscardFirstPassOutput() override
    {
        if (FPassPage < 0) {
            pages.clear();
        } else {
            pages.resize(static_cast<std::size_t>(FPassPage) + 1);
            pages.back().bands.resize(static_cast<std::size_t>(FPassObject));
        }
        outline.resize(FPassOutline);
        FIndex = FPassPage;
    }
    int Count() const override { return static_cast<int>(pages.size()); }
    int CurrentPageIndex() const override { return FIndex; }
    void SetCurrentPageIndex(int index) override { FIndex = index; }
    void SetReportFirstPage(int) override {}
    bool AppendMode() const override { return FAppend; }
    void SetAppendMode(bool append) override { FAppend = append; }
    // Advances to the next page. A new page is added only past the end or in append mode;
    // otherwise an existing page is reused. Append mode starts on, so the first call always adds a
    // page, and each call turns it off again.
    void AppendPage(TfrxReportPage& page) override
    {
        ++FIndex;
        if (FIndex >= Count() || FAppend) {
            pages.push_back({page.Name(), {}});
            FIndex = Count() - 1;
        }
        FAppend = false;
    }
    void ResizeCurrentPage(TfrxReportPage&, long double width, long double height) override
    {
        Page().width = width;
        Page().height = height;
    }
    void SetPagePaper(int, long double, long double) override {}
    void RestartLogicalNumbering() override {}
    // Records only views that are visible and flagged as part of the output. A memo's trailing CR
    // LF is cut, so single-line texts compare plainly.
    void AddBand(TfrxBand& band) override
    {
        // The page's own objects band lives for the moment only: it has no twin.
        RecordedBand b{IsNullBand(&band) ? nullptr : &band, band.Name(), band.Left(), band.Top(), band.Width(), band.Height(), {}};
        for (TfrxComponent* c : band.Objects()) {
            if (!c->Visible || !(c->ComponentFlags().Has(cfInOutput)))
                continue;
            const auto* memo = dynamic_cast<const TfrxCustomMemoView*>(c);
            std::string text = memo ? Utf16ToCp1252(memo->Text()) : "";
            if (text.size() >= 2 && text.ends_with("\r\n"))
                text.resize(text.size() - 2);
            b.views.push_back({c->Name(), c->Left(), c->Top(), c->Width(), c->Height(), text});
        }
        Page().bands.push_back(std::move(b));
    }
    // Looks only at the current page. Any page footer counts as a match for any other, so one
    // footer per page is detected even from another template band.
    bool HasBandOnPage(const TfrxBand& band) const override
    {
        for (const RecordedBand& b : pages[static_cast<std::size_t>(FIndex)].bands)
            if (b.twin && (b.twin == &band || (IsPageFooter(b.twin) && IsPageFooter(&band))))
                return true;
        return false;
    }
    // The position is the current page's band count, the index that CutObjectsFrom accepts.
    int CurrentPosition() const override { return static_cast<int>(pages[static_cast<std::size_t>(FIndex)].bands.size()); }
    // Moves the bands from position to the end of the current page into FCut, keeping their order.
    int CutObjectsFrom(int position) override
    {
        auto& bands = Page().bands;
        FCut.assign(bands.begin() + position, bands.end());
        bands.resize(static_cast<std::size_t>(position));
        return position;
    }
    // Shifts the cut bands so that the first lands at x, y and the others keep their offsets from
    // it. With the first band at top 500 and y = 40, every top moves by -460.
    void PasteCutObjects(long double x, long double y) override
    {
        if (FCut.empty())
            return;
        const long double left = FCut.front().left, top = FCut.front().top;
        for (RecordedBand& b : FCut) {
            b.left += x - left;
            b.top += y - top;
            Page().bands.push_back(b);
        }
        FCut.clear();
    }
    // With x = 0, every counted band is considered. Otherwise only bands within 0.001 of column x
    // count, plus any page header or report title. Footers, overlays and the objects band never
    // count, and an empty page gives 0.
    long double BottomOfContent(long double x) const override
    {
        long double bottom = 0;
        for (const RecordedBand& b : pages[static_cast<std::size_t>(FIndex)].bands) {
            if (!b.twin || IsPageFooter(b.twin) || IsOverlay(b.twin))
                continue;
            if (x == 0 || std::fabs(b.left - x) < 0.001 || IsPageHeader(b.twin) || IsReportTitle(b.twin))
                bottom = std::max(bottom, b.Bottom());
        }
        return bottom;
    }
    int AnchorPosition() const override { return -1; }
    void ShiftAnchors(int, long double) override {}
    void AddOutlineItem(const std::string& text, long double top) override
    {
        // The top is truncated toward zero by the cast to long, so 12.9 is recorded as 12.
        outline.push_back(text + "@" + std::to_string(FIndex) + ":" + std::to_string(static_cast<long>(top)));
    }
    void OutlineLevelRoot() override {}
    void OutlineLevelUp() override {}
    int CurrentOutlinePosition() const override { return -1; }
    void ShiftOutline(int, long double) override {}

    // "Name@top" of every band on a page, in output order (tops rounded to
    // 1/1000 px).
    std::vector<std::string> Tops(std::size_t page) const
    {
        std::vector<std::string> out;
        for (const RecordedBand& b : pages.at(page).bands)
            out.push_back(b.name + "@" + Number(b.top));
        return out;
    }

    // Rounds to 1/1000. to_string always prints six decimals, so zeros and then a bare point are
    // stripped: 12.5 becomes "12.5" and 3 becomes "3".
    static std::string Number(long double v)
    {
        const long double r = std::nearbyint(v * 1000) / 1000;
        std::string s = std::to_string(static_cast<double>(r));
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }

private:
    // Precondition: FIndex names an existing page, so AppendPage must run before the band and
    // resize calls.
    RecordedPage& Page() { return pages[static_cast<std::size_t>(FIndex)]; }

    int FIndex = -1;
    // Starting in append mode makes the very first AppendPage add a page even when the index would
    // already fit.
    bool FAppend = true;
    int FPassPage = -1;
    int FPassObject = 0;
    std::size_t FPassOutline = 0;
    // Bands taken by CutObjectsFrom, held until PasteCutObjects puts them back on the current page
    // and empties it.
    std::vector<RecordedBand> FCut;
};

} // namespace orv::test
