/*
 * Picks a hyphenation point in a Russian word. HyphenationBreak upper-cases a copy and tries
 * breaks from the rightmost allowed position leftwards, checking each one with IsBreak against
 * letter classes and minimum part lengths.
 */
#include "layout/Hyphenation.h"

#include <string>

namespace orv {

namespace {

constexpr std::u16string_view WordEnds = u" .,-;";
constexpr std::u16string_view Vowels = u"АЕЁИОУЫЭЮЯ";
constexpr std::u16string_view Consonants = u"БВГДЖЗЙКЛМНПРСТФХЦЧШЩЬЪ";
constexpr std::u16string_view Signs = u"ЬЪ";
constexpr char16_t ShortI = u'Й';
// The shortest word that is ever hyphenated, and the shortest part it leaves.
constexpr std::size_t MinWordLength = 4;
constexpr std::size_t MinPartLength = 2;

// Only Cyrillic а..я and ё are raised, so the letter sets need a single case; anything else stays
// as it is.
char16_t Upper(char16_t c)
{
    if (c >= u'а' && c <= u'я')
        return static_cast<char16_t>(c - 0x20);
    return c == u'ё' ? u'Ё' : c;
}

bool In(std::u16string_view set, char16_t c)
{
    return set.find(c) != std::u16string_view::npos;
}

bool HasVowel(std::u16string_view letters)
{
    for (char16_t c : letters)
        if (In(Vowels, c))
            return true;
    return false;
}

// Whether a break after the letter at index k (0-based) follows the syllable rules.
bool IsBreak(const std::u16string& w, std::size_t k)
{
    // After a consonant, a break needs a following letter that is neither a vowel nor a sign.
    // After a vowel, a break is barred before Й or before a doubled consonant followed by a vowel,
    // so КАССА breaks as КАС-СА and not КА-ССА.
    const char16_t here = w[k];
    const char16_t next = w[k + 1];
    bool rule = false;
    if (In(Consonants, here))
        rule = !In(Vowels, next) && !In(Signs, next);
    else if (In(Vowels, here)) {
        const bool doubled = k + 3 < w.size() && In(Consonants, next) && w[k + 2] == next && In(Vowels, w[k + 3]);
        rule = next != ShortI && !doubled;
    }
    const std::size_t head = k + 1;
    return rule && head >= MinPartLength && w.size() - head >= MinPartLength &&
           HasVowel(std::u16string_view(w).substr(0, head)) && HasVowel(std::u16string_view(w).substr(head));
}

} // namespace

std::size_t WordLength(std::u16string_view text)
{
    const std::size_t end = text.find_first_of(WordEnds);
    return end == std::u16string_view::npos ? text.size() : end;
}

std::size_t HyphenationBreak(std::u16string_view word, std::size_t fitting)
{
    if (word.size() < MinWordLength)
        return 0;
    std::u16string upper(word);
    for (char16_t& c : upper)
        c = Upper(c);
    // k runs from min(fitting, size) - 1 down to 1. For МОЛОКО, fitting 5 gives 4 (МОЛО-КО) and
    // fitting 4 gives 2 (МО-ЛОКО).
    for (std::size_t k = std::min(fitting, upper.size()); k-- > 1;)
        if (IsBreak(upper, k - 1))
            return k;
    return 0;
}

} // namespace orv
