/*
 * Registration functions, one per object kind. Bar code, gradient and check box kinds also
 * register their PDF drawing after the class, while rich, cross and OLE kinds register only the
 * class. RegisterAllObjectKinds calls all seven in a fixed order.
 */
#include "objects/ObjectKinds.h"

#include "core/PropertyRegistry.h"
#include "objects/BarCodeView.h"
#include "objects/BarcodePdf.h"
#include "objects/CheckBoxPdf.h"
#include "objects/CheckBoxView.h"
#include "objects/DMPObjects.h"
#include "objects/GradientDrawing.h"
#include "objects/GradientView.h"
#include "objects/LoadOnlyViews.h"

namespace orv {

void RegisterBarCodeClasses()
{
    RegisterClass(TfrxBarCodeView::StaticClass());
    RegisterBarcodeDrawing();
}

void RegisterRichClasses()
{
    RegisterClass(TfrxRichView::StaticClass());
}

void RegisterGradientClasses()
{
    RegisterClass(TfrxGradientView::StaticClass());
    RegisterGradientDrawing();
}

void RegisterCheckBoxClasses()
{
    RegisterClass(TfrxCheckBoxView::StaticClass());
    RegisterCheckBoxDrawing();
}

void RegisterCrossClasses()
{
    RegisterClass(TfrxCrossView::StaticClass());
}

void RegisterOLEClasses()
{
    RegisterClass(TfrxOLEView::StaticClass());
}

void RegisterDotMatrixClasses()
{
    // The dot-matrix kind registers four classes: page, memo, line and command.
    for (const TClassInfo* cls : {&TfrxDMPPage::StaticClass(), &TfrxDMPMemoView::StaticClass(),
                                  &TfrxDMPLineView::StaticClass(), &TfrxDMPCommand::StaticClass()})
        RegisterClass(*cls);
}

void RegisterAllObjectKinds()
{
    // Plain function pointers, called in list order.
    for (void (*registerKind)() :
         {RegisterBarCodeClasses, RegisterRichClasses, RegisterGradientClasses, RegisterCheckBoxClasses,
          RegisterCrossClasses, RegisterOLEClasses, RegisterDotMatrixClasses})
        registerKind();
}

} // namespace orv
