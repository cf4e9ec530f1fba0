/*
 * Checks that ColorToRGB passes plain colours through unchanged and maps values with the
 * 0x80000000 bit set to fixed RGB values, with an unknown low byte giving black. It also checks
 * that IsSystemColor and SystemColorByName recognise these values and names.
 */
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(SystemColors, ResolveToFixedRgbValues)
{
    struct Case {
        TColor Color;
        TColor Rgb;
    };
    const Case cases[] = {
        {0x000000FF, 0x000000FF},                       // a plain colour stays
        {static_cast<TColor>(0x8000000Fu), 0x00F0F0F0}, // button face
        {static_cast<TColor>(0x80000005u), 0x00FFFFFF}, // window
        {static_cast<TColor>(0x80000008u), 0x00000000}, // window text
        {static_cast<TColor>(0x80000018u), 0x00E1FFFF}, // tooltip background
        {static_cast<TColor>(0x800000FEu), 0x00000000}, // no such index
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << std::hex << c.Color;
    // 536870911 is 0x1FFFFFFF, which lacks the 0x80000000 bit.
    EXPECT_FALSE(IsSystemColor(536870911));

    TColor color = 0;
    // The name lookup ignores case, so clBtnFace written in capitals still matches.
    ASSERT_TRUE(SystemColorByName("CLBTNFACE", color));
    EXPECT_EQ(color, static_cast<TColor>(0x8000000Fu));
    EXPECT_FALSE(SystemColorByName("clNothing", color));
}

} // namespace
} // namespace orv
