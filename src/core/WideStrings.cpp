/*
 * Implements the memo line list: bounds-checked access and editing of a vector of UTF-16 lines,
 * and conversion between the list and one block of text. Text joins the lines, each followed by CR
 * LF, and SetText splits such text back into lines.
 */
#include "core/WideStrings.h"

#include "core/CoreMessages.h"
#include "core/PropertyRegistry.h"
#include "platform/Exception.h"

namespace orv {

namespace {

constexpr char16_t LineSeparator = u'\u2028';

// NUL counts as a break like LF, so text that holds a NUL splits there and the NUL goes into no
// line.
bool IsBreak(char16_t c)
{
    return c == u'\0' || c == u'\n' || c == u'\r' || c == LineSeparator;
}

} // namespace

const TClassInfo& TWideStrings::StaticClass()
{
    static const auto info = MakeClass<TWideStrings>("TWideStrings", &TPersistent::StaticClass(), [](auto&) {});
    return *info;
}

const std::u16string& TWideStrings::Get(std::size_t index) const
{
    if (index >= FLines.size())
        throw Exception(coremsg::WideStringOutOfBounds);
    return FLines[index];
}

void TWideStrings::Put(std::size_t index, std::u16string line)
{
    // Put at index Count grows the list by one, so filling indexes 0, 1, 2 in order works on an
    // empty list.
    if (index == FLines.size())
        FLines.push_back(std::move(line));
    else if (index < FLines.size())
        FLines[index] = std::move(line);
    else
        throw Exception(coremsg::WideStringOutOfBounds);
}

void TWideStrings::Insert(std::size_t index, std::u16string line)
{
    if (index > FLines.size())
        throw Exception(coremsg::WideStringOutOfBounds);
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void TWideStrings::Delete(std::size_t index)
{
    if (index >= FLines.size())
        throw Exception(coremsg::WideStringOutOfBounds);
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(index));
}

std::u16string TWideStrings::Text() const
{
    std::u16string text;
    for (const std::u16string& line : FLines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

void TWideStrings::SetText(std::u16string_view text)
{
    FLines.clear();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsBreak(text[i])) {
            ++i;
            continue;
        }
        // The line leaves out its break, so two breaks in a row, such as LF LF, give an empty line
        // between them.
        FLines.emplace_back(text.substr(start, i - start));
        const bool cr = text[i] == u'\r';
        ++i;
        if (cr && i < text.size() && text[i] == u'\n')
            ++i;
        if (cr && i < text.size() && text[i] == LineSeparator)
            ++i;
        start = i;
    }
    // Text ending in a break leaves start at the end, so no empty last line is added. For lines
    // holding no break characters, SetText(Text()) gives back the same lines.
    if (start < text.size())
        FLines.emplace_back(text.substr(start));
}

} // namespace orv
