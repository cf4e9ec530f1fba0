// The barcode generator's patterns: element strings of each symbology, check
// characters, Code 128 code sets, module widths and the texts it refuses.
#include "objects/Barcode.h"
#include "objects/BarcodeSymbols.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv {
namespace {

// Builds a barcode of the given type, text and checksum flag and returns what MakePattern
// produces: the element string and the text to show under the bars. MakePattern throws an
// Exception for a text it refuses, which the error tests below catch.
TBarcodePattern Pattern(TfrxBarcodeType type, const std::string& text, bool checksum = false)
{
    TfrxBarcode barcode;
    barcode.Typ = type;
    barcode.Text = text;
    barcode.Checksum = checksum;
    return barcode.MakePattern();
}

// One expected pattern. Elements is the full element string, start and stop included; shown is the
// text after any check digit is added, padding applied or spaces trimmed.
struct PatternCase {
    TfrxBarcodeType type;
    std::string text;
    bool checksum;
    std::string elements;
    std::string shown;

    // Names a failing parameter by symbology and input text, so the output is readable when a long
    // element string differs.
    friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << BarcodeTypeName(c.type) << " " << c.text; }
};

class BarcodePatterns : public ::testing::TestWithParam<PatternCase> {};

// Checks the bars and the shown text separately, because a case can get the bars right and still
// show a text without its check digit, or the other way round.
TEST_P(BarcodePatterns, ElementsAndShownText)
{
    const PatternCase& c = GetParam();
    const TBarcodePattern p = Pattern(c.type, c.text, c.checksum);
    EXPECT_EQ(p.Elements, c.elements);
    EXPECT_EQ(p.Text, c.shown);
}

// Written out by hand from the symbologies' tables, element by element.
INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodePatterns,
                         ::testing::Values(
                             // First digit 5: parities ABBAAB; the check digit 7 is added and shown.
                             PatternCase{bcCodeEAN13, "590123412345", true,
                                         "505"
                                         "2506"
                                         "0517"
                                         "0616"
                                         "1516"
                                         "0805"
                                         "1705"
                                         "05050"
                                         "6160"
                                         "6061"
                                         "5350"
                                         "5071"
                                         "5170"
                                         "5251"
                                         "505",
                                         "5901234123457"},
                             // Thirteen digits with the right check digit stand as given.
                             PatternCase{bcCodeEAN13, " 5901234123457 ", true,
                                         "505"
                                         "2506"
                                         "0517"
                                         "0616"
                                         "1516"
                                         "0805"
                                         "1705"
                                         "05050"
                                         "6160"
                                         "6061"
                                         "5350"
                                         "5071"
                                         "5170"
                                         "5251"
                                         "505",
                                         "5901234123457"},
                             PatternCase{bcCode_2_5_interleaved, "12", false,
                                         "5050"
                                         "6051505061"
                                         "605",
                                         "12"},
                             PatternCase{bcCode_2_5_interleaved, "1", true,
                                         "5050"
                                         "6050505161"
                                         "605",
                                         "17"},
                             PatternCase{bcCode_2_5_industrial, "1", false,
                                         "55055050"
                                         "6050505060"
                                         "55050550",
                                         "1"},
                             PatternCase{bcCode_2_5_matrix, "1", false,
                                         "705050"
                                         "605060"
                                         "70505",
                                         "1"},
                             PatternCase{bcCode39, "A", false,
                                         "5150606050"
                                         "6050515060"
                                         "515060605",
                                         "A"},
                             // Code 128 C "12": start C, 12, check 14, stop.
                             PatternCase{bcCode128C, "12", false,
                                         "605171"
                                         "506171"
                                         "516170"
                                         "6270506",
                                         "12"},
                             // Code 93 "A": start, A, C = A, K = U, stop.
                             PatternCase{bcCode93, "A", false,
                                         "505080"
                                         "605052"
                                         "605052"
                                         "615060"
                                         "5050805",
                                         "A"},
                             // MSI "1" and its check digit 8.
                             PatternCase{bcCodeMSI, "1", false,
                                         "60"
                                         "51515160"
                                         "60515151"
                                         "515",
                                         "1"},
                             PatternCase{bcCodePostNet, "1", false,
                                         "51"
                                         "A1A1A15151"
                                         "5",
                                         "1"},
                             PatternCase{bcCodeCodabar, "1", false,
                                         "50615150"
                                         "50506150"
                                         "5151506",
                                         "1"},
                             // UPC-E 425261, check digit 4: parities BABBAA.
                             PatternCase{bcCodeUPC_E0, "425261", true,
                                         "505"
                                         "1705"
                                         "1516"
                                         "0715"
                                         "1606"
                                         "0508"
                                         "1615"
                                         "050505",
                                         "4252614"},
                             PatternCase{bcCodeUPC_Supp2, "12", false,
                                         "506"
                                         "1615"
                                         "05"
                                         "1516",
                                         "12"},
                             // 52495: check value 1, parities BABAA.
                             PatternCase{bcCodeUPC_Supp5, "52495", false,
                                         "506"
                                         "0715"
                                         "05"
                                         "1516"
                                         "05"
                                         "1705"
                                         "05"
                                         "2506"
                                         "05"
                                         "0625",
                                         "52495"},
                             // Short texts get leading zeros.
                             PatternCase{bcCodeUPC_Supp2, "7", false,
                                         "506"
                                         "0517"
                                         "05"
                                         "1525",
                                         "07"}));

// Each character of the notation is one element: with default modules, 0 to 3 are spaces one to
// four modules wide, 5 to 8 are bars of the same widths, and A is a one-module short bar. So 2605
// is the EAN left odd-parity digit 0, read as space 3, bar 2, space 1, bar 1.
TEST(BarcodeWidths, LeftOddZeroIsSpaceThreeBarTwoSpaceOneBarOne)
{
    const std::vector<TBarcodeElement> e = BarcodeElements("2605A", TBarcodeModules{});
    ASSERT_EQ(e.size(), 5u);
    const std::vector<std::pair<int, int>> placed = {
        {e[0].X, e[0].Width}, {e[1].X, e[1].Width}, {e[2].X, e[2].Width}, {e[3].X, e[3].Width}, {e[4].X, e[4].Width}};
    // X is the running sum of the widths before the element: 0, then 0+3, then 3+2, then 5+1, then
    // 6+1.
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 3}, {3, 2}, {5, 1}, {6, 1}, {7, 1}}));
    EXPECT_EQ(e[0].Kind, ekSpace);
    EXPECT_EQ(e[1].Kind, ekBar);
    EXPECT_EQ(e[4].Kind, ekShortBar);
}

// One requested wide-to-narrow ratio and the four module widths W[0] to W[3] that Modules() should
// give for it.
struct RatioCase {
    TfrxBarcodeType type;
    double ratio;
    std::vector<int> widths;
};

// For Code 39 and 2 of 5 matrix, the ratio is rounded half to even and held between 2 and 3. The
// widths come out as 1, r, 1+r and 2r: r=2 gives 1,2,3,4 and r=3 gives 1,3,4,6. A NaN ratio falls
// back to 2. The table-driven symbologies and PostNet ignore the ratio.
TEST(BarcodeWidths, RatioIsHeldInsideTheSymbologysRange)
{
    const std::vector<RatioCase> cases = {
        {bcCode39, 1.5, {1, 2, 3, 4}},
        {bcCode39, 2.5, {1, 2, 3, 4}}, // halves round to even
        {bcCode39, 2.6, {1, 3, 4, 6}},
        {bcCode39, 5, {1, 3, 4, 6}},
        {bcCode39, std::nan(""), {1, 2, 3, 4}},
        {bcCode_2_5_matrix, 1, {1, 2, 3, 4}},
        {bcCode_2_5_matrix, 2.8, {1, 3, 4, 6}},
        // Tables in modules of 1 to 4 keep ratio 2 whatever is asked.
        {bcCode128, 1.5, {1, 2, 3, 4}},
        {bcCode128, 2.6, {1, 2, 3, 4}},
        {bcCode93, 3, {1, 2, 3, 4}},
        {bcCodeEAN13, 3, {1, 2, 3, 4}},
        {bcCodePostNet, 1.2, {1, 1, 1, 2}},
        {bcCodePostNet, 0.2, {1, 1, 1, 2}},
    };
    for (const RatioCase& c : cases) {
        TfrxBarcode barcode;
        barcode.Typ = c.type;
        barcode.Ratio = c.ratio;
        // Modules() depends only on Typ and Ratio here, so each case uses a fresh barcode and
        // nothing carries over from the one before.
        const TBarcodeModules m = barcode.Modules();
        // W is compared as a four-element array. The streamed type and ratio name the failing
        // case, since one loop covers them all.
        EXPECT_EQ(std::vector<int>(m.W, m.W + 4), c.widths) << BarcodeTypeName(c.type) << " " << c.ratio;
    }
}

TEST(BarcodeCheckCharacters, ComputedAsEachSymbologyDefines)
{
    // The rightmost data digit has weight 3, and the weights alternate 3 and 1 leftward. For
    // 590123412345 that gives 5+27+0+3+2+9+4+3+2+9+4+15 = 83, and 90-83 leaves 7.
    EXPECT_EQ(Modulo10CheckDigit("590123412345"), '7');
    // Seven digits, so the weights start at 3 on the left: 27+6+9+8+15+0+21 = 86, and the check is
    // 4.
    EXPECT_EQ(Modulo10CheckDigit("9638507"), '4');
    EXPECT_EQ(Modulo10CheckDigit("03600029145"), '2');
    EXPECT_EQ(Modulo10CheckDigit("1234567"), '0');
    // The three MSI cases agree with doubling every other digit from the right and adding the
    // digits of the products. For 12: 2 doubled is 4, plus 1 is 5, so the check is 10-5 = 5. For
    // 1234567 the sum is 5+6+1+4+6+2+2 = 26, so the check is 4.
    EXPECT_EQ(MsiCheckDigit("1234567"), '4');
    EXPECT_EQ(MsiCheckDigit("12"), '5');
    EXPECT_EQ(MsiCheckDigit("0"), '0');
    // UPC-E through the UPC-A number: 04252614, and 0 12000 00345 5 / 1 12000 00345 2.
    EXPECT_EQ(UpcECheckDigit("425261", 0), '4');
    EXPECT_EQ(UpcECheckDigit("123450", 0), '5');
    // The second argument is the number system digit. It enters the expanded UPC-A sum at weight
    // 3: 0 12000 00345 sums to 35 (check 5), and with a 1 in front the sum is 38 (check 2).
    EXPECT_EQ(UpcECheckDigit("123450", 1), '2');
    EXPECT_EQ(UpcECheckDigit("123453", 0), '1'); // 0 12300 00045
    EXPECT_EQ(UpcECheckDigit("123454", 0), '3'); // 0 12340 00005
    EXPECT_EQ(UpcECheckDigit("123455", 0), '8'); // 0 12345 00005
    // Positions 1, 3 and 5 are weighted 3 and positions 2 and 4 are weighted 9: (5+4+5)*3 +
    // (2+9)*9 = 141, and 141 mod 10 is 1.
    EXPECT_EQ(Supp5CheckValue("52495"), 1);
    // W I K I P E D I A: 168 mod 43 = 39, "$".
    EXPECT_EQ(Code39CheckValue({32, 18, 20, 18, 25, 14, 13, 18, 10}), 39);
    // T E S T 9 3: C = "+" (41), K = "6".
    EXPECT_EQ(Code93CheckValues({29, 14, 28, 29, 9, 3}), std::make_pair(41, 6));
    // Code 39 with its check character: "$" before the stop, not shown.
    const TBarcodePattern checked = Pattern(bcCode39, "WIKIPEDIA", true);
    // With the checksum flag, the check character becomes part of the bars exactly as if $ had
    // been typed. The shown text on the next line leaves it out.
    EXPECT_EQ(checked.Elements, Pattern(bcCode39, "WIKIPEDIA$").Elements);
    EXPECT_EQ(checked.Text, "WIKIPEDIA");
}

// Input text and the same text with the set tokens &A;, &B;, &C; and the shift &S; that
// Code128CodeSets inserts.
struct CodeSetCase {
    std::string text;
    std::string split;
};

// In these cases, a run of digits that goes to set C takes an even count, and the odd digit left
// over is written in set B. That is the 5 in 12345 and the 9 in X123456789Y. An empty text gives
// an empty result rather than an error; MakePattern refuses it separately.
TEST(Code128, AutomaticCodeSets)
{
    const std::vector<CodeSetCase> cases = {
        {"ABC12345", "&B;ABC&C;1234&B;5"},
        {"AbC", "&B;AbC"},
        // A lone control character among lower-case letters is shifted.
        {"ab\x01"
         "cd",
         "&B;ab&S;\x01"
         "cd"},
        {"\x01"
         "a\x02",
         "&A;\x01&S;a\x02"},
        {"a\x01\x02", "&B;a&A;\x01\x02"},
        {"\x01\x02"
         "AB",
         "&A;\x01\x02"
         "AB"},
        // Digits become set C from four of them, with five characters left.
        {"1234", "&B;1234"},
        {"12345", "&C;1234&B;5"},
        {"123456", "&C;123456"},
        {"X123456789Y", "&B;X&C;12345678&B;9Y"},
        // Set and shift tokens of the text give way; FNC tokens stay.
        {"&C;AB&a;cd&S;e", "&B;ABcde"},
        {"&fnc1;0012345678", "&B;&1;&C;0012345678"},
        {"", ""},
    };
    // The input is streamed with the failure so that cases containing control characters can be
    // told apart.
    for (const CodeSetCase& c : cases)
        EXPECT_EQ(Code128CodeSets(c.text), c.split) << c.text;
}

// Input text with set tokens and the Code 128 symbol values expected for it, the start symbol
// first and the check symbol last.
struct SymbolCase {
    std::string text;
    std::vector<int> symbols;
};

// Starts A, B and C are 103, 104 and 105. The check is the start plus each later symbol times its
// position, mod 103. For &B;AbC that is 104 + 33 + 2*66 + 3*35 = 374, and 374 mod 103 = 65. In
// &C;12&B;x, 100 switches to set B and x is 88, so the check is (105+12+200+264) mod 103 = 66. In
// &A;X&s;y, 98 is the shift, and the check is 622 mod 103 = 4.
TEST(Code128, SymbolsOfTokensAndSets)
{
    const std::vector<SymbolCase> cases = {
        {"&B;AbC", {104, 33, 66, 35, 65}},
        // A token for the set in use writes nothing (it would be FNC4).
        {"&B;&B;x", {104, 88, 89}},
        {"&C;12&B;x", {105, 12, 100, 88, 66}},
        {"&A;X&s;y", {103, 56, 98, 89, 4}},
        {"&B;&1;&2;&3;&4;", {104, 102, 97, 96, 100, (104 + 102 + 2 * 97 + 3 * 96 + 4 * 100) % 103}},
        {"&A;&4;&FNC1;", {103, 101, 102, (103 + 101 + 2 * 102) % 103}},
        // An "&" that begins no token is a character.
        {"&B;&Z;", {104, 6, 58, 27, (104 + 6 + 2 * 58 + 3 * 27) % 103}},
        {"&C;&1;0012", {105, 102, 0, 12, (105 + 102 + 0 + 3 * 12) % 103}},
    };
    // Code128Symbols takes text already split into sets, so every case here begins with a set
    // token.
    for (const SymbolCase& c : cases)
        EXPECT_EQ(Code128Symbols(c.text), c.symbols) << c.text;
}

// The first twelve elements are the start C symbol and then FNC1, which is what marks the data as
// EAN-128. Plain bcCodeEAN128 picks set C for an all-digit text and gives the same bars as
// bcCodeEAN128C.
TEST(Code128, Ean128MarksItsDataWithFnc1AndChecksTheDigits)
{
    // Start C, FNC1, 00 12 34 56 78; with the check digit, 0 completes the last pair.
    const TBarcodePattern fixed = Pattern(bcCodeEAN128C, "0012345678", false);
    EXPECT_EQ(fixed.Elements.substr(0, 12), "605171"
                                            "805070");
    EXPECT_EQ(Pattern(bcCodeEAN128, "0012345678").Elements, fixed.Elements);
    // Nine digits would leave an unpaired digit in set C. The check digit from the 3-1 weighting,
    // 21+6+15+4+9+2+3+0+0 = 60 giving 0, makes ten.
    EXPECT_EQ(Pattern(bcCodeEAN128, "001234567", true).Text, "0012345670");
    EXPECT_EQ(Pattern(bcCodeEAN128, "001234567", true).Elements, Pattern(bcCodeEAN128C, "0012345670").Elements);
    // Function tokens such as &1; reach the bars but are dropped from the shown text.
    EXPECT_EQ(Pattern(bcCode128B, "a&1;b").Text, "ab");
}

// A text MakePattern must refuse and the exact message of the Exception it throws.
struct ErrorCase {
    TfrxBarcodeType type;
    std::string text;
    bool checksum;
    std::string message;

    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << BarcodeTypeName(c.type) << " " << c.text; }
};

class BarcodeErrors : public ::testing::TestWithParam<ErrorCase> {};

// If Pattern returns normally, the case fails with "no error". An exception of another type is not
// caught here, and gtest reports it as an error of the test.
TEST_P(BarcodeErrors, RefusedWithTheMessage)
{
    const ErrorCase& c = GetParam();
    try {
        Pattern(c.type, c.text, c.checksum);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), c.message);
    }
}

// Nothing is dropped, padded away or replaced: what cannot be encoded as
// given is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, BarcodeErrors,
    ::testing::Values(
        ErrorCase{bcCodeEAN13, "12A", false, "Barcode must be numeric"},
        ErrorCase{bcCode128C, "&C;12a", false, "Barcode must be numeric"},
        ErrorCase{bcCodeEAN128, "AB1", true, "Barcode must be numeric"},
        ErrorCase{bcCodeEAN8, "123456789", false, "Invalid Text len (EAN8)"},
        ErrorCase{bcCodeEAN8, "12345678", true, "Invalid Barcode"}, // check digit would be 0
        ErrorCase{bcCodeEAN8, "123456701", true, "Invalid Text len (EAN8)"},
        ErrorCase{bcCodeEAN13, "12345678901234", false, "Invalid Text len (EAN13)"},
        ErrorCase{bcCodeEAN13, "12345678901234", true, "Invalid Text len (EAN13)"},
        ErrorCase{bcCodeEAN13, "5901234123450", true, "Invalid Barcode"},
        ErrorCase{bcCodeUPC_A, "1234567890123", false, "Invalid Barcode"},
        ErrorCase{bcCodeUPC_A, "036000291450", true, "Invalid Barcode"},
        ErrorCase{bcCodeUPC_E0, "12345678", false, "Invalid Barcode"},
        ErrorCase{bcCodeUPC_Supp2, "123", false, "Invalid Barcode"},
        ErrorCase{bcCodeUPC_Supp5, "123456", false, "Invalid Barcode"},
        ErrorCase{bcCode_2_5_interleaved, "123", false, "Invalid Barcode"},
        ErrorCase{bcCode128, "", false, "Invalid Barcode"}, ErrorCase{bcCode128, "caf\xE9", false, "Invalid Barcode"},
        ErrorCase{bcCode128A, "abc", false, "Invalid Barcode"}, ErrorCase{bcCode128B, "a&S;", false, "Invalid Barcode"},
        ErrorCase{bcCode128C, "123", false, "Invalid Barcode"},
        ErrorCase{bcCode128C, "&2;12", false, "Invalid Barcode"},
        ErrorCase{bcCode39, "Code39", false, "Invalid Barcode"},
        ErrorCase{bcCode39Extended, "caf\xE9", false, "Invalid Barcode"},
        ErrorCase{bcCodeCodabar, "A123", false, "Invalid Barcode"},
        ErrorCase{bcCode93, "abc", false, "TfrxBarcode:Code93 bad Data <abc>"},
        ErrorCase{bcCode93Extended, "caf\xE9", false, "TfrxBarcode:Code93 bad Data <caf\xE9>"},
        ErrorCase{static_cast<TfrxBarcodeType>(25), "1", false, "TfrxBarcode: wrong BarcodeType"},
        ErrorCase{bcCode39, std::string(kMaxBarcodeText + 1, 'A'), false, "Barcode text longer than 1000 characters"}));

// A character outside the element notation, here X, is refused with the internal-error message
// rather than drawn as some width.
TEST(BarcodeErrors, ElementOutsideTheNotation)
{
    try {
        BarcodeElements("5X0", TBarcodeModules{});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "TfrxBarcode: internal Error");
    }
}

} // namespace
} // namespace orv
