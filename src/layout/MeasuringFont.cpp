/*
 * Caches up to four faces for a family at one pixel size, one for each bold/italic combination.
 * SlotOf opens them lazily through mutable slots, so const lookups can fill them. Use empties the
 * cache when the family, style or size changes.
 */
#include "layout/MeasuringFont.h"

#include "platform/Text.h"

namespace orv {

namespace {

std::size_t SlotIndex(TFontStyles style)
{
    return (style.Has(fsBold) ? 1u : 0u) + (style.Has(fsItalic) ? 2u : 0u);
}

} // namespace

void TfrxMeasuringFont::Use(const std::string& family, TFontStyles style, int pixelSize)
{
    // Returns early only when nothing changed and the slot for its own style is loaded. Otherwise
    // all slots are dropped, since each depends on family and size.
    if (family == FFamily && style == FStyle && pixelSize == FPixelSize && FSlots[SlotIndex(style)].Metrics)
        return;
    FFamily = family;
    FStyle = style;
    FPixelSize = pixelSize;
    FSlots = {};
    SlotOf(style);
}

const TfrxMeasuringFont::Slot& TfrxMeasuringFont::SlotOf(TFontStyles style) const
{
    Slot& slot = FSlots[SlotIndex(style)];
    if (slot.Metrics == nullptr) {
        slot.Resolved = ResolveFont(FFamily, style.Has(fsBold), style.Has(fsItalic));
        const TFontFace& face = TFontFace::Open(slot.Resolved.FilePath, slot.Resolved.FaceIndex);
        slot.Metrics = &TFontMetrics::Of(face, FPixelSize);
    }
    return slot;
}

const TFontMetrics& TfrxMeasuringFont::Metrics(TFontStyles style) const
{
    return *SlotOf(style).Metrics;
}

const TResolvedFont& TfrxMeasuringFont::Resolved() const
{
    return SlotOf(FStyle).Resolved;
}

void TfrxMeasuringFont::Advances(std::u16string_view text, const TfrxHTMLTags& tags, std::vector<int>& advances) const
{
    advances.assign(text.size(), 0);
    const TFontMetrics* metrics = &Metrics();
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
        const char32_t ch = CodePointAt(text, i, units);
        // Metrics change only where a unit's format differs from the one before. i steps by whole
        // code points, so the second unit of a pair keeps 0.
        if (i < tags.size() && (i == 0 || !tags[i].SameAsPrevious))
            metrics = &Metrics(tags[i].FontStyle);
        advances[i] = metrics->Advance(ch);
    }
}

} // namespace orv
