// The digit-only symbologies outside EAN and UPC: the three 2 of 5 codes,
// MSI and PostNet. Their texts hold digits only (the generator checks).
#include "objects/BarcodeSymbols.h"

#include <array>

namespace orv {

namespace {

// The 2 of 5 code of each digit: a 1 marks a wide element.
constexpr std::array<const char*, 10> kTwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                    "10100", "01100", "00011", "10010", "01010"};

// PostNet: a 1 marks a full bar, a 0 a half bar.
constexpr std::array<const char*, 10> kPostNet = {"11000", "00011", "00101", "00110", "01001",
                                                  "01010", "01100", "10001", "10010", "10100"};

const char* TwoOfFive(char digit)
{
    return kTwoOfFive[digit - '0'];
}

} // namespace

TBarcodePattern BuildInterleaved2of5(const TBarcodeSource& source)
{
    std::string text = source.Text;
    if (source.Modulo10 && text.size() % 2 == 1)
        text += Modulo10CheckDigit(text);
    // Digits go in pairs; a last digit without a partner cannot be encoded.
    if (text.size() % 2 == 1)
        RefuseBarcode();
    std::string elements = "5050";
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const char* bars = TwoOfFive(text[i]);
        const char* spaces = TwoOfFive(text[i + 1]);
        for (int k = 0; k < 5; ++k) {
            elements += bars[k] == '1' ? '6' : '5';
            elements += spaces[k] == '1' ? '1' : '0';
        }
    }
    return {elements + "605", text};
}

TBarcodePattern BuildIndustrial2of5(const TBarcodeSource& source)
{
    std::string elements = "55055050";
    for (char c : source.Text)
        for (const char* p = TwoOfFive(c); *p; ++p)
            elements += *p == '1' ? "60" : "50";
    return {elements + "55050550", source.Text};
}

TBarcodePattern BuildMatrix2of5(const TBarcodeSource& source)
{
    std::string elements = "705050";
    for (char c : source.Text) {
        const char* code = TwoOfFive(c);
        for (int k = 0; k < 5; ++k) {
            const bool bar = k % 2 == 0;
            elements += static_cast<char>((bar ? '5' : '0') + (code[k] == '1' ? 1 : 0));
        }
        elements += '0';
    }
    return {elements + "70505", source.Text};
}

TBarcodePattern BuildMsi(const TBarcodeSource& source)
{
    std::string elements = "60";
    for (char c : source.Text + MsiCheckDigit(source.Text)) {
        const int value = c - '0';
        for (int bit = 3; bit >= 0; --bit)
            elements += (value >> bit) & 1 ? "60" : "51";
    }
    return {elements + "515", source.Text};
}

TBarcodePattern BuildPostNet(const TBarcodeSource& source)
{
    std::string elements = "51";
    for (char c : source.Text)
        for (const char* p = kPostNet[c - '0']; *p; ++p) {
            elements += *p == '1' ? '5' : 'A';
            elements += '1';
        }
    return {elements + "5", source.Text};
}

} // namespace orv
