// ZrFlashUtf8 tests: empty texts, a round trip through two-, three- and four-byte forms, refused texts and their
// warnings, the player's length rules beneath them, and texts either side of the short-text room.
#include "gui/ZrFlashUtf8.h"

#include "core/ZrLogger.h"
#include "platform/flash/ZrFxUtf8.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ZrFlashUtf8Test, EmptyTextsConvert)
{
    ZrLogger::Create();
    ZrString8 utf8("stale");
    EXPECT_TRUE(ZrFlashUtf8::Encode(ZrString16(), utf8));
    EXPECT_TRUE(utf8.IsEmpty());
    ZrString16 text(u"stale");
    EXPECT_TRUE(ZrFlashUtf8::Decode("", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(ZrFlashUtf8::Decode(nullptr, text));
}

TEST(ZrFlashUtf8Test, RoundTrip)
{
    ZrLogger::Create();
    const char16_t original[] = u"\u00E9\u20AC\U0001F600";
    ZrString8 utf8;
    ASSERT_TRUE(ZrFlashUtf8::Encode(ZrString16(original), utf8));
    EXPECT_STREQ(utf8.CStr(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ZrString16 back;
    ASSERT_TRUE(ZrFlashUtf8::Decode(utf8, back));
    EXPECT_EQ(back, ZrString16(original));
    EXPECT_EQ(back.Length(), 4u); // the emoji takes a surrogate pair
}

TEST(ZrFlashUtf8Test, RefusedTextsWarn)
{
    ZrLogger::Create();
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    ZrString8 utf8("kept");
    EXPECT_FALSE(ZrFlashUtf8::Encode(ZrString16(lone), utf8));
    EXPECT_STREQ(utf8.CStr(), "kept");
    ZrString16 text(u"kept");
    EXPECT_FALSE(ZrFlashUtf8::Decode("\xC0\xAF", text));
    EXPECT_EQ(text, ZrString16(u"kept"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "to UTF-8"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot encode "), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot decode \xC0\xAF from UTF-8"), 1u);
}

TEST(ZrFlashUtf8Test, PlayerLengthRules)
{
    const struct
    {
        const char* bytes;
        i32 units;
    } decoded[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x98\x80", 2}, {"\xF4\x8F\xBF\xBF", 2},
        {"\xC0\xAF", -1},         // overlong
        {"\xE0\x80\xAF", -1},     // overlong
        {"\xF0\x80\x80\xAF", -1}, // overlong
        {"\xED\xA0\x80", -1},     // an encoded surrogate
        {"\xF4\x90\x80\x80", -1}, // above 0x10FFFF
        {"\xE2\x82", -1},         // cut
        {"\x80", -1},             // a lone continuation
        {"\xFF", -1},
    };
    for (const auto& row : decoded)
        EXPECT_EQ(ZrFxUtf8::GetDecodedLength(row.bytes, std::strlen(row.bytes)), row.units) << row.bytes;
    const struct
    {
        std::u16string units;
        i32 bytes;
    } encoded[] = {
        {u"", 0}, {u"a", 1}, {u"\u00E9", 2}, {u"\u20AC", 3}, {u"\U0001F600", 4},
        {std::u16string(1, char16_t(0xDC00)), -1}, {std::u16string(1, char16_t(0xD800)), -1},
        {std::u16string{char16_t(0xD800), u'x'}, -1},
    };
    for (const auto& row : encoded)
        EXPECT_EQ(ZrFxUtf8::GetEncodedLength(row.units.data(), static_cast<u32>(row.units.size())), row.bytes);
}

// Texts either side of the encoder's short-text room (255 bytes and its zero) come out whole, in ASCII and in
// two-byte letters, into an output that held a longer text before.
TEST(ZrFlashUtf8Test, TextsEitherSideOfTheShortRoomEncodeWhole)
{
    const struct
    {
        char16_t m_cUnit;
        u32 m_uCount;
    } rows[] = {{u'a', 254}, {u'a', 255}, {u'a', 256}, {u'a', 600}, {u'\u00E9', 127}, {u'\u00E9', 128}, {u'a', 3}};
    ZrLogger::Create();
    ZrString8 utf8;
    for (const auto& row : rows) {
        const std::u16string units(row.m_uCount, row.m_cUnit);
        ASSERT_TRUE(ZrFlashUtf8::Encode(ZrConstString16(units.c_str()), utf8)) << row.m_uCount;
        const u32 bytes = row.m_cUnit < 0x80 ? row.m_uCount : 2 * row.m_uCount;
        EXPECT_EQ(utf8.Length(), bytes) << row.m_uCount;
        ZrString16 back;
        ASSERT_TRUE(ZrFlashUtf8::Decode(utf8, back));
        EXPECT_EQ(back, ZrString16(units.c_str())) << row.m_uCount;
    }
}
