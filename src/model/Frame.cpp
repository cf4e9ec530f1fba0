/*
 * Defines the saved properties of a border and of its four side lines, and keeps the frame's
 * shared colour, style and width in step with those lines. Setting any of the three on the frame
 * also sets it on all four lines. Each line property's stored test compares the line with its
 * frame, so a line value is written only if it was changed after the frame's. Assign copies the
 * frame's own fields directly and then copies each line, so a line that differed from its source
 * frame still differs afterwards.
 */
#include "model/Frame.h"

#include "core/PropertyRegistry.h"

namespace orv {

const TEnumInfo& FrameTypeEnum()
{
    // The names are listed in the same order as the TfrxFrameType enumerators.
    static const TEnumInfo info("TfrxFrameType", {"ftLeft", "ftRight", "ftTop", "ftBottom"});
    return info;
}

const TEnumInfo& FrameStyleEnum()
{
    static const TEnumInfo info("TfrxFrameStyle", {"fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot",
                                                   "fsDouble", "fsAltDot", "fsSquare"});
    return info;
}

const TClassInfo& TfrxFrameLine::StaticClass()
{
    // A line is written only where it differs from its frame.
    static const auto info = MakeClass<TfrxFrameLine>("TfrxFrameLine", &TPersistent::StaticClass(), [](auto& b) {
        using L = TfrxFrameLine;
        // Example: the frame width is 1 and LeftLine.Width is later set to 0.5, so the left width
        // is written. A later SetWidth(2) resets that line to 2, and then it is not written.
        b.Color("Color", &L::Color).StoredWhen([](const TPersistent& o) {
            const auto& l = static_cast<const L&>(o);
            return l.Color != l.Frame().Color();
        });
        b.Enum("Style", FrameStyleEnum(), &L::Style).StoredWhen([](const TPersistent& o) {
            const auto& l = static_cast<const L&>(o);
            return l.Style != l.Frame().Style();
        });
        b.Extended("Width", &L::Width).StoredWhen([](const TPersistent& o) {
            const auto& l = static_cast<const L&>(o);
            return l.Width != l.Frame().Width();
        });
    });
    return *info;
}

void TfrxFrameLine::Assign(const TfrxFrameLine& source)
{
    Color = source.Color;
    Style = source.Style;
    Width = source.Width;
}

const TClassInfo& TfrxFrame::StaticClass()
{
    static const auto info = MakeClass<TfrxFrame>("TfrxFrame", &TPersistent::StaticClass(), [](auto& b) {
        using F = TfrxFrame;
        // Registered with the setter, so assigning this property through the class info also
        // overwrites the colour of each line.
        b.Color("Color", &F::Color, &F::SetColor).WithDefault(0);
        b.Boolean("DropShadow", &F::DropShadow).WithDefault(false);
        b.Color("ShadowColor", &F::ShadowColor).WithDefault(0);
        // Written only when it is not 4, the member's initial value.
        b.Extended("ShadowWidth", &F::ShadowWidth).StoredWhen([](const TPersistent& o) {
            return static_cast<const F&>(o).ShadowWidth != 4;
        });
        b.Enum("Style", FrameStyleEnum(), &F::Style, &F::SetStyle).WithDefault(fsSolid);
        b.Set("Typ", FrameTypeEnum(), &F::Typ).WithDefault(0);
        // The getter is needed here because the value lives in the private FWidth.
        b.Extended("Width", &F::Width, &F::SetWidth).StoredWhen([](const TPersistent& o) {
            return static_cast<const F&>(o).Width() != 1;
        });
        // All four sides share the one TfrxFrameLine class info. Each accessor returns the address
        // of a member, so the line objects are owned by the frame.
        const TClassGetter line = &TfrxFrameLine::StaticClass;
        b.Object("LeftLine", line, [](F& f) { return &f.LeftLine; });
        b.Object("TopLine", line, [](F& f) { return &f.TopLine; });
        b.Object("RightLine", line, [](F& f) { return &f.RightLine; });
        b.Object("BottomLine", line, [](F& f) { return &f.BottomLine; });
    });
    return *info;
}

void TfrxFrame::SetColor(TColor value)
{
    FColor = value;
    ForEachLine([value](TfrxFrameLine& l) { l.Color = value; });
}

void TfrxFrame::SetStyle(TfrxFrameStyle value)
{
    FStyle = value;
    ForEachLine([value](TfrxFrameLine& l) { l.Style = value; });
}

void TfrxFrame::SetWidth(long double value)
{
    FWidth = value;
    ForEachLine([value](TfrxFrameLine& l) { l.Width = value; });
}

void TfrxFrame::Assign(const TfrxFrame& source)
{
    // The private fields are assigned directly, not through the setters. Going through the setters
    // would overwrite the lines, and the line Assign calls below then copy each line as the source
    // has it.
    Typ = source.Typ;
    FColor = source.FColor;
    FStyle = source.FStyle;
    FWidth = source.FWidth;
    DropShadow = source.DropShadow;
    ShadowColor = source.ShadowColor;
    ShadowWidth = source.ShadowWidth;
    LeftLine.Assign(source.LeftLine);
    TopLine.Assign(source.TopLine);
    RightLine.Assign(source.RightLine);
    BottomLine.Assign(source.BottomLine);
}

} // namespace orv
