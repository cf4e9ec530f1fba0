/*
 * Connects memos to one shared text layout. Shared builds the layout and registers a measurer that
 * forwards height, width and split requests here. Each request takes the layout's Guard and runs
 * LoadMemo in either the memo's own rectangle or a 10000-pixel square. It then reads results while
 * still locked and adds back frame, gap and shadow sizes for the outer size.
 */
#include "layout/MemoLayout.h"

#include "layout/LayoutMessages.h"
#include "model/Report.h"
#include "platform/StringFormat.h"

#include <cmath>

namespace orv {

namespace {

// Halves to even. std::rint rounds as std::nearbyint does under the default
// rounding mode, which the program never changes, without saving and
// restoring the floating-point environment on each call: layout rounds often.
int Round(long double value)
{
    return static_cast<int>(std::rint(value));
}

// What the frame lines, gaps and shadow add around the text, in pixels.
long double VerticalExtra(const TfrxCustomMemoView& memo)
{
    // Adds back the frame terms that MemoTextRect removes at scale 1, taken before rounding, plus
    // the drop shadow.
    const TfrxFrame& frame = memo.Frame;
    return 2 * memo.GapY + (frame.Typ.Has(ftTop) ? (frame.Width() - 1) / 2 : 0) +
           (frame.Typ.Has(ftBottom) ? frame.Width() / 2 : 0) + (frame.DropShadow ? frame.ShadowWidth : 0);
}

long double HorizontalExtra(const TfrxCustomMemoView& memo)
{
    const TfrxFrame& frame = memo.Frame;
    return 2 * memo.GapX + (frame.Typ.Has(ftLeft) ? (frame.Width() - 1) / 2 : 0) +
           (frame.Typ.Has(ftRight) ? frame.Width() / 2 : 0) + (frame.DropShadow ? frame.ShadowWidth : 0);
}

TLayoutRect UnboundedRect()
{
    return {0, 0, UnboundedTextSize, UnboundedTextSize};
}

void ReportSubstitution(const TfrxDrawText& layout, const TfrxCustomMemoView& memo)
{
    if (!layout.FontFellBack())
        return;
    // A memo with no owner report gets no message.
    if (TfrxReport* report = memo.OwnerReport())
        report->AddError(Format(msg::FontSubstituted, {layout.MeasuringFont().Family(), FallbackFontFamily}));
}

// Installs the shared layout as the model's memo measurer.
class TfrxLayoutMemoMeasurer : public TfrxMemoMeasurer {
public:
    explicit TfrxLayoutMemoMeasurer(TfrxDrawText& layout) : FLayout(layout) {}
    long double CalcHeight(const TfrxCustomMemoView& memo) override { return MemoCalcHeight(FLayout, memo); }
    long double CalcWidth(const TfrxCustomMemoView& memo) override { return MemoCalcWidth(FLayout, memo); }
    TfrxMemoSplit Split(const TfrxCustomMemoView& memo) override { return SplitMemo(FLayout, memo); }

private:
    TfrxDrawText& FLayout;
};

} // namespace

TfrxDrawText& TfrxDrawText::Shared()
{
    // The layout is built before the measurer that refers to it, so it outlives the measurer. The
    // comma expression registers the measurer once, on the first call.
    static TfrxDrawText layout;
    static TfrxLayoutMemoMeasurer measurer(layout);
    static const bool installed = (SetMemoMeasurer(&measurer), true);
    (void)installed;
    return layout;
}

TLayoutRect MemoTextRect(const TfrxCustomMemoView& memo, long double x, long double y, long double scaleX,
                         long double scaleY)
{
    const TfrxFrame& frame = memo.Frame;
    // Position and size are rounded separately so the size never depends on x or y. Example: x
    // 10.4, Width 100, GapX 2, frame width 2 left and right. Then left is 10 and right is 110.
    // rect.Left is 10 + Round(0.5)=0 + 2 = 12, and rect.Right is 110 - 1 - 2 + 1 = 108.
    const int left = Round(x);
    const int top = Round(y);
    const int right = left + Round(memo.Width() * scaleX);
    const int bottom = top + Round(memo.Height() * scaleY);
    TLayoutRect rect;
    const int gapX = Round(scaleX * memo.GapX);
    const int gapY = Round(scaleY * memo.GapY);
    rect.Left = left + (frame.Typ.Has(ftLeft) ? Round((scaleX * frame.Width() - 1) / 2) : 0) + gapX;
    rect.Top = top + (frame.Typ.Has(ftTop) ? Round((scaleY * frame.Width() - 1) / 2) : 0) + gapY;
    rect.Right = right - (frame.Typ.Has(ftRight) ? Round(scaleX * frame.Width() / 2) : 0) - gapX + 1;
    rect.Bottom = bottom - (frame.Typ.Has(ftBottom) ? Round(scaleY * frame.Width() / 2) : 0) - gapY + 1;
    return rect;
}

void LoadMemo(TfrxDrawText& layout, const TfrxCustomMemoView& memo, const TLayoutRect& frame)
{
    // Every setting is made before LoadText lays the text out. The fallback check comes after it.
    layout.UseFont(memo.Font());
    layout.Configure(memo.WordWrap, memo.AllowHTMLTags, memo.Rotation, memo.Wysiwyg, memo.Clipped, memo.WordBreak,
                     memo.RTLReading, memo.UseDefaultCharset);
    layout.SetSpacing(memo.LineSpacing, memo.CharSpacing, memo.ParagraphGap);
    layout.SetFrame(frame, frame);
    layout.LoadText(memo.Memo);
    ReportSubstitution(layout, memo);
}

long double MemoCalcHeight(TfrxDrawText& layout, const TfrxCustomMemoView& memo)
{
    const TfrxDrawText::Guard lock(layout);
    // AutoWidth memos are laid out in the unbounded square, so the memo's own width does not wrap
    // their lines.
    LoadMemo(layout, memo, memo.AutoWidth ? UnboundedRect() : MemoTextRect(memo, memo.Left(), memo.Top()));
    return std::nearbyint(layout.TextHeight() + VerticalExtra(memo));
}

TfrxMemoSplit SplitMemo(TfrxDrawText& layout, const TfrxCustomMemoView& memo)
{
    const TfrxDrawText::Guard lock(layout);
    // Splitting uses the memo's own rectangle even for AutoWidth, and reads every result under the
    // same lock.
    LoadMemo(layout, memo, MemoTextRect(memo, memo.Left(), memo.Top()));
    TfrxMemoSplit split;
    split.LeftoverHeight = layout.LeftoverHeight();
    split.Overflow = layout.TakeOverflow(split.ParagraphContinues);
    split.Kept = layout.KeptText();
    return split;
}

long double MemoCalcWidth(TfrxDrawText& layout, const TfrxCustomMemoView& memo)
{
    const TfrxDrawText::Guard lock(layout);
    LoadMemo(layout, memo, UnboundedRect());
    return std::nearbyint(layout.WidestLine() + HorizontalExtra(memo));
}

} // namespace orv
