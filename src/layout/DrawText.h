// The shared text layout of memos: it takes a memo's font and options, strips
// and applies the HTML tags, breaks every paragraph into lines that fit the
// memo's text rectangle at 600 dots per inch (so that line breaks do not
// depend on the output device), and answers how high and wide the text is,
// which part fits and which overflows, and where lines go. One process-wide
// object, used under its lock from UseFont to the last question.
#pragma once

#include "layout/HtmlTags.h"
#include "layout/MeasuringFont.h"
#include "model/Font.h"
#include "core/WideStrings.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// A rectangle in whole report pixels; Right and Bottom are exclusive.
struct TLayoutRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// Paragraph marks of a laid line.
inline constexpr unsigned StartsParagraph = 1;
inline constexpr unsigned EndsParagraph = 2;

struct TfrxLaidLine {
    std::u16string Text;
    TfrxHTMLTags Tags;       // one format per unit of Text
    unsigned Marks = 0;      // StartsParagraph | EndsParagraph
    bool Hyphenated = false; // the last character is a hyphen added by the layout
    std::int64_t Extent = 0; // measured width at 600 dpi, without character spacing
};

class TfrxDrawText {
public:
    static constexpr int MeasurePPI = 600;
    static constexpr int ScreenPPI = 96;
    // 600-dpi units per report pixel.
    static constexpr long double Scale = static_cast<long double>(MeasurePPI) / ScreenPPI;
    // The smallest line step, so that lines always advance and a split
    // always makes progress whatever LineSpacing says.
    static constexpr long double MinLineStep = 1;

    // The process-wide layout, made on first use. Making it also lets memos
    // measure themselves through it (CalcHeight, CalcWidth).
    static TfrxDrawText& Shared();

    // The process-wide lock every user holds from UseFont to the last question.
    void Acquire() { FLock.lock(); }
    void Release() { FLock.unlock(); }
    class Guard {
    public:
        explicit Guard(TfrxDrawText& layout) : FLayout(layout) { FLayout.Acquire(); }
        ~Guard() { FLayout.Release(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        TfrxDrawText& FLayout;
    };

    TfrxDrawText() = default;
    TfrxDrawText(const TfrxDrawText&) = delete;
    TfrxDrawText& operator=(const TfrxDrawText&) = delete;

    // The measuring font: the same family and style at an em height of
    // round(size × 600 / 72) pixels.
    void UseFont(const TFont& font);
    void Configure(bool wordWrap, bool allowHTMLTags, int rotation, bool wysiwyg, bool clipped, bool wordBreak,
                   bool rtlReading, bool useDefaultCharset = false);
    void SetFrame(const TLayoutRect& frameRect, const TLayoutRect& clipRect, long double scaleX = 1,
                  long double scaleY = 1, long double printScale = 1);
    void SetSpacing(long double lineSpacing, long double charSpacing, long double paragraphGap);

    // Lays the paragraphs out into LaidLines and SourceText.
    void LoadText(const TWideStrings& paragraphs);

    // In report pixels.
    long double TextHeight() const;
    long double WidestLine() const;
    long double LineStep() const;
    long double LeftoverHeight() const;
    // The width of laid line i alone: its characters and character spacing,
    // no paragraph gap.
    long double LineWidth(std::size_t i) const;

    // The laid lines, each followed by CR LF.
    std::u16string WrappedLines() const;
    const std::vector<TfrxLaidLine>& LaidLines() const { return FLines; }
    const std::u16string& SourceText() const { return FSourceText; }

    // Split support: removes the lines that do not fit the frame and gives
    // the text they came from (tags that restore its first character's
    // format in front when tags are allowed); KeptText is what stays.
    std::u16string TakeOverflow(bool& paragraphContinues);
    const std::u16string& KeptText() const { return FKeptText; }
    // Clears the first line's paragraph start (First) and the last line's
    // paragraph end (Last), for the pieces of a split memo.
    void DropParagraphMarks(bool first, bool last);

    // The measuring font and what it resolved to.
    const TfrxMeasuringFont& MeasuringFont() const { return FFont; }
    // The measuring font's cell (ascent + descent) in 600-dpi pixels: the
    // one font height that line steps are made of.
    int FontCellHeight() const { return FFont.Metrics().CellHeight(); }
    // The memo font's size in points.
    int FontSize() const { return FFontSize; }
    // Whether the memo font's family was not found and the fallback serves it.
    bool FontFellBack() const { return FFont.Resolved().FellBack; }

    int Rotation() const { return FRotation; }
    const TLayoutRect& FrameRect() const { return FFrameRect; }
    const TLayoutRect& ClipRect() const { return FClipRect; }
    long double LineSpacing() const { return FLineSpacing; }
    long double CharSpacing() const { return FCharSpacing; }
    long double ParagraphGap() const { return FParagraphGap; }
    bool WordWrap() const { return FWordWrap; }
    bool Wysiwyg() const { return FWysiwyg; }
    bool RTLReading() const { return FRTLReading; }

private:
    void LayParagraph(std::u16string_view paragraph, std::int64_t width, std::int64_t firstWidth,
                      std::int64_t charSpacing);
    std::int64_t UnitWidth(std::size_t i, std::int64_t charSpacing) const;
    std::int64_t LineExtent(std::size_t start, std::size_t end, bool hyphen) const;
    int AvailableWidth() const;

    std::recursive_mutex FLock;
    TfrxMeasuringFont FFont;
    TColor FFontColor = 0;
    TFontStyles FFontStyle;
    int FFontSize = 10;
    bool FWordWrap = true;
    bool FWordBreak = false;
    bool FWysiwyg = true;
    bool FClipped = true;
    bool FRTLReading = false;
    bool FUseDefaultCharset = false;
    int FRotation = 0;
    TLayoutRect FFrameRect;
    TLayoutRect FClipRect;
    long double FScaleX = 1;
    long double FScaleY = 1;
    long double FPrintScale = 1;
    long double FLineSpacing = 0;
    long double FCharSpacing = 0;
    long double FParagraphGap = 0;

    TfrxHTMLTagsList FTagState;
    std::vector<TfrxLaidLine> FLines;
    std::u16string FSourceText;
    std::u16string FKeptText;
    // Buffers of the paragraph being laid out, kept between paragraphs.
    std::u16string FParagraph;
    TfrxHTMLTags FTags;
    std::vector<int> FAdvances;
    std::vector<std::int64_t> FAccumulated;
};

} // namespace orv
