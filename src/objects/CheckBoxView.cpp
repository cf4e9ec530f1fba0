/*
 * Describes the check box's stored properties and sets its Checked value during the value step.
 * The constructor makes a new box a fixed square. FetchData runs the base step first, then
 * overwrites Checked from the bound field, or from Expression only when no field is bound.
 */
#include "objects/CheckBoxView.h"

#include "model/DataSet.h"
#include "model/Report.h"
#include "model/Units.h"
#include "model/ViewProperties.h"

namespace orv {

namespace {

// A new check box is 5 mm square.
constexpr long double kSide = 5 * fr01cm;

const TEnumInfo& CheckStyleEnum()
{
    static const TEnumInfo info("TfrxCheckStyle", {"csCross", "csCheck", "csLineCross", "csPlus"});
    return info;
}

const TEnumInfo& UncheckStyleEnum()
{
    static const TEnumInfo info("TfrxUncheckStyle", {"usEmpty", "usCross", "usLineCross", "usMinus"});
    return info;
}

} // namespace

TfrxCheckBoxView::TfrxCheckBoxView(TComponent* AOwner) : TfrxView(AOwner)
{
    SetWidth(kSide);
    SetHeight(kSide);
}

const TClassInfo& TfrxCheckBoxView::StaticClass()
{
    static const auto info = MakeClass<TfrxCheckBoxView>("TfrxCheckBoxView", &TfrxView::StaticClass(), [](auto& b) {
        using V = TfrxCheckBoxView;
        AddBrushStyleProperty(b, &V::FillSlot);
        b.Color("CheckColor", &V::CheckColor);
        // These defaults agree with the header's initial values: Checked true, UncheckStyle
        // usEmpty.
        b.Boolean("Checked", &V::Checked).WithDefault(true);
        b.Enum("CheckStyle", CheckStyleEnum(), &V::CheckStyle);
        AddFillColorProperty(b, &V::FillSlot);
        b.Integer("Cursor", &V::Cursor).WithDefault(0);
        AddDataFieldProperty(b);
        AddDataSetProperties(b);
        b.String("Expression", &V::Expression);
        AddFrameProperty(b);
        b.String("TagStr", &V::TagStr);
        b.Enum("UncheckStyle", UncheckStyleEnum(), &V::UncheckStyle).WithDefault(usEmpty);
        b.String("URL", &V::URL).Never();
        b.Creatable();
    });
    return *info;
}

void TfrxCheckBoxView::FetchData()
{
    TfrxView::FetchData();
    if (DataSet() && !DataField.empty()) {
        const orv::Value value = DataSet()->Value(DataField);
        // A Null field value yields false without going through VarToBool.
        Checked = !value.IsNull() && VarToBool(value);
    } else if (!Expression.empty()) {
        // Without an owner report the expression is not evaluated, and Checked keeps its current
        // value.
        if (TfrxReport* report = OwnerReport())
            Checked = VarToBool(report->Calc(Expression));
    }
}

} // namespace orv
