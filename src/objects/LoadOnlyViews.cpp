/*
 * Builds the class descriptions of rich, cross and OLE views, which all publish the one property
 * set made by AddCommonViewProperties. Rich views derive from TfrxStretcheable, and cross and OLE
 * views from TfrxView. Each StaticClass builds its description once, in a function-local static.
 */
#include "objects/LoadOnlyViews.h"

#include "model/ViewProperties.h"

namespace orv {

namespace {

// What every view kind of the family publishes: binding, fill, frame, link.
template <class C>
void AddCommonViewProperties(TClassBuilder<C>& b)
{
    // All four fill properties bind to the same FillSlot, so they read and write one fill. The
    // fill colour is marked Never, like URL below.
    AddBrushStyleProperty(b, &C::FillSlot);
    AddFillColorProperty(b, &C::FillSlot).Never();
    // Cursor defaults to 0 and the fill type to ftBrush.
    b.Integer("Cursor", &C::Cursor).WithDefault(0);
    AddDataFieldProperty(b);
    AddDataSetProperties(b);
    AddFillTypeProperty(b, &C::FillSlot).WithDefault(ftBrush);
    AddFillProperty(b, &C::FillSlot);
    AddFrameProperty(b);
    b.String("TagStr", &C::TagStr);
    b.String("URL", &C::URL).Never();
    b.Creatable();
}

} // namespace

const TClassInfo& TfrxRichView::StaticClass()
{
    static const auto info = MakeClass<TfrxRichView>("TfrxRichView", &TfrxStretcheable::StaticClass(),
                                                     [](auto& b) { AddCommonViewProperties(b); });
    return *info;
}

const TClassInfo& TfrxCrossView::StaticClass()
{
    static const auto info = MakeClass<TfrxCrossView>("TfrxCrossView", &TfrxView::StaticClass(),
                                                      [](auto& b) { AddCommonViewProperties(b); });
    return *info;
}

const TClassInfo& TfrxOLEView::StaticClass()
{
    static const auto info =
        MakeClass<TfrxOLEView>("TfrxOLEView", &TfrxView::StaticClass(), [](auto& b) { AddCommonViewProperties(b); });
    return *info;
}

} // namespace orv
