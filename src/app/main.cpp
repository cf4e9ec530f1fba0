#include "app/Job.h"
#include "platform/Console.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A file size limit must fail the write that reaches it, which the PDF
    // writer reports and cleans up after, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return orv::RunJob(orv::CommandLineArguments(argc, argv));
}
