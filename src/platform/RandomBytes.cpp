/*
 * Fills buffers from getrandom, looping because one call may return fewer bytes than asked.
 */
#include "platform/RandomBytes.h"

#include "platform/Exception.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace orv {
namespace {

constexpr const char* kNoRandomBytes = "No random bytes from the system: ";

} // namespace

void FillRandomBytes(std::uint8_t* out, std::size_t count)
{
    while (count > 0) {
        const ssize_t got = getrandom(out, count, 0);
        if (got < 0) {
            // An interrupted call is retried; any other error throws with the system's reason.
            if (errno == EINTR)
                continue;
            throw Exception(kNoRandomBytes + std::string(std::strerror(errno)));
        }
        out += got;
        // A count of 0 makes no call at all.
        count -= static_cast<std::size_t>(got);
    }
}

std::string RandomBytes(std::size_t count)
{
    std::string out(count, '\0');
    FillRandomBytes(reinterpret_cast<std::uint8_t*>(out.data()), count);
    return out;
}

} // namespace orv
