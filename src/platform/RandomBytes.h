// Random bytes from the operating system, for keys, salts and identifiers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv {

// Fills Out with Count unpredictable bytes; fails only when the system cannot give them.
void FillRandomBytes(std::uint8_t* out, std::size_t count);
std::string RandomBytes(std::size_t count);

} // namespace orv
