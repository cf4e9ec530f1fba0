// Report variables: look-up by name, categories, and their own document.
#include "model/Report.h"

#include "core/PropertyRegistry.h"
#include "model/Serializer.h"
#include "platform/Text.h"
#include "xml/XmlDocument.h"
#include "xml/XmlItem.h"

namespace orv {

namespace {

// These are the tag names of the saved document's root and of each variable element.
constexpr std::string_view kRootTag = "variables";
constexpr std::string_view kItemTag = "item";

// A heading is a variable whose name begins with a space, and the rest of the name is its
// category: " Totals" heads the category Totals. The category covers every entry up to the next
// heading or the end of the list.
bool IsHeading(const TfrxVariable& v)
{
    return v.Name.starts_with(' ');
}

} // namespace

const TClassInfo& TfrxVariable::StaticClass()
{
    static const auto info = MakeClass<TfrxVariable>("TfrxVariable", &TPersistent::StaticClass(), [](auto& b) {
        // Name and Value are the properties the serializer writes as attributes and reads back.
        b.String("Name", &TfrxVariable::Name);
        b.Variant(
            "Value", [](const TfrxVariable& v) { return v.Value; },
            [](TfrxVariable& v, const orv::Value& value) { v.Value = value; });
    });
    return *info;
}

const TClassInfo& TfrxVariables::StaticClass()
{
    static const auto info = MakeClass<TfrxVariables>("TfrxVariables", &TfrxCollection::StaticClass(), [](auto&) {});
    return *info;
}

// The search is linear and case-insensitive, and the first match wins among duplicates. A heading
// matches only a name that starts with a space.
long TfrxVariables::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < Count(); ++i)
        if (SameText((*this)[i].Name, name))
            return static_cast<long>(i);
    return -1;
}

Value TfrxVariables::Get(std::string_view name) const
{
    const long i = IndexOf(name);
    // A missing name gives Null, which cannot be told apart from a stored Null.
    return i < 0 ? Value::Null() : (*this)[static_cast<std::size_t>(i)].Value;
}

void TfrxVariables::Set(std::string_view name, const Value& value)
{
    const long i = IndexOf(name);
    // A new name is appended at the end of the list. If any heading exists, the new variable
    // therefore falls inside the last category.
    TfrxVariable& v = i < 0 ? Add() : (*this)[static_cast<std::size_t>(i)];
    if (i < 0)
        v.Name = std::string(name);
    v.Value = value;
}

// --- categories ---

auto TfrxVariables::FindCategory(std::string_view category) const -> std::optional<CategorySpan>
{
    for (std::size_t i = 0; i < Count(); ++i) {
        // substr(1) drops the heading's leading space, so the category name is compared
        // case-insensitively, and the first heading that matches wins.
        if (!IsHeading((*this)[i]) || !SameText(std::string_view((*this)[i].Name).substr(1), category))
            continue;
        // The end index is exclusive. For the list [" A", x, y, " B", z], looking up A gives {0,
        // 3}.
        std::size_t end = i + 1;
        while (end < Count() && !IsHeading((*this)[end]))
            ++end;
        return CategorySpan{i, end};
    }
    return std::nullopt;
}

std::vector<std::string> TfrxVariables::Categories() const
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Count(); ++i)
        if (IsHeading((*this)[i]))
            names.push_back((*this)[i].Name.substr(1));
    return names;
}

std::vector<std::string> TfrxVariables::VariablesOf(std::string_view category) const
{
    std::vector<std::string> names;
    if (const std::optional<CategorySpan> span = FindCategory(category))
        for (std::size_t i = span->Heading + 1; i < span->End; ++i)
            names.push_back((*this)[i].Name);
    return names;
}

void TfrxVariables::DeleteCategory(std::string_view category)
{
    const std::optional<CategorySpan> span = FindCategory(category);
    if (!span)
        return;
    // Deleting runs backwards from End-1 down to the heading, so deleting one entry never shifts
    // the indices still to be deleted. The heading is removed along with its variables.
    for (std::size_t i = span->End; i > span->Heading; --i)
        Delete(i - 1);
}

void TfrxVariables::DeleteVariable(std::string_view name)
{
    if (const long i = IndexOf(name); i >= 0)
        Delete(static_cast<std::size_t>(i));
}

void TfrxVariables::AddToCategory(std::string_view category, std::string_view name, const Value& value)
{
    // An existing name keeps its place, even inside another category; only its value changes.
    if (IndexOf(name) >= 0) {
        Set(name, value);
        return;
    }
    std::optional<CategorySpan> span = FindCategory(category);
    if (!span) {
        Add().Name = " " + std::string(category);
        // The new heading is appended with an empty span {Count-1, Count}, so the insert below
        // places the variable directly after it.
        span = CategorySpan{Count() - 1, Count()};
    }
    // Inserting at the span's end makes the variable the last entry of its category, just before
    // the next heading.
    TfrxVariable& v = Insert(span->End);
    v.Name = std::string(name);
    v.Value = value;
}

// --- the document ---

void TfrxVariables::SaveToStream(std::ostream& stream)
{
    TfrxXMLDocument doc;
    doc.RootItem().SetTagName(std::string(kRootTag));
    TfrxXMLSerializer serializer;
    serializer.WriteAllValues = true;
    for (std::size_t i = 0; i < Count(); ++i) {
        std::string attributes = serializer.ObjectToAttributes((*this)[i]);
        // A single leading space is stripped from the attribute text before it is stored on the
        // item.
        if (attributes.starts_with(' '))
            attributes.erase(0, 1);
        doc.RootItem().NewChild(std::string(kItemTag)).SetAttrText(std::move(attributes));
    }
    doc.WriteToStream(stream);
}

void TfrxVariables::LoadFromStream(std::istream& stream)
{
    TfrxXMLDocument doc;
    doc.ReadFromStream(stream);
    // The collection is cleared only after the document has been read.
    Clear();
    TfrxXMLSerializer serializer;
    const TfrxXMLItem& root = doc.RootItem();
    // Only children tagged item, compared case-insensitively, become variables, and they keep
    // their saved order, so headings and their categories come back as they were.
    for (int i = 0; i < root.ChildCount(); ++i)
        if (SameText(root.ChildAt(i).TagName(), kItemTag))
            serializer.ReadCollectionItem(Add(), root.ChildAt(i).AttrText());
}

} // namespace orv
