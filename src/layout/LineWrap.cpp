/*
 * Wraps a paragraph in one pass over its units. ParagraphWalk tracks the current line's start, the
 * accumulated width used by earlier lines, the room left and the last blank where a break may
 * fall. When a unit overflows, Break chooses the blank, a hyphenated part of a word, a lone wide
 * character or a hard cut. EndLine then records the line and moves the width origin.
 */
#include "layout/LineWrap.h"

#include "layout/Hyphenation.h"
#include "layout/MeasuringFont.h"
#include "platform/Text.h"

namespace orv {

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

class ParagraphWalk {
public:
    ParagraphWalk(std::u16string_view text, const TfrxHTMLTags& tags, const std::vector<std::int64_t>& acc,
                  const TfrxWrapOptions& options)
        : FText(text), FTags(tags), FAcc(acc), FOptions(options), FLimit(options.FirstWidth)
    {
    }

    std::vector<TfrxLineSpan> Run()
    {
        std::size_t candidate = None;
        for (std::size_t i = 0; i < FText.size();) {
            // Blanks inside a no-wrap region are never remembered. A blank is remembered before
            // the fit test, so a blank that itself overflows still takes the break and is dropped.
            if (FText[i] == u' ' && !(FOptions.AllowTags && i < FTags.size() && FTags[i].NoWrap))
                candidate = i;
            // This is the width from the line's start through unit i. With 10 per unit, "ab cd"
            // with 35 of room breaks at the blank into "ab" and "cd".
            if (FAcc[i] - FConsumed <= FLimit) {
                ++i;
                continue;
            }
            i = Break(i, candidate);
            candidate = None;
        }
        if (FStart < FText.size())
            FLines.push_back({FStart, FText.size(), false});
        return std::move(FLines);
    }

private:
    // Ends the current line before unit i, which does not fit; gives where the next line starts.
    std::size_t Break(std::size_t i, std::size_t candidate)
    {
        // Requiring candidate > FStart stops a blank at the very start of a line from producing an
        // empty line.
        if (candidate != None && candidate > FStart) {
            if (FOptions.WordBreak) {
                const std::int64_t room = FLimit - (FAcc[candidate] - FConsumed);
                if (std::size_t k = Hyphenate(candidate + 1, room))
                    return EndLine(candidate + 1 + k, candidate + 1 + k, true);
            }
            return EndLine(candidate, candidate + 1, false);
        }
        // A single unit wider than the room is taken alone, together with its surrogate partner,
        // so every line advances.
        if (i == FStart) {
            std::size_t units = 1;
            CodePointAt(FText, i, units);
            return EndLine(i + units, i + units, false);
        }
        if (FOptions.WordBreak)
            if (std::size_t k = Hyphenate(FStart, FLimit))
                return EndLine(FStart + k, FStart + k, true);
        return EndLine(i, i, false);
    }

    // The letters of the word at start that go before a hyphen within room; 0 for none.
    std::size_t Hyphenate(std::size_t start, std::int64_t room) const
    {
        const std::u16string_view word = FText.substr(start, WordLength(FText.substr(start)));
        const std::int64_t before = start == 0 ? 0 : FAcc[start - 1];
        std::size_t fitting = 0;
        while (fitting < word.size() && FAcc[start + fitting] - before <= room)
            ++fitting;
        return HyphenationBreak(word, fitting);
    }

    // The blank a line breaks at belongs to neither line: the next line is
    // measured from where it starts.
    std::size_t EndLine(std::size_t end, std::size_t next, bool hyphen)
    {
        FLines.push_back({FStart, end, hyphen});
        FStart = next;
        FConsumed = next == 0 ? 0 : FAcc[next - 1];
        // Every line after the first measures against Width instead of FirstWidth.
        FLimit = FOptions.Width;
        return next;
    }

    std::u16string_view FText;
    const TfrxHTMLTags& FTags;
    const std::vector<std::int64_t>& FAcc;
    const TfrxWrapOptions& FOptions;
    std::int64_t FLimit;
    std::int64_t FConsumed = 0;
    std::size_t FStart = 0;
    std::vector<TfrxLineSpan> FLines;
};

} // namespace

std::vector<TfrxLineSpan> WrapParagraph(std::u16string_view text, const TfrxHTMLTags& tags,
                                        const std::vector<std::int64_t>& accumulated, const TfrxWrapOptions& options)
{
    // A paragraph that is shorter than two units, unwrapped, or narrower than the first line's
    // room becomes one line without a walk.
    if (text.size() < 2 || !options.WordWrap || accumulated.empty() || accumulated.back() < options.FirstWidth)
        return {{0, text.size(), false}};
    return ParagraphWalk(text, tags, accumulated, options).Run();
}

} // namespace orv
