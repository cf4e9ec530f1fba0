// Whole programs compiled and run by the interpreter: a table of small
// programs and what they print, one row per statement form and per way of
// calling, in every language.
#include "script/Script.h"

#include "platform/FormatSettings.h"
#include "script/FunctionLibrary.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The program's printed lines joined by blanks, or "compile LINE:COLUMN
// message" / "run LINE:COLUMN message".
std::string Printed(const char* source, const char* language = "PascalScript")
{
    // A fresh script object for each call, so the Print registered below and anything compiled
    // never carry over from one table row to the next.
    TfsScript script;
    // Collects every printed value; the Print lambda writes into it by reference, which holds
    // because the script and this string live and die in the same call.
    std::string out;
    // Print is declared with a Variant parameter, so values of any type reach the lambda, and
    // VarToStr turns each into text under the current format settings.
    script.AddFunction(MakeFunction("procedure Print(V: Variant)", [&out](CallArgs& a) {
        // A blank goes in front of every value except the first, so Print(1); Print(2) yields "1
        // 2". A printed value that holds a blank can't be told apart from two separate calls.
        out += (out.empty() ? "" : " ") + VarToStr(a[0]);
        // Print is declared as a procedure, so the lambda hands back an empty Value as its result.
        return Value();
    }));
    // Compile fills this with the place and the message when it returns false; it is not read when
    // compiling succeeds.
    TfsScript::Failure failure;
    // Returning here means nothing has run, so no printed text can come before the "compile" part,
    // unlike the run failure below.
    if (!script.Compile(source, language, failure))
        return "compile " + failure.place + " " + failure.message;
    // Only exceptions that escape the script's own try blocks reach this catch. The rows for
    // try/except, try/finally and nested try expect the script to handle its errors without
    // landing here.
    try {
        // Runs the main block of the compiled program; the host Print calls happen during this
        // call.
        script.Execute();
    } catch (const std::exception& e) {
        // Whatever was printed before the failure is kept, then "run", the place and the message
        // are appended with the same blank rule. ErrorPlace is read after the throw, so it reports
        // where execution stopped.
        return out + (out.empty() ? "" : " ") + "run " + script.ErrorPlace() + " " + e.what();
    }
    // Normal completion: only the printed values, or an empty string if the program printed
    // nothing.
    return out;
}

// One row of the tables below: a whole program and the exact text Printed must return for it.
struct Program {
    // Becomes the test's name through kName and is shown by PrintTo. Within one instantiation it
    // must be unique and use only letters, digits and underscores, as googletest requires of
    // parameter names.
    const char* name;
    // Passed straight to Compile. The tables use "PascalScript", "C++Script", "JScript" and
    // "BasicScript".
    const char* language;
    // Program text. Line ends inside it matter, because a compile or run failure reports a line
    // and column.
    const char* source;
    // Compared whole with Printed's result, so separators and any compile or run prefix must match
    // exactly.
    const char* printed;
};

// googletest finds this overload through argument-dependent lookup and uses it when it describes a
// failing row. Without it the row would be printed as raw bytes.
void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

// Fixture whose only job is to set the format settings around every row.
class ScriptProgramsTest : public testing::TestWithParam<Program> {
protected:
    // Every row runs under Spanish format settings, which the expected texts depend on. Half(3)
    // and f / 2 print "1,5" with a decimal comma, and Boolean values print as "True" and "False".
    // Changing the locale changes those rows.
    ScopedFormatSettings spanish{"es_ES"};
};

// One generated test per row of each instantiation below.
TEST_P(ScriptProgramsTest, PrintsWhatItShould)
{
    // The row's language is always passed in, so Printed's default language never applies here.
    EXPECT_EQ(Printed(GetParam().source, GetParam().language), GetParam().printed);
}

// Turns each row's name into the test suffix, for example
// Pascal/ScriptProgramsTest.PrintsWhatItShould/Assignment.
const auto kName = [](const testing::TestParamInfo<Program>& i) { return std::string(i.param.name); };

// Pascal rows, with some traces. ForBoundsComputedOnce: the upper bound is taken as 3 before the
// loop, so the body runs three times and n ends at 6. BreakAndContinue: even values skip, 9 breaks
// before Print, and the loop variable still holds 9 afterwards. Repeat: 0, 2, 4, 6 stops at 6.
// While: 1, 3, …, 243 is the first value not below 100. NestedProceduresSeeTheirOuterLocals: Add
// sums 4+3+2+1 = 10 and 10+…+1 = 55. LibraryVarParameters: 5, then Inc to 6, then Dec by 3 gives
// 3.
INSTANTIATE_TEST_SUITE_P(
    Pascal, ScriptProgramsTest,
    testing::Values(
        Program{"Assignment", "PascalScript", "var a: Integer; begin a := 2 + 3; Print(a) end.", "5"},
        Program{"TypedFirstValues", "PascalScript",
                "var i: Integer; f: Double; s: String; b: Boolean; v: Variant;\n"
                "begin Print(i); Print(f); Print('[' + s + ']'); Print(b); Print(VarType(v)) end.",
                "0 0 [] False 1"},
        Program{"InitialValuesAndConstants", "PascalScript",
                "const Base = 10; Name = 'x' + 'y';\nvar a: Integer = Base * 2; c, d: String = Name;\n"
                "begin Print(a); Print(c + d) end.",
                "20 xyxy"},
        Program{"StoringConvertsToTheDeclaredType", "PascalScript",
                "var i: Integer; f: Extended; d: TDateTime;\nbegin i := 2.5; f := 3; d := EncodeDate(2024, 1, 2);\n"
                "Print(i); Print(f / 2); Print(VarType(f)); Print(VarType(d)) end.",
                "2 1,5 5 7"},
        Program{"IfElse", "PascalScript",
                "var i: Integer;\nbegin for i := 1 to 3 do if i = 2 then Print('two') else Print(i) end.", "1 two 3"},
        Program{"CaseWithListsRangesAndElse", "PascalScript",
                "var i: Integer;\nbegin\n  for i := 0 to 6 do\n    case i of\n      0: Print('zero');\n"
                "      1, 2: Print('small');\n      3..4: Print('mid')\n    else Print('big')\n    end\nend.",
                "zero small small mid mid big big"},
        Program{"CaseOnText", "PascalScript",
                "var s: String;\nbegin s := 'b'; case s of 'a': Print(1); 'b', 'c': Print(2) end end.", "2"},
        Program{"ForDownto", "PascalScript", "var i: Integer;\nbegin for i := 3 downto 1 do Print(i) end.", "3 2 1"},
        Program{"ForBoundsComputedOnce", "PascalScript",
                "var i, n: Integer;\nbegin n := 3; for i := 1 to n do n := n + 1; Print(n) end.", "6"},
        Program{"ForThatDoesNotRun", "PascalScript",
                "var i: Integer;\nbegin for i := 2 to 1 do Print(i); Print('end') end.", "end"},
        Program{"While", "PascalScript", "var i: Integer;\nbegin i := 1; while i < 100 do i := i * 3; Print(i) end.",
                "243"},
        Program{"Repeat", "PascalScript", "var i: Integer;\nbegin i := 0; repeat Inc(i, 2) until i >= 5; Print(i) end.",
                "6"},
        Program{"BreakAndContinue", "PascalScript",
                "var i: Integer;\nbegin\n  for i := 1 to 10 do begin\n    if i mod 2 = 0 then continue;\n"
                "    if i > 7 then break;\n    Print(i)\n  end;\n  Print(i)\nend.",
                "1 3 5 7 9"},
        Program{"BreakInRepeatAndWhile", "PascalScript",
                "var i: Integer;\nbegin i := 0; repeat i := i + 1; if i = 3 then break until False; Print(i);\n"
                "while True do begin i := i - 1; if i = 0 then break end; Print(i) end.",
                "3 0"},
        Program{"Arrays", "PascalScript",
                "var a: array[1..3] of Integer; m: array[0..1, 0..1] of String; i: Integer;\n"
                "begin for i := 1 to 3 do a[i] := i * i; m[1, 0] := 'x'; m[0][1] := 'y';\n"
                "Print(a[1] + a[2] + a[3]); Print(m[1, 0] + m[0, 1]); Print(Length(a)) end.",
                "14 xy 3"},
        Program{"DynamicArray", "PascalScript",
                "var a: array of Variant;\nbegin SetLength(a, 2); a[0] := 'p'; a[1] := 'q'; Print(a[0] + a[1]) end.",
                "pq"},
        Program{"TextCharacters", "PascalScript",
                "var s: String;\nbegin s := 'abc'; s[2] := 'X'; Print(s); Print(s[3]) end.", "aXc c"},
        Program{"ProcedureWithValueAndVarParameters", "PascalScript",
                "procedure Swap(var a, b: Integer);\nvar t: Integer;\nbegin t := a; a := b; b := t end;\n"
                "procedure Twice(x: Integer);\nbegin x := x * 2; Print(x) end;\n"
                "var p, q: Integer;\nbegin p := 1; q := 2; Swap(p, q); Print(p); Print(q); Twice(p); Print(p) end.",
                "2 1 4 2"},
        Program{"LibraryVarParameters", "PascalScript",
                "var s: String; y, m, d: Word; n: Integer;\nbegin s := 'abcdef'; Delete(s, 2, 3); Print(s);\n"
                "DecodeDate(EncodeDate(2024, 2, 29), y, m, d); Print(d); n := 5; Inc(n); Dec(n, 3); Print(n) end.",
                "aef 29 3"},
        Program{"FunctionResultAndName", "PascalScript",
                "function Sq(x: Integer): Integer;\nbegin Result := x * x end;\n"
                "function Half(x: Extended): Extended;\nbegin Half := x / 2 end;\n"
                "begin Print(Sq(7)); Print(Half(3)) end.",
                "49 1,5"},
        Program{
            "ExitLeavesTheRoutine", "PascalScript",
            "function Sign(x: Integer): String;\nbegin Result := 'pos'; if x < 0 then begin Result := 'neg'; exit end; "
            "if x = 0 then Result := 'zero' end;\nbegin Print(Sign(-1)); Print(Sign(0)); Print(Sign(5)) end.",
            "neg zero pos"},
        Program{"DefaultParameters", "PascalScript",
                "function Add(a: Integer; b: Integer = 10): Integer;\nbegin Result := a + b end;\n"
                "begin Print(Add(1)); Print(Add(1, 2)) end.",
                "11 3"},
        Program{
            "Recursion", "PascalScript",
            "function Fact(n: Integer): Integer;\nbegin if n <= 1 then Result := 1 else Result := n * Fact(n - 1) end;\n"
            "function Fib(n: Integer): Integer;\nbegin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) end;\n"
            "begin Print(Fact(10)); Print(Fib(15)) end.",
            "3628800 610"},
        Program{
            "MutualRecursionInAnyOrder", "PascalScript",
            "function IsEven(n: Integer): Boolean;\nbegin if n = 0 then Result := True else Result := IsOdd(n - 1) end;\n"
            "function IsOdd(n: Integer): Boolean;\nbegin if n = 0 then Result := False else Result := IsEven(n - 1) end;\n"
            "begin Print(IsEven(10)); Print(IsOdd(7)) end.",
            "True True"},
        Program{"NestedProceduresSeeTheirOuterLocals", "PascalScript",
                "procedure Outer(n: Integer);\nvar total: Integer;\n"
                "  procedure Add(k: Integer);\n  begin total := total + k; if k > 1 then Add(k - 1) end;\n"
                "begin total := 0; Add(n); Print(total) end;\nbegin Outer(4); Outer(10) end.",
                "10 55"},
        Program{"GlobalsSharedBetweenRoutines", "PascalScript",
                "var Counter: Integer;\nprocedure Bump;\nbegin Counter := Counter + 1 end;\n"
                "begin Bump; Bump; Bump; Print(Counter) end.",
                "3"},
        Program{"TryExceptCatchesIntegerDivisionByZero", "PascalScript",
                "var a, b: Integer;\nbegin a := 1; b := 0;\n  try\n    a := a div b;\n    Print('not here')\n"
                "  except\n    Print(ExceptionClassName);\n    Print(ExceptionMessage)\n  end;\n  Print(a)\nend.",
                "EDivByZero Division by zero 1"},
        Program{"TryFinallyRunsOnBothPaths", "PascalScript",
                "procedure P(fail: Boolean);\nbegin try if fail then RaiseException('boom'); Print('body') finally "
                "Print('finally') end end;\n"
                "begin P(False); try P(True) except Print(ExceptionMessage) end end.",
                "body finally finally boom"},
        Program{
            "ExceptionsCrossProcedures", "PascalScript",
            "procedure Inner;\nbegin RaiseException('deep') end;\nprocedure Middle;\nbegin Inner; Print('skipped') end;\n"
            "begin try Middle except Print(ExceptionClassName + ': ' + ExceptionMessage) end end.",
            "Exception: deep"},
        Program{"FinallyRunsWhenBreakOrExitLeaves", "PascalScript",
                "procedure P;\nbegin try exit finally Print('f1') end end;\nvar i: Integer;\n"
                "begin for i := 1 to 3 do try if i = 2 then break finally Print(i) end; P end.",
                "1 2 f1"},
        Program{"NestedTryBlocks", "PascalScript",
                "begin\n  try\n    try RaiseException('a') finally Print('inner') end\n  except\n"
                "    try RaiseException('b' + ExceptionMessage) except Print(ExceptionMessage) end\n  end\nend.",
                "inner ba"},
        Program{"FloatDivisionByZero", "PascalScript",
                "begin try Print(1 / 0) except Print(ExceptionClassName) end end.", "EZeroDivide"},
        Program{"ExceptionClassNames", "PascalScript",
                "var l: TStringList; a: array[0..1] of Integer; v: Variant;\n"
                "begin\n  try StrToInt('x') except Print(ExceptionClassName) end;\n"
                "  try l.Add('x') except Print(ExceptionClassName) end;\n"
                "  try a[2] := 1 except Print(ExceptionClassName) end;\n"
                "  v := 'a';\n  try Print(v * 2) except Print(ExceptionClassName) end\nend.",
                "EConvertError EAccessViolation ERangeError EVariantTypeCastError"},
        Program{
            "WithOverAnObject", "PascalScript",
            "var l: TStringList;\nbegin l := TStringList.Create;\n  with l do begin Add('a'); Add('b'); Print(Count) end;\n"
            "  Print(l.Text)\nend.",
            "2 a\r\nb\r\n"},
        Program{"StringLists", "PascalScript",
                "var l: TStringList; i: Integer;\nbegin l := TStringList.Create; l.Text := 'x' + #13#10 + 'y=5';\n"
                "l.Insert(0, 'w'); l[1] := 'X'; for i := 0 to l.Count - 1 do Print(l.Strings[i]);\n"
                "Print(l.Values['y']); Print(l.IndexOf('x')); l.Delete(0); Print(l.Count); l.Free end.",
                "w X y=5 5 1 2"},
        Program{"UsesIsIgnored", "PascalScript", "program Demo;\nuses 'shared.pas';\nbegin Print('ok') end.", "ok"},
        Program{"SetsAndIn", "PascalScript",
                "var c: String;\nbegin c := 'e'; if c in ['a', 'e', 'i'] then Print('vowel'); Print(5 in [1..4]) end.",
                "vowel False"},
        Program{"ShortCircuit", "PascalScript",
                "function Loud(v: Boolean): Boolean;\nbegin Print('called'); Result := v end;\n"
                "begin if False and Loud(True) then Print('no'); if True or Loud(False) then Print('yes') end.",
                "yes"},
        Program{"CommentsAndCase", "PascalScript",
                "VAR x: INTEGER; { block } (* other *)\nBEGIN // line\n  X := 1; PRINT(x)\nEND.", "1"}),
    kName);

// C++Script rows. StatementsAndFunctions: 1+4+9+16 = 30; the while loop breaks once k reaches 3,
// and the do-while counts it back to 0. SwitchFallsThroughUntilBreak: i = 0 prints "zero"; i = 1
// and i = 2 each print "low" then fall into "three"; i = 3 prints "three"; default is never
// reached. IncludeDeleteAndReturn: the empty statement is accepted, and return ends the main block
// before "after".
INSTANTIATE_TEST_SUITE_P(
    CppScript, ScriptProgramsTest,
    testing::Values(
        Program{"StatementsAndFunctions", "C++Script",
                "#define LIMIT 4\nint total = 0;\n"
                "int sq(int x) { return x * x; }\nvoid swap(int &a, int &b) { int t = a; a = b; b = t; }\n"
                "{\n  for (int i = 1; i <= LIMIT; i++) total += sq(i);\n  Print(total);\n"
                "  int p = 1, q = 2; swap(p, q); Print(p); Print(q);\n"
                "  int k = 0; while (true) { k++; if (k > 2) break; } Print(k);\n"
                "  do { k--; } while (k > 0); Print(k);\n}",
                "30 2 1 3 0"},
        Program{"SwitchFallsThroughUntilBreak", "C++Script",
                "{ for (int i = 0; i < 4; i++) { switch (i) { case 0: Print(\"zero\"); break; "
                "case 1: case 2: Print(\"low\"); case 3: Print(\"three\"); break; default: Print(\"other\"); } } }",
                "zero low three low three three"},
        Program{"TryCatch", "C++Script",
                "{ try { int a = 1 / 0; } except { Print(ExceptionClassName); } "
                "try { Print(\"body\"); } finally { Print(\"done\"); } }",
                "EZeroDivide body done"},
        Program{"ContinueInFor", "C++Script", "{ for (int i = 0; i < 5; i++) { if (i % 2 == 0) continue; Print(i); } }",
                "1 3"},
        Program{"NewObjects", "C++Script", "{ TStringList l = new TStringList; l.Add(\"x\"); Print(l.Count); }", "1"},
        Program{"IncludeDeleteAndReturn", "C++Script",
                "#include \"shared.cpp\"\n{ TStringList l = new TStringList; ; delete l; Print(\"before\"); return; "
                "Print(\"after\"); }",
                "before"}),
    kName);

// JScript rows. counter is never declared but is shared by both functions: init sets 10, bump(5)
// makes 15, bump(1) makes and returns 16. list[2] is 3, and the loop prints 0 and 2 because 1 is
// skipped.
INSTANTIATE_TEST_SUITE_P(
    JScript, ScriptProgramsTest,
    testing::Values(
        Program{"UndeclaredNamesAreProgramVariables", "JScript",
                "function init() { counter = 10; }\nfunction bump(by) { counter += by; return counter; }\n"
                "init(); bump(5); Print(bump(1));\nvar list = [1, 2, 3]; Print(list[2]);\n"
                "for (var i = 0; i < 3; i++) { if (i == 1) continue; Print(i) }",
                "16 3 0 2"},
        Program{
            "WithAndSwitch", "JScript",
            "var l = new TStringList; with (l) { Add(\"a\"); Add(\"b\") } Print(l.Count)\n"
            "switch (l.Count) { case 1: Print(\"one\"); break; case 2: Print(\"two\"); break; default: Print(\"?\") }",
            "2 two"}),
    kName);

// BasicScript rows. StatementsAndRoutines: step 3 visits 1, 4, 7 and 10, and byref adds each to
// total, giving 22, so "big". Twice(2) = 4 selects "four", and "x" & Thrice(2) gives "x6".
// LoopsAndTry: n climbs to 3 and then falls to 1. The step -4 loop prints 10, 6 and 2 and leaves
// after 2, and integer division by zero is caught.
INSTANTIATE_TEST_SUITE_P(
    BasicScript, ScriptProgramsTest,
    testing::Values(
        Program{
            "StatementsAndRoutines", "BasicScript",
            "dim total as integer = 0\n"
            "sub AddTo(byref t, byval v)\n  t = t + v\nend sub\n"
            "function Twice(x)\n  return x * 2\nend function\n"
            "function Thrice(x)\n  Thrice = x * 3\nend function\n"
            "for i = 1 to 10 step 3\n  AddTo(total, i)\nnext\nPrint(total)\n"
            "if total > 20 then\n  Print(\"big\")\nelseif total > 10 then\n  Print(\"mid\")\nelse\n  Print(\"small\")\nend if\n"
            "select case Twice(2)\n  case 1, 2\n    Print(\"low\")\n  case 4\n    Print(\"four\")\n  case else\n"
            "    Print(\"other\")\nend select\nPrint(\"x\" & Thrice(2))",
            "22 big four x6"},
        Program{"LoopsAndTry", "BasicScript",
                "n = 0\ndo while n < 3\n  n = n + 1\nloop\nwhile n > 1\n  n = n - 1\nwend\nPrint(n)\n"
                "for i = 10 to 1 step -4\n  Print(i)\n  if i < 5 then exit for\nnext\n"
                "try\n  x = 1 \\ 0\ncatch\n  Print(ExceptionClassName)\nend try",
                "1 10 6 2 EDivByZero"},
        Program{"ImportsWithSetAndExits", "BasicScript",
                "imports \"shared.vb\"\nsub Show(n)\n  if n > 1 then exit sub\n  Print(n)\nend sub\n"
                "set l = new TStringList\nwith l\n  Add(\"a\")\n  Add(\"b\")\nend with\nPrint(l.Count)\n"
                "Show(1)\nShow(2)\nk = 0\ndo while true\n  k = k + 1\n  if k = 3 then exit do\nloop\nPrint(k)",
                "2 1 3"}),
    kName);

} // namespace
} // namespace orv
