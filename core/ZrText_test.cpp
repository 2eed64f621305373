// ZrText tests: integer and float parsing, folded comparisons, searches, bounded copy and print.
#include "core/ZrText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(ZrText, ParseInteger16Table)
{
    const struct
    {
        const char16_t* text;
        u32 radix;
        bool ok;
        u64 magnitude;
        bool negative;
        u32 stop; // cursor position afterwards
    } rows[] = {
        {u"0x1F", 0, true, 31, false, 4},
        {u"0X1f", 0, true, 31, false, 4},
        {u"017", 0, true, 15, false, 3},
        {u"0", 0, true, 0, false, 1},
        {u"0x", 0, false, 0, false, 2},
        {u"0X", 0, false, 0, false, 2},
        {u"0xg", 0, false, 0, false, 2},
        {u"08", 0, true, 0, false, 1},
        {u"  -12", 0, true, 12, true, 5},
        {u"\t+7", 10, true, 7, false, 3},
        {u"12ab", 10, true, 12, false, 2},
        {u"12ab", 16, true, 0x12AB, false, 4},
        {u"zz", 36, true, 35 * 36 + 35, false, 2},
        {u"18446744073709551615", 10, true, 18446744073709551615ull, false, 20},
        {u"18446744073709551616", 10, false, 0, false, 19},
        {u"184467440737095516150", 10, false, 0, false, 20},
        {u"FFFFFFFFFFFFFFFF", 16, true, ~0ull, false, 16},
        {u"1FFFFFFFFFFFFFFFF", 16, false, 0, false, 16},
        {u"", 10, false, 0, false, 0},
        {u"   ", 10, false, 0, false, 3},
        {u"-", 10, false, 0, false, 1},
        {u"x", 10, false, 0, false, 0},
        {u"101", 2, true, 5, false, 3},
        {u"102", 2, true, 2, false, 2},
    };
    for (const auto& row : rows) {
        const char16_t* cursor = row.text;
        u64 magnitude = 99;
        bool negative = false;
        const bool ok = ZrParseInteger16(&cursor, &magnitude, &negative, row.radix);
        const std::u16string text(row.text);
        EXPECT_EQ(ok, row.ok) << std::string(text.begin(), text.end());
        EXPECT_EQ(static_cast<u32>(cursor - row.text), row.stop) << std::string(text.begin(), text.end());
        if (ok && row.ok) {
            EXPECT_EQ(magnitude, row.magnitude) << std::string(text.begin(), text.end());
            EXPECT_EQ(negative, row.negative) << std::string(text.begin(), text.end());
        }
    }
}

TEST(ZrText, ParseInteger8AndUint16)
{
    const char* text = "-0x10";
    u64 magnitude = 0;
    bool negative = false;
    EXPECT_TRUE(ZrParseInteger8(&text, &magnitude, &negative, 0));
    EXPECT_EQ(magnitude, 16u);
    EXPECT_TRUE(negative);
    // High bytes are never digits.
    text = "1\xB9";
    EXPECT_TRUE(ZrParseInteger8(&text, &magnitude, &negative, 36));
    EXPECT_EQ(magnitude, 1u);

    const struct
    {
        const char* text;
        bool ok;
        u16 value;
    } rows[] = {{"65535", true, 65535}, {"65536", false, 0}, {"-1", false, 0}, {"0", true, 0}, {"x", false, 0}};
    for (const auto& row : rows) {
        const char* cursor = row.text;
        u16 value = 7;
        EXPECT_EQ(ZrParseUint16(&cursor, &value), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(value, row.value);
        }
    }
}

TEST(ZrText, ParseFloatTable)
{
    const struct
    {
        const char16_t* text;
        bool ok;
        float value;
        u32 stop;
    } rows[] = {
        {u"1.5e2", true, 150.0f, 5},
        {u"-.5", true, -0.5f, 3},
        {u"1e39", false, 0, 3},
        {u"1e38", true, 1e38f, 4},
        {u"1e-38", false, 0, 4},
        {u"1e-37", true, 1e-37f, 5},
        {u".", false, 0, 1},
        {u"e5", false, 0, 0},
        {u"", false, 0, 0},
        {u"-", false, 0, 1},
        {u"1e", false, 0, 2},
        {u"1e-", false, 0, 3},
        {u"  +2.25x", true, 2.25f, 7},
        {u"3.", true, 3.0f, 2},
        {u"7e+1", true, 70.0f, 4},
        {u"100", true, 100.0f, 3},
    };
    for (const auto& row : rows) {
        const char16_t* cursor = row.text;
        float value = -1;
        const bool ok = ZrParseFloat16(&cursor, &value);
        const std::u16string text(row.text);
        EXPECT_EQ(ok, row.ok) << std::string(text.begin(), text.end());
        EXPECT_EQ(static_cast<u32>(cursor - row.text), row.stop) << std::string(text.begin(), text.end());
        if (ok && row.ok) {
            EXPECT_FLOAT_EQ(value, row.value) << std::string(text.begin(), text.end());
        }
    }
    const char* narrow = "0.25";
    float value = 0;
    EXPECT_TRUE(ZrParseFloat8(&narrow, &value));
    EXPECT_EQ(value, 0.25f);
}

TEST(ZrText, FoldTables)
{
    const struct
    {
        u16 (*fold)(u16);
        u16 code, folded;
    } rows[] = {
        {ZrText::FoldUpper, u'a', u'A'},
        {ZrText::FoldUpper, u'A', u'A'},
        {ZrText::FoldUpper, 0x00E4, 0x00C4},
        {ZrText::FoldUpper, 0x00FF, 0x0178},
        {ZrText::FoldUpper, 0x00DF, 0x00DF},
        {ZrText::FoldUpper, 0x0131, 0x0130},
        {ZrText::FoldUpper, 0x03C2, 0x03A2},
        {ZrText::FoldUpper, 0x0137, 0x0137},
        {ZrText::FoldUpper, 0x0430, 0x0410},
        {ZrText::FoldUpper, 0x0451, 0x0401},
        {ZrText::FoldLower, u'Q', u'q'},
        {ZrText::FoldLower, 0x0178, 0x00FF},
        {ZrText::FoldLower, 0x0130, 0x0131},
        {ZrText::FoldLoose, u'[', u'('},
        {ZrText::FoldLoose, u'}', u')'},
        {ZrText::FoldLoose, u'\\', u'/'},
        {ZrText::FoldLoose, 0x00E9, u'e'},
        {ZrText::FoldLoose, 0x00C7, u'C'},
        {ZrText::FoldLoose, 0x00A0, u' '},
        {ZrText::FoldLoose, 0x0141, u'L'},
        {ZrText::FoldLoose, 0x0386, 0x0391},
        {ZrText::FoldLoose, 0x0401, u'E'},
        {ZrText::FoldLoose, 0x2014, u'-'},
        {ZrText::FoldLoose, 0x201C, u'"'},
        {ZrText::FoldLoose, 0xFF21, u'A'},
        {ZrText::FoldLoose, 0xFF40, u'\''},
        {ZrText::FoldLoose, 0xFFE0, 0x00A2},
        {ZrText::FoldLoose, 0xFFE4, u'|'},
        {ZrText::FoldLoose, u'a', u'a'},
        {ZrText::FoldNoCaseLoose, 0x00E9, u'E'},
        {ZrText::FoldNoCaseLoose, u'a', u'A'},
        {ZrText::FoldNoCaseLoose, 0x0131, u'I'},
        {ZrText::FoldNoCaseLoose, 0x0130, u'I'},
        {ZrText::FoldNoCaseLoose, u'A', u'A'},
        {ZrText::FoldNoCaseLoose, 0xFF41, u'A'},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.fold(row.code), row.folded) << std::hex << row.code;
}

TEST(ZrText, HighBytesFoldByTheSignedWideningRule)
{
    const struct
    {
        char byte;
        u16 folded;
    } rows[] = {{'\xE0', 0x00A2}, {'\xE1', 0x00A3}, {'\xE4', u'|'}, {'\xE5', 0x00A5}, {'\xE9', 0xFFE9}, {'\x80', 0xFF80}};
    for (const auto& row : rows)
        EXPECT_EQ(ZrText::FoldLoose(ZrText::Widen(row.byte)), row.folded);
    // 8-bit "\xE9" does not match a UTF-16 style fold of U+00E9.
    EXPECT_NE(ZrText::CompareLoose("\xE9", "e"), 0);
}

TEST(ZrText, ComparisonTable16)
{
    using Fn = i32 (*)(const char16_t*, const char16_t*);
    const struct
    {
        Fn compare;
        const char16_t *a, *b;
        i32 expected;
    } rows[] = {
        {ZrText::CompareCStrings, u"abc", u"abc", 0},
        {ZrText::CompareCStrings, u"abc", u"abd", -1},
        {ZrText::CompareCStrings, u"ab", u"abc", -1},
        {ZrText::CompareCStrings, u"\u00E9", u"z", 1},
        {ZrText::CompareNoCase, u"\u00E4bc", u"\u00C4BC", 0},
        {ZrText::CompareNoCase, u"stra\u00DFe", u"STRASSE", 1},
        {ZrText::CompareNoCase, u"Hello", u"hELLO", 0},
        {ZrText::CompareNoCase, u"a", u"B", -1},
        {ZrText::CompareLoose, u"[x]", u"(x)", 0},
        {ZrText::CompareLoose, u"\u00E9", u"e", 0},
        {ZrText::CompareLoose, u"\u00E9", u"E", 1},
        {ZrText::CompareNoCaseLoose, u"\u00E9t\u00E9", u"ETE", 0},
        {ZrText::CompareNoCaseLoose, u"\uFF41", u"a", 0},
    };
    for (const auto& row : rows) {
        const std::u16string a(row.a), b(row.b);
        EXPECT_EQ(row.compare(row.a, row.b), row.expected) << std::string(a.begin(), a.end()) << " vs " << std::string(b.begin(), b.end());
        EXPECT_EQ(row.compare(row.b, row.a), -row.expected);
    }
}

TEST(ZrText, CountedComparisons)
{
    EXPECT_EQ(ZrText::Compare("abc", 2, "abd", 2), 0);
    EXPECT_EQ(ZrText::Compare("ab", 2, "abc", 3), -1);
    EXPECT_EQ(ZrText::Compare("abc", 3, "ab", 2), 1);
    // A zero met in both at the same place ends as equal.
    EXPECT_EQ(ZrText::Compare("a\0x", 3, "a\0y", 3), 0);
    EXPECT_EQ(ZrText::Compare("\xE9", 1, "a", 1), 1) << "raw bytes compare unsigned";
    EXPECT_EQ(ZrText::CompareCString("abc", 2, "ab"), 0);
    EXPECT_EQ(ZrText::CompareCString("abc", 2, "abc"), -1);
    EXPECT_EQ(ZrText::CompareCString("abc", 3, "ab"), 1);
    EXPECT_EQ(ZrText::CompareNoCaseCounted(u"ABc", 3, u"abC", 3), 0);
    EXPECT_EQ(ZrText::CompareNoCaseN("HEAD", 2, "he"), 0);
    EXPECT_EQ(ZrText::CompareNoCaseFirstN("Content-Length", "content-type", 8), 0);
    EXPECT_EQ(ZrText::CompareNoCaseFirstN("Content-Length", "content-type", 9), -1);
    EXPECT_EQ(ZrText::CompareNoCaseFirstN(u"ab", u"AB", 5), 0);
    EXPECT_EQ(ZrText::CompareNoCaseLoose("[Ab]", "(aB)"), 0);
}

TEST(ZrText, MemCompare)
{
    const u8 a[] = {1, 2, 3, 4, 5, 6, 7, 0x80, 9};
    const u8 b[] = {1, 2, 3, 4, 5, 6, 7, 0x7F, 9};
    EXPECT_EQ(ZrText::MemCompare(a, b, 7), 0);
    EXPECT_EQ(ZrText::MemCompare(a, b, 9), 1);
    EXPECT_EQ(ZrText::MemCompare(b, a, 9), -1);
    EXPECT_EQ(ZrText::MemCompare(a, b, 0), 0);
}

TEST(ZrText, Searches)
{
    EXPECT_EQ(ZrText::FindN("banana", "nab", 2), 2);
    EXPECT_EQ(ZrText::FindN("banana", "xyz", 0), 0);
    EXPECT_EQ(ZrText::FindN("banana", "a", 5), 1) << "the needle ends at its zero";
    EXPECT_EQ(ZrText::FindN("ban", "nana", 4), -1);
    EXPECT_EQ(ZrText::FindN(u"banana", u"ana", 3), 1);
    EXPECT_EQ(ZrText::FindCString("banana", "nan"), 2);
    EXPECT_EQ(ZrText::FindCString("banana", "nab"), -1);
    EXPECT_EQ(ZrText::FindChar("banana", 'n'), 2);
    EXPECT_EQ(ZrText::FindChar(u"banana", u'x'), -1);
    const char16_t* path = u"a/b/c";
    EXPECT_EQ(ZrText::FindLastChar(path + 5, path, u'/'), 3);
    EXPECT_EQ(ZrText::FindLastChar(path + 3, path, u'/'), 1);
    EXPECT_EQ(ZrText::FindLastChar(path + 1, path, u'/'), -1);
    const char* url = "http://host:80";
    EXPECT_EQ(ZrText::FindLastColon(url + 14, url), 11);
    EXPECT_EQ(ZrText::FindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(ZrText::FindNoCaseN(u"Hello W\u00F6rld", u"\u00D6R", 2), 7);
}

TEST(ZrText, BoundedCopies)
{
    char16_t wide[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ZrWcsCopyN(wide, u"abcde", 4));
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_TRUE(ZrWcsCopyN(wide, u"xyz", 4));
    EXPECT_EQ(std::u16string(wide), u"xyz");

    char narrow[6] = "zzzzz";
    EXPECT_FALSE(ZrStrCopyN(narrow, "abc", 0));
    EXPECT_STREQ(narrow, "zzzzz");
    EXPECT_TRUE(ZrStrCopyN(narrow, "abc", 4));
    EXPECT_STREQ(narrow, "abc");

    EXPECT_EQ(ZrUpperCopyN(narrow, "aBc", 6), 4u);
    EXPECT_STREQ(narrow, "ABC");
    EXPECT_EQ(ZrLowerCopyN(narrow, "HELLO WORLD", 6), 6u);
    EXPECT_STREQ(narrow, "hello");
}

TEST(ZrText, BoundedPrint)
{
    char buffer[8];
    EXPECT_EQ(ZrSnprintf(buffer, 8, "%d-%s", 12, "ab"), 5u);
    EXPECT_STREQ(buffer, "12-ab");
    EXPECT_EQ(ZrSnprintf(buffer, 8, "%s", "0123456789"), 7u);
    EXPECT_STREQ(buffer, "0123456");
    EXPECT_EQ(ZrSnprintf(buffer, 0, "%s", "x"), 0u);

    char16_t wide[32];
    EXPECT_EQ(ZrSnwprintf(wide, 32, u"%s=%d %hs %c %5.2f|%-3s|%04X %%", u"k\u00E9", -7, "n", u'\u20AC', 3.14159, u"a", 255u), 26u);
    EXPECT_EQ(std::u16string(wide), u"k\u00E9=-7 n \u20AC  3.14|a  |00FF %");
    EXPECT_EQ(ZrSnwprintf(wide, 4, u"%s", u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(ZrSnwprintf(wide, 32, u"%lld %llu %zu %ls", -5ll, 6ull, static_cast<size_t>(7), static_cast<const char16_t*>(nullptr)), 13u);
    EXPECT_EQ(std::u16string(wide), u"-5 6 7 (null)");
    EXPECT_EQ(ZrSnwprintf(wide, 32, u"50%"), 3u);
    EXPECT_EQ(std::u16string(wide), u"50%");
}

TEST(ZrText, FoldTablesAreConsistent)
{
    u32 upper = 0, lower = 0, loose = 0, both = 0;
    for (u32 c = 0; c <= 0xFFFF; ++c) {
        const u16 code = static_cast<u16>(c);
        const u16 up = ZrText::FoldUpper(code);
        if (up != code) {
            ++upper;
            EXPECT_EQ(ZrText::FoldLower(up), code) << std::hex << c;
        }
        lower += ZrText::FoldLower(code) != code;
        loose += ZrText::FoldLoose(code) != code;
        const u16 expected = code == 0x0131 ? u'I' : ZrText::FoldUpper(ZrText::FoldLoose(code));
        EXPECT_EQ(ZrText::FoldNoCaseLoose(code), expected) << std::hex << c;
        both += ZrText::FoldNoCaseLoose(code) != code;
    }
    EXPECT_EQ(upper, 179u);
    EXPECT_EQ(lower, 179u);
    EXPECT_EQ(loose, 307u);
    EXPECT_EQ(both, 400u);
}
