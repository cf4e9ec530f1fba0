// Where the engine writes what it lays out: the operations of the prepared
// pages store that a run uses, as one port, so that the layout can be run
// against the store or against a recorder.
#pragma once

#include <string>

namespace orv {

class TfrxBand;
class TfrxReportPage;

class TfrxPreparedOutput {
public:
    virtual ~TfrxPreparedOutput() = default;

    // --- around a run ---
    // Forgets every page, template page and outline entry.
    virtual void Clear() = 0;
    virtual void PrepareForRun() = 0;
    virtual void FinishRun() = 0;
    virtual void AddTemplatePage(TfrxReportPage& page) = 0;
    virtual void StartPass() = 0;
    virtual void DiscardFirstPassOutput() = 0;

    // --- pages ---
    virtual int Count() const = 0;
    virtual int CurrentPageIndex() const = 0;
    virtual void SetCurrentPageIndex(int index) = 0;
    virtual void SetReportFirstPage(int index) = 0;
    // Append: the next AppendPage adds a page; Overwrite: it moves to the
    // next existing page when there is one.
    virtual bool AppendMode() const = 0;
    virtual void SetAppendMode(bool append) = 0;
    virtual void AppendPage(TfrxReportPage& page) = 0;
    virtual void ResizeCurrentPage(TfrxReportPage& page, long double width, long double height) = 0;
    // Gives an output page its own paper size in millimetres (custom paper).
    virtual void SetPagePaper(int index, long double widthMm, long double heightMm) = 0;
    virtual void RestartLogicalNumbering() = 0;

    // --- objects on the current page ---
    virtual void AddBand(TfrxBand& band) = 0;
    virtual bool HasBandOnPage(const TfrxBand& band) const = 0;
    virtual int CurrentPosition() const = 0;
    virtual int CutObjectsFrom(int position) = 0;
    virtual void PasteCutObjects(long double x, long double y) = 0;
    virtual long double BottomOfContent(long double x) const = 0;

    // --- anchors and outline ---
    virtual int AnchorPosition() const = 0;
    virtual void ShiftAnchors(int fromIndex, long double newTop) = 0;
    virtual void AddOutlineItem(const std::string& text, long double top) = 0;
    virtual void OutlineLevelRoot() = 0;
    virtual void OutlineLevelUp() = 0;
    // The current outline item's last child, or -1.
    virtual int CurrentOutlinePosition() const = 0;
    virtual void ShiftOutline(int from, long double newTop) = 0;
};

} // namespace orv
