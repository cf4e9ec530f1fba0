/*
 * Reads the tags of a memo paragraph and keeps the format state they set. Expand walks the
 * paragraph and hands each '<' to ApplyTag, which matches the fixed table from Actions; the colour
 * tag is sent on to ApplyFontColor. Each unit that is kept is stamped with Current(). The state
 * stays between Expand calls until Reset brings back the memo font, so a tag left open carries
 * into the next paragraph. RestoringTags works the other way: it writes the tags that rebuild a
 * format from the defaults.
 */
#include "layout/HtmlTags.h"

#include "platform/ColorNames.h"

#include <array>
#include <cmath>

namespace orv {

namespace {

using Self = TfrxHTMLTagsList;

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Whether text begins with tag (in lower case), ignoring letter case.
bool StartsWithTag(std::u16string_view text, std::u16string_view tag)
{
    if (text.size() < tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (Lower(text[i]) != tag[i])
            return false;
    return true;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = Lower(c);
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

bool IsNameChar(char16_t c)
{
    c = Lower(c);
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// The byte at shift 0 is written first, then 8, then 16. This reverses ApplyFontColor, which puts
// the first hex pair in the low byte, so a colour read from #FF8000 is written back as #FF8000 as
// long as ColorToRGB leaves it unchanged.
std::u16string ColorTag(TColor color)
{
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    std::u16string tag = u"<font color=\"#";
    for (int shift : {0, 8, 16}) {
        const unsigned byte = (rgb >> shift) & 0xFFu;
        tag += static_cast<char16_t>(HexDigits[byte >> 4]);
        tag += static_cast<char16_t>(HexDigits[byte & 15]);
    }
    return tag + u"\">";
}

} // namespace

// What a plain tag does to the state; the colour tag is read separately.
struct TfrxHTMLTagsList::TagAction {
    std::u16string_view Text;
    void (*Apply)(Self& state);
};

// A single table is built on first use. Every entry but the last ends in '>', so no entry is a
// prefix of another and the first match in ApplyTag is the only one. The colour entry has no
// action because its length depends on its value.
const std::array<Self::TagAction, 16>& Self::Actions()
{
    static const std::array<TagAction, 16> actions = {{
        {u"<b>", [](Self& s) { s.FStyle.Include(fsBold); }},
        {u"</b>", [](Self& s) { s.FStyle.Exclude(fsBold); }},
        {u"<i>", [](Self& s) { s.FStyle.Include(fsItalic); }},
        {u"</i>", [](Self& s) { s.FStyle.Exclude(fsItalic); }},
        {u"<u>", [](Self& s) { s.FStyle.Include(fsUnderline); }},
        {u"</u>", [](Self& s) { s.FStyle.Exclude(fsUnderline); }},
        {u"<strike>", [](Self& s) { s.FStyle.Include(fsStrikeOut); }},
        {u"</strike>", [](Self& s) { s.FStyle.Exclude(fsStrikeOut); }},
        {u"<sub>", [](Self& s) { s.SetScript(ssSubscript, 1); }},
        {u"<sup>", [](Self& s) { s.SetScript(ssSuperscript, 0); }},
        {u"</sub>", [](Self& s) { s.SetScript(ssNormal, 0); }},
        {u"</sup>", [](Self& s) { s.SetScript(ssNormal, 0); }},
        {u"<nowrap>", [](Self& s) { s.FNoWrap = true; }},
        {u"</nowrap>", [](Self& s) { s.FNoWrap = false; }},
        {u"</font>", [](Self& s) { s.FColor = s.FDefaultColor; }},
        {u"<font color=", nullptr}, // read by ApplyFontColor
    }};
    return actions;
}

void TfrxHTMLTagsList::Reset(TColor color, int size, TFontStyles style)
{
    FDefaultColor = FColor = color;
    FDefaultSize = FSize = size;
    FDefaultStyle = FStyle = style;
    FBaselineShift = 0;
    FNoWrap = false;
    FScriptPos = ssNormal;
    FPosition = 1;
}

// Sub and sup both shrink the size to the default divided by 1.5, rounded to nearest: 10 points
// gives 7, and 9 gives 6. Either closing tag returns to normal, whichever was open.
void TfrxHTMLTagsList::SetScript(TfrxScriptPosition position, int baselineShift)
{
    FScriptPos = position;
    FBaselineShift = baselineShift;
    FSize = position == ssNormal ? FDefaultSize : static_cast<int>(std::nearbyint(FDefaultSize / 1.5));
}

TfrxHTMLTag TfrxHTMLTagsList::Current() const
{
    TfrxHTMLTag tag;
    tag.CharPos = FPosition;
    tag.FontSize = FSize;
    tag.BaselineShift = FBaselineShift;
    tag.FontStyle = FStyle;
    tag.FontColor = FColor;
    tag.Reduced = FSize != FDefaultSize;
    tag.NoWrap = FNoWrap;
    tag.ScriptPos = FScriptPos;
    return tag;
}

// The first table entry that the text starts with is applied. A '<' that starts no known tag gives
// 0, and Expand keeps it as text.
std::size_t TfrxHTMLTagsList::ApplyTag(std::u16string_view text)
{
    for (const TagAction& action : Actions()) {
        if (!StartsWithTag(text, action.Text))
            continue;
        if (action.Apply == nullptr)
            return ApplyFontColor(text);
        action.Apply(*this);
        return action.Text.size();
    }
    return 0;
}

// <font color="#RRGGBB"> or <font color=name>, name a platform colour
// without its "cl"; any other value leaves the text as it is.
std::size_t TfrxHTMLTagsList::ApplyFontColor(std::u16string_view text)
{
    constexpr std::size_t start = std::u16string_view(u"<font color=").size();
    std::u16string_view value = text.substr(start);
    // The quoted form is exactly 10 units: a quote, '#', six hex digits, a quote and '>'. So <font
    // color="#FF8000"> is 22 units in all.
    if (value.size() >= 10 && value.substr(0, 2) == u"\"#" && value.substr(8, 2) == u"\">") {
        std::uint32_t rgb = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            const int digit = HexDigit(value[2 + i]);
            if (digit < 0)
                return 0;
            // The digits build 0xRRGGBB, and the next line swaps the outer bytes: FF8000 becomes
            // 0x0080FF.
            rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
        }
        FColor = static_cast<TColor>((rgb >> 16) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
        return start + 10;
    }
    std::size_t length = 0;
    while (length < value.size() && IsNameChar(value[length]))
        ++length;
    if (length == 0 || length == value.size() || value[length] != u'>')
        return 0;
    // The name gets the "cl" prefix for ColorByName, so <font color=red> looks up clred and
    // consumes 16 units.
    std::string name = "cl";
    for (char16_t c : value.substr(0, length))
        name += static_cast<char>(c);
    TColor color = 0;
    if (!ColorByName(name, color))
        return 0;
    FColor = color;
    return start + length + 1;
}

// Each source unit, whether tag or text, advances FPosition, so CharPos maps each kept unit back
// to the source. Starting from position 1, a<b>c gives "ac" with CharPos 1 and 5.
std::u16string TfrxHTMLTagsList::Expand(std::u16string_view paragraph, TfrxHTMLTags& tags)
{
    std::u16string text;
    text.reserve(paragraph.size());
    tags.clear();
    tags.reserve(paragraph.size());
    for (std::size_t i = 0; i < paragraph.size();) {
        if (AllowTags && paragraph[i] == u'<') {
            if (const std::size_t length = ApplyTag(paragraph.substr(i))) {
                i += length;
                FPosition += static_cast<int>(length);
                continue;
            }
        }
        TfrxHTMLTag tag = Current();
        // With tags off, every unit after the first counts as the same format, so measuring
        // switches style only at index 0.
        tag.SameAsPrevious = !tags.empty() && (!AllowTags || tag.SameFormat(tags.back()));
        tags.push_back(tag);
        text += paragraph[i];
        ++i;
        ++FPosition;
    }
    return text;
}

// Only differences from the defaults are emitted. With a bold default, an italic non-bold format
// gives <i></b>.
std::u16string TfrxHTMLTagsList::RestoringTags(const TfrxHTMLTag& format) const
{
    std::u16string tags;
    if (format.FontColor != FDefaultColor)
        tags += ColorTag(format.FontColor);
    static constexpr std::array<std::pair<TFontStyle, std::u16string_view>, 4> styles = {
        {{fsUnderline, u"u"}, {fsItalic, u"i"}, {fsBold, u"b"}, {fsStrikeOut, u"strike"}}};
    for (const auto& [style, name] : styles) {
        const bool wanted = format.FontStyle.Has(style);
        if (wanted != FDefaultStyle.Has(style))
            tags += (wanted ? u"<" : u"</") + std::u16string(name) + u">";
    }
    if (format.ScriptPos == ssSubscript)
        tags += u"<sub>";
    else if (format.ScriptPos == ssSuperscript)
        tags += u"<sup>";
    return tags;
}

} // namespace orv
