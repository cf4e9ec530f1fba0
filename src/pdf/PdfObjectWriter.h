// The bytes of a PDF on their way to the output: it counts offsets, numbers
// the objects and keeps the cross-reference list, and can fingerprint what
// it wrote (for a file identifier that depends on the content alone). In a
// protected document it encrypts every stream and string for the object it
// belongs to.
#pragma once

#include "pdf/Md5.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TPdfSecurity;

class TPdfObjectWriter {
public:
    // Fingerprint: keep an MD5 of every byte written.
    TPdfObjectWriter(TByteSink& sink, bool fingerprint);

    std::uint64_t Offset() const { return FOffset; }
    void Write(std::string_view bytes);
    // The text followed by CR LF.
    void Line(std::string_view text);

    // A number for an object written later (pages tree, fonts, links).
    int ReserveObjectNumber();
    // A number for an object written now; its header line is written.
    int BeginNewObject();
    // The header line of a reserved object; its entry gets the offset.
    void BeginObject(int number);
    // "endobj".
    void EndObject() { Line("endobj"); }
    // A stream object with its dictionary entries (without /Length) and data.
    // In a protected document the data are encrypted and /Length is theirs.
    int WriteStream(const std::string& dictionary, std::string_view data);

    // From now on streams and strings are encrypted with Security, which
    // must outlive the writer's use.
    void Protect(TPdfSecurity& security) { FSecurity = &security; }
    bool Protected() const { return FSecurity != nullptr; }
    // A text string of the object being written: "<FEFF...>", or in a
    // protected document its encrypted literal form.
    std::string TextString(std::u16string_view text) const;
    // Bytes as a string of the object being written: a literal string,
    // encrypted in a protected document.
    std::string String(std::string_view bytes) const;

    int ObjectCount() const { return static_cast<int>(FOffsets.size()); }
    // The cross-reference table; fails when a reserved number was never
    // written, since its entry would point nowhere.
    void WriteCrossReference();
    // The digest of everything written so far, as 32 lower-case hex digits.
    std::string Fingerprint();

private:
    TByteSink& FSink;
    std::uint64_t FOffset = 0;
    std::vector<std::optional<std::uint64_t>> FOffsets;
    std::optional<TfrxMD5> FDigest;
    TPdfSecurity* FSecurity = nullptr;
    int FCurrent = 0; // the object whose header was written last
};

// The digest's 32 lower-case hexadecimal digits.
std::string DigestHex(const TMd5Digest& digest);

} // namespace orv
