/*
 * Holds the registered engine factory and export walk in process-wide atomics, so a setter on one
 * thread and a getter on another need no lock.
 */
#include "model/ReportServices.h"

#include <atomic>

namespace orv {
namespace {

std::atomic<TfrxEngineFactory> gEngineFactory{nullptr};
std::atomic<TfrxExportWalk> gExportWalk{nullptr};

} // namespace

void SetEngineFactory(TfrxEngineFactory factory)
{
    gEngineFactory = factory;
}

TfrxEngineFactory EngineFactory()
{
    return gEngineFactory;
}

void SetExportWalk(TfrxExportWalk walk)
{
    gExportWalk = walk;
}

TfrxExportWalk ExportWalk()
{
    return gExportWalk;
}

} // namespace orv
