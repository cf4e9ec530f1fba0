// TfrxEngine: the data-driven half of a page: data bands walking their
// datasets record by record, their headers and footers, the nested bands
// under each record, multi-column rows and the outline entries.
#include "engine/Engine.h"

#include "model/DataSet.h"
#include "engine/BandKinds.h"
#include "engine/BandLinking.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/Text.h"

#include <cmath>

namespace orv {

namespace {

// Room below a full row smaller than this counts as none in StepBandColumn.
constexpr long double kTolerance = 0.0001;

// A band owner yields its LinkedBands. Any other owner is treated as a report page, and its
// top-level vertical or data bands are copied into scratch. The returned reference is valid only
// while scratch lives.
const std::vector<TfrxBand*>& NestedBands(TfrxComponent& owner, std::vector<TfrxBand*>& scratch, bool vertical)
{
    if (auto* band = dynamic_cast<TfrxBand*>(&owner))
        return band->LinkedBands;
    scratch.clear();
    auto& page = static_cast<TfrxReportPage&>(owner);
    for (TfrxDataBand* b : vertical ? page.TopVerticalBands : page.TopDataBands)
        scratch.push_back(b);
    return scratch;
}

} // namespace

// Stops at once on termination. Bands without a dataset are skipped. FirstBandPending is cleared
// after each walked band.
void TfrxEngine::WalkDataBands(TfrxComponent& owner)
{
    if (FReport.Terminated)
        return;
    std::vector<TfrxBand*> scratch;
    const std::vector<TfrxBand*> bands = NestedBands(owner, scratch, FWalkingVertical);
    // HasPrintableData skips the notification when the master prints anyway.
    const auto* master = dynamic_cast<TfrxDataBand*>(&owner);
    for (TfrxBand* b : bands) {
        auto& band = static_cast<TfrxDataBand&>(*b);
        if (!BandDataSet(band))
            continue;
        if (master && master->PrintIfDetailEmpty)
            FReport.FireScriptEvent(&band, band.OnMasterDetail, false);
        WalkDataBand(band);
        if (FReport.Terminated)
            return;
        FirstBandPending = false;
    }
}

// A blank filter admits every record to the printable-data check. A filter that evaluates false
// hides the record.
bool TfrxEngine::RecordShown(TfrxDataBand& band)
{
    if (!Trim(band.Filter).empty()) {
        FReport.CurrentObjectName = band.Name();
        if (!VarToBool(FReport.Calc(band.Filter)))
            return false;
    }
    return HasPrintableData(band, band.PrintIfDetailEmpty);
}

// Walks the dataset from the first record. Each shown record opens the header and groups on first
// use, shows the band, walks nested bands and steps the column. After the last record it closes
// groups and shows the footer.
void TfrxEngine::WalkDataBand(TfrxDataBand& r)
{
    TfrxDataSet& ds = *BandDataSet(r);
    ds.First();
    r.LineCounter = 1;
    r.LineThroughCounter = 1;
    r.BandColumn = 1;
    r.ColumnBottom = 0;
    ClearSuppressed(r);
    bool first = true;
    int footerPosition = 0, rowPosition = 0;
    long double rowStart = CurY();
    while (!ds.Eof()) {
        if (RecordShown(r)) {
            if (first) {
                if (r.KeepHeader && r.HeaderBand) {
                    // FirstBandPending stays set only while no title was shown. BeginKeep does
                    // nothing while it is set.
                    if (FirstBandPending)
                        FirstBandPending = !TitleShown;
                    HeaderKeep = !FirstBandPending;
                    BeginKeep(&r);
                }
                RememberHeader(r.HeaderBand);
                ShowBand(r.HeaderBand);
                if (r.KeepTogether)
                    BeginKeep(&r);
            } else if (!r.FirstGroup && r.KeepTogether) {
                BeginKeep(&r);
            }
            if (r.FirstGroup) {
                if (first)
                    OpenGroups(r, 0, true);
                else
                    TestGroupConditions(r, rowStart, rowPosition);
            }
            // Remembered at each record, so a kept footer carries the last record's output along
            // with it.
            if (r.KeepFooter)
                footerPosition = FPages.CurrentPosition();
            if (r.Columns > 1 && r.BandColumn == 1) {
                rowPosition = FPages.CurrentPosition();
                // The row may still move to the next column or page.
                if (!Keeping)
                    FAggregates.BeginHold();
            }
            rowStart = CurY();
            CurrentLine = r.LineCounter;
            CurrentLineThrough = r.LineThroughCounter;
            ShowBand(&r);
            HeaderKeep = false;
            NotifyListeners(r);
            if (first && r.KeepHeader && r.HeaderBand)
                StopKeep(&r);
            first = false;

            // The record's path entry is present only while its nested bands are walked.
            DrillPath.emplace_back(r.Name(), r.LineThroughCounter);
            // Counters advance before the nested walk and the column step. A group change resets
            // LineCounter to 1, so RowCount then counts records since that change.
            r.LineCounter += 1;
            r.LineThroughCounter += 1;
            StepBandColumn(r, rowPosition, rowStart);
            AddOutlineEntry(r);
            WalkDataBands(r);
            DrillPath.pop_back();
            LeaveOutlineLevel(r);
            FirstBandPending = false;
            if (r.FooterAfterEach)
                ShowBand(r.FooterBand);
        }
        if (!r.FirstGroup && r.KeepTogether)
            StopKeep(&r);
        ds.Next();
        // With RowCount 3, the third shown record raises LineCounter to 4 and ends the walk.
        if ((r.RowCount != 0 && r.LineCounter > r.RowCount) || FReport.Terminated)
            break;
    }
    FinishRow(r, rowPosition, rowStart);
    // With no shown record, no groups are closed and no footer is shown.
    if (first)
        return;
    if (r.FirstGroup)
        CloseGroups(r, 0);
    if (Keeping)
        HeaderList.Remove(r.HeaderBand);
    // A kept footer starts its block at the last record's output position, so that record moves
    // with the footer.
    if (!r.FooterAfterEach) {
        if (r.KeepFooter)
            BeginKeep(&r, footerPosition);
        FooterKeep = true;
        ShowBand(r.FooterBand);
        if (r.KeepFooter)
            StopKeep(&r);
        FooterKeep = false;
    }
    HeaderList.Remove(r.HeaderBand);
    if (r.FirstGroup && r.KeepTogether)
        StopKeep(&r);
}

// acceptEmpty short-circuits. Otherwise the result starts true only for a data band with nothing
// linked, and becomes true once any linked record, checked recursively, is printable. It moves
// dataset cursors, which WalkDataBand resets with First().
bool TfrxEngine::HasPrintableData(TfrxComponent& owner, bool acceptEmpty)
{
    if (acceptEmpty)
        return true;
    std::vector<TfrxBand*> scratch;
    const std::vector<TfrxBand*>& linked = NestedBands(owner, scratch, false);
    bool result = IsDataBand(&owner) && linked.empty();
    for (TfrxBand* b : linked) {
        auto& band = static_cast<TfrxDataBand&>(*b);
        TfrxDataSet* ds = BandDataSet(band);
        if (!ds)
            continue;
        FReport.FireScriptEvent(&band, band.OnMasterDetail, false);
        for (ds->First(); !ds->Eof(); ds->Next())
            if (HasPrintableData(band, band.PrintIfDetailEmpty)) {
                result = true;
                break;
            }
    }
    return result;
}

// After each record of a multi-column band, ColumnBottom tracks the lowest column. Columns before
// the last return Y to the row start. After the last column, Y continues below the row if room
// remains; otherwise the row is cut and pasted into a new column or page.
void TfrxEngine::StepBandColumn(TfrxDataBand& r, int rowPosition, long double rowStart)
{
    if (r.Columns <= 1 || !r.Visible)
        return;
    r.ColumnBottom = std::max(r.ColumnBottom, CurY());
    if (r.BandColumn < r.Columns) {
        SetCurY(rowStart);
    } else {
        if (PageHeight() - FooterReserve() - r.ColumnBottom > kTolerance || FPage->EndlessHeight) {
            SetCurY(r.ColumnBottom);
        } else if (Keeping) {
            NewColumn();
        } else {
            FPages.CutObjectsFrom(rowPosition);
            NewColumn();
            FPages.PasteCutObjects(CurX(), CurY());
            // After the paste, Y moves down by the row height. With rowStart 700 and ColumnBottom
            // 760, Y ends 60 below the paste point.
            SetCurY(CurY() + r.ColumnBottom - rowStart);
        }
        // The row has settled: its records count where it now stands.
        if (!Keeping)
            FAggregates.EndHold();
    }
    r.BandColumn += 1;
    if (r.BandColumn > r.Columns) {
        r.BandColumn = 1;
        r.ColumnBottom = 0;
    }
    // With ColumnWidth 60 and ColumnGap 5, column 3 starts at 130.
    r.SetLeft((r.BandColumn - 1) * (r.ColumnWidth + r.ColumnGap));
}

// The row of a multi-column band ends early (last record, group change);
// a row that holds no record yet has nothing to finish.
void TfrxEngine::FinishRow(TfrxDataBand& r, int rowPosition, long double rowStart)
{
    // BandColumn 1 means the row holds no record.
    if (r.BandColumn == 1)
        return;
    // Pretending the row is in its last column runs the end-of-row step once.
    r.BandColumn = r.Columns;
    StepBandColumn(r, rowPosition, rowStart);
}

void TfrxEngine::NotifyListeners(TfrxBand& band)
{
    for (const auto& listener : Listeners)
        listener(band);
}

// The entry's position is the band's top, computed as current Y less the placed height and
// rounded. LeaveOutlineLevel tests the same condition to close the level after the nested walk.
void TfrxEngine::AddOutlineEntry(TfrxBand& band)
{
    if (band.OutlineText.empty() || !band.Visible)
        return;
    FReport.CurrentObjectName = band.Name();
    const std::string text = VarToStr(FReport.Calc(band.OutlineText));
    AddOutlineItem(text, std::nearbyint(CurY() - band.PlacedHeight));
}

void TfrxEngine::LeaveOutlineLevel(TfrxBand& band)
{
    if (!band.OutlineText.empty() && band.Visible)
        FPages.Outline().LevelUp();
}

// Page entries go at the root level, at position 0.
void TfrxEngine::AddPageOutlineEntry()
{
    if (!FPage || FPage->OutlineText.empty())
        return;
    FPages.Outline().LevelRoot();
    FReport.CurrentObjectName = FPage->Name();
    AddOutlineItem(VarToStr(FReport.Calc(FPage->OutlineText)), 0);
}

void TfrxEngine::AddOutlineItem(const std::string& text, long double top)
{
    FPages.Outline().AddItem(text, static_cast<int>(std::nearbyint(top)));
}

// A null previous text makes the next value of each suppress-repeated memo print.
void TfrxEngine::ClearSuppressed(TfrxBand& band)
{
    for (TfrxComponent* c : band.Objects())
        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(c); m && m->SuppressRepeated)
            m->PreviousText = Value::Null();
}

} // namespace orv
