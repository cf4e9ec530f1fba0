/*
 * Passes the class info of each model class that a template may name to RegisterClass. The list
 * includes TfrxFrame, TfrxHighlight and TfrxStyleItem, which are not views or bands. Abstract
 * bases are left out on purpose.
 */
#include "core/PropertyRegistry.h"
#include "model/Bands.h"
#include "model/Highlight.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Styles.h"
#include "model/Views.h"

namespace orv {

// The classes that templates of the model itself can name. Bases such as
// TfrxView, TfrxBand and TfrxDataBand, and the dataset classes, stay out.
void RegisterModelClasses()
{
    // Each StaticClass call builds its class info on first use. Because the whole array is filled
    // before the loop, all 34 infos exist before the first one is registered.
    const TClassInfo* classes[] = {
        &TfrxChild::StaticClass(),          &TfrxColumnFooter::StaticClass(),  &TfrxColumnHeader::StaticClass(),
        &TfrxCustomMemoView::StaticClass(), &TfrxMasterData::StaticClass(),    &TfrxDetailData::StaticClass(),
        &TfrxSubdetailData::StaticClass(),  &TfrxDataBand4::StaticClass(),     &TfrxDataBand5::StaticClass(),
        &TfrxDataBand6::StaticClass(),      &TfrxDialogPage::StaticClass(),    &TfrxFooter::StaticClass(),
        &TfrxFrame::StaticClass(),          &TfrxGroupFooter::StaticClass(),   &TfrxGroupHeader::StaticClass(),
        &TfrxHeader::StaticClass(),         &TfrxHighlight::StaticClass(),     &TfrxLineView::StaticClass(),
        &TfrxMemoView::StaticClass(),       &TfrxOverlay::StaticClass(),       &TfrxPageFooter::StaticClass(),
        &TfrxPageHeader::StaticClass(),     &TfrxPictureView::StaticClass(),   &TfrxReport::StaticClass(),
        &TfrxReportPage::StaticClass(),     &TfrxReportSummary::StaticClass(), &TfrxReportTitle::StaticClass(),
        &TfrxShapeView::StaticClass(),      &TfrxSubreport::StaticClass(),     &TfrxSysMemoView::StaticClass(),
        &TfrxStyleItem::StaticClass(),      &TfrxNullBand::StaticClass(),      &TfrxCustomLineView::StaticClass(),
        &TfrxDataPage::StaticClass(),
    };
    // The classes are registered in array order. Adding a class to the model means adding its
    // entry to this array.
    for (const TClassInfo* cls : classes)
        RegisterClass(*cls);
}

} // namespace orv
