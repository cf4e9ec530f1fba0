/*
 * Keeps each distinct picture of the placed picture views once, in append-only streams held in
 * memory or in temporary files, and gives each view a 1-based ImageIndex into the entries.
 * AddPictureOf stores a picture's SaveData block and reuses an existing entry when a hash match
 * has identical bytes. EntryData finds an entry's bytes from its offset up to the next entry in
 * the same stream or the stream's end, so entries carry no length of their own. Entries are never
 * removed one by one; Clear drops every stream, entry and hash together, and LoadFromElement
 * rebuilds the entries from the hexadecimal items written by SaveToElement.
 */
#include "model/PictureCache.h"

#include "platform/MessageText.h"
#include "platform/NumberText.h"
#include "model/PreparedMessages.h"
#include "model/Views.h"
#include "xml/XmlItem.h"
#include "platform/BinaryProperties.h"
#include "platform/Exception.h"
#include "platform/TempFile.h"

namespace orv {

namespace {

constexpr std::string_view kFilePrefix = "frPic";
constexpr std::string_view kItemTag = "item";
constexpr std::string_view kStreamAttr = "stream";

} // namespace

// A block of pictures one after the other, in memory or in a temporary file.
class TfrxPictureCache::TCacheStream {
public:
    // A null folder keeps the stream in memory; otherwise the stream is a temporary file in the
    // given folder, or in the system's when that folder is empty.
    explicit TCacheStream(const std::string* fileFolder)
    {
        if (fileFolder)
            FFile = std::make_unique<TempFile>(TempFolderOr(*fileFolder), kFilePrefix);
    }

    std::uint64_t Size() const { return FSize; }

    std::uint64_t Append(const std::string& data)
    {
        // Data always goes at the current end, and the offset returned is where it starts;
        // EntryData relies on entries of one stream lying back to back.
        const std::uint64_t at = FSize;
        if (FFile) {
            std::fstream& s = FFile->Stream();
            // Clears any earlier failure or end-of-file state so that the seek and write can
            // succeed; the flush means a write failure is detected here rather than later.
            s.clear();
            s.seekp(static_cast<std::streamoff>(at));
            s.write(data.data(), static_cast<std::streamsize>(data.size()));
            s.flush();
            if (!s)
                throw Exception(msg::PictureCacheWriteError);
        } else {
            FMemory += data;
        }
        FSize += data.size();
        return at;
    }

    std::string Read(std::uint64_t offset, std::uint64_t length)
    {
        // In memory, substr clamps a range past the end instead of failing; the file case throws
        // when fewer bytes than asked are read.
        if (!FFile)
            return FMemory.substr(offset, length);
        std::string data(length, '\0');
        std::fstream& s = FFile->Stream();
        s.clear();
        s.seekg(static_cast<std::streamoff>(offset));
        s.read(data.data(), static_cast<std::streamsize>(length));
        if (!s)
            throw Exception(msg::PictureCacheReadError);
        return data;
    }

private:
    std::unique_ptr<TempFile> FFile;
    std::string FMemory;
    std::uint64_t FSize = 0;
};

TfrxPictureCache::TfrxPictureCache(std::uint64_t streamLimit) : FStreamLimit(streamLimit) {}

TfrxPictureCache::~TfrxPictureCache() = default;

void TfrxPictureCache::Clear()
{
    FEntries.clear();
    FStreams.clear();
    FByHash.clear();
}

void TfrxPictureCache::AddEntry(const std::string& data)
{
    // A new stream starts only once the last one has grown beyond the limit, so one stream can
    // pass the limit by the size of a single picture.
    if (FStreams.empty() || FStreams.back()->Size() > FStreamLimit)
        FStreams.push_back(std::make_unique<TCacheStream>(FInFile ? &FTempDir : nullptr));
    const std::uint64_t offset = FStreams.back()->Append(data);
    FEntries.push_back({FStreams.size() - 1, offset});
}

void TfrxPictureCache::AddPictureOf(TfrxPictureView& view)
{
    if (view.Picture.Empty()) {
        view.ImageIndex = 0;
        return;
    }
    const std::string data = view.Picture.SaveData();
    // Equal hashes do not prove equal data, so every entry with this hash is read back and
    // compared in full before it is reused.
    const std::size_t hash = std::hash<std::string>{}(data);
    const auto [first, last] = FByHash.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (EntryData(it->second) == data) {
            // Entries are 0-based and ImageIndex is 1-based: the first picture is entry 0 and gets
            // ImageIndex 1, and the same picture on a later page also gets 1.
            view.ImageIndex = static_cast<int>(it->second) + 1;
            return;
        }
    AddEntry(data);
    FByHash.emplace(hash, FEntries.size() - 1);
    view.ImageIndex = static_cast<int>(FEntries.size());
}

// An entry runs up to the next entry of its stream, or to the stream's end.
std::string TfrxPictureCache::EntryData(std::size_t index)
{
    const TEntry& entry = FEntries[index];
    TCacheStream& stream = *FStreams[entry.Stream];
    std::uint64_t end = stream.Size();
    // Entry 3 in stream 0, followed by entry 4 at offset 500 in the same stream, runs from its
    // offset to 500; the last entry of a stream runs to the stream's size.
    if (index + 1 < FEntries.size() && FEntries[index + 1].Stream == entry.Stream)
        end = FEntries[index + 1].Offset;
    return stream.Read(entry.Offset, end - entry.Offset);
}

void TfrxPictureCache::LoadPictureInto(TfrxPictureView& view)
{
    // ImageIndex 0 and any number past the last entry both leave the view without a picture.
    if (view.ImageIndex <= 0 || static_cast<std::size_t>(view.ImageIndex) > FEntries.size()) {
        view.Picture.Clear();
        return;
    }
    view.Picture.LoadData(EntryData(static_cast<std::size_t>(view.ImageIndex) - 1));
}

void TfrxPictureCache::SaveToElement(TfrxXMLItem& element)
{
    // Old items are removed first, so saving twice to one element leaves one item per entry.
    element.DropChildren();
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        TfrxXMLItem& item = element.NewChild(std::string(kItemTag));
        item.SetAttrText(std::string(kStreamAttr) + "=\"" + BinToHex(EntryData(i)) + "\"");
    }
}

void TfrxPictureCache::LoadFromElement(const TfrxXMLItem& element)
{
    // Entries loaded here are added without entries in FByHash, so AddPictureOf matches only
    // pictures that it added itself.
    Clear();
    for (int i = 0; i < element.ChildCount(); ++i) {
        std::string data;
        if (!HexToBin(element.ChildAt(i).GetAttr(kStreamAttr), data))
            throw Exception(FormatMessage(msg::PictureCacheBadData, {std::to_string(i + 1)}));
        AddEntry(data);
    }
}

} // namespace orv
