// Report variables: what a name gives (a one-line text is an expression),
// categories among them, and their own document.
#include "model/Report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv::test {
namespace {

// The variable names in list order, category headers included.
std::vector<std::string> Names(const TfrxVariables& variables)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < variables.Count(); ++i)
        names.push_back(variables[i].Name);
    return names;
}

TEST(ReportVariablesTest, AOneLineTextIsCalculatedAndAnyOtherValueIsItself)
{
    TfrxReport report(nullptr);
    report.EngineOptions.NewSilentMode = simSilent;
    report.Variables.Set("Net", Value(std::int32_t{40}));
    // A one-line text is an expression: Gross is 40 * 2 + 1 = 81.
    report.Variables.Set("Gross", Value("<Net> * 2 + 1"));
    report.Variables.Set("Note", Value("Net\r\n* 2"));
    EXPECT_EQ(VarToStr(report.Calc("Gross")), "81");
    // Names in angle brackets match regardless of case: 81 - 40 = 41.
    EXPECT_EQ(VarToStr(report.Calc("<gross> - <net>")), "41");
    // A text with a line break is not calculated and comes back as stored.
    EXPECT_EQ(VarToStr(report.Get("Note")), "Net\r\n* 2");
    // Set on the report adds a variable that did not exist.
    report.Set("Added", Value(std::int32_t{3}));
    EXPECT_EQ(VarToStr(report.Calc("<Added> + 1")), "4");
}

TEST(ReportVariablesTest, CategoriesOwnTheVariablesUpToTheNextOne)
{
    TfrxVariables v;
    // A category is a name with a leading space and a null value; the variables after it up to the
    // next category belong to it.
    v.Set(" Cliente", Value::Null());
    v.Set("Nombre", Value("Ana"));
    v.Set(" Totales", Value::Null());
    v.Set("Neto", Value(std::int32_t{1}));
    // Category names match regardless of case, and a new variable goes to the end of its category,
    // before the next header.
    v.AddToCategory("cliente", "Ciudad", Value("Vigo"));
    v.AddToCategory("Totales", "Iva", Value(std::int32_t{2}));
    // nombre already exists under Cliente, so only its value changes and it stays in its place.
    v.AddToCategory("Totales", "nombre", Value("Eva")); // exists: only set
    // An unknown category is added at the end as a header followed by its variable.
    v.AddToCategory("Notas", "Pie", Value("-"));
    EXPECT_EQ(Names(v),
              (std::vector<std::string>{" Cliente", "Nombre", "Ciudad", " Totales", "Neto", "Iva", " Notas", "Pie"}));
    EXPECT_EQ(VarToStr(v.Get("Nombre")), "Eva");
    // Categories are listed without their leading space.
    EXPECT_EQ(v.Categories(), (std::vector<std::string>{"Cliente", "Totales", "Notas"}));
    EXPECT_EQ(v.VariablesOf("TOTALES"), (std::vector<std::string>{"Neto", "Iva"}));
    EXPECT_TRUE(v.VariablesOf("Otra").empty());

    // Deleting a category removes its header and its variables; an unknown category changes
    // nothing.
    v.DeleteCategory("Totales");
    v.DeleteVariable("Ciudad");
    v.DeleteCategory("Otra");
    EXPECT_EQ(Names(v), (std::vector<std::string>{" Cliente", "Nombre", " Notas", "Pie"}));
}

TEST(ReportVariablesTest, TheirDocumentHoldsAnItemPerVariable)
{
    TfrxVariables saved;
    saved.Set(" Totales", Value::Null());
    saved.Set("Neto", Value("<D.\"NETO\"> * 2"));
    std::stringstream doc;
    // The document holds a variables element with one item per variable.
    saved.SaveToStream(doc);
    EXPECT_NE(doc.str().find("<variables>"), std::string::npos) << doc.str();
    // The brackets and quotes in the value are written as numeric character references.
    EXPECT_NE(doc.str().find("<item Name=\"Neto\" Value=\"&#60;D.&#34;NETO&#34;&#62; * 2\"/>"), std::string::npos)
        << doc.str();

    TfrxVariables loaded;
    loaded.Set("Old", Value("gone"));
    // Loading replaces what was there: Old is gone, and the saved order and value come back
    // unchanged.
    loaded.LoadFromStream(doc);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{" Totales", "Neto"}));
    EXPECT_EQ(VarToStr(loaded.Get("Neto")), "<D.\"NETO\"> * 2");
}

} // namespace
} // namespace orv::test
