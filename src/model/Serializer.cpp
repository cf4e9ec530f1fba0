/*
 * Implements the XML serializer. Writing walks a component, its nested objects, its collections
 * and its children, and builds attribute text that leaves out values equal to the ancestor's or
 * the default. Reading parses that attribute text back and applies it through the same property
 * registry. References are not set as they are read: they queue up in FFixups and are resolved
 * after the whole tree is read, against RootOwner and the program's modules. Errors in single
 * attributes or elements are collected in FLoadErrors and reading goes on; only a failing
 * reference lookup or a stream problem aborts a read.
 */
#include "model/Serializer.h"

#include "core/Collection.h"
#include "core/CoreMessages.h"
#include "core/PropertyRegistry.h"
#include "model/Component.h"
#include "model/ModelMessages.h"
#include "model/Modules.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/BinaryProperties.h"
#include "platform/DateTimeFormat.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/NumberText.h"
#include "platform/StringsText.h"
#include "platform/Text.h"
#include "platform/Value.h"
#include "platform/Zlib.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Absolute difference below which a float counts as equal to the ancestor's, so 10.0000004 against
// 10 is not written.
constexpr long double FloatTolerance = 0.000001L;
// Written last under the root by WriteRootComponent and recognised at any depth by ReadElement,
// whose callback then takes the whole subtree.
constexpr std::string_view CustomDataTag = "FrxCustomData";
// Tag of a component saved as inherited: on reading it only matches a component that already
// exists under RootOwner, and it never creates one.
constexpr std::string_view InheritedTag = "inherited";
// Each collection item's element tag. ReadNestedElement ignores item tags, so only the writer
// relies on it.
constexpr std::string_view CollectionItemTag = "item";
constexpr std::u16string_view LineBreak = u"\r\n";

// Appends ` prefixname="value"`, leading blank included. For example, prefix "Font.", name "Size"
// and value "10" give ` Font.Size="10"`. The value must already be escaped.
void AppendAttribute(std::string& out, std::string_view prefix, std::string_view name, std::string_view value)
{
    out += ' ';
    out += prefix;
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

// Attribute text as elements keep it: without the blank in front.
std::string WithoutLeadingBlank(std::string_view text)
{
    // Only one blank is dropped, which matches the single blank AppendAttribute puts before the
    // first attribute.
    return std::string(text.starts_with(' ') ? text.substr(1) : text);
}

// Drops only one trailing CR LF.
std::string WithoutLastBreak(std::string text)
{
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    return text;
}

// A memo's text as one string, lines joined by CR LF, no break at the end.
std::u16string MemoText(const TfrxCustomMemoView& memo)
{
    // Only one trailing break is removed: "a\r\n\r\n" becomes "a\r\n".
    std::u16string text = memo.Text();
    if (text.ends_with(LineBreak))
        text.resize(text.size() - LineBreak.size());
    return text;
}

std::string StringListText(const TStringList& list)
{
    // StringsText ends with a break, so without this step an empty list and a one-line list would
    // compare differently from their ancestors' lists.
    return WithoutLastBreak(StringsText(list));
}

bool IsOrdinalKind(TPropKind kind)
{
    // These kinds are compared through GetOrdinal and written through GetText.
    switch (kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        return true;
    default:
        return false;
    }
}

// The exception names the bad text. AttributesToObject records it and goes on to the next
// attribute.
long double ReadFloat(std::string_view value)
{
    long double v = 0;
    if (!TextToFloat(value, v))
        throw Exception(FormatMessage(fmtmsg::InvalidFloat, {value}));
    return v;
}

// The binary properties of an object as one property stream.
std::string PropDataBlock(TPersistent& object)
{
    // Properties whose data is empty are left out, so an object with none yields an empty block
    // and gets no PropData attribute.
    TBinaryPropertyWriter writer;
    for (const TBinaryPropInfo& binary : object.ClassInfo().BinaryProperties()) {
        const std::string data = binary.Read(object);
        if (!data.empty())
            writer.WriteBinary(binary.Name, data);
    }
    return writer.Data();
}

const TBinaryPropInfo* FindBinary(const TClassInfo& cls, std::string_view name)
{
    // Names match case-insensitively, as everywhere else in attribute lookup.
    for (const TBinaryPropInfo& binary : cls.BinaryProperties())
        if (SameText(binary.Name, name))
            return &binary;
    return nullptr;
}

// The same property on an ancestor object, when it has one of the same kind.
const TPropInfo* AncestorProperty(const TPropInfo& prop, TPersistent* ancestor)
{
    // A property with the same name but a different kind is treated as having no ancestor, so
    // comparisons never mix kinds.
    if (!ancestor)
        return nullptr;
    const TPropInfo* p = ancestor->ClassInfo().FindProperty(prop.Name());
    return p && p->Kind() == prop.Kind() ? p : nullptr;
}

std::vector<std::string_view> SplitName(std::string_view name)
{
    // Always yields at least one part: "" gives {""}, "Font.Name" gives {"Font","Name"} and "a..b"
    // gives {"a","","b"}. The parts view the caller's string.
    std::vector<std::string_view> parts;
    for (;;) {
        const auto dot = name.find('.');
        parts.push_back(name.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        name.remove_prefix(dot + 1);
    }
}

bool IsBlank(char c)
{
    // The unsigned cast keeps bytes above 0x7F (for example UTF-8 lead bytes) from counting as
    // blanks, while control bytes and space do count.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string VariantToXMLText(const Value& value)
{
    // Value kinds not listed, such as Empty or Null, give the empty text.
    switch (value.Kind()) {
    case ValueKind::Boolean:
        return value.AsBoolean() ? "1" : "0";
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return IntToStr(value.IntegerValue());
    case ValueKind::Double:
        return FloatToStr(value.AsDouble());
    case ValueKind::Currency:
        // The currency is stored scaled, so dividing by Currency::Scale recovers the amount before
        // formatting.
        return FloatToStr(static_cast<long double>(value.AsCurrency().Scaled) / Currency::Scale);
    case ValueKind::DateTime:
        try {
            return DateTimeToStr(value.AsDateTime().Days);
        } catch (const Exception&) {
            // Fallback used when DateTimeToStr throws for this day count.
            return FloatToStr(value.AsDateTime().Days); // no calendar date: the day count itself
        }
    case ValueKind::String:
        return EncodeXMLText(value.AsString());
    case ValueKind::WideString:
        // Wide text is narrowed to the code page here, unlike wide-string properties, which
        // WriteProperty writes as UTF-8.
        return EncodeXMLText(Utf16ToCp1252(value.AsWideString()));
    default:
        return std::string();
    }
}

bool TfrxXMLSerializer::CaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Ordering by lowered text makes FLoadErrors keep only one of two messages that differ only in
    // case.
    return LowerCase(a) < LowerCase(b);
}

std::vector<std::string> TfrxXMLSerializer::LoadErrors() const
{
    // The set is already sorted and free of duplicates, so the copy comes out the same way.
    return {FLoadErrors.begin(), FLoadErrors.end()};
}

void TfrxXMLSerializer::CopyFixups(std::vector<TfrxFixupItem>& list) const
{
    // Appends and does not clear, so list may already hold fixups from elsewhere.
    list.insert(list.end(), FFixups.begin(), FFixups.end());
}

// --- writing ---

std::string TfrxXMLSerializer::ObjectToAttributes(TPersistent& object, std::string_view prefix, TPersistent* ancestor)
{
    // The ancestor is looked up by name only when the caller gave none and the object is a
    // component. Nested objects reach here with the ancestor their owner found for them.
    if (!ancestor && OnFindAncestor)
        if (auto* component = dynamic_cast<TfrxComponent*>(&object))
            ancestor = OnFindAncestor(component->Name());
    std::string out;
    for (const TPropInfo& prop : object.ClassInfo().Properties())
        if (prop.IsStored(object))
            WriteProperty(out, object, prop, prefix, ancestor);
    // Memo text is not a registered property, so it is written after the property loop, under
    // prefix.
    WriteMemoText(out, object, prefix, ancestor);
    auto* component = dynamic_cast<TfrxComponent*>(&object);
    // Components that write their collections as child elements also skip PropData.
    if (!(component && HandleNestedProperties && component->ComponentFlags().Has(cfOwnNestedElements)))
        WritePropData(out, object, prefix, ancestor);
    return out;
}

void TfrxXMLSerializer::WriteProperty(std::string& out, TPersistent& object, const TPropInfo& prop,
                                      std::string_view prefix, TPersistent* ancestor)
{
    const TPropInfo* ap = AncestorProperty(prop, ancestor);
    const bool all = WriteAllValues;
    const std::string& name = prop.Name();
    if (IsOrdinalKind(prop.Kind())) {
        const std::int64_t v = prop.GetOrdinal(object);
        // With an ancestor property the comparison is against the ancestor's value. Without one it
        // is against the declared default, and an ordinal with no default is always written.
        const bool same = ap ? ap->GetOrdinal(*ancestor) == v : prop.Default() && *prop.Default() == v;
        if (all || !same)
            AppendAttribute(out, prefix, name, prop.GetText(object));
        return;
    }
    switch (prop.Kind()) {
    case TPropKind::Float:
    case TPropKind::Extended: {
        const long double v = prop.GetFloat(object);
        // Without an ancestor a float is always written, because no default is consulted for
        // floats.
        if (all || !ap || std::fabs(v - ap->GetFloat(*ancestor)) >= FloatTolerance)
            AppendAttribute(out, prefix, name, LocaleFreeNumbers ? FloatToText(v) : FloatToStr(v));
        return;
    }
    case TPropKind::String: {
        const std::string v = prop.GetString(object);
        // Without an ancestor a string is written only when it is non-empty.
        if (all || !(ap ? v == ap->GetString(*ancestor) : v.empty()))
            AppendAttribute(out, prefix, name, EncodeXMLText(v));
        return;
    }
    case TPropKind::WideString: {
        // Wide text travels as UTF-8, like the memo text, so that nothing is lost.
        const std::u16string v = prop.GetWideString(object);
        if (all || !(ap ? v == ap->GetWideString(*ancestor) : v.empty()))
            AppendAttribute(out, prefix, name, EncodeXMLText(Utf16ToUtf8(v)));
        return;
    }
    case TPropKind::Variant: {
        const Value v = prop.GetVariant(object);
        // Without an ancestor a variant is always written. Equality uses Value's operator==.
        if (all || !ap || !(v == ap->GetVariant(*ancestor)))
            AppendAttribute(out, prefix, name, VariantToXMLText(v));
        return;
    }
    case TPropKind::Reference:
        WriteReference(out, object, prop, prefix, ancestor);
        return;
    case TPropKind::StringList: {
        const std::string v = StringListText(prop.Strings(object));
        // The ".Text" suffix is what lets ApplyAttribute route the value back to SetStringsText.
        // Without an ancestor the list is always written, even when empty.
        if (all || !ap || v != StringListText(ap->Strings(*ancestor)))
            AppendAttribute(out, prefix, name + ".Text", EncodeXMLText(v));
        return;
    }
    case TPropKind::Object:
        WriteNestedObject(out, object, prop, prefix, ancestor);
        return;
    default: // wide string lists: the memo writes its text itself
        return;
    }
}

void TfrxXMLSerializer::WriteReference(std::string& out, TPersistent& object, const TPropInfo& prop,
                                       std::string_view prefix, TPersistent* ancestor)
{
    const TComponent* c = prop.GetReference(object);
    // A component that ReferenceName cannot express is not written at all, even with
    // WriteAllValues.
    const std::string ref = c ? ReferenceName(*c) : std::string();
    if (ref.empty())
        return;
    const TPropInfo* ap = AncestorProperty(prop, ancestor);
    const TComponent* ac = ap ? ap->GetReference(*ancestor) : nullptr;
    // The ancestor's reference is compared by bare component name, case-insensitively, not by the
    // qualified name that gets written.
    if (WriteAllValues || !(ac && SameText(ac->Name(), c->Name())))
        AppendAttribute(out, prefix, prop.Name(), ref);
}

// A nested object (font, frame, fill...) writes its own attributes under
// the property's name; its ancestor is the ancestor's object of the same class.
void TfrxXMLSerializer::WriteNestedObject(std::string& out, TPersistent& object, const TPropInfo& prop,
                                          std::string_view prefix, TPersistent* ancestor)
{
    TPersistent* sub = prop.GetObject(object);
    if (!sub)
        return;
    const TPropInfo* ap = AncestorProperty(prop, ancestor);
    TPersistent* subAncestor = ap ? ap->GetObject(*ancestor) : nullptr;
    // An ancestor sub-object of any other class, a subclass included, is dropped, so every value
    // is compared against defaults instead.
    if (subAncestor && &subAncestor->ClassInfo() != &sub->ClassInfo())
        subAncestor = nullptr;
    // The prefix grows with each level. A font inside a frame gives names such as
    // "Frame.Font.Size", which ApplyAttribute walks back down part by part.
    out += ObjectToAttributes(*sub, std::string(prefix) + prop.Name() + ".", subAncestor);
}

void TfrxXMLSerializer::WriteMemoText(std::string& out, TPersistent& object, std::string_view prefix,
                                      TPersistent* ancestor)
{
    const auto* memo = dynamic_cast<const TfrxCustomMemoView*>(&object);
    if (!memo)
        return;
    const std::u16string text = MemoText(*memo);
    const auto* ancestorMemo = dynamic_cast<const TfrxCustomMemoView*>(ancestor);
    // Without an ancestor memo the text is always written, even when empty. It is written as
    // UTF-8, and ApplySpecial reads the "Text" attribute the same way.
    if (!WriteAllValues && ancestorMemo && MemoText(*ancestorMemo) == text)
        return;
    AppendAttribute(out, prefix, "Text", EncodeXMLText(Utf16ToUtf8(text)));
}

void TfrxXMLSerializer::WritePropData(std::string& out, TPersistent& object, std::string_view prefix,
                                      TPersistent* ancestor)
{
    const std::string block = PropDataBlock(object);
    if (block.empty())
        return;
    // Blocks are compared by their CRC32 only.
    if (!WriteAllValues && ancestor && Crc32(PropDataBlock(*ancestor)) == Crc32(block))
        return;
    AppendAttribute(out, prefix, "PropData", BinToHex(block));
}

std::string TfrxXMLSerializer::ReferenceName(const TComponent& component) const
{
    const TComponent* owner = component.Owner();
    // RootOwner may be null: the dynamic_cast then yields null and the short circuit skips
    // RootOwner->Owner().
    const bool reportOwner = dynamic_cast<const TfrxReport*>(RootOwner) && owner == RootOwner->Owner();
    // Bare names cover components owned by RootOwner and, when RootOwner is a report, those beside
    // it in its owner. These are the places FindReference searches for names without dots.
    if (!owner || owner == RootOwner || reportOwner)
        return component.Name();
    // One or two qualifying levels give at most three parts, the most FindReference accepts.
    if (IsModule(owner))
        return owner->Name() + "." + component.Name();
    // A frame inside a form.
    if (IsModule(owner->Owner()))
        return owner->Owner()->Name() + "." + owner->Name() + "." + component.Name();
    // Any other owner chain cannot be named, so the reference is not written.
    return std::string();
}

void TfrxXMLSerializer::WriteElement(TfrxComponent& component, TfrxXMLItem& item, bool isRoot, bool saveChildren,
                                     bool saveInheritedAsSuch)
{
    // An inherited element is read back only into an existing component of the same name.
    const bool inherited = saveInheritedAsSuch && component.FromAncestor;
    item.SetTagName(inherited ? std::string(InheritedTag) : component.ClassInfo().Name());
    std::string attributes;
    // The root gets no Name attribute, so reading never matches it against RootOwner by name.
    if (!isRoot)
        AppendAttribute(attributes, {}, "Name", component.Name());
    attributes += ObjectToAttributes(component);
    item.SetAttrText(WithoutLeadingBlank(attributes));
    // Collections are written before child components, so their elements come first under the
    // component.
    if (HandleNestedProperties && component.ComponentFlags().Has(cfOwnNestedElements))
        WriteNestedElements(component, item);
    if (saveChildren)
        for (TfrxComponent* child : component.Objects())
            WriteElement(*child, item.NewChild(), false, true, saveInheritedAsSuch);
}

void TfrxXMLSerializer::WriteNestedElements(TfrxComponent& component, TfrxXMLItem& item)
{
    for (const TCollectionInfo& info : component.ClassInfo().Collections()) {
        TfrxCollection& collection = info.Get(component);
        // A collection with fewer items than its WrittenFrom is not written: with WrittenFrom 2, a
        // single item is skipped.
        if (collection.Count() == 0 || collection.Count() < info.WrittenFrom)
            continue;
        TfrxXMLItem& list = item.NewChild(info.Name);
        for (std::size_t i = 0; i < collection.Count(); ++i)
            list.NewChild(std::string(CollectionItemTag))
                .SetAttrText(WithoutLeadingBlank(ObjectToAttributes(collection.Item(i))));
    }
}

void TfrxXMLSerializer::WriteRootComponent(TfrxComponent& root, bool saveChildren, bool saveInheritedAsSuch,
                                           TfrxXMLItem* rootItem)
{
    // The document exists only when the caller gave no element. In that case it is written to the
    // stream once it is filled.
    std::unique_ptr<TfrxXMLDocument> document;
    if (!rootItem) {
        document = std::make_unique<TfrxXMLDocument>();
        document->SetIndentOutput(true);
        rootItem = &document->RootItem();
    }
    WriteElement(root, *rootItem, true, saveChildren, saveInheritedAsSuch);
    if (OnWriteCustomData)
        OnWriteCustomData(rootItem->NewChild(std::string(CustomDataTag)));
    if (document) {
        // The stream is checked only after the tree has been built into the document.
        if (!FOut)
            throw Exception(msg::NoStreamToWrite);
        document->WriteToStream(*FOut);
    }
}

std::string TfrxXMLSerializer::ComponentToElementText(TfrxComponent& component)
{
    // The attribute text starts with a blank, so it separates itself from the class name.
    // ElementTextToComponent splits at that first blank.
    return component.ClassInfo().Name() + ObjectToAttributes(component);
}

void TfrxXMLSerializer::WriteComponentTag(TfrxComponent& component)
{
    if (!FOut)
        throw Exception(msg::NoStreamToWrite);
    *FOut << '<' << ComponentToElementText(component) << "/>";
}

// --- reading one object ---

void TfrxXMLSerializer::AttributesToObject(std::string_view text, TPersistent& object)
{
    std::size_t pos = 0;
    for (;;) {
        // The parse is a loose scan, not an XML parse: a name runs to the next '=', and the value
        // runs between the next two quotes, whatever lies before the first quote. In ` Left="8"
        // Top="2"` the first pass gives name "Left", value "8" and resumes at index 9.
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        const std::size_t equals = text.find('=', pos);
        if (equals == std::string_view::npos)
            return;
        std::string_view name = text.substr(pos, equals - pos);
        while (!name.empty() && IsBlank(name.back()))
            name.remove_suffix(1);
        const std::size_t open = text.find('"', equals + 1);
        const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        // A text with no further '=', an empty name or an unclosed quote ends the parse, and
        // everything after it is ignored.
        if (name.empty() || close == std::string_view::npos)
            return;
        pos = close + 1;
        try {
            // An Exception from one attribute is recorded and the next attribute is still read.
            // Other exception types propagate.
            ApplyAttribute(object, name, text.substr(open + 1, close - open - 1));
        } catch (const Exception& e) {
            AddError(e.what());
        }
    }
}

void TfrxXMLSerializer::ApplyAttribute(TPersistent& object, std::string_view name, std::string_view value)
{
    // Plain names are looked up on the object itself after the special names. An unknown name is
    // silently ignored.
    if (name.find('.') == std::string_view::npos) {
        if (ApplySpecial(object, name, name, value))
            return;
        if (const TPropInfo* prop = object.ClassInfo().FindProperty(name))
            ApplyProperty(object, *prop, value);
        return;
    }
    const std::vector<std::string_view> parts = SplitName(name);
    TPersistent* current = &object;
    std::size_t i = 0;
    // Each part before the last has to be a nested-object property to go deeper. For "Font.Style",
    // Font is followed, and "Style" is then looked up on the font.
    for (; i + 1 < parts.size(); ++i) {
        const TPropInfo* prop = current->ClassInfo().FindProperty(parts[i]);
        // "X.Text", where X is a string list or wide string list, fills the list itself. It
        // matches what WriteProperty writes for lists.
        const bool lastIsText = i + 2 == parts.size() && SameText(parts[i + 1], "Text");
        if (prop && lastIsText && prop->Kind() == TPropKind::StringList) {
            std::string text = DecodeString(value);
            SetStringsText(prop->Strings(*current), text);
            return;
        }
        if (prop && lastIsText && prop->Kind() == TPropKind::WideStrings) {
            prop->WideStrings(*current).SetText(Cp1252ToUtf16(DecodeXMLText(value)));
            return;
        }
        // An unknown part or a non-object property stops the walk. For "Foo.Bar", when Foo is
        // unknown, the whole "Foo.Bar" is looked up on the object.
        if (!prop || prop->Kind() != TPropKind::Object)
            break;
        current = prop->GetObject(*current);
        // A null nested object drops the attribute without an error.
        if (!current)
            return;
    }
    // The rest of the name, from the first part not found, is looked up whole.
    const std::string_view rest = name.substr(static_cast<std::size_t>(parts[i].data() - name.data()));
    if (ApplySpecial(*current, rest, name, value))
        return;
    if (const TPropInfo* prop = current->ClassInfo().FindProperty(rest))
        ApplyProperty(*current, *prop, value);
}

// The attributes that are not plain published properties: the short
// geometry and text names of prepared pages, the memo text, binary data and
// the report's own name.
bool TfrxXMLSerializer::ApplySpecial(TPersistent& object, std::string_view name, std::string_view attribute,
                                     std::string_view value)
{
    // The casts are made only for the names that need them: this runs for
    // every attribute of every object read.
    if (name.size() == 1) {
        // Single-letter names apply only to components. On anything else they fall through to an
        // ordinary property lookup.
        auto* component = dynamic_cast<TfrxComponent*>(&object);
        if (!component)
            return false;
        auto* memo = dynamic_cast<TfrxCustomMemoView*>(&object);
        switch (name[0]) {
        case 'l':
            component->SetLeft(ReadFloat(value));
            return true;
        case 't':
            component->SetTop(ReadFloat(value));
            return true;
        case 'w':
            component->SetWidth(ReadFloat(value));
            return true;
        case 'h':
            component->SetHeight(ReadFloat(value));
            return true;
        case 'u':
            if (!memo)
                return false;
            // "u" carries UTF-8 text and "x" carries code-page text. The rest of the switch
            // handles short geometry names.
            memo->SetText(Utf8ToUtf16(DecodeXMLText(value)));
            return true;
        case 'x':
            if (!memo)
                return false;
            memo->SetText(Cp1252ToUtf16(DecodeXMLText(value)));
            return true;
        default:
            return false;
        }
    }
    if (SameText(name, "Text")) {
        auto* memo = dynamic_cast<TfrxCustomMemoView*>(&object);
        // On an object that is not a memo, "Text" falls through to an ordinary property of that
        // name.
        if (!memo)
            return false;
        memo->SetText(Utf8ToUtf16(DecodeXMLText(value)));
        return true;
    }
    if (SameText(name, "PropData")) {
        // PropData is consumed on any object. attribute is the full dotted name, which is used in
        // the error message.
        ReadPropData(object, attribute, value);
        return true;
    }
    // A report's Name attribute is swallowed, so reading never renames the report.
    return SameText(name, "Name") && dynamic_cast<TfrxReport*>(&object);
}

void TfrxXMLSerializer::ApplyProperty(TPersistent& object, const TPropInfo& prop, std::string_view value)
{
    switch (prop.Kind()) {
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
        prop.SetText(object, value); // a number sets the ordinal, otherwise the member name
        return;
    case TPropKind::Integer:
    case TPropKind::Set:
    case TPropKind::Color:
        // These kinds are read as integers through StrToInt. Any Exception it throws is recorded
        // by AttributesToObject.
        prop.SetOrdinal(object, StrToInt(value));
        return;
    case TPropKind::Float:
    case TPropKind::Extended:
        prop.SetFloat(object, ReadFloat(value));
        return;
    case TPropKind::String:
        prop.SetString(object, DecodeString(value));
        return;
    case TPropKind::WideString:
        prop.SetWideString(object, Utf8ToUtf16(DecodeXMLText(value)));
        return;
    case TPropKind::Variant:
        // The value always comes back as text, whatever kind of variant was written.
        prop.SetVariant(object, Value(DecodeXMLText(value)));
        return;
    case TPropKind::Reference:
        // References are only queued here. They are set by ResolveFixups, once every named
        // component may exist.
        FFixups.push_back({&object, &prop, std::string(value)});
        return;
    // Lists are filled through their "X.Text" names in ApplyAttribute, and nested objects through
    // dotted names, so their bare names carry nothing.
    default: // whole lists and nested objects take no value of their own
        return;
    }
}

// String attributes are in the system code page, unless the document says
// they are UTF-8.
std::string TfrxXMLSerializer::DecodeString(std::string_view value) const
{
    std::string text = DecodeXMLText(value);
    // In the UTF-8 case the bytes go through UTF-16 to reach the code page that string properties
    // hold.
    return StringsAreLegacy ? text : Utf16ToCp1252(Utf8ToUtf16(text));
}

void TfrxXMLSerializer::ReadPropData(TPersistent& object, std::string_view attribute, std::string_view hex)
{
    std::string block;
    // Bad hex throws with the attribute's name, and AttributesToObject records it.
    if (!HexToBin(hex, block))
        throw Exception(FormatMessage(msg::InvalidBinaryData, {attribute}));
    TBinaryPropertyReader reader(block);
    TBinaryProperty property;
    // A property that does not read, or that the object does not define,
    // ends the block: the rest is ignored.
    while (reader.Next(property)) {
        const TBinaryPropInfo* binary = FindBinary(object.ClassInfo(), property.Name);
        // Binary properties set before the unknown one stay set.
        if (!binary)
            return;
        binary->Write(object, property.Value);
    }
}

// --- reading a tree ---

void TfrxXMLSerializer::NoteRead(TfrxComponent& component)
{
    component.LoadingInProgress = true;
    // The set keeps a component matched by two elements from entering FRead twice. FRead keeps the
    // order in which components were first read.
    if (FReadSet.insert(&component).second)
        FRead.push_back(&component);
}

void TfrxXMLSerializer::ReadRootComponent(TfrxComponent& root, TfrxXMLItem* rootItem)
{
    std::unique_ptr<TfrxXMLDocument> document;
    if (!rootItem) {
        if (!FIn)
            throw Exception(msg::NoStreamToRead);
        document = std::make_unique<TfrxXMLDocument>();
        document->ReadFromStream(*FIn);
        // The code-page setting is taken from the document only when it is read from the stream.
        // With a caller's element the current setting stays.
        StringsAreLegacy = document->LegacyStrings();
        rootItem = &document->RootItem();
    }
    // RootOwner is set once and kept for later reads with the same serializer.
    if (!RootOwner)
        RootOwner = root.OwnerReport() ? root.OwnerReport() : &root;
    FRead.clear();
    FReadSet.clear();
    try {
        ReadElement(*rootItem, nullptr, root);
        // Fixups are resolved only after the whole tree is read, so a reference may name a
        // component whose element comes later.
        ResolveFixups();
    } catch (...) {
        // On any failure, every component touched so far leaves loading mode and pending
        // references are discarded before rethrowing.
        for (TfrxComponent* c : FRead)
            c->LoadingInProgress = false;
        FFixups.clear();
        throw;
    }
    NotifyLoaded(FRead);
}

void TfrxXMLSerializer::ReadElement(TfrxXMLItem& item, TfrxComponent* parent, TfrxComponent& root)
{
    // Checked before anything else at every level, so a custom-data subtree is never read as
    // components.
    if (SameText(item.TagName(), CustomDataTag)) {
        if (OnReadCustomData)
            OnReadCustomData(item);
        return;
    }
    // The root element's tag is not checked against root's class: its attributes always go to
    // root.
    TfrxComponent* component = parent ? ElementComponent(item, *parent) : &root;
    // A skipped element takes its whole subtree with it.
    if (!component)
        return;
    NoteRead(*component);
    AttributesToObject(item.AttrText(), *component);
    const bool nested = HandleNestedProperties && component->ComponentFlags().Has(cfOwnNestedElements);
    for (int i = 0; i < item.ChildCount(); ++i) {
        TfrxXMLItem& child = item.ChildAt(i);
        // A child is first offered as one of the component's collections, and otherwise read as a
        // child component.
        if (!(nested && ReadNestedElement(*component, child)))
            ReadElement(child, component, root);
    }
}

// The component an element below the root stands for: one of the same name
// already owned by RootOwner, or a new one of the element's class. None when
// the element is to be skipped with its subtree.
TfrxComponent* TfrxXMLSerializer::ElementComponent(TfrxXMLItem& item, TfrxComponent& parent)
{
    const bool inherited = SameText(item.TagName(), InheritedTag);
    const TClassInfo* cls = inherited ? nullptr : FindClass(item.TagName());
    if (!inherited && !cls) {
        AddError(std::string(msg::xrCantFindClass) + " " + item.TagName());
        return nullptr;
    }
    std::string name;
    try {
        // A missing Name attribute leaves name empty, which always leads to a new component.
        name = item.GetAttr("Name");
    } catch (const Exception&) {
        // The attribute's own error is recorded when it is applied.
    }
    if (!name.empty() && RootOwner)
        if (auto* existing = dynamic_cast<TfrxComponent*>(RootOwner->FindComponent(name)))
            return existing;
    if (inherited)
        return nullptr;
    try {
        // The new component is owned by parent. A created object that is not a TfrxComponent gives
        // null, so its element is skipped.
        return dynamic_cast<TfrxComponent*>(cls->Create(&parent));
    } catch (const Exception& e) {
        AddError(e.what());
        return nullptr;
    }
}

// A child element that names one of the component's collections fills it:
// one item per element, whatever the element's name.
bool TfrxXMLSerializer::ReadNestedElement(TfrxComponent& component, TfrxXMLItem& item)
{
    const TCollectionInfo* info = component.ClassInfo().FindCollection(item.TagName());
    if (!info)
        return false;
    TfrxCollection& collection = info->Get(component);
    auto* report = dynamic_cast<TfrxReport*>(&component);
    // For a report that has a ParentReport, the Datasets collection is replaced rather than
    // appended to. Other collections keep their items and grow.
    if (report && &collection == &report->Datasets && !report->ParentReport.empty()) {
        // Pending references of the old items are dropped before Clear, so none of them points at
        // an item Clear removes.
        DropFixupsOf(collection);
        collection.Clear();
    }
    for (int i = 0; i < item.ChildCount(); ++i)
        AttributesToObject(item.ChildAt(i).AttrText(), collection.AddItem());
    return true;
}

void TfrxXMLSerializer::DropFixupsOf(const TfrxCollection& collection)
{
    std::erase_if(FFixups, [&collection](const TfrxFixupItem& f) {
        const auto* item = dynamic_cast<const TfrxCollectionItem*>(f.Object);
        // Only fixups on items of this collection go. Component fixups stay.
        return item && item->Collection() == &collection;
    });
}

// --- references ---

TComponent* TfrxXMLSerializer::FindReference(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    // The search order is RootOwner's FindObject first, then module paths for dotted names, then
    // RootOwner's direct components, then the components beside a report in its owner.
    if (auto* root = dynamic_cast<TfrxComponent*>(RootOwner))
        if (TComponent* found = root->FindObject(name))
            return found;
    const std::vector<std::string_view> parts = SplitName(name);
    if (parts.size() > 1) {
        // A component of one of the program's forms or data modules.
        TComponent* c = FindModule(parts[0]);
        // For "Form.Frame.Table", FindModule("Form") is followed by FindComponent("Frame") and
        // then FindComponent("Table"). A missing step leaves c null.
        for (std::size_t i = 1; c && i < parts.size(); ++i)
            c = c->FindComponent(parts[i]);
        // A dotted name never falls back to RootOwner, and a name of more than three parts finds
        // nothing.
        return parts.size() <= 3 ? c : nullptr;
    }
    if (!RootOwner)
        return nullptr;
    if (TComponent* found = RootOwner->FindComponent(name))
        return found;
    // Datasets that sit beside the report in the program's data module.
    if (dynamic_cast<TfrxReport*>(RootOwner) && RootOwner->Owner())
        return RootOwner->Owner()->FindComponent(name);
    return nullptr;
}

void TfrxXMLSerializer::ResolveFixups()
{
    std::vector<TfrxFixupItem> fixups;
    // Swapping empties FFixups first, so every call handles each pending reference once. Names not
    // found are not kept for a later call.
    fixups.swap(FFixups);
    for (const TfrxFixupItem& fixup : fixups) {
        TComponent* found = nullptr;
        try {
            found = FindReference(fixup.Value);
        } catch (const Exception&) {
            // A lookup that throws aborts resolution. Fixups after it in this batch are dropped
            // along with the swapped list.
            throw EClassNotFound(FormatMessage(msg::MissingReference, {fixup.Value}));
        }
        // A name found nowhere leaves the property as it was, with no error recorded.
        if (!found)
            continue;
        try {
            fixup.Property->SetReference(*fixup.Object, found);
        } catch (const Exception& e) {
            AddError(e.what()); // a component of the wrong class: the reference stays unset
        }
    }
}

// --- single tags and items ---

TfrxComponent* TfrxXMLSerializer::ElementTextToComponent(TComponent* owner, std::string_view text)
{
    if (text.empty())
        return nullptr;
    // In "X Left=\"8\"" the class name is "X" and the attribute text is "Left=\"8\"". Without a
    // blank there are no attributes.
    const std::size_t blank = text.find(' ');
    const std::string_view className = text.substr(0, blank);
    const std::string_view attributes = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    const TClassInfo* cls = FindClass(className);
    if (!cls)
        throw EClassNotFound(FormatMessage(coremsg::ClassNotFound, {className}));
    // The unique_ptr deletes the component if anything below throws while it still owns it.
    std::unique_ptr<TComponent> made(cls->Create(owner));
    auto* component = dynamic_cast<TfrxComponent*>(made.get());
    if (!component)
        throw Exception(FormatMessage(coremsg::NotAComponentClass, {className}));
    // An owner or a parent destroys the component from now on.
    if (owner)
        made.release();
    // The flag is raised only around the attribute pass and cleared before fixups and Loaded.
    component->LoadingInProgress = true;
    AttributesToObject(attributes, *component);
    component->LoadingInProgress = false;
    // Resolves every pending fixup of this serializer, not only this component's.
    ResolveFixups();
    if (!dynamic_cast<TfrxReport*>(component))
        component->Loaded();
    // Without an owner the caller receives ownership here. With one, the earlier release already
    // handed it over.
    made.release();
    return component;
}

void TfrxXMLSerializer::ReadCollectionItem(TfrxCollectionItem& item, std::string_view text)
{
    // The item's references are set at once, together with any others still pending in this
    // serializer.
    AttributesToObject(text, item);
    ResolveFixups();
}

} // namespace orv
