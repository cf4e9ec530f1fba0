// Syllable breaks of Russian words, for memos that may break words with a
// hyphen at the end of a line.
#pragma once

#include <cstddef>
#include <string_view>

namespace orv {

// The length of the word at the start of text: up to its first blank, full
// stop, comma, hyphen or semicolon.
std::size_t WordLength(std::u16string_view text);

// The number of letters before the break chosen in word: the largest
// syllable break k that is smaller than fitting, so that k letters and a
// hyphen fit where fitting letters do. 0 when the word has none.
std::size_t HyphenationBreak(std::u16string_view word, std::size_t fitting);

} // namespace orv
