/*
 * Implements the font settings. Each setter stores its value and calls Changed, which fires
 * OnChange when a handler is set. Size is derived from Height through MulDiv at the font's pixels
 * per inch.
 */
#include "model/Font.h"

#include "core/PropertyRegistry.h"

#include <cstdint>
#include <cstdlib>

namespace orv {

const TEnumInfo& FontStyleEnum()
{
    static const TEnumInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return info;
}

int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1 instead of dividing.
    if (c == 0)
        return -1;
    // The product is formed in 64 bits, so two int factors cannot overflow it. Example: 3 / 2
    // gives q 1 and r 1, and since 2 >= 2 it rounds to 2; -3 / 2 gives q -1 and r -1 and rounds to
    // -2.
    const std::int64_t n = static_cast<std::int64_t>(a) * b;
    const std::int64_t q = n / c;
    const std::int64_t r = n % c;
    // Round the remainder away from zero when it is at least half the divisor.
    if (2 * std::llabs(r) >= std::llabs(static_cast<std::int64_t>(c)))
        return static_cast<int>(q + (((n < 0) != (c < 0)) ? -1 : 1));
    return static_cast<int>(q);
}

const TClassInfo& TFont::StaticClass()
{
    static const auto info = MakeClass<TFont>("TFont", &TPersistent::StaticClass(), [](auto& b) {
        b.Integer("Charset", &TFont::Charset, &TFont::SetCharset);
        b.Color("Color", &TFont::Color, &TFont::SetColor);
        b.Integer("Height", &TFont::Height, &TFont::SetHeight);
        b.String("Name", &TFont::Name, &TFont::SetName);
        // The height carries the size in templates.
        b.Integer("Size", &TFont::Size, &TFont::SetSize).Never();
        b.Set("Style", FontStyleEnum(), &TFont::Style, &TFont::SetStyle);
    });
    return *info;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& value)
{
    FName = value;
    Changed();
}

void TFont::SetHeight(int value)
{
    FHeight = value;
    Changed();
}

int TFont::Size() const
{
    // Example at 96 pixels per inch: height -13 gives -MulDiv(-13, 72, 96) = -(-10) = 10 points,
    // and SetSize(10) gives -MulDiv(10, 96, 72) = -13.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int value)
{
    SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}

void TFont::SetColor(TColor value)
{
    FColor = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    FStyle = value;
    Changed();
}

void TFont::SetCharset(int value)
{
    FCharset = value;
    Changed();
}

void TFont::Assign(const TFont& source)
{
    FName = source.FName;
    // The height is rescaled from the source's pixels per inch to this font's. The fields are set
    // directly, so OnChange fires only once.
    FHeight = MulDiv(source.FHeight, FPixelsPerInch, source.FPixelsPerInch);
    FColor = source.FColor;
    FStyle = source.FStyle;
    FCharset = source.FCharset;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return FName == other.FName && FHeight == other.FHeight && FColor == other.FColor && FStyle == other.FStyle &&
           FCharset == other.FCharset;
}

} // namespace orv
