// The pictures of placed picture views, kept once per placement apart from
// the prepared pages: a placed picture carries only its 1-based ImageIndex
// into this cache. Pictures go into memory blocks or, when asked, into
// temporary files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TfrxPictureView;
class TfrxXMLItem;

// A cache stream takes no more pictures once it has grown beyond this.
inline constexpr std::uint64_t kPictureStreamLimit = 1789569705;

class TfrxPictureCache {
public:
    explicit TfrxPictureCache(std::uint64_t streamLimit = kPictureStreamLimit);
    ~TfrxPictureCache();
    TfrxPictureCache(const TfrxPictureCache&) = delete;
    TfrxPictureCache& operator=(const TfrxPictureCache&) = delete;

    // Where new streams go: temporary files in Folder (or the system's
    // temporary folder), or memory.
    void SetInFile(bool inFile) { FInFile = inFile; }
    bool InFile() const { return FInFile; }
    void SetTempDir(std::string folder) { FTempDir = std::move(folder); }

    void Clear();
    // A view without picture gets ImageIndex 0; otherwise ImageIndex is the
    // number of its picture's entry. A picture equal to one already kept (a
    // logo on every page) shares that entry, so it is kept, saved and drawn
    // once.
    void AddPictureOf(TfrxPictureView& view);
    // Gives the view the picture of its ImageIndex, or none for 0 or a
    // number beyond the entries.
    void LoadPictureInto(TfrxPictureView& view);
    // One "item" per picture, its stored form in hexadecimal in "stream".
    void SaveToElement(TfrxXMLItem& element);
    // The reverse; an item whose data is not hexadecimal raises orv::Exception.
    void LoadFromElement(const TfrxXMLItem& element);

    std::size_t Count() const { return FEntries.size(); }
    std::size_t StreamCount() const { return FStreams.size(); }

private:
    class TCacheStream;
    struct TEntry {
        std::size_t Stream;
        std::uint64_t Offset;
    };

    void AddEntry(const std::string& data);
    std::string EntryData(std::size_t index);

    std::uint64_t FStreamLimit;
    bool FInFile = false;
    std::string FTempDir;
    std::vector<TEntry> FEntries;
    std::vector<std::unique_ptr<TCacheStream>> FStreams;
    // Hash of an entry's data → the entries (0-based) with that hash.
    std::unordered_multimap<std::size_t, std::size_t> FByHash;
};

} // namespace orv
