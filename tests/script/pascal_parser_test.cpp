// PascalScript: every construct of the grammar with the tree it gives, and
// every syntax message with its place.
#include "TreeText.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// One table row shared by the valid and error suites: a script and the exact ParseText result
// expected for it.
struct Case {
    const char* source;
    const char* expected; // ParseText: the tree, or "error LINE:COLUMN message"
};

// gtest calls this to name a parameter in failure output, so a failing row is shown by its source
// script alone.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.source;
}

// Parameterized fixture: each Case listed under Constructs below runs as its own test.
class PascalValidTest : public testing::TestWithParam<Case> {};

TEST_P(PascalValidTest, GivesTheTree)
{
    // The whole tree text is compared at once, so any change in tag names, order or nesting of
    // elements fails here.
    EXPECT_EQ(ParseText(GetParam().source), GetParam().expected);
}

// The rows show that keywords ignore case (BEGIN, End), empty statements leave no element, and a
// program header leaves only its uses list. An expression is a flat run of operands and op
// elements with no precedence nesting: "-2 * 3" gives op:unminus number:2 op:* number:3, and only
// parentheses make a nested expr. Adjacent string parts and #codes join into one string, numbers
// keep their written form ($FF, 1.5e3), and angle brackets become a call to Get with the inner
// text as its string argument.
INSTANTIATE_TEST_SUITE_P(
    Constructs, PascalValidTest,
    testing::Values(
        Case{"begin end.", "compoundstmt"},
        Case{"BEGIN X := 1 End.", "compoundstmt(assignstmt(dsgn(node:X) expr(number:1)))"},
        Case{"begin ; a;;b; end.", "compoundstmt(callstmt(dsgn(node:a)) callstmt(dsgn(node:b)))"},
        Case{"program P; uses 'a.pas', 'b.pas'; begin end.", "uses(file:'a.pas' file:'b.pas') compoundstmt"},
        Case{"const A = 1; B = 'x'; begin end.",
             "const(ident:A expr(number:1)) const(ident:B expr(string:'x')) compoundstmt"},
        Case{"var x, y: Integer; z: array[1..3, 5] of String = 2; begin end.",
             "var(ident:x ident:y type:Integer) "
             "var(ident:z array(dim(expr(number:1) expr(number:3)) dim(expr(number:5))) type:String "
             "init(expr(number:2))) compoundstmt"},
        Case{"var a: array of Variant; begin end.", "var(ident:a array type:Variant) compoundstmt"},
        Case{"procedure P(a: Integer; var b, c: String; const d: Variant); begin end; begin end.",
             "procedure(name:P parameters(var(ident:a type:Integer) varparams(var(ident:b ident:c type:String)) "
             "var(ident:d type:Variant)) compoundstmt) compoundstmt"},
        Case{"procedure P(); begin end; begin end.", "procedure(name:P parameters compoundstmt) compoundstmt"},
        Case{"function F: Integer; var t: Integer; begin Result := t end; begin end.",
             "function(name:F type:Integer var(ident:t type:Integer) "
             "compoundstmt(assignstmt(dsgn(node:Result) expr(dsgn(node:t))))) compoundstmt"},
        Case{"begin if a then b else c; if x then begin end end.",
             "compoundstmt(ifstmt(expr(dsgn(node:a)) thenstmt(callstmt(dsgn(node:b))) "
             "elsestmt(callstmt(dsgn(node:c)))) ifstmt(expr(dsgn(node:x)) thenstmt(compoundstmt)))"},
        Case{"begin case x of 1, 2..3: a; 4: else b; end end.",
             "compoundstmt(casestmt(expr(dsgn(node:x)) "
             "caseselector(set(expr(number:1) expr(number:2) range:. expr(number:3)) callstmt(dsgn(node:a))) "
             "caseselector(set(expr(number:4))) elsestmt(callstmt(dsgn(node:b)))))"},
        Case{"begin while a < 10 do a := a + 1; repeat a; b until a >= 1 end.",
             "compoundstmt(whilestmt(expr(dsgn(node:a) op:< number:10) "
             "assignstmt(dsgn(node:a) expr(dsgn(node:a) op:+ number:1))) "
             "repeatstmt(callstmt(dsgn(node:a)) callstmt(dsgn(node:b)) expr(dsgn(node:a) op:>= number:1)))"},
        Case{"begin for i := 1 to 10 do x; for i := 10 downto 1 do begin end end.",
             "compoundstmt(forstmt(ident:i expr(number:1) expr(number:10) callstmt(dsgn(node:x))) "
             "forstmt(ident:i expr(number:10) downto expr(number:1) compoundstmt))"},
        Case{
            "begin try a; b finally c end; try a except b end end.",
            "compoundstmt(trystmt(callstmt(dsgn(node:a)) callstmt(dsgn(node:b)) "
            "finallystmt(callstmt(dsgn(node:c)))) trystmt(callstmt(dsgn(node:a)) exceptstmt(callstmt(dsgn(node:b)))))"},
        Case{"begin with A, B.C do x := 1; break; continue; exit end.",
             "compoundstmt(with(dsgn(node:A) dsgn(node:B node:C) assignstmt(dsgn(node:x) expr(number:1))) "
             "break continue exit)"},
        Case{"begin x := a.b[1, 2](3).c; y := @f; z := f() end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:a node:b expr(number:1) expr(number:2) "
             "expr(number:3) node:c))) assignstmt(dsgn(node:y) expr(dsgn(addr:@ node:f))) "
             "assignstmt(dsgn(node:z) expr(dsgn(node:f))))"},
        // A keyword may follow a period.
        Case{"begin x := Report.End end.", "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:Report node:End))))"},
        Case{"begin x := [a..b, 2]; y := a in [1]; z := obj is TObject end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(set(expr(dsgn(node:a)) range:. expr(dsgn(node:b)) "
             "expr(number:2)))) assignstmt(dsgn(node:y) expr(dsgn(node:a) op:in set(expr(number:1)))) "
             "assignstmt(dsgn(node:z) expr(dsgn(node:obj) op:is dsgn(node:TObject))))"},
        Case{"begin x := not a = b; y := -2 * 3; z := a <> b; w := a <= b; v := (a > b) end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(op:not dsgn(node:a) op:= dsgn(node:b))) "
             "assignstmt(dsgn(node:y) expr(op:unminus number:2 op:* number:3)) "
             "assignstmt(dsgn(node:z) expr(dsgn(node:a) op:<> dsgn(node:b))) "
             "assignstmt(dsgn(node:w) expr(dsgn(node:a) op:<= dsgn(node:b))) "
             "assignstmt(dsgn(node:v) expr(expr(dsgn(node:a) op:> dsgn(node:b)))))"},
        Case{"begin x := a div b mod c AND d shl e shr f OR g xor h / i end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:a) op:div dsgn(node:b) op:mod dsgn(node:c) "
             "op:and dsgn(node:d) op:shl dsgn(node:e) op:shr dsgn(node:f) op:or dsgn(node:g) op:xor "
             "dsgn(node:h) op:/ dsgn(node:i))))"},
        Case{"begin s := 'It''s' + 'a'#13#10'b' + #$41#66 + '' end.",
             "compoundstmt(assignstmt(dsgn(node:s) expr(string:'It's' op:+ string:'a\r\nb' op:+ string:'AB' "
             "op:+ string:'')))"},
        Case{"begin x := $FF + 255 + 1.5e3 + 2E-2 end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(number:$FF op:+ number:255 op:+ number:1.5e3 op:+ "
             "number:2E-2)))"},
        Case{"begin x := <Detalle.\"IMPORTE\"> * 2; y := <Page#> end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:Get expr(string:'Detalle.\"IMPORTE\"')) op:* "
             "number:2)) assignstmt(dsgn(node:y) expr(dsgn(node:Get expr(string:'Page#')))))"},
        // The inner angle brackets are counted.
        Case{"begin x := <SUM(<Detalle.\"IMPORTE\">,MasterData1)> end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:Get "
             "expr(string:'SUM(<Detalle.\"IMPORTE\">,MasterData1)')))))"},
        Case{"{ brace } (* paren-star *) begin // to the line end\r\n x := 1 { inside } end.",
             "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)))"},
        // Text after the last line of the program: only blanks and comments.
        Case{"begin end.\r\n\r\n{ note }", "compoundstmt"}));

// Same Case rows, with each expected text read as "error LINE:COLUMN message" and places counted
// from 1.
class PascalErrorTest : public testing::TestWithParam<Case> {};

TEST_P(PascalErrorTest, GivesTheMessageAndPlace)
{
    EXPECT_EQ(ParseText(GetParam().source), GetParam().expected);
}

// The column is the first character of the token that broke the rule: in "program ; begin end."
// column 9 is the semicolon. When the text ends too soon, the place is one past its last
// character. "begin end" has 9 characters, so '.' is expected at 10, and the unclosed brace
// swallows the rest of its 32-character text, so ';' is expected at 33. An unterminated string
// reports Expression expected at its opening quote.
INSTANTIATE_TEST_SUITE_P(
    Messages, PascalErrorTest,
    testing::Values(
        Case{"program ; begin end.", "error 1:9 Identifier expected"},
        Case{"var begin end.", "error 1:5 Identifier expected"},
        Case{"const begin end.", "error 1:7 Identifier expected"},
        Case{"var a, : Integer; begin end.", "error 1:8 Identifier expected"},
        Case{"procedure ; begin end; begin end.", "error 1:11 Identifier expected"},
        Case{"function F: ; begin end; begin end.", "error 1:13 Identifier expected"},
        Case{"begin for 1 := 2 to 3 do end.", "error 1:11 Identifier expected"},
        Case{"begin x := end.", "error 1:12 Expression expected"},
        Case{"begin x := 1 + ; end.", "error 1:16 Expression expected"},
        Case{"begin f(a,) end.", "error 1:11 Expression expected"},
        Case{"var a Integer; begin end.", "error 1:7 ':' expected"},
        Case{"begin case x of 1 a end end.", "error 1:19 ':' expected"},
        Case{"begin a := 1 b := 2 end.", "error 1:14 ';' expected"},
        // A blank inside := makes it no assignment.
        Case{"begin a : = 1 end.", "error 1:9 ';' expected"},
        Case{"var a: Integer; b Integer; begin end.", "error 1:19 ':' expected"},
        Case{"const A = 1 begin end.", "error 1:13 ';' expected"}, Case{"begin end", "error 1:10 '.' expected"},
        Case{"begin x := (1 + 2 end.", "error 1:19 ')' expected"},
        Case{"begin x := a[1 end.", "error 1:16 ']' expected"}, Case{"const A 1; begin end.", "error 1:9 '=' expected"},
        Case{"begin for i : 1 to 2 do end.", "error 1:15 '=' expected"},
        Case{"x := 1; end.", "error 1:1 'BEGIN' expected"}, Case{"begin case x of 1: a .", "error 1:22 'END' expected"},
        Case{"begin try a finally b .", "error 1:23 'END' expected"},
        Case{"begin case x 1: a end end.", "error 1:14 'OF' expected"},
        Case{"begin if a b end.", "error 1:12 'THEN' expected"},
        Case{"begin repeat a end.", "error 1:16 'UNTIL' expected"},
        Case{"begin for i := 1 upto 2 do end.", "error 1:18 'TO' or 'DOWNTO' expected"},
        Case{"begin while a x end.", "error 1:15 'DO' expected"},
        Case{"begin try a end end.", "error 1:13 'FINALLY' or 'EXCEPT' expected"},
        Case{"begin x := <Page# end.", "error 1:13 '>' expected"},
        Case{"begin x := 'abc end.", "error 1:12 Expression expected"},
        Case{"begin x := 'a\r\nb' end.", "error 1:12 Expression expected"},
        Case{"begin { never closed x := 1 end.", "error 1:33 ';' expected"},
        Case{"begin\r\n  x :=\r\nend.", "error 3:1 Expression expected"},
        Case{"begin end. x := 1;", "error 1:12 Unexpected text after the end of the program"},
        // 1.e3 reads as 1, a period and e3.
        Case{"begin x := 1.e3 end.", "error 1:13 ';' expected"}));

// pos is where an element starts; an expr's pos1 is just behind its last
// character, so the text between them is the expression as written.
TEST(PascalPositionsTest, ExpressionSourceTextLiesBetweenPosAndPos1)
{
    // CRLF line ends, an expression running over two lines and a comment after it, so places must
    // count lines and end at the closing parenthesis, not at the comment.
    const std::string source = "begin\r\n  x := IIF(<a> = 0,\r\n    'x', b + 1) { done }\r\nend.";
    // ParseScript returns the tree itself rather than its text, so the pos and pos1 attributes can
    // be read directly.
    ParseResult r = ParseScript(source);
    ASSERT_TRUE(r.Ok()) << r.error.message;
    // With no declarations, the root's first child is the compound statement and its first child
    // is the assignment.
    const TfrxXMLItem& assign = r.tree->RootItem().ChildAt(0).ChildAt(0);
    EXPECT_EQ(assign.GetAttr("pos"), "2:3");
    const TfrxXMLItem& call = assign.ChildAt(1).ChildAt(0); // expr > dsgn
    // Stops here if the shape differs, so the ChildAt indices below never walk a wrong tree; the
    // designator's children are node:IIF and then one expr per argument.
    ASSERT_EQ(TreeText(call.ChildAt(0)), "node:IIF");

    // The source split at its CRLFs by hand; textOf indexes it with 1-based line numbers.
    std::vector<std::string> lines = {"begin", "  x := IIF(<a> = 0,", "    'x', b + 1) { done }", "end."};
    // Cuts from the source the characters between an expr's pos and pos1, both written
    // "line:column".
    auto textOf = [&](const TfrxXMLItem& expr) {
        auto split = [](const std::string& pos) {
            // std::stoi on the whole string stops at the colon and gives the line, and the part
            // after the colon gives the column: "2:12" becomes {2, 12}.
            return std::pair<int, int>{std::stoi(pos), std::stoi(pos.substr(pos.find(':') + 1))};
        };
        auto [l0, c0] = split(expr.GetAttr("pos"));
        auto [l1, c1] = split(expr.GetAttr("pos1"));
        // A substring can be taken only within one line, so an expression that crosses a line
        // break yields a marker.
        if (l0 != l1)
            return std::string("(spans lines)");
        // The length is c1 - c0 because pos1 is one past the last character: "<a> = 0" has pos
        // 2:12 and pos1 2:19, which gives 7 characters.
        return lines[static_cast<std::size_t>(l0 - 1)].substr(static_cast<std::size_t>(c0 - 1),
                                                              static_cast<std::size_t>(c1 - c0));
    };
    EXPECT_EQ(textOf(assign.ChildAt(1)), "(spans lines)");
    EXPECT_EQ(assign.ChildAt(1).GetAttr("pos"), "2:8");
    EXPECT_EQ(assign.ChildAt(1).GetAttr("pos1"), "3:16");
    EXPECT_EQ(textOf(call.ChildAt(1)), "<a> = 0");
    EXPECT_EQ(textOf(call.ChildAt(2)), "'x'");
    EXPECT_EQ(textOf(call.ChildAt(3)), "b + 1");
    // The angle-bracket form: the string's place is the text inside the brackets.
    const TfrxXMLItem& get = call.ChildAt(1).ChildAt(0);
    // The bracket form is a designator calling Get with one string argument, so that string's expr
    // is the designator's second child.
    EXPECT_EQ(TreeText(get), "dsgn(node:Get expr(string:'a'))");
    // The string covers only the a at column 13 and not the brackets at 12 and 14, so its pos1 is
    // 2:14.
    EXPECT_EQ(textOf(get.ChildAt(1)), "a");
}

TEST(PascalPositionsTest, EveryElementHasAPlaceAndTheTypesCloseTheTree)
{
    // Line ends here are LF alone, which also start new lines for the places.
    ParseResult r = ParseScript("var a: Integer;\nbegin\n  a := 1\nend.");
    ASSERT_TRUE(r.Ok());
    const TfrxXMLItem& root = r.tree->RootItem();
    EXPECT_EQ(root.TagName(), "program");
    EXPECT_EQ(root.GetAttr("pos"), "1:1");
    // The types element comes last in the root, after the declarations and the main block.
    EXPECT_EQ(root.ChildAt(root.ChildCount() - 1).TagName(), "types");
    const TfrxXMLItem& var = root.ChildAt(0);
    // The var element is placed at its first identifier, column 5, not at the keyword.
    EXPECT_EQ(var.GetAttr("pos"), "1:5");
    // ChildAt(0) is ident:a; after "var a: " the type name starts at column 8.
    EXPECT_EQ(var.ChildAt(1).GetAttr("pos"), "1:8"); // type:Integer
    EXPECT_EQ(root.ChildAt(1).GetAttr("pos"), "2:1");
    EXPECT_EQ(root.ChildAt(1).ChildAt(0).GetAttr("pos"), "3:3");
}

} // namespace
} // namespace orv::test
