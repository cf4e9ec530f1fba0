// The band engine: turns the bands of each report page into output pages.
// It links bands, walks the data bands over their datasets, fills and
// stretches each band, tests whether it fits, breaks pages and columns,
// splits tall bands, keeps blocks together and repeats headers, and hands
// every placed band to the report's prepared pages store.
#pragma once

#include "engine/Aggregates.h"
#include "model/CustomEngine.h"
#include "platform/Value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TClassInfo;
class TfrxBand;
class TfrxComponent;
class TfrxDataBand;
class TfrxGroupHeader;
class TfrxNullBand;
class TfrxPage;
class TfrxPreviewPages;
class TfrxXMLItem;
class TfrxReport;
class TfrxReportComponent;
class TfrxReportPage;
class TfrxSubreport;

// A band shown at the top of every new page or column while it is in force.
struct TfrxHeaderListItem {
    TfrxBand* Band = nullptr;
    long double Left = 0;      // the X offset at which it was added
    bool IsInKeepList = false; // added while a keep block was open
};

class TfrxHeaderList {
public:
    void Add(TfrxBand* band, long double left, bool inKeep) { FItems.push_back({band, left, inKeep}); }
    // Takes every entry of the band out.
    void Remove(const TfrxBand* band);
    bool Contains(const TfrxBand* band) const;
    void Clear() { FItems.clear(); }
    std::size_t Count() const { return FItems.size(); }
    TfrxHeaderListItem& operator[](std::size_t i) { return FItems[i]; }
    const TfrxHeaderListItem& operator[](std::size_t i) const { return FItems[i]; }

private:
    std::vector<TfrxHeaderListItem> FItems;
};

// Whether two values of a group condition are the same group: Null only
// equals Null, texts compare by their characters, numbers by value.
bool SameGroupValue(const Value& a, const Value& b);

class TfrxEngine : public TfrxCustomEngine {
public:
    // The report's engine until destroyed; writes into the report's
    // prepared pages store.
    explicit TfrxEngine(TfrxReport& report);
    ~TfrxEngine() override;

    TfrxPreviewPages& Pages() const { return FPages; }

    // Runs every report page (or only `onlyPage`) once, or twice with
    // DoublePass; false when the run could not start or a dialog was
    // cancelled. The first two arguments are accepted and not used.
    bool ProduceReport(bool runDialogs = true, bool clearLast = false, TfrxReportPage* onlyPage = nullptr) override;

    // --- the operations scripts and other parts of the engine call ---
    void ShowBand(TfrxBand* band) override;
    // The first band of that class on the current page.
    void ShowBand(const TClassInfo& bandClass) override;
    void NewPage() override;
    void NewColumn() override;
    void FinishPage() override;
    void CancelKeeping() override;
    long double FreeSpace() override { return Room(); }
    long double FooterReserve() override { return FooterHeight(); }
    long double HeaderReserve() override;
    // For a page that grows with its content: the content so far and the footers.
    long double PageHeight() const override;
    // The total that the band being filled prints for that call (Null when
    // the call has no item).
    Value AggregateValue(const std::string& name, const std::string& expression, TfrxBand* band, int flags) override;
    void StopReport();

    // --- run state that the aggregates read ---
    // The band being filled: aggregate calls give the totals it prints.
    TfrxBand* CurrentBand = nullptr;
    TfrxAggregateList& Aggregates() { return FAggregates; }

    // Components told about every record shown.
    std::vector<std::function<void(TfrxBand&)>> Listeners;

private:
    // --- the run (EngineRun.cpp) ---
    bool BeginRun();
    bool RunPasses(TfrxReportPage* onlyPage);
    void EndRun();
    void CheckDataSetConflicts();
    bool ShowDialogPages();
    void WalkReportPages(TfrxReportPage* onlyPage);
    void RunPages(TfrxReportPage* onlyPage);

    // --- pages and columns (EnginePages.cpp) ---
    void BuildPage(TfrxReportPage& page);
    void BuildPageCopy(TfrxReportPage& page);
    void PlacePageObjects(TfrxReportPage& page);
    void StartPageSequence(TfrxReportPage& page);
    void StartNewOutputPage();
    void ShowHeaderListEntry(TfrxHeaderListItem& entry);
    void PlaceFooterBand(TfrxBand* band);
    void PlaceColumnFooter();
    void StartNextColumn();
    void ResizeEndlessPage();
    TfrxBand* FindBandOfKind(const TClassInfo& bandClass) const;
    long double HeaderListRoom() const;
    long double FooterHeight() const;
    long double Room() const;
    void SetAppendMode(bool append);
    // Gives an output page its own paper size in millimetres (custom paper).
    void SetPagePaper(int index, long double widthMm, long double heightMm);

    // --- one band (EngineBands.cpp) ---
    void PlaceBand(TfrxBand& band);
    bool FitsOrMoves(TfrxBand& band);
    void OutputBand(TfrxBand& band);
    void FillBand(TfrxBand& band);
    void FillView(TfrxBand& band, TfrxComponent& view);
    void RestoreBand(TfrxBand& band);
    // For the paths that already carry an exception.
    void RestoreBandQuietly(TfrxBand& band);
    // Hands a placed band to the output, with its fill drawn behind it.
    void AddToOutput(TfrxBand& band);
    void PrepareFill(TfrxBand& band);
    void RecalcSuppressed(TfrxBand& band);
    void FireBeforePrint(TfrxReportComponent& c, const std::string& handler);
    void FireAfterPrint(TfrxReportComponent& c, const std::string& handler);

    // --- splitting (EngineSplit.cpp) ---
    // Fresh: the band starts at the top of a column or page it was moved to.
    void SplitBand(TfrxBand& band, bool fresh);

    // --- keep blocks and repeated headers (EngineKeep.cpp) ---
    void BeginKeep(TfrxBand* band, int position = 0);
    void StopKeep(TfrxBand* band);
    void EndKeepBlock();
    void RememberHeader(TfrxBand* band);
    void CutKeepBlock();
    void PasteKeepBlock();

    // --- data bands and groups (EngineData.cpp) ---
    void WalkDataBands(TfrxComponent& owner);
    void WalkDataBand(TfrxDataBand& band);
    bool HasPrintableData(TfrxComponent& owner, bool acceptEmpty);
    bool RecordShown(TfrxDataBand& band);
    void OpenGroups(TfrxDataBand& band, std::size_t from, bool starting);
    void CloseGroups(TfrxDataBand& band, std::size_t from);
    void TestGroupConditions(TfrxDataBand& band, long double rowStart, int rowPosition);
    void ApplyDrillDown(TfrxDataBand& band);
    Value GroupCondition(TfrxGroupHeader& group);
    void StepBandColumn(TfrxDataBand& band, int rowPosition, long double rowStart);
    void FinishRow(TfrxDataBand& band, int rowPosition, long double rowStart);
    void NotifyListeners(TfrxBand& band);
    void AddOutlineEntry(TfrxBand& band);
    void AddPageOutlineEntry();
    void LeaveOutlineLevel(TfrxBand& band);
    void AddOutlineItem(const std::string& text, long double top);
    void ClearSuppressed(TfrxBand& band);

    // --- sub-reports (EngineSubreports.cpp) ---
    // After a band was placed at (left, top).
    void RenderSubreports(TfrxBand& band, long double left, long double top);
    // A band placed while print-on-parent sub-reports run: a copy goes into
    // the collector.
    void CollectInline(TfrxBand& band);
    void RenderInlineSubreports(TfrxBand& band);
    void RunSubreportPage(TfrxSubreport& subreport);

    // --- vertical bands (EngineVertical.cpp) ---
    void PrepareVerticalBands(TfrxBand& host);
    void WalkVerticalBands(TfrxComponent& owner);
    void PlaceVerticalBand(TfrxBand& band);
    void EmitVerticalPages(TfrxBand& host);

    TfrxReport& FReport;
    TfrxPreviewPages& FPages;
    TfrxAggregateList FAggregates{FReport};

    TfrxReportPage* FPage = nullptr; // the report page being run
    long double PageOffsetX = 0;
    long double ColumnTopY = 0;
    long double LastFooterHeight = 0;
    TfrxBand* BandAtBreak = nullptr;
    TfrxBand* BreakingBand = nullptr;
    TfrxHeaderList HeaderList;
    bool FirstReportPage = false;

    bool OnFirstPage = false;
    bool OnLastPage = false;
    bool FirstBandPending = false;
    bool TitleShown = false;
    bool InPageStart = false;
    bool InPageEnd = false;
    bool InPageHeader = false;
    bool SuppressHeaders = false;
    bool FooterKeep = false;
    bool HeaderKeep = false;

    bool Keeping = false;
    TfrxBand* KeepOwner = nullptr;
    long double KeepStartY = 0;
    int KeepStartPosition = 0;
    TfrxXMLItem* KeepStartOutline = nullptr;
    int KeepStartAnchor = -1;

    TfrxBand* VerticalHost = nullptr;
    TfrxHeaderList VerticalHeaders;
    std::vector<int> VerticalPageStarts;
    long double FVerticalSavedX = 0;
    bool FWalkingVertical = false;
    TfrxNullBand* InlineCollector = nullptr;
    std::vector<std::pair<std::string, int>> DrillPath;
    // Pages being run by sub-reports, innermost last: a page that shows
    // itself again is refused.
    std::vector<TfrxReportPage*> FSubreportPages;
};

} // namespace orv
