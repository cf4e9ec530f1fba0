/*
 * Every byte passes through Write, which hands it to the sink, feeds the optional digest and
 * advances the offset that BeginObject stores for the cross-reference table. Object numbers are
 * 1-based positions in FOffsets: a reserved number stays empty until BeginObject fills it, and
 * WriteCrossReference refuses any entry still empty. A stream is encrypted under its own new
 * number and a string under the object whose header was written last, so a string must be formed
 * after that object's BeginObject.
 */
#include "pdf/PdfObjectWriter.h"

#include "pdf/PdfNotation.h"
#include "pdf/PdfSecurity.h"
#include "platform/BinaryProperties.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <cstdio>

namespace orv {

TPdfObjectWriter::TPdfObjectWriter(TByteSink& sink, bool fingerprint) : FSink(sink)
{
    if (fingerprint)
        FDigest.emplace();
}

void TPdfObjectWriter::Write(std::string_view bytes)
{
    FSink.Write(bytes);
    if (FDigest)
        FDigest->Update(bytes);
    FOffset += bytes.size();
}

void TPdfObjectWriter::Line(std::string_view text)
{
    Write(text);
    Write("\r\n");
}

int TPdfObjectWriter::ReserveObjectNumber()
{
    // The new number is the list's size after the push, so the first object is 1.
    FOffsets.emplace_back();
    return ObjectCount();
}

int TPdfObjectWriter::BeginNewObject()
{
    const int number = ReserveObjectNumber();
    BeginObject(number);
    return number;
}

void TPdfObjectWriter::BeginObject(int number)
{
    // at() throws for a number that was never reserved or is below 1.
    FOffsets.at(static_cast<std::size_t>(number - 1)) = FOffset;
    FCurrent = number;
    Line(std::to_string(number) + " 0 obj");
}

int TPdfObjectWriter::WriteStream(const std::string& dictionary, std::string_view plain)
{
    const int number = BeginNewObject();
    // /Length counts the encrypted bytes, which can differ from the plain ones.
    const std::string encrypted =
        FSecurity ? FSecurity->EncryptStream(plain, static_cast<std::uint32_t>(number)) : std::string();
    const std::string_view data = FSecurity ? std::string_view(encrypted) : plain;
    Line("<< " + dictionary + (dictionary.empty() ? "" : " ") + "/Length " + std::to_string(data.size()) + " >>");
    Line("stream");
    Write(data);
    // Ends the data with CR LF before the endstream keyword.
    Line("");
    Line("endstream");
    EndObject();
    return number;
}

std::string TPdfObjectWriter::TextString(std::u16string_view text) const
{
    return FSecurity ? FSecurity->EncryptText(text, static_cast<std::uint32_t>(FCurrent)) : PdfTextString(text);
}

std::string TPdfObjectWriter::String(std::string_view bytes) const
{
    return FSecurity ? FSecurity->EncryptString(bytes, static_cast<std::uint32_t>(FCurrent)) : PdfLiteralString(bytes);
}

void TPdfObjectWriter::WriteCrossReference()
{
    Line("xref");
    // The count includes the free entry 0 written on the next line.
    Line("0 " + std::to_string(FOffsets.size() + 1));
    Line("0000000000 65535 f");
    std::string table;
    table.reserve(FOffsets.size() * 20);
    for (std::size_t i = 0; i < FOffsets.size(); ++i) {
        if (!FOffsets[i])
            throw Exception("PDF object " + std::to_string(i + 1) + " was numbered but never written");
        char entry[24];
        // Every entry is exactly 20 bytes (ten offset digits, space, five generation digits,
        // space, "n", CR LF), which is what the reserve above counts on.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n\r\n", static_cast<unsigned long long>(*FOffsets[i]));
        table += entry;
    }
    Write(table);
}

std::string TPdfObjectWriter::Fingerprint()
{
    return FDigest ? DigestHex(FDigest->Finish()) : std::string();
}

std::string DigestHex(const TMd5Digest& digest)
{
    return LowerCase(BinToHex({reinterpret_cast<const char*>(digest.data()), digest.size()}));
}

} // namespace orv
