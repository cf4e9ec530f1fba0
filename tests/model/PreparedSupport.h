// What the prepared pages tests share: an engine that only carries the run
// state, and a small report whose bands a test places page by page as the
// band engine would.
#pragma once

#include "model/Bands.h"
#include "model/CustomEngine.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "model/Views.h"
#include "platform/Exception.h"

#include <functional>
#include <string>

namespace orv::test {

class TestEngine : public TfrxCustomEngine {
public:
    using TfrxCustomEngine::TfrxCustomEngine;
    void FinishPage() override {}
    void CancelKeeping() override {}
    void NewColumn() override {}
    void NewPage() override {}
    void ShowBand(TfrxBand*) override {}
    void ShowBand(const TClassInfo&) override {}
    long double HeaderReserve() override { return 0; }
    long double FooterReserve() override { return 0; }
    long double FreeSpace() override { return 0; }
    Value AggregateValue(const std::string&, const std::string&, TfrxBand*, int) override { return {}; }
    bool ProduceReport(bool, bool, TfrxReportPage*) override { return true; }
};

// A page with a title, a master band of rows and a page footer.
struct PreparedReport {
    TfrxReport report{nullptr};
    TestEngine engine{report};
    TfrxReportPage* page = new TfrxReportPage(&report);
    TfrxReportTitle* title = new TfrxReportTitle(page);
    TfrxMemoView* heading = new TfrxMemoView(title);
    TfrxMasterData* rows = new TfrxMasterData(page);
    TfrxMemoView* cell = new TfrxMemoView(rows);
    TfrxLineView* rule = new TfrxLineView(rows);
    TfrxPageFooter* footer = new TfrxPageFooter(page);
    TfrxMemoView* pageNumber = new TfrxMemoView(footer);

    static constexpr long double kRowHeight = 20;

    PreparedReport()
    {
        report.EngineOptions.NewSilentMode = simSilent;
        page->SetName("Page1");
        title->SetName("ReportTitle1");
        title->SetBounds(0, 0, 718, 40);
        heading->SetName("Heading");
        heading->SetBounds(10, 4, 300, 24);
        heading->SetText(u"Pedido");
        rows->SetName("MasterData1");
        rows->SetBounds(0, 60, 718, kRowHeight);
        cell->SetName("Cell");
        cell->SetBounds(0, 0, 200, 18);
        rule->SetName("Rule");
        rule->SetBounds(0, 19, 718, 0);
        footer->SetName("PageFooter1");
        footer->SetBounds(0, 1000, 718, 30);
        pageNumber->SetName("PageNumber");
        pageNumber->SetBounds(600, 5, 100, 20);
    }

    TfrxPreviewPages& Pages() { return report.PreviewPages(); }

    // A run begins: the store is set up and the page copied.
    void Start()
    {
        Pages().PrepareForRun();
        Pages().SetPageAppendMode(TfrxPageAppendMode::Append);
        engine.SetRunning(true);
        Pages().AddTemplatePage(*page);
        Pages().StartPass();
    }

    // One output page: the title on the first, Rows rows, then the footer.
    void OutputPage(int rowCount, const std::string& label = "Fila")
    {
        Pages().AppendPage(*page);
        long double y = 0;
        if (Pages().Count() == 1) {
            title->SetTop(y);
            Pages().AddBand(*title);
            y += title->Height();
        }
        for (int i = 0; i < rowCount; ++i) {
            cell->SetText(u"");
            cell->SetAnsiText(label + " " + std::to_string(Pages().Count()) + "." + std::to_string(i + 1));
            rows->SetTop(y);
            engine.SetCurY(y);
            Pages().AddBand(*rows);
            y += kRowHeight;
        }
        pageNumber->SetAnsiText("P\xE1gina " + std::to_string(Pages().Count()));
        footer->SetTop(1000);
        Pages().AddBand(*footer);
    }

    void Finish()
    {
        engine.SetRunning(false);
        Pages().FinishRun();
    }
};

// Every published value of a component as the template format writes it,
// children one per line below it.
inline std::string Described(TfrxComponent& c, int depth = 0)
{
    TfrxXMLSerializer serializer;
    std::string text = std::string(static_cast<std::size_t>(depth) * 2, ' ') + c.Name() + " " +
                       serializer.ComponentToElementText(c) + "\n";
    for (TfrxComponent* child : c.Objects())
        text += Described(*child, depth + 1);
    return text;
}

template <class Action>
std::string ErrorText(Action action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace orv::test
