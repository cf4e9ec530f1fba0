/*
 * Implements the built-in functions that scripts can call, as a table that pairs each declaration
 * text with a native implementation. On first use the table is turned into a function list, with
 * each declaration parsed by MakeFunction. A lower-case name index supports lookups that ignore
 * case, and the list is only read after it is built. Implementations read arguments through
 * CallArgs, convert them with its Str, Int, Float and Bool helpers, and write by-reference
 * parameters back into the argument slots. Functions that grow arrays or text charge the growth to
 * the value budget before allocating.
 */
#include "script/FunctionLibrary.h"

#include "platform/Clock.h"
#include "platform/DateTimeFormat.h"
#include "platform/DateTimeParse.h"
#include "platform/Exception.h"
#include "platform/FloatPicture.h"
#include "platform/MaskText.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"
#include "platform/ValueBudget.h"
#include "platform/ValueMessages.h"
#include "script/EvalMessages.h"
#include "script/ScriptLimits.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <random>
#include <unordered_map>

namespace orv {

namespace {

// Variant type codes as VarType gives them.
constexpr std::int32_t kVarArrayOfVariant = 0x200C;

// NaN fails as an invalid float operation, and anything outside the 32-bit range fails as an
// overflow, infinities included; fractions truncate toward zero, so 2147483647.9 gives 2147483647
// and -2147483648.9 gives -2147483648.
std::int32_t ToInt32(double d)
{
    if (std::isnan(d))
        throw Exception(valuemsg::InvalidFloatOp);
    if (d >= 2147483648.0 || d <= -2147483649.0)
        throw Exception(valuemsg::IntOverflow);
    return static_cast<std::int32_t>(d);
}

// Positions in texts count from 1; a start before the text is the text's start.
std::string CopyText(const std::string& s, std::int64_t from, std::int64_t count)
{
    // Copy('abcdef', 0, 3) starts at 1 and gives abc; a start past the end or a count of zero or
    // less gives an empty text.
    from = std::max<std::int64_t>(from, 1);
    if (count <= 0 || from > static_cast<std::int64_t>(s.size()))
        return {};
    // The count is capped to the text's length, and substr caps it again to what follows the
    // start: Copy('abcdef', 5, 10) gives ef.
    return s.substr(static_cast<std::size_t>(from - 1),
                    static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(s.size()))));
}

std::string DeleteText(std::string s, std::int64_t from, std::int64_t count)
{
    // A start outside the text or a count of zero or less returns the text unchanged rather than
    // failing.
    if (from < 1 || from > static_cast<std::int64_t>(s.size()) || count <= 0)
        return s;
    // erase stops at the text's end, so deleting from 3 with count 10 in abcdef leaves ab.
    s.erase(static_cast<std::size_t>(from - 1),
            static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(s.size()))));
    return s;
}

} // namespace

double CurrentDateTime()
{
    return LocalNow();
}

namespace {

// One generator for the whole process, shared by Randomize and Random; the mutex serializes
// seeding and drawing. Until Randomize runs, the engine keeps its default seed, so the sequence
// repeats on every start.
struct RandomSource {
    std::mutex lock;
    std::mt19937_64 engine;
};
RandomSource& Randoms()
{
    // Function-local static, created on the first call.
    static RandomSource r;
    return r;
}

// Lower-cases everything, then upper-cases the first character and each character after a space:
// jOHN smith becomes John Smith. Only spaces split words, so mary-ann becomes Mary-ann.
std::string NameCase(const std::string& s)
{
    std::string r = AnsiLowerCase(s);
    // Upper-casing the whole lowered text once lets the loop take each capital from the same
    // position.
    const std::string upper = AnsiUpperCase(r);
    for (std::size_t i = 0; i < r.size(); ++i)
        if (i == 0 || r[i - 1] == ' ')
            r[i] = upper[i];
    return r;
}

int CompareTextAscii(const std::string& a, const std::string& b)
{
    // Compares upper-cased bytes as unsigned values. The result is the difference of the first
    // differing pair, or of the lengths when one text is a prefix of the other: abc against ABD
    // gives -1, and ab against abc gives -1.
    const std::string x = UpperCase(a), y = UpperCase(b);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return static_cast<unsigned char>(x[i]) - static_cast<unsigned char>(y[i]);
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

bool StrToBool(const std::string& text)
{
    // Uses the same text-to-boolean rules as any string value converted to a boolean.
    return VarToBool(Value(text));
}

TFormatArg FormatArgOf(const Value& v)
{
    // The kind picks the format argument's type: small integers as 32-bit, Int64 at 64 bits,
    // Double, Currency and DateTime as long double, wide text kept wide, and every other kind
    // converted to text.
    switch (v.Kind()) {
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
        return TFormatArg(static_cast<std::int32_t>(v.IntegerValue()));
    case ValueKind::Int64:
        return TFormatArg(v.AsInt64());
    case ValueKind::Double:
    case ValueKind::Currency:
    case ValueKind::DateTime:
        return TFormatArg(static_cast<long double>(VarToFloat(v)));
    case ValueKind::WideString:
        return TFormatArg(v.AsWideString());
    default:
        return TFormatArg(VarToStr(v));
    }
}

Value FormatText(CallArgs& a)
{
    std::vector<TFormatArg> args;
    // An array gives one format argument per element, and a single non-empty, non-null value gives
    // one; Empty or Null gives none, so the format is applied with no arguments.
    if (a[1].Kind() == ValueKind::Array)
        for (const Value& v : a[1].AsArray())
            args.push_back(FormatArgOf(v));
    else if (!a[1].IsEmpty() && !a[1].IsNull())
        args.push_back(FormatArgOf(a[1]));
    return Value(Format(a.Str(0), std::span<const TFormatArg>(args)));
}

Value LengthOf(CallArgs& a)
{
    // Arrays count elements, wide strings their code units, and any other value the bytes of its
    // text form, so Length(12345) is 5.
    if (a[0].Kind() == ValueKind::Array)
        return MakeInteger(static_cast<std::int64_t>(a[0].AsArray().size()));
    if (a[0].Kind() == ValueKind::WideString)
        return MakeInteger(static_cast<std::int64_t>(a[0].AsWideString().size()));
    return MakeInteger(static_cast<std::int64_t>(VarToStr(a[0]).size()));
}

// The storage of an array of n elements, as the budget counts it.
std::size_t ArrayBytes(std::size_t n)
{
    // Only the element slots are counted, not any storage the elements own.
    return n * sizeof(Value);
}

// Only what an array or text grows by is charged: growing one element at
// a time is the usual way to fill an array, and must not count as building
// it anew each time.
Value SetLengthOf(CallArgs& a)
{
    constexpr std::string_view kBuilder = "SetLength";
    // The length is checked before any kind-specific work: below zero or above kMaxArrayElements
    // is a range error.
    const std::int64_t n = a.Int(1);
    if (n < 0 || n > kMaxArrayElements)
        throw Exception(valuemsg::RangeError);
    const auto length = static_cast<std::size_t>(n);
    if (a[0].Kind() == ValueKind::Array) {
        ValueArray& items = a[0].AsArray();
        // The whole new size must pass the budget check, but only the added elements are charged:
        // growing from 10 to 12 checks 12 values and charges 2, and shrinking charges nothing.
        CheckValueBytes(ArrayBytes(length), kBuilder);
        ChargeValueBytes(ArrayBytes(length - std::min(length, items.size())), kBuilder);
        items.resize(length);
    } else {
        // A non-array value is converted to text, so SetLength on a number leaves the variable
        // holding a string.
        std::string s = a.Str(0);
        ChargeValueBytes(length - std::min(length, s.size()), kBuilder);
        // Added characters are spaces; shrinking cuts from the end.
        s.resize(length, ' ');
        a[0] = Value(std::move(s));
    }
    return {};
}

Value DecodeDateOf(CallArgs& a)
{
    int y = 0, m = 0, d = 0;
    // The parts are written back into the by-reference parameters a[1] to a[3] as 32-bit integers.
    DecodeDate(a.Float(0), y, m, d);
    a[1] = Value(static_cast<std::int32_t>(y));
    a[2] = Value(static_cast<std::int32_t>(m));
    a[3] = Value(static_cast<std::int32_t>(d));
    return {};
}

Value DecodeTimeOf(CallArgs& a)
{
    int h = 0, n = 0, s = 0, ms = 0;
    // Same write-back as DecodeDateOf, for hour, minute, second and millisecond in a[1] to a[4].
    DecodeTime(a.Float(0), h, n, s, ms);
    a[1] = Value(static_cast<std::int32_t>(h));
    a[2] = Value(static_cast<std::int32_t>(n));
    a[3] = Value(static_cast<std::int32_t>(s));
    a[4] = Value(static_cast<std::int32_t>(ms));
    return {};
}

Value Step(CallArgs& a, int sign)
{
    // The step is 1 when the call passes only the variable; Dec negates it, so Dec(x, 3) adds -3.
    const std::int64_t by = a.Count() > 1 ? a.Int(1) : 1;
    // Adding through VarBinary applies the variable's own kind rules, so non-integer variables are
    // stepped as well.
    a[0] = VarBinary(VarOp::Add, a[0], MakeInteger(sign * by));
    return {};
}

Value VarArrayCreate(CallArgs& a)
{
    // The bounds argument must be a two-element array of low and high.
    if (a[0].Kind() != ValueKind::Array || a[0].AsArray().size() != 2)
        throw Exception(FormatMessage(valuemsg::CannotConvert, {ValueKindName(a[0].Kind()), "Array"}));
    const std::int64_t low = VarToInt64(a[0].AsArray()[0]), high = VarToInt64(a[0].AsArray()[1]);
    // Wide enough that no pair of bounds overflows.
    const __int128 span = static_cast<__int128>(high) - low + 1;
    // Bounds [0, 9] give a span of 10; high below low, as in [5, 3], gives -1, which the next line
    // turns into an empty array.
    if (span > kMaxArrayElements)
        throw Exception(FormatMessage(evalmsg::ArrayTooLarge, {kMaxArrayElements}));
    const auto count = static_cast<std::size_t>(std::max<__int128>(span, 0));
    // Charged before the array is made, so a request over the budget fails without allocating.
    ChargeValueBytes(ArrayBytes(count), "VarArrayCreate");
    return Value(ValueArray(count));
}

std::int32_t VarTypeOf(const Value& v)
{
    static constexpr std::int32_t codes[] = {
        0,   // Empty
        1,   // Null
        11,  // Boolean
        16,  // Int8
        2,   // Int16
        3,   // Int32
        20,  // Int64
        5,   // Double
        6,   // Currency
        7,   // DateTime
        256, // String
        8,   // WideString
        9,   // Object
        kVarArrayOfVariant,
    };
    // The table is indexed by the numeric value of the kind, so its rows must follow ValueKind's
    // order, one row per kind.
    return codes[static_cast<std::size_t>(v.Kind())];
}

bool ValidDate(const Value& v)
{
    // A DateTime is tested through the text of its day part, so its time of day plays no part; any
    // other value is tested as its text.
    const std::string text = v.Kind() == ValueKind::DateTime ? DateToStr(v.AsDateTime().Days) : VarToStr(v);
    TDateTime d = 0;
    return TryStrToDate(text, d);
}

std::string ExtractFilePath(const std::string& name)
{
    // Keeps everything up to and including the last backslash, slash or colon: C:\data\a.txt gives
    // C:\data\, and a name with none of them gives an empty text.
    const std::size_t p = name.find_last_of("\\/:");
    return p == std::string::npos ? std::string() : name.substr(0, p + 1);
}

// Short makers that the table rows use to wrap results as values.
Value Text(std::string s)
{
    return Value(std::move(s));
}
Value Int(std::int64_t i)
{
    return MakeInteger(i);
}
Value Date(TDateTime d)
{
    return Value(DateTime{d});
}

using Impl = Value (*)(CallArgs&);

// The declaration is parsed by MakeFunction when the library is built; impl receives the call's
// arguments.
struct LibraryRow {
    const char* declaration;
    Impl impl;
};

// clang-format off
const LibraryRow kLibrary[] = {
    {"function IntToStr(i: Integer): String", [](CallArgs& a) { return Text(IntToStr(a.Int(0))); }},
    {"function FloatToStr(e: Extended): String", [](CallArgs& a) { return Text(FloatToStr(a.Float(0))); }},
    {"function DateToStr(e: Extended): String", [](CallArgs& a) { return Text(DateToStr(a.Float(0))); }},
    {"function TimeToStr(e: Extended): String", [](CallArgs& a) { return Text(TimeToStr(a.Float(0))); }},
    {"function DateTimeToStr(e: Extended): String", [](CallArgs& a) { return Text(DateTimeToStr(a.Float(0))); }},
    {"function BoolToStr(B: Boolean): string;", [](CallArgs& a) { return Text(a.Bool(0) ? "-1" : "0"); }},
    {"function VarToStr(v: Variant): String", [](CallArgs& a) { return Text(a.Str(0)); }},
    {"function StrToInt(s: String): Integer", [](CallArgs& a) { return Value(StrToInt(a.Str(0))); }},
    {"function StrToInt64(s: String): Int64", [](CallArgs& a) { return Value(StrToInt64(a.Str(0))); }},
    {"function StrToFloat(s: String): Extended", [](CallArgs& a) { return FloatResult(static_cast<double>(StrToFloat(a.Str(0)))); }},
    {"function StrToDate(s: String): Extended", [](CallArgs& a) { return Value(StrToDate(a.Str(0))); }},
    {"function StrToTime(s: String): Extended", [](CallArgs& a) { return Value(StrToTime(a.Str(0))); }},
    {"function StrToDateTime(s: String): Extended", [](CallArgs& a) { return Value(StrToDateTime(a.Str(0))); }},
    {"function StrToBool(const S: string): Boolean;", [](CallArgs& a) { return Value(StrToBool(a.Str(0))); }},
    {"function Format(Fmt: String; Args: array): String", FormatText},
    {"function FormatFloat(Fmt: String; Value: Extended): String", [](CallArgs& a) { return Text(FormatFloat(a.Str(0), a.Float(1))); }},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String", [](CallArgs& a) { return Text(FormatDateTime(a.Str(0), a.Float(1))); }},
    {"function FormatMaskText(EditMask: string; Value: string): string", [](CallArgs& a) { return Text(FormatMaskText(a.Str(0), a.Str(1))); }},
    {"function EncodeDate(Year, Month, Day: Word): TDateTime", [](CallArgs& a) { return Date(EncodeDate(ToInt32(a.Float(0)), ToInt32(a.Float(1)), ToInt32(a.Float(2)))); }},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", DecodeDateOf},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", [](CallArgs& a) { return Date(EncodeTime(ToInt32(a.Float(0)), ToInt32(a.Float(1)), ToInt32(a.Float(2)), ToInt32(a.Float(3)))); }},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", DecodeTimeOf},
    {"function Date: TDateTime", [](CallArgs&) { return Date(std::floor(CurrentDateTime())); }},
    {"function Time: TDateTime", [](CallArgs&) { const TDateTime n = CurrentDateTime(); return Date(n - std::floor(n)); }},
    {"function Now: TDateTime", [](CallArgs&) { return Date(CurrentDateTime()); }},
    {"function DayOfWeek(aDate: TDateTime): Integer", [](CallArgs& a) { return Int(DayOfWeek(a.Float(0))); }},
    {"function IsLeapYear(Year: Word): Boolean", [](CallArgs& a) { return Value(IsLeapYear(ToInt32(a.Float(0)))); }},
    {"function DaysInMonth(nYear, nMonth: Integer): Integer", [](CallArgs& a) { return Int(DaysInMonth(ToInt32(a.Float(0)), ToInt32(a.Float(1)))); }},
    {"function Length(s: Variant): Integer", LengthOf},
    {"function Copy(s: String; from, count: Integer): String", [](CallArgs& a) { return Text(CopyText(a.Str(0), a.Int(1), a.Int(2))); }},
    {"function Pos(substr, s: String): Integer", [](CallArgs& a) { const auto p = a.Str(1).find(a.Str(0)); return Int(p == std::string::npos ? 0 : static_cast<std::int64_t>(p) + 1); }},
    {"procedure Delete(var s: String; from, count: Integer)", [](CallArgs& a) { a[0] = Text(DeleteText(a.Str(0), a.Int(1), a.Int(2))); return Value(); }},
    {"procedure DeleteStr(var s: String; from, count: Integer)", [](CallArgs& a) { a[0] = Text(DeleteText(a.Str(0), a.Int(1), a.Int(2))); return Value(); }},
    {"procedure Insert(s: String; var s2: String; pos: Integer)", [](CallArgs& a) {
        std::string s2 = a.Str(1);
        const std::string s = a.Str(0);
        // Charges the combined size before inserting, wherever the text goes.
        ChargeValueBytes(s2.size() + s.size(), "Insert");
        // The position is clamped to 1 through length plus 1: inserting X at 10 into abc appends
        // it to give abcX, and a position of 0 or less inserts at the front.
        const std::int64_t at = std::clamp<std::int64_t>(a.Int(2), 1, static_cast<std::int64_t>(s2.size()) + 1);
        a[1] = Text(s2.insert(static_cast<std::size_t>(at - 1), s));
        return Value();
    }},
    {"function Uppercase(s: String): String", [](CallArgs& a) { return Text(AnsiUpperCase(a.Str(0))); }},
    {"function Lowercase(s: String): String", [](CallArgs& a) { return Text(AnsiLowerCase(a.Str(0))); }},
    {"function Trim(s: String): String", [](CallArgs& a) { return Text(Trim(a.Str(0))); }},
    {"function NameCase(s: String): String", [](CallArgs& a) { return Text(NameCase(a.Str(0))); }},
    {"function CompareText(s, s1: String): Integer", [](CallArgs& a) { return Int(CompareTextAscii(a.Str(0), a.Str(1))); }},
    {"function Chr(i: Integer): Char", [](CallArgs& a) {
        // Only 0 to 255 are accepted, each giving a one-byte text.
        const std::int64_t i = a.Int(0);
        if (i < 0 || i > 255)
            throw Exception(valuemsg::RangeError);
        return Text(std::string(1, static_cast<char>(i)));
    }},
    {"function Ord(ch: Char): Integer", [](CallArgs& a) {
        const std::string s = a.Str(0);
        // The argument must convert to exactly one byte of text; an empty or longer text fails as
        // a conversion error.
        if (s.size() != 1)
            throw Exception(FormatMessage(valuemsg::CannotConvert, {ValueKindName(a[0].Kind()), "Char"}));
        return Int(static_cast<unsigned char>(s[0]));
    }},
    {"procedure SetLength(var S: Variant; L: Integer)", SetLengthOf},
    {"function Round(e: Extended): Integer", [](CallArgs& a) { return Value(ToInt32(std::nearbyint(a.Float(0)))); }},
    {"function Trunc(e: Extended): Integer", [](CallArgs& a) { return Value(ToInt32(std::trunc(a.Float(0)))); }},
    {"function Int(e: Extended): Integer", [](CallArgs& a) { return FloatResult(std::trunc(a.Float(0))); }},
    {"function Frac(X: Extended): Extended", [](CallArgs& a) { const double x = a.Float(0); return FloatResult(x - std::trunc(x)); }},
    {"function Sqrt(e: Extended): Extended", [](CallArgs& a) { return FloatResult(std::sqrt(a.Float(0))); }},
    {"function Abs(e: Extended): Extended", [](CallArgs& a) { return FloatResult(std::fabs(a.Float(0))); }},
    {"function Sin(e: Extended): Extended", [](CallArgs& a) { return FloatResult(std::sin(a.Float(0))); }},
    {"function Cos(e: Extended): Extended", [](CallArgs& a) { return FloatResult(std::cos(a.Float(0))); }},
    {"function ArcTan(X: Extended): Extended", [](CallArgs& a) { return FloatResult(std::atan(a.Float(0))); }},
    {"function Tan(X: Extended): Extended", [](CallArgs& a) { return FloatResult(std::tan(a.Float(0))); }},
    {"function Exp(X: Extended): Extended", [](CallArgs& a) { return FloatResult(std::exp(a.Float(0))); }},
    {"function Ln(X: Extended): Extended", [](CallArgs& a) {
        const double x = a.Float(0);
        // Zero fails as a division by zero; a negative argument goes on to std::log, which yields
        // NaN.
        if (x == 0)
            throw Exception(valuemsg::FloatDivByZero);
        return FloatResult(std::log(x));
    }},
    {"function Pi: Extended", [](CallArgs&) { return Value(std::numbers::pi); }},
    {"procedure Inc(var i: Integer; incr: Integer = 1)", [](CallArgs& a) { return Step(a, 1); }},
    {"procedure Dec(var i: Integer; decr: Integer = 1)", [](CallArgs& a) { return Step(a, -1); }},
    {"procedure RaiseException(Param: String)", [](CallArgs& a) -> Value { throw Exception(a.Str(0)); }},
    // A console program has nobody to show a message to.
    {"procedure ShowMessage(Msg: Variant)", [](CallArgs&) { return Value(); }},
    {"procedure Randomize", [](CallArgs&) {
        std::lock_guard lock(Randoms().lock);
        // Seeds from the steady clock's tick count, so two calls within the same tick give the
        // same sequence.
        Randoms().engine.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return Value();
    }},
    {"function Random: Extended", [](CallArgs&) {
        std::lock_guard lock(Randoms().lock);
        // uniform_real_distribution yields values in [0, 1), never 1 itself.
        return Value(std::uniform_real_distribution<double>(0.0, 1.0)(Randoms().engine));
    }},
    {"function ValidInt(cInt: String): Boolean", [](CallArgs& a) { std::int32_t i = 0; return Value(TryStrToInt(a.Str(0), i)); }},
    {"function ValidFloat(cFlt: String): Boolean", [](CallArgs& a) { long double d = 0; return Value(TryStrToFloat(a.Str(0), d)); }},
    {"function ValidDate(cDate: String): Boolean", [](CallArgs& a) { return Value(ValidDate(a[0])); }},
    {"function ExtractFilePath(const FileName: string): string;", [](CallArgs& a) { return Text(ExtractFilePath(a.Str(0))); }},
    {"function CreateOleObject(ClassName: String): Variant", [](CallArgs& a) -> Value { throw Exception(FormatMessage(evalmsg::OleNotAvailable, {a.Str(0)})); }},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", VarArrayCreate},
    {"function VarType(V: Variant): Integer", [](CallArgs& a) { return Value(VarTypeOf(a[0])); }},
    {"function DayOf(Date: TDateTime): Integer", [](CallArgs& a) { return Int(DayOf(a.Float(0))); }},
    {"function MonthOf(Date: TDateTime): Integer", [](CallArgs& a) { return Int(MonthOf(a.Float(0))); }},
    {"function YearOf(Date: TDateTime): Integer", [](CallArgs& a) { return Int(YearOf(a.Float(0))); }},
};
// clang-format on

struct Library {
    // Entries in table order; byName maps each lower-cased name to its entry's index.
    std::vector<FunctionEntry> entries;
    std::unordered_map<std::string, std::size_t> byName; // lower-case name -> entry
};

const Library& TheLibrary()
{
    // Built once on the first call; initialization of a function-local static runs once even if
    // several threads make the first call together.
    static const Library lib = [] {
        Library l;
        for (const LibraryRow& row : kLibrary) {
            l.entries.push_back(MakeFunction(row.declaration, row.impl));
            // emplace keeps the first index for a name, so a later row whose name differs only in
            // case is listed but never found by name.
            l.byName.emplace(LowerCase(l.entries.back().decl.name), l.entries.size() - 1);
        }
        return l;
    }();
    return lib;
}

} // namespace

FunctionEntry MakeFunction(std::string_view declaration, NativeFunction impl)
{
    return FunctionEntry{ParseDeclaration(declaration), std::move(impl)};
}

const std::vector<FunctionEntry>& FunctionLibrary()
{
    return TheLibrary().entries;
}

const FunctionEntry* FindLibraryFunction(std::string_view name)
{
    const Library& lib = TheLibrary();
    // The returned pointer points into the static list, which never changes after it is built, so
    // it stays valid for the rest of the program.
    auto it = lib.byName.find(LowerCase(name));
    return it == lib.byName.end() ? nullptr : &lib.entries[it->second];
}

std::string AnsiUpperCase(std::string_view text)
{
    std::string r(text);
    for (char& ch : r) {
        const auto c = static_cast<unsigned char>(ch);
        // ASCII a to z and bytes E0 to FE other than F7 move down by 0x20, bytes 9A, 9C and 9E
        // move down by 0x10, FF becomes 9F, and every other byte passes through.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = static_cast<char>(c - 0x10);
        else if (c == 0xFF)
            ch = static_cast<char>(0x9F);
    }
    return r;
}

std::string AnsiLowerCase(std::string_view text)
{
    std::string r(text);
    for (char& ch : r) {
        const auto c = static_cast<unsigned char>(ch);
        // The mirror of AnsiUpperCase: A to Z and bytes C0 to DE other than D7 move up by 0x20,
        // bytes 8A, 8C and 8E move up by 0x10, and 9F becomes FF.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = static_cast<char>(c + 0x10);
        else if (c == 0x9F)
            ch = static_cast<char>(0xFF);
    }
    return r;
}

} // namespace orv
