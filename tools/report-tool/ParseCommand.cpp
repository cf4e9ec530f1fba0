// report-tool parse: the syntax tree of an expression or script as XML, or
// its first syntax error with the place.

#include "Commands.h"

#include "platform/Console.h"
#include "script/ScriptLanguages.h"
#include "xml/XmlDocument.h"

#include <iostream>
#include <iterator>
#include <sstream>

namespace orv::tool {
namespace {

constexpr const char* kParseHelp = "Usage: report-tool parse [--language NAME] [--rule NAME] TEXT\n"
                                   "       report-tool parse [--language NAME] [--rule NAME] -\n"
                                   "\n"
                                   "Parses TEXT, or standard input when TEXT is '-', and prints its syntax\n"
                                   "tree as XML. On a syntax error prints LINE:COLUMN and the message on\n"
                                   "standard error and exits with 1.\n"
                                   "\n"
                                   "  --language NAME  PascalScript (default), C++Script, BasicScript or JScript;\n"
                                   "                   a first line '#language NAME' in the text overrides it\n"
                                   "  --rule NAME      the grammar rule to start from (default: program), for\n"
                                   "                   example 'expression' to parse a bare expression\n";

// The tree is written indented. Then every CR is dropped, so each CR LF line end becomes LF; a CR
// inside the tree's text would be dropped as well.
std::string TreeAsXml(TfrxXMLDocument& tree)
{
    std::ostringstream out;
    tree.SetIndentOutput(true);
    tree.WriteToStream(out);
    // The document's own line ends are CR LF; a terminal wants LF.
    std::string text;
    for (char c : out.str())
        if (c != '\r')
            text += c;
    return text;
}

} // namespace

int RunParse(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kParseHelp);
        return kExitOk;
    }
    std::string language = kDefaultScriptLanguage, rule = "program", text;
    std::string fault = ReadArguments(args, "parse", {{"--language", &language}, {"--rule", &rule}}, "TEXT", text);
    if (!fault.empty())
        return UsageError(fault);
    // '-' reads all of standard input to its end, so a multi-line script can be piped in. The text
    // is passed on without any encoding conversion.
    if (text == "-")
        text.assign(std::istreambuf_iterator<char>(std::cin), {});

    // The start rule decides what the text must be: with 'expression', "1 + 2" parses alone, while
    // 'program' expects a whole script.
    ParseResult result = ParseScript(text, language, rule);
    if (!result.Ok()) {
        // A line of 0 means the error has no known place, so only the message is printed.
        // Otherwise FormatPos gives the LINE:COLUMN prefix before the message.
        std::string place = result.error.pos.line > 0 ? FormatPos(result.error.pos) + ": " : "";
        WriteStderr(place + result.error.message + "\n");
        return kExitFailed;
    }
    // The tree is only dereferenced after Ok() has confirmed the parse succeeded.
    WriteStdout(TreeAsXml(*result.tree));
    return kExitOk;
}

} // namespace orv::tool
