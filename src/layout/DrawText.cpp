/*
 * Implements the shared memo text layout. UseFont, Configure, SetFrame and SetSpacing only store
 * values, and LoadText reads them, so they must come first. LoadText expands each paragraph's
 * tags, measures its characters in 600-dpi units and wraps it into laid lines that carry one
 * format per character and paragraph start and end marks. The height and width queries divide
 * those units by Scale to get report pixels. TakeOverflow and DropParagraphMarks then trim the
 * laid lines and marks for the pieces of a split memo.
 */
#include "layout/DrawText.h"

#include "layout/LineWrap.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Halves to even. std::rint rounds as std::nearbyint does under the default
// rounding mode, which the program never changes, without saving and
// restoring the floating-point environment on each call: layout rounds often.
std::int64_t Round(long double value)
{
    return static_cast<std::int64_t>(std::rint(value));
}

// Rotated by 90 to 179 or 270 to 359 degrees, lines run along the frame's height.
bool RunsAlongHeight(int rotation)
{
    // Configure has already brought the rotation into 0–359, so 0–89 and 180–269 run along the
    // width.
    return (rotation >= 90 && rotation <= 179) || (rotation >= 270 && rotation <= 359);
}

bool IsPairTail(std::u16string_view text, std::size_t i)
{
    // True for a low surrogate that follows a high surrogate, so a UTF-16 pair is measured once.
    return i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
}

// Sub- and superscript characters are drawn at two thirds of the size.
std::int64_t Reduce(std::int64_t width, const TfrxHTMLTag& tag)
{
    // A width of 30 becomes 20.
    return tag.Reduced ? Round(width / 1.5L) : width;
}

} // namespace

void TfrxDrawText::UseFont(const TFont& font)
{
    // A negative font size is taken as positive.
    FFontSize = std::abs(font.Size());
    // For 10 pt this gives round(83.33) = 83 pixels, and a size that rounds to 0 still gets 1.
    const auto pixelSize = static_cast<int>(Round(FFontSize * static_cast<long double>(MeasurePPI) / 72));
    FFont.Use(font.Name(), font.Style(), std::max(1, pixelSize));
    FFontColor = font.Color();
    FFontStyle = font.Style();
}

void TfrxDrawText::Configure(bool wordWrap, bool allowHTMLTags, int rotation, bool wysiwyg, bool clipped,
                             bool wordBreak, bool rtlReading, bool useDefaultCharset)
{
    FWordWrap = wordWrap;
    FTagState.AllowTags = allowHTMLTags;
    // Double modulo maps any angle into 0–359: -90 becomes 270 and 450 becomes 90.
    FRotation = ((rotation % 360) + 360) % 360;
    FWysiwyg = wysiwyg;
    FClipped = clipped;
    FWordBreak = wordBreak;
    FRTLReading = rtlReading;
    FUseDefaultCharset = useDefaultCharset;
}

void TfrxDrawText::SetFrame(const TLayoutRect& frameRect, const TLayoutRect& clipRect, long double scaleX,
                            long double scaleY, long double printScale)
{
    FFrameRect = frameRect;
    FClipRect = clipRect;
    FScaleX = scaleX;
    FScaleY = scaleY;
    FPrintScale = printScale;
}

void TfrxDrawText::SetSpacing(long double lineSpacing, long double charSpacing, long double paragraphGap)
{
    FLineSpacing = lineSpacing;
    FCharSpacing = charSpacing;
    FParagraphGap = paragraphGap;
}

int TfrxDrawText::AvailableWidth() const
{
    return RunsAlongHeight(FRotation) ? FFrameRect.Height() : FFrameRect.Width();
}

void TfrxDrawText::LoadText(const TWideStrings& paragraphs)
{
    // Cleared before the empty check, so loading no paragraphs leaves no lines and a text height
    // of 0.
    FLines.clear();
    FSourceText.clear();
    FKeptText.clear();
    if (paragraphs.Count() == 0)
        return;
    // The tag state restarts from the memo's own font each load, so no format carries over from an
    // earlier memo.
    FTagState.Reset(FFontColor, FFontSize, FFontStyle);
    const int available = AvailableWidth();
    const std::int64_t width = Round(available * Scale);
    // The first line of a paragraph is narrower by the paragraph gap: a 100-pixel frame with a
    // 10-pixel gap gives 625 units, and rint(562.5) = 562 for the first line.
    const std::int64_t firstWidth = Round((available - FParagraphGap) * Scale);
    const std::int64_t charSpacing = Round(FCharSpacing * Scale);
    for (const std::u16string& paragraph : paragraphs.Lines()) {
        FSourceText += paragraph;
        FSourceText += u"\r\n";
        LayParagraph(paragraph, width, firstWidth, charSpacing);
    }
}

std::int64_t TfrxDrawText::UnitWidth(std::size_t i, std::int64_t charSpacing) const
{
    // The tail of a surrogate pair adds nothing; the pair's whole advance sits on its head.
    if (IsPairTail(FParagraph, i))
        return 0;
    return Reduce(FAdvances[i] + charSpacing, FTags[i]);
}

std::int64_t TfrxDrawText::LineExtent(std::size_t start, std::size_t end, bool hyphen) const
{
    std::int64_t extent = 0;
    // Character spacing is left out here; LineWidth adds it back per code point.
    for (std::size_t i = start; i < end; ++i)
        extent += Reduce(FAdvances[i], FTags[i]);
    if (hyphen)
        extent += Reduce(FFont.Metrics(FTags[end - 1].FontStyle).Advance(u'-'), FTags[end - 1]);
    return extent;
}

void TfrxDrawText::LayParagraph(std::u16string_view paragraph, std::int64_t width, std::int64_t firstWidth,
                                std::int64_t charSpacing)
{
    FParagraph = FTagState.Expand(paragraph, FTags);
    const TfrxHTMLTag breakFormat = FTagState.Current();
    FTagState.SkipLineBreak();
    // The format at the break is kept, so the blank line has a height and a format.
    if (FParagraph.empty()) {
        // An empty paragraph is one blank line.
        FParagraph = u" ";
        FTags.assign(1, breakFormat);
    }
    FFont.Advances(FParagraph, FTags, FAdvances);
    FAccumulated.resize(FParagraph.size());
    std::int64_t sum = 0;
    // FAccumulated[i] is the width of units 0 to i, spacing included, and it is what WrapParagraph
    // receives.
    for (std::size_t i = 0; i < FParagraph.size(); ++i)
        FAccumulated[i] = sum += UnitWidth(i, charSpacing);

    const TfrxWrapOptions options{firstWidth, width, FWordWrap, FWordBreak, FTagState.AllowTags};
    const std::size_t first = FLines.size();
    for (const TfrxLineSpan& span : WrapParagraph(FParagraph, FTags, FAccumulated, options)) {
        TfrxLaidLine& line = FLines.emplace_back();
        line.Text.assign(FParagraph, span.Start, span.End - span.Start);
        line.Tags.assign(FTags.begin() + static_cast<std::ptrdiff_t>(span.Start),
                         FTags.begin() + static_cast<std::ptrdiff_t>(span.End));
        // A hyphenated line's extent includes the hyphen, measured in the last character's style.
        line.Extent = LineExtent(span.Start, span.End, span.Hyphen);
        if (span.Hyphen) {
            line.Text += u'-';
            // The hyphen copies the last character's format, so Tags stays one per unit of Text.
            line.Tags.push_back(line.Tags.back());
            line.Hyphenated = true;
        }
    }
    // A paragraph laid as one line gets both marks.
    FLines[first].Marks |= StartsParagraph;
    FLines.back().Marks |= EndsParagraph;
}

long double TfrxDrawText::LineStep() const
{
    // The cell is divided by Scale to get pixels: a 100-unit cell is 16 pixels, plus a spacing of
    // 2 gives 18; spacing far below zero stops at MinLineStep.
    return std::max(FontCellHeight() / Scale + FLineSpacing, MinLineStep);
}

long double TfrxDrawText::TextHeight() const
{
    if (FLines.empty())
        return 0;
    // The last line needs no spacing below it, but always its whole cell.
    const long double step = LineStep();
    // With 3 lines and a step of 18: 2 × 18 + 18 = 54. With a spacing of -4 the step is 12, but
    // the last line still takes its 16-pixel cell: 24 + 16 = 40.
    return (FLines.size() - 1) * step + std::max(step, FontCellHeight() / Scale);
}

long double TfrxDrawText::LineWidth(std::size_t i) const
{
    const TfrxLaidLine& line = FLines[i];
    // With an extent of 625 units, 5 code points and a spacing of 1: (625 + 31.25) / 6.25 = 105
    // pixels.
    return (line.Extent + CodePointCount(line.Text) * FCharSpacing * Scale) / Scale;
}

long double TfrxDrawText::WidestLine() const
{
    long double widest = 0;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const long double gap = (FLines[i].Marks & StartsParagraph) ? FParagraphGap : 0;
        widest = std::max(widest, LineWidth(i) + gap);
    }
    return widest;
}

long double TfrxDrawText::LeftoverHeight() const
{
    // The frame gets one pixel of slack. A 35-pixel frame with an 18-pixel step holds 2 lines with
    // nothing over, which returns 0.0001, so a plain 0 only means not one line fits.
    const long double height = FFrameRect.Height() + 1;
    const long double step = LineStep();
    const long double fitting = std::trunc(height / step);
    if (fitting <= 0)
        return 0;
    const long double left = height - fitting * step;
    return left == 0 ? 0.0001L : left;
}

std::u16string TfrxDrawText::WrappedLines() const
{
    std::u16string text;
    for (const TfrxLaidLine& line : FLines) {
        text += line.Text;
        text += u"\r\n";
    }
    return text;
}

std::u16string TfrxDrawText::TakeOverflow(bool& paragraphContinues)
{
    // Counts the fitting lines the same way LeftoverHeight does, capped at the number of laid
    // lines.
    const long double fitting = std::trunc((FFrameRect.Height() + 1) / LineStep());
    const std::size_t kept = fitting <= 0 ? 0 : static_cast<std::size_t>(std::min<long double>(fitting, FLines.size()));
    paragraphContinues = false;
    // When every line fits, the kept text is the whole source text and the overflow is empty.
    FKeptText = FSourceText;
    if (kept >= FLines.size())
        return {};
    // The overflow continues a paragraph only when the last kept line did not end its paragraph;
    // its leading space is then dropped.
    paragraphContinues = kept > 0 && !(FLines[kept - 1].Marks & EndsParagraph);
    const TfrxHTMLTag first = FLines[kept].Tags.front();
    // With nothing kept, the tags in front of the first character go along too.
    const std::size_t cut = kept == 0 ? 0 : static_cast<std::size_t>(first.CharPos - 1);
    std::u16string overflow = FSourceText.substr(cut);
    if (paragraphContinues && !overflow.empty() && overflow.front() == u' ')
        overflow.erase(0, 1);
    FKeptText.resize(cut);
    // With word breaking on, a hyphen that the layout added to the last kept line is kept in the
    // text that stays.
    if (FWordBreak && kept > 0 && FLines[kept - 1].Hyphenated)
        FKeptText += u'-';
    FLines.resize(kept);
    // The whole text carries its own tags; a piece cut from inside it needs its format set again.
    if (FTagState.AllowTags && cut > 0)
        overflow.insert(0, FTagState.RestoringTags(first));
    return overflow;
}

void TfrxDrawText::DropParagraphMarks(bool first, bool last)
{
    // With no laid lines there is nothing to clear.
    if (FLines.empty())
        return;
    if (first)
        FLines.front().Marks &= ~StartsParagraph;
    if (last)
        FLines.back().Marks &= ~EndsParagraph;
}

} // namespace orv
