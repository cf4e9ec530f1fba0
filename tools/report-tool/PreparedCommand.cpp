// report-tool prepared: the pages of a prepared report document, object by
// object, and the document written again.

#include "Commands.h"
#include "TemplateFile.h"

#include "model/Compressor.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "core/PropertyRegistry.h"
#include "model/Views.h"
#include "platform/Console.h"

#include <fstream>

namespace orv::tool {
namespace {

constexpr const char* kPreparedHelp = "Usage: report-tool prepared FILE [--save OUT]\n"
                                      "\n"
                                      "Loads the prepared report document in FILE, plain XML or compressed, and\n"
                                      "prints its page count and, page by page, its placed objects in order,\n"
                                      "one a line, indented by two blanks a level: alias ('-' for an object\n"
                                      "stored whole), class, left, top, width and height in pixels, and a\n"
                                      "memo's text in double quotes. With --save the document is written to\n"
                                      "OUT again, compressed when FILE was; OUT is written whole or not at all.\n"
                                      "Errors of the load go to standard error, and the exit code is then 1.\n";

// Printed in place of an alias when an element's tag name is not one of the dictionary's aliases.
constexpr const char* kNoAlias = "-";

// Builds one line: two blanks per depth level, then the alias or "-", the class name, and left,
// top, width and height through FloatToText. At depth 2, for instance, the line starts with four
// blanks. A memo also gets its text in quotes, with one trailing CR LF removed, so "Total\r\n"
// shows as "Total". Inner line breaks stay, and TerminalLine later turns them into blanks.
std::string ObjectLine(const TfrxXMLItem& item, const TfrxComponent& object, const TfrxDictionary& dictionary,
                       int depth)
{
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += dictionary.HasAlias(item.TagName()) ? item.TagName() : std::string(kNoAlias);
    line += " " + object.ClassInfo().Name() + " " + FloatToText(object.Left()) + " " + FloatToText(object.Top()) + " " +
            FloatToText(object.Width()) + " " + FloatToText(object.Height());
    if (const auto* memo = dynamic_cast<const TfrxCustomMemoView*>(&object)) {
        std::string text = memo->AnsiText();
        if (text.ends_with("\r\n"))
            text.resize(text.size() - 2);
        line += " \"" + text + "\"";
    }
    return line;
}

// The elements and the objects rebuilt from them stand in the same order.
void WriteObjects(const TfrxXMLItem& element, const TfrxComponent& parent, const TfrxDictionary& dictionary, int depth)
{
    // Pairs children by index up to the smaller of the two counts. When the XML element and the
    // rebuilt object disagree in count, the extra ones on either side are skipped instead of read
    // out of range.
    const std::size_t count = std::min(static_cast<std::size_t>(element.ChildCount()), parent.Objects().size());
    for (std::size_t i = 0; i < count; ++i) {
        const TfrxXMLItem& item = element.ChildAt(static_cast<int>(i));
        const TfrxComponent& object = *parent.Objects()[i];
        WriteStdout(TerminalLine(ObjectLine(item, object, dictionary, depth)));
        // Recursion pairs the item's children with the object's children, each one level deeper in
        // indentation.
        WriteObjects(item, object, dictionary, depth + 1);
    }
}

// Looks only at the signature at the start of the input file; a file that cannot be opened yields
// whatever IsGZipSignature gives for a failed stream.
bool IsCompressedFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return IsGZipSignature(file);
}

} // namespace

int RunPrepared(const Arguments& args)
{
    if (WantsHelp(args)) {
        WriteStdout(kPreparedHelp);
        return kExitOk;
    }
    std::string file, out;
    const std::string fault = ReadArguments(args, "prepared", {{"--save", &out}}, "FILE", file);
    if (!fault.empty())
        return UsageError(fault);

    TemplateFile report;
    TfrxPreviewPages& pages = report.Report().PreviewPages();
    // On failure, every error line of the report is printed, each prefixed with the file name, and
    // nothing else is printed.
    if (!pages.ReadPreparedFile(file, true)) {
        for (const std::string& e : report.Report().Errors().Lines())
            WriteStderr(TerminalLine(file + ": " + e));
        return kExitFailed;
    }
    // Singular only for exactly one; zero prints "0 pages".
    WriteStdout(std::to_string(pages.Count()) + (pages.Count() == 1 ? " page\n" : " pages\n"));
    for (int i = 0; i < pages.Count(); ++i) {
        const TfrxReportPage* page = pages.PageAt(i);
        // A page header with the paper size in millimetres comes first, then its objects starting
        // at depth 1.
        WriteStdout("page " + std::to_string(i + 1) + " " + page->ClassInfo().Name() + " " +
                    FloatToText(page->PaperWidth()) + " x " + FloatToText(page->PaperHeight()) + " mm\n");
        WriteObjects(pages.PageItem(i), *page, pages.Dictionary(), 1);
    }
    if (!out.empty()) {
        // The output keeps the input's form: compressed exactly when FILE begins with the gzip
        // signature.
        report.Report().ReportOptions.Compressed = IsCompressedFile(file);
        // The result of the write is not checked, so the exit code stays 0 after --save.
        pages.WritePreparedFile(out);
    }
    return kExitOk;
}

} // namespace orv::tool
