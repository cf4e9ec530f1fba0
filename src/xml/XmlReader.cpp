/*
 * Parses text in the writer's dialect from a stream through one block buffer and builds elements
 * without recursion. NextTag is the core step: SkipToTag finds the next '<', comments are skipped,
 * and CollectTag takes the tag text either as a view into the buffer or, when it spans blocks,
 * gathered in FTag. FName and FAttributes then view that text and stay valid only until the next
 * read. ReadElement keeps a stack of open elements, checks every opening and closing tag, and
 * passes elements marked ld="0" to Close so they can be deferred. ReadDeferredChildren later
 * reopens the backing stream at a deferred element's recorded offset.
 */
#include "xml/XmlReader.h"

#include "platform/Text.h"
#include "xml/XmlError.h"
#include "xml/XmlItem.h"
#include "xml/XmlLimits.h"
#include "xml/XmlMessages.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {
namespace {

constexpr std::string_view kCommentStart = "!--";
constexpr std::string_view kDeclarationStart = "?xml";
constexpr std::string_view kVersionKey = "version=";
constexpr std::string_view kStandaloneKey = "standalone=";
constexpr std::string_view kLegacyVersion = "1.0";
constexpr std::string_view kDeferMarker = "ld=\"0\"";
constexpr std::size_t npos = std::string_view::npos;

// What a byte may be in a tag: part of a name, white space between
// attributes, or punctuation that no name may contain.
enum CharClass : unsigned char { ccName, ccSpace, ccPunct };

// Every byte not listed, including all bytes above 127, counts as a name character.
constexpr std::array<unsigned char, 256> MakeCharClasses()
{
    std::array<unsigned char, 256> table{};
    table.fill(ccName);
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        table[c] = ccSpace;
    for (unsigned char c : {'"', '\'', '=', '/', '<', '>', '\0'})
        table[c] = ccPunct;
    return table;
}
constexpr std::array<unsigned char, 256> kCharClasses = MakeCharClasses();

bool IsSpace(char c)
{
    return kCharClasses[static_cast<unsigned char>(c)] == ccSpace;
}
bool IsNameChar(char c)
{
    return kCharClasses[static_cast<unsigned char>(c)] == ccName;
}

[[noreturn]] void Fail(XmlFault fault, std::uint64_t offset)
{
    throw TfrxInvalidXMLException(fault, offset);
}

bool IsClosing(std::string_view name)
{
    return !name.empty() && name.front() == '/';
}

// Needs the exact text ld="0" right at a name start, so ld = "0", ld="00" or a pair preceded by a
// tab instead of a blank is not a marker.
bool IsDeferMarker(std::string_view text, std::size_t at)
{
    return (text[at] == 'l' || text[at] == 'L') && (at == 0 || text[at - 1] == ' ') &&
           SameText(text.substr(at, kDeferMarker.size()), kDeferMarker);
}

// Checks that an attribute text is a blank-separated list of name="value"
// pairs (blanks allowed around '='); returns where the first deferral marker
// ld="0" stands in it, or npos. Base is the stream offset of text[0].
std::size_t ScanAttributes(std::string_view text, std::uint64_t base)
{
    // Adding base makes every error offset a stream position rather than an index into the text.
    auto fail = [base](std::size_t at) { Fail(XmlFault::BadAttribute, base + at); };
    const std::size_t n = text.size();
    std::size_t marker = npos;
    std::size_t i = 0;
    for (;;) {
        while (i < n && IsSpace(text[i]))
            ++i;
        if (i == n)
            return marker;
        const std::size_t nameStart = i;
        // No bound needed: the text is followed by white space, '/', '>' or
        // the NUL of a string, none of which continues a name.
        while (IsNameChar(text.data()[i]))
            ++i;
        if (i == nameStart)
            fail(i);
        while (i < n && IsSpace(text[i]))
            ++i;
        if (i == n || text[i] != '=')
            fail(i);
        ++i;
        while (i < n && IsSpace(text[i]))
            ++i;
        if (i == n || text[i] != '"')
            fail(i);
        // A value cannot hold a double quote, so the first one after the opening quote ends it;
        // EncodeXMLText writes quotes as &#34;.
        const std::size_t quote = text.find('"', i + 1);
        if (quote == npos)
            fail(n);
        i = quote + 1;
        // The closing quote must be followed by white space or end the text, so x="1"y="2" is
        // rejected.
        if (i < n && !IsSpace(text[i]))
            fail(i);
        // Only the first marker is recorded; in x="1" ld="0" it is at index 6.
        if (marker == npos && IsDeferMarker(text, nameStart))
            marker = nameStart;
    }
}

// The attribute text without the deferral marker at At and the blank that
// separates it from the other attributes.
std::string WithoutMarker(std::string_view text, std::size_t at)
{
    // Example: x="1" ld="0" y="2" with at 6 erases seven bytes from index 5, giving x="1" y="2";
    // at 0, ld="0" x="1" loses the marker and then its leading blank.
    std::string result(text);
    if (at > 0) {
        result.erase(at - 1, kDeferMarker.size() + 1);
    } else {
        result.erase(0, kDeferMarker.size());
        if (!result.empty() && result.front() == ' ')
            result.erase(0, 1);
    }
    return result;
}

// The element counts itself: a root is level 1, its child level 2.
int LevelOf(const TfrxXMLItem& item)
{
    int level = 1;
    for (const TfrxXMLItem* p = item.ParentItem(); p != nullptr; p = p->ParentItem())
        ++level;
    return level;
}

// The first of the bytes A, B and NUL in [data, data + length), or none.
// Tags and the text between them are scanned with this in one pass.
template <char A, char B>
const char* FindStop(const char* data, std::size_t length)
{
    // With SSE2, 16 bytes are compared at once against A, B and zero, and the lowest set bit of
    // the byte mask is the first hit; the scalar loop takes the tail, or everything without SSE2.
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(A), b = _mm_set1_epi8(B), nul = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)), _mm_cmpeq_epi8(v, nul));
        if (const int mask = _mm_movemask_epi8(hits))
            return data + i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; i < length; ++i) {
        if (data[i] == A || data[i] == B || data[i] == '\0')
            return data + i;
    }
    return nullptr;
}

} // namespace

// An opening tag, checked and taken apart.
struct TfrxXMLReader::ElementTag {
    std::string_view name;
    std::string_view attributes;
    std::size_t marker = npos;
    bool leaf = false;
};

// An element whose children are being read.
struct TfrxXMLReader::OpenElement {
    TfrxXMLItem* item;
    std::uint64_t start;
    bool deferred;
};

// When tellg fails the stream is treated as unseekable: offsets count from 0 and the destructor
// does not reposition it.
TfrxXMLReader::TfrxXMLReader(std::istream& stream)
    : FStream(stream), FBuffer(std::make_unique_for_overwrite<char[]>(kReadBlockSize))
{
    const std::istream::pos_type position = stream.tellg();
    FSeekable = position != std::istream::pos_type(-1);
    if (FSeekable)
        FBufferStart = static_cast<std::uint64_t>(static_cast<std::streamoff>(position));
}

TfrxXMLReader::~TfrxXMLReader()
{
    // Bytes read ahead into the buffer but not consumed are given back by seeking to Position(),
    // so the next user of the stream starts right after the last byte consumed.
    if (!FSeekable)
        return;
    try {
        FStream.clear();
        FStream.seekg(static_cast<std::streamoff>(Position()));
    } catch (...) {
        // A stream that throws on seeking keeps whatever position it has.
    }
}

void TfrxXMLReader::Seek(std::uint64_t position)
{
    FStream.clear();
    FStream.seekg(static_cast<std::streamoff>(position));
    // The failure state is cleared before throwing, so the stream can still be used.
    if (FStream.fail()) {
        FStream.clear();
        throw Exception(xmlmsg::StreamSeekError);
    }
    // A seek that succeeded proves the stream seekable, so offsets become absolute even when tellg
    // failed in the constructor.
    FSeekable = true;
    FBufferStart = position;
    FCount = 0;
    FIndex = 0;
}

bool TfrxXMLReader::Fill()
{
    // Refills only once every buffered byte is consumed; FBufferStart advances by the whole block
    // so Position() stays a stream position.
    if (FIndex < FCount)
        return true;
    FBufferStart += FCount;
    FIndex = 0;
    FStream.read(FBuffer.get(), static_cast<std::streamsize>(kReadBlockSize));
    FCount = static_cast<std::size_t>(FStream.gcount());
    return FCount > 0;
}

bool TfrxXMLReader::Ensure(std::size_t count)
{
    // Moves the unread bytes to the front and reads behind them until count bytes are there; count
    // must not exceed kReadBlockSize. Returns false at end of data, keeping what was read.
    // Pointers into the buffer are stale after a call, which is why tag starts are kept as stream
    // positions.
    if (FCount - FIndex >= count)
        return true;
    const std::size_t rest = FCount - FIndex;
    std::memmove(FBuffer.get(), FBuffer.get() + FIndex, rest);
    FBufferStart += FIndex;
    FIndex = 0;
    FCount = rest;
    while (FCount < count) {
        FStream.read(FBuffer.get() + FCount, static_cast<std::streamsize>(kReadBlockSize - FCount));
        const auto got = static_cast<std::size_t>(FStream.gcount());
        if (got == 0)
            return false;
        FCount += got;
    }
    return true;
}

std::uint64_t TfrxXMLReader::OffsetOf(const char* inBuffer) const
{
    return FBufferStart + static_cast<std::uint64_t>(inBuffer - FBuffer.get());
}

std::uint64_t TfrxXMLReader::TagOffsetOf(const char* inTag) const
{
    // FTagText begins one byte after '<', so its index 0 is FTagStart + 1, whether the text lies
    // in the buffer or in FTag.
    return FTagStart + 1 + static_cast<std::uint64_t>(inTag - FTagText.data());
}

bool TfrxXMLReader::SkipToTag()
{
    for (;;) {
        const char* data = FBuffer.get() + FIndex;
        const std::size_t available = FCount - FIndex;
        // Passing '<' twice makes FindStop look for '<' and NUL only; text between tags is
        // skipped, but a NUL in it is still an error.
        if (const char* stop = FindStop<'<', '<'>(data, available)) {
            if (*stop == '\0')
                Fail(XmlFault::NulByte, OffsetOf(stop));
            FIndex += static_cast<std::size_t>(stop - data);
            // FTagStart is the position of '<', taken before stepping over it.
            FTagStart = Position();
            ++FIndex;
            return true;
        }
        FIndex = FCount;
        if (!Fill())
            return false;
    }
}

void TfrxXMLReader::SkipComment()
{
    // A '>' ends the comment only behind exactly two hyphens; a third one
    // starts the count again.
    int hyphens = 0;
    for (;;) {
        if (FIndex == FCount && !Fill())
            Fail(XmlFault::EndOfDataInTag, Position());
        const char c = FBuffer[FIndex++];
        if (c == '>' && hyphens == 2)
            return;
        // Position() - 1 because FIndex has already moved past the NUL.
        if (c == '\0')
            Fail(XmlFault::NulByte, Position() - 1);
        // The "!--" consumed by NextTag is not counted, so "<!---->" ends at its '>' while "<!-->"
        // does not.
        hyphens = (c == '-' && hyphens < 2) ? hyphens + 1 : 0;
    }
}

void TfrxXMLReader::CollectTag()
{
    // A tag that spanned many blocks (a picture or a long text as one
    // attribute) is copied into its item already; its buffer is not kept
    // for the rest of the document.
    if (FTag.capacity() > kMaxKeptTagCapacity)
        FTag = std::string();
    FTag.clear();
    for (;;) {
        const char* data = FBuffer.get() + FIndex;
        const std::size_t available = FCount - FIndex;
        const char* stop = FindStop<'>', '<'>(data, available);
        // '>' ends the tag; a '<' or NUL before it fails at its own offset.
        if (stop != nullptr && *stop != '>') {
            Fail(*stop == '<' ? XmlFault::LessThanInTag : XmlFault::NulByte, OffsetOf(stop));
        }
        const std::size_t length = stop ? static_cast<std::size_t>(stop - data) : available;
        // The limit counts the bytes gathered so far plus this piece; the error points at the
        // tag's '<'.
        if (FTag.size() + length > kMaxXmlTagLength)
            Fail(XmlFault::TagTooLong, FTagStart);
        FIndex += length;
        if (stop && FTag.empty()) {
            // The whole tag is in the buffer: read it there, without a copy.
            FTagText = std::string_view(data, length);
            ++FIndex;
            return;
        }
        // A tag that reaches the end of the block is gathered in FTag, and FTagText points there
        // only once its '>' is found.
        FTag.append(data, length);
        if (stop) {
            FTagText = FTag;
            ++FIndex;
            return;
        }
        // End of data before '>' leaves the tag unterminated.
        if (!Fill())
            Fail(XmlFault::EndOfDataInTag, Position());
    }
}

bool TfrxXMLReader::NextTag()
{
    for (;;) {
        if (!SkipToTag()) {
            FName = {};
            FAttributes = {};
            return false;
        }
        // Ensure may move the buffer, which FTagStart survives as a stream position; with fewer
        // than three bytes left, CollectTag runs and reports the unterminated tag.
        if (Ensure(kCommentStart.size()) &&
            std::string_view(FBuffer.get() + FIndex, kCommentStart.size()) == kCommentStart) {
            FIndex += kCommentStart.size();
            SkipComment();
            continue;
        }
        CollectTag();
        break;
    }
    // White space before the '>' belongs to no attribute; removing all of it
    // (not just one blank) keeps "<a\n>" and "<a x=\"1\"  >" readable.
    std::string_view tag = FTagText;
    while (!tag.empty() && IsSpace(tag.back()))
        tag.remove_suffix(1);
    // The split is at the first blank only: "<a\nx=\"1\">" keeps the line feed in the name, and
    // TakeElementTag rejects it.
    const std::size_t blank = tag.find(' ');
    FName = tag.substr(0, blank);
    FAttributes = blank == npos ? std::string_view() : tag.substr(blank + 1);
    return true;
}

void TfrxXMLReader::ReadTag(std::string& name, std::string& attributes)
{
    // NextTag's result is not checked; at end of data it emptied FName and FAttributes, so the
    // caller gets an empty name.
    NextTag();
    name.assign(FName);
    attributes.assign(FAttributes);
}

bool TfrxXMLReader::ReadHeaderTag()
{
    if (!NextTag())
        Fail(XmlFault::NoDeclaration, Position());
    // Only the name's prefix is checked, and the declaration's attributes are never scanned.
    if (FName.substr(0, kDeclarationStart.size()) != kDeclarationStart)
        Fail(XmlFault::NoDeclaration, FTagStart);
    std::string_view version;
    // For the writer's header, the attributes read version="1.0" encoding="utf-8"?: the key is at
    // 0, one byte for the quote is skipped, and the three bytes are "1.0", so LegacyStrings is
    // true unless standalone= appears.
    const std::size_t key = FAttributes.find(kVersionKey);
    if (key != npos && key + kVersionKey.size() + 1 <= FAttributes.size()) {
        version = FAttributes.substr(key + kVersionKey.size() + 1, kLegacyVersion.size());
    }
    FLegacyStrings = version == kLegacyVersion && FAttributes.find(kStandaloneKey) == npos;
    return FLegacyStrings;
}

TfrxXMLReader::ElementTag TfrxXMLReader::TakeElementTag() const
{
    ElementTag tag{FName, FAttributes};
    // "<a/>" ends the name with '/', "<a x=\"1\"/>" ends the attributes with it, and "<a />"
    // leaves the attributes as "/", which becomes empty.
    if (!tag.name.empty() && tag.name.back() == '/') {
        tag.name.remove_suffix(1);
        tag.leaf = true;
    } else if (!tag.attributes.empty() && tag.attributes.back() == '/') {
        tag.attributes.remove_suffix(1);
        tag.leaf = true;
    }
    // A tag such as "< x=\"1\">" has an empty name.
    if (tag.name.empty())
        Fail(XmlFault::BadTagName, FTagStart + 1);
    for (const char& c : tag.name) {
        if (!IsNameChar(c))
            Fail(XmlFault::BadTagName, TagOffsetOf(&c));
    }
    // The attribute text's own stream offset is the base, so attribute errors point at the faulty
    // byte.
    if (!tag.attributes.empty())
        tag.marker = ScanAttributes(tag.attributes, TagOffsetOf(tag.attributes.data()));
    return tag;
}

void TfrxXMLReader::CheckClosingTag(std::string_view openName) const
{
    // Trailing blanks were trimmed by NextTag, so "</a >" still passes.
    if (!FAttributes.empty())
        Fail(XmlFault::BadAttribute, TagOffsetOf(FAttributes.data()));
    if (!SameText(FName.substr(1), openName))
        Fail(XmlFault::MismatchedClosingTag, FTagStart);
}

bool TfrxXMLReader::Open(TfrxXMLItem& item, const ElementTag& tag)
{
    // An element being fetched already has its name and attributes and keeps them; only its
    // children are read.
    if (item.TagName().empty()) {
        item.SetTagName(std::string(tag.name));
        // The marker is kept out of the stored text; the writer adds it back from Deferrable().
        item.SetAttrText(tag.marker == npos ? std::string(tag.attributes) : WithoutMarker(tag.attributes, tag.marker));
    }
    // The marker survives every read, so that writing the tree again keeps it.
    if (tag.marker != npos)
        item.SetDeferrable(true);
    // True when the element has children to read, that is, it is not self-closing.
    return !tag.leaf;
}

void TfrxXMLReader::Close(const OpenElement& element, bool keepAll)
{
    // With keepAll the element keeps the children just read; otherwise MarkDeferred gets the
    // offset where its text begins, which the whole subtree was still read and checked up to.
    if (element.deferred && !keepAll)
        element.item->MarkDeferred(element.start);
}

bool TfrxXMLReader::ReadElement(TfrxXMLItem& item, bool keepAll)
{
    // Taken before NextTag, so it may precede text ahead of the '<'; reading again from it skips
    // that text.
    const std::uint64_t start = Position();
    // A closing tag is consumed here; ReadOutermostElement tells it from end of data by FName.
    if (!NextTag() || IsClosing(FName))
        return false;
    // top views the buffer, which later reads overwrite, so everything needed afterwards is copied
    // or stored in item before the loop reads on.
    const ElementTag top = TakeElementTag();
    // The name as opened, which a fetched element may no longer carry.
    const std::string topName(top.name);
    // The level counts item's real ancestors, so for a fetched element the depth limit applies to
    // the whole tree.
    const int level = LevelOf(item);

    // The back of this stack is the innermost open element.
    std::vector<OpenElement> open;
    const OpenElement first{&item, start, top.marker != npos};
    if (!Open(item, top)) {
        Close(first, keepAll);
        return true;
    }
    open.push_back(first);
    while (!open.empty()) {
        // Position before skipping, that is just behind the previous tag's '>'.
        const std::uint64_t childStart = Position();
        if (!NextTag())
            Fail(XmlFault::EndOfDataInElement, Position());
        if (IsClosing(FName)) {
            // The outermost element is matched against topName because its item may carry another
            // name; inner items were named from their own opening tags.
            CheckClosingTag(open.size() == 1 ? std::string_view(topName) : open.back().item->TagName());
            Close(open.back(), keepAll);
            open.pop_back();
            continue;
        }
        // A new child sits at level + open.size(): reading a root (level 1) with only the root
        // open, a child is at level 2; the read fails once that exceeds kMaxXmlDepth.
        if (level + static_cast<int>(open.size()) > kMaxXmlDepth)
            Fail(XmlFault::TooDeep, FTagStart);
        const ElementTag tag = TakeElementTag();
        // For a fetched element whose children are on disk, its first NewChild makes it count as
        // loaded again.
        TfrxXMLItem& child = open.back().item->NewChild();
        const OpenElement element{&child, childStart, tag.marker != npos};
        if (Open(child, tag)) {
            open.push_back(element);
        } else {
            // A self-closing child is never pushed, but Close still records its deferral.
            Close(element, keepAll);
        }
    }
    return true;
}

void TfrxXMLReader::ReadOutermostElement(TfrxXMLItem& item, bool keepAll)
{
    if (ReadElement(item, keepAll))
        return;
    // A closing tag in place of the element and plain end of data are different faults.
    if (IsClosing(FName))
        Fail(XmlFault::UnexpectedClosingTag, FTagStart);
    Fail(XmlFault::NoRootElement, Position());
}

void ReadDeferredChildren(std::istream& backingStream, TfrxXMLItem& item)
{
    TfrxXMLReader reader(backingStream);
    // A failed seek throws before the try, leaving the element untouched.
    reader.Seek(item.StreamOffset());
    try {
        // keepAll loads nested deferred elements in full instead of deferring them again.
        reader.ReadOutermostElement(item, true);
    } catch (...) {
        // Partly read children are dropped before the error goes on.
        item.DropChildren();
        throw;
    }
}

} // namespace orv
