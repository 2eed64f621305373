// ZrProcess tests: exit codes, the exiting flag, memory clamping, the debugger test and the PATH variable.
#include "core/ZrProcess.h"

#include "core/ZrLogger.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ZrProcess, ExitEndsWithTheCode)
{
    for (i32 code : {0, 1, 7}) {
        EXPECT_EXIT(ZrProcess::Exit(code), testing::ExitedWithCode(code), "");
    }
    // -1 arrives as 255.
    EXPECT_EXIT(ZrProcess::Exit(-1), testing::ExitedWithCode(255), "");
}

TEST(ZrProcess, ClampMemorySize)
{
    struct Row
    {
        u64 pages;
        u64 pageSize;
        u32 bytes;
    };
    const Row rows[] = {
        {0, 4096, 0},
        {1, 4096, 4096},
        {0xFFFFF, 4096, 0xFFFFF000u},
        {0x100000, 4096, 0xFFFFFFFFu},
        {0x1000000000000ull, 4096, 0xFFFFFFFFu}, // the product itself would overflow 64 bits
        {5, 0, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrProcess::ClampMemorySize(row.pages, row.pageSize), row.bytes) << row.pages << " x " << row.pageSize;
}

TEST(ZrProcess, PhysicalMemoryFigures)
{
    EXPECT_GT(ZrProcess::GetAvailablePhysicalMemory(), 0u);
    ZrProcess::UpdateTotalPhysicalMemory();
    EXPECT_GT(ZrProcess::GetTotalPhysicalMemory(), 0u);
}

TEST(ZrProcess, TheResidentPeakGrowsByMemoryTouchedAndNeverFalls)
{
    const u64 before = ZrPlatformGetPeakResidentBytes();
    ASSERT_GT(before, 0u);
    // 64 MiB more than the peak so far, every page written: the peak takes at least most of it.
    const size_t size = size_t(before) + (size_t(64) << 20);
    std::vector<u8> touched(size, 1);
    const u64 during = ZrPlatformGetPeakResidentBytes();
    EXPECT_GE(during, before + (u64(48) << 20)) << touched[size / 2];
    touched.clear();
    touched.shrink_to_fit();
    EXPECT_GE(ZrPlatformGetPeakResidentBytes(), during);
}

TEST(ZrProcess, NoDebuggerUnderTest)
{
    // Tests run without a tracer; under a debugger this is expected to fail.
    EXPECT_FALSE(ZrProcess::IsDebuggerPresent());
}

namespace
{
// Keeps the process's PATH across a test that changes it.
class ZrPathVariableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        const char* path = ZrPlatformGetEnvironment("PATH");
        m_bHadPath = path != nullptr;
        m_strPath = path ? path : "";
    }
    void TearDown() override
    {
        if (m_bHadPath)
            ZrPlatformSetEnvironment("PATH", m_strPath.c_str());
        else
            ZrPlatformUnsetEnvironment("PATH");
    }
    static std::u16string Get()
    {
        const ZrString16 value = ZrProcess::GetPathVariable();
        return std::u16string(value.CStr(), value.Length());
    }
    bool m_bHadPath = false;
    std::string m_strPath;
};
} // namespace

TEST_F(ZrPathVariableTest, SetThenGetRoundTrips)
{
    struct Row
    {
        const char16_t* text;
        const char* bytes; // what the environment holds afterwards
    };
    const Row rows[] = {
        {u"/usr/bin:/bin", "/usr/bin:/bin"},
        {u"", ""},
        {u"/opt/caf\u00e9:/x=y", "/opt/caf\xc3\xa9:/x=y"},
        {u"/\u20ac/\U0001F600", "/\xe2\x82\xac/\xf0\x9f\x98\x80"}, // a pair becomes one four-byte sequence
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(ZrProcess::SetPathVariable(ZrConstString16(row.text))) << row.bytes;
        EXPECT_STREQ(ZrPlatformGetEnvironment("PATH"), row.bytes);
        EXPECT_EQ(Get(), std::u16string(row.text)) << row.bytes;
    }
}

TEST_F(ZrPathVariableTest, PrependKeepsTheOldValue)
{
    ASSERT_TRUE(ZrProcess::SetPathVariable(ZrConstString16(u"/usr/bin")));
    ZrString16 path(u"/engine:");
    path.Append(ZrProcess::GetPathVariable());
    ASSERT_TRUE(ZrProcess::SetPathVariable(path));
    EXPECT_EQ(Get(), u"/engine:/usr/bin");
}

TEST_F(ZrPathVariableTest, UnsetOrUnreadableIsEmpty)
{
    ZrPlatformUnsetEnvironment("PATH");
    EXPECT_EQ(Get(), u"");

    const char* const unreadable[] = {
        "/bin:\xff",         // no UTF-8 lead byte
        "/caf\xc3",          // cut short
        "/\xc0\xaf",        // overlong "/"
        "/\xed\xa0\x80",   // an encoded surrogate
        "/\xf4\x90\x80\x80", // beyond U+10FFFF
    };
    for (const char* bytes : unreadable) {
        ZrPlatformSetEnvironment("PATH", bytes);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Get(), u"") << bytes;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "PATH is not UTF-8 text"), 1u) << bytes;
    }
}

TEST_F(ZrPathVariableTest, LoneSurrogateIsRefusedAndLeavesThePath)
{
    ASSERT_TRUE(ZrProcess::SetPathVariable(ZrConstString16(u"/kept")));
    const char16_t lone[] = {u'/', 0xD800, u'x', 0};
    const char16_t trailing[] = {u'/', 0xDC00, 0};
    for (const char16_t* text : {lone, trailing}) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ZrProcess::SetPathVariable(ZrConstString16(text)));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "lone surrogate"), 1u);
        EXPECT_EQ(Get(), u"/kept");
    }
}

TEST_F(ZrPathVariableTest, TextEndsAtItsFirstNulUnit)
{
    const char16_t withNul[] = {u'/', u'a', 0, u'b'};
    ZrString16 text;
    for (char16_t unit : withNul)
        text.AppendChar(unit);
    ASSERT_TRUE(ZrProcess::SetPathVariable(text));
    EXPECT_EQ(Get(), u"/a");
}
