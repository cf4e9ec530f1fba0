// What a program that does not compile, or fails while it runs, reports:
// the exact message and the place ("line:column") it belongs to, and the
// limits that end a script that would not end by itself.
#include "script/Script.h"

#include "script/FunctionLibrary.h"
#include "script/ScriptLimits.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// "compile PLACE MESSAGE", "run PLACE MESSAGE" or "ok".
std::string Outcome(const std::string& source, const char* language = "PascalScript", long long steps = 0)
{
    TfsScript script;
    if (steps > 0)
        script.SetStepLimit(steps);
    TfsScript::Failure failure;
    if (!script.Compile(source, language, failure))
        return "compile " + failure.place + " " + failure.message;
    try {
        script.Execute();
    } catch (const std::exception& e) {
        return "run " + script.ErrorPlace() + " " + e.what();
    }
    return "ok";
}

struct ErrorCase {
    const char* source;
    const char* outcome;
};

class ScriptErrorsTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrorsTest, ReportsTheMessageAndThePlace)
{
    EXPECT_EQ(Outcome(GetParam().source), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Compile, ScriptErrorsTest,
    testing::Values(
        ErrorCase{"begin\n  x := ;\nend.", "compile 2:8 Expression expected"},
        ErrorCase{"begin\n  y := 1\nend.", "compile 2:3 Identificador no declarado: 'y'"},
        ErrorCase{"var i: Integer;\nbegin\n  i := j + 1\nend.", "compile 3:8 Identificador no declarado: 'j'"},
        // Members of objects whose class is known are checked while compiling.
        ErrorCase{"var l: TStringList;\nbegin\n  l := TStringList.Create;\n  l.Nada := 1\nend.",
                  "compile 4:5 Identificador no declarado: 'Nada'"},
        ErrorCase{"var l: TStringList;\nbegin\n  l.Vuela(1)\nend.", "compile 3:5 Identificador no declarado: 'Vuela'"},
        ErrorCase{"var l: TStringList;\nbegin\n  l.Count := 1\nend.",
                  "compile 3:5 El lado izquierdo no se puede asignar a"},
        ErrorCase{"var i: Integer;\nbegin\n  i := 'x'\nend.", "compile 3:3 Tipos incompatibles"},
        ErrorCase{"begin\n  if 'a' + 1 > 0 then ;\nend.", "compile 2:6 Tipos incompatibles"},
        ErrorCase{"const C = 1;\nbegin\n  C := 2\nend.", "compile 3:3 El lado izquierdo no se puede asignar a"},
        ErrorCase{"begin\n  Inc(1)\nend.", "compile 2:3 El lado izquierdo no se puede asignar a"},
        ErrorCase{"begin\n  Copy('a')\nend.", "compile 2:3 Faltan par\xE1metros"},
        ErrorCase{"procedure P;\nbegin end;\nbegin\n  P(1)\nend.", "compile 4:3 Sobran par\xE1metros"},
        ErrorCase{"procedure P;\nbegin end;\nvar x: Variant;\nbegin\n  x := P\nend.",
                  "compile 5:8 Tipos incompatibles"},
        ErrorCase{"var x: TNada;\nbegin end.", "compile 1:5 Tipo desconocido: 'TNada'"},
        ErrorCase{"begin\n  break\nend.", "compile 2:3 Break o Continue fuera de un bucle"},
        ErrorCase{"var l: TStrings;\nbegin\n  l := TStrings.Create\nend.",
                  "compile 3:17 No se pueden crear objetos de la clase TStrings"}));

INSTANTIATE_TEST_SUITE_P(
    Run, ScriptErrorsTest,
    testing::Values(ErrorCase{"begin\n  RaiseException('mal')\nend.", "run 2:3 mal"},
                    // A failure is placed at the statement where it started, however
                    // many routines it crossed on its way out.
                    ErrorCase{"procedure Inner;\nvar a: Integer;\nbegin\n  a := 1 div a\nend;\n"
                              "procedure Outer;\nbegin\n  Inner\nend;\nbegin\n  Outer\nend.",
                              "run 4:3 Division by zero"},
                    ErrorCase{"var a: array[1..2] of Integer;\nbegin\n  a[3] := 1\nend.", "run 3:3 Range check error"},
                    ErrorCase{"var l: TStringList;\nbegin\n  l.Add('x')\nend.",
                              "run 3:3 Access violation: the object is nil"},
                    ErrorCase{"var l: TStringList;\nbegin\n  l := TStringList.Create;\n  l.Delete(0)\nend.",
                              "run 4:3 List index out of bounds (0)"},
                    // A procedure calling itself without end stops at the call depth
                    // limit, long before the machine stack would overflow.
                    ErrorCase{"procedure P(n: Integer);\nbegin\n  P(n + 1)\nend;\nbegin\n  P(0)\nend.",
                              "run 3:3 Demasiadas llamadas anidadas en el script (m\xE1s de 1000)"}));

// The value budget at 1 MiB for one value and 4 MiB for one run, so that the
// limits are reached with small inputs.
TEST(ScriptLimitsTest, LoopsThatBuildValuesStopAtTheBudget)
{
    const TValueLimitsScope limits({1u << 20, 4u << 20});
    // A text doubled in a loop stops at the size of one value.
    EXPECT_EQ(Outcome("var s: String;\nbegin\n  s := 'x';\n  while True do\n    s := s + s\nend."),
              "run 5:5 Joining texts would build a text or array larger than 1 MiB");
    // Arrays made and dropped in a loop stop at the run's total.
    EXPECT_EQ(Outcome("var a: Variant;\nbegin\n  a := VarArrayCreate([0, 9], 12);\n  while True do begin\n"
                      "    SetLength(a, 16384);\n    SetLength(a, 0)\n  end\nend."),
              "run 5:5 SetLength would take the values built by one evaluation past 4 MiB");
    // A text or an array grown piece by piece is charged its growth only.
    EXPECT_EQ(Outcome("var s, p: String; i: Integer;\nbegin\n  p := Format('%4096s', ['']);\n"
                      "  for i := 1 to 200 do\n    s := s + p\nend."),
              "ok");
    EXPECT_EQ(Outcome("var a: Variant; i: Integer;\nbegin\n  a := VarArrayCreate([0, 0], 12);\n"
                      "  for i := 1 to 500 do\n    SetLength(a, i)\nend."),
              "ok");
}

TEST(ScriptLimitsTest, AScriptThatNeverEndsStopsAtTheStepLimit)
{
    EXPECT_EQ(Outcome("begin\n  while True do ;\nend.", "PascalScript", 1000),
              "run 2:3 El script no termin\xF3 tras 1000 pasos");
    EXPECT_EQ(Outcome("begin\n  repeat until False\nend.", "PascalScript", 1000),
              "run 2:3 El script no termin\xF3 tras 1000 pasos");
    EXPECT_EQ(Outcome("{ for (;;) { } }", "C++Script", 1000), "run 1:3 El script no termin\xF3 tras 1000 pasos");
    // No try block keeps it alive.
    EXPECT_EQ(
        Outcome("var i: Integer;\nbegin\n  while True do\n    try i := i + 1 except end\nend.", "PascalScript", 1000),
        "run 4:5 El script no termin\xF3 tras 1000 pasos");
    // A script that ends within the limit is untouched by it.
    EXPECT_EQ(Outcome("var i: Integer;\nbegin\n  for i := 1 to 100 do ;\nend.", "PascalScript", 1000), "ok");
}

TEST(ScriptLimitsTest, AScriptMakesABoundedNumberOfObjects)
{
    EXPECT_EQ(Outcome("begin\n  while True do\n    TStringList.Create\nend."),
              "run 3:5 El script cre\xF3 demasiados objetos (m\xE1s de " + std::to_string(kMaxScriptObjects) + ")");
}

TEST(ScriptLimitsTest, RecursionWithinTheCallDepthLimitRuns)
{
    // The main block is the first of the calls the limit counts.
    const std::string deep =
        "function Depth(n: Integer): Integer;\nbegin\n  if n = 0 then Result := 0 else Result := 1 + "
        "Depth(n - 1)\nend;\nbegin\n  if Depth(" +
        std::to_string(kMaxCallDepth - 2) + ") <> " + std::to_string(kMaxCallDepth - 2) +
        " then RaiseException('wrong')\nend.";
    EXPECT_EQ(Outcome(deep), "ok");
}

TEST(ScriptLimitsTest, AnUnknownLanguageHasNoPlace)
{
    EXPECT_EQ(Outcome("begin end.", "Klingon"), "compile  Lenguaje 'Klingon' no encontrado");
}

} // namespace
} // namespace orv
