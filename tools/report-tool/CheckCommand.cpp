// report-tool check: loads a template and says whether it loaded cleanly.

#include "Commands.h"
#include "TemplateFile.h"

#include "platform/Console.h"

namespace orv::tool {
namespace {

constexpr const char* kCheckHelp = "Usage: report-tool check FILE\n"
                                   "\n"
                                   "Loads the report template in FILE, plain XML or compressed, and prints\n"
                                   "the errors the load collected, one a line, or 'ok' when there were none.\n"
                                   "Exits with 0 when the template loaded cleanly and 1 otherwise.\n";

} // namespace

// Prints "ok" and exits 0 only when Load returns no lines. Otherwise each error goes to standard
// output through TerminalLine, which flattens its line breaks, and the exit code is 1.
int RunCheck(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kCheckHelp);
        return kExitOk;
    }
    std::string file;
    // Exactly one argument must be given, and any argument beginning with "--" counts as an
    // unknown option.
    const std::string fault = OneFileArgument("check", args, file);
    if (!fault.empty())
        return UsageError(fault);

    TemplateFile report;
    const std::vector<std::string> errors = report.Load(file);
    if (errors.empty()) {
        WriteStdout("ok\n");
        return kExitOk;
    }
    for (const std::string& e : errors)
        WriteStdout(TerminalLine(e));
    return kExitFailed;
}

} // namespace orv::tool
