/*
 * Turns the filter's settings into one document's protection. For pinned output it also gives a
 * file identifier from a digest of the settings and a repeatable byte sequence. LiteralBytes
 * strips a literal string's parentheses and escapes.
 */
#include "pdf/PdfEncryption.h"

#include "pdf/Md5.h"
#include "pdf/PdfExport.h"
#include "pdf/PdfObjectWriter.h"
#include "platform/Text.h"

#include <array>
#include <utility>

namespace orv {
namespace {

// Each filter flag and the permission bit it grants; flags absent from the set leave their bits
// clear.
constexpr std::array<std::pair<TfrxPDFEncBit, unsigned>, 4> kPermissionBits = {{
    {ePrint, kPermitPrint},
    {eModify, kPermitModify},
    {eCopy, kPermitCopy},
    {eAnnot, kPermitAnnotate},
}};

unsigned PermissionsOf(const std::set<TfrxPDFEncBit>& flags)
{
    unsigned bits = 0;
    for (const auto& [flag, bit] : kPermissionBits)
        if (flags.count(flag))
            bits |= bit;
    return bits;
}

} // namespace

TPdfProtection ProtectionOf(const TfrxPDFExport& settings)
{
    TPdfProtection p;
    // Either password alone encrypts: with only an owner password the document is still protected,
    // and its fonts follow EmbedFontsIfProtected.
    p.Encrypted = !settings.UserPassword.empty() || !settings.OwnerPassword.empty();
    p.Security = {settings.UserPassword, settings.OwnerPassword, PermissionsOf(settings.ProtectionFlags),
                  settings.Encryption};
    p.EmbedFonts = p.Encrypted ? settings.EmbedFontsIfProtected : settings.EmbeddedFonts;
    return p;
}

std::string PinnedIdentifier(const TfrxPDFExport& settings)
{
    // The information texts and the permissions, never the passwords.
    TfrxMD5 digest;
    for (const std::u16string* text : {&settings.Title, &settings.Author, &settings.Subject, &settings.Keywords,
                                       &settings.Creator, &settings.Producer})
        digest.Update(Utf16ToUtf8(*text) + '\n');
    digest.Update(std::to_string(PermissionsOf(settings.ProtectionFlags)));
    return DigestHex(digest.Finish());
}

TRandomSource PinnedRandom()
{
    // MD5 in counter mode over a fixed seed: evenly spread, always the same.
    return [counter = 0u, block = std::string(), used = std::size_t{0}](std::uint8_t* out, std::size_t count) mutable {
        for (std::size_t i = 0; i < count; ++i) {
            if (used == block.size()) {
                block = Md5Bytes("pinned " + std::to_string(counter++));
                used = 0;
            }
            out[i] = static_cast<std::uint8_t>(block[used++]);
        }
    };
}

std::string LiteralBytes(std::string_view literal)
{
    if (literal.size() >= 2 && literal.front() == '(' && literal.back() == ')')
        literal = literal.substr(1, literal.size() - 2);
    std::string bytes;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // A backslash is dropped and the character after it kept as it stands; a lone backslash at
        // the very end is kept.
        if (literal[i] == '\\' && i + 1 < literal.size())
            ++i;
        bytes += literal[i];
    }
    return bytes;
}

} // namespace orv
