/*
 * Checks the text conversions between Windows-1252, UTF-16 and UTF-8, and the case, comparison and
 * trimming helpers that touch only ASCII.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Cp1252Test, EveryByteRoundTripsThroughUtf16)
{
    // All 256 byte values; the round trip needs every byte, including the ones Windows-1252 leaves
    // undefined, to map to its own UTF-16 unit.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::u16string wide = Cp1252ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Utf16ToCp1252(wide), all);
}

TEST(Cp1252Test, MapsTheSpecialRangeAndTheUndefinedBytes)
{
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no Windows-1252 character and map to the control unit
    // with the same number. The rest of 0x80 to 0x9F map to characters such as the euro sign,
    // U+2122 and U+0178, and bytes from 0xA0 up equal their Unicode value.
    const struct {
        unsigned char byte;
        char16_t unit;
    } cases[] = {
        {0x80, u'\u20AC'}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},    {0x90, 0x0090},
        {0x9D, 0x009D},    {0x9F, 0x0178}, {0x99, 0x2122}, {0xF1, u'\u00F1'}, {0xBA, 0x00BA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Cp1252ToUtf16(std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.unit));
    }
}

TEST(Cp1252Test, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    // U+1F600 takes two UTF-16 units but is one character, so it gives a single question mark,
    // just like U+4E2D.
    EXPECT_EQ(Utf16ToCp1252(u"a\u4E2D\U0001F600b"), "a??b");
}

TEST(Cp1252Test, Utf8ForTheConsole)
{
    EXPECT_EQ(Cp1252ToUtf8("Par\xE1metro \x80"), "Par\xC3\xA1metro \xE2\x82\xAC");
}

TEST(Utf8Test, EncodesEveryLengthAndDecodesBack)
{
    // One case for each UTF-8 length from one to four bytes. A lone high surrogate is written in
    // its own three-byte form rather than dropped, and NUL stays one zero byte in both directions.
    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"Ab", "Ab"},
        {u"\u00E1\u00F1", "\xC3\xA1\xC3\xB1"},
        {u"\u20AC\u4E2D", "\xE2\x82\xAC\xE4\xB8\xAD"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)) + u"x", "\xED\xA0\xBDx"}, // a lone surrogate is kept
        {std::u16string(1, char16_t(0)), std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf16ToUtf8(c.wide), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.wide);
    }
}

TEST(Utf8Test, BytesOutsideWellFormedSequencesReadAsTheCodePage)
{
    // A byte that does not begin a complete, shortest, in-range sequence is read as one
    // Windows-1252 character, and decoding resumes at the next byte. Each byte of a refused
    // sequence therefore becomes its own character, as the four bytes above U+10FFFF show.
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"Caf\xE9", u"Caf\u00E9"},                         // a Windows-1252 accent
        {"\x80 \x9F", u"\u20AC \u0178"},                   // stray continuation bytes
        {"\xC0\xAF", u"\u00C0\u00AF"},                     // overlong form of '/'
        {"\xE2\x82", u"\u00E2\u201A"},                     // truncated sequence
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"}, // above U+10FFFF
        {"\xF8\x88", u"\u00F8\u02C6"},                     // no such lead byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.wide);
    }
}

TEST(TextTest, CaseAndTrimTouchOnlyAsciiLettersAndBlanks)
{
    // Bytes above 0x7F, such as 0xC1 and 0xE1, are left as they are by the case functions.
    EXPECT_EQ(LowerCase("ABC-\xC1z"), "abc-\xC1z");
    EXPECT_EQ(UpperCase("compras\xE1"), "COMPRAS\xE1");
    EXPECT_TRUE(SameText("Pedido", "pEDIDO"));
    EXPECT_FALSE(SameText("Pedido", "Pedidos"));
    // Trim removes the control byte 0x01 as well as space, tab, CR and LF from both ends, and an
    // all-blank text becomes empty.
    EXPECT_EQ(Trim(" \t\x01 a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
}

} // namespace
} // namespace orv
