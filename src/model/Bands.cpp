/*
 * Builds the class descriptions of the band types declared in Bands.h, each once, on the first
 * call to its StaticClass, and kept in a function-local static. Each description names its
 * parent's description, so a kind declares only what it adds to that chain. TfrxBand describes the
 * geometry, fill, font and event strings that all bands share. The optional settings stored on
 * TfrxBand are not described there; each kind lists its own subset through AddBandSettings, at the
 * point in its property list where that kind places them. Concrete kinds go through MakeBand,
 * which also marks them creatable.
 */
#include "model/Bands.h"

#include "model/ComponentProperties.h"
#include "model/FillProperties.h"

#include <initializer_list>
#include <string_view>

namespace orv {

namespace {

// The settings that live on TfrxBand and that each kind publishes in the
// order of its own list.
template <class C>
void AddBandSetting(TClassBuilder<C>& b, std::string_view name)
{
    using B = TfrxBand;
    // Child and OutlineText are not flags, so they are matched by name before the table of
    // booleans is searched.
    if (name == "Child") {
        b.Reference("Child", &B::Child);
        return;
    }
    if (name == "OutlineText") {
        b.String("OutlineText", &B::OutlineText);
        return;
    }
    // Pairs a setting name with the boolean member of TfrxBand that holds it, so the seven flags
    // share one code path.
    struct Flag {
        std::string_view Name;
        bool B::*Field;
    };
    static constexpr Flag Flags[] = {
        {"AllowSplit", &B::AllowSplit},
        {"KeepChild", &B::KeepChild},
        {"KeepTogether", &B::KeepTogether},
        {"PrintChildIfInvisible", &B::PrintChildIfInvisible},
        {"ReprintOnNewPage", &B::ReprintOnNewPage},
        {"StartNewPage", &B::StartNewPage},
        {"Stretched", &B::Stretched},
    };
    // A linear search over seven entries. A name that matches neither the two special cases nor
    // any entry adds nothing and raises no error. For example, "Stretched" matches the last entry
    // and adds a boolean defaulting to false.
    for (const Flag& f : Flags)
        if (f.Name == name)
            b.Boolean(std::string(f.Name), f.Field).WithDefault(false);
}

// Settings are added in the order given, so a kind can split its list over several calls and
// interleave its own properties between them.
template <class C>
void AddBandSettings(TClassBuilder<C>& b, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names)
        AddBandSetting(b, name);
}

// The settings of report titles, summaries and child bands.
template <class C>
void AddTitleSettings(TClassBuilder<C>& b)
{
    // Title, summary and child bands all publish these six settings; they leave out KeepTogether,
    // OutlineText and ReprintOnNewPage.
    AddBandSettings(b, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "StartNewPage", "Stretched"});
}

// The fill lambda is copied into the builder callback. Creatable is called after the kind's own
// properties. TfrxBand and TfrxDataBand are built with MakeClass directly, so they are not marked
// creatable here.
template <class C, class F>
std::unique_ptr<TClassInfo> MakeBand(const char* name, const TClassInfo& parent, F fill)
{
    return MakeClass<C>(name, &parent, [fill](auto& b) {
        fill(b);
        b.Creatable();
    });
}

} // namespace

const TClassInfo& TfrxFillGaps::StaticClass()
{
    // Four integer gaps under TPersistent, declared without the explicit defaults that the boolean
    // settings use.
    static const auto info = MakeClass<TfrxFillGaps>("TfrxFillGaps", &TPersistent::StaticClass(), [](auto& b) {
        b.Integer("Top", &TfrxFillGaps::Top);
        b.Integer("Left", &TfrxFillGaps::Left);
        b.Integer("Bottom", &TfrxFillGaps::Bottom);
        b.Integer("Right", &TfrxFillGaps::Right);
    });
    return *info;
}

const TClassInfo& TfrxBand::StaticClass()
{
    // Width, height and position are declared with the inherited TfrxComponent setters. A value
    // written through them is therefore ignored when the matching design-mode restriction is set.
    static const auto info = MakeClass<TfrxBand>("TfrxBand", &TfrxReportComponent::StaticClass(), [](auto& b) {
        AddFillTypeProperty(b, &TfrxBand::FillSlot);
        AddFillProperty(b, &TfrxBand::FillSlot);
        // FillGap is exposed as a nested object; the getter returns the address of the band's own
        // member, so edits go straight into the band.
        b.Object("FillGap", &TfrxFillGaps::StaticClass, [](TfrxBand& band) { return &band.FillGap; });
        AddFontProperty(b);
        b.Extended("Height", &TfrxBand::Height, &TfrxBand::SetHeight);
        b.Extended("Left", &TfrxBand::Left, &TfrxBand::SetLeft);
        b.Extended("Top", &TfrxBand::Top, &TfrxBand::SetTop);
        b.Extended("Width", &TfrxBand::Width, &TfrxBand::SetWidth);
        AddParentFontProperty(b);
        AddRestrictionsProperty(b);
        b.Boolean("Vertical", &TfrxBand::Vertical).WithDefault(false);
        AddVisibleProperty(b);
        b.String("OnAfterCalcHeight", &TfrxBand::OnAfterCalcHeight);
        b.String("OnAfterPrint", &TfrxBand::OnAfterPrint);
        b.String("OnBeforePrint", &TfrxBand::OnBeforePrint);
    });
    return *info;
}

const TClassInfo& TfrxDataBand::StaticClass()
{
    static const auto info = MakeClass<TfrxDataBand>("TfrxDataBand", &TfrxBand::StaticClass(), [](auto& b) {
        using D = TfrxDataBand;
        // The shared settings are added in several calls so that they fall between the data band's
        // own properties in one combined list.
        AddBandSettings(b, {"AllowSplit", "Child"});
        b.Integer("Columns", &D::Columns).WithDefault(0);
        b.Extended("ColumnWidth", &D::ColumnWidth);
        b.Extended("ColumnGap", &D::ColumnGap);
        // DataSet and DataSetName are two views of the same private binding, FDataSet; each getter
        // and setter goes through it.
        b.Reference("DataSet", &TfrxDataSet::StaticClass, &D::DataSet, &D::SetDataSet);
        b.String("DataSetName", &D::DataSetName, &D::SetDataSetName);
        b.Boolean("FooterAfterEach", &D::FooterAfterEach).WithDefault(false);
        b.String("Filter", &D::Filter);
        AddBandSettings(b, {"KeepChild"});
        b.Boolean("KeepFooter", &D::KeepFooter).WithDefault(false);
        b.Boolean("KeepHeader", &D::KeepHeader).WithDefault(false);
        AddBandSettings(b, {"KeepTogether", "OutlineText", "PrintChildIfInvisible"});
        b.Boolean("PrintIfDetailEmpty", &D::PrintIfDetailEmpty).WithDefault(false);
        b.Integer("RowCount", &D::RowCount);
        AddBandSettings(b, {"StartNewPage", "Stretched"});
        b.String("OnMasterDetail", &D::OnMasterDetail);
    });
    return *info;
}

const TClassInfo& TfrxMasterData::StaticClass()
{
    // The master, detail and subdetail bands and the three numbered data bands add no properties.
    // They differ from TfrxDataBand only in class name and in being creatable.
    static const auto info = MakeBand<TfrxMasterData>("TfrxMasterData", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxDetailData::StaticClass()
{
    static const auto info = MakeBand<TfrxDetailData>("TfrxDetailData", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxSubdetailData::StaticClass()
{
    static const auto info =
        MakeBand<TfrxSubdetailData>("TfrxSubdetailData", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxDataBand4::StaticClass()
{
    static const auto info = MakeBand<TfrxDataBand4>("TfrxDataBand4", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxDataBand5::StaticClass()
{
    static const auto info = MakeBand<TfrxDataBand5>("TfrxDataBand5", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxDataBand6::StaticClass()
{
    static const auto info = MakeBand<TfrxDataBand6>("TfrxDataBand6", TfrxDataBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxHeader::StaticClass()
{
    static const auto info = MakeBand<TfrxHeader>("TfrxHeader", TfrxBand::StaticClass(), [](auto& b) {
        // Only the header, among the header and footer pair, publishes ReprintOnNewPage.
        AddBandSettings(b, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "ReprintOnNewPage",
                            "StartNewPage", "Stretched"});
    });
    return *info;
}

const TClassInfo& TfrxFooter::StaticClass()
{
    static const auto info = MakeBand<TfrxFooter>("TfrxFooter", TfrxBand::StaticClass(), [](auto& b) {
        AddBandSettings(b, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "Stretched"});
    });
    return *info;
}

const TClassInfo& TfrxColumnHeader::StaticClass()
{
    static const auto info = MakeBand<TfrxColumnHeader>("TfrxColumnHeader", TfrxBand::StaticClass(), [](auto& b) {
        AddBandSettings(b, {"Child", "Stretched"});
    });
    return *info;
}

const TClassInfo& TfrxColumnFooter::StaticClass()
{
    // The column footer publishes none of the shared settings, only what TfrxBand describes.
    static const auto info = MakeBand<TfrxColumnFooter>("TfrxColumnFooter", TfrxBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxReportTitle::StaticClass()
{
    static const auto info =
        MakeBand<TfrxReportTitle>("TfrxReportTitle", TfrxBand::StaticClass(), [](auto& b) { AddTitleSettings(b); });
    return *info;
}

const TClassInfo& TfrxReportSummary::StaticClass()
{
    static const auto info =
        MakeBand<TfrxReportSummary>("TfrxReportSummary", TfrxBand::StaticClass(), [](auto& b) { AddTitleSettings(b); });
    return *info;
}

const TClassInfo& TfrxChild::StaticClass()
{
    static const auto info =
        MakeBand<TfrxChild>("TfrxChild", TfrxBand::StaticClass(), [](auto& b) { AddTitleSettings(b); });
    return *info;
}

const TClassInfo& TfrxNullBand::StaticClass()
{
    static const auto info = MakeBand<TfrxNullBand>("TfrxNullBand", TfrxBand::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxPageHeader::StaticClass()
{
    static const auto info = MakeBand<TfrxPageHeader>("TfrxPageHeader", TfrxBand::StaticClass(), [](auto& b) {
        AddBandSettings(b, {"Child", "PrintChildIfInvisible"});
        // PrintOnFirstPage is declared with default true, matching the field's initial value, and
        // sits between PrintChildIfInvisible and Stretched.
        b.Boolean("PrintOnFirstPage", &TfrxPageHeader::PrintOnFirstPage).WithDefault(true);
        AddBandSettings(b, {"Stretched"});
    });
    return *info;
}

const TClassInfo& TfrxPageFooter::StaticClass()
{
    static const auto info = MakeBand<TfrxPageFooter>("TfrxPageFooter", TfrxBand::StaticClass(), [](auto& b) {
        // The page footer publishes none of the shared settings; both of its own flags default to
        // true.
        b.Boolean("PrintOnFirstPage", &TfrxPageFooter::PrintOnFirstPage).WithDefault(true);
        b.Boolean("PrintOnLastPage", &TfrxPageFooter::PrintOnLastPage).WithDefault(true);
    });
    return *info;
}

const TClassInfo& TfrxGroupHeader::StaticClass()
{
    static const auto info = MakeBand<TfrxGroupHeader>("TfrxGroupHeader", TfrxBand::StaticClass(), [](auto& b) {
        using G = TfrxGroupHeader;
        AddBandSettings(b, {"AllowSplit", "Child"});
        b.String("Condition", &G::Condition);
        b.Boolean("DrillDown", &G::DrillDown).WithDefault(false);
        b.Boolean("ExpandDrillDown", &G::ExpandDrillDown).WithDefault(false);
        // The order of this call is kept as written: ReprintOnNewPage comes before OutlineText.
        AddBandSettings(b, {"KeepChild", "KeepTogether", "ReprintOnNewPage", "OutlineText", "PrintChildIfInvisible"});
        b.Boolean("ResetPageNumbers", &G::ResetPageNumbers).WithDefault(false);
        b.Boolean("ShowFooterIfDrillDown", &G::ShowFooterIfDrillDown).WithDefault(false);
        b.Boolean("ShowChildIfDrillDown", &G::ShowChildIfDrillDown).WithDefault(false);
        AddBandSettings(b, {"StartNewPage", "Stretched"});
        b.String("DrillName", &G::DrillName);
    });
    return *info;
}

const TClassInfo& TfrxGroupFooter::StaticClass()
{
    static const auto info = MakeBand<TfrxGroupFooter>("TfrxGroupFooter", TfrxBand::StaticClass(), [](auto& b) {
        AddBandSettings(b, {"AllowSplit", "Child"});
        // HideIfSingleDataRecord sits between Child and KeepChild in the group footer's list.
        b.Boolean("HideIfSingleDataRecord", &TfrxGroupFooter::HideIfSingleDataRecord).WithDefault(false);
        AddBandSettings(b, {"KeepChild", "PrintChildIfInvisible", "Stretched"});
    });
    return *info;
}

const TClassInfo& TfrxOverlay::StaticClass()
{
    static const auto info = MakeBand<TfrxOverlay>("TfrxOverlay", TfrxBand::StaticClass(), [](auto& b) {
        // The overlay adds a single flag and none of the shared settings.
        b.Boolean("PrintOnTop", &TfrxOverlay::PrintOnTop).WithDefault(false);
    });
    return *info;
}

} // namespace orv
