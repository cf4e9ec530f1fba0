/*
 * Turns type names and routine declaration texts into the static types the compiler checks.
 * ParseDeclaration drives a small DeclReader that splits the text into words and single
 * punctuation marks, hands any parameter list to ReadParams, and resolves each type through
 * TypeOfName, which tries the fixed name table before the registered script classes. Any misplaced
 * or missing token throws orv::Exception with the invalid-declaration message and the whole text.
 * An unknown type name throws the unknown-type message instead.
 */
#include "script/ScriptTypes.h"

#include "core/PropertyRegistry.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptClasses.h"
#include "script/ScriptMessages.h"

#include <cctype>

namespace orv {

namespace {

// One entry of the name table; TypeOfName matches it without regard to letter case.
struct TypeName {
    const char* name;
    ScriptType type;
};

// Scanned in order by TypeOfName. Several names share a type, so the distinction is lost: Byte and
// Int64 both give Integer, and TDate gives Float.
constexpr TypeName kTypeNames[] = {
    {"Byte", ScriptType::Integer},    {"Word", ScriptType::Integer},        {"Integer", ScriptType::Integer},
    {"Longint", ScriptType::Integer}, {"Cardinal", ScriptType::Integer},    {"Int64", ScriptType::Integer},
    {"TColor", ScriptType::Integer},  {"TAlphaColor", ScriptType::Integer}, {"Boolean", ScriptType::Boolean},
    {"Real", ScriptType::Float},      {"Single", ScriptType::Float},        {"Double", ScriptType::Float},
    {"Extended", ScriptType::Float},  {"Currency", ScriptType::Float},      {"TDate", ScriptType::Float},
    {"TTime", ScriptType::Float},     {"TDateTime", ScriptType::Float},     {"Char", ScriptType::Char},
    {"String", ScriptType::String},   {"WideString", ScriptType::String},   {"Variant", ScriptType::Variant},
    {"Pointer", ScriptType::Variant}, {"Array", ScriptType::Array},
};

// Splits a declaration into words and single punctuation characters.
class DeclReader {
public:
    explicit DeclReader(std::string_view text) : FText(text) {}

    std::string Next()
    {
        // Every byte up to the space separates tokens, control characters included.
        while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ')
            ++FPos;
        // An empty token marks the end of text, so a Peek at the end never equals any punctuation
        // mark.
        if (FPos >= FText.size())
            return {};
        const std::size_t start = FPos;
        // A run of word characters is one token; anything else is a single character, so "):"
        // reads as ")" then ":".
        if (IsWordChar(FText[FPos]))
            while (FPos < FText.size() && IsWordChar(FText[FPos]))
                ++FPos;
        else
            ++FPos;
        return std::string(FText.substr(start, FPos - start));
    }
    std::string Peek()
    {
        const std::size_t keep = FPos;
        std::string t = Next();
        FPos = keep;
        return t;
    }
    void Expect(std::string_view token)
    {
        if (!SameText(Next(), token))
            Fail();
    }
    [[noreturn]] void Fail() const { throw Exception(FormatMessage(scriptmsg::InvalidDeclaration, {FText})); }

private:
    // The hyphen counts as a word character, so a default of -1 reads as the single token "-1" for
    // StrToInt64.
    static bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

    std::string_view FText;
    std::size_t FPos = 0;
};

// Appends every parameter of an optional parenthesised list, one group at a time. A list cut short
// fails at the missing ":", because the empty name is followed by an empty token.
void ReadParams(DeclReader& r, RoutineDecl& decl)
{
    if (r.Peek() != "(")
        return;
    r.Next();
    while (r.Peek() != ")") {
        std::string word = r.Next();
        // var makes the group by-reference; const is only skipped and leaves it by value.
        const bool byRef = SameText(word, "var");
        if (byRef || SameText(word, "const"))
            word = r.Next();
        std::vector<std::string> names{word};
        while (r.Peek() == ",") {
            r.Next();
            names.push_back(r.Next());
        }
        r.Expect(":");
        const ScriptType type = TypeOfName(r.Next());
        // One declaration is copied to each name of the group: "from, count: Integer" gives two
        // Integer parameters.
        ParamDecl p{{}, type, byRef, false, {}};
        if (r.Peek() == "=") {
            r.Next();
            p.hasDefault = true;
            // Defaults are read as integers only.
            p.defaultValue = MakeInteger(StrToInt64(r.Next()));
        }
        for (std::string& n : names) {
            if (n.empty())
                r.Fail();
            p.name = std::move(n);
            decl.params.push_back(p);
        }
        // Groups are separated by ";". Anything other than ";" or ")" after a group is an error.
        if (r.Peek() == ";")
            r.Next();
        else if (r.Peek() != ")")
            r.Fail();
    }
    r.Next();
}

} // namespace

// Table names come first, then script class names as Object; both lookups ignore case.
ScriptType TypeOfName(std::string_view name)
{
    for (const TypeName& t : kTypeNames)
        if (SameText(name, t.name))
            return t.type;
    if (FindScriptClass(name))
        return ScriptType::Object;
    throw Exception(FormatMessage(evalmsg::UnknownType, {std::string(name)}));
}

bool IsNumericType(ScriptType t)
{
    return t == ScriptType::Integer || t == ScriptType::Float;
}
bool IsTextType(ScriptType t)
{
    return t == ScriptType::Char || t == ScriptType::String;
}

// Any kind not listed falls back to Variant.
ScriptType TypeOfValue(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Boolean:
        return ScriptType::Boolean;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return ScriptType::Integer;
    case ValueKind::Double:
    case ValueKind::Currency:
    case ValueKind::DateTime:
        return ScriptType::Float;
    case ValueKind::String:
    case ValueKind::WideString:
        return ScriptType::String;
    case ValueKind::Object:
        return ScriptType::Object;
    case ValueKind::Array:
        return ScriptType::Array;
    default:
        return ScriptType::Variant;
    }
}

// Counts parameters up to the first one with a default: for (a: Integer; b: Integer = 0), MinArgs
// is 1 and MaxArgs is 2.
std::size_t RoutineDecl::MinArgs() const
{
    std::size_t n = 0;
    while (n < params.size() && !params[n].hasDefault)
        ++n;
    return n;
}

RoutineDecl ParseDeclaration(std::string_view text)
{
    DeclReader r(text);
    RoutineDecl decl;
    const std::string kind = r.Next();
    // A macrofunction is parsed as a function and also flagged macro.
    decl.macro = SameText(kind, "macrofunction");
    const bool function = decl.macro || SameText(kind, "function");
    if (!function && !SameText(kind, "procedure"))
        r.Fail();
    decl.name = r.Next();
    if (decl.name.empty())
        r.Fail();
    ReadParams(r, decl);
    // Only functions take ": Type"; a procedure keeps the result None.
    if (function) {
        r.Expect(":");
        decl.result = TypeOfName(r.Next());
    }
    // One trailing semicolon is allowed; any token after it fails.
    if (r.Peek() == ";")
        r.Next();
    if (!r.Next().empty())
        r.Fail();
    return decl;
}

} // namespace orv
