// What the fuzz targets share: the input as text, and a report that loads
// templates as the job does and keeps its errors to itself.
#pragma once

#include "model/Report.h"
#include "objects/ObjectKinds.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Registers every object kind once, as a program that loads templates does.
inline void RegisterOnce()
{
    static const bool done = (RegisterAllObjectKinds(), true);
    (void)done;
}

inline void Quiet(TfrxReport& report)
{
    report.EngineOptions.NewSilentMode = simSilent;
}

} // namespace orv::fuzz
