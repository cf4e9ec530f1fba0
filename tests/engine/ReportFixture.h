// A report built in code for the layout tests: one report page of a known
// printable height, bands and memos added by name, datasets from JSON text,
// and its prepared pages read back.
#pragma once

#include "PreparedPages.h"

#include "data/JsonDataSet.h"
#include "model/ReportPreparation.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

class ReportFixture {
public:
    // A page of 200 x 100 mm without margins: 377.953 px of printable height.
    ReportFixture()
    {
        report.EngineOptions.NewSilentMode = simSilent;
        page = new TfrxReportPage(&report);
        page->SetName("Page1");
        page->SetPaperWidth(200);
        page->SetPaperHeight(100);
    }

    ~ReportFixture()
    {
        // The report goes before the datasets it refers to.
        report.Clear();
    }

    long double PageHeight() const { return page->PaperHeight() * fr01cm; }

    template <class B>
    B* Band(const std::string& name, long double top, long double height, TfrxComponent* on = nullptr)
    {
        auto* b = new B(on ? on : page);
        b->SetName(name);
        b->SetTop(top);
        b->SetHeight(height);
        return b;
    }

    TfrxMemoView* Memo(TfrxComponent* band, const std::string& name, long double top, long double height,
                       const std::string& text = "", long double left = 0, long double width = 100)
    {
        auto* m = new TfrxMemoView(band);
        m->SetName(name);
        m->SetBounds(left, top, width, height);
        m->SetAnsiText(text);
        return m;
    }

    // Datasets from {"Name": [{...}, ...]}; listed in the report.
    void Data(const std::string& json)
    {
        for (TfrxJsonDataSet* ds : ReadJsonDataSets(json, &holder))
            report.Datasets.AppendDataset(ds);
    }
    TfrxDataSet* DataSet(const std::string& name) { return report.GetDataset(name); }

    // The preparation puts the template back as new objects: the page is
    // looked up again.
    bool Prepare()
    {
        const bool done = PrepareReport(report, true);
        page = static_cast<TfrxReportPage*>(report.FindObject("Page1"));
        return done;
    }

    std::vector<RecordedPage> Pages() { return ReadPages(report.PreviewPages()); }
    int PageCount() { return report.PreviewPages().Count(); }

    // Until memos expand their own text, a memo with a Description shows
    // the value of that expression.
    void ShowDescriptions()
    {
        report.OnBeforePrint = [this](TfrxReportComponent& c) {
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(&c); m && !m->Description.empty())
                m->SetAnsiText(VarToStr(report.Calc(m->Description)));
        };
    }

    // Every named band placed, as "Name" or "Name:text of its first view".
    std::vector<std::vector<std::string>> Printed()
    {
        std::vector<std::vector<std::string>> pages;
        for (const RecordedPage& p : Pages()) {
            pages.emplace_back();
            for (const RecordedBand& b : p.bands)
                if (!b.name.empty())
                    pages.back().push_back(b.views.empty() || b.views[0].text.empty() ? b.name
                                                                                      : b.name + ":" + b.views[0].text);
        }
        return pages;
    }

    TComponent holder{nullptr};
    TfrxReport report{nullptr};
    TfrxReportPage* page = nullptr;
};

} // namespace orv::test
