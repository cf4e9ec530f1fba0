/*
 * Thin wrappers over nettle's MD5. TfrxMD5 keeps one context across Update calls until Finish
 * reads the digest, and Md5 and Md5Bytes hash a single string in one call.
 */
#include "pdf/Md5.h"

namespace orv {

void TfrxMD5::Init()
{
    md5_init(&FContext);
}

void TfrxMD5::Update(std::string_view data)
{
    md5_update(&FContext, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
}

TMd5Digest TfrxMD5::Finish()
{
    TMd5Digest digest;
    // digest.size() asks for the full 16-byte digest.
    md5_digest(&FContext, digest.size(), digest.data()); // also starts over
    return digest;
}

TMd5Digest Md5(std::string_view data)
{
    TfrxMD5 md5;
    md5.Update(data);
    return md5.Finish();
}

std::string Md5Bytes(std::string_view data)
{
    const TMd5Digest digest = Md5(data);
    // The raw bytes go into a std::string, which may hold zero bytes.
    return std::string(digest.begin(), digest.end());
}

} // namespace orv
