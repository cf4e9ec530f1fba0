/*
 * Implements the barcode generator. A table with one row per type gives each symbology's builder,
 * whether its text must be numeric, its wide-to-narrow ratio range, its text layout and the room
 * it needs outside the bars. MakePattern checks the text and calls the builder for an element
 * string. Modules turns Modul and Ratio into four widths, and BarcodeElements lays the string out.
 * Draw maps that picture into the target rectangle through TBarcodeFrame, turned by quarter turns,
 * with a strip kept for the text pieces. Width and Draw rebuild the pattern from the current
 * fields on every call.
 */
#include "objects/Barcode.h"

#include "objects/BarcodeMessages.h"
#include "objects/BarcodeSymbols.h"
#include "platform/Exception.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

// Where the human-readable text goes: centred under the bars, or split into
// the digit groups of an EAN or UPC symbol.
enum TTextLayout { tlCentred, tlEan8, tlEan13, tlUpcA, tlUpcE };

// One row of kTypes, describing a single symbology.
struct TBarcodeTypeInfo {
    const char* Name;
    // When set, MakePattern trims the text and refuses anything but the digits 0 to 9.
    bool Numeric;
    // The wide-to-narrow ratio is held inside this range. Symbologies whose
    // tables count in modules of 1 to 4 need exactly 2.
    double MinRatio;
    double MaxRatio;
    // Builds the pattern from the checked text. Its refusals propagate out of MakePattern.
    TBarcodePattern (*Build)(const TBarcodeSource&);
    TTextLayout Layout;
    // Room in generator pixels for digits printed outside the bars, returned by ExtraBefore and
    // ExtraAfter.
    int ExtraBefore;
    int ExtraAfter;
};

// Indexed directly by the TfrxBarcodeType value, so row order must match the enum's order.
constexpr std::array<TBarcodeTypeInfo, 25> kTypes = {{
    {"2_5_interleaved", true, 2, 3, BuildInterleaved2of5, tlCentred, 0, 0},
    {"2_5_industrial", true, 2, 3, BuildIndustrial2of5, tlCentred, 0, 0},
    {"2_5_matrix", true, 2.25, 3, BuildMatrix2of5, tlCentred, 0, 0},
    {"Code39", false, 2, 3, BuildCode39, tlCentred, 0, 0},
    {"Code39 Extended", false, 2, 3, BuildCode39Extended, tlCentred, 0, 0},
    {"Code128", false, 2, 2, BuildCode128, tlCentred, 0, 0},
    {"Code128A", false, 2, 2, BuildCode128A, tlCentred, 0, 0},
    {"Code128B", false, 2, 2, BuildCode128B, tlCentred, 0, 0},
    {"Code128C", true, 2, 2, BuildCode128C, tlCentred, 0, 0},
    {"Code93", false, 2, 2, BuildCode93, tlCentred, 0, 0},
    {"Code93 Extended", false, 2, 2, BuildCode93Extended, tlCentred, 0, 0},
    {"MSI", true, 2, 3, BuildMsi, tlCentred, 0, 0},
    {"PostNet", true, 1, 3, BuildPostNet, tlCentred, 0, 0},
    {"Codebar", false, 2, 3, BuildCodabar, tlCentred, 0, 0},
    {"EAN8", true, 2, 2, BuildEan8, tlEan8, 0, 0},
    {"EAN13", true, 2, 2, BuildEan13, tlEan13, 8, 0},
    {"UPC_A", true, 2, 2, BuildUpcA, tlUpcA, 8, 9},
    {"UPC_E0", true, 2, 2, BuildUpcE0, tlUpcE, 0, 9},
    {"UPC_E1", true, 2, 2, BuildUpcE1, tlUpcE, 0, 9},
    {"UPC Supp2", true, 2, 2, BuildUpcSupp2, tlCentred, 0, 0},
    {"UPC Supp5", true, 2, 2, BuildUpcSupp5, tlCentred, 0, 0},
    {"EAN128", false, 2, 2, BuildEan128, tlCentred, 0, 0},
    {"EAN128A", false, 2, 2, BuildEan128A, tlCentred, 0, 0},
    {"EAN128B", false, 2, 2, BuildEan128B, tlCentred, 0, 0},
    {"EAN128C", true, 2, 2, BuildEan128C, tlCentred, 0, 0},
}};

// Checks the count only; a row moved out of order would still compile.
static_assert(kTypes.size() == bcCodeEAN128C + 1, "one row per barcode type, in the order of the type");

// A value outside the enum throws here. A negative value cast to size_t becomes huge, so it fails
// the same test.
const TBarcodeTypeInfo& TypeInfo(TfrxBarcodeType type)
{
    const auto index = static_cast<std::size_t>(type);
    if (index >= kTypes.size())
        throw Exception(Format(barcodemsg::WrongBarcodeType, {TfrxBarcode::ClassName}));
    return kTypes[index];
}

// A position along the bars in modules: from the pattern's start, or from
// its end.
struct TEdge {
    int Offset;
    bool FromEnd;
};

// Characters First to First + Count - 1 of the text, written from the left
// end of the range Lo..Hi.
struct TTextPiece {
    std::size_t First;
    std::size_t Count;
    TEdge Lo;
    TEdge Hi;
};

// The digit groups of EAN and UPC, and where each goes.
struct TTextLayoutInfo {
    TTextLayout Layout;
    std::array<TTextPiece, 4> Pieces;
    std::size_t PieceCount;
};

// Offsets are in modules and are scaled by W0 in TextPieces. EAN-13 and UPC-A put their first
// digit at -8 to -2, left of the first bar. UPC-A and UPC-E put their last digit 1 to 8 modules
// past the end. For a pattern 67 pixels long with W0 of 1, EAN-8's groups take 3 to 30 and 35 to
// 63.
constexpr std::array<TTextLayoutInfo, 4> kDigitGroups = {{
    {tlEan8, {{{0, 4, {3, false}, {30, false}}, {4, 4, {35, false}, {-4, true}}}}, 2},
    {tlEan13,
     {{{0, 1, {-8, false}, {-2, false}}, {1, 6, {3, false}, {44, false}}, {7, 6, {49, false}, {-4, true}}}},
     3},
    {tlUpcA,
     {{{0, 1, {-8, false}, {-2, false}},
       {1, 5, {10, false}, {44, false}},
       {6, 5, {49, false}, {83, false}},
       {11, 1, {1, true}, {8, true}}}},
     4},
    {tlUpcE, {{{0, 6, {3, false}, {44, false}}, {6, 1, {1, true}, {8, true}}}}, 2},
}};

// Places the generator's picture (U along the bars from the pattern's
// start, V across them from the bar tops, in generator pixels) into the
// rectangle R turned by quarter turns counter-clockwise.
class TBarcodeFrame {
public:
    TBarcodeFrame(const TBarcodeBox& r, int quarters, long double along, long double cross)
        : FR(r), FQuarters(quarters), FAlong(along), FCross(cross)
    {
    }

    // Turning can swap which corner is smaller, so the two mapped points are sorted into left,
    // top, right and bottom.
    TBarcodeBox Map(long double u0, long double v0, long double u1, long double v1) const
    {
        const auto [x0, y0] = Point(u0, v0);
        const auto [x1, y1] = Point(u1, v1);
        return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }

    long double CrossScale() const { return FCross; }

private:
    // With one quarter turn, u = 0 and v = 0 land at R's bottom-left, and the bars then run upward
    // from there. Two quarter turns start at the right edge and draw upside down.
    std::pair<long double, long double> Point(long double u, long double v) const
    {
        const long double a = u * FAlong;
        const long double c = v * FCross;
        switch (FQuarters) {
        case 1:
            return {FR.Left + c, FR.Bottom - a};
        case 2:
            return {FR.Right - a, FR.Bottom - c};
        case 3:
            return {FR.Right - c, FR.Top + a};
        // Zero quarters, and any other value, place the picture unturned from R's top-left.
        default:
            return {FR.Left + a, FR.Top + c};
        }
    }

    TBarcodeBox FR;
    int FQuarters;
    long double FAlong; // report units per generator pixel along the bars
    long double FCross; // and across them
};

// Bars next to each other over the same height become one rectangle.
void AddBar(std::vector<TBarcodeRect>& rects, const TBarcodeBox& box, TColor color, bool joinsPrevious)
{
    // Needs rects to be non-empty. AddBars ensures this by pushing the ground first and joining
    // only after a bar has been pushed.
    if (joinsPrevious) {
        TBarcodeBox& last = rects.back().Box;
        last = {std::min(last.Left, box.Left), std::min(last.Top, box.Top), std::max(last.Right, box.Right),
                std::max(last.Bottom, box.Bottom)};
        return;
    }
    rects.push_back({box, color});
}

// The generator's picture, in generator pixels: the bars over its top
// BarHeight, the text cell from TextTop down.
struct TPicture {
    // Width comes from the elements, while the heights are derived from R in Draw.
    int Width = 0;
    long double Height = 0;
    long double BarHeight = 0;
    long double TextTop = 0;
    long double TextHeight = 0;
};

// Pixels between the text and the bars, and below the text.
constexpr int kTextGap = 2;

// The ground under the bars in the space colour (it shows through the
// spaces), then the bars.
void AddBars(TBarcodeDrawing& drawing, const TBarcodeFrame& frame, const std::vector<TBarcodeElement>& elements,
             const TPicture& picture, TColor ground, TColor bar)
{
    // With text taller than the picture there is no room left, and no ground or bars are drawn.
    if (picture.BarHeight <= 0)
        return;
    drawing.Rects.push_back({frame.Map(0, 0, picture.Width, picture.BarHeight), ground});
    // Short bars start three fifths down. With a BarHeight of 50 they run from 30 to 50, covering
    // the lower two fifths.
    constexpr long double kShortTop = 3.0L / 5;
    bool previousBar = false;
    long double previousTop = 0;
    for (const TBarcodeElement& e : elements) {
        if (e.Kind == ekSpace) {
            previousBar = false;
            continue;
        }
        const long double top = e.Kind == ekShortBar ? picture.BarHeight * kShortTop : 0;
        AddBar(drawing.Rects, frame.Map(e.X, top, e.X + e.Width, picture.BarHeight), bar,
               previousBar && top == previousTop);
        previousBar = true;
        previousTop = top;
    }
}

// A piece of the human-readable text and the range it goes in.
struct TPlacedText {
    std::string Text;
    long double Lo;
    long double Hi;
    bool Centred;
};

// Layouts with no row in kDigitGroups give a single piece centred across the whole width. Pieces
// starting past the end of the text are dropped, and substr shortens a piece that runs over the
// end.
std::vector<TPlacedText> TextPieces(TTextLayout layout, const std::string& text, int width, int modul)
{
    const auto group = std::find_if(kDigitGroups.begin(), kDigitGroups.end(),
                                    [layout](const TTextLayoutInfo& g) { return g.Layout == layout; });
    if (group == kDigitGroups.end())
        return {{text, 0, static_cast<long double>(width), true}};
    // With FromEnd set, the offset counts from the pattern's end. For width 67 and modul 1, {-4,
    // true} gives 63.
    auto at = [&](TEdge e) { return static_cast<long double>((e.FromEnd ? width : 0) + e.Offset * modul); };
    std::vector<TPlacedText> pieces;
    for (std::size_t i = 0; i < group->PieceCount; ++i) {
        const TTextPiece& piece = group->Pieces[i];
        if (piece.First < text.size())
            pieces.push_back({text.substr(piece.First, piece.Count), at(piece.Lo), at(piece.Hi), false});
    }
    return pieces;
}

} // namespace

// Each element starts where the previous one ended. For example, "516" with widths {1,2,3,4} gives
// a bar from 0 to 1, a space from 1 to 3 and a bar from 3 to 5. The characters '4' and '9' are
// outside the notation and throw.
std::vector<TBarcodeElement> BarcodeElements(std::string_view elements, const TBarcodeModules& modules)
{
    std::vector<TBarcodeElement> out;
    out.reserve(elements.size());
    int x = 0;
    for (char c : elements) {
        TBarcodeElement e;
        if (c >= '0' && c <= '3')
            e = {x, modules.W[c - '0'], ekSpace};
        else if (c >= '5' && c <= '8')
            e = {x, modules.W[c - '5'], ekBar};
        else if (c >= 'A' && c <= 'D')
            e = {x, modules.W[c - 'A'], ekShortBar};
        else
            throw Exception(Format(barcodemsg::InternalError, {TfrxBarcode::ClassName}));
        out.push_back(e);
        x += e.Width;
    }
    return out;
}

int BarcodeQuarterTurns(int angle)
{
    // Brings negative angles into 0 to 359, so -90 becomes 270, which is 3 turns.
    const int degrees = ((angle % 360) + 360) % 360;
    // Rounds to the nearest quarter, so 46 gives 1. The modulo folds 350 (3.9, rounded to 4) back
    // to 0.
    return static_cast<int>(std::nearbyint(degrees / 90.0)) % 4;
}

std::string BarcodeTypeName(TfrxBarcodeType type)
{
    const auto index = static_cast<std::size_t>(type);
    // Returns empty rather than throwing as TypeInfo does.
    return index < kTypes.size() ? kTypes[index].Name : "";
}

TfrxBarcode::TfrxBarcode()
{
    constexpr int kFontSize = 9;
    Font.SetName("Arial");
    Font.SetSize(kFontSize);
}

TBarcodePattern TfrxBarcode::MakePattern() const
{
    const TBarcodeTypeInfo& info = TypeInfo(Typ);
    // The third field is true only when checksums are on and the method is csmModulo10. The length
    // limit is tested after trimming.
    TBarcodeSource source{info.Numeric ? Trim(Text) : Text, Checksum, Checksum && CheckSumMethod == csmModulo10};
    if (source.Text.size() > static_cast<std::size_t>(kMaxBarcodeText))
        throw Exception(Format(barcodemsg::TextTooLong, {kMaxBarcodeText}));
    if (info.Numeric) {
        // These two types are tested on the string Code128Data returns, not on the raw text.
        const bool tokens = Typ == bcCode128C || Typ == bcCodeEAN128C;
        const std::string tested = tokens ? Code128Data(source.Text) : source.Text;
        // An empty text passes this test, since all_of holds on an empty range.
        if (!std::all_of(tested.begin(), tested.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw Exception(barcodemsg::MustBeNumeric);
    }
    return info.Build(source);
}

TBarcodeModules TfrxBarcode::Modules() const
{
    const TBarcodeTypeInfo& info = TypeInfo(Typ);
    double ratio = Ratio;
    // NaN fails every comparison, so it also falls back to the minimum.
    if (!(ratio >= info.MinRatio)) // also a ratio that is not a number
        ratio = info.MinRatio;
    ratio = std::min(ratio, info.MaxRatio);
    // A Modul of zero or less counts as 1. For example, Modul 2 with ratio 2.5 (Code 39) gives
    // widths 2, 5, 7 and 10, because W2 uses integer division.
    const int modul = std::max(Modul, 1);
    TBarcodeModules m;
    m.W[0] = modul;
    m.W[1] = static_cast<int>(std::nearbyint(modul * ratio));
    m.W[2] = 3 * m.W[1] / 2;
    m.W[3] = 2 * m.W[1];
    return m;
}

int TfrxBarcode::Width() const
{
    // Builds the whole pattern, so it throws whatever MakePattern throws.
    const std::vector<TBarcodeElement> elements = BarcodeElements(MakePattern().Elements, Modules());
    return elements.empty() ? 0 : elements.back().X + elements.back().Width;
}

int TfrxBarcode::ExtraBefore() const
{
    return TypeInfo(Typ).ExtraBefore;
}

int TfrxBarcode::ExtraAfter() const
{
    return TypeInfo(Typ).ExtraAfter;
}

TBarcodeDrawing TfrxBarcode::Draw(const TBarcodeBox& R, bool withText, const TBarcodeTextMetrics* metrics) const
{
    const TBarcodePattern pattern = MakePattern();
    const TBarcodeModules modules = Modules();
    const std::vector<TBarcodeElement> elements = BarcodeElements(pattern.Elements, modules);
    const int quarters = BarcodeQuarterTurns(Angle);
    const TTextLayout layout = TypeInfo(Typ).Layout;
    TPicture picture;
    picture.Width = elements.empty() ? 0 : elements.back().X + elements.back().Width;
    const long double along = quarters % 2 == 0 ? R.Width() : R.Height();
    const long double cross = quarters % 2 == 0 ? R.Height() : R.Width();
    TBarcodeDrawing drawing;
    if (picture.Width <= 0 || along <= 0 || cross <= 0)
        return drawing;
    // k is report units per generator pixel along the bars. For example, R of 200 by 50 unturned,
    // with a pattern 100 pixels long, gives k = 2 and a picture 25 pixels high.
    const long double k = along / picture.Width;
    picture.Height = std::nearbyint(cross / k);
    // A rectangle very thin across the bars can round the height to zero, and then nothing is
    // drawn.
    if (picture.Height <= 0)
        return drawing;
    // The cross scale is recomputed from the rounded height, so the picture fills R exactly across
    // the bars.
    const TBarcodeFrame frame(R, quarters, k, cross / picture.Height);
    // Without metrics the text cannot be measured, so it is left out.
    withText = withText && metrics;
    picture.BarHeight = picture.Height;
    if (withText) {
        // The digits of EAN and UPC overlap the bar feet; other text stands below.
        picture.TextHeight = std::nearbyint(metrics->TextHeight(Font));
        picture.TextTop = picture.Height - kTextGap - picture.TextHeight;
        const int t = kTextGap + static_cast<int>(picture.TextHeight);
        // With Height 60 and TextHeight 10, t = 12. Centred text leaves bars 46 high and text from
        // 48 to 58. EAN or UPC bars run to 54, reaching into that text.
        picture.BarHeight -= layout == tlCentred ? t + kTextGap : t / 2;
    }
    AddBars(drawing, frame, elements, picture, Color, ColorBar);
    if (!withText)
        return drawing;

    // Text is measured with the unscaled Font in generator pixels, but drawn at a size scaled by
    // the cross scale into report units.
    const TBarcodeFont font{Font.Name(), Font.Size() * frame.CrossScale(), Font.Style(), Font.Color()};
    for (const TPlacedText& piece : TextPieces(layout, pattern.Text, picture.Width, modules.W[0])) {
        const long double textWidth = metrics->TextWidth(Font, piece.Text);
        // A centred piece wider than its range gets a left edge below Lo and spills out on both
        // sides.
        const long double left = piece.Centred ? piece.Lo + (piece.Hi - piece.Lo - textWidth) / 2 : piece.Lo;
        const TBarcodeBox cell =
            frame.Map(left, picture.TextTop, left + textWidth, picture.TextTop + picture.TextHeight);
        // The text is turned by the same quarter turns as the bars, given in degrees.
        drawing.Texts.push_back({piece.Text, cell, quarters * 90, font, Color, false});
    }
    return drawing;
}

} // namespace orv
