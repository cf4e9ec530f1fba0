// report-tool tree: the component tree of a template, one component a line.

#include "Commands.h"
#include "TemplateFile.h"

#include "core/PropertyRegistry.h"
#include "platform/Console.h"
#include "platform/NumberText.h"

namespace orv::tool {
namespace {

constexpr const char* kTreeHelp = "Usage: report-tool tree FILE\n"
                                  "\n"
                                  "Loads the report template in FILE, plain XML or compressed, and prints\n"
                                  "its component tree, one component a line, indented by two blanks a\n"
                                  "level: name, class, then left, top, width and height in pixels.\n"
                                  "Errors of the load go to standard error, and the exit code is then 1.\n";

// Printed where a component has an empty name, so each line below the root still begins with a
// name.
constexpr const char* kUnnamed = "(unnamed)";

// The report itself has no name and no place: its line is its class.
std::string ComponentLine(const TfrxComponent& c, int depth)
{
    // Two blanks per level of depth; a component at depth 3 starts after six blanks.
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    if (depth == 0)
        return line + c.ClassInfo().Name();
    // A button named OK at depth 1 gives a line such as "  OK TfrxButton (10, 20, 80 x 24)", with
    // each number written by FloatToText.
    line += (c.Name().empty() ? kUnnamed : c.Name()) + " " + c.ClassInfo().Name();
    line += " (" + FloatToText(c.Left()) + ", " + FloatToText(c.Top()) + ", " + FloatToText(c.Width()) + " x " +
            FloatToText(c.Height()) + ")";
    return line;
}

// Walks the tree depth-first, writing a component's line before its children's lines and visiting
// children in the order Objects() yields them.
void WriteTree(const TfrxComponent& c, int depth)
{
    WriteStdout(TerminalLine(ComponentLine(c, depth)));
    for (const TfrxComponent* child : c.Objects())
        WriteTree(*child, depth + 1);
}

} // namespace

int RunTree(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kTreeHelp);
        return kExitOk;
    }
    std::string file;
    // A non-empty result is the message for a bad command line, which is reported as a usage error
    // before any file is read.
    const std::string fault = OneFileArgument("tree", args, file);
    if (!fault.empty())
        return UsageError(fault);

    TemplateFile report;
    const std::vector<std::string> errors = report.Load(file);
    for (const std::string& e : errors)
        WriteStderr(file + ": " + e + "\n");
    // The tree is printed even after load errors, so a partly loaded template still shows what was
    // read; only the exit code tells the caller that the load failed.
    WriteTree(report.Report(), 0);
    return errors.empty() ? kExitOk : kExitFailed;
}

} // namespace orv::tool
