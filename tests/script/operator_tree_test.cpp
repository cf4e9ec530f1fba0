// Operators group by priority: 1 (not, unary minus) tightest, 4 (comparisons)
// loosest, equal priorities from the left, parentheses as written.
#include "TreeText.h"

#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// One parameterized case: the language whose grammar parses the text, the expression itself, and
// the grouping GroupedText must print, with every operator node wrapped in parentheses.
struct GroupCase {
    const char* language;
    const char* expression;
    const char* grouped;
};

// gtest finds this overload through argument-dependent lookup and uses it to name a failing case
// by language and text instead of raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.language << ": " << c.expression;
}

class OperatorTreeTest : public testing::TestWithParam<GroupCase> {};

TEST_P(OperatorTreeTest, GroupsByPriority)
{
    const GroupCase& c = GetParam();
    // The start rule "expression" parses a bare expression, so no program needs to surround it.
    ParseResult r = ParseScript(c.expression, c.language, "expression");
    ASSERT_TRUE(r.Ok()) << r.error.message;
    // The first child of the root is the expr item, whose flat run of operands and op items the
    // tree regroups.
    const TfrxXMLItem& expr = r.tree->RootItem().ChildAt(0);
    OperatorTree tree(expr);
    EXPECT_EQ(GroupedText(tree, tree.Root()), c.grouped);
}

INSTANTIATE_TEST_SUITE_P(Cases, OperatorTreeTest,
                         testing::Values(GroupCase{"PascalScript", "1 + 2 * 3", "(1 + (2 * 3))"},
                                         GroupCase{"PascalScript", "not a = b", "((not a) = b)"},
                                         GroupCase{"PascalScript", "-2 * 3", "((unminus 2) * 3)"},
                                         GroupCase{"PascalScript", "a - b - c", "((a - b) - c)"},
                                         GroupCase{"PascalScript", "(1 + 2) * 3", "((1 + 2) * 3)"},
                                         GroupCase{"PascalScript", "a or b and c", "(a or (b and c))"},
                                         GroupCase{"PascalScript", "a < b + c * d", "(a < (b + (c * d)))"},
                                         GroupCase{"PascalScript", "a = b <> c", "((a = b) <> c)"},
                                         GroupCase{"PascalScript", "not not a", "(not (not a))"},
                                         GroupCase{"PascalScript", "x in [1, 2] or y", "(x in ([1, 2] or y))"},
                                         GroupCase{"PascalScript", "7 div 2 mod 3 / 4", "(((7 div 2) mod 3) / 4)"},
                                         GroupCase{"C++Script", "a && b || !c", "((a and b) or (not c))"},
                                         GroupCase{"C++Script", "a % b << 1 == c != d",
                                                   "((((a mod b) shl 1) = c) <> d)"},
                                         GroupCase{"BasicScript", "a & b = c \\ d", "((a strcat b) = (c div d))"}));

TEST(OperatorTreeTest, PrioritiesOfEveryOperatorOfTheTree)
{
    // Lookup ignores case (UNMINUS, XOR), and a name that is not an operator of the tree, such as
    // new or the empty string, gives 0.
    const struct {
        const char* op;
        int priority;
    } cases[] = {{"not", 1}, {"UNMINUS", 1}, {"shr", 2}, {"and", 2}, {"strcat", 3},
                 {"XOR", 3}, {"is", 4},      {"<>", 4},  {"new", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OperatorPriority(c.op), c.priority) << c.op;
}

TEST(OperatorTreeTest, AMalformedSequenceNamesItsPlace)
{
    TfrxXMLItem expr("expr");
    // The place named in the message comes from this pos attribute of the expr item; "1 +" ends on
    // an operator with no right operand.
    expr.SetAttr("pos", "3:7");
    expr.NewChild("number").SetAttr("text", "1");
    expr.NewChild("op").SetAttr("text", "+");
    try {
        OperatorTree tree(expr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Malformed expression at 3:7");
    }
    // Adding 2 and 3 makes the sequence "1 + 2 3", two operands with no operator between them,
    // which must fail naming the same place.
    expr.NewChild("number").SetAttr("text", "2");
    expr.NewChild("number").SetAttr("text", "3");
    EXPECT_EQ(test::MessageOf([&] { OperatorTree{expr}; }), "Malformed expression at 3:7");
}

// A chain of many operators builds and frees without recursion.
TEST(OperatorTreeTest, LongChainsCostNoRecursion)
{
    std::string text = "1";
    // This builds 100001 operands joined by 100000 plus signs; a tree built or freed by one
    // recursion per level would go this deep.
    for (int i = 0; i < 100000; ++i)
        text += "+1";
    ParseResult r = ParseScript(text, "PascalScript", "expression");
    ASSERT_TRUE(r.Ok()) << r.error.message;
    OperatorTree tree(r.tree->RootItem().ChildAt(0));
    // Equal priorities group from the left, so the last plus is the root.
    EXPECT_EQ(tree.Root().op, "+");
}

} // namespace
} // namespace orv::test
