/*
 * Builds the AES-256 handler's password entries and encrypts data for it, over nettle's AES and
 * SHA-2. PrepareAes256 draws a random 32-byte file key, hashes each password with PdfPasswordHash
 * under fresh salts, and stores the key wrapped by those hashes, plus a sealed permissions block.
 * The owner entries are hashed over FU, so the user entries must be built first.
 */
#include "pdf/PdfSecurityAes.h"

#include "pdf/PdfSecurity.h"
#include "platform/Text.h"

#include <nettle/aes.h>
#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace orv {
namespace {

constexpr std::size_t kPasswordHashLength = 32;
constexpr std::size_t kMaxPasswordBytes = 127; // of the password's UTF-8 form
constexpr std::size_t kSaltLength = 8;
constexpr int kMinHashRounds = 64;
constexpr int kHashCopies = 64;

const std::uint8_t* Bytes(std::string_view s)
{
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Runs one digest through nettle's init, update and digest functions; SHA-384 shares SHA-512's
// context and update.
template <typename Context, std::size_t Size>
std::string Sha(std::string_view data, void (*init)(Context*),
                void (*update)(Context*, std::size_t, const std::uint8_t*),
                void (*digest)(Context*, std::size_t, std::uint8_t*))
{
    Context context;
    init(&context);
    update(&context, data.size(), Bytes(data));
    std::string out(Size, '\0');
    digest(&context, Size, reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

std::string Sha256(std::string_view d)
{
    return Sha<sha256_ctx, SHA256_DIGEST_SIZE>(d, sha256_init, sha256_update, sha256_digest);
}
std::string Sha384(std::string_view d)
{
    return Sha<sha512_ctx, SHA384_DIGEST_SIZE>(d, sha384_init, sha512_update, sha384_digest);
}
std::string Sha512(std::string_view d)
{
    return Sha<sha512_ctx, SHA512_DIGEST_SIZE>(d, sha512_init, sha512_update, sha512_digest);
}

// The hash of a round, chosen by the sum of E's first 16 bytes modulo 3.
constexpr std::array<std::string (*)(std::string_view), 3> kRoundHashes = {Sha256, Sha384, Sha512};

// CBC over whole blocks: each block XOR the previous cipher block (or IV), encrypted.
template <typename Encrypt>
std::string CbcBlocks(std::string_view iv, std::string_view data, Encrypt encrypt)
{
    std::string out(data.size(), '\0');
    std::array<std::uint8_t, kAesBlockSize> chain;
    std::copy(Bytes(iv), Bytes(iv) + kAesBlockSize, chain.begin());
    // Data must be a whole number of blocks: each step reads 16 bytes from at, and the chain
    // carries the last cipher block into the next XOR.
    for (std::size_t at = 0; at < data.size(); at += kAesBlockSize) {
        for (std::size_t i = 0; i < kAesBlockSize; ++i)
            chain[i] ^= static_cast<std::uint8_t>(data[at + i]);
        encrypt(chain.data(), chain.data());
        std::copy(chain.begin(), chain.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

std::string Aes128Cbc(std::string_view key, std::string_view iv, std::string_view data)
{
    aes128_ctx context;
    aes128_set_encrypt_key(&context, Bytes(key));
    return CbcBlocks(
        iv, data, [&](const std::uint8_t* in, std::uint8_t* out) { aes128_encrypt(&context, kAesBlockSize, out, in); });
}

std::string Aes256Cbc(std::string_view key, std::string_view iv, std::string_view data)
{
    aes256_ctx context;
    aes256_set_encrypt_key(&context, Bytes(key));
    return CbcBlocks(
        iv, data, [&](const std::uint8_t* in, std::uint8_t* out) { aes256_encrypt(&context, kAesBlockSize, out, in); });
}

const std::string kZeroIv(kAesBlockSize, '\0');

std::string PasswordBytes(const std::string& password)
{
    return Cp1252ToUtf8(password).substr(0, kMaxPasswordBytes);
}

void PutLE32(std::string& out, std::uint32_t value)
{
    // Least significant byte first: 0x12345678 appends 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

std::string Aes256CbcEncrypt(std::string_view key, std::string_view iv, std::string_view data)
{
    // Always 1 to 16 pad bytes: 20 bytes of data get 12 bytes of value 12, and 32 bytes get a
    // whole block of 16s, so the result is 16 + 48 = 64 bytes.
    const std::size_t pad = kAesBlockSize - data.size() % kAesBlockSize;
    std::string padded(data);
    padded.append(pad, static_cast<char>(pad));
    return std::string(iv) + Aes256Cbc(key, iv, padded);
}

std::string PdfPasswordHash(std::string_view password, std::string_view salt, std::string_view userEntry)
{
    std::string k = Sha256(std::string(password) + std::string(salt) + std::string(userEntry));
    // From round 64 on, the loop stops once the last byte of E is at most round - 32; a byte is at
    // most 255, so it always ends by round 287.
    for (int round = 1;; ++round) {
        const std::string once = std::string(password) + k + std::string(userEntry);
        std::string copies;
        copies.reserve(once.size() * kHashCopies);
        for (int i = 0; i < kHashCopies; ++i)
            copies += once;
        // K's first half is the AES-128 key and its second the IV; 64 copies make the input a
        // multiple of 16 bytes whatever once's length, as CbcBlocks requires.
        const std::string e = Aes128Cbc(std::string_view(k).substr(0, 16), std::string_view(k).substr(16, 16), copies);
        unsigned sum = 0;
        for (std::size_t i = 0; i < kAesBlockSize; ++i)
            sum += static_cast<std::uint8_t>(e[i]);
        k = kRoundHashes[sum % 3](e);
        if (round >= kMinHashRounds && static_cast<std::uint8_t>(e.back()) <= round - 32)
            break;
    }
    // The SHA-384 and SHA-512 results are longer than 32 bytes, so the cut keeps every result at
    // SHA-256's length.
    return k.substr(0, kPasswordHashLength);
}

void TPdfSecurity::PrepareAes256(const std::string& user, const std::string& owner)
{
    const std::string userPassword = PasswordBytes(user), ownerPassword = PasswordBytes(owner);
    FKey = RandomString(32);

    const std::string userSalts = RandomString(2 * kSaltLength);
    // U is 48 bytes: the 32-byte hash over the first salt, then both salts; the second salt yields
    // the key that wraps the file key in UE.
    FU = PdfPasswordHash(userPassword, userSalts.substr(0, kSaltLength), "") + userSalts;
    FUE = Aes256Cbc(PdfPasswordHash(userPassword, userSalts.substr(kSaltLength), ""), kZeroIv, FKey);

    const std::string ownerSalts = RandomString(2 * kSaltLength);
    // The full 48-byte FU is the user entry here, so FU must already be set.
    FO = PdfPasswordHash(ownerPassword, ownerSalts.substr(0, kSaltLength), FU) + ownerSalts;
    FOE = Aes256Cbc(PdfPasswordHash(ownerPassword, ownerSalts.substr(kSaltLength), FU), kZeroIv, FKey);

    // The permissions again, sealed with the file key so that they cannot be
    // changed without it: P, four FF bytes, 'T' (metadata encrypted too), "adb", 4 random bytes.
    std::string perms;
    PutLE32(perms, static_cast<std::uint32_t>(FP));
    perms += "\xFF\xFF\xFF\xFF"
             "Tadb";
    perms += RandomString(4);
    // The block is exactly 16 bytes, one AES block, so it needs no padding.
    FPerms = Aes256Cbc(FKey, kZeroIv, perms);
}

} // namespace orv
