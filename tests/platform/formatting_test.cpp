/*
 * Checks number formatting and reading under locale settings records: how FormatSettingsFor picks
 * a record from a locale name and how the process record is chosen and pinned, FloatToStr and
 * FloatToStrF in each float form, FormatFloat pictures, the printf-like Format with its argument
 * list, the text-to-number readers and the locale-independent FormatFixed helpers. The es_ES and
 * en_US records are compared side by side throughout, since they swap the decimal and thousand
 * separators and place the currency differently. Failures are compared by exact message text
 * through MessageOf.
 */
#include "platform/Exception.h"
#include "platform/FloatPicture.h"
#include "platform/FormatSettings.h"
#include "platform/NumberFormat.h"
#include "platform/StringFormat.h"
#include "platform/FormattingCases.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

namespace orv {
namespace {

using test::MessageOf;

// Long double NaN and infinity, since the formatters under test take long double.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// ---- settings records ----

TEST(FormatSettingsTest, RecordsByLocaleNameWithFallbacks)
{
    // A Spanish language part maps to the Spanish record whatever its case, territory, code set
    // (.UTF-8) or modifier (@euro), so es_MX maps to it too. The other names shown, including C,
    // POSIX, the empty name, en_GB and de_DE, fall back to the US English record.
    const struct {
        const char* locale;
        char decimal;
        const char* shortDate;
    } cases[] = {
        {"es_ES", ',', "dd/mm/yyyy"},
        {"es_ES.UTF-8", ',', "dd/mm/yyyy"},
        {"ES-es@euro", ',', "dd/mm/yyyy"},
        {"es_MX.UTF-8", ',', "dd/mm/yyyy"},
        {"en_US.UTF-8", '.', "m/d/yyyy"},
        {"en_GB", '.', "m/d/yyyy"},
        {"C", '.', "m/d/yyyy"},
        {"POSIX", '.', "m/d/yyyy"},
        {"", '.', "m/d/yyyy"},
        {"de_DE.UTF-8", '.', "m/d/yyyy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const TFormatSettings fs = FormatSettingsFor(c.locale);
        EXPECT_EQ(fs.DecimalSeparator, c.decimal);
        EXPECT_EQ(fs.ShortDateFormat, c.shortDate);
    }
}

TEST(FormatSettingsTest, SpanishRecordIsWindows1252)
{
    // Texts in the record are single-byte Windows-1252, not UTF-8: CurrencyString is the one byte
    // \x80. Name arrays are indexed from 0 with days starting at Sunday, so LongDayNames[3] is
    // Wednesday, [6] Saturday and LongMonthNames[8] the ninth month.
    const TFormatSettings fs = FormatSettingsFor("es_ES");
    EXPECT_EQ(fs.ThousandSeparator, '.');
    EXPECT_EQ(fs.CurrencyString, "\x80");
    EXPECT_EQ(fs.LongMonthNames[8], "septiembre");
    EXPECT_EQ(fs.LongDayNames[3], "mi\xE9rcoles");
    // The literal is split because a hex escape takes every hex digit after it, and b and a are
    // hex digits, so \xE1bado would not be one byte followed by bado.
    EXPECT_EQ(fs.LongDayNames[6], "s\xE1"
                                  "bado");
    EXPECT_EQ(fs.ShortDayNames[0], "dom");
}

TEST(FormatSettingsTest, ProcessLocaleNameTakesTheFirstSetVariable)
{
    // env is static so the lambda reads it without a capture; each case replaces its contents
    // before the call, and an absent name returns nullptr, unlike a name set to empty.
    static std::map<std::string, std::string> env;
    const EnvironmentLookup lookup = [](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // The first non-empty variable wins: LC_ALL before a category variable such as LC_NUMERIC or
    // LC_TIME, and those before LANG. An empty LC_ALL counts as unset, and with nothing set the
    // name is C.
    const struct {
        std::map<std::string, std::string> variables;
        const char* expected;
    } cases[] = {
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "es_ES.UTF-8"},
        {{{"LC_ALL", ""}, {"LC_NUMERIC", "es_ES"}, {"LANG", "en_US"}}, "es_ES"},
        {{{"LC_TIME", "es_ES"}, {"LANG", "en_US"}}, "es_ES"},
        {{{"LANG", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {{}, "C"},
    };
    for (const auto& c : cases) {
        env = c.variables;
        EXPECT_EQ(ProcessLocaleName(lookup), c.expected);
    }
}

TEST(FormatSettingsTest, ScopedSettingsPinAndRestore)
{
    // ScopedFormatSettings replaces the process record for its lifetime and restores whatever was
    // there before, so leaving the inner en_US scope returns to es_ES, and leaving the outer one
    // to the starting record.
    const char outer = ProcessFormatSettings().DecimalSeparator;
    {
        ScopedFormatSettings es("es_ES");
        EXPECT_EQ(ProcessFormatSettings().DecimalSeparator, ',');
        EXPECT_EQ(FloatToStr(1.5), "1,5");
        {
            ScopedFormatSettings en("en_US");
            EXPECT_EQ(FloatToStr(1.5), "1.5");
        }
        EXPECT_EQ(FloatToStr(1.5), "1,5");
    }
    EXPECT_EQ(ProcessFormatSettings().DecimalSeparator, outer);
}

// ---- general format ----

TEST(FloatToStrTest, GeneralFormatFifteenDigits)
{
    // General format keeps 15 significant digits: 1/3 stops at fifteen 3s, 2/3 rounds the last one
    // to 7, and 0.1 + 0.2 shows as 0.3 because its error lies past digit 15. It turns to exponent
    // form when the integer part needs more than 15 digits (999999999999999 stays, 1e15 does not)
    // or the value is below 0.0001; the exponent then has no plus sign and no padding. NaN and
    // infinities are NAN, INF and -INF in both records.
    const struct {
        long double value;
        const char* es;
        const char* en;
    } cases[] = {
        {0, "0", "0"},
        {1.5, "1,5", "1.5"},
        {-1234.5, "-1234,5", "-1234.5"},
        {100, "100", "100"},
        {0.1, "0,1", "0.1"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {2.0 / 3, "0,666666666666667", "0.666666666666667"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {123456789012345678.0, "1,23456789012346E17", "1.23456789012346E17"},
        {-2.5e20, "-2,5E20", "-2.5E20"},
        {0.0001, "0,0001", "0.0001"},
        {0.00001, "1E-5", "1E-5"},
        {1.5e-7, "1,5E-7", "1.5E-7"},
        {1e-300, "1E-300", "1E-300"},
        {kNaN, "NAN", "NAN"},
        {kInf, "INF", "INF"},
        {-kInf, "-INF", "-INF"},
    };
    const TFormatSettings es = FormatSettingsFor("es_ES"), en = FormatSettingsFor("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(FloatToStr(c.value, es), c.es);
        EXPECT_EQ(FloatToStr(c.value, en), c.en);
    }
}

TEST(FloatToStrTest, FloatFormsRoundHalvesAwayFromZero)
{
    using enum TFloatFormat;
    // 2.675 and 1.005 are stored slightly below the half, yet round up, so rounding works on the
    // decimal digits at the given precision and then takes halves away from zero (0.5 to 1, -0.5
    // to -1). A result that rounds to zero loses its sign. In ffExponent the precision counts
    // significant digits and Digits is the minimum exponent width with a sign. ffGeneral with
    // precision 4 turns 123456 to exponent form because its integer part has more than 4 digits,
    // and ffFixed does so for 1e20.
    const struct {
        long double value;
        TFloatFormat format;
        int precision, digits;
        const char* es;
        const char* en;
    } cases[] = {
        {1234.5678, ffFixed, 15, 2, "1234,57", "1234.57"},
        {1234.5678, ffNumber, 15, 2, "1.234,57", "1,234.57"},
        {1234567.5, ffNumber, 15, 0, "1.234.568", "1,234,568"},
        {1234.5678, ffCurrency, 15, 2, "1.234,57 \x80", "$1,234.57"},
        {-1234.5678, ffCurrency, 15, 2, "-1.234,57 \x80", "($1,234.57)"},
        {1234.5678, ffExponent, 5, 2, "1,2346E+03", "1.2346E+03"},
        {0.000123, ffExponent, 3, 3, "1,23E-004", "1.23E-004"},
        {0, ffExponent, 3, 3, "0,00E+000", "0.00E+000"},
        {1234.5678, ffGeneral, 4, 0, "1235", "1235"},
        {123456, ffGeneral, 4, 0, "1,235E5", "1.235E5"},
        {1e20, ffFixed, 15, 2, "1E20", "1E20"},
        {0.5, ffFixed, 15, 0, "1", "1"},
        {-0.5, ffFixed, 15, 0, "-1", "-1"},
        {2.675, ffFixed, 15, 2, "2,68", "2.68"}, // the double is 2.67499999999999982...
        {1.005, ffFixed, 15, 2, "1,01", "1.01"},
        {-0.001, ffFixed, 15, 2, "0,00", "0.00"}, // never "-0,00"
        {9.995, ffFixed, 15, 2, "10,00", "10.00"},
    };
    const TFormatSettings es = FormatSettingsFor("es_ES"), en = FormatSettingsFor("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, es), c.es);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, en), c.en);
    }
}

TEST(FloatToStrTest, EveryNegativeCurrencyPattern)
{
    // expected[i] is the text for NegCurrFormat i, which picks one of 16 layouts of sign,
    // parentheses, currency and space; positive[i] likewise for the 4 CurrencyFormat layouts.
    const char* expected[] = {"($1.5)", "-$1.5",  "$-1.5",  "$1.5-",  "(1.5$)", "-1.5$",  "1.5-$",   "1.5$-",
                              "-1.5 $", "-$ 1.5", "1.5 $-", "$ 1.5-", "$ -1.5", "1.5- $", "($ 1.5)", "(1.5 $)"};
    TFormatSettings fs = FormatSettingsFor("en_US");
    for (std::uint8_t i = 0; i < 16; ++i) {
        fs.NegCurrFormat = i;
        // std::uint8_t would print as a character, so the index is widened to int for the failure
        // message.
        EXPECT_EQ(FloatToStrF(-1.5, TFloatFormat::ffCurrency, 15, 1, fs), expected[i]) << int(i);
    }
    const char* positive[] = {"$1.5", "1.5$", "$ 1.5", "1.5 $"};
    for (std::uint8_t i = 0; i < 4; ++i) {
        fs.CurrencyFormat = i;
        EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffCurrency, 15, 1, fs), positive[i]) << int(i);
    }
}

// ---- pictures ----

using PictureCase = testing_support::PictureCase<long double>;

// Formats each PictureCase of the suite below with FormatFloat under the Spanish record.
class FormatFloatTest : public testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTest, SpanishRecord)
{
    const PictureCase& c = GetParam();
    // Up to three ;-sections give positive, negative and zero pictures, and a fourth is ignored. A
    // value that rounds to zero under the negative section uses the zero section, or the first
    // section without a sign when there is none; an empty negative section uses the first with a
    // minus. An empty picture, or one made only of ;, formats as FloatToStr, and a picture with no
    // digit places writes only its literal text.
    EXPECT_EQ(FormatFloat(c.picture, c.value, FormatSettingsFor("es_ES")), c.expected);
}

// In a picture . is the decimal point and , before it turns on grouping, both written as the
// record's separators. 0 forces a digit; # drops leading and trailing zeros, so #.## writes 0.5 as
// ,5 and 0 as empty text, but a 0 after # forces the places before it (0.#0 gives 1,50). A second
// . is dropped and the places after it still count as decimals. E+ always writes the exponent
// sign, e- only a minus, and extra 0s before the point lower the exponent (12,35E+02). % is copied
// without scaling, and 1e20 falls back to general form.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    testing::Values(PictureCase{"0.00", 1234.5, "1234,50"}, PictureCase{"#,##0.00", 1234567.891, "1.234.567,89"},
                    PictureCase{"#,##0.00", 0.5, "0,50"}, PictureCase{"#,##0.00", -1234.5, "-1.234,50"},
                    PictureCase{"#,##0", 999.5, "1.000"}, PictureCase{"#.##", 0.5, ",5"}, PictureCase{"#.##", 0, ""},
                    PictureCase{"#.##", 3, "3"}, PictureCase{"0.##", 1.5, "1,5"}, PictureCase{"0.0#", 1.567, "1,57"},
                    PictureCase{"0.#0", 1.5, "1,50"}, PictureCase{"000", 7, "007"},
                    PictureCase{"000,000", 12, "000.012"}, PictureCase{"0", 2.5, "3"}, PictureCase{"0", -2.5, "-3"},
                    PictureCase{"0", 1234, "1234"}, PictureCase{"0.00", 2.675, "2,68"},
                    PictureCase{"0.00", -0.001, "0,00"}, PictureCase{"0-00", 1234, "12-34"},
                    PictureCase{".00", 12.5, "12,50"}, PictureCase{"0.00.0", 1.25, "1,250"},
                    PictureCase{"\"Importe: \"#,##0.00", 1500, "Importe: 1.500,00"},
                    PictureCase{"#,##0.00 \x80", 1500, "1.500,00 \x80"}, PictureCase{"0.00%", 12.5, "12,50%"},
                    PictureCase{"'a;b'0", 5, "a;b5"}, PictureCase{"0 'kg", 5, "5 kg"},
                    PictureCase{"0.00;(0.00)", -5, "(5,00)"}, PictureCase{"0.00;(0.00)", 5, "5,00"},
                    PictureCase{"0.00;(0.00);'cero'", 0, "cero"}, PictureCase{"0.00;(0.00);'cero'", -0.001, "cero"},
                    PictureCase{"0.00;(0.00)", -0.001, "0,00"}, PictureCase{"0.00;;'cero'", -5, "-5,00"},
                    PictureCase{"0.00;(0.00);cero;ignored", 0, "cero"}, PictureCase{"0.00E+00", 1234.5, "1,23E+03"},
                    PictureCase{"00.00E+00", 1234.5, "12,35E+02"}, PictureCase{"0.0e-0", 0.000123, "1,2e-4"},
                    PictureCase{"0.0E-0", 12300, "1,2E4"}, PictureCase{"0.00E+00", 0, "0,00E+00"},
                    PictureCase{"0.00E+00", -1234.5, "-1,23E+03"}, PictureCase{"0E+0 'x'", 5, "5E+0 x"},
                    PictureCase{"", 1.5, "1,5"}, PictureCase{";", -1.5, "-1,5"}, PictureCase{"#,##0", 1e20, "1E20"},
                    PictureCase{"0.00", kNaN, "NAN"}, PictureCase{"'sin cifras'", 5, "sin cifras"}));

// Only the separators change; the pictures are the same as in the Spanish suite.
TEST(FormatFloatTest, EnglishRecordSwapsTheSeparators)
{
    const TFormatSettings en = FormatSettingsFor("en_US");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, en), "1,234,567.89");
    EXPECT_EQ(FormatFloat("0.00E+00", 1234.5, en), "1.23E+03");
}

// ---- Format ----

TEST(FormatTest, DirectivesWithTheSpanishRecord)
{
    // Directives follow %[index:][-][width][.precision]type. d takes 32- or 64-bit integers; u and
    // x show a negative 32-bit value as its unsigned bit pattern (-1 is 4294967295, FFFFFFFF);
    // precision on d or x pads with zeros after the sign. s takes narrow or UTF-16 text, the
    // latter converted to the record's single byte (U+20AC to \x80), and precision truncates it.
    // f, n, m, e and g follow FloatToStrF with the record: 2 decimals by default, and e with 15
    // digits and a three-digit exponent.
    const struct {
        const char* format;
        std::vector<TFormatArg> args;
        const char* expected;
    } cases[] = {
        {"%d", {42}, "42"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%.4d", {-42}, "-0042"},
        {"%d", {std::int64_t{9000000000}}, "9000000000"},
        {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4X", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%s", {"abc"}, "abc"},
        {"%.2s", {"abc"}, "ab"},
        {"%s", {std::u16string(u"\u20AC")}, "\x80"},
        {"%f", {1234.5}, "1234,50"},
        {"%.0f", {2.5}, "3"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%m", {1234.5}, "1.234,50 \x80"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {1234.5}, "1,23E+003"},
        {"%g", {0.5}, "0,5"},
        {"100%%", {}, "100%"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"[%*d]", {4, 7}, "[   7]"},
        {"[%-*.*f]", {8, 1, 2.25}, "[2,3     ]"},
        {"Total: %s (%d)", {"pedido", 77}, "Total: pedido (77)"},
        {"sin directivas", {1}, "sin directivas"},
    };
    // An index n: picks the argument and later directives continue from n+1, so %1:s %0:s %s gives
    // b a b. A * takes the width or precision from the next argument, 2.25 at precision 1 rounds
    // half away to 2,3, and unused arguments are ignored.
    const TFormatSettings es = FormatSettingsFor("es_ES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(c.format, c.args, es), c.expected);
    }
}

TEST(FormatTest, BadDirectivesNameTheWholeFormat)
{
    // A type that does not match its argument, an unknown letter, a trailing %, a non-integer *
    // argument or a flag after the width raise with the whole format quoted. Running out of
    // arguments, in order or by index, gives its own message, and so do widths or precisions above
    // the limit.
    const struct {
        const char* format;
        std::vector<TFormatArg> args;
        const char* message;
    } cases[] = {
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%x", {"a"}, "Format '%x' invalid or incompatible with argument"},
        {"%k", {1}, "Format '%k' invalid or incompatible with argument"},
        {"50%", {}, "Format '50%' invalid or incompatible with argument"},
        {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
        {"%5-d", {1}, "Format '%5-d' invalid or incompatible with argument"},
        {"%d y %d", {1}, "No argument for format '%d y %d'"},
        {"%3:d", {1}, "No argument for format '%3:d'"},
        {"%99999d", {1}, "Format '%99999d' asks for a width or precision above the limit"},
        {"%.5000f", {1.0}, "Format '%.5000f' asks for a width or precision above the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(MessageOf([&] { Format(c.format, c.args, FormatSettingsFor("es_ES")); }), c.message);
    }
}

// ---- text to number ----

TEST(StrToFloatTest, LocaleDecimalSeparatorAndExponent)
{
    // Only the record's decimal separator is accepted, so a dot or grouping makes the text invalid
    // under es_ES. Blanks may surround the number but not sit inside it or after a sign; the
    // integer or the fraction may be empty but not both, and an exponent needs digits. Underflow
    // (1e-5000) gives 0, while overflow (1e5000) fails.
    const struct {
        const char* text;
        long double value;
    } valid[] = {
        {"1,5", 1.5L},  {" -1,5e3 ", -1500},
        {"1E2", 100},   {"+,5", 0.5L},
        {"5,", 5},      {"0", 0},
        {"1e-5000", 0}, {"123456789012345678", 123456789012345678.0L},
    };
    const TFormatSettings es = FormatSettingsFor("es_ES");
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text, es), c.value);
    }
    for (const char* text :
         {"1.5", "1.234,5", "", "  ", "abc", "1,5x", "1e", "1e+", "1e5000", ",", "- 1", "1 5", "--1"}) {
        SCOPED_TRACE(text);
        // value stays 7 after each rejected text, so TryStrToFloat writes only on success.
        long double value = 7;
        EXPECT_FALSE(TryStrToFloat(text, value, es));
        EXPECT_EQ(value, 7);
    }
    EXPECT_EQ(MessageOf([&] { StrToFloat("1.5", es); }), "'1.5' is not a valid floating point value");
    // The same text is valid under en_US, whose decimal separator is the dot.
    EXPECT_EQ(StrToFloat("1.5", FormatSettingsFor("en_US")), 1.5L);
}

TEST(StrToFloatTest, ShortDecimalsRoundAsTheCLibraryReadsThem)
{
    // Up to 19 digits are read by a short path; longer ones and exponents by
    // the general one. Both must give the nearest long double.
    const TFormatSettings en = FormatSettingsFor("en_US");
    // Each text must equal std::strtold's nearest long double; texts of 19 and 20 digits sit on
    // both sides of the short path's limit, and the long fraction and 1e-7 go through the general
    // one.
    for (const char* text :
         {"0.1", "0.3", "-0.7", "2.675", "1234567890.123456789", "0.0000000000000000001", "9999999999999999999",
          "99999999999999999999", "18446744073709551615.5", "1e-7", "0.12345678901234567890123"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StrToFloat(text, en), std::strtold(text, nullptr));
    }
}

TEST(StrToIntTest, DecimalAndHexadecimalWithinRange)
{
    // Optional blanks and a sign come first, then decimal digits or hex after $ or 0x. Hex is a
    // bit pattern, so $FFFFFFFF is -1 in 32 bits, while decimal must fit the signed range. The
    // minimum is written -2147483647 - 1 because 2147483648 alone does not fit int before the
    // minus is applied.
    const struct {
        const char* text;
        std::int32_t value;
    } valid32[] = {
        {"42", 42},
        {" -42", -42},
        {"+7", 7},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : valid32) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
    for (const char* text :
         {"2147483648", "-2147483649", "$100000000", "42 ", "4 2", "", "x", "$", "1.5", "--1", "-+1"}) {
        SCOPED_TRACE(text);
        std::int32_t value = 7;
        EXPECT_FALSE(TryStrToInt(text, value));
    }
    // StrToInt64 follows the same rules over the 64-bit range; one past the maximum raises.
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000);
    EXPECT_EQ(MessageOf([] { StrToInt64("9223372036854775808"); }),
              "'9223372036854775808' is not a valid integer value");
    EXPECT_EQ(MessageOf([] { StrToInt("12a"); }), "'12a' is not a valid integer value");
}

// ---- machine numbers ----

TEST(FormatFixedTest, LocaleIndependentTwoDecimals)
{
    // FormatFixed and FormatFixed2 ignore the process record: with es_ES pinned they still write a
    // dot and no grouping. Unlike FloatToStrF, an exact half does not round away from zero: 0.125
    // gives 0.12 and 2.5 with no decimals gives 2. -0.001 loses its sign, and NaN raises.
    ScopedFormatSettings es("es_ES");
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {12, "12.00"}, {0.5, "0.50"}, {-2.5, "-2.50"}, {-0.001, "0.00"}, {1234567.891, "1234567.89"}, {0.125, "0.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed2(c.value), c.expected);
    EXPECT_EQ(FormatFixed(1.0 / 3, 4), "0.3333");
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    EXPECT_EQ(MessageOf([] { FormatFixed2(std::nan("")); }), "Number NAN cannot be written");
}

} // namespace
} // namespace orv
