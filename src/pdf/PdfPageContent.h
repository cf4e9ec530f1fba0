// The drawing operators of one page: each exported view becomes operators in
// the page's content buffer, in points with the y axis pointing up, each
// view's graphics state saved and restored around it.
#pragma once

#include "pdf/PdfNotation.h"
#include "pdf/RasterImage.h"
#include "pdf/ViewVector.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TBitmapCanvas;
class TPdfDocument;
class TfrxCustomLineView;
class TfrxCustomMemoView;
class TfrxReportPage;
class TfrxShapeView;
class TfrxView;
struct TPdfPoint;

class TPdfPageContent : public TPdfVectorPainter {
public:
    TPdfPageContent(TPdfDocument& document, TfrxReportPage& page);

    // A view's operators; a view whose geometry is not finite raises the
    // export error that names it, and its half-written operators are dropped.
    void WriteView(TfrxView& view);

    const std::string& Buffer() const { return FBuffer; }
    long double WidthPt() const { return FWidthPt; }
    long double HeightPt() const { return FHeightPt; }
    // The image objects drawn on the page, each once, in order of first use.
    const std::vector<int>& Images() const { return FImages; }
    // The link annotations of the page.
    const std::vector<int>& Annotations() const { return FAnnotations; }

    long double ToPageX(long double x) const override { return x * 0.75L + FOffsetX; }
    long double ToPageY(long double y) const override { return FHeightPt - FOffsetY - y * 0.75L; }
    void Line(std::string_view text) override;
    std::string ColorText(TColor color) override { return FColor(color); }
    void Text(const TPdfTextFont& font, std::string_view text, long double left, long double top, int angle) override;

private:
    void Dispatch(TfrxView& view);
    void WriteLink(TfrxView& view);
    void WriteFrameLines(TfrxView& view);
    void WriteLine(TfrxCustomLineView& line);
    void WriteArrow(const TPdfPoint& tip, const TPdfPoint& other, TfrxCustomLineView& line);
    void WriteShape(TfrxShapeView& shape);
    // A memo's text lines where they go on the page: the line's index in
    // the layout, its start and baseline in points, its width in points.
    struct TPlacedTextLine {
        std::size_t Index;
        long double X, Y, Width;
    };
    // The font and fill colour the page is left with by plain memos.
    struct TPlainTextState {
        std::string Font, Fill;
    };
    void WriteMemo(TfrxCustomMemoView& memo);
    void WritePlainMemo(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed);
    std::vector<TPlacedTextLine> PlaceTextLines(TfrxCustomMemoView& memo, long double lineHeight);
    // Whether every line's glyphs, ascent to descent, lie inside the clip rectangle.
    bool TextInside(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed,
                    const TReportRect& clip) const;
    // With a state, the font and colour are written only when they change it.
    void WriteTextLines(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed, TPlainTextState* state);
    // Views drawn as images (PdfImages.cpp).
    struct TRasterJob {
        long double Scale = 1; // device pixels per report pixel
        int Margin = 0;        // device pixels left of the drawing
        int Quality = kViewJpegQuality;
        TReportRect Bounds; // what the drawing covers; empty: the view
    };
    // Draws on the canvas, the view's rectangle given in device pixels and
    // the scale; the result is the text for the report's errors, or empty.
    using TRasterDrawing = std::function<std::string(TBitmapCanvas&, const TDeviceRect&, long double)>;
    // Whether a view without a vector form is drawn at all: it needs an
    // area, and the page background object needs the writer's Background.
    bool Rasterised(const TfrxView& view) const;
    void WriteRaster(TfrxView& view);
    // A memo with a hatched brush: the hatch as an image, the text over it.
    void WriteHatchedMemo(TfrxCustomMemoView& memo);
    void DrawRaster(TfrxView& view, const TRasterJob& job, const std::string& contentKey, const TRasterDrawing& draw);
    std::string Point(long double x, long double y) const;
    int ImageName(int object);

    TPdfDocument& FDocument;
    TPdfColorText FColor;
    std::string FBuffer;
    long double FWidthPt = 0;
    long double FHeightPt = 0;
    long double FOffsetX = 0;
    long double FOffsetY = 0;
    std::vector<int> FImages;
    std::vector<int> FAnnotations;
    TPlainTextState FPlainState;
    std::size_t FPlainStateEnd = std::string::npos;
};

} // namespace orv
