// Report datasets read from JSON: value kinds, fields and rows, navigation,
// and the documents that are refused with where they go wrong.
#include "data/JsonDataSet.h"

#include "model/Report.h"
#include "platform/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::test {
namespace {

// Holds the parsed datasets for one test. The holder owns them, so the raw pointers in sets are
// valid only while holder lives.
struct Owned {
    // Members initialise in declaration order, so holder exists before ReadJsonDataSets is given
    // its address.
    explicit Owned(std::string_view json) : sets(ReadJsonDataSets(json, &holder)) {}
    TComponent holder{nullptr};
    std::vector<TfrxJsonDataSet*> sets;
};

TEST(JsonDataSetTest, ValuesKeepTheirKinds)
{
    // 5000000000 exceeds 32 bits and so reads as a 64-bit integer. "2026-02-30" is not a valid
    // date and stays a string, and the nested array comes back as compact JSON text.
    Owned d(R"({"R": [{"int": 7, "big": 5000000000, "float": 2.5, "yes": true, "none": null,
                      "day": "2026-03-05", "moment": "2026-03-05T10:30:00", "text": "a\r\nb",
                      "greek": "\u03b1", "nested": [1, 2], "almost": "2026-02-30"}]})");
    TfrxJsonDataSet& ds = *d.sets.at(0);
    ds.First();
    EXPECT_EQ(ds.Value("int"), Value(std::int32_t{7}));
    EXPECT_EQ(ds.Value("big"), Value(std::int64_t{5000000000}));
    EXPECT_EQ(ds.Value("float"), Value(2.5));
    EXPECT_EQ(ds.Value("yes"), Value(true));
    EXPECT_TRUE(ds.Value("none").IsNull());
    EXPECT_EQ(ds.Value("day"), Value(DateTime{EncodeDate(2026, 3, 5)}));
    EXPECT_EQ(ds.Value("moment"), Value(DateTime{EncodeDate(2026, 3, 5) + EncodeTime(10, 30, 0, 0)}));
    // Field lookup ignores case: "TEXT" finds "text".
    EXPECT_EQ(ds.Value("TEXT"), Value("a\r\nb"));
    // Non-ASCII text comes back as a wide value.
    EXPECT_EQ(ds.Value("greek"), Value(u"\u03b1"));
    EXPECT_EQ(ds.Value("nested"), Value("[1,2]"));
    EXPECT_EQ(ds.Value("almost"), Value("2026-02-30"));
    EXPECT_EQ(ds.FieldType("day"), fftTemporal);
    EXPECT_EQ(ds.FieldType("text"), fftString);
    EXPECT_EQ(ds.FieldType("yes"), fftBoolean);
    EXPECT_EQ(ds.FieldType("float"), fftNumeric);
}

TEST(JsonDataSetTest, FieldsOfTheFirstRowAndRowsInOrder)
{
    // The fields come from the first row only, in its key order. Later rows may lack fields or add
    // ones that are never listed. An empty array still makes a dataset.
    Owned d(R"({"Lines": [{"B": 1, "A": "x"}, {"A": "y"}, {"A": "z", "B": 3, "C": 9}], "Empty": []})");
    ASSERT_EQ(d.sets.size(), 2u);
    TfrxJsonDataSet& lines = *d.sets[0];
    EXPECT_EQ(lines.UserName(), "Lines");
    EXPECT_EQ(lines.Fields.Lines(), (std::vector<std::string>{"B", "A"}));
    std::vector<std::string> seen;
    for (lines.First(); !lines.Eof(); lines.Next())
        seen.push_back(VarToStr(lines.Value("A")) + VarToStr(lines.Value("B")));
    EXPECT_EQ(seen, (std::vector<std::string>{"x1", "y", "z3"}));
    // Past the end the last record stays current.
    EXPECT_EQ(lines.Value("A"), Value("z"));
    TfrxJsonDataSet& empty = *d.sets[1];
    empty.First();
    EXPECT_TRUE(empty.Eof());
    // A dataset built from an empty array has no fields.
    EXPECT_EQ(empty.FieldsCount(), 0);
}

TEST(JsonDataSetTest, NestedValuesRepeatedKeysAndRepeatedMembers)
{
    // A repeated key keeps its first place and its last value; a repeated
    // member replaces the earlier one, even one of the wrong shape.
    Owned d(R"({"R": [{"a": 1, "n": {"b": [1, {"c": 2}], "d": null}, "a": 2}, {"n": [], "a": 3}],
                "S": 5, "T": [], "S": [{"x": "y"}]})");
    ASSERT_EQ(d.sets.size(), 3u);
    TfrxJsonDataSet& r = *d.sets[0];
    // The field list has one "a", in its first place, though the key appears twice in the row.
    EXPECT_EQ(r.Fields.Lines(), (std::vector<std::string>{"a", "n"}));
    r.First();
    // The repeated key's last value wins.
    EXPECT_EQ(r.Value("a"), Value(std::int32_t{2}));
    EXPECT_EQ(r.Value("n"), Value(R"({"b":[1,{"c":2}],"d":null})"));
    r.Next();
    EXPECT_EQ(r.Value("n"), Value("[]"));
    // The second "S" replaces the first, the number 5, but keeps S's place before T.
    EXPECT_EQ(d.sets[1]->UserName(), "S");
    d.sets[1]->First();
    EXPECT_EQ(d.sets[1]->Value("x"), Value("y"));
    EXPECT_EQ(d.sets[2]->UserName(), "T");
}

TEST(JsonDataSetTest, AFieldThatIsNotThereIsNullAndAnError)
{
    Owned d(R"({"R": [{"A": 1}]})");
    TfrxReport report(nullptr);
    // Without a report reference there is nowhere to log the field error.
    d.sets[0]->SetReportRef(&report);
    report.CurrentObjectName = "Memo1";
    d.sets[0]->First();
    EXPECT_TRUE(d.sets[0]->Value("B").IsNull());
    EXPECT_EQ(report.Errors().Lines(), std::vector<std::string>{"Memo1: Campo no encontrado: R.\"B\""});
}

TEST(JsonDataSetTest, DocumentsOfTheWrongShapeSayWhere)
{
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"R": [{"A": 1},]})", "parse error at line 1, column 17: syntax error while parsing value - "
                                  "unexpected ']'; expected '[', '{', or a literal"},
        {"", "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
             "expected '[', '{', or a literal"},
        {R"({"R": [{"A": 2222E2222}]})", "number overflow parsing '2222E2222'"},
        {R"([{"A": 1}])", "the document is not an object of datasets"},
        {R"({"R": {"A": 1}})", "R is not an array of rows"},
        {R"({"R": [{"A": 1}, 2]})", "R[1] is not an object"},
        {R"({"R": [[{"A": 1}]], "S": {"B": [{"C": 1}]}})", "R[0] is not an object"},
        {R"({"R": 5, "S": [}})", "parse error at line 1, column 16: syntax error while parsing value - "
                                 "unexpected '}'; expected '[', '{', or a literal"},
    };
    // Each document gets a fresh holder. After a failure, the holder must own no datasets at all.
    for (const auto& c : cases) {
        TComponent holder(nullptr);
        try {
            ReadJsonDataSets(c.json, &holder);
            ADD_FAILURE() << c.json;
        } catch (const EJsonDataError& e) {
            // A syntax error anywhere wins over shape errors in earlier members, as the last case
            // shows. Shape checks stop at the first bad member.
            EXPECT_EQ(std::string(e.what()), c.error) << c.json;
        }
        EXPECT_TRUE(holder.Components().empty()) << c.json;
    }
}

} // namespace
} // namespace orv::test
