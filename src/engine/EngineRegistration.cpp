// Makes the band engine the one every report prepares with. The library is
// linked whole, so this registration runs in every program that links it.
#include "engine/Engine.h"

#include "layout/DrawText.h"
#include "model/ReportServices.h"

#include <memory>

namespace orv {

namespace {

std::unique_ptr<TfrxCustomEngine> MakeBandEngine(TfrxReport& report)
{
    // Memos measure themselves through the shared text layout while the engine runs.
    TfrxDrawText::Shared();
    return std::make_unique<TfrxEngine>(report);
}

[[maybe_unused]] const bool kRegistered = (SetEngineFactory(&MakeBandEngine), true);

} // namespace

} // namespace orv
