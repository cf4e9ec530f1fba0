/*
 * Checks a binary property block in which each record is a one-byte name length and the name, a
 * type byte, a 32-bit little-endian byte count and the bytes. The reader returns records until the
 * data ends or an empty name appears, and Failed tells a clean end from a record that could not be
 * read whole. Name checks on writing and hex-to-bytes conversion are checked too.
 */
#include "platform/BinaryProperties.h"

#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(BinaryProperties, WritesNameTypeCountAndBytesAndReadsThemBack)
{
    TBinaryPropertyWriter writer;
    writer.WriteBinary("Data", std::string("\x01\x00\xFF", 3));
    writer.WriteBinary("More", "");
    // The explicit length of 23 keeps the embedded zero bytes: 13 for the first record (1 + 4 + 1
    // + 4 + 3) and 10 for the empty second one.
    EXPECT_EQ(writer.Data(), std::string("\x04"
                                         "Data"
                                         "\x0A"
                                         "\x03\x00\x00\x00"
                                         "\x01\x00\xFF"
                                         "\x04"
                                         "More"
                                         "\x0A"
                                         "\x00\x00\x00\x00",
                                         23));
    // BinToHex writes two uppercase digits per byte, in byte order.
    EXPECT_EQ(BinToHex(writer.Data().substr(0, 10)), "04446174610A03000000");

    TBinaryPropertyReader reader(writer.Data());
    TBinaryProperty p;
    ASSERT_TRUE(reader.Next(p));
    EXPECT_EQ(p.Name, "Data");
    EXPECT_EQ(p.Value, std::string("\x01\x00\xFF", 3));
    ASSERT_TRUE(reader.Next(p));
    EXPECT_EQ(p.Name, "More");
    EXPECT_EQ(p.Value, "");
    EXPECT_FALSE(reader.Next(p));
    // Running out of data between records ends the list without counting as a failure.
    EXPECT_FALSE(reader.Failed());
}

TEST(BinaryProperties, ABlockThatDoesNotReadWholeEndsAndSaysSo)
{
    // Next returns false in every case; only Failed separates a clean end (no data, or a zero name
    // length) from a cut or unknown record.
    const struct {
        std::string Block;
        bool Failed;
    } cases[] = {
        {"", false},
        {std::string(1, '\0'), false}, // an empty name ends the list
        {"\x04"
         "Dat",
         true}, // name cut short
        {"\x04"
         "Data",
         true}, // no type byte
        {std::string("\x04"
                     "Data"
                     "\x06"
                     "\x01\x00\x00\x00"
                     "x",
                     11),
         true}, // a type not read here
        {std::string("\x04"
                     "Data"
                     "\x0A"
                     "\x02\x00",
                     8),
         true}, // count cut short
        {std::string("\x04"
                     "Data"
                     "\x0A"
                     "\x05\x00\x00\x00"
                     "abc",
                     12),
         true}, // bytes cut short
    };
    for (const auto& c : cases) {
        TBinaryPropertyReader reader(c.Block);
        TBinaryProperty p;
        EXPECT_FALSE(reader.Next(p)) << c.Block.size();
        EXPECT_EQ(reader.Failed(), c.Failed) << c.Block.size();
    }
}

TEST(BinaryProperties, NamesAreCheckedAndHexDigitsRead)
{
    TBinaryPropertyWriter writer;
    // The one-byte length prefix cannot describe an empty name or one of 256 characters, so the
    // writer throws instead.
    EXPECT_EQ(test::MessageOf([&] { writer.WriteBinary("", "x"); }), "Invalid binary property name ''");
    EXPECT_EQ(test::MessageOf([&] { writer.WriteBinary(std::string(256, 'a'), "x"); }),
              "Invalid binary property name '" + std::string(256, 'a') + "'");
    std::string data;
    // Hex digits are read in either letter case; an odd count or a non-hex digit makes HexToBin
    // return false.
    EXPECT_TRUE(HexToBin("00aFff", data));
    EXPECT_EQ(data, std::string("\x00\xAF\xFF", 3));
    EXPECT_FALSE(HexToBin("0", data));
    EXPECT_FALSE(HexToBin("0g", data));
}

} // namespace
} // namespace orv
