/*
 * Sets up the standard security handler for one document and encrypts its streams and strings. The
 * constructor turns the permission flags into P, uses the user password as owner password when the
 * owner password is empty, and prepares either the RC4 entries or the AES-256 entries. After that,
 * each stream or string is encrypted on its own. Under RC4 each object gets a key built from the
 * document key and its object number; under AES-256 each call uses a fresh random initialisation
 * vector. DictionaryLines then writes the entries the reader needs to recover the key.
 */
#include "pdf/PdfSecurity.h"

#include "pdf/Md5.h"
#include "pdf/PdfSecurityAes.h"
#include "pdf/Rc4.h"
#include "platform/RandomBytes.h"

#include <array>

namespace orv {
namespace {

// The standard's 32 padding bytes for passwords.
constexpr std::string_view kPasswordPadding{"\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                                            "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
                                            32};
constexpr std::size_t kPasswordLength = 32;
constexpr int kKeyStretchRounds = 50; // re-digests of the 128-bit key derivations
constexpr int kCipherRounds = 19;     // extra RC4 passes with the key XOR 1 ... 19

// Escapes of a literal string; a zero entry leaves the byte as it is.
constexpr std::array<char, 256> LiteralEscapes()
{
    // Value-initialised, so every byte other than the five set below maps to zero and is copied
    // unescaped.
    std::array<char, 256> table{};
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['('] = '(';
    table[')'] = ')';
    table['\\'] = '\\';
    return table;
}
constexpr std::array<char, 256> kLiteralEscapes = LiteralEscapes();

void PutLE32(std::string& out, std::uint32_t value)
{
    // Low byte first, e.g. 0x12345678 gives the bytes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::string Md5Stretched(std::string digest)
{
    for (int i = 0; i < kKeyStretchRounds; ++i)
        digest = Md5Bytes(digest);
    return digest;
}

// RC4 under Key, then 19 more passes under the key with every byte XOR i.
std::string Rc4Rounds(const std::string& key, std::string data)
{
    // The first pass uses the key unchanged; the loop adds passes 1 to 19, each under a fresh copy
    // of the key, so Key itself is never altered.
    data = Rc4(key, data);
    for (int i = 1; i <= kCipherRounds; ++i) {
        std::string roundKey = key;
        for (char& c : roundKey)
            c = static_cast<char>(c ^ i);
        data = Rc4(roundKey, data);
    }
    return data;
}

std::string Utf16BigEndianText(std::u16string_view text)
{
    // The FE FF byte-order mark comes first; each UTF-16 unit, surrogates included, is then
    // written high byte before low byte.
    std::string out = "\xFE\xFF";
    for (char16_t unit : text) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

void SystemRandom(std::uint8_t* out, std::size_t count)
{
    FillRandomBytes(out, count);
}

} // namespace

std::int32_t PermissionValue(unsigned permissions)
{
    // Only the four permission bits are kept and moved up two places, e.g. print and copy (1 | 4 =
    // 5) give -64 + 20 = -44.
    return -64 +
           4 * static_cast<std::int32_t>(permissions & (kPermitPrint | kPermitModify | kPermitCopy | kPermitAnnotate));
}

std::string PadPassword(std::string_view password)
{
    // Bytes past 32 are cut off; a 5-byte password keeps its 5 bytes and takes the first 27
    // padding bytes, and an empty one becomes the whole padding.
    const std::string_view kept = password.substr(0, kPasswordLength);
    return std::string(kept) + std::string(kPasswordPadding.substr(0, kPasswordLength - kept.size()));
}

std::string PdfLiteralString(std::string_view bytes)
{
    std::string out = "(";
    for (char c : bytes) {
        // The cast to unsigned char keeps bytes from 0x80 up from indexing below the table.
        const char escape = kLiteralEscapes[static_cast<unsigned char>(c)];
        if (escape != 0) {
            out += '\\';
            out += escape;
        } else {
            out += c;
        }
    }
    out += ')';
    return out;
}

TPdfSecurity::TPdfSecurity(const TPdfSecuritySettings& settings, std::string_view fileId, TRandomSource random)
    : FKind(settings.Kind), FFileId(fileId), FRandom(random ? std::move(random) : SystemRandom),
      FP(PermissionValue(settings.Permissions))
{
    const std::string& owner = settings.OwnerPassword.empty() ? settings.UserPassword : settings.OwnerPassword;
    if (FKind == TPdfEncryptionKind::Aes256)
        PrepareAes256(settings.UserPassword, owner);
    else
        PrepareRc4(settings.UserPassword, owner);
}

std::string TPdfSecurity::RandomString(std::size_t count)
{
    std::string out(count, '\0');
    FRandom(reinterpret_cast<std::uint8_t*>(out.data()), count);
    return out;
}

void TPdfSecurity::PrepareRc4(const std::string& user, const std::string& owner)
{
    // The owner key is the MD5 of the padded owner password, re-digested 50 times; O is the padded
    // user password after the 20 RC4 passes under that key.
    const std::string ownerKey = Md5Stretched(Md5Bytes(PadPassword(owner)));
    FO = Rc4Rounds(ownerKey, PadPassword(user));

    std::string keyInput = PadPassword(user) + FO;
    // P is cast to unsigned and appended as four little-endian bytes, so -44 is appended as the
    // bytes D4 FF FF FF.
    PutLE32(keyInput, static_cast<std::uint32_t>(FP));
    keyInput += FFileId;
    FKey = Md5Stretched(Md5Bytes(keyInput));

    // U is the 16-byte digest of the padding and file identifier after the 20 RC4 passes, followed
    // by 16 zero bytes, 32 bytes in all.
    FU = Rc4Rounds(FKey, Md5Bytes(std::string(kPasswordPadding) + FFileId)) + std::string(16, '\0');
}

std::string TPdfSecurity::Rc4ObjectKey(std::uint32_t objectNumber) const
{
    std::string input = FKey;
    // Only the low three bytes of the object number go in, low byte first, followed by two zero
    // bytes for generation 0.
    for (int shift = 0; shift < 24; shift += 8)
        input += static_cast<char>((objectNumber >> shift) & 0xFF);
    input += std::string(2, '\0'); // generation 0
    return Md5Bytes(input);
}

std::string TPdfSecurity::EncryptStream(std::string_view data, std::uint32_t objectNumber)
{
    if (FKind == TPdfEncryptionKind::Aes256)
        return Aes256CbcEncrypt(FKey, RandomString(kAesBlockSize), data);
    return Rc4(Rc4ObjectKey(objectNumber), data);
}

std::string TPdfSecurity::EncryptString(std::string_view bytes, std::uint32_t objectNumber)
{
    return PdfLiteralString(EncryptStream(bytes, objectNumber));
}

std::string TPdfSecurity::EncryptText(std::u16string_view text, std::uint32_t objectNumber)
{
    return EncryptString(Utf16BigEndianText(text), objectNumber);
}

std::vector<std::string> TPdfSecurity::DictionaryLines() const
{
    const std::string p = "/P " + std::to_string(FP);
    // Only Rc4_128 gets the revision 3 dictionary; every other kind falls through to the AES-256
    // dictionary with its crypt filter and extra key entries.
    if (FKind == TPdfEncryptionKind::Rc4_128)
        return {"/Encrypt <<",
                "/Filter /Standard",
                "/V 2",
                "/R 3",
                "/Length 128",
                p,
                "/O " + PdfLiteralString(FO),
                "/U " + PdfLiteralString(FU),
                ">>"};
    return {"/Encrypt <<",
            "/Filter /Standard",
            "/V 5",
            "/R 6",
            "/Length 256",
            "/CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV3 /Length 32 >> >>",
            "/StmF /StdCF",
            "/StrF /StdCF",
            p,
            "/O " + PdfLiteralString(FO),
            "/U " + PdfLiteralString(FU),
            "/OE " + PdfLiteralString(FOE),
            "/UE " + PdfLiteralString(FUE),
            "/Perms " + PdfLiteralString(FPerms),
            ">>"};
}

} // namespace orv
