// Memo text on a PDF page: the memo's fill, frame and shadow, then its lines
// as the shared text layout wrapped them, each placed by the memo's
// alignment and written as glyph codes of the memo's font.
#include "pdf/PdfPageContent.h"

#include "layout/DrawText.h"
#include "layout/MemoLayout.h"
#include "model/Units.h"
#include "model/Views.h"
#include "pdf/PdfDocument.h"
#include "platform/FontFace.h"

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Report pixels to PDF points: a 100-pixel width is written as 75.00.
constexpr long double kScale = 0.75L;

// Every operand goes through FormatNumber, so a measure that is not finite raises TPdfNumberError
// instead of reaching the content stream.
std::string N(long double v)
{
    return FormatNumber(v);
}

// Rotations whose text runs up or down the memo exchange its width and height.
bool Upright(int rotation)
{
    // Brings any rotation, negatives included, into 0..359: -90 gives ((-90 % 360) + 360) % 360 =
    // 270, which counts as upright.
    const int r = ((rotation % 360) + 360) % 360;
    // Both ranges include their ends, so 45 already swaps the sides while 44 does not.
    return (r >= 45 && r <= 135) || (r >= 225 && r <= 315);
}

} // namespace

void TPdfPageContent::WriteMemo(TfrxCustomMemoView& memo)
{
    const TfrxFrame& frame = memo.Frame;
    const long double l = memo.AbsLeft(), t = memo.AbsTop(), fw = frame.Width();
    TfrxDrawText& layout = TfrxDrawText::Shared();
    // The lock is held for the whole call, because PlaceTextLines, TextInside and WriteTextLines
    // all read the shared layout's laid lines or measuring font as LoadMemo left them.
    TfrxDrawText::Guard lock(layout);
    // The same rectangle and setup the band engine measured the memo with,
    // so that its text wraps here as it did there.
    LoadMemo(layout, memo, MemoTextRect(memo, memo.AbsLeft(), memo.AbsTop()));
    // One line step serves both the baselines and the spacing of the ruled underlines below.
    const long double lineHeight = layout.LineStep();
    const std::vector<TPlacedTextLine> placed = PlaceTextLines(memo, lineHeight);
    // The memo grown by the frame width on every side: a 100×40 memo at (10, 20) with a 2-pixel
    // frame clips to (8, 18), 104×44.
    const TReportRect clip{l - fw, t - fw, memo.Width() + 2 * fw, memo.Height() + 2 * fw};
    // Most memos hold text that stays well inside them and change nothing
    // but the font and the fill colour: those go without a clip and a saved
    // state of their own, which is most of a memo's operators.
    const TFontStyles style = memo.Font().Style();
    // The plain path is taken only when none of these features is present and every placed line
    // fits in the clip as TextInside measures it; anything else goes through the saved, clipped
    // state below.
    const bool plain = memo.Rotation <= 0 && !frame.DropShadow && !memo.Underlines && memo.CharSpacing == 0 &&
                       !style.Has(fsUnderline) && !style.Has(fsStrikeOut) && TextInside(memo, placed, clip);
    if (plain) {
        WritePlainMemo(memo, placed);
        return;
    }
    Line("q");
    // Point gets the rectangle's bottom-left corner in report space (top plus height), because a
    // PDF rectangle grows upward from its origin; "W n" then clips to it without painting.
    Line(Point(clip.Left, clip.Top + clip.Height) + " " + N(clip.Width * kScale) + " " + N(clip.Height * kScale) +
         " re");
    Line("W");
    Line("n");
    const long double shadow = frame.DropShadow ? frame.ShadowWidth : 0;
    // The shadow is taken from the right and bottom, so a 100×40 memo with a 4-pixel shadow fills
    // 96×36 and the strips lie beyond that.
    const long double wi = memo.Width() - shadow, hi = memo.Height() - shadow;
    if (frame.DropShadow) {
        // The shadow colour is set for both fill and stroke, so each B paints the strips' inside
        // and edge alike.
        const std::string s = FColor(frame.ShadowColor);
        Line(s + " rg");
        Line(s + " RG");
        // The right strip: shadow-wide and hi tall, starting at the fill's right edge and lowered
        // by the shadow width.
        Line(Point(l + wi, t + hi + shadow) + " " + N(shadow * kScale) + " " + N(hi * kScale) + " re");
        Line("B");
        // The bottom strip: wi wide from the left edge plus the shadow width, just under the fill.
        Line(Point(l + shadow, t + hi + shadow) + " " + N(wi * kScale) + " " + N(shadow * kScale) + " re");
        Line("B");
    }
    if (memo.Color() != clTransparent) {
        Line(FColor(memo.Color()) + " rg");
        Line(Point(l, t + hi) + " " + N(wi * kScale) + " " + N(hi * kScale) + " re");
        Line("f");
    }
    // Frame lines come after the fill, so they lie on top of it.
    WriteFrameLines(memo);
    const int fontSize = memo.Font().Size();
    // Only a positive rotation writes a matrix; PlaceTextLines then gives each line's offset from
    // the pivot px, py rather than from the page origin.
    if (memo.Rotation > 0) {
        const long double angle = memo.Rotation * std::numbers::pi_v<long double> / 180;
        const long double c = std::cos(angle), s = std::sin(angle);
        long double px, py;
        // Quarter turns other than full ones pivot on the memo's vertical centre and on an x
        // shifted by 0.8 of the font size: left 10, width 100, size 10 gives (8 + 100) / 2 + 10 =
        // 64.
        if (memo.Rotation % 90 == 0 && memo.Rotation % 360 != 0) {
            px = ToPageX((fontSize * 0.8L + memo.Width()) / 2 + l);
            py = ToPageY(t + memo.Height() / 2);
        } else {
            const bool up = Upright(memo.Rotation);
            // Other angles pivot at half the rotated box's extent, where F and G are the sides
            // along and across the text, swapped when it runs upright.
            const long double F = up ? memo.Height() : memo.Width(), G = up ? memo.Width() : memo.Height();
            px = ToPageX(l + (F * c + G * s) / 2);
            py = ToPageY(t + (F * s + G * c) / 2);
        }
        // The matrix cos, sin, -sin, cos rotates counter-clockwise by the angle, and the last two
        // operands move the origin to the pivot.
        Line(N(c) + " " + N(s) + " " + N(-s) + " " + N(c) + " " + N(px) + " " + N(py) + " cm");
    }
    if (memo.Underlines && lineHeight > 0) {
        // As many rules as whole line steps fit in the height: 40 / 12 = 3.33 gives three, the
        // i-th one GapY + 1 + i steps below the top. The check above keeps a zero step out of the
        // division.
        const long n = static_cast<long>(std::trunc(memo.Height() / lineHeight));
        // A solid pattern, so the rules do not take a dash set earlier within this saved state.
        Line("[] 0 d");
        for (long i = 1; i <= n; ++i) {
            const long double y = ToPageY(t + memo.GapY + 1 + i * lineHeight);
            Line(FColor(frame.Color()) + " RG");
            Line(N(fw * kScale) + " w");
            Line(N(ToPageX(l)) + " " + N(y) + " m");
            Line(N(ToPageX(l + memo.Width())) + " " + N(y) + " l");
            Line("S");
        }
    }
    // No state is passed here: font and colour are always written, because Q drops them at the
    // end.
    WriteTextLines(memo, placed, nullptr);
    // Q restores the clip, the matrix and the colours, so the next memo starts from the state that
    // held before this one.
    Line("Q");
}

void TPdfPageContent::WritePlainMemo(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed)
{
    // The state left by the previous plain memo holds only if nothing has
    // been written since.
    if (FBuffer.size() != FPlainStateEnd)
        FPlainState = {};
    if (memo.Color() != clTransparent) {
        const std::string fill = FColor(memo.Color());
        // Only a changed fill is written again. Since WriteTextLines records the text colour as
        // the fill, a black-filled memo that follows black text writes no rg at all.
        if (fill != FPlainState.Fill)
            Line(fill + " rg");
        FPlainState.Fill = fill;
        Line(Point(memo.AbsLeft(), memo.AbsTop() + memo.Height()) + " " + N(memo.Width() * kScale) + " " +
             N(memo.Height() * kScale) + " re");
        Line("f");
    }
    // Frame lines keep their own saved state.
    WriteFrameLines(memo);
    WriteTextLines(memo, placed, &FPlainState);
    // Marks where this memo's output ends. Anything written after it, such as an image or a
    // clipped memo, makes the next plain memo forget the state.
    FPlainStateEnd = FBuffer.size();
}

// Each non-empty laid line is given a baseline origin: in page coordinates, or relative to the
// pivot for a rotated memo. An empty line gets no entry but still keeps its index in the count n
// that places the others.
std::vector<TPdfPageContent::TPlacedTextLine> TPdfPageContent::PlaceTextLines(TfrxCustomMemoView& memo,
                                                                              long double lineHeight)
{
    TfrxDrawText& layout = TfrxDrawText::Shared();
    const std::vector<TfrxLaidLine>& lines = layout.LaidLines();
    std::vector<TPlacedTextLine> placed;
    if (lines.empty())
        return placed;
    const int fontSize = memo.Font().Size();
    const long double cs = memo.CharSpacing * kScale;
    layout.SetSpacing(memo.LineSpacing, memo.CharSpacing, 0);
    const long double shadow = memo.Frame.DropShadow ? memo.Frame.ShadowWidth : 0;
    const long double wi = memo.Width() - shadow, hi = memo.Height() - shadow;
    const long double n = static_cast<long double>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].Text.empty())
            continue;
        const long double i = static_cast<long double>(k);
        // The paragraph gap indents the first line only.
        const long double pg = k == 0 ? memo.ParagraphGap : 0;
        // A right-aligned line moves right by one character spacing, in points.
        const long double shift = memo.HAlign == haRight ? cs : 0;
        const long double wl = layout.LineWidth(k);
        long double x, y;
        if (memo.Rotation <= 0) {
            const long double avail = wi - 2 * memo.GapX - pg;
            // The text starts 1.5 GapX in, plus the paragraph gap and a hundredth of the font
            // size. With left 10, GapX 2, size 10 and width 100, s0 is 13.1 and avail is 96, so a
            // 40-wide right-aligned line starts at 69.1.
            const long double s0 = memo.AbsLeft() + 1.5L * memo.GapX + pg + 0.01L * fontSize;
            x = memo.HAlign == haRight    ? ToPageX(s0 + avail - wl)
                : memo.HAlign == haCenter ? ToPageX(s0 + (avail - wl) / 2)
                                          : ToPageX(s0);
            // d is the top gap less a tenth of the font size. Top alignment puts line i i + 1
            // steps below d, bottom alignment ends the last line at d + v, and centring places the
            // n-step block in the middle of v. With top 20, GapY 1, size 10 and step 12, lines
            // fall at 32, 44 and so on.
            const long double d = memo.AbsTop() + memo.GapY - 0.1L * fontSize, v = hi - 2 * memo.GapY;
            y = memo.VAlign == vaBottom   ? ToPageY(d + v - (n - i - 1) * lineHeight)
                : memo.VAlign == vaCenter ? ToPageY(d + (v - n * lineHeight) / 2 + (i + 1) * lineHeight)
                                          : ToPageY(d + (i + 1) * lineHeight);
        } else {
            const bool up = Upright(memo.Rotation);
            const long double F = up ? hi : wi, G = up ? wi : hi;
            // Rotated lines are placed in points around the pivot: left-aligned lines start half
            // of F back, centred ones half their own width back, and right-aligned ones end half
            // of F forward.
            x = kScale * (memo.HAlign == haRight ? F / 2 - wl : memo.HAlign == haCenter ? -wl / 2 : -F / 2);
            y = 0.4L * fontSize - kScale * (memo.VAlign == vaBottom   ? G / 2 - (n - i - 1) * lineHeight
                                            : memo.VAlign == vaCenter ? (i + 1) * lineHeight - n * lineHeight / 2
                                                                      : (i + 1) * lineHeight - G / 2);
        }
        // The width is kept in points, for the fit check and for the underline and strike-out
        // rules.
        placed.push_back({k, x + shift, y, wl * kScale});
    }
    return placed;
}

bool TPdfPageContent::TextInside(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed,
                                 const TReportRect& clip) const
{
    // A memo with no text always fits, so it can still go the plain way.
    if (placed.empty())
        return true;
    const TResolvedFont& resolved = TfrxDrawText::Shared().MeasuringFont().Resolved();
    const TFontFace& face = TFontFace::Open(resolved.FilePath, resolved.FaceIndex);
    const long double size = memo.Font().Size();
    const long double ascent = size * face.AscentUnits() / face.UnitsPerEm();
    const long double descent = size * face.DescentUnits() / face.UnitsPerEm();
    // Glyphs may reach a little past their advances, slanted ones further.
    const long double slack = size * (memo.Font().Style().Has(fsItalic) ? 0.3L : 0.1L);
    // Page y grows upward, so top is the larger of the two y values, and a line fails when its
    // ascent rises above it or its descent drops below bottom.
    const long double left = ToPageX(clip.Left), right = ToPageX(clip.Left + clip.Width);
    const long double top = ToPageY(clip.Top), bottom = ToPageY(clip.Top + clip.Height);
    for (const TPlacedTextLine& line : placed)
        if (line.X - slack < left || line.X + line.Width + slack > right || line.Y + ascent > top ||
            line.Y - descent < bottom)
            return false;
    return true;
}

// Sets font and colour, then writes each line in its own BT/ET with underline or strike-out rules
// after it. Given a state, it skips operators that are already in effect and records the new ones.
void TPdfPageContent::WriteTextLines(TfrxCustomMemoView& memo, const std::vector<TPlacedTextLine>& placed,
                                     TPlainTextState* state)
{
    if (placed.empty())
        return;
    TfrxDrawText& layout = TfrxDrawText::Shared();
    const std::vector<TfrxLaidLine>& lines = layout.LaidLines();
    const TResolvedFont& face = layout.MeasuringFont().Resolved();
    TfrxPDFFont& font = FDocument.Font(face.FilePath, face.FaceIndex);
    const int fontSize = memo.Font().Size();
    const std::string fontText = font.ResourceName() + " " + std::to_string(fontSize) + " Tf";
    // A transparent font colour is written as black.
    const TColor color = memo.Font().Color() == clTransparent ? 0 : memo.Font().Color();
    const std::string colorText = FColor(color);
    if (!state || state->Font != fontText)
        Line(fontText);
    if (!state || state->Fill != colorText)
        Line(colorText + " rg");
    if (state) {
        state->Font = fontText;
        state->Fill = colorText;
    }
    const long double cs = memo.CharSpacing * kScale;
    // Tc only ever appears on the clipped path, since the plain path needs zero spacing, and there
    // Q drops it again.
    if (cs != 0)
        Line(N(cs) + " Tc");
    const TFontStyles style = memo.Font().Style();
    for (const TPlacedTextLine& p : placed) {
        // BT resets the text matrix, so each Td places its line at absolute coordinates in the
        // current space, the page or the rotated frame.
        Line("BT");
        Line(N(p.X) + " " + N(p.Y) + " Td");
        Line(font.GlyphString(lines[p.Index].Text, memo.RTLReading) + " Tj");
        Line("ET");
        // An underline sits 0.12 of the size below the baseline and a strike-out 0.28 above it,
        // each 0.08 of the size thick: at size 10 the underline is 1.2 below and 0.8 wide.
        for (auto [flag, rise] : {std::pair{fsUnderline, -0.12L}, std::pair{fsStrikeOut, 0.28L}}) {
            if (!style.Has(flag))
                continue;
            Line("[] 0 d");
            Line(colorText + " RG");
            Line(N(fontSize * 0.08L) + " w");
            Line(N(p.X) + " " + N(p.Y + rise * fontSize) + " m");
            Line(N(p.X + p.Width) + " " + N(p.Y + rise * fontSize) + " l");
            Line("S");
        }
    }
}

} // namespace orv
