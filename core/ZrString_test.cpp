// ZrString tests: sharing and copy-on-write, power-of-two growth, replace, split, edits and conversions.
#include "core/ZrString.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
u32 CountOf(const ZrStringBase8& s)
{
    return reinterpret_cast<const LightRefObject*>(s.m_pText - 8)->m_uCount;
}

std::u16string Std(const ZrStringBase16& s)
{
    return std::u16string(s.CStr(), s.m_uLength);
}
} // namespace

TEST(ZrString, DefaultSharesTheEmptyBufferAndFirstAppendPicksAPowerOfTwo)
{
    ZrString8 a;
    ZrString8 b;
    ASSERT_NE(a.m_pText, nullptr);
    EXPECT_EQ(a.m_pText, b.m_pText);
    EXPECT_EQ(a.m_uLength, 0u);
    EXPECT_EQ(a.m_pText[0], 0);
    EXPECT_EQ(a.Capacity(), 1u);

    a.Append("abc");
    EXPECT_NE(a.m_pText, b.m_pText);
    EXPECT_EQ(a.Capacity(), 4u);
    EXPECT_STREQ(a.CStr(), "abc");
    a.AppendChar('d');
    EXPECT_EQ(a.Capacity(), 8u);
    EXPECT_STREQ(a.CStr(), "abcd");
    EXPECT_EQ(b.m_uLength, 0u);
    EXPECT_STREQ(b.CStr(), "");
}

TEST(ZrString, ReserveRoundsToPowersOfTwo)
{
    const struct
    {
        u32 ask, capacity;
    } rows[] = {{1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {9, 16}, {1000, 1024}, {65537, 131072}};
    for (const auto& row : rows) {
        ZrString16 s;
        s.Reserve(row.ask);
        EXPECT_EQ(s.Capacity(), row.capacity) << row.ask;
        EXPECT_EQ(s.m_pText[0], 0);
        s.Reserve(row.ask - 1 ? row.ask - 1 : 1);
        EXPECT_EQ(s.Capacity(), row.capacity) << "a smaller reserve does nothing";
    }
}

TEST(ZrString, AppendingOneUnitAtATimeReallocatesOnlyAtPowersOfTwo)
{
    ZrString8 s;
    u32 reallocations = 0;
    const char* previous = s.m_pText;
    for (u32 i = 0; i < 1000; ++i) {
        s.AppendChar(static_cast<char>('a' + i % 26));
        if (s.m_pText != previous)
            ++reallocations;
        previous = s.m_pText;
        EXPECT_LT(s.m_uLength, s.Capacity());
        EXPECT_EQ(s.m_pText[s.m_uLength], 0);
    }
    // Capacities 2, 4, ..., 1024.
    EXPECT_EQ(reallocations, 10u);
}

TEST(ZrString, CopySharesAndAppendToTheCopyLeavesTheOriginal)
{
    ZrString8 original("hello");
    ZrString8 copy(original);
    EXPECT_EQ(copy.m_pText, original.m_pText);
    EXPECT_EQ(CountOf(original), 2u);
    copy.Append(" world");
    EXPECT_NE(copy.m_pText, original.m_pText);
    EXPECT_STREQ(original.CStr(), "hello");
    EXPECT_STREQ(copy.CStr(), "hello world");
    EXPECT_EQ(CountOf(original), 1u);
    EXPECT_EQ(CountOf(copy), 1u);

    ZrString8 assigned;
    assigned = original;
    EXPECT_EQ(assigned.m_pText, original.m_pText);
    assigned = assigned;
    EXPECT_EQ(CountOf(original), 2u);
    assigned.SetAt(0, 'j');
    EXPECT_STREQ(assigned.CStr(), "jello");
    EXPECT_STREQ(original.CStr(), "hello");
}

TEST(ZrString, TruncateCopiesASharedBufferAndIgnoresLongerLengths)
{
    ZrString16 a(u"abc");
    a.Truncate(5);
    EXPECT_EQ(Std(a), u"abc");
    ZrString16 b(a);
    b.Truncate(0);
    EXPECT_NE(a.m_pText, b.m_pText);
    EXPECT_EQ(Std(a), u"abc");
    EXPECT_EQ(b.m_uLength, 0u);
    EXPECT_EQ(b.m_pText[0], 0);
}

TEST(ZrString, ReplaceAllTable)
{
    const struct
    {
        const char *text, *needle, *replacement, *expected;
    } rows[] = {
        {"banana", "a", "xyz", "bxyznxyznxyz"},
        {"banana", "an", "", "ba"},
        {"aaa", "aa", "b", "ba"},
        {"banana", "na", "NA", "baNANA"},
        {"banana", "q", "xyz", "banana"},
        {"ab", "abc", "x", "ab"},
        {"", "a", "b", ""},
        {"aaaa", "aa", "aaa", "aaaaaa"},
        {"xax", "x", "", "a"},
        {"abc", "abc", "", ""},
    };
    for (const auto& row : rows) {
        ZrString8 s(row.text);
        ZrString8 shared(s);
        s.ReplaceAll(row.needle, row.replacement);
        EXPECT_STREQ(s.CStr(), row.expected) << row.text << " / " << row.needle << " / " << row.replacement;
        EXPECT_EQ(s.m_uLength, std::char_traits<char>::length(row.expected));
        EXPECT_STREQ(shared.CStr(), row.text) << "a shared buffer is never edited";

        ZrString16 w;
        w.FromString8(ZrConstString8(row.text));
        ZrString16 needle, replacement, expected;
        needle.FromString8(ZrConstString8(row.needle));
        replacement.FromString8(ZrConstString8(row.replacement));
        expected.FromString8(ZrConstString8(row.expected));
        w.ReplaceAll(needle.CStr(), replacement.CStr());
        EXPECT_TRUE(w == expected) << row.text;
    }
}

TEST(ZrString, ReplaceWithTextOfTheSameString)
{
    ZrString8 s("abab");
    s.ReplaceAll(s.m_pText, 1, s.m_pText + 1, 3);
    EXPECT_STREQ(s.CStr(), "babbbabb");
}

TEST(ZrString, SplitKeepsEmptyPiecesAndTokenizeCutsAtAnyOfTheSet)
{
    ZrString8 s(",a,,b,");
    ZrString8::List list = s.Split(',');
    const char* expected[] = {"", "a", "", "b", ""};
    ASSERT_EQ(list.Count(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_STREQ(list.At(i)->CStr(), expected[i]);
    EXPECT_EQ(list.At(0)->m_pText, ZrString8().m_pText) << "empty pieces share the empty buffer";
    EXPECT_EQ(list.At(5), nullptr);

    EXPECT_EQ(ZrString8("").Split(',').Count(), 1u);
    EXPECT_EQ(ZrString8("abc").Split(',').Count(), 1u);

    ZrString16::List tokens = ZrString16(u"a b;c").Tokenize(u" ;");
    ASSERT_EQ(tokens.Count(), 3u);
    EXPECT_EQ(Std(*tokens.At(2)), u"c");

    ZrString8::List copy(list);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy.Count(), 5u);
    EXPECT_STREQ(copy.At(3)->CStr(), "b");
}

TEST(ZrString, LeftMidInsertErase)
{
    ZrString8 s("hello");
    EXPECT_STREQ(s.Left(2).CStr(), "he");
    EXPECT_STREQ(s.Left(0).CStr(), "");
    EXPECT_STREQ(s.Left(99).CStr(), "hello");
    EXPECT_STREQ(s.Mid(3).CStr(), "lo");
    EXPECT_STREQ(s.Mid(5).CStr(), "");
    EXPECT_STREQ(s.Mid(9).CStr(), "");

    ZrString16 w(u"held");
    EXPECT_EQ(Std(w.Mid(4)), u"");
    EXPECT_EQ(Std(w.Mid(0)), u"held");
    EXPECT_EQ(Std(w.Mid(1)), u"eld");
    ZrString16 before(w);
    w.Insert(2, u"LLo wor", 7);
    EXPECT_EQ(Std(w), u"heLLo world");
    EXPECT_EQ(Std(before), u"held");
    w.Erase(0, 2);
    EXPECT_EQ(Std(w), u"LLo world");
    w.Erase(3, 100);
    EXPECT_EQ(Std(w), u"LLo");
    EXPECT_EQ(Std(w + u"!"), u"LLo!");
}

TEST(ZrString, ConstructorsAndAssignments)
{
    EXPECT_STREQ(ZrString8("abcdef", 3).CStr(), "abc");
    EXPECT_STREQ(ZrString8("ab", 10).CStr(), "ab");
    ZrString8 c('x');
    EXPECT_EQ(c.Capacity(), 16u);
    EXPECT_STREQ(c.CStr(), "x");
    ZrString8 sized(20u);
    EXPECT_EQ(sized.Capacity(), 20u);
    EXPECT_EQ(sized.m_uLength, 0u);
    EXPECT_EQ(ZrString8(0u).m_pText, ZrString8().m_pText);
    EXPECT_STREQ(ZrString8(nullptr).CStr(), "");

    // A view copies exactly its length.
    ZrString8 view(ZrConstString8("abcdef", 4));
    EXPECT_STREQ(view.CStr(), "abcd");

    ZrString8 s("long text");
    s = "xy";
    EXPECT_STREQ(s.CStr(), "xy");
    s = s.m_pText;
    EXPECT_STREQ(s.CStr(), "xy");
    const ZrConstString8 tail(s.m_pText + 1, 1);
    s = tail;
    EXPECT_STREQ(s.CStr(), "y");

    ZrString8 moved(static_cast<ZrString8&&>(s));
    EXPECT_STREQ(moved.CStr(), "y");
    EXPECT_EQ(s.m_uLength, 0u);
    EXPECT_STREQ(s.CStr(), "");
}

TEST(ZrString, MakeLowerFoldsThroughTheTableAndUnsharesFirst)
{
    ZrString8 s("ABC-Z");
    ZrString8 keep(s);
    s.MakeLower();
    EXPECT_STREQ(s.CStr(), "abc-z");
    EXPECT_STREQ(keep.CStr(), "ABC-Z");
}

TEST(ZrString, WidthConversions)
{
    ZrString16 wide;
    wide.FromString8(ZrConstString8("A\xE9"));
    ASSERT_EQ(wide.m_uLength, 2u);
    EXPECT_EQ(wide[1], 0xFFE9) << "bytes widen as signed values";
    ZrString8 narrow;
    narrow.FromString16(ZrConstString16(u"A\u20AC"));
    EXPECT_EQ(static_cast<u8>(narrow[1]), 0xAC);
    // Conversion stops at a zero unit inside the counted source.
    narrow.FromString16(ZrConstString16(u"ab\0cd", 5));
    EXPECT_EQ(narrow.m_uLength, 2u);

    const struct
    {
        const char16_t* text;
        std::string utf8;
    } rows[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"x\u07FFy\u0800", "x\xDF\xBFy\xE0\xA0\x80"},
        {u"", ""},
    };
    for (const auto& row : rows) {
        ZrString8 encoded;
        encoded.FromUtf16(ZrConstString16(row.text));
        EXPECT_EQ(std::string(encoded.CStr(), encoded.m_uLength), row.utf8);
        ZrString16 decoded;
        decoded.FromUtf8(encoded);
        EXPECT_EQ(Std(decoded), std::u16string(row.text));
    }
    // A cut-short sequence never reads past the source.
    ZrString16 cut;
    cut.FromUtf8(ZrConstString8("a\xE2\x82", 3));
    EXPECT_EQ(cut.m_uLength, 2u);
}

TEST(ZrString, ToFloat)
{
    float value = 0;
    EXPECT_TRUE(ZrString16(u"1.5e2").ToFloat(&value));
    EXPECT_EQ(value, 150.0f);
    EXPECT_FALSE(ZrString16(u"x").ToFloat(&value));
}

TEST(ZrString, CopiesAcrossThreadsKeepTheCountExact)
{
    ASSERT_TRUE(ZrThreadSystem::Start());
    ZrString8 shared("shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                ZrString8 copy(shared);
                ZrString8 another;
                another = copy;
            }
        });
    for (auto& thread : threads)
        thread.join();
    ZrThreadSystem::Shutdown();
    EXPECT_EQ(CountOf(shared), 1u);
}

// Empty strings share one static buffer without counting it, so its count never moves; every edit of an empty
// string, however it became empty, writes a buffer of its own.
TEST(ZrString, EmptyStringsNeverCountOrWriteTheSharedEmptyBuffer)
{
    const ZrString8 empty;
    const u32 countBefore = CountOf(empty);
    {
        ZrString8 copy(empty);
        ZrString8 assigned("x");
        assigned = empty;
        ZrString8 moved("abc");
        ZrString8 target(static_cast<ZrString8&&>(moved));
        ZrString8 sized(0u);
        EXPECT_EQ(moved.m_pText, empty.m_pText);
        EXPECT_EQ(sized.m_pText, empty.m_pText);
        EXPECT_EQ(CountOf(empty), countBefore);
        // Edits through every path that writes in place.
        copy.AppendChar('a');
        assigned.MakeWritable();
        assigned.Data()[0] = 'b';
        moved.Append("c");
        sized.Insert(0, "d", 1);
        for (const ZrString8* edited : {&copy, &assigned, &moved, &sized})
            EXPECT_NE(edited->m_pText, empty.m_pText);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                ZrString8 a;
                ZrString8 b(a);
                b = a;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(CountOf(empty), countBefore);
    EXPECT_EQ(empty.m_pText[0], 0);
    EXPECT_EQ(empty.Capacity(), 1u);
    const ZrString16 empty16;
    EXPECT_EQ(empty16.m_pText[0], 0);
    EXPECT_EQ(ZrString16(empty16).m_pText, empty16.m_pText);
}

TEST(ZrString, ReleaseIfSharedOnlyDropsNonLastReferences)
{
    u32 count = 2;
    EXPECT_TRUE(LightRefObject::ReleaseIfShared(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(LightRefObject::ReleaseIfShared(&count));
    EXPECT_EQ(count, 1u);
}

TEST(ZrString, AddRefOnABlockBeingReleasedLogs)
{
    ZrLogger::Create();
    u32 count = LightRefObject::RELEASE_MARK | 1;
    LightRefObject::AddRef(&count);
    EXPECT_EQ(count, LightRefObject::RELEASE_MARK | 2);
}

TEST(ZrString, ReplaceNeedleEndsAtItsZero)
{
    ZrString8 s("banana");
    s.ReplaceAll("a", 5, "o", 1);
    EXPECT_STREQ(s.CStr(), "bonono");
}

TEST(ZrStringDeathTest, CapacitiesThatWouldWrapEndTheProcess)
{
    EXPECT_EXIT(
        {
            ZrString8 s("abc");
            s.Reserve(0x80000001u);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            ZrString16 s(u"abc");
            s.Append(s.m_pText, 0xFFFFFFFEu);
        },
        testing::ExitedWithCode(1), "");
}

TEST(ZrString, AssigningAViewReusesAPrivateBuffer)
{
    ZrString8 s("a long enough text");
    const char* buffer = s.m_pText;
    s = ZrConstString8("xy");
    EXPECT_EQ(s.m_pText, buffer);
    EXPECT_STREQ(s.CStr(), "xy");
    s = ZrConstString8(s.m_pText, 1);
    EXPECT_STREQ(s.CStr(), "x");

    ZrString16 shared(u"shared");
    ZrString16 w(shared);
    w = ZrConstString16(u"other");
    EXPECT_NE(w.m_pText, shared.m_pText);
    EXPECT_EQ(std::u16string(shared.CStr()), u"shared");
    EXPECT_EQ(std::u16string(w.CStr()), u"other");
}
