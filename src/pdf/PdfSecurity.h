// The encryption of a protected PDF document through the standard security
// handler: the password entries, the document key, the per-object
// encryption of streams and strings, and the encryption dictionary.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class TPdfEncryptionKind {
    Rc4_128, // revision 3: RC4 with a 128-bit key, what stored settings and callers expect
    Aes256,  // revision 6: AES-256 with a random file key, salted SHA-2 password hashes
};

// Fills Out with Count random bytes; tests and reproducible output inject a fixed source.
using TRandomSource = std::function<void(std::uint8_t* out, std::size_t count)>;

// The permission bits of a protected document, by their number in the flag set.
inline constexpr unsigned kPermitPrint = 1;
inline constexpr unsigned kPermitModify = 2;
inline constexpr unsigned kPermitCopy = 4;
inline constexpr unsigned kPermitAnnotate = 8;

struct TPdfSecuritySettings {
    std::string UserPassword;  // Windows-1252 bytes
    std::string OwnerPassword; // empty: the user password serves as owner password too
    unsigned Permissions = kPermitPrint | kPermitModify | kPermitCopy | kPermitAnnotate;
    TPdfEncryptionKind Kind = TPdfEncryptionKind::Rc4_128;
};

// P of the encryption dictionary: bits 3 to 6 carry the four permissions,
// bits 7 and up are set, bits 1 and 2 clear (all four: -4, none: -64).
std::int32_t PermissionValue(unsigned permissions);

// A password cut to 32 bytes and filled up to 32 with the standard padding.
std::string PadPassword(std::string_view password);

// Bytes as a PDF literal string: in parentheses, with line feed, carriage
// return, parentheses and backslash escaped; every other byte as it is.
std::string PdfLiteralString(std::string_view bytes);

// The encryption state of one document, computed once when it is made (after
// the file identifier, before anything is written) and dropped with the
// document. Settings are copied: the owner password that stands in for an
// empty one never reaches the caller's settings, so nothing carries over to
// the next document.
class TPdfSecurity {
public:
    // FileId: the 16 bytes of the document's file identifier. Random is asked
    // for the AES-256 file key, salts and initialisation vectors only.
    TPdfSecurity(const TPdfSecuritySettings& settings, std::string_view fileId, TRandomSource random = {});

    // A stream's bytes as written (after deflating), encrypted for object
    // ObjectNumber (generation 0). RC4 keeps the length; AES-256 puts a
    // 16-byte initialisation vector first and pads to whole blocks, so the
    // stream's /Length is the length of the result.
    std::string EncryptStream(std::string_view data, std::uint32_t objectNumber);
    // Bytes of a string object (a URI, the CIDSystemInfo names), encrypted
    // and written as a literal string.
    std::string EncryptString(std::string_view bytes, std::uint32_t objectNumber);
    // A text string: FE FF and the text in UTF-16 big-endian, encrypted and
    // written as a literal string.
    std::string EncryptText(std::u16string_view text, std::uint32_t objectNumber);

    // The lines of the /Encrypt entry of the trailer, from "/Encrypt <<" to ">>".
    std::vector<std::string> DictionaryLines() const;

    TPdfEncryptionKind Kind() const { return FKind; }
    std::int32_t P() const { return FP; }
    // The document key: 16 bytes for RC4, the 32-byte file key for AES-256.
    const std::string& Key() const { return FKey; }
    const std::string& O() const { return FO; }
    const std::string& U() const { return FU; }
    // AES-256 only: the file key encrypted under each password, and the
    // encrypted permissions.
    const std::string& OE() const { return FOE; }
    const std::string& UE() const { return FUE; }
    const std::string& Perms() const { return FPerms; }

private:
    std::string RandomString(std::size_t count);
    void PrepareRc4(const std::string& user, const std::string& owner);
    void PrepareAes256(const std::string& user, const std::string& owner);
    std::string Rc4ObjectKey(std::uint32_t objectNumber) const;

    TPdfEncryptionKind FKind;
    std::string FFileId;
    TRandomSource FRandom;
    std::int32_t FP;
    std::string FKey, FO, FU, FOE, FUE, FPerms;
};

} // namespace orv
