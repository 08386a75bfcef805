/*
 * Packs typed values into byte strings by a format text and reads them back, comparing the two
 * directions with each other and with bytes written out by hand. An order mark in the format
 * steers the items after it, and an unpack result carries both the values and the position where
 * reading ended. Refusals come back as empty results, so a result is asserted before its contents
 * are read.
 */
#include "engine/platform/BytePack.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(BytePack, PacksAndUnpacksEveryItemKind) {
    std::vector<PackValue> values = {int64_t(-2), int64_t(200), int64_t(-300), int64_t(65000),
                                     int64_t(0x12345678), int64_t(-5), double(1.5), double(-0.25),
                                     std::string("text"), std::string("ab")};
    auto packed = bytePack("<b B h H I i3 f d s c4", values);
    ASSERT_TRUE(packed);
    // One term per item in format order: i3 takes three bytes, s its four letters and a zero, c4
    // four, 34 in all.
    EXPECT_EQ(packed->size(), 1u + 1 + 2 + 2 + 4 + 3 + 4 + 8 + 5 + 4);
    auto back = byteUnpack("<b B h H I i3 f d s c4", *packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->next, packed->size());
    // Packing filled the two-letter text up to four bytes with zeros, and unpacking keeps them.
    values.back() = std::string("ab\0\0", 4);
    EXPECT_EQ(back->values, values);
}

TEST(BytePack, HonoursByteOrder) {
    EXPECT_EQ(bytePack("<I", {int64_t(0x01020304)}), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytePack(">I", {int64_t(0x01020304)}), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(bytePack(">H<H", {int64_t(1), int64_t(1)}), std::string("\x00\x01\x01\x00", 4));
    auto r = byteUnpack(">I2", std::string("\xff\xfe", 2));
    ASSERT_TRUE(r);
    // The item is unsigned: 0xff * 256 + 0xfe gives 65534, not -2.
    EXPECT_EQ(std::get<int64_t>(r->values[0]), 0xfffe);
}

TEST(BytePack, UnpacksFromAnOffset) {
    auto r = byteUnpack("<H", std::string("\x00\x00\x05\x00", 4), 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::get<int64_t>(r->values[0]), 5);
    // The position counts from the start of the data, not from the offset: 2 + 2 = 4.
    EXPECT_EQ(r->next, 4u);
}

TEST(BytePack, RefusesBadFormatsValuesAndShortData) {
    struct Case {
        const char* name;
        const char* format;
        std::vector<PackValue> values;
    };
    const Case packCases[] = {
        {"unknown item", "<Q", {int64_t(1)}},
        {"integer size out of range", "i9", {int64_t(1)}},
        {"too few values", "II", {int64_t(1)}},
        {"too many values", "I", {int64_t(1), int64_t(2)}},
        {"text for an integer", "I", {std::string("x")}},
        {"fixed text too long", "c2", {std::string("abc")}},
        {"zero in a zero-ended text", "s", {std::string("a\0b", 3)}},
        {"fixed text without a size", "c", {std::string("a")}},
    };
    for (const auto& c : packCases) EXPECT_FALSE(bytePack(c.format, c.values)) << c.name;
    EXPECT_FALSE(byteUnpack("I", "abc")) << "short integer";
    EXPECT_FALSE(byteUnpack("s", "abc")) << "text without its zero";
    EXPECT_FALSE(byteUnpack("c4", "abc")) << "short fixed text";
    EXPECT_FALSE(byteUnpack("B", "abc", 9)) << "offset past the end";
}

}  // namespace
}  // namespace eng
