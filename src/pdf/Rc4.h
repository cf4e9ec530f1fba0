// The RC4 stream cipher that encrypts the streams and strings of a protected
// PDF document (the standard security handler's 128-bit revision).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class TfrxRC4 {
public:
    TfrxRC4();
    // Sets the state up for a key of 1 to 256 bytes; a key of any other
    // length leaves the state as it was.
    void Start(std::string_view key);
    // Encrypts, or decrypts, Count bytes from In into Out (which may be In).
    void Crypt(const std::uint8_t* in, std::uint8_t* out, std::size_t count);
    std::string Crypt(std::string_view data);

private:
    std::array<std::uint8_t, 256> FState;
    std::uint8_t FI = 0;
    std::uint8_t FJ = 0;
};

// Data encrypted with a fresh cipher under Key.
std::string Rc4(std::string_view key, std::string_view data);

} // namespace orv
