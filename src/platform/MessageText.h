// Fills the templates of the message tables: each "%s" or "%d" takes the
// next argument as text, numbers in decimal without any locale. A directive
// without an argument left stays as it is. Display formatting, with widths,
// precisions and the locale's conventions, is Format (StringFormat.h).
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orv {

// One argument of a message: a text or an integer.
class TMessageArg {
public:
    TMessageArg(std::string_view text) : FText(text) {}
    TMessageArg(const char* text) : FText(text) {}
    TMessageArg(const std::string& text) : FText(text) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TMessageArg(T value) : FText(std::to_string(value)) {}

    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

std::string FormatMessage(std::string_view messageTemplate, std::initializer_list<TMessageArg> args);

// The most characters of a quoted text (an expression, a name) that a
// message repeats: a message names what failed, it does not copy it.
inline constexpr std::size_t kMaxQuotedLength = 200;
// The text itself when it is short enough, else its first kMaxQuotedLength
// characters followed by an ellipsis (Windows-1252).
std::string QuotedExcerpt(std::string_view text);

} // namespace orv
