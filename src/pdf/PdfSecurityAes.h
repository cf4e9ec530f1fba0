// The AES and SHA-2 pieces of the AES-256 security handler (revision 6),
// over nettle.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::size_t kAesBlockSize = 16;

// IV followed by Data encrypted with AES-256 in CBC mode, padded to whole
// blocks the PKCS #7 way (1 to 16 bytes of the pad length): the form of
// every encrypted stream and string.
std::string Aes256CbcEncrypt(std::string_view key, std::string_view iv, std::string_view data);

// The password hash of revision 6 (the standard's algorithm 2.B): SHA-256 of
// password, salt and user entry, then at least 64 rounds that encrypt 64
// copies of password, hash and user entry with AES-128 and hash the result
// with SHA-256, -384 or -512 as its first 16 bytes decide. 32 bytes.
std::string PdfPasswordHash(std::string_view password, std::string_view salt, std::string_view userEntry);

} // namespace orv
