// What one document takes from the filter's protection settings: whether it
// is encrypted, with which passwords and permissions, and whether its fonts
// are embedded. Worked out anew for every document and never written back to
// the filter, so that nothing of one document's protection carries over to
// the next document the same filter writes.
#pragma once

#include "pdf/PdfSecurity.h"

#include <string>
#include <string_view>

namespace orv {

class TfrxPDFExport;

struct TPdfProtection {
    bool Encrypted = false;
    // An empty owner password stays empty here; the security handler lets
    // the user password stand in for it.
    TPdfSecuritySettings Security;
    // EmbeddedFonts, or EmbedFontsIfProtected for an encrypted document.
    bool EmbedFonts = false;
};

TPdfProtection ProtectionOf(const TfrxPDFExport& settings);

// The file identifier of a pinned protected document (32 hex digits). The
// key is derived from the identifier before anything is written, so it
// cannot come from the content: it comes from the document's settings.
std::string PinnedIdentifier(const TfrxPDFExport& settings);

// A fixed sequence of bytes in place of random ones, for pinned output.
TRandomSource PinnedRandom();

// The bytes a link target's literal string stands for: without its
// parentheses and escapes, as they are encrypted.
std::string LiteralBytes(std::string_view literal);

} // namespace orv
