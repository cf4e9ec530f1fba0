/*
 * Describes the gradient view's persisted properties and derives its Color from the blend.
 * BeginColor and EndColor are written only when they differ from white and grey, and Style and the
 * frame are always described. The class description is built once, on the first StaticClass call.
 */
#include "objects/GradientView.h"

#include "model/Font.h"
#include "model/ViewProperties.h"
#include "objects/GradientDrawing.h"

namespace orv {

namespace {

constexpr TColor kWhite = 16777215;
constexpr TColor kGrey = 8421504;

} // namespace

const TClassInfo& TfrxGradientView::StaticClass()
{
    static const auto info = MakeClass<TfrxGradientView>("TfrxGradientView", &TfrxView::StaticClass(), [](auto& b) {
        using V = TfrxGradientView;
        b.Color("BeginColor", &V::BeginColor).StoredWhen(When<V>([](const V& v) { return v.BeginColor != kWhite; }));
        b.Color("EndColor", &V::EndColor).StoredWhen(When<V>([](const V& v) { return v.EndColor != kGrey; }));
        b.Enum("Style", GradientStyleEnum(), &V::Style);
        AddFrameProperty(b);
        // Read back it is the blend's middle, so it is not written.
        b.Color("Color", &V::BlendColor, &V::SetColor).Never();
        b.Creatable();
    });
    return *info;
}

TColor TfrxGradientView::BlendColor() const
{
    // Step 127 of 255 is the colour about halfway between begin and end.
    return GradientStep(BeginColor, EndColor, 127, 255);
}

} // namespace orv
