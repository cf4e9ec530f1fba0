// report-tool save: loads a template and writes it again, plain or compressed.

#include "Commands.h"
#include "TemplateFile.h"

#include "platform/Console.h"

namespace orv::tool {
namespace {

constexpr const char* kSaveHelp = "Usage: report-tool save IN OUT [--compress]\n"
                                  "\n"
                                  "Loads the report template in IN, plain XML or compressed, and writes it\n"
                                  "to OUT as plain XML, or with --compress in the compressed container.\n"
                                  "When the load finds errors they go to standard error, OUT is not\n"
                                  "written and the exit code is 1. OUT is written whole or not at all.\n";

// The only switch save knows; any other argument beginning with "--" is reported as unknown.
constexpr const char* kCompress = "--compress";

} // namespace

// Files and switches can come in any order: "save IN OUT --compress" and "save --compress IN OUT"
// are read alike.
int RunSave(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kSaveHelp);
        return kExitOk;
    }
    std::vector<std::string> files, switches;
    std::string fault = SplitArguments("save", args, {kCompress}, files, switches);
    // "save IN" gets the both-needed message, and "save IN OUT EXTRA" gets the more-than-two
    // message.
    if (fault.empty() && files.size() != 2)
        fault = files.size() < 2 ? "save: IN and OUT are both needed; 'report-tool save --help' describes the command"
                                 : "save: more than two files given";
    if (!fault.empty())
        return UsageError(fault);

    TemplateFile file;
    // On load errors OUT is never touched; each error is printed with IN's name, followed by a
    // line saying OUT was not written.
    const std::vector<std::string> errors = file.Load(files[0]);
    if (!errors.empty()) {
        for (const std::string& e : errors)
            WriteStderr(files[0] + ": " + e + "\n");
        WriteStderr("report-tool save: " + files[1] + " not written\n");
        return kExitFailed;
    }
    TfrxReport& report = file.Report();
    // The tool's own way of hearing about errors is no part of the template.
    report.EngineOptions.NewSilentMode = TfrxEngineOptions().NewSilentMode;
    // Compressed whenever --compress appeared, even more than once; without it the output is plain
    // XML.
    report.ReportOptions.Compressed = !switches.empty();
    // The result of the save is not checked, so the exit code is 0 once the load succeeded.
    report.SaveTemplateToFile(files[1]);
    return kExitOk;
}

} // namespace orv::tool
