/*
 * Evaluates expression texts for a report by wrapping each one as a one-line function in the
 * current script language, parsing it, and checking that the parse is only that function returning
 * one expression. It then compiles that expression against the cache's scope. Compiled code is
 * kept in a map keyed by the exact text, so a text is compiled at most once until Clear. A failed
 * compile is not stored and is tried again on the next call. Evaluate looks the text up or
 * compiles it, then runs the code under a value budget; ordinary exceptions become an error text
 * and a Null result, while ECalcError passes through.
 */
#include "script/ExpressionCache.h"

#include "platform/MessageText.h"
#include "platform/Text.h"
#include "platform/ValueBudget.h"
#include "script/EvalMessages.h"
#include "script/ScriptLanguages.h"
#include "xml/XmlDocument.h"
#include "xml/XmlItem.h"

namespace orv {

namespace {

// One language's wrapper: Wrap joins head, the function number, middle, the expression text and
// tail, in that order.
struct Wrapping {
    const char* language;
    const char* head;   // followed by N
    const char* middle; // followed by the text
    const char* tail;
};

// Searched in order by language name ignoring case; the first row is also the fallback for any
// language not listed.
constexpr Wrapping kWrappings[] = {
    {"PascalScript", "function fr3f", ": Variant; begin Result := ", " end; begin end."},
    {"C++Script", "Variant fr3f", "() { return ", "; } {}"},
    {"BasicScript", "function fr3f", "\r\nreturn ", "\r\nend function"},
    {"JScript", "function fr3f", "() { return ", "; }"},
};

bool IsTag(const TfrxXMLItem& item, std::string_view tag)
{
    return SameText(item.TagName(), tag);
}

// The expression the wrapper returns: the one statement of the function's
// body, `Result := expr` or `return expr`; null when the text made anything
// else of the wrapper.
const TfrxXMLItem* ReturnedExpression(const TfrxXMLItem& program)
{
    const TfrxXMLItem* function = nullptr;
    // The program may hold only the one function plus types and empty compound statements, such as
    // the empty main block the PascalScript and C++Script wrappers end with; a second function or
    // anything else means the text did not stay inside the wrapper.
    for (int i = 0; i < program.ChildCount(); ++i) {
        const TfrxXMLItem& c = program.ChildAt(i);
        if (IsTag(c, "function") && !function)
            function = &c;
        else if (!IsTag(c, "types") && !(IsTag(c, "compoundstmt") && c.ChildCount() == 0))
            return nullptr;
    }
    if (!function)
        return nullptr;
    // The body is the function's last compoundstmt child, or the function element itself when it
    // has none.
    const TfrxXMLItem* body = function;
    std::vector<const TfrxXMLItem*> statements;
    for (int i = 0; i < function->ChildCount(); ++i)
        if (IsTag(function->ChildAt(i), "compoundstmt"))
            body = &function->ChildAt(i);
    for (int i = 0; i < body->ChildCount(); ++i) {
        const TfrxXMLItem& c = body->ChildAt(i);
        // Name, type, parameters and the body block are header parts; every other child counts as
        // a statement.
        if (!IsTag(c, "name") && !IsTag(c, "type") && !IsTag(c, "parameters") && !IsTag(c, "compoundstmt"))
            statements.push_back(&c);
    }
    if (statements.size() != 1)
        return nullptr;
    const TfrxXMLItem& s = *statements[0];
    // The `return expr` form: an exit node with a single expr child.
    if (IsTag(s, "exit") && s.ChildCount() == 1 && IsTag(s.ChildAt(0), "expr"))
        return &s.ChildAt(0);
    // The `Result := expr` form: the target must have one child whose text is Result in any letter
    // case, and the right side must be an expr.
    if (IsTag(s, "assignstmt") && s.ChildCount() == 2 && s.ChildAt(0).ChildCount() == 1 &&
        SameText(s.ChildAt(0).ChildAt(0).GetAttr("text"), "Result") && IsTag(s.ChildAt(1), "expr"))
        return &s.ChildAt(1);
    return nullptr;
}

} // namespace

TfrxExpressionCache::TfrxExpressionCache(const ScriptScope* parent) : FScope(parent) {}

void TfrxExpressionCache::Clear()
{
    FItems.clear();
    FScope.Clear();
}

std::string TfrxExpressionCache::Wrap(std::string_view language, std::size_t n, std::string_view text)
{
    // Example: C++Script with n 3 and text a+1 gives `Variant fr3f3() { return a+1; } {}`.
    for (const Wrapping& w : kWrappings)
        if (SameText(language, w.language))
            return w.head + std::to_string(n) + w.middle + std::string(text) + w.tail;
    // A language without a wrapper of its own is parsed as PascalScript would be.
    const Wrapping& w = kWrappings[0];
    return w.head + std::to_string(n) + w.middle + std::string(text) + w.tail;
}

std::shared_ptr<const CompiledCode> TfrxExpressionCache::Compile(std::string_view text, std::string& error)
{
    // Counted before parsing, so failed compiles are counted too.
    ++FCompilations;
    // The function number is the count of cached texts, so it grows as compiles are stored and
    // starts again from 0 after Clear.
    const std::string source = Wrap(FLanguage, FItems.size(), text);
    std::string message;
    try {
        ParseResult parsed = ParseScript(source, FLanguage);
        if (parsed.Ok()) {
            const TfrxXMLItem* expr = ReturnedExpression(parsed.tree->RootItem());
            if (!expr)
                message = evalmsg::NotAnExpression;
            else
                return CompileExpression(*expr, source, FScope, !parsed.grammar->Settings().declareVars);
        } else {
            message = parsed.error.message;
        }
    } catch (const ECalcError&) {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    }
    error = FormatMessage(evalmsg::ExpressionError, {QuotedExcerpt(text), message});
    return nullptr;
}

Value TfrxExpressionCache::Evaluate(std::string_view text, std::string& error)
{
    // Cleared first so that an empty error after the call means success.
    error.clear();
    auto it = FItems.find(text);
    if (it == FItems.end()) {
        auto compiled = Compile(text, error);
        if (!compiled)
            return Value::Null();
        // Only successful compiles are stored, so a failing text is parsed and counted again on
        // every call.
        it = FItems.emplace(std::string(text), std::move(compiled)).first;
    }
    // Held here: a nested evaluation may clear the cache while this one runs.
    const std::shared_ptr<const CompiledCode> run = it->second;
    try {
        const TValueBudgetScope budget;
        return run->Run();
    } catch (const ECalcError&) {
        throw;
    } catch (const std::exception& e) {
        // A run fault other than ECalcError leaves its text in error and falls through to the Null
        // result.
        error = e.what();
    }
    return Value::Null();
}

} // namespace orv
