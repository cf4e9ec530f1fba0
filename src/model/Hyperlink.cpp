/*
 * Registers the saved properties of a hyperlink, along with a kind enum whose names follow the
 * TfrxHyperlinkKind order.
 */
#include "model/Hyperlink.h"

#include "core/PropertyRegistry.h"

namespace orv {

const TClassInfo& TfrxHyperlink::StaticClass()
{
    // This is a function-local static, so it is built once, on the first call, and is shared by
    // every later call.
    static const TEnumInfo kinds("TfrxHyperlinkKind",
                                 {"hkURL", "hkAnchor", "hkPageNumber", "hkDetailReport", "hkDetailPage", "hkCustom"});
    static const auto info = MakeClass<TfrxHyperlink>("TfrxHyperlink", &TPersistent::StaticClass(), [](auto& b) {
        using H = TfrxHyperlink;
        b.Enum("Kind", kinds, &H::Kind).WithDefault(hkURL);
        b.String("Value", &H::Value);
        b.String("Expression", &H::Expression);
        b.String("DetailReport", &H::DetailReport);
        b.String("DetailPage", &H::DetailPage);
        b.String("ReportVariable", &H::ReportVariable);
        b.String("TabCaption", &H::TabCaption);
        // Written only when it differs from ";", the member's initial value, so the default
        // separator is left out.
        b.String("ValuesSeparator", &H::ValuesSeparator).StoredWhen([](const TPersistent& o) {
            return static_cast<const H&>(o).ValuesSeparator != ";";
        });
    });
    return *info;
}

} // namespace orv
