/*
 * Checks the property and class registry that templates are read and written through: each class's
 * initial values, declared defaults and per-object stored rules, the order properties are written
 * in, which settings each band kind publishes, text and evaluator value conversion, and lookup and
 * creation of classes by name. PathProp resolves a dotted path by finding each segment on the
 * current object's class and stepping into the nested object. PropText and SetPropText build on
 * it, so cases can address nested settings such as Font.Name from the root component. Components
 * come from CreateComponent, the way a template loader makes them, and each case owns a fresh one.
 */
#include "core/PropertyRegistry.h"

#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace orv {
namespace {

// Walks a dotted property path ("Font.Name") through nested objects.
const TPropInfo& PathProp(TPersistent*& obj, std::string_view path)
{
    // Each pass takes the segment before the first dot. On the last segment dot is npos, so
    // substr(0, npos) takes the whole rest and that property is returned. For "Font.Name" the
    // first pass finds Font, steps obj into the font object and leaves "Name" to walk.
    for (;;) {
        const auto dot = path.find('.');
        const TPropInfo* prop = obj->ClassInfo().FindProperty(path.substr(0, dot));
        // The message carries the path still left to walk, so a typo in a case shows where the
        // walk stopped.
        if (!prop)
            throw Exception("no property " + std::string(path));
        if (dot == std::string_view::npos)
            return *prop;
        // obj is a reference to the caller's pointer. After the walk it points at the object that
        // owns the returned property, which is the object GetText or SetText must be given.
        obj = prop->GetObject(*obj);
        path.remove_prefix(dot + 1);
    }
}

std::string PropText(TPersistent& root, std::string_view path)
{
    // Only this local pointer is moved by PathProp, so root stays as the caller passed it.
    TPersistent* obj = &root;
    const TPropInfo& prop = PathProp(obj, path);
    return prop.GetText(*obj);
}

// Applies a property's text form the way a template attribute is applied. Conversion failures
// surface as Exception, which the bad-values test relies on.
void SetPropText(TPersistent& root, std::string_view path, std::string_view text)
{
    TPersistent* obj = &root;
    const TPropInfo& prop = PathProp(obj, path);
    prop.SetText(*obj, text);
}

// A component of the class, made the way templates make them.
std::unique_ptr<TComponent> Make(std::string_view className)
{
    // The nullptr owner gives a standalone component. The unique_ptr frees it at the end of each
    // loop pass, so no case sees another's object.
    return std::unique_ptr<TComponent>(CreateComponent(className, nullptr));
}

// One expected initial value: the class name as registered, a dotted property path, and the exact
// text PropText must return.
struct DefaultCase {
    const char* ClassName;
    const char* Path;
    const char* Text;
};

// Text forms come from each property's own GetText. Enums read as their identifiers (poPortrait,
// haLeft), booleans as True or False, and settings of nested objects through paths such as
// Fill.BackColor.
TEST(PropertyRegistry, InitialValuesOfEachClass)
{
    const DefaultCase cases[] = {
        {"TfrxReportPage", "PaperWidth", "210"},
        {"TfrxReportPage", "PaperHeight", "297"},
        {"TfrxReportPage", "PaperSize", "9"},
        {"TfrxReportPage", "Orientation", "poPortrait"},
        {"TfrxReportPage", "LeftMargin", "0"},
        {"TfrxReportPage", "Bin", "7"},
        {"TfrxReportPage", "PrintIfEmpty", "True"},
        {"TfrxReportPage", "TitleBeforeHeader", "True"},
        {"TfrxReportPage", "PageCount", "1"},
        {"TfrxReportPage", "Color", "536870911"},
        {"TfrxDataPage", "Width", "1000"},
        {"TfrxDataPage", "Height", "1000"},
        {"TfrxMemoView", "AllowExpressions", "True"},
        {"TfrxMemoView", "Clipped", "True"},
        {"TfrxMemoView", "ExpressionDelimiters", "[,]"},
        {"TfrxMemoView", "GapX", "2"},
        {"TfrxMemoView", "GapY", "1"},
        {"TfrxMemoView", "HAlign", "haLeft"},
        {"TfrxMemoView", "VAlign", "vaTop"},
        {"TfrxMemoView", "LineSpacing", "2"},
        {"TfrxMemoView", "WordWrap", "True"},
        {"TfrxMemoView", "Wysiwyg", "True"},
        {"TfrxMemoView", "ParentFont", "True"},
        {"TfrxMemoView", "ShiftMode", "smAlways"},
        {"TfrxMemoView", "StretchMode", "smDontStretch"},
        {"TfrxMemoView", "Visibility", "7"},
        {"TfrxMemoView", "Color", "536870911"},
        {"TfrxMemoView", "FillType", "ftBrush"},
        {"TfrxMemoView", "Fill.BackColor", "536870911"},
        {"TfrxMemoView", "Frame.Typ", "0"},
        {"TfrxMemoView", "Frame.Width", "1"},
        {"TfrxMemoView", "Frame.ShadowWidth", "4"},
        {"TfrxMemoView", "Font.Name", "Arial"},
        {"TfrxMemoView", "Font.Size", "10"},
        {"TfrxMemoView", "Font.Height", "-13"},
        {"TfrxMemoView", "Font.Color", "0"},
        {"TfrxMemoView", "Font.Charset", "1"},
        {"TfrxMemoView", "Font.Style", "0"},
        {"TfrxMemoView", "Hyperlink.ValuesSeparator", ";"},
        {"TfrxSysMemoView", "WordWrap", "True"},
        {"TfrxLineView", "Color", "0"},
        {"TfrxLineView", "ArrowWidth", "5"},
        {"TfrxLineView", "ArrowLength", "20"},
        {"TfrxPictureView", "KeepAspectRatio", "True"},
        {"TfrxPictureView", "Stretched", "True"},
        {"TfrxPictureView", "TransparentColor", "16777215"},
        {"TfrxShapeView", "Shape", "skRectangle"},
        {"TfrxSubreport", "PrintOnParent", "False"},
        {"TfrxPageHeader", "PrintOnFirstPage", "True"},
        {"TfrxPageFooter", "PrintOnLastPage", "True"},
        {"TfrxMasterData", "RowCount", "0"},
        {"TfrxMasterData", "FillGap.Top", "0"},
        {"TfrxGroupHeader", "Condition", ""},
        {"TfrxReport", "Version", "5.1.12"},
        {"TfrxReport", "ShowProgress", "True"},
        {"TfrxReport", "StoreInDFM", "True"},
        {"TfrxReport", "IniFile", "\\Software\\Reports"},
        {"TfrxReport", "ScriptLanguage", "PascalScript"},
        {"TfrxReport", "ScriptText", "begin\r\n\r\nend.\r\n"},
        {"TfrxReport", "EngineOptions.ConvertNulls", "True"},
        {"TfrxReport", "EngineOptions.MaxMemSize", "10"},
        {"TfrxReport", "EngineOptions.NewSilentMode", "simMessageBoxes"},
        {"TfrxReport", "EngineOptions.SilentMode", "False"},
        {"TfrxReport", "PreviewOptions.Buttons", "4095"},
        {"TfrxReport", "PreviewOptions.Zoom", "1"},
        {"TfrxReport", "PreviewOptions.OutlineWidth", "120"},
        {"TfrxReport", "PrintOptions.Printer", "Por defecto"},
        {"TfrxReport", "PrintOptions.Copies", "1"},
        {"TfrxReport", "PrintOptions.Collate", "True"},
    };
    // A new component for every case keeps one case's reads from depending on another. The
    // streamed text names the failing class and path.
    for (const DefaultCase& c : cases) {
        auto obj = Make(c.ClassName);
        EXPECT_EQ(PropText(*obj, c.Path), c.Text) << c.ClassName << "." << c.Path;
    }
}

// Default is the declared default, if any, and IsStored is the per-object rule for whether the
// property is written. Together they decide whether a template gets the attribute.
TEST(PropertyRegistry, DeclaredDefaultsDecideWhatIsWritten)
{
    struct Case {
        const char* ClassName;
        const char* Prop;
        std::optional<std::int64_t> Default;
        bool Stored; // the property's own rule on a new object
    };
    // An enum default is held as its integer (haLeft) and a boolean default as 1. nullopt means no
    // declared default, so IsStored alone decides. Line Color shows the initial value and the
    // declared default can differ: a new line starts at 0 but declares clTransparent, so it is
    // stored.
    const Case cases[] = {
        {"TfrxMemoView", "HAlign", haLeft, true},
        {"TfrxMemoView", "WordWrap", 1, true},
        {"TfrxMemoView", "GapX", std::nullopt, false},  // written when not 2
        {"TfrxMemoView", "Font", std::nullopt, false},  // shares the parent's font
        {"TfrxMemoView", "Color", std::nullopt, false}, // never: the fill carries it
        {"TfrxMemoView", "DisplayFormat", std::nullopt, false},
        {"TfrxMemoView", "Name", std::nullopt, false},      // written apart from the attributes
        {"TfrxLineView", "Color", clTransparent, true},     // initial 0, default transparent
        {"TfrxLineView", "ArrowStart", std::nullopt, true}, // no default: always written
        {"TfrxPictureView", "ImageIndex", std::nullopt, false},
        {"TfrxPictureView", "Picture", std::nullopt, true},
        {"TfrxMasterData", "FillType", std::nullopt, true},
        {"TfrxReportPage", "PaperSize", std::nullopt, true},
        {"TfrxReportPage", "Bin", 7, true},
    };
    // ASSERT ends the test on a missing property, so prop is never null when Default and IsStored
    // are read.
    for (const Case& c : cases) {
        auto obj = Make(c.ClassName);
        const TPropInfo* prop = obj->ClassInfo().FindProperty(c.Prop);
        ASSERT_NE(prop, nullptr) << c.ClassName << "." << c.Prop;
        EXPECT_EQ(prop->Default(), c.Default) << c.ClassName << "." << c.Prop;
        EXPECT_EQ(prop->IsStored(*obj), c.Stored) << c.ClassName << "." << c.Prop;
    }
}

// A frame line's Color is written only while it differs from the frame's. After SetColor(255),
// TopLine holds 255 and is not stored; once set to 0 it differs and is stored.
TEST(PropertyRegistry, FrameLinesAreWrittenOnlyWhereTheyDifferFromTheFrame)
{
    TfrxFrame frame;
    // The property comes from TfrxFrameLine's own class info rather than through a path, because
    // IsStored is asked of the line object directly.
    const TPropInfo& color = *TfrxFrameLine::StaticClass().FindProperty("Color");
    frame.SetColor(255);
    EXPECT_EQ(frame.TopLine.Color, 255);
    EXPECT_FALSE(color.IsStored(frame.TopLine));
    frame.TopLine.Color = 0;
    EXPECT_TRUE(color.IsStored(frame.TopLine));
}

// Properties() lists base-class properties before the class's own, in writing order. The test pins
// the memo's first eight, some relative positions and its last entry, and the page's first eight.
TEST(PropertyRegistry, PropertiesComeInWritingOrderBaseClassesFirst)
{
    auto names = [](const TClassInfo& cls) {
        std::vector<std::string> out;
        for (const TPropInfo& p : cls.Properties())
            out.push_back(p.Name());
        return out;
    };
    const auto memo = names(TfrxMemoView::StaticClass());
    ASSERT_GE(memo.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(memo.begin(), memo.begin() + 8),
        (std::vector<std::string>{"Name", "Tag", "Description", "Align", "Printable", "ShiftMode", "Left", "Top"}));
    // Gives the index of the first match, or memo.size() when the name is absent. A missing name
    // therefore counts as last and makes the comparisons fail rather than crash.
    auto pos = [&](const char* n) { return std::find(memo.begin(), memo.end(), n) - memo.begin(); };
    EXPECT_LT(pos("Visibility"), pos("StretchMode"));
    EXPECT_LT(pos("StretchMode"), pos("FirstParaBreak"));
    EXPECT_LT(pos("FillType"), pos("Fill"));
    EXPECT_EQ(memo.back(), "VAlign");

    const auto page = names(TfrxReportPage::StaticClass());
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 8),
              (std::vector<std::string>{"Name", "Tag", "Font", "Visible", "Orientation", "PaperWidth", "PaperHeight",
                                        "PaperSize"}));
    // Exactly one MirrorMargins entry, since a duplicate in the writing order would write the
    // attribute twice.
    EXPECT_EQ(std::count(page.begin(), page.end(), "MirrorMargins"), 1);
}

// A setting is published when FindProperty finds it. Related kinds differ: a header has
// ReprintOnNewPage while a master data band does not, and a system memo drops AllowExpressions and
// DataSetName but keeps HAlign.
TEST(PropertyRegistry, EachBandKindPublishesItsOwnSettings)
{
    struct Case {
        const TClassInfo& Class;
        const char* Prop;
        bool Published;
    };
    const Case cases[] = {
        {TfrxMasterData::StaticClass(), "RowCount", true},
        {TfrxMasterData::StaticClass(), "ReprintOnNewPage", false},
        {TfrxHeader::StaticClass(), "ReprintOnNewPage", true},
        {TfrxFooter::StaticClass(), "StartNewPage", false},
        {TfrxGroupHeader::StaticClass(), "Condition", true},
        {TfrxGroupFooter::StaticClass(), "HideIfSingleDataRecord", true},
        {TfrxPageFooter::StaticClass(), "Child", false},
        {TfrxColumnHeader::StaticClass(), "Stretched", true},
        {TfrxColumnFooter::StaticClass(), "Stretched", false},
        {TfrxOverlay::StaticClass(), "PrintOnTop", true},
        {TfrxSysMemoView::StaticClass(), "AllowExpressions", false},
        {TfrxSysMemoView::StaticClass(), "DataSetName", false},
        {TfrxSysMemoView::StaticClass(), "HAlign", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Class.FindProperty(c.Prop) != nullptr, c.Published) << c.Class.Name() << "." << c.Prop;
}

// Text parsing is lenient. Property names match in any case, and enum values match by identifier
// in any case or by number. A comma as decimal separator and spaces inside numbers are accepted,
// and a leading $ reads hexadecimal. Reading back gives the canonical form, with a dot and the
// enum identifier.
TEST(PropertyRegistry, TextFormsReadAsTheTemplateWritesThem)
{
    TfrxMemoView memo(nullptr);
    SetPropText(memo, "Frame.Typ", "15");
    EXPECT_EQ(memo.Frame.Typ, AllFrameSides);
    SetPropText(memo, "Font.Style", "1");
    EXPECT_TRUE(memo.Font().Style().Has(fsBold));
    SetPropText(memo, "halign", "HACENTER");
    EXPECT_EQ(memo.HAlign, haCenter);
    SetPropText(memo, "VAlign", "2");
    EXPECT_EQ(memo.VAlign, vaCenter);
    SetPropText(memo, "Left", "12,5");
    EXPECT_EQ(memo.Left(), 12.5L);
    SetPropText(memo, "Top", " 1 000.25");
    EXPECT_EQ(memo.Top(), 1000.25L);
    SetPropText(memo, "Font.Color", "$FF");
    EXPECT_EQ(memo.Font().Color(), 255);
    EXPECT_EQ(PropText(memo, "Left"), "12.5");
    EXPECT_EQ(PropText(memo, "HAlign"), "haCenter");
}

// A rejected value throws with a message naming the value and the property, which is the last path
// segment, as Typ shows. The old value stays in place. Out-of-range numbers count as invalid
// values, while text that is not a number gets the parse message.
TEST(PropertyRegistry, BadValuesFailClearlyAndKeepThePreviousValue)
{
    struct Case {
        const char* Path;
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"HAlign", "haNowhere", "Invalid value 'haNowhere' for property HAlign"},
        {"HAlign", "7", "Invalid value '7' for property HAlign"},
        {"Frame.Typ", "16", "Invalid value '16' for property Typ"},
        {"Left", "abc", "'abc' is not a valid floating point value"},
        {"Rotation", "9x", "'9x' is not a valid integer value"},
        {"Rotation", "99999999999", "Invalid value '99999999999' for property Rotation"},
        {"WordWrap", "Maybe", "Invalid value 'Maybe' for property WordWrap"},
    };
    for (const Case& c : cases) {
        TfrxMemoView memo(nullptr);
        // Read before the attempt, so the check after the catch proves a failed set changed
        // nothing.
        const std::string before = PropText(memo, c.Path);
        try {
            SetPropText(memo, c.Path, c.Text);
            // Reached only when SetPropText did not throw. The loop still compares the value
            // afterwards.
            ADD_FAILURE() << c.Path << "=" << c.Text << " was accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(PropText(memo, c.Path), before) << c.Path;
    }
}

// SetValue converts evaluator values to the property's type: an identifier string to an enum, a
// double to an integer (90.0 to 90), an int32 to the long double gap, and a string with CR LF to
// memo lines (two here). An object reference needs a named target, so setting FlowTo to the
// unnamed page throws and keeps the previous target.
TEST(PropertyRegistry, ValuesForTheEvaluator)
{
    TfrxReport report(nullptr);
    auto* page = new TfrxReportPage(&report);
    auto* memo = new TfrxMemoView(page);
    const TClassInfo& cls = memo->ClassInfo();
    cls.FindProperty("HAlign")->SetValue(*memo, Value("haRight"));
    EXPECT_EQ(memo->HAlign, haRight);
    cls.FindProperty("Rotation")->SetValue(*memo, Value(90.0));
    EXPECT_EQ(memo->Rotation, 90);
    cls.FindProperty("GapX")->SetValue(*memo, Value(std::int32_t{4}));
    EXPECT_EQ(memo->GapX, 4.0L);
    EXPECT_EQ(cls.FindProperty("WordWrap")->GetValue(*memo), Value(true));
    // A property of class type yields the nested object itself, as the pointer comparison shows.
    EXPECT_EQ(cls.FindProperty("Font")->GetValue(*memo).AsObject(), &memo->Font());
    cls.FindProperty("Memo")->SetValue(*memo, Value(u"a\r\nb"));
    EXPECT_EQ(memo->Memo.Count(), 2u);
    auto* other = new TfrxMemoView(page);
    cls.FindProperty("FlowTo")->SetValue(*memo, Value(static_cast<TObject*>(other)));
    EXPECT_EQ(memo->FlowTo.Get(), other);
    EXPECT_EQ(test::MessageOf([&] { cls.FindProperty("FlowTo")->SetValue(*memo, Value(static_cast<TObject*>(page))); }),
              "Property FlowTo cannot refer to "); // the page has no name
    EXPECT_EQ(memo->FlowTo.Get(), other);
}

// FindClass finds each concrete model class by its exact name, also in another case, since a
// lower-case name gives the same class info. It returns nullptr for the four base names that are
// not registered.
TEST(ClassRegistry, RegistersTheModelClassesByName)
{
    const char* registered[] = {
        "TfrxChild",         "TfrxColumnFooter",  "TfrxColumnHeader",   "TfrxCustomMemoView", "TfrxMasterData",
        "TfrxDetailData",    "TfrxSubdetailData", "TfrxDataBand4",      "TfrxDataBand5",      "TfrxDataBand6",
        "TfrxDialogPage",    "TfrxFooter",        "TfrxFrame",          "TfrxGroupFooter",    "TfrxGroupHeader",
        "TfrxHeader",        "TfrxHighlight",     "TfrxLineView",       "TfrxMemoView",       "TfrxOverlay",
        "TfrxPageFooter",    "TfrxPageHeader",    "TfrxPictureView",    "TfrxReport",         "TfrxReportPage",
        "TfrxReportSummary", "TfrxReportTitle",   "TfrxShapeView",      "TfrxSubreport",      "TfrxSysMemoView",
        "TfrxStyleItem",     "TfrxNullBand",      "TfrxCustomLineView", "TfrxDataPage",
    };
    // The count guards the list itself, so an entry added or dropped here is noticed.
    EXPECT_EQ(std::size(registered), 34u);
    for (const char* name : registered) {
        const TClassInfo* cls = FindClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->Name(), name);
    }
    EXPECT_EQ(FindClass("tfrxmemoview"), &TfrxMemoView::StaticClass());
    for (const char* name : {"TfrxView", "TfrxBand", "TfrxDataBand", "TfrxDataSet"})
        EXPECT_EQ(FindClass(name), nullptr) << name;
}

// CreateComponent throws for an unknown name and for a registered class that cannot be made a
// report component. The delete runs only if creation wrongly succeeds.
TEST(ClassRegistry, UnknownOrAbstractClassesAreClearErrors)
{
    struct Case {
        const char* Name;
        const char* Message;
    };
    const Case cases[] = {
        {"TfrxNoSuchView", "Class TfrxNoSuchView not found"},
        {"TfrxFrame", "Class TfrxFrame cannot be created as a report component"},
        {"TfrxCustomMemoView", "Class TfrxCustomMemoView cannot be created as a report component"},
    };
    for (const Case& c : cases) {
        try {
            delete CreateComponent(c.Name, nullptr);
            ADD_FAILURE() << c.Name;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

// A class outside the model joins by building its class info with MakeClass from a base's info,
// declaring its properties and Creatable, and calling RegisterClass. CreateComponent then parents
// it to the given owner, and it inherits base properties such as Left.
TEST(ClassRegistry, FurtherObjectKindsCanRegisterTheirClasses)
{
    class TfrxTestGauge : public TfrxView {
    public:
        using TfrxView::TfrxView;
        const TClassInfo& ClassInfo() const override { return StaticClass(); }
        static const TClassInfo& StaticClass()
        {
            // The function-local static builds the class info once, on first use, so ClassInfo and
            // RegisterClass refer to the same object.
            static const auto info = MakeClass<TfrxTestGauge>("TfrxTestGauge", &TfrxView::StaticClass(), [](auto& b) {
                // Binds an integer property to the Level field, with a declared default of 0 equal
                // to the field's initial value.
                b.Integer("Level", &TfrxTestGauge::Level).WithDefault(0);
                b.Creatable();
            });
            return *info;
        }
        int Level = 0;
    };
    RegisterClass(TfrxTestGauge::StaticClass());
    TfrxReport report(nullptr);
    auto* page = new TfrxReportPage(&report);
    TComponent* gauge = CreateComponent("TfrxTestGauge", page);
    EXPECT_EQ(dynamic_cast<TfrxComponent*>(gauge)->Parent(), page);
    EXPECT_NE(gauge->ClassInfo().FindProperty("Left"), nullptr);
}

} // namespace
} // namespace orv
