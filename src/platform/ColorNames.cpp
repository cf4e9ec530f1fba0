/*
 * Looks a colour name up, ignoring case, by a linear scan of a fixed table of named constants, and
 * passes any name not found there on to SystemColorByName.
 */
#include "platform/ColorNames.h"

#include "platform/Text.h"

#include <array>

namespace orv {

namespace {

struct NamedColor {
    std::string_view Name;
    TColor Value; // red in the low byte
};

// Two pairs share a value, clSilver with clLtGray and clGray with clDkGray, so a value does not
// lead back to a single name.
constexpr std::array<NamedColor, 24> NamedColors = {{
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},       {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080}, {"clWhite", 0xFFFFFF},   {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0}, {"clNone", 0x1FFFFFFF},     {"clDefault", 0x20000000},
}};

} // namespace

bool ColorByName(std::string_view name, TColor& color)
{
    for (const NamedColor& named : NamedColors) {
        if (SameText(named.Name, name)) {
            color = named.Value;
            return true;
        }
    }
    return SystemColorByName(name, color);
}

} // namespace orv
