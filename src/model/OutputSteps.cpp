// The design state that bands and views save before a run fills them and
// restore after the output, so that every record starts from the template.
#include "model/Component.h"

#include "model/Report.h"
#include "model/ReportScript.h"
#include "model/Views.h"

namespace orv {

void TfrxReportComponent::BeforeOutput()
{
    DesignRect = {Left(), Top(), Width(), Height()};
}

void TfrxReportComponent::AfterOutput()
{
    SetBounds(DesignRect.Left, DesignRect.Top, DesignRect.Width, DesignRect.Height);
}

void TfrxView::BeforeOutput()
{
    TfrxReportComponent::BeforeOutput();
    FSavedTagStr = TagStr;
    FSavedHyperlinkValue = Hyperlink.Value;
    if (TfrxReport* report = OwnerReport())
        report->Script().SelfVariable().value = Value(static_cast<TObject*>(this));
}

void TfrxView::AfterOutput()
{
    TfrxReportComponent::AfterOutput();
    TagStr = FSavedTagStr;
    Hyperlink.Value = FSavedHyperlinkValue;
}

void TfrxCustomMemoView::BeforeOutput()
{
    TfrxView::BeforeOutput();
    if (!IsDataField())
        SavedText = Text();
}

void TfrxCustomMemoView::AfterOutput()
{
    TfrxView::AfterOutput();
    if (!IsDataField())
        SetText(SavedText);
    RestoreAppearance();
}

void TfrxCustomMemoView::RestoreAppearance()
{
    TfrxSavedAppearance& saved = SavedAppearance;
    if (!saved.Applied)
        return;
    FillSlot.Assign(saved.Fill);
    SetFont(saved.Font);
    if (saved.ParentFont)
        SetParentFont(true);
    Frame.Assign(saved.Frame);
    Visible = saved.Visible;
    saved.Applied = false;
}

} // namespace orv
