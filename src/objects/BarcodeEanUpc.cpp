// EAN-8, EAN-13, UPC-A, UPC-E and the UPC add-ons: digits in the left odd
// (A), left even (B) and right (C) sets. Their texts hold digits only.
#include "objects/BarcodeSymbols.h"

#include "objects/BarcodeMessages.h"
#include "platform/Exception.h"

#include <array>
#include <functional>

namespace orv {

namespace {

// Module widths of the left odd set: space, bar, space, bar. The right set
// has the same widths starting with a bar; the left even set is the right
// set backwards.
constexpr std::array<const char*, 10> kLeftOdd = {"3211", "2221", "2122", "1411", "1132",
                                                  "1231", "1114", "1312", "1213", "3112"};

// Parities of the six left digits of EAN-13 by its first digit.
constexpr std::array<const char*, 10> kEan13Parity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Parities of the six UPC-E digits with number system 0, by the check digit;
// number system 1 swaps A and B.
constexpr std::array<const char*, 10> kUpcEParity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                     "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Parities of the add-ons: two digits by their value mod 4, five digits by
// their check value.
constexpr std::array<const char*, 4> kSupp2Parity = {"AA", "AB", "BA", "BB"};
constexpr std::array<const char*, 10> kSupp5Parity = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                      "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

constexpr const char* kGuard = "505";
constexpr const char* kCentre = "05050";
constexpr const char* kUpcEEnd = "050505";
constexpr const char* kAddOnStart = "506";
constexpr const char* kAddOnGap = "05";

// The four elements of a digit, the first a bar or a space.
std::string DigitElements(char digit, bool barFirst)
{
    std::string elements;
    const char* widths = kLeftOdd[digit - '0'];
    for (int i = 0; i < 4; ++i) {
        const bool bar = (i % 2 == 0) == barFirst;
        elements += static_cast<char>((bar ? '5' : '0') + (widths[i] - '1'));
    }
    return elements;
}

std::string RightSet(char digit)
{
    return DigitElements(digit, true);
}

// A left digit in the odd (A) or even (B) set.
std::string LeftSet(char digit, char parity)
{
    if (parity == 'A')
        return DigitElements(digit, false);
    const std::string right = RightSet(digit);
    return {right.rbegin(), right.rend()};
}

std::string LeftDigits(std::string_view digits, std::string_view parities)
{
    std::string elements;
    for (std::size_t i = 0; i < digits.size(); ++i)
        elements += LeftSet(digits[i], parities[i]);
    return elements;
}

std::string RightDigits(std::string_view digits)
{
    std::string elements;
    for (char c : digits)
        elements += RightSet(c);
    return elements;
}

std::string PadZeros(const std::string& digits, std::size_t length)
{
    return digits.size() >= length ? digits : std::string(length - digits.size(), '0') + digits;
}

using TCheckDigit = std::function<char(std::string_view)>;

// The dataLength digits and the check digit a symbol carries. Short texts
// get leading zeros. Without addCheck the text's last digit is the check
// digit; with it, the digit is computed, and a text that already has one is
// accepted only when it is the right one. Nothing is ever dropped.
std::string CompleteDigits(const std::string& text, std::size_t dataLength, bool addCheck, const TCheckDigit& check,
                           const char* lengthMessage)
{
    const std::size_t full = dataLength + 1;
    if (!addCheck && text.size() <= full)
        return PadZeros(text, full);
    if (addCheck && text.size() <= dataLength) {
        const std::string data = PadZeros(text, dataLength);
        return data + check(data);
    }
    if (addCheck && text.size() == full) {
        if (check(std::string_view(text).substr(0, dataLength)) != text.back())
            RefuseBarcode();
        return text;
    }
    throw Exception(lengthMessage);
}

TBarcodePattern BuildUpcE(const TBarcodeSource& source, int numberSystem)
{
    constexpr std::size_t kData = 6;
    const std::string digits = CompleteDigits(
        source.Text, kData, source.Modulo10,
        [numberSystem](std::string_view d) { return UpcECheckDigit(d, numberSystem); }, barcodemsg::InvalidBarcode);
    std::string parities = kUpcEParity[digits[kData] - '0'];
    if (numberSystem == 1)
        for (char& p : parities)
            p = p == 'A' ? 'B' : 'A';
    const std::string elements = kGuard + LeftDigits(std::string_view(digits).substr(0, kData), parities) + kUpcEEnd;
    return {elements, digits};
}

TBarcodePattern AddOn(const std::string& digits, std::string_view parities)
{
    std::string elements = kAddOnStart;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            elements += kAddOnGap;
        elements += LeftSet(digits[i], parities[i]);
    }
    return {elements, digits};
}

// The add-ons carry no check digit of their own: the text is only padded.
std::string AddOnDigits(const std::string& text, std::size_t length)
{
    if (text.size() > length)
        RefuseBarcode();
    return PadZeros(text, length);
}

} // namespace

TBarcodePattern BuildEan8(const TBarcodeSource& source)
{
    const std::string d = CompleteDigits(source.Text, 7, source.Modulo10, Modulo10CheckDigit, barcodemsg::Ean8Length);
    const std::string_view v = d;
    return {kGuard + LeftDigits(v.substr(0, 4), "AAAA") + kCentre + RightDigits(v.substr(4)) + kGuard, d};
}

TBarcodePattern BuildEan13(const TBarcodeSource& source)
{
    const std::string d = CompleteDigits(source.Text, 12, source.Modulo10, Modulo10CheckDigit, barcodemsg::Ean13Length);
    const std::string_view v = d;
    return {kGuard + LeftDigits(v.substr(1, 6), kEan13Parity[d[0] - '0']) + kCentre + RightDigits(v.substr(7)) + kGuard,
            d};
}

TBarcodePattern BuildUpcA(const TBarcodeSource& source)
{
    const std::string d =
        CompleteDigits(source.Text, 11, source.Modulo10, Modulo10CheckDigit, barcodemsg::InvalidBarcode);
    const std::string_view v = d;
    return {kGuard + LeftDigits(v.substr(0, 6), "AAAAAA") + kCentre + RightDigits(v.substr(6)) + kGuard, d};
}

TBarcodePattern BuildUpcE0(const TBarcodeSource& source)
{
    return BuildUpcE(source, 0);
}

TBarcodePattern BuildUpcE1(const TBarcodeSource& source)
{
    return BuildUpcE(source, 1);
}

TBarcodePattern BuildUpcSupp2(const TBarcodeSource& source)
{
    const std::string d = AddOnDigits(source.Text, 2);
    return AddOn(d, kSupp2Parity[std::stoi(d) % 4]);
}

TBarcodePattern BuildUpcSupp5(const TBarcodeSource& source)
{
    const std::string d = AddOnDigits(source.Text, 5);
    return AddOn(d, kSupp5Parity[Supp5CheckValue(d)]);
}

} // namespace orv
