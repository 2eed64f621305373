// ZrNumberText tests: numbered placeholders, integer and float text, value texts.
#include "core/ZrNumberText.h"

#include "core/ZrString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Narrow(const ZrStringBase16& s)
{
    std::string out;
    for (u32 i = 0; i < s.m_uLength; ++i)
        out += static_cast<char>(s.m_pText[i]);
    return out;
}

std::string FloatText(float value, i32 digits = 6)
{
    char buffer[32];
    u32 capacity = sizeof(buffer);
    EXPECT_TRUE(ZrFormatFloat(buffer, &capacity, value, digits));
    return buffer;
}
} // namespace

TEST(ZrArg, PlaceholderTable)
{
    const struct
    {
        const char* text;
        const char* args[2];
        const char* expected;
    } rows[] = {
        {"%2 %1", {"a", "b"}, "b a"},
        {"%1 %1", {"x", nullptr}, "x %1"},
        {"%1 %1", {"x", "y"}, "x y"},
        {"100%", {"z", nullptr}, "100%"},
        {"%a", {"z", nullptr}, "%a"},
        {"%%1", {"z", nullptr}, "%z"},
        {"%10", {"z", nullptr}, "z0"},
        {"plain", {"a", "b"}, "plain"},
        {"%2 and %5", {"A", "B"}, "A and B"},
        {"%0%9", {"a", "b"}, "ab"},
        {"%", {"a", nullptr}, "%"},
        {"%1", {"", nullptr}, ""},
    };
    for (const auto& row : rows) {
        ZrString8 s(row.text);
        for (const char* arg : row.args)
            if (arg)
                s = s.Arg(arg);
        EXPECT_STREQ(s.CStr(), row.expected) << row.text;

        ZrString16 w;
        w.FromString8(ZrConstString8(row.text));
        for (const char* arg : row.args)
            if (arg)
                w = w.Arg(ZrString8(arg));
        EXPECT_EQ(Narrow(w), row.expected) << row.text;
    }
}

TEST(ZrArg, WidthFillAndNumbers)
{
    EXPECT_STREQ(ZrString8("[%1]").Arg(ZrString8("7"), 3, '0').CStr(), "[007]");
    EXPECT_STREQ(ZrString8("%1").Arg(7u, 3, 10, '0').CStr(), "007");
    EXPECT_STREQ(ZrString8("%1").Arg(ZrString8("7"), 2, '0').CStr(), "07");
    EXPECT_STREQ(ZrString8("%1").Arg(ZrString8("12345"), 3, '0').CStr(), "12345") << "never cut";
    EXPECT_STREQ(ZrString8("%1").Arg(255u, 4, 16, ' ').CStr(), "  FF");
    EXPECT_STREQ(ZrString8("%1").ArgDecimal(-42).CStr(), "-42");
    EXPECT_STREQ(ZrString8("%1").Arg(static_cast<u16>(65535)).CStr(), "65535");
    EXPECT_STREQ(ZrString8("%1").Arg(0.5f).CStr(), "0.500000");
    EXPECT_STREQ(ZrString8("%1").Arg(ZrString16(u"w\u0141")).CStr(), "wA") << "low 8 bits of U+0141";

    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(-5, 4, 10, u'_')), "__-5");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(static_cast<u8>(200))), "200");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(static_cast<u64>(0xBEEF))), "0000BEEF");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(2.5f, 8, 3u)), "    2.50");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(2.5f)), "2.50000");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(2.5f, 0, 0u)), "3") << "0 digits count as 1";
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(ZrConstString16(u"view"))), "view");
    EXPECT_EQ(Narrow(ZrString16(u"%1").Arg(ZrString8("\xE9"))), std::string(1, '\xE9'));
    EXPECT_EQ(ZrString16(u"%1").Arg(ZrString8("\xE9"))[0], 0xFFE9);
}

TEST(ZrArg, ResultIsOneReservation)
{
    const ZrString8 text("ab%1cd");
    const ZrString8 result = text.Arg(ZrString8("xyz"), 5, '.');
    EXPECT_STREQ(result.CStr(), "ab..xyzcd");
    EXPECT_EQ(result.Capacity(), 5u + 6u - 1u);
    EXPECT_STREQ(text.CStr(), "ab%1cd");
}

TEST(ZrNumberText, FormatUint64)
{
    const struct
    {
        u64 value;
        u32 radix;
        const char* expected;
    } rows[] = {
        {255, 16, "FF"}, {0, 2, "0"}, {10, 10, "10"}, {35, 36, "Z"}, {~0ull, 10, "18446744073709551615"},
        {~0ull, 16, "FFFFFFFFFFFFFFFF"}, {5, 2, "101"}, {9, 10, "9"},
    };
    for (const auto& row : rows) {
        char buffer[80];
        u32 capacity = sizeof(buffer);
        ASSERT_TRUE(ZrFormatUint64(buffer, &capacity, row.value, row.radix));
        EXPECT_STREQ(buffer, row.expected);
        EXPECT_EQ(capacity, sizeof(buffer) - std::char_traits<char>::length(row.expected) - 1);
    }
    char16_t wide[3];
    u32 capacity = 3;
    EXPECT_TRUE(ZrFormatUint64(wide, &capacity, 99, 10));
    EXPECT_EQ(std::u16string(wide), u"99");
    EXPECT_EQ(capacity, 0u);
    capacity = 3;
    EXPECT_FALSE(ZrFormatUint64(wide, &capacity, 100, 10));
    EXPECT_EQ(capacity, 3u);
    EXPECT_FALSE(ZrFormatUint64(wide, &capacity, 1, 1));
}

TEST(ZrNumberText, FormatFloatTable)
{
    const struct
    {
        float value;
        i32 digits;
        const char* expected;
    } rows[] = {
        {123.456f, 6, "123.456"},
        {1.0f, 6, "1.00000"},
        {0.5f, 6, "0.500000"},
        {0.05f, 6, "0.0500000"},
        {0.005f, 6, "5.00000E-3"},
        {1000.0f, 6, "1.00000E+3"},
        {1234567.0f, 6, "1.23457E+6"},
        {-2.5f, 6, "-2.50000"},
        {1e-8f, 6, "0"},
        {-1e-8f, 6, "0"},
        {0.0f, 6, "0"},
        {100.0f, 6, "100.000"},
        {12345.0f, 6, "12.3450E+3"},
        {9.9999999f, 6, "10.0000"},
        {999999.9f, 6, "1.00000E+6"},
        {2.5f, 1, "3"},
        {0.25f, 2, "0.25"},
        {1.5e-5f, 3, "15.0E-6"},
        {3e38f, 6, "300.000E+36"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FloatText(row.value, row.digits), row.expected) << row.value;

    char small[4];
    u32 capacity = 4;
    EXPECT_FALSE(ZrFormatFloat(small, &capacity, 1.0f, 6));
    capacity = 2;
    EXPECT_TRUE(ZrFormatFloat(small, &capacity, 0.0f, 6));
    EXPECT_STREQ(small, "0");
}

TEST(ZrNumberText, NonFiniteFloatsDoNotHang)
{
    EXPECT_EQ(FloatText(std::numeric_limits<float>::infinity()), "INF");
    EXPECT_EQ(FloatText(-std::numeric_limits<float>::infinity()), "-INF");
    EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "NAN");
}

TEST(ZrNumberText, SetNumber)
{
    ZrString8 s("old");
    EXPECT_STREQ(s.SetNumber(static_cast<u64>(4096), 16).CStr(), "1000");
    EXPECT_STREQ(s.SetNumber(static_cast<i64>(-9223372036854775807ll - 1)).CStr(), "-9223372036854775808");
    EXPECT_STREQ(s.SetNumber(-12).CStr(), "-12");
    EXPECT_STREQ(s.SetNumber(12u).CStr(), "12");
    EXPECT_STREQ(s.SetNumber(1.0f).CStr(), "1.00000");
    ZrString16 w;
    EXPECT_EQ(Narrow(w.SetNumber(1.0f, 3u)), "1.00");
    EXPECT_EQ(Narrow(w.SetNumber(1.0f, static_cast<u32>(-1))), "1.00000");
    EXPECT_EQ(Narrow(w.SetNumber(1.0f, 9u)), "1.00000");
    EXPECT_EQ(Narrow(w.SetNumber(static_cast<u64>(35), 36)), "Z");
}

TEST(ZrNumberText, ParseBool16)
{
    const struct
    {
        const char16_t* text;
        bool ok, value;
    } rows[] = {{u"true", true, true}, {u"TRUE", true, true}, {u"1", true, true}, {u"False", true, false},
                {u"0", true, false}, {u" true", false, false}, {u"yes", false, false}, {u"", false, false},
                {u"10", false, false}};
    for (const auto& row : rows) {
        bool value = !row.value;
        EXPECT_EQ(ZrParseBool16(row.text, &value), row.ok);
        if (row.ok) {
            EXPECT_EQ(value, row.value);
        }
    }
    EXPECT_STREQ(ZrBoolText8(true), "true");
    EXPECT_EQ(std::u16string(ZrBoolText16(false)), u"false");
}

TEST(ZrNumberText, ParseFloats)
{
    const struct
    {
        const char16_t* text;
        bool ok;
        u32 count;
    } rows[] = {
        {u"1, 2 ,3", true, 3}, {u",1,2,3", false, 0}, {u"1,,2", false, 1}, {u"1 2 3 4", false, 3},
        {u"1,2,3,", true, 3}, {u"1\t2\r\n3", true, 3}, {u"1 2", false, 2}, {u"1 x 3", false, 1},
    };
    for (const auto& row : rows) {
        float values[3] = {};
        u32 count = 99;
        const std::u16string text(row.text);
        EXPECT_EQ(ZrParseFloats16(row.text, values, 3, 3, &count), row.ok) << std::string(text.begin(), text.end());
        EXPECT_EQ(count, row.count) << std::string(text.begin(), text.end());
    }
    float values[4] = {};
    EXPECT_TRUE(ZrParseFloats8("0.5 1.5,2.5 3.5", values, 4));
    EXPECT_EQ(values[3], 3.5f);
    EXPECT_FALSE(ZrParseFloats8("1 2 3 4 5", values, 1)) << "the 8-bit form stops at four";

    const float three[3] = {1.0f, 2.5f, 100.0f};
    EXPECT_STREQ(ZrFloatsToText8(three, 3).CStr(), "1.00000 2.50000 100.000");
    EXPECT_EQ(Narrow(ZrFloatsToText16(three, 3)), "1.00000 2.50000 100.000");
}

TEST(ZrNumberText, HexBytes)
{
    const u8 bytes[2] = {10, 255};
    ZrString8 s;
    EXPECT_STREQ(s.SetHexBytes(bytes, 2).CStr(), "0x0AFF");
    EXPECT_STREQ(s.SetHexBytes(bytes, 0).CStr(), "0x");

    u8 out[2] = {};
    EXPECT_TRUE(ZrParseHexBytes8("0x0AFF", out, 2));
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 255);
    EXPECT_TRUE(ZrParseHexBytes8("0x", out, 0));
    EXPECT_FALSE(ZrParseHexBytes8("0X0AFF", out, 2));
    EXPECT_FALSE(ZrParseHexBytes8("0x0AF", out, 2));
    EXPECT_FALSE(ZrParseHexBytes8("0x0AFFF", out, 2));
    out[0] = 0;
    EXPECT_FALSE(ZrParseHexBytes8("0x0A1G", out, 2)) << "half a pair is no byte";
    EXPECT_EQ(out[0], 10) << "bytes already written stay";
    EXPECT_FALSE(ZrParseHexBytes8("0x-1", out, 1));
}
