// ZrLabel tests: the polynomial hash of both widths, signed bytes, folded and bounded variants.
#include "core/ZrLabel.h"

#include "core/ZrString.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZrLabel, HashTable)
{
    const struct
    {
        u32 (*hash)(const char*);
        const char* name;
        u32 expected;
    } rows[] = {
        {ZrLabel8::HashName, "", 0},
        {ZrLabel8::HashName, "A", 65},
        {ZrLabel8::HashName, "AB", 6631},
        {ZrLabel8::HashName, "\xE9", static_cast<u32>(-23)},
        {ZrLabel8::HashName, "A\xE9", 65u * 101u - 23u},
        {ZrLabel8::HashNameNoCase, "abc", ZrLabel8::HashName("ABC")},
        {ZrLabel8::HashNameNoCase, "\xE9", static_cast<u32>(-23)},
        {ZrLabel8::HashNameLoose, "[a]", ZrLabel8::HashName("(a)")},
        // 0xE0 widens to U+FFE0, a look-alike key whose value U+00A2 enters unsigned.
        {ZrLabel8::HashNameLoose, "\xE0", 0xA2},
        {ZrLabel8::HashNameLoose, "\xE9", static_cast<u32>(-23)},
        {ZrLabel8::HashNameNoCaseLoose, "[a]", ZrLabel8::HashName("(A)")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.hash(row.name), row.expected) << row.name;
}

TEST(ZrLabel, WidthsAgreeOnAsciiOnly)
{
    EXPECT_EQ(ZrLabel8("PlayerName").m_uValue, ZrLabel16(u"PlayerName").m_uValue);
    EXPECT_EQ(ZrLabel16::HashName(u"\u00E9"), 233u);
    EXPECT_NE(ZrLabel8::HashName("\xE9"), ZrLabel16::HashName(u"\u00E9"));
    // 2^32 wrap-around.
    u32 h = 0;
    for (const char* p = "a fairly long name that overflows"; *p; ++p)
        h = h * 101u + static_cast<u32>(*p);
    EXPECT_EQ(ZrLabel8::HashName("a fairly long name that overflows"), h);
}

TEST(ZrLabel, BoundedHashes)
{
    EXPECT_EQ(ZrLabel8::HashNameN("abc", 2), ZrLabel8::HashName("ab"));
    EXPECT_EQ(ZrLabel8::HashNameN("a", 2), ZrLabel8::HashName("a"));
    EXPECT_EQ(ZrLabel16::HashNameN(u"abc", 2), ZrLabel16::HashName(u"ab"));
    EXPECT_EQ(ZrLabel8::HashNameNoCaseN("Content-Type: x", 12), ZrLabel8::HashName("CONTENT-TYPE"));
}

TEST(ZrLabel, ConstructionAndOperations)
{
    EXPECT_EQ(ZrLabel8().m_uValue, 0u);
    EXPECT_EQ(ZrLabel8(static_cast<const char*>(nullptr)).m_uValue, 0u);
    EXPECT_EQ(ZrLabel16(static_cast<const char16_t*>(nullptr)).m_uValue, 0u);
    ZrLabel8 a("Striker");
    ZrLabel8 b(ZrString8("Striker"));
    EXPECT_TRUE(a.OpEq(b));
    EXPECT_FALSE(a.OpNe(b));
    EXPECT_TRUE(a.OpNe(ZrLabel8("Keeper")));
    EXPECT_EQ(a.Hash(), ZrLabel8::HashName("Striker"));
    ZrLabel16 c(ZrString16(u"x"));
    EXPECT_TRUE(c == ZrLabel16(u"x"));
}

// The hash steps four units at a time: every length, bound and byte above 127 gives the one-unit polynomial.
TEST(ZrLabel, StepsOfFourGiveTheUnitPolynomial)
{
    const char text[] = {'Z', 'r', static_cast<char>(0xE9), '_', static_cast<char>(0x80), 'k', 'e', 'y', '9',
                         static_cast<char>(0xFF), 'x', 0};
    for (u32 length = 0; length + 1 < sizeof(text); ++length) {
        const std::string part(text, length);
        u32 expected = 0;
        for (char c : part)
            expected = expected * 101u + static_cast<u32>(static_cast<i32>(static_cast<signed char>(c)));
        EXPECT_EQ(ZrLabel8::HashName(part.c_str()), expected) << length;
        EXPECT_EQ(ZrLabel8::HashNameN(text, length), expected) << length;
    }
}
