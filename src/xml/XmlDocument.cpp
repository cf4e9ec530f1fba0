/*
 * Implements reading, writing and deferral for TfrxXMLDocument. Each read first clears the root,
 * then fills it through TfrxXMLReader. A deferred read keeps its stream in FReadStream, so
 * deferred elements can be read back later from their offsets. SpillItem appends an element's
 * serialized children to a temporary file. The first spill copies FReadStream into that file, so
 * earlier offsets stay valid, and from then on BackingStream returns the spill file. Writers
 * receive the backing stream.
 */
#include "xml/XmlDocument.h"

#include "platform/FileErrors.h"
#include "platform/PlatformMessages.h"
#include "platform/TempFile.h"
#include "platform/WholeFile.h"
#include "xml/XmlLimits.h"
#include "xml/XmlMessages.h"
#include "xml/XmlReader.h"
#include "xml/XmlWriter.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

constexpr std::string_view kSpillPrefix = "fr";
constexpr std::size_t kCopyBlockSize = 64 * 1024;

// Copies a whole stream, from its first byte, to the end of Target.
void CopyWholeStream(std::istream& source, std::ostream& target)
{
    // A stream left at end of file has eofbit set, and seekg would fail until it is cleared.
    source.clear();
    source.seekg(0);
    std::vector<char> block(kCopyBlockSize);
    while (source) {
        source.read(block.data(), static_cast<std::streamsize>(block.size()));
        // gcount covers a last, partial block too; the read that reaches the end sets failbit,
        // which ends the loop.
        target.write(block.data(), source.gcount());
    }
    // Clears the end-of-file state so later seeks on the source still work.
    source.clear();
    if (!target)
        throw Exception(platmsg::StreamWriteError);
}

} // namespace

TfrxXMLDocument::TfrxXMLDocument() : FRoot(std::make_unique<TfrxXMLItem>()) {}

TfrxXMLDocument::~TfrxXMLDocument()
{
    DiscardSpillFile();
}

std::istream* TfrxXMLDocument::BackingStream() const
{
    if (FSpillFile)
        return &FSpillFile->Stream();
    return FReadStream.get();
}

std::string TfrxXMLDocument::SpillFileName() const
{
    return FSpillFile ? FSpillFile->FileName() : std::string();
}

void TfrxXMLDocument::Clear()
{
    FRoot->DropChildren();
    DiscardSpillFile();
}

void TfrxXMLDocument::ResetRoot()
{
    // The root takes the name and attributes of the file read next, which a
    // name left from an earlier read would otherwise block.
    FRoot->DropChildren();
    FRoot->SetTagName({});
    FRoot->SetAttrText({});
    FRoot->SetContent({});
    FRoot->SetDeferrable(false);
    FRoot->MarkLoaded();
    FRoot->SetStreamOffset(0);
}

void TfrxXMLDocument::ReadTree(std::istream& stream, bool allowDeferred)
{
    // The old backing stream goes first, because the offsets it served belong to elements this
    // read drops.
    DiscardSpillFile();
    ResetRoot();
    TfrxXMLReader reader(stream);
    FLegacyStrings = reader.ReadHeaderTag();
    reader.ReadOutermostElement(*FRoot, !allowDeferred);
}

void TfrxXMLDocument::ReadFromStream(std::istream& stream)
{
    ReadTree(stream, false);
}

void TfrxXMLDocument::ReadFromStream(std::unique_ptr<std::istream> stream, bool allowDeferred)
{
    ReadTree(*stream, allowDeferred);
    // Without deferral the document keeps no stream, and this one is destroyed on return.
    if (allowDeferred)
        FReadStream = std::move(stream);
}

void TfrxXMLDocument::ReadFromFile(const std::string& fileName)
{
    auto file = std::make_unique<std::ifstream>(fileName, std::ios::binary);
    if (!file->is_open())
        throw Exception(FileOpenErrorText(fileName, errno));
    ReadFromStream(std::move(file), true);
}

void TfrxXMLDocument::WriteToStream(std::ostream& stream)
{
    TfrxXMLWriter writer(stream, FIndentOutput, BackingStream());
    writer.WriteHeaderLine();
    writer.WriteTree(*FRoot);
}

void TfrxXMLDocument::WriteToFile(const std::string& fileName)
{
    WriteFileWhole(fileName, [this](std::ostream& out) { WriteToStream(out); });
}

void TfrxXMLDocument::OpenSpillFile()
{
    if (FSpillFile)
        return;
    FSpillFile = std::make_unique<TempFile>(TempFolderOr(FTempFolder), kSpillPrefix);
    if (FReadStream) {
        // Elements deferred by the read point into that stream: the spill file
        // starts as its copy, so their offsets stay valid in the one backing stream.
        CopyWholeStream(*FReadStream, FSpillFile->Stream());
        FSpillFile->Stream().flush();
        FReadStream.reset();
    }
}

void TfrxXMLDocument::DiscardSpillFile()
{
    FSpillFile.reset();
    FReadStream.reset();
}

void TfrxXMLDocument::SpillItem(TfrxXMLItem& item)
{
    // An unloaded element is already on disk, and a non-deferrable one has no offset to come back
    // to.
    if (!item.IsLoaded() || !item.Deferrable())
        return;
    OpenSpillFile();
    std::ostringstream text;
    TfrxXMLWriter(text, false, BackingStream()).WriteTree(item);
    const std::string& bytes = text.str();

    std::fstream& spill = FSpillFile->Stream();
    spill.clear();
    // New text always goes to the end. For example, with 1000 bytes in the file and 200 bytes of
    // text, the offset is 1000 and the file grows to 1200.
    spill.seekp(0, std::ios::end);
    const auto end = static_cast<std::streamoff>(spill.tellp());
    if (end < 0)
        throw Exception(xmlmsg::StreamSeekError);
    const auto offset = static_cast<std::uint64_t>(end);
    if (offset + bytes.size() > kMaxStreamOffset)
        throw Exception(xmlmsg::StreamOffsetTooLarge);
    spill.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    spill.flush();
    if (!spill)
        throw Exception(platmsg::StreamWriteError);
    // The offset is set only after the write succeeded. DropChildren then marks the deferrable
    // element unloaded, so FetchItem will read it back.
    item.SetStreamOffset(offset);
    item.DropChildren();
}

void TfrxXMLDocument::FetchItem(TfrxXMLItem& item)
{
    std::istream* backing = BackingStream();
    // Nothing happens without a backing stream, or when the element is not deferrable or is
    // already loaded.
    if (backing == nullptr || !item.Deferrable() || item.IsLoaded())
        return;
    ReadDeferredChildren(*backing, item);
    item.MarkLoaded();
}

} // namespace orv
