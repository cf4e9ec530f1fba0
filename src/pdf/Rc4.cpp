/*
 * Implements RC4: Start runs the key schedule over the 256-byte permutation and resets both
 * indices, and each Crypt call continues the keystream where the last one stopped, so the order of
 * calls on one object matters.
 */
#include "pdf/Rc4.h"

#include <numeric>
#include <utility>

namespace orv {

namespace {
constexpr std::size_t kMaxKeyLength = 256;
} // namespace

TfrxRC4::TfrxRC4()
{
    std::iota(FState.begin(), FState.end(), std::uint8_t{0});
}

void TfrxRC4::Start(std::string_view key)
{
    if (key.empty() || key.size() > kMaxKeyLength)
        return;
    std::iota(FState.begin(), FState.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < FState.size(); ++i) {
        // The key repeats cyclically over the 256 steps; the uint8_t casts make every index wrap
        // modulo 256.
        j = static_cast<std::uint8_t>(j + FState[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(FState[i], FState[j]);
    }
    FI = 0;
    FJ = 0;
}

void TfrxRC4::Crypt(const std::uint8_t* in, std::uint8_t* out, std::size_t count)
{
    for (std::size_t n = 0; n < count; ++n) {
        FI = static_cast<std::uint8_t>(FI + 1);
        FJ = static_cast<std::uint8_t>(FJ + FState[FI]);
        std::swap(FState[FI], FState[FJ]);
        // The keystream byte sits at the sum of the two swapped entries, modulo 256.
        out[n] = static_cast<std::uint8_t>(in[n] ^ FState[static_cast<std::uint8_t>(FState[FI] + FState[FJ])]);
    }
}

std::string TfrxRC4::Crypt(std::string_view data)
{
    std::string out(data);
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    Crypt(bytes, bytes, out.size());
    return out;
}

std::string Rc4(std::string_view key, std::string_view data)
{
    TfrxRC4 cipher;
    cipher.Start(key);
    return cipher.Crypt(data);
}

} // namespace orv
