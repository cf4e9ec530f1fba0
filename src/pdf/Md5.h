// MD5 digests (through nettle): the key derivation of protected documents and
// the fingerprints by which repeated images are recognised.
#pragma once

#include <nettle/md5.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

using TMd5Digest = std::array<std::uint8_t, 16>;

class TfrxMD5 {
public:
    TfrxMD5() { Init(); }
    void Init();
    void Update(std::string_view data);
    // The digest of everything since Init; starts over afterwards.
    TMd5Digest Finish();

private:
    md5_ctx FContext;
};

TMd5Digest Md5(std::string_view data);
// The digest as a string of 16 bytes.
std::string Md5Bytes(std::string_view data);

} // namespace orv
