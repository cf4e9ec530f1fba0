#include "pdf/GlyphClosure.h"

#include "pdf/TrueTypeLimits.h"
#include "pdf/TrueTypeMessages.h"
#include "platform/StringFormat.h"

namespace orv {

namespace {

// A depth-first walk over component references that marks every glyph it
// reaches; the glyphs on the current path are Open, so that a reference back
// to one of them is a loop.
class ClosureWalk {
public:
    explicit ClosureWalk(const TrueTypeFont& font) : FFont(font), FMarks(font.NumGlyphs(), Mark::None) {}

    void Visit(std::uint16_t root)
    {
        if (FMarks[root] != Mark::None)
            return;
        Open(root);
        while (!FPath.empty()) {
            Frame& top = FPath.back();
            if (top.Next == top.Components.size()) {
                FMarks[top.Glyph] = Mark::Done;
                FPath.pop_back();
                continue;
            }
            const std::uint16_t component = top.Components[top.Next++];
            if (component >= FFont.NumGlyphs())
                ThrowFontError(
                    Format(ttfmsg::MissingComponent, {std::to_string(top.Glyph), std::to_string(component)}));
            if (FMarks[component] == Mark::Open)
                ThrowFontError(Format(ttfmsg::CompositeLoop, {std::to_string(component)}));
            if (FMarks[component] == Mark::None)
                Open(component);
        }
    }

    std::vector<std::uint16_t> Glyphs() const
    {
        std::vector<std::uint16_t> glyphs;
        for (std::size_t g = 0; g < FMarks.size(); ++g)
            if (FMarks[g] == Mark::Done)
                glyphs.push_back(std::uint16_t(g));
        return glyphs;
    }

private:
    enum class Mark : std::uint8_t { None, Open, Done };
    struct Frame {
        std::uint16_t Glyph;
        std::vector<std::uint16_t> Components;
        std::size_t Next = 0;
    };

    // Simple glyphs are done at once; only composites go on the path, so its
    // length is the nesting depth.
    void Open(std::uint16_t glyph)
    {
        std::vector<std::uint16_t> components = ttf::glyf::Components(FFont.Glyph(glyph), glyph);
        if (components.empty()) {
            FMarks[glyph] = Mark::Done;
            return;
        }
        if (FPath.size() >= std::size_t{kMaxCompositeDepth})
            ThrowFontError(Format(ttfmsg::CompositeTooDeep, {std::to_string(kMaxCompositeDepth)}));
        FMarks[glyph] = Mark::Open;
        FPath.push_back({glyph, std::move(components)});
    }

    const TrueTypeFont& FFont;
    std::vector<Mark> FMarks;
    std::vector<Frame> FPath;
};

} // namespace

std::vector<std::uint16_t> CloseGlyphSet(const TrueTypeFont& font, std::span<const std::uint16_t> glyphs)
{
    ClosureWalk walk(font);
    walk.Visit(0);
    for (std::uint16_t g : glyphs)
        if (g < font.NumGlyphs())
            walk.Visit(g);
    return walk.Glyphs();
}

} // namespace orv
