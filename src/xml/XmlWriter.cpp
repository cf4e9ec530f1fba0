/*
 * Writes an element tree as text in the dialect TfrxXMLReader reads, one tag per line and without
 * recursion. WriteTree walks the tree with a stack of open elements; each opening line carries the
 * stored attributes, the ld="0" marker of a deferrable element, and either '>', inline content
 * with its closing tag, or "/>". Output collects in a buffer handed to the stream past
 * kWriteFlushSize and at the end of WriteTree. With a backing stream, children kept on disk are
 * read back just to be written and dropped again.
 */
#include "xml/XmlWriter.h"

#include "platform/Exception.h"
#include "platform/PlatformMessages.h"
#include "xml/XmlItem.h"
#include "xml/XmlLimits.h"
#include "xml/XmlMessages.h"
#include "xml/XmlReader.h"

#include <vector>

namespace orv {
namespace {

constexpr std::string_view kHeaderLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr std::string_view kDeferMarker = " ld=\"0\"";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kIndentStep = 2;

// An element whose children are being written.
struct OpenElement {
    TfrxXMLItem* item;
    int nextChild;
    bool fetched;
};

} // namespace

TfrxXMLWriter::TfrxXMLWriter(std::ostream& stream, bool indentOutput, std::istream* backingStream)
    : FIndentOutput(indentOutput), FStream(stream), FBackingStream(backingStream)
{
    FBuffer.reserve(kWriteFlushSize * 2);
}

void TfrxXMLWriter::WriteHeaderLine()
{
    WriteLine(kHeaderLine);
}

void TfrxXMLWriter::WriteLine(std::string_view text)
{
    FBuffer.append(text);
    EndLine();
}

void TfrxXMLWriter::EndLine()
{
    // Line ends and indentation appear only with indentOutput; otherwise the tree is written as
    // one line.
    if (FIndentOutput)
        FBuffer.append(kLineEnd);
    if (FBuffer.size() > kWriteFlushSize)
        Flush();
}

void TfrxXMLWriter::Flush()
{
    FStream.write(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
    FBuffer.clear();
    // The buffer is cleared even when the write fails; the failure becomes an exception.
    if (!FStream)
        throw Exception(platmsg::StreamWriteError);
}

void TfrxXMLWriter::Indent(int depth)
{
    if (FIndentOutput)
        FBuffer.append(static_cast<std::size_t>(depth * kIndentStep), ' ');
}

bool TfrxXMLWriter::FetchDeferred(TfrxXMLItem& item)
{
    // True only when children were read here, so the caller drops them after writing; without a
    // backing stream an element whose children are on disk is written with what it holds in
    // memory.
    if (FBackingStream == nullptr || !item.Deferrable() || item.IsLoaded())
        return false;
    ReadDeferredChildren(*FBackingStream, item);
    return true;
}

void TfrxXMLWriter::WriteOpeningLine(const TfrxXMLItem& item, int depth)
{
    Indent(depth);
    FBuffer += '<';
    FBuffer += item.TagName();
    const std::string& attributes = item.AttrText();
    if (!attributes.empty()) {
        // A blank is inserted only when the stored text does not already start with one.
        if (attributes.front() != ' ')
            FBuffer += ' ';
        FBuffer += attributes;
    }
    // The reader strips the marker and sets Deferrable, so it is added back here for the next
    // read.
    if (item.Deferrable())
        FBuffer += kDeferMarker;
    if (item.ChildCount() > 0) {
        FBuffer += '>';
    } else if (!item.Content().empty()) {
        FBuffer += '>';
        FBuffer += item.Content();
        FBuffer += "</";
        FBuffer += item.TagName();
        FBuffer += '>';
    } else {
        FBuffer += "/>";
    }
    EndLine();
}

void TfrxXMLWriter::WriteClosingLine(const TfrxXMLItem& item, int depth)
{
    Indent(depth);
    FBuffer += "</";
    FBuffer += item.TagName();
    FBuffer += '>';
    EndLine();
}

void TfrxXMLWriter::WriteTree(TfrxXMLItem& item)
{
    std::vector<OpenElement> open;
    auto start = [&](TfrxXMLItem& element) {
        const bool fetched = FetchDeferred(element);
        WriteOpeningLine(element, static_cast<int>(open.size()));
        if (element.ChildCount() > 0) {
            open.push_back({&element, 0, fetched});
        } else if (fetched) {
            // A fetched element that turned out childless is dropped at once, so it goes back to
            // disk.
            element.DropChildren();
        }
    };
    try {
        start(item);
        while (!open.empty()) {
            // top is a reference into the vector, which start's push_back may move; it is not used
            // after the call, and nextChild is incremented before start runs.
            OpenElement& top = open.back();
            if (top.nextChild < top.item->ChildCount()) {
                start(top.item->ChildAt(top.nextChild++));
                continue;
            }
            // Copied because pop_back destroys the element top refers to.
            const OpenElement done = top;
            open.pop_back();
            // After the pop the depth equals that of the element's opening line.
            WriteClosingLine(*done.item, static_cast<int>(open.size()));
            if (done.fetched)
                done.item->DropChildren();
        }
    } catch (...) {
        // Deferred elements go back to disk, innermost first.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->fetched)
                it->item->DropChildren();
        }
        throw;
    }
    // Writes the rest, which EndLine holds until it passes kWriteFlushSize.
    Flush();
}

} // namespace orv
