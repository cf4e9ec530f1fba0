// Linking the bands of a page before a run: headers, footers and groups tied
// to their data bands, details nested under masters, and what cannot be
// linked reported by name.
#include "ReportFixture.h"

#include "engine/BandLinking.h"
#include "core/PropertyRegistry.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// One band for the parameterized linking test: cls is joined to "Tfrx" and passed to
// CreateComponent, so it must name a band class, because the result is static_cast to TfrxBand
// without a check.
struct BandSpec {
    const char* cls; // without the Tfrx prefix
    const char* name;
    // Linking goes by this value, not by the order of the specs; the tops_compare_as_numbers case
    // mixes -5, 9, 10 and 1000000 to show that the comparison is numeric.
    long double top;
};

// "Master(H:Header F:Footer G:Group > Detail(...))" for each top data band,
// each group chain as "{G1,G2 F:Footer}".
std::string Describe(const TfrxBand& b);

// Renders the LinkedBands of the group it is given as a braced, comma-separated list, each name
// followed by " F:" and its footer when there is one; for the nested case this yields "{G1
// F:GF1,G2 F:GF2}".
std::string Chain(const TfrxBand& g)
{
    std::string s = "{";
    // The separator goes before every entry but the first, so a single group prints as "{G1}" with
    // no stray comma.
    for (std::size_t i = 0; i < g.LinkedBands.size(); ++i)
        s += (i ? "," : "") + g.LinkedBands[i]->Name() +
             (g.LinkedBands[i]->FooterBand ? " F:" + g.LinkedBands[i]->FooterBand->Name() : "");
    return s + "}";
}

// Builds the text the cases compare against: header, footer, group chain, then each linked detail
// after "> ", recursing so that subdetails nest, as in "M1(> D1(> S1()))".
std::string Describe(const TfrxBand& b)
{
    std::string s = b.Name() + "(";
    if (b.HeaderBand)
        s += "H:" + b.HeaderBand->Name() + " ";
    if (b.FooterBand)
        s += "F:" + b.FooterBand->Name() + " ";
    if (b.FirstGroup)
        s += "G:" + Chain(*b.FirstGroup) + " ";
    for (const TfrxBand* n : b.LinkedBands)
        s += "> " + Describe(*n) + " ";
    // Every piece above ends in exactly one space, so trimming one character removes it: "M1(H:H1
    // " becomes "M1(H:H1)", while a band with no links stays "M1()".
    if (s.back() == ' ')
        s.pop_back();
    return s + ")";
}

// links is the expected Describe text of every top data band joined by single spaces; errors is
// the expected error list in order, and an empty list means no error may be reported.
struct LinkCase {
    const char* label;
    std::vector<BandSpec> bands;
    std::string links;
    std::vector<std::string> errors;
};

// Used by gtest when it prints a failing parameter; only the label is printed, instead of the raw
// bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.label;
}

class BandLinkingTest : public testing::TestWithParam<LinkCase> {};

TEST_P(BandLinkingTest, LinksBandsAndReportsTheRest)
{
    ReportFixture f;
    // Bands are created in spec order, which in several cases differs from top order, so these
    // cases also check that the linker sorts by top.
    for (const BandSpec& s : GetParam().bands) {
        auto* band = static_cast<TfrxBand*>(CreateComponent(std::string("Tfrx") + s.cls, f.page));
        band->SetName(s.name);
        band->SetTop(s.top);
        band->SetHeight(10);
        // Only data bands get a row count; the other band kinds are left as created.
        if (auto* data = dynamic_cast<TfrxDataBand*>(band))
            data->RowCount = 1;
    }
    // Any problem is written to the report's error list and not thrown, so the test reads both the
    // links and the errors afterwards.
    LinkBands(*f.page, false, f.report);
    std::string links;
    for (const TfrxDataBand* b : f.page->TopDataBands)
        links += (links.empty() ? "" : " ") + Describe(*b);
    EXPECT_EQ(links, GetParam().links);
    // Comparing whole vectors checks the count and the order of the messages, not just that some
    // message appeared.
    EXPECT_EQ(f.report.Errors().Lines(), GetParam().errors);
}

// The last argument names each instance after its label, so labels must be unique and use only
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Pages, BandLinkingTest,
    testing::Values(
        // A master's footer after its details and their footer is still the master's.
        LinkCase{"header_master_detail_footer",
                 {{"Footer", "F1", 60},
                  {"MasterData", "M1", 20},
                  {"Header", "H1", 0},
                  {"DetailData", "D1", 40},
                  {"Header", "H2", 30},
                  {"Footer", "F2", 50}},
                 "M1(H:H1 F:F1 > D1(H:H2 F:F2))",
                 {}},
        LinkCase{"a_footer_right_after_a_detail_is_the_details",
                 {{"MasterData", "M1", 0}, {"DetailData", "D1", 10}, {"Footer", "F1", 20}},
                 "M1(> D1(F:F1))",
                 {}},
        LinkCase{"nested_groups_with_footers",
                 {{"GroupHeader", "G1", 0},
                  {"GroupHeader", "G2", 10},
                  {"MasterData", "M1", 20},
                  {"GroupFooter", "GF2", 30},
                  {"GroupFooter", "GF1", 40}},
                 "M1(G:{G1 F:GF1,G2 F:GF2})",
                 {}},
        LinkCase{"two_masters_and_a_subdetail_under_each_detail",
                 {{"MasterData", "M1", 0},
                  {"DetailData", "D1", 10},
                  {"SubdetailData", "S1", 20},
                  {"MasterData", "M2", 30},
                  {"DetailData", "D2", 40}},
                 "M1(> D1(> S1())) M2(> D2())",
                 {}},
        // Two levels below its master a band is passed over and reported.
        LinkCase{"subdetail_right_under_a_master",
                 {{"MasterData", "M1", 0}, {"SubdetailData", "S1", 10}},
                 "M1()",
                 {"Posici\xF3n incorrecta para la banda: S1"}},
        LinkCase{"unconnected_bands",
                 {{"MasterData", "M1", 0},
                  {"Header", "H1", 10},
                  {"GroupHeader", "G1", 20},
                  {"GroupFooter", "GF1", 30},
                  {"GroupFooter", "GF2", 40}},
                 "M1()",
                 {"Cabecera/Pie no conectadas H1", "No hay banda de datos para el grupo G1",
                  "No hay cabecera de grupo para GF2"}},
        // Bands at the same place are both linked, in template order.
        LinkCase{"two_bands_at_the_same_top",
                 {{"MasterData", "M1", 10}, {"MasterData", "M2", 10}, {"Header", "H1", 0}},
                 "M1(H:H1) M2()",
                 {}},
        // Tops compare as numbers: 9 comes before 10 and -5 before both.
        LinkCase{"tops_compare_as_numbers",
                 {{"MasterData", "M1", 10}, {"Footer", "F1", 1000000}, {"Header", "H1", 9}, {"MasterData", "M0", -5}},
                 "M0() M1(H:H1 F:F1)",
                 {}}),
    [](const testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.label); });

// A and B point at each other and C points at itself; each loop is cut at the band whose link
// turns back, so A keeps its link to B while B and C lose theirs, with one error per loop.
TEST(BandLinkingFaultTest, AChildChainThatLoopsIsCutWhereItTurnsBack)
{
    ReportFixture f;
    auto* a = f.Band<TfrxChild>("A", 0, 10);
    auto* b = f.Band<TfrxChild>("B", 20, 10);
    auto* self = f.Band<TfrxChild>("C", 40, 10);
    a->Child.Set(b);
    b->Child.Set(a);
    self->Child.Set(self);
    LinkBands(*f.page, false, f.report);
    EXPECT_EQ(f.report.Errors().Lines(),
              (std::vector<std::string>{"The child bands of B lead back to A; the chain is cut there",
                                        "The child bands of C lead back to C; the chain is cut there"}));
    EXPECT_EQ(a->Child.Get(), b);
    EXPECT_EQ(b->Child.Get(), nullptr);
    EXPECT_EQ(self->Child.Get(), nullptr);
}

// Here the loop sits behind a report title; Prepare reports it, returns false and produces no page
// at all.
TEST(BandLinkingFaultTest, ALoopingChildChainEndsThePreparationWithTheError)
{
    ReportFixture f;
    auto* title = f.Band<TfrxReportTitle>("Title", 0, 10);
    auto* child = f.Band<TfrxChild>("Child1", 20, 10);
    title->Child.Set(child);
    child->Child.Set(child);
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.report.Errors().Lines(),
              std::vector<std::string>{"The child bands of Child1 lead back to Child1; the chain is cut there"});
    EXPECT_EQ(f.PageCount(), 0);
}

// The vertical band spans 100 to 150; Inside, given 110 and 40, lies within that span, so it moves
// into the column and its left becomes relative to it, 110 - 100 = 10. Outside ends at 100 and
// stays with the host.
TEST(BandLinkingTest, ViewsInsideAVerticalBandMoveThere)
{
    ReportFixture f;
    auto* host = f.Band<TfrxMasterData>("Host", 0, 20);
    auto* vertical = f.Band<TfrxMasterData>("Column", 0, 20);
    vertical->Vertical = true;
    vertical->SetLeft(100);
    vertical->SetWidth(50);
    f.Memo(host, "Inside", 0, 20, "", 110, 40);
    f.Memo(host, "Outside", 0, 20, "", 0, 100);
    LinkBands(*f.page, false, f.report);
    ASSERT_EQ(vertical->Objects().size(), 1u);
    const auto* moved = static_cast<TfrxView*>(vertical->Objects()[0]);
    EXPECT_EQ(moved->Name(), "Inside");
    EXPECT_EQ(moved->Left(), 10);
    // The moved view remembers the band it came from, and the host is flagged as holding vertical
    // bands.
    EXPECT_EQ(moved->OriginalBand, host);
    EXPECT_TRUE(host->HostsVerticalBands);
}

} // namespace
} // namespace orv::test
