// The symbologies of letters and signs: Code 39 and Code 93 (plain and full
// ASCII) and Codabar.
#include "objects/BarcodeSymbols.h"

#include "objects/BarcodeMessages.h"
#include "platform/Exception.h"
#include "platform/StringFormat.h"

#include <array>

namespace orv {

namespace {

// Code 39 and Code 93 share the characters and their values (the index).
constexpr std::string_view kCharSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Code 39 by value: bar, space, bar ... bar; a 1 marks a wide element.
constexpr std::array<const char*, 43> kCode39 = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010"};
constexpr const char* kCode39Star = "010010100";

// Code 93 by value, the four shift characters ($) (%) (/) (+) last: widths in
// modules, bar first.
constexpr std::array<const char*, 47> kCode93 = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr const char* kCode93Start = "111141";
constexpr const char* kCode93Stop = "1111411";
constexpr std::string_view kCode93Shifts = "$%/+"; // ($) (%) (/) (+), values 43 to 46

// The full-ASCII form of the characters below 128: a range of characters is
// written as Prefix followed by letters counted from Letter, or as itself
// when Prefix is 0.
struct TFullAsciiRange {
    unsigned char First;
    unsigned char Last;
    char Prefix;
    char Letter;
};
constexpr std::array<TFullAsciiRange, 16> kFullAscii = {{
    {0, 0, '%', 'U'},
    {1, 26, '$', 'A'},
    {27, 31, '%', 'A'},
    {32, 32, 0, 0},
    {33, 44, '/', 'A'},
    {45, 46, 0, 0},
    {47, 47, '/', 'O'},
    {48, 57, 0, 0},
    {58, 58, '/', 'Z'},
    {59, 63, '%', 'F'},
    {64, 64, '%', 'V'},
    {65, 90, 0, 0},
    {91, 95, '%', 'K'},
    {96, 96, '%', 'W'},
    {97, 122, '+', 'A'},
    {123, 127, '%', 'P'},
}};

constexpr unsigned char kFirstNonAscii = 128;

// The one or two characters that stand for c; none beyond ASCII.
std::string FullAsciiForm(unsigned char c)
{
    for (const TFullAsciiRange& r : kFullAscii)
        if (c >= r.First && c <= r.Last)
            return r.Prefix == 0 ? std::string(1, static_cast<char>(c))
                                 : std::string{r.Prefix, static_cast<char>(r.Letter + (c - r.First))};
    return {};
}

int CharValue(char c)
{
    const std::size_t at = kCharSet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A Code 39 or Codabar character: bars and spaces by the wide marks, then
// the narrow gap before the next character.
std::string WideNarrow(const char* wide, bool withGap)
{
    std::string elements;
    for (int i = 0; wide[i]; ++i)
        elements += static_cast<char>((i % 2 == 0 ? '5' : '0') + (wide[i] == '1' ? 1 : 0));
    return withGap ? elements + '0' : elements;
}

TBarcodePattern Code39Of(std::string_view data, const std::string& shown, bool checksum)
{
    std::vector<int> values;
    for (char c : data) {
        const int v = CharValue(c);
        if (v < 0)
            RefuseBarcode();
        values.push_back(v);
    }
    if (checksum)
        values.push_back(Code39CheckValue(values));
    std::string elements = WideNarrow(kCode39Star, true);
    for (int v : values)
        elements += WideNarrow(kCode39[v], true);
    return {elements + WideNarrow(kCode39Star, false), shown};
}

TBarcodePattern Code93Of(const std::vector<int>& values, const std::string& shown)
{
    const auto [c, k] = Code93CheckValues(values);
    std::string widths = kCode93Start;
    for (int v : values)
        widths += kCode93[v];
    widths += kCode93[c];
    widths += kCode93[k];
    widths += kCode93Stop;
    return {WidthsToElements(widths), shown};
}

[[noreturn]] void Code93BadData(const std::string& text)
{
    throw Exception(Format(barcodemsg::Code93BadData, {TfrxBarcode::ClassName, text}));
}

// Codabar: the data characters, and the start and stop characters A and B.
constexpr std::string_view kCodabarSet = "0123456789-$:/.+";
constexpr std::array<const char*, 16> kCodabar = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010",
                                                  "0100001", "0100100", "0110000", "1001000", "0001100", "0011000",
                                                  "1000101", "1010001", "1010100", "0010101"};
constexpr const char* kCodabarA = "0011010";
constexpr const char* kCodabarB = "0101001";

} // namespace

TBarcodePattern BuildCode39(const TBarcodeSource& source)
{
    return Code39Of(source.Text, source.Text, source.Checksum);
}

TBarcodePattern BuildCode39Extended(const TBarcodeSource& source)
{
    std::string data;
    for (unsigned char c : source.Text) {
        if (c >= kFirstNonAscii)
            RefuseBarcode();
        data += FullAsciiForm(c);
    }
    return Code39Of(data, source.Text, source.Checksum);
}

TBarcodePattern BuildCode93(const TBarcodeSource& source)
{
    std::vector<int> values;
    for (char c : source.Text) {
        const int v = CharValue(c);
        if (v < 0)
            Code93BadData(source.Text);
        values.push_back(v);
    }
    return Code93Of(values, source.Text);
}

TBarcodePattern BuildCode93Extended(const TBarcodeSource& source)
{
    constexpr int kFirstShiftValue = 43;
    std::vector<int> values;
    for (unsigned char c : source.Text) {
        if (c >= kFirstNonAscii)
            Code93BadData(source.Text);
        // Characters of the plain set stand for themselves; the shift
        // characters are symbols of their own, so nothing is ambiguous.
        if (const int v = CharValue(static_cast<char>(c)); v >= 0) {
            values.push_back(v);
            continue;
        }
        const std::string form = FullAsciiForm(c);
        values.push_back(kFirstShiftValue + static_cast<int>(kCode93Shifts.find(form[0])));
        values.push_back(CharValue(form[1]));
    }
    return Code93Of(values, source.Text);
}

TBarcodePattern BuildCodabar(const TBarcodeSource& source)
{
    std::string elements = WideNarrow(kCodabarA, true);
    for (char c : source.Text) {
        const std::size_t at = kCodabarSet.find(c);
        if (at == std::string_view::npos)
            RefuseBarcode();
        elements += WideNarrow(kCodabar[at], true);
    }
    return {elements + WideNarrow(kCodabarB, false), source.Text};
}

} // namespace orv
