/*
 * Formats a floating-point value through a picture such as "#,##0.00;(#,##0.00);nil", with up to
 * three sections for positive, negative and zero values. FormatFloat picks a section and
 * ParsePicture turns it into a token list with placeholder counts. DigitsFor then rounds the value
 * through TDecimal into the integer, fraction and exponent digits that picture can show. Render
 * walks the tokens to lay those digits out with the separators of the given settings. Empty
 * pictures, non-finite values, an empty chosen section and fixed results with too many integer
 * digits go to FloatToStr instead.
 */
#include "platform/FloatPicture.h"

#include "platform/DecimalDigits.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {
namespace {

constexpr std::size_t kMaxSections = 3;
// Caps how many exponent digits a picture can demand; zeros past this are still consumed but add
// no padding.
constexpr int kMaxExponentDigits = 4;

enum class TokenKind { Literal, IntegerDigit, Point, FractionDigit, Exponent };

struct Token {
    TokenKind kind;
    std::string text; // the literal, or the exponent letter
};

// The parsed form of one section: tokens in picture order, plus the counts that rounding and
// trimming read. minIntegerDigits counts the places from the first '0' in front of the point
// onward, and minFractionDigits the places up to the last '0' behind it.
struct Picture {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    int minFractionDigits = 0;
    bool grouping = false;
    bool scientific = false;
    bool exponentAlwaysSigned = false;
    int minExponentDigits = 0;
};

// The digits a picture shows, already rounded and trimmed to its placeholders.
struct PictureDigits {
    std::string integer;
    std::string fraction;
    int exponent = 0;
    bool zero = false;
};

// Returns the index of the next quote of the same kind as the one at open, or the text's size when
// it is never closed.
std::size_t QuoteEnd(std::string_view text, std::size_t open)
{
    return std::min(text.find(text[open], open + 1), text.size());
}

// Sections past the third are ignored.
std::vector<std::string_view> SplitSections(std::string_view picture)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    // i runs up to and including the size, so the last section, which has no ';' after it, is
    // pushed at i == size.
    for (std::size_t i = 0; i <= picture.size() && sections.size() < kMaxSections; ++i) {
        if (i == picture.size() || picture[i] == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        } else if (picture[i] == '\'' || picture[i] == '"') {
            // Jumping to the closing quote keeps a ';' inside quotes from splitting; clamping to
            // size - 1 lets ++i still reach size and push the final section.
            i = std::min(QuoteEnd(picture, i), picture.size() - 1); // an open quote runs to the end
        }
    }
    return sections;
}

void AddLiteral(Picture& p, std::string_view text)
{
    if (!p.tokens.empty() && p.tokens.back().kind == TokenKind::Literal)
        p.tokens.back().text += text;
    else
        p.tokens.push_back({TokenKind::Literal, std::string(text)});
}

// Reads "E+000" at i; returns the index of its last character.
std::size_t ParseExponent(Picture& p, std::string_view section, std::size_t i)
{
    p.scientific = true;
    // Callers only get here when a '+' or '-' follows the letter, so section[i + 1] exists; with
    // '-', only negative exponents show a sign.
    p.exponentAlwaysSigned = section[i + 1] == '+';
    p.tokens.push_back({TokenKind::Exponent, std::string(1, section[i])});
    std::size_t last = i + 1;
    // Every '0' after the sign is consumed: "E+000" returns i + 4 and sets minExponentDigits to 3.
    for (; last + 1 < section.size() && section[last + 1] == '0'; ++last) {
        p.minExponentDigits = std::min(p.minExponentDigits + 1, kMaxExponentDigits);
    }
    return last;
}

void AddPlaceholder(Picture& p, char c, bool afterPoint, int& firstIntegerZero)
{
    if (afterPoint) {
        ++p.fractionPlaceholders;
        // Each '0' behind the point raises the minimum to its own place, so "0.0#0#" keeps at
        // least 3 decimals and "0.#0" keeps at least 2.
        if (c == '0')
            p.minFractionDigits = p.fractionPlaceholders;
        p.tokens.push_back({TokenKind::FractionDigit, {}});
    } else {
        // Only the first '0' in front of the point is remembered; the end of ParsePicture turns it
        // into minIntegerDigits.
        if (c == '0' && firstIntegerZero < 0)
            firstIntegerZero = p.integerPlaceholders;
        ++p.integerPlaceholders;
        p.tokens.push_back({TokenKind::IntegerDigit, {}});
    }
}

Picture ParsePicture(std::string_view section)
{
    Picture p;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        const bool exponentFollows = i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-');
        if (c == '\'' || c == '"') {
            const std::size_t end = QuoteEnd(section, i);
            AddLiteral(p, section.substr(i + 1, end - i - 1));
            i = end;
        } else if ((c == '0' || c == '#') && !p.scientific) {
            AddPlaceholder(p, c, afterPoint, firstIntegerZero);
        } else if (c == '.' && !p.scientific) {
            // A second '.' is swallowed: it adds neither a token nor a literal.
            if (!afterPoint)
                p.tokens.push_back({TokenKind::Point, {}});
            afterPoint = true;
        } else if (c == ',' && !p.scientific) {
            // A ',' anywhere before the exponent only switches grouping on; its position does not
            // set the group size, which Render always takes as three.
            p.grouping = true;
        } else if ((c == 'E' || c == 'e') && exponentFollows && !p.scientific) {
            i = ParseExponent(p, section, i);
        } else {
            AddLiteral(p, std::string_view(&section[i], 1));
        }
    }
    // "#,##0" has 4 placeholders with the first '0' at place 3, giving 1; "###" gives 0, so a
    // value below 1 shows no integer digits.
    p.minIntegerDigits = firstIntegerZero < 0 ? 0 : p.integerPlaceholders - firstIntegerZero;
    return p;
}

// Leading zeros down to the '0' placeholders in front of the point, trailing
// decimal zeros down to the last '0' placeholder behind it.
void TrimDigits(PictureDigits& digits, const Picture& p)
{
    std::string& integer = digits.integer;
    std::size_t leading = 0;
    while (leading < integer.size() && integer[leading] == '0')
        ++leading;
    const int kept = static_cast<int>(integer.size() - leading);
    // For example, 0.5 under "00.0" arrives with integer "" and is padded to "00".
    if (kept >= p.minIntegerDigits)
        integer.erase(0, leading);
    else
        integer = std::string(p.minIntegerDigits - kept, '0') + integer.substr(leading);
    std::string& fraction = digits.fraction;
    // Trailing zeros beyond the minimum are dropped, so under "0.##" the value 2.5 shows "2.5" and
    // 2 shows "2".
    while (static_cast<int>(fraction.size()) > p.minFractionDigits && fraction.back() == '0')
        fraction.pop_back();
}

PictureDigits FixedDigits(const Picture& p, long double value)
{
    TDecimal number = ToDecimal(value);
    // Rounds at the picture's last decimal place, half away from zero, so 2.675 under "0.00" gives
    // 2.68. Zero is judged after rounding, so 0.004 under "0.00" counts as zero.
    RoundToDecimals(number, p.fractionPlaceholders);
    PictureDigits digits{number.IntegerDigits(), number.FractionDigits(p.fractionPlaceholders), 0, number.IsZero()};
    TrimDigits(digits, p);
    return digits;
}

PictureDigits ScientificDigits(const Picture& p, long double value)
{
    TDecimal number = ToDecimal(value);
    // All placeholders count as significant digits, clamped to 1..15: "0.00E+00" keeps 3.
    RoundToSignificant(number, std::clamp(p.integerPlaceholders + p.fractionPlaceholders, 1, kMaxSignificantDigits));
    PictureDigits digits;
    digits.zero = number.IsZero();
    // Subtracting the integer placeholders puts that many digits in front of the point. For
    // example, 1234.5 under "0.00E+00" rounds to digits "123" with Exponent 4, giving integer "1",
    // fraction "23", exponent 3 and the text 1.23E+03; under "00.0E+0" it becomes 12.3E+2.
    digits.exponent = digits.zero ? 0 : number.Exponent - p.integerPlaceholders;
    for (int i = 0; i < p.integerPlaceholders; ++i)
        digits.integer += number.DigitAt(i);
    for (int i = 0; i < p.fractionPlaceholders; ++i)
        digits.fraction += number.DigitAt(p.integerPlaceholders + i);
    TrimDigits(digits, p);
    return digits;
}

PictureDigits DigitsFor(const Picture& p, long double value)
{
    return p.scientific ? ScientificDigits(p, value) : FixedDigits(p, value);
}

std::string ExponentText(const Picture& p, const std::string& letter, int exponent)
{
    std::string out = letter;
    // Without '+' in the picture, a non-negative exponent gets no sign; the magnitude is padded
    // with zeros to minExponentDigits, so -5 under "E+000" gives "E-005".
    if (exponent < 0)
        out += '-';
    else if (p.exponentAlwaysSigned)
        out += '+';
    std::string magnitude = std::to_string(std::abs(exponent));
    if (static_cast<int>(magnitude.size()) < p.minExponentDigits)
        magnitude.insert(0, p.minExponentDigits - magnitude.size(), '0');
    return out + magnitude;
}

std::string Render(const Picture& p, const PictureDigits& digits, const TFormatSettings& fs)
{
    std::string out;
    const int n = static_cast<int>(digits.integer.size());
    // excess counts the integer digits beyond the placeholders: the first integer placeholder
    // prints all the extra ones, and when excess is negative the leading placeholders print
    // nothing.
    const int excess = n - p.integerPlaceholders;
    const bool grouping = p.grouping && fs.ThousandSeparator != '\0';
    auto emitIntegerDigits = [&](int from, int to) {
        for (int i = std::max(from, 0); i <= to; ++i) {
            // A separator goes before each digit that has a multiple of three digits after it;
            // with n = 7 that is before indices 1 and 4, giving "1,234,567" even across several
            // placeholder tokens.
            if (grouping && i > 0 && (n - i) % 3 == 0)
                out += fs.ThousandSeparator;
            out += digits.integer[i];
        }
    };
    int integerIndex = 0;
    std::size_t fractionIndex = 0;
    for (const Token& token : p.tokens) {
        switch (token.kind) {
        case TokenKind::Literal:
            out += token.text;
            break;
        case TokenKind::IntegerDigit:
            // With "5" under "#,##0", excess is -3: the first three placeholders get empty ranges
            // and the fourth prints '5'.
            emitIntegerDigits(integerIndex == 0 ? 0 : integerIndex + excess, integerIndex + excess);
            ++integerIndex;
            break;
        case TokenKind::Point:
            // With no placeholder in front of the point, the integer digits come out here, so 12.5
            // under ".0" still shows "12.5".
            if (p.integerPlaceholders == 0)
                emitIntegerDigits(0, n - 1);
            // The separator appears only when digits follow it, so 3 under "0.##" shows "3" with
            // no trailing separator.
            if (!digits.fraction.empty())
                out += fs.DecimalSeparator;
            break;
        case TokenKind::FractionDigit:
            // Fraction placeholders whose digits were trimmed print nothing.
            if (fractionIndex < digits.fraction.size())
                out += digits.fraction[fractionIndex];
            ++fractionIndex;
            break;
        case TokenKind::Exponent:
            out += ExponentText(p, token.text, digits.exponent);
            break;
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(std::string_view picture, long double value)
{
    return FormatFloat(picture, value, ProcessFormatSettings());
}

std::string FormatFloat(std::string_view picture, long double value, const TFormatSettings& fs)
{
    if (picture.empty() || !std::isfinite(value))
        return FloatToStr(value, fs);
    const std::vector<std::string_view> sections = SplitSections(picture);
    auto sectionFor = [&](std::size_t wanted) {
        // A missing or empty negative or zero section falls back to the first section.
        return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0;
    };
    std::size_t chosen = sectionFor(value > 0 ? 0 : value < 0 ? 1 : 2);
    // Only the first section can still be empty here, as in a picture that starts with ';'.
    if (sections[chosen].empty())
        return FloatToStr(value, fs);
    Picture p = ParsePicture(sections[chosen]);
    PictureDigits digits = DigitsFor(p, value);
    // A nonzero value that rounds to zero is shown by the zero section (or the first) and
    // formatted as 0, so -0.001 under "0.00;(0.00);nil" shows "nil".
    if (digits.zero && value != 0) {
        chosen = sectionFor(2);
        p = ParsePicture(sections[chosen]);
        digits = DigitsFor(p, 0);
    }
    // Fixed pictures give up when the integer part has more than kMaxFixedIntegerDigits digits;
    // scientific pictures never do.
    if (!p.scientific && static_cast<int>(digits.integer.size()) > kMaxFixedIntegerDigits)
        return FloatToStr(value, fs);
    // Only the first section gets an automatic minus; a negative section writes its own signs, and
    // a result that rounded to zero gets none.
    const bool minus = value < 0 && chosen == 0 && !digits.zero;
    std::string out = minus ? "-" : "";
    out += Render(p, digits, fs);
    return out;
}

} // namespace orv
