#include "layout/MeasuringFont.h"

namespace orv {

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

std::size_t SlotIndex(TFontStyles style)
{
    return (style.Has(fsBold) ? 1u : 0u) + (style.Has(fsItalic) ? 2u : 0u);
}

} // namespace

char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return text[i];
}

std::size_t CodePointCount(std::u16string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0, units = 0; i < text.size(); i += units, ++count)
        CodePointAt(text, i, units);
    return count;
}

void TfrxMeasuringFont::Use(const std::string& family, TFontStyles style, int pixelSize)
{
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
        if (i < tags.size() && (i == 0 || !tags[i].SameAsPrevious))
            metrics = &Metrics(tags[i].FontStyle);
        advances[i] = metrics->Advance(ch);
    }
}

} // namespace orv
