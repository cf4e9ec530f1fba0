/*
 * Keeps the process-wide table of script languages and parses a source with the grammar it
 * selects. The singleton's constructor registers the four built-in grammars. Register stores a
 * name's text under its lower-case key, and Find compiles that text on first request and caches
 * the result in the entry. ParseScript refuses oversized sources, lets a "#language" first line
 * override the language argument, looks the grammar up, and hands the source and the body's offset
 * to GrammarParser.
 */
#include "script/ScriptLanguages.h"

#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/ScriptLimits.h"
#include "script/ScriptMessages.h"
#include "script/grammars/BuiltinGrammars.h"

namespace orv {
namespace {

struct BuiltinLanguage {
    const char* name;
    std::string (*grammar)();
};

const BuiltinLanguage kBuiltinLanguages[] = {
    {"PascalScript", grammars::PascalScript},
    {"C++Script", grammars::CppScript},
    {"BasicScript", grammars::BasicScript},
    {"JScript", grammars::JScript},
};

constexpr std::string_view kLanguageDirective = "#language";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The language a "#language NAME" first line names, and where the second line
// begins; an empty name when the first line is no such directive.
std::string_view ReadDirective(std::string_view source, std::size_t& bodyStart)
{
    std::size_t lineEnd = source.find_first_of("\r\n");
    std::string_view line = source.substr(0, lineEnd);
    std::size_t p = 0;
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    // The keyword must be followed by at least one more character, so line[p] below is in range;
    // "#language" alone is no directive.
    if (line.size() - p <= kLanguageDirective.size() ||
        !SameText(line.substr(p, kLanguageDirective.size()), kLanguageDirective))
        return {};
    p += kLanguageDirective.size();
    // A blank must separate keyword and name, so "#languageX" is refused; bodyStart stays as the
    // caller set it.
    if (!IsBlank(line[p]))
        return {};
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    std::size_t end = line.size();
    while (end > p && IsBlank(line[end - 1]))
        --end;
    if (end == p)
        return {};
    // For "#language Basic\r\nx", lineEnd is 15 and "\r\n" matches, so bodyStart is 17; with no
    // line end the body is empty.
    bodyStart = lineEnd == std::string_view::npos ? source.size()
                                                  : lineEnd + ((source.compare(lineEnd, 2, "\r\n") == 0) ? 2 : 1);
    return line.substr(p, end - p);
}

} // namespace

ScriptLanguages& ScriptLanguages::Instance()
{
    static ScriptLanguages languages;
    return languages;
}

ScriptLanguages::ScriptLanguages()
{
    for (const BuiltinLanguage& b : kBuiltinLanguages)
        Register(b.name, b.grammar());
}

void ScriptLanguages::Register(std::string_view name, std::string_view grammarText)
{
    std::lock_guard<std::mutex> hold(FLock);
    // Replacing an entry also drops its compiled grammar, so the next Find compiles the new text.
    FEntries[LowerCase(name)] = Entry{std::string(name), std::string(grammarText), nullptr};
}

std::shared_ptr<const Grammar> ScriptLanguages::Find(std::string_view name)
{
    std::lock_guard<std::mutex> hold(FLock);
    auto found = FEntries.find(LowerCase(name));
    if (found == FEntries.end())
        return nullptr;
    Entry& entry = found->second;
    // Compiling under the lock means concurrent first lookups compile once; if Compile throws,
    // compiled stays null and a later Find tries again.
    if (!entry.compiled)
        entry.compiled = Grammar::Compile(entry.name, entry.text);
    return entry.compiled;
}

std::vector<std::string> ScriptLanguages::Names() const
{
    std::lock_guard<std::mutex> hold(FLock);
    std::vector<std::string> names;
    // Names come in order of their lower-case keys, each spelled as registered.
    for (const auto& [key, entry] : FEntries)
        names.push_back(entry.name);
    return names;
}

ParseResult ParseScript(std::string_view source, std::string_view language, std::string_view startRule)
{
    if (source.size() > kMaxScriptSourceBytes) {
        ParseResult result;
        // The limit is reported in whole MiB: 4 MiB gives 4.
        result.error.message = FormatMessage(scriptmsg::SourceTooLong, {kMaxScriptSourceBytes / (1024 * 1024)});
        return result;
    }
    std::size_t start = 0;
    std::string_view named = ReadDirective(source, start);
    if (!named.empty())
        language = named;
    std::shared_ptr<const Grammar> grammar = ScriptLanguages::Instance().Find(language);
    if (!grammar) {
        ParseResult result;
        result.error.message = FormatMessage(scriptmsg::LanguageNotFound, {language});
        return result;
    }
    // The parser starts at the body's offset but receives the whole source, so places count from
    // the first line.
    return GrammarParser(grammar).Parse(source, start, startRule);
}

} // namespace orv
