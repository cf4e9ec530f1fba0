/*
 * Runs one print job: StartUp reads the -log switch and makes a fresh data module, RunSequence
 * reads the parameters, connects and prints, and ShutDown always follows to destroy the module.
 * RunJob reports any exception from either stage on standard error and returns 1, otherwise 0.
 */
#include "app/Job.h"

#include "app/Config.h"
#include "app/DataModule.h"
#include "app/JobMessages.h"
#include "platform/Console.h"
#include "platform/Text.h"

#include <exception>

namespace orv {
namespace {

void StartUp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (LowerCase(arg) == "-log")
            LogEnabled = true;
    JobParams.Clear();
    ErrorFlag = 0;
    DM1 = std::make_unique<TDM1>();
    JobParams.SetValue("copias", "0");
}

void RunSequence(const std::vector<std::string>& args)
{
    DM1->WriteLog(msg::ReadingParameters);
    ReadParameters(args, JobParams, [](const std::string& line) { DM1->WriteLog(line); });
    DM1->ConnectDatabase();
    DM1->WriteLog(msg::StartPrinting);
    DM1->PrintDocument();
    DM1->WriteLog(msg::EndPrinting);
    // The error flag is a separate answer from the exit code: a job whose template failed to load
    // still prints, exits 0 and writes 1 here.
    WriteStdout(std::to_string(ErrorFlag) + "\r\n");
}

void ShutDown()
{
    JobParams.Clear();
    // DM1 is null when StartUp threw before making it.
    if (DM1)
        DM1->DataModuleDestroy();
    DM1.reset();
}

void ReportError(const std::exception& e)
{
    WriteStderr(std::string("imprimir-pedido: error: ") + e.what() + "\n");
}

} // namespace

int RunJob(const std::vector<std::string>& args)
{
    int exitCode = 0;
    try {
        StartUp(args);
        RunSequence(args);
    } catch (const std::exception& e) {
        ReportError(e);
        exitCode = 1;
    }
    try {
        ShutDown();
    } catch (const std::exception& e) {
        // The module is gone either way; a failure while it closes still counts.
        DM1.reset();
        ReportError(e);
        exitCode = 1;
    }
    return exitCode;
}

} // namespace orv
