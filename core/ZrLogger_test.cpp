// ZrLogger tests: ring records, truncation, wrap-around dumps and the fatal path.
#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void StringSink(const void* bytes, u32 count, void* context)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), count);
}

std::string Dump(u32 level)
{
    std::string out;
    ZrLogger::DumpRing(ZrLogger::s_pSingleton, level, StringSink, &out);
    return out;
}

class ZrLoggerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pSaved = ZrLogger::s_pSingleton;
        ZrLogger::s_pSingleton = nullptr;
        ZrLogger::Create();
    }
    void TearDown() override
    {
        ZrLogger::Destroy();
        ZrLogger::s_pSingleton = m_pSaved;
    }
    ZrLogger* m_pSaved = nullptr;
};
} // namespace

TEST_F(ZrLoggerTest, DroppedLevelsAndNullLoggerStoreNothing)
{
    ZrLogger::Log(ZrLogger::s_pSingleton, ZrLogger::TRACE, "trace\n");
    ZrLogger::Log(ZrLogger::s_pSingleton, ZrLogger::DEBUG, "debug\n");
    ZrLogger::Log(nullptr, ZrLogger::ERROR, "lost\n");
    EXPECT_EQ(ZrLogger::s_pSingleton->m_uSequence, 0u);
    ZR_LOG_ERROR("kept %d\n", 7);
    EXPECT_EQ(Dump(ZrLogger::ERROR), "00000001 kept 7\n");
}

TEST_F(ZrLoggerTest, SequenceRunsAcrossRings)
{
    ZR_LOG_WARNING("w1\n");
    ZR_LOG_ERROR("e2\n");
    ZR_LOG_WARNING("w3\n");
    EXPECT_EQ(Dump(ZrLogger::WARNING), "00000001 w1\n00000003 w3\n");
    EXPECT_EQ(Dump(ZrLogger::ERROR), "00000002 e2\n");
}

TEST_F(ZrLoggerTest, SequencePrintsAsEightHexDigits)
{
    ZrLogger::s_pSingleton->m_uSequence = 1223628;
    ZR_LOG_ERROR("x");
    EXPECT_EQ(Dump(ZrLogger::ERROR), "0012ABCD x");
}

TEST_F(ZrLoggerTest, LongMessageKeepsFirst1023Bytes)
{
    std::string text(2000, 'a');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    ZR_LOG_ERROR("%s", text.c_str());
    EXPECT_EQ(Dump(ZrLogger::ERROR), "00000001 " + text.substr(0, 1023));
    EXPECT_EQ(ZrLogger::s_pSingleton->m_auPositions[ZrLogger::ERROR], (1023u + 15u) & ~3u);
}

TEST_F(ZrLoggerTest, WrappedRingDumpsNewestCompleteRecordsInOrder)
{
    // 25-byte texts make 36-byte records; 20,000+ bytes force a wrap with a record crossing the end.
    std::string expected;
    std::vector<std::string> lines;
    for (u32 i = 1; i <= 560; ++i) {
        char text[32];
        std::snprintf(text, sizeof(text), "message number %08u\n", i);
        ZR_LOG_WARNING("%s", text);
        lines.push_back(text);
    }
    const u32 end = ZrLogger::s_pSingleton->m_auPositions[ZrLogger::WARNING];
    ASSERT_GT(end, 20000u);
    std::string dump = Dump(ZrLogger::WARNING);
    // Records start every 36 bytes; the oldest complete one starts at the first marker at or after end - 16384.
    u32 first = (end - ZrLogger::RING_SIZE + 35) / 36;
    for (u32 k = first; k < lines.size(); ++k) {
        char prefix[16];
        std::snprintf(prefix, sizeof(prefix), "%08X ", k + 1);
        expected += prefix + lines[k];
    }
    EXPECT_EQ(dump, expected);
}

TEST_F(ZrLoggerTest, DumpRegionsCoverTheStoredRings)
{
    const void* address = nullptr;
    u32 size = 0;
    ASSERT_TRUE(ZrLogger::GetDumpRegion(2, &address, &size));
    EXPECT_EQ(address, ZrLogger::s_pSingleton->m_aRings[ZrLogger::WARNING]);
    EXPECT_EQ(size, 49152u);
    EXPECT_EQ(ZrLogger::s_pSingleton->m_aRings[ZrLogger::FATAL] + ZrLogger::RING_SIZE,
              static_cast<const u8*>(address) + size);
    EXPECT_FALSE(ZrLogger::GetDumpRegion(3, &address, &size));
}

namespace
{
void ExitingCallback(const char16_t* text, void*)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    std::fprintf(stderr, "callback:%s", narrow.c_str());
}
} // namespace

TEST(ZrLoggerDeathTest, FatalCallsCallbackAndExitsWithOne)
{
    EXPECT_EXIT(
        {
            ZrLogger::Create();
            ZrLogger::s_pErrorCallback = ExitingCallback;
            ZR_LOG_FATAL("bad %s\n", "thing");
        },
        testing::ExitedWithCode(1), "callback:bad thing");
}

TEST(ZrLoggerDeathTest, FatalWithoutLoggerStillExits)
{
    EXPECT_EXIT(
        {
            ZrLogger::Destroy();
            ZR_LOG_FATAL("No more memory available\n");
        },
        testing::ExitedWithCode(1), "No more memory available");
}
