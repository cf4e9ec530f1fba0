/*
 * Tests the job's configuration helpers against fixed inputs: ReadParameters, which turns
 * command-line arguments into name=value entries of a TStringList and logs each pair; the integer
 * parsers TryStrToInt, StrToIntSafe and StrToIntStrict; and JobLocaleName, which picks a locale
 * name from an INI value and an environment lookup, falling back to es_ES. The logging and
 * environment dependencies are passed in as lambdas, so each case checks both the returned result
 * and the exact lines logged, in order. No test touches the real process environment.
 */
#include "app/Config.h"
#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <map>

namespace orv {
namespace {

// One ReadParameters case: args are passed as given, entries are the list's lines after the call,
// counting the preset copias=0 entry, and logged are the logger's lines in order.
struct ParamCase {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> entries; // the list afterwards, in order
    std::vector<std::string> logged;
};

class ReadParametersTest : public testing::TestWithParam<ParamCase> {};

// The cases pin the parsing rules. A value that starts with a dash is still taken as a value and
// is then read again as a name, so "-A1" becomes proveedor's value and also the name a1. Names
// lose every dash and are lower-cased, values are trimmed, a later repeat replaces the earlier
// value, a trailing name is logged with an empty value, and an empty value deletes the entry.
TEST_P(ReadParametersTest, FillsListAndLogsEachParameter)
{
    const ParamCase& c = GetParam();
    TStringList params;
    // The preset entry lets a case show an entry surviving untouched, or being removed by an empty
    // value, which leaves the list empty.
    params.SetValue("copias", "0");
    std::vector<std::string> logged;
    ReadParameters(c.args, params, [&](const std::string& l) { logged.push_back(l); });
    EXPECT_EQ(params.Lines(), c.entries);
    EXPECT_EQ(logged, c.logged);
}

// "Par\xE1metro:" is the Windows-1252 text of the log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadParametersTest,
    testing::Values(ParamCase{"none", {}, {"copias=0"}, {}},
                    ParamCase{"value_taken_as_name_too",
                              {"-proveedor", "-A1", "-pedido", "7"},
                              {"copias=0", "proveedor=-A1", "a1=-pedido", "pedido=7"},
                              {"Par\xE1metro:proveedor = -A1", "Par\xE1metro:a1 = -pedido", "Par\xE1metro:pedido = 7"}},
                    ParamCase{"repeated_name_keeps_later",
                              {"-EMPRESA", "5", "-empresa", "6"},
                              {"copias=0", "empresa=6"},
                              {"Par\xE1metro:empresa = 5", "Par\xE1metro:empresa = 6"}},
                    ParamCase{"log_switch_any_case_vs_double_dash",
                              {"-LOG", "--log", "x"},
                              {"copias=0", "log=x"},
                              {"Par\xE1metro:log = x"}},
                    ParamCase{"dashes_removed_and_value_trimmed",
                              {"-pe-dido", " \t12 "},
                              {"copias=0", "pedido=12"},
                              {"Par\xE1metro:pedido = 12"}},
                    ParamCase{"trailing_name_without_value",
                              {"-tipodoc", "ctPedidoTradevo", "-formulario"},
                              {"copias=0", "tipodoc=ctPedidoTradevo"},
                              {"Par\xE1metro:tipodoc = ctPedidoTradevo", "Par\xE1metro:formulario = "}},
                    ParamCase{"empty_value_deletes_entry", {"-copias", "  "}, {}, {"Par\xE1metro:copias = "}}),
    [](const testing::TestParamInfo<ParamCase>& i) { return std::string(i.param.label); });

// converts is what TryStrToInt returns; value is what StrToIntSafe returns, and it is 0 whenever
// conversion fails.
struct IntCase {
    const char* text;
    bool converts;
    std::int32_t value;
};

TEST(StrToIntSafeTest, ConvertsOnlyWholeThirtyTwoBitNumbers)
{
    // Hex is marked by $, x, X or 0x, and a sign may come before the marker. Hex wraps into 32
    // bits, so "$FFFFFFFF" gives -1, but nine hex digits fail. Decimal must fit in int32, so
    // 2147483648 fails. Leading blanks are skipped, but trailing blanks and any trailing letter
    // fail ("7 ", "12a", "30x").
    const IntCase cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"  -17", true, -17},
        {"+8", true, 8},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"$1F", true, 31},
        {"x10", true, 16},
        {"X10", true, 16},
        {"0x0BEF", true, 3055},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"12a", false, 0},
        {"30x", false, 0},
        {"7 ", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t v = 12345;
        EXPECT_EQ(TryStrToInt(c.text, v), c.converts);
        EXPECT_EQ(StrToIntSafe(c.text), c.value);
        // StrToIntStrict must return the same value as StrToIntSafe on success; on failure it
        // throws with the input quoted inside the message.
        if (c.converts)
            EXPECT_EQ(StrToIntStrict(c.text), c.value);
        else
            EXPECT_EQ(test::MessageOf([&] { StrToIntStrict(c.text); }),
                      "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

// Beyond the message text, this checks that the thrown type can be caught as Exception.
TEST(StrToIntStrictTest, NamesTheTextThatFailed)
{
    try {
        StrToIntStrict("30x");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "'30x' is not a valid integer value");
    }
}

struct LocaleCase {
    const char* label;
    std::map<std::string, std::string> environment;
    const char* iniLocale;
    const char* chosen;
    std::vector<std::string> logged;
};

TEST(JobLocaleNameTest, TheIniKeyThenAnEnvironmentLocaleWeHoldThenSpanish)
{
    // The lookup lambda captures nothing, so the map it reads is static; each case replaces the
    // map's contents before calling JobLocaleName.
    static std::map<std::string, std::string> env;
    const EnvironmentLookup lookup = [](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // An INI name wins over the environment, and LC_ALL wins over LANG. C and C.UTF-8 fall back to
    // es_ES, as does a language with no record such as fr_FR. An unknown INI name logs one line
    // and gives es_ES even when LANG holds en_US, so the environment is not consulted after a bad
    // INI name.
    const LocaleCase cases[] = {
        {"nothing_set", {}, "", "es_ES", {}},
        {"lang_c", {{"LANG", "C"}}, "", "es_ES", {}},
        {"lang_posix_utf8", {{"LANG", "C.UTF-8"}}, "", "es_ES", {}},
        {"lang_english", {{"LANG", "en_US.UTF-8"}}, "", "en_US.UTF-8", {}},
        {"lc_all_over_lang", {{"LC_ALL", "es_ES@euro"}, {"LANG", "en_US"}}, "", "es_ES@euro", {}},
        {"language_we_hold_no_record_for", {{"LANG", "fr_FR.UTF-8"}}, "", "es_ES", {}},
        {"ini_over_environment", {{"LANG", "es_ES.UTF-8"}}, "en_US", "en_US", {}},
        {"ini_unknown_name",
         {{"LANG", "en_US"}},
         "klingon",
         "es_ES",
         {"Configuraci\xF3n regional desconocida, se usa es_ES: klingon"}},
    };
    for (const LocaleCase& c : cases) {
        // The whole map is replaced so that no variable from an earlier case leaks into the next
        // one.
        env = c.environment;
        std::vector<std::string> logged;
        EXPECT_EQ(JobLocaleName(c.iniLocale, lookup, [&](const std::string& l) { logged.push_back(l); }), c.chosen)
            << c.label;
        EXPECT_EQ(logged, c.logged) << c.label;
    }
}

} // namespace
} // namespace orv
