/*
 * Builds the XML attribute text that describes a placed report object by how it differs from a
 * twin of the same kind. Property paths are resolved once per class through the property registry
 * and cached. Each path is compared leaf by leaf: ordinals exactly, floats within kTolerance,
 * strings as text. Geometry goes by the short names l, t, w and h. Frame lines are compared
 * against the frame itself when the frame's own value was written. A fill whose kind changed is
 * compared against a fresh fill of the new kind. A memo always carries its text, and
 * MemoDifference also moves its paragraph-break flags on. BaseDifference covers geometry,
 * visibility, font and tag; PlacedDifference adds the view, shape, picture and memo groups;
 * WholeAttributes writes a full object instead of a difference.
 */
#include "model/PlacedObjects.h"

#include "model/Bands.h"
#include "platform/NumberText.h"
#include "core/PropertyRegistry.h"
#include "model/Serializer.h"
#include "model/Views.h"
#include "xml/XmlText.h"
#include "platform/Text.h"

#include <cmath>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Floating-point values closer than this count as equal.
constexpr long double kTolerance = 0.0001L;
// A single trailing line break is dropped from memo text before it is written.
constexpr std::u16string_view kLineBreak = u"\r\n";

// The attributes of each group, in the order they are written: property
// paths as the registry names them.
constexpr const char* kViewFrame[] = {"Frame.Color", "Frame.DropShadow", "Frame.ShadowColor", "Frame.ShadowWidth",
                                      "Frame.Style", "Frame.Typ",        "Frame.Width"};
// Order matters for DiffFrameLines only through kViewFrame; these lists are written in the order
// given.
constexpr const char* kViewMiddle[] = {"Cursor", "Visibility", "TagStr"};
constexpr const char* kViewHyperlink[] = {"Hyperlink.Kind",           "Hyperlink.DetailReport", "Hyperlink.DetailPage",
                                          "Hyperlink.ReportVariable", "Hyperlink.TabCaption",   "Hyperlink.Value",
                                          "Hyperlink.ValuesSeparator"};
constexpr const char* kShape[] = {"Shape"};
constexpr const char* kPicture[] = {"ImageIndex", "Transparent", "TransparentColor"};
constexpr const char* kMemoBeforeText[] = {"AutoWidth",   "CharSpacing",      "GapX", "GapY", "HAlign",
                                           "LineSpacing", "UseDefaultCharset"};
constexpr const char* kMemoAfterText[] = {"ParagraphGap", "Rotation", "RTLReading", "Underlines", "VAlign", "WordWrap"};
constexpr const char* kFontParts[] = {"Font.Name", "Font.Size", "Font.Color", "Font.Style", "Font.Charset"};
constexpr const char* kFrameLines[] = {"LeftLine", "TopLine", "RightLine", "BottomLine"};
// Index k of this list matches frameWritten[k]: 0 Color, 1 Style, 2 Width.
constexpr const char* kLineKinds[] = {"Color", "Style", "Width"};
constexpr const char* kFormatParts[] = {"Kind", "DecimalSeparator", "ThousandSeparator", "FormatStr"};

// A property path resolved against a class: the properties from the outermost
// object in; empty when the class does not publish it. Resolved once per
// class and path.
struct TPathKey {
    // The lookup key borrows the caller's path; the stored key below owns a copy, so cached
    // entries outlive the string they were found with.
    const TClassInfo* Class;
    std::string_view Path;
};

// Being transparent lets the cache be searched with a TPathKey without building a std::string for
// each lookup.
struct TPathLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        // Both sides as views: a tuple of a string and a tuple of a view do not compare with every compiler.
        using TView = std::pair<const TClassInfo*, std::string_view>;
        return TView(a.Class, a.Path) < TView(b.Class, b.Path);
    }
};

struct TStoredPathKey {
    const TClassInfo* Class;
    std::string Path;
};

// Walks a dotted path through object properties: "Frame.LeftLine.Color" finds Frame on the class,
// then LeftLine on the frame's class, then Color; a part that is not found, or a non-object
// property followed by more parts, gives an empty chain.
std::vector<const TPropInfo*> ResolveUncached(const TClassInfo& cls, std::string_view path)
{
    std::vector<const TPropInfo*> chain;
    for (const TClassInfo* current = &cls; current;) {
        const std::size_t dot = path.find('.');
        const TPropInfo* prop = current->FindProperty(path.substr(0, dot));
        if (!prop)
            return {};
        chain.push_back(prop);
        if (dot == std::string_view::npos)
            return chain;
        path.remove_prefix(dot + 1);
        current = prop->Kind() == TPropKind::Object ? prop->ValueClass() : nullptr;
    }
    return {};
}

const std::vector<const TPropInfo*>& Resolve(const TClassInfo& cls, std::string_view path)
{
    // The cache grows with each new class and path, and failed resolutions are cached as empty
    // chains too; returned references stay valid because map nodes never move.
    static std::map<TStoredPathKey, std::vector<const TPropInfo*>, TPathLess> cache;
    if (auto it = cache.find(TPathKey{&cls, path}); it != cache.end())
        return it->second;
    return cache.emplace(TStoredPathKey{&cls, std::string(path)}, ResolveUncached(cls, path)).first->second;
}

// The object holding the last property of a resolved path.
TPersistent* Holder(TPersistent& object, const std::vector<const TPropInfo*>& chain)
{
    TPersistent* current = &object;
    // Follows every property but the last from the object inward; a null sub-object stops the walk
    // and yields null.
    for (std::size_t i = 0; current && i + 1 < chain.size(); ++i)
        current = chain[i]->GetObject(*current);
    return current;
}

// Appends ` name="value"` when the property differs between A and B;
// true when it did.
bool WriteIfDiffers(std::string& out, std::string_view name, const TPropInfo& prop, TPersistent& a, TPersistent& b)
{
    std::string value;
    // Ordinals must match exactly, floats within kTolerance (10.00005 against 10 is not written),
    // and strings exactly; any other kind, such as an object, is never written.
    if (prop.IsOrdinal()) {
        const std::int64_t v = prop.GetOrdinal(a);
        if (v == prop.GetOrdinal(b))
            return false;
        value = std::to_string(v);
    } else if (prop.IsFloat()) {
        const long double v = prop.GetFloat(a);
        if (std::fabs(v - prop.GetFloat(b)) < kTolerance)
            return false;
        value = FloatToText(v);
    } else if (prop.Kind() == TPropKind::String) {
        const std::string v = prop.GetString(a);
        if (v == prop.GetString(b))
            return false;
        // Only strings are XML-encoded; numbers are written as produced.
        value = EncodeXMLText(v);
    } else {
        return false;
    }
    out.append(1, ' ').append(name).append("=\"").append(value).append(1, '"');
    return true;
}

// The path's value on Object against the same path on Reference (both of
// the same class).
bool DiffPath(std::string& out, std::string_view path, TPersistent& object, TPersistent& reference,
              std::string_view name = {})
{
    // Name overrides the attribute name while the path still selects the property, which is how
    // format parts are written as "DisplayFormat." names.
    const std::vector<const TPropInfo*>& chain = Resolve(object.ClassInfo(), path);
    if (chain.empty())
        return false;
    TPersistent* a = Holder(object, chain);
    TPersistent* b = Holder(reference, chain);
    return a && b && WriteIfDiffers(out, name.empty() ? path : name, *chain.back(), *a, *b);
}

void DiffPaths(std::string& out, std::span<const char* const> paths, TPersistent& object, TPersistent& reference)
{
    for (const char* path : paths)
        DiffPath(out, path, object, reference);
}

void AppendRaw(std::string& out, std::string_view name, std::string_view value)
{
    out.append(1, ' ').append(name).append("=\"").append(value).append(1, '"');
}

// A line of the frame keeps a value of its own only where it differs from
// the frame's, when the frame's was written (setting the frame's sets the
// lines'), else from the twin's line.
void DiffFrameLines(std::string& out, TfrxView& view, TfrxView& twin, const bool frameWritten[3])
{
    for (const char* line : kFrameLines) {
        for (std::size_t k = 0; k < std::size(kLineKinds); ++k) {
            const std::string path = std::string("Frame.") + line + "." + kLineKinds[k];
            // When the frame's value of this kind was not written, the line is compared with the
            // twin's line as usual.
            if (!frameWritten[k]) {
                DiffPath(out, path, view, twin);
                continue;
            }
            const std::vector<const TPropInfo*>& lineChain = Resolve(view.ClassInfo(), path);
            const std::vector<const TPropInfo*>& frameChain =
                Resolve(view.ClassInfo(), std::string("Frame.") + kLineKinds[k]);
            if (lineChain.empty() || frameChain.empty())
                continue;
            const TPropInfo& lineProp = *lineChain.back();
            const TPropInfo& frameProp = *frameChain.back();
            TPersistent& lineObject = *Holder(view, lineChain);
            TPersistent& frame = *Holder(view, frameChain);
            // The line is compared with the view's own frame, not with the twin: with the frame
            // colour written as red, a red left line writes nothing and a blue top line is written
            // even if the twin's top line is blue too.
            const bool differs =
                lineProp.IsOrdinal()
                    ? lineProp.GetOrdinal(lineObject) != frameProp.GetOrdinal(frame)
                    : std::fabs(lineProp.GetFloat(lineObject) - frameProp.GetFloat(frame)) >= kTolerance;
            if (differs)
                AppendRaw(out, path,
                          lineProp.IsOrdinal() ? std::to_string(lineProp.GetOrdinal(lineObject))
                                               : FloatToText(lineProp.GetFloat(lineObject)));
        }
    }
}

// The fill's values against the twin's fill, or against a fresh fill of the
// kind when the kind changed (reading FillType starts from one).
void DiffFill(std::string& out, TfrxView& view, TfrxView& twin)
{
    if (!view.ClassInfo().FindProperty("FillType"))
        return;
    // When the kind is the same, each fill property is compared with the twin's fill; when it
    // changed, FillType is written first and the properties are compared with a default fill of
    // the new kind.
    const bool sameKind = view.FillType() == twin.FillType();
    if (!sameKind)
        AppendRaw(out, "FillType", std::to_string(view.FillType()));
    std::unique_ptr<TfrxCustomFill> fresh = sameKind ? nullptr : CreateFill(view.FillType());
    TfrxCustomFill& reference = sameKind ? twin.Fill() : *fresh;
    for (const TPropInfo& prop : view.Fill().ClassInfo().Properties())
        WriteIfDiffers(out, "Fill." + prop.Name(), prop, view.Fill(), reference);
}

void ViewDifference(std::string& out, TfrxView& view, TfrxView& twin)
{
    DiffPath(out, "Align", view, twin);
    bool frameWritten[3] = {};
    for (const char* path : kViewFrame) {
        const bool written = DiffPath(out, path, view, twin);
        // Records for Frame.Color, Frame.Style and Frame.Width whether each was written, at the
        // index of that kind in kLineKinds.
        for (std::size_t k = 0; k < std::size(kLineKinds); ++k)
            if (std::string_view(path) == std::string("Frame.") + kLineKinds[k])
                frameWritten[k] = written;
    }
    // Runs after the frame values, so frameWritten is complete when the lines are compared.
    DiffFrameLines(out, view, twin, frameWritten);
    DiffPaths(out, kViewMiddle, view, twin);
    DiffFill(out, view, twin);
    DiffPaths(out, kViewHyperlink, view, twin);
}

std::u16string MemoText(const TfrxCustomMemoView& memo)
{
    std::u16string text = memo.Text();
    // Only one trailing CRLF is removed: text ending in two line breaks keeps the first.
    if (text.ends_with(kLineBreak))
        text.resize(text.size() - kLineBreak.size());
    return text;
}

void MemoDifference(std::string& out, TfrxCustomMemoView& memo, TfrxCustomMemoView& twin)
{
    DiffPaths(out, kMemoBeforeText, memo, twin);
    // The text is written under "u" every time, whether or not it differs from the twin's.
    AppendRaw(out, "u", EncodeXMLText(Utf16ToUtf8(MemoText(memo))));
    DiffPaths(out, kMemoAfterText, memo, twin);
    // Format parts are written only when the memo has exactly one format; a twin without formats
    // is compared with a default TfrxFormat.
    if (memo.Formats.Count() == 1) {
        TfrxFormat none;
        TfrxFormat& reference = twin.Formats.Count() > 0 ? twin.Formats[0] : none;
        for (const char* part : kFormatParts)
            DiffPath(out, part, memo.Formats[0], reference, std::string("DisplayFormat.") + part);
    }
    if (memo.FirstParaBreak)
        AppendRaw(out, "FirstParaBreak", "1");
    if (memo.LastParaBreak)
        AppendRaw(out, "LastParaBreak", "1");
    // Moves the flags on: the memo's next difference starts with FirstParaBreak set to this call's
    // LastParaBreak, and LastParaBreak cleared.
    memo.FirstParaBreak = memo.LastParaBreak;
    memo.LastParaBreak = false;
}

// Left, top, width and height go by their short names.
void DiffGeometry(std::string& out, TfrxReportComponent& object, TfrxReportComponent& twin)
{
    const auto geometry = [&](std::string_view name, long double v, long double t, bool always) {
        // Top is always written for bands; every other value only when it differs by at least
        // kTolerance.
        if (always || std::fabs(v - t) >= kTolerance)
            AppendRaw(out, name, FloatToText(v));
    };
    const auto* memo = dynamic_cast<const TfrxCustomMemoView*>(&object);
    geometry("l", object.Left(), twin.Left(), false);
    geometry("t", object.Top(), twin.Top(), dynamic_cast<const TfrxBand*>(&object) != nullptr);
    // An auto-width memo never writes its width, even when it differs.
    if (!(memo && memo->AutoWidth))
        geometry("w", object.Width(), twin.Width(), false);
    geometry("h", object.Height(), twin.Height(), false);
}

} // namespace

std::string BaseDifference(TfrxReportComponent& object, TfrxReportComponent& twin)
{
    std::string out;
    DiffGeometry(out, object, twin);
    DiffPath(out, "Visible", object, twin);
    // Font parts are compared only for objects with their own font; ParentFont itself is compared
    // either way.
    if (!object.ParentFont())
        DiffPaths(out, kFontParts, object, twin);
    DiffPath(out, "ParentFont", object, twin);
    DiffPath(out, "Tag", object, twin);
    return out;
}

std::string PlacedDifference(TfrxReportComponent& object, TfrxReportComponent& twin, TfrxXMLSerializer& serializer)
{
    // Objects flagged cfPlainView get the serializer's attributes against the twin, followed by
    // the base difference.
    if (object.ComponentFlags().Has(cfPlainView))
        return serializer.ObjectToAttributes(object, {}, &twin) + BaseDifference(object, twin);
    std::string out = BaseDifference(object, twin);
    auto* view = dynamic_cast<TfrxView*>(&object);
    auto* twinView = dynamic_cast<TfrxView*>(&twin);
    // View groups are written only when both are views of the same class; this check also makes
    // the twin a memo whenever the object is one, as the cast below requires.
    if (!view || !twinView || &object.ClassInfo() != &twin.ClassInfo())
        return out;
    ViewDifference(out, *view, *twinView);
    if (dynamic_cast<TfrxShapeView*>(view))
        DiffPaths(out, kShape, object, twin);
    if (dynamic_cast<TfrxPictureView*>(view))
        DiffPaths(out, kPicture, object, twin);
    if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(view))
        MemoDifference(out, *memo, static_cast<TfrxCustomMemoView&>(twin));
    return out;
}

std::string WholeAttributes(TfrxReportComponent& object, TfrxXMLSerializer& serializer)
{
    std::string out = serializer.ObjectToAttributes(object);
    // A null band also gets its left and top written explicitly after the serializer's attributes.
    if (dynamic_cast<const TfrxNullBand*>(&object)) {
        AppendRaw(out, "l", FloatToText(object.Left()));
        AppendRaw(out, "t", FloatToText(object.Top()));
    }
    return out;
}

} // namespace orv
