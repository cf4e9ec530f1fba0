/*
 * Check-character arithmetic and the width-to-element conversion used by the symbology builders.
 * Every check routine walks its input from the rightmost character, so a weight depends on the
 * distance from the end, not on the length. The digit routines expect only '0' to '9'.
 */
#include "objects/BarcodeSymbols.h"

#include "objects/BarcodeMessages.h"
#include "platform/Exception.h"

#include <array>

namespace orv {

void RefuseBarcode()
{
    throw Exception(barcodemsg::InvalidBarcode);
}

// Bars (even positions) map widths '1' to '4' onto '5' to '8', and spaces onto '0' to '3'; for
// example "2111" becomes "6050".
std::string WidthsToElements(std::string_view widths)
{
    std::string elements;
    elements.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        elements += static_cast<char>((i % 2 == 0 ? '5' : '0') + (widths[i] - '1'));
    return elements;
}

char Modulo10CheckDigit(std::string_view digits)
{
    int sum = 0;
    int weight = 3;
    // The weight flips between 3 and 1 through 4 - weight; for "12" the sum is 2*3 + 1*1 = 7,
    // giving '3', and the outer % 10 turns a sum of 70 into '0'.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char MsiCheckDigit(std::string_view digits)
{
    // The digit sum of the doubled number equals the sum of the digit sums of
    // its digits doubled one by one.
    int sum = 0;
    bool doubled = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int d = (*it - '0') * (doubled ? 2 : 1);
        // A doubled digit is at most 18, so tens plus units is its digit sum; 18 gives 1 + 8 = 9.
        sum += d / 10 + d % 10;
        doubled = !doubled;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

namespace {

// Where the six UPC-E digits (a to f) stand in the UPC-A number after its
// number system, by the last UPC-E digit.
constexpr std::array<const char*, 10> kUpcEExpansion = {"abf0000cde", "abf0000cde", "abf0000cde", "abc00000de",
                                                        "abcd00000e", "abcde0000f", "abcde0000f", "abcde0000f",
                                                        "abcde0000f", "abcde0000f"};

} // namespace

char UpcECheckDigit(std::string_view sixDigits, int numberSystem)
{
    std::string upcA(1, static_cast<char>('0' + numberSystem));
    // The table is indexed by the last UPC-E digit, so sixDigits must hold six digits; "123455"
    // picks "abcde0000f" and yields the number system followed by 1234500005.
    for (const char* p = kUpcEExpansion[sixDigits[5] - '0']; *p; ++p)
        upcA += *p == '0' ? '0' : sixDigits[*p - 'a'];
    return Modulo10CheckDigit(upcA);
}

int Supp5CheckValue(std::string_view digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 12 - weight;
    }
    return sum % 10;
}

int Code39CheckValue(const std::vector<int>& values)
{
    int sum = 0;
    for (int v : values)
        sum += v;
    return sum % 43;
}

namespace {

int WeightedFromRight(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        // Weights run 1, 2, ... up to maxWeight, then restart at 1.
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

} // namespace

std::pair<int, int> Code93CheckValues(const std::vector<int>& values)
{
    constexpr int kMaxWeightC = 20;
    constexpr int kMaxWeightK = 15;
    std::vector<int> withC = values;
    // K covers C too, so C is appended to a copy first; the caller's values stay unchanged.
    withC.push_back(WeightedFromRight(values, kMaxWeightC));
    return {withC.back(), WeightedFromRight(withC, kMaxWeightK)};
}

} // namespace orv
