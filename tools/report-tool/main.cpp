// report-tool: command-line access to the report library, one subcommand per job.

#include "Commands.h"

#include "platform/Console.h"

#include <csignal>
#include <exception>
#include <string>

namespace orv::tool {
namespace {

// The order of this table is the order of the help listing, and the first entry whose name matches
// the first argument runs.
const Command kCommands[] = {
    {"parse", "parse an expression or script and print its syntax tree", RunParse},
    {"check", "load a template and print the errors found, or 'ok'", RunCheck},
    {"tree", "print the component tree of a template", RunTree},
    {"save", "load a template and save it again, plain or compressed", RunSave},
    {"calc", "evaluate an expression in an empty report and print its value", RunCalc},
    {"render", "prepare a template over rows given as JSON", RunRender},
    {"prepared", "print the pages of a prepared report document, or save it again", RunPrepared},
};

std::string ToolHelp()
{
    std::string text = "Usage: report-tool COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& c : kCommands) {
        std::string name = c.name;
        // Pads each name to ten characters so summaries line up after a two-blank indent: "parse"
        // gets five blanks and "prepared" gets two, while a name of ten or more characters gets a
        // single blank.
        text += "  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + c.summary + "\n";
    }
    text += "\n'report-tool COMMAND --help' describes a command.\n";
    return text;
}

} // namespace

// Returns kExitUsage so a caller can report and exit in one statement with return UsageError(...).
int UsageError(const std::string& text)
{
    WriteStderr("report-tool: " + text + "\n");
    return kExitUsage;
}

// Looks at every argument, so a help flag anywhere after the command name wins over the other
// arguments.
bool WantsHelp(const Arguments& args)
{
    for (const std::string& a : args)
        if (a == "-h" || a == "--help")
            return true;
    return false;
}

// Scans the arguments once, filling option values and at most one positional argument; it returns
// an empty string on success, else the message to report.
std::string ReadArguments(const Arguments& args, const std::string& command, std::initializer_list<Option> options,
                          const std::string& what, std::string& positional)
{
    bool havePositional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* option = nullptr;
        // If the same name appears twice in options, the later entry is the one that receives the
        // value.
        for (const Option& o : options)
            if (a == o.name)
                option = &o;
        if (option) {
            // The value is the next argument taken as it is, even if it begins with "--", and the
            // index steps past it.
            if (i + 1 >= args.size())
                return command + ": " + a + " needs a value";
            *option->value = args[++i];
        } else if (havePositional) {
            return command + ": more than one " + what + " given";
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return command + ": unknown option '" + a + "'";
        } else {
            positional = a;
            havePositional = true;
        }
    }
    if (havePositional)
        return "";
    return command + ": no " + what + " given; 'report-tool " + command + " --help' describes the command";
}

} // namespace orv::tool

int main(int argc, char** argv)
{
    // A file size limit must fail the write that reaches it, which the PDF
    // writer reports and cleans up after, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    using namespace orv::tool;
    // argv[0], the program path, is skipped.
    Arguments args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    if (args.empty())
        return UsageError("no command given; 'report-tool --help' lists them");
    // Only the first argument is checked here; "--help" after a command name is left for that
    // command.
    if (args[0] == "-h" || args[0] == "--help") {
        orv::WriteStdout(ToolHelp());
        return kExitOk;
    }
    for (const Command& c : kCommands) {
        if (args[0] != c.name)
            continue;
        try {
            // The command sees only the arguments after its own name.
            return c.run(Arguments(args.begin() + 1, args.end()));
        } catch (const std::exception& e) {
            orv::WriteStderr(std::string("report-tool ") + c.name + ": " + e.what() + "\n");
            return kExitFailed;
        }
    }
    return UsageError("unknown command '" + args[0] + "'; 'report-tool --help' lists them");
}
