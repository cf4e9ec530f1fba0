// The small set of HTML tags a memo may carry in its text: expanding a
// paragraph removes the tags and gives every remaining character its format
// (style, colour, size, script position, no-wrap), keeping the tag state
// from one paragraph to the next.
#pragma once

#include "model/Font.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum TfrxScriptPosition { ssNormal, ssSubscript, ssSuperscript };

// The format of one character.
struct TfrxHTMLTag {
    int CharPos = 0;       // 1-based position of the character in the laid-out source text
    int FontSize = 0;      // points
    int BaselineShift = 0; // 1: subscript
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool SameAsPrevious = false;
    bool Reduced = false; // FontSize differs from the memo's
    bool NoWrap = false;
    TfrxScriptPosition ScriptPos = ssNormal;

    bool SameFormat(const TfrxHTMLTag& other) const
    {
        return FontStyle == other.FontStyle && FontColor == other.FontColor && FontSize == other.FontSize &&
               BaselineShift == other.BaselineShift && NoWrap == other.NoWrap;
    }
};

// The formats of one line, one per UTF-16 unit.
using TfrxHTMLTags = std::vector<TfrxHTMLTag>;

class TfrxHTMLTagsList {
public:
    // Back to the memo font's colour, size and style at position 1.
    void Reset(TColor color, int size, TFontStyles style);

    // Removes the known tags from the paragraph (when AllowTags), applies
    // them, and gives the text left with one format per unit in Tags. The
    // running position moves past the paragraph, tags included.
    std::u16string Expand(std::u16string_view paragraph, TfrxHTMLTags& tags);
    // Moves the running position past a line break.
    void SkipLineBreak() { FPosition += 2; }
    int Position() const { return FPosition; }
    // The format a character would get at the running position.
    TfrxHTMLTag Current() const;

    // The tags that set the format of a character again from the memo
    // font's: colour outermost, then underline, italic, bold, strike-out and
    // the script position.
    std::u16string RestoringTags(const TfrxHTMLTag& format) const;

    bool AllowTags = true;

private:
    struct TagAction;
    static const std::array<TagAction, 16>& Actions();
    void SetScript(TfrxScriptPosition position, int baselineShift);
    // The length of a known tag at the start of text, applied; 0 for none.
    std::size_t ApplyTag(std::u16string_view text);
    std::size_t ApplyFontColor(std::u16string_view text);

    TColor FDefaultColor = 0;
    int FDefaultSize = 10;
    TFontStyles FDefaultStyle;
    TColor FColor = 0;
    int FSize = 10;
    TFontStyles FStyle;
    int FBaselineShift = 0;
    bool FNoWrap = false;
    TfrxScriptPosition FScriptPos = ssNormal;
    int FPosition = 1;
};

} // namespace orv
