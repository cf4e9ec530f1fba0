// The font that text is measured with: a family at one pixel size, in the
// bold and italic combinations that formatted characters ask for, and the
// advances of a run of formatted UTF-16 text in it.
#pragma once

#include "layout/HtmlTags.h"
#include "platform/FontMetrics.h"
#include "platform/FontResolver.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TfrxMeasuringFont {
public:
    // Selects the family, the memo font's own style and the em height in
    // pixels; faces are resolved when first asked for.
    void Use(const std::string& family, TFontStyles style, int pixelSize);

    // The metrics for a character of that style; underline and strike-out do
    // not change advances.
    const TFontMetrics& Metrics(TFontStyles style) const;
    // The metrics of the memo font's own style.
    const TFontMetrics& Metrics() const { return Metrics(FStyle); }
    // Where the memo font's own style was found.
    const TResolvedFont& Resolved() const;
    const std::string& Family() const { return FFamily; }
    int PixelSize() const { return FPixelSize; }

    // The advance of every unit of text in its format's style, rounded per
    // glyph; the second unit of a surrogate pair gets 0, so a pair is
    // measured, and never split, as one character. Formats missing from
    // tags count as the memo font's own.
    void Advances(std::u16string_view text, const TfrxHTMLTags& tags, std::vector<int>& advances) const;

private:
    struct Slot {
        const TFontMetrics* Metrics = nullptr;
        TResolvedFont Resolved;
    };
    const Slot& SlotOf(TFontStyles style) const;

    std::string FFamily;
    TFontStyles FStyle;
    int FPixelSize = 0;
    mutable std::array<Slot, 4> FSlots; // by bold + 2 × italic
};

} // namespace orv
