/*
 * Stores a picture as a graphic class name and its raw bytes, and converts both to and from one
 * binary block. That block is a length byte, the class name, then the bytes; for the kinds marked
 * LengthFirst, a 32-bit little-endian length comes before the bytes. SetGraphic accepts only the
 * classes in PictureKinds. LoadData also keeps other classes of up to 63 characters, so the first
 * byte of SaveData can always hold the name's length.
 */
#include "model/Picture.h"

#include "core/PropertyRegistry.h"
#include "model/ModelMessages.h"
#include "platform/BinaryProperties.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"

#include <array>
#include <cstdint>

namespace orv {

namespace {

struct PictureKind {
    const char* ClassName;
    // When true, SaveData writes the byte count before the data, and LoadData uses that count to
    // know how far the data runs.
    bool LengthFirst; // data preceded by its 32-bit length
};

constexpr std::array<PictureKind, 3> PictureKinds = {{
    {"TJPEGImage", true},
    {"TBitmap", true},
    {"TPNGObject", false},
}};

// Longer names, like an empty name, make LoadData leave the picture empty.
constexpr std::size_t MaxClassNameLength = 63;

const PictureKind* FindKind(std::string_view name)
{
    for (const PictureKind& k : PictureKinds)
        if (name == k.ClassName)
            return &k;
    return nullptr;
}

} // namespace

bool IsPictureClass(std::string_view graphicClass)
{
    return FindKind(graphicClass) != nullptr;
}

const TClassInfo& TPicture::StaticClass()
{
    static const auto info = MakeClass<TPicture>("TPicture", &TPersistent::StaticClass(), [](auto& b) {
        b.Binary(
            "Data", [](const TPicture& p) { return p.Empty() ? std::string() : p.SaveData(); },
            [](TPicture& p, std::string_view d) { p.LoadData(d); });
    });
    return *info;
}

void TPicture::SetGraphic(std::string graphicClass, std::string bytes)
{
    if (!IsPictureClass(graphicClass))
        throw Exception(FormatMessage(msg::UnknownPictureFormat, {graphicClass}));
    FGraphicClass = std::move(graphicClass);
    FBytes = std::move(bytes);
}

void TPicture::Clear()
{
    FGraphicClass.clear();
    FBytes.clear();
}

std::string TPicture::SaveData() const
{
    std::string out;
    if (Empty()) {
        out += '\0';
        return out;
    }
    const PictureKind* kind = FindKind(FGraphicClass);
    // A name is at most 63 characters, either from PictureKinds or as LoadData accepted it, so the
    // cast to one byte does not truncate.
    out += static_cast<char>(FGraphicClass.size());
    out += FGraphicClass;
    if (kind && kind->LengthFirst)
        PutUint32LE(out, static_cast<std::uint32_t>(FBytes.size()));
    out += FBytes;
    return out;
}

void TPicture::LoadData(std::string_view data)
{
    Clear();
    if (data.empty())
        return;
    const std::size_t nameLength = static_cast<unsigned char>(data[0]);
    // A zero length, a length over 63, or a block too short to hold the name all leave the picture
    // empty, as the Clear above left it.
    if (nameLength == 0 || nameLength > MaxClassNameLength || data.size() < 1 + nameLength)
        return;
    const std::string_view name = data.substr(1, nameLength);
    const PictureKind* kind = FindKind(name);
    std::string_view rest = data.substr(1 + nameLength);
    // With fewer than 4 bytes after the name the data is empty; otherwise up to the stored count
    // is taken, and substr clamps a count larger than what remains.
    if (kind && kind->LengthFirst)
        rest = rest.size() < 4 ? std::string_view() : rest.substr(4, GetUint32LE(rest));
    FGraphicClass = std::string(name);
    FBytes = std::string(rest);
}

} // namespace orv
