// Views without a vector form on a PDF page: each is drawn on a bitmap at
// its kind's resolution, cut to the page and kept within the raster limit,
// compressed as JPEG with a soft mask where the drawing left transparency,
// and placed over the area it covers. A view drawn the same way before in
// the document reuses that image without being drawn again.
#include "pdf/PdfPageContent.h"

#include "core/PropertyRegistry.h"
#include "model/Fill.h"
#include "model/Units.h"
#include "model/Report.h"
#include "model/Views.h"
#include "pdf/Md5.h"
#include "pdf/PdfDocument.h"
#include "pdf/PictureViewDrawing.h"
#include "pdf/ViewRaster.h"
#include "platform/Exception.h"
#include "platform/JpegCodec.h"
#include "platform/PictureMessages.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace orv {

bool Hatched(TBrushStyle style)
{
    return style != bsSolid && style != bsClear;
}

namespace {

constexpr long double kScale = 0.75L;           // points per report pixel
constexpr long double kPrintOptimizedScale = 3; // 288 dots per inch
constexpr long double kHatchScale = 1;          // a hatch keeps its 8-pixel grid at 96 dots per inch
constexpr const char* kPageBackground = "_pagebackground";

std::string N(long double v)
{
    return FormatNumber(v);
}

// --- the registry ---

TViewRaster PictureRaster()
{
    TViewRaster raster;
    raster.Draw = [](TfrxView& view, TBitmapCanvas& canvas, const TDeviceRect& rect, long double scale) {
        auto& picture = static_cast<TfrxPictureView&>(view);
        const TPictureViewLook look{picture.Stretched,   picture.KeepAspectRatio,  picture.Center,
                                    picture.Transparent, picture.TransparentColor, picture.HightQuality};
        const std::string fault = DrawPictureView(canvas, rect, scale, scale, picture.Picture, look);
        return fault.empty() ? fault : view.Name() + ": " + fault;
    };
    raster.Key = [](TfrxView& view) {
        const auto& picture = static_cast<TfrxPictureView&>(view);
        TfrxMD5 digest;
        digest.Update(picture.Picture.GraphicClass());
        digest.Update(std::string(1, '\0'));
        digest.Update(picture.Picture.Bytes());
        return DigestHex(digest.Finish()) + " " + std::to_string(picture.Stretched) +
               std::to_string(picture.KeepAspectRatio) + std::to_string(picture.Center) +
               std::to_string(picture.Transparent) + std::to_string(picture.HightQuality) + " " +
               std::to_string(picture.TransparentColor);
    };
    return raster;
}

std::vector<std::pair<const TClassInfo*, TViewRaster>>& Registry()
{
    static std::vector<std::pair<const TClassInfo*, TViewRaster>> registry = {
        {&TfrxPictureView::StaticClass(), PictureRaster()},
    };
    return registry;
}

// A view nobody knows how to draw shows its fill and its frame.
const TViewRaster& Placeholder()
{
    static const TViewRaster placeholder = [] {
        TViewRaster raster;
        raster.Key = [](TfrxView&) { return std::string("placeholder"); };
        return raster;
    }();
    return placeholder;
}

// --- fills ---

TColor HatchColor(const TfrxView& view)
{
    const auto* brush = dynamic_cast<const TfrxBrushFill*>(&view.Fill());
    return brush ? brush->ForeColor : 0;
}

// The view's fill: its colour, then the lines of a hatched brush. Hatch
// lines over no colour leave the gaps transparent, so the page shows through.
void FillView(TBitmapCanvas& canvas, const TDeviceRect& rect, const TfrxView& view)
{
    const TColor color = view.Color();
    if (color != clTransparent) {
        canvas.Brush = {color, TCanvasBrushStyle::Solid};
        canvas.FillRect(rect);
    }
    if (Hatched(view.BrushStyle())) {
        canvas.Brush = {HatchColor(view), static_cast<TCanvasBrushStyle>(view.BrushStyle())};
        canvas.FillRect(rect);
        if (color == clTransparent)
            canvas.Bitmap().SetHasAlpha(true);
    }
}

std::string FillKey(const TfrxView& view)
{
    return std::to_string(view.Color()) + "/" + std::to_string(view.BrushStyle()) + "/" +
           (Hatched(view.BrushStyle()) ? std::to_string(HatchColor(view)) : std::string());
}

// Where on the bitmap, how large and how fine: with the content's key, this
// decides every pixel of the image.
std::string GeometryKey(const TRasterPlan& plan, const TDeviceRect& rect)
{
    char text[160];
    std::snprintf(text, sizeof text, "%dx%d@%.9Lg [%d %d %d %d]", plan.PixelWidth, plan.PixelHeight, plan.Scale,
                  rect.Left, rect.Top, rect.Right, rect.Bottom);
    return text;
}

} // namespace

void RegisterViewRaster(const TClassInfo& cls, TViewRaster raster)
{
    Registry().emplace_back(&cls, std::move(raster));
}

const TViewRaster& ViewRasterFor(const TfrxView& view)
{
    const auto& registry = Registry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (view.InheritsFrom(*it->first))
            return it->second;
    return Placeholder();
}

// --- the page's side ---

bool TPdfPageContent::Rasterised(const TfrxView& view) const
{
    if (!(view.Width() > 0 && view.Height() > 0))
        return false;
    return view.Name() != kPageBackground || FDocument.Background();
}

void TPdfPageContent::WriteRaster(TfrxView& view)
{
    const TViewRaster& kind = ViewRasterFor(view);
    TRasterJob job{kind.Scale, kind.Margin, kind.Quality, kind.Bounds ? kind.Bounds(view) : TReportRect{}};
    if (FDocument.PrintOptimized()) {
        job.Scale = Hatched(view.BrushStyle()) ? kHatchScale : kPrintOptimizedScale;
        job.Margin = 0;
    }
    const std::string key = kind.Key ? kind.Key(view) : std::string();
    DrawRaster(view, job, key, [&](TBitmapCanvas& canvas, const TDeviceRect& rect, long double scale) {
        FillView(canvas, rect, view);
        return kind.Draw ? kind.Draw(view, canvas, rect, scale) : std::string();
    });
}

// The memo's colour is taken away while its text is written, so that the
// text path does not paint it over the hatch; it is back afterwards, also
// when the text fails.
class TFillColorAside {
public:
    explicit TFillColorAside(TfrxView& view) : FView(view), FColor(view.Color()) { view.SetColor(clTransparent); }
    ~TFillColorAside() { FView.SetColor(FColor); }
    TFillColorAside(const TFillColorAside&) = delete;
    TFillColorAside& operator=(const TFillColorAside&) = delete;

private:
    TfrxView& FView;
    TColor FColor;
};

void TPdfPageContent::WriteHatchedMemo(TfrxCustomMemoView& memo)
{
    if (Rasterised(memo))
        DrawRaster(memo, TRasterJob{kHatchScale, 0, kViewJpegQuality, {}}, "hatch",
                   [&](TBitmapCanvas& canvas, const TDeviceRect& rect, long double) {
                       FillView(canvas, rect, memo);
                       return std::string();
                   });
    TFillColorAside aside(memo);
    WriteMemo(memo);
}

void TPdfPageContent::DrawRaster(TfrxView& view, const TRasterJob& job, const std::string& contentKey,
                                 const TRasterDrawing& draw)
{
    const TReportRect rect{view.AbsLeft(), view.AbsTop(), view.Width(), view.Height()};
    const TReportRect bounds = job.Bounds.Width > 0 && job.Bounds.Height > 0 ? job.Bounds : rect;
    const TReportRect page{0, 0, FWidthPt / kScale, FHeightPt / kScale};
    const TRasterPlan plan = PlanRaster(rect, bounds, page, job.Scale, job.Margin);
    if (plan.Empty())
        return;
    TfrxReport& report = FDocument.Report();
    if (plan.Reduced)
        report.AddError(picmsg::Compose(picmsg::RasterReduced, {view.Name(), std::to_string(kMaxRasterPixels)}));
    const TDeviceRect device = ViewDeviceRect(rect.Left, rect.Top, rect.Width, rect.Height, plan.Scale, plan.Scale,
                                              plan.OffsetX, plan.OffsetY);
    const std::string key = contentKey.empty()
                                ? std::string()
                                : view.ClassInfo().Name() + " " + contentKey + " " + FillKey(view) + " " +
                                      std::to_string(job.Quality) + " " + GeometryKey(plan, device);
    int object = key.empty() ? 0 : FDocument.DrawnImage(key);
    if (object == 0) {
        TBitmap32 bitmap(plan.PixelWidth, plan.PixelHeight);
        TBitmapCanvas canvas(bitmap);
        std::string fault;
        // What the drawing managed before it failed is kept, and the failure said.
        try {
            fault = draw(canvas, device, plan.Scale);
        } catch (const Exception& e) {
            fault = view.Name() + ": " + e.message();
        }
        if (!fault.empty())
            report.AddError(fault);
        object =
            FDocument.Image(EncodeJpeg(bitmap, job.Quality), ExtractSoftMask(bitmap), bitmap.Width(), bitmap.Height());
        if (!key.empty())
            FDocument.RememberDrawnImage(key, object);
    }
    Line("q");
    Line(N(plan.Area.Width * kScale) + " 0 0 " + N(plan.Area.Height * kScale) + " " +
         Point(plan.Area.Left, plan.Area.Top + plan.Area.Height) + " cm");
    Line("/Im" + std::to_string(ImageName(object)) + " Do");
    Line("Q");
}

} // namespace orv
