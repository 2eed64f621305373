// ZrLogger tests: ring records, truncation, wrap-around dumps and the fatal path.
#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::string Dump(u32 level)
{
    return ZrTestLogText(level);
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

TEST_F(ZrLoggerTest, DumpAfterSequenceShowsOnlyLaterRecords)
{
    ZR_LOG_ERROR("before\n");
    ZR_LOG_WARNING("other ring\n");
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(mark, 2u);
    ZR_LOG_ERROR("after one\n");
    ZR_LOG_ERROR("after two\n");
    std::string out;
    ZrLogger::DumpRingAfter(ZrLogger::s_pSingleton, ZrLogger::ERROR, mark, ZrTestStringSink, &out);
    EXPECT_EQ(out, "00000003 after one\n00000004 after two\n");
    out.clear();
    ZrLogger::DumpRingAfter(ZrLogger::s_pSingleton, ZrLogger::ERROR, 4, ZrTestStringSink, &out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ZrLogger::GetSequence(nullptr), 0u);
}

// A writer stopped between reserving its record and finishing it (another thread frozen by a crash, say) leaves a
// reserved range holding a partly written record over the previous lap's bytes: the dump skips it, shows the rest.
TEST_F(ZrLoggerTest, DumpSkipsARecordStillBeingWritten)
{
    ZrLogger* logger = ZrLogger::s_pSingleton;
    char text[32];
    for (u32 i = 1; i <= 600; ++i) {
        std::snprintf(text, sizeof(text), "old record %08u\n", i);
        ZR_LOG_WARNING("%s", text);
    }
    // Reserve one 36-byte record by hand and write only its header and half its text, as Append does first.
    u32 start = logger->m_auPositions[ZrLogger::WARNING];
    logger->m_auPositions[ZrLogger::WARNING] += 36;
    u8* ring = logger->m_aRings[ZrLogger::WARNING];
    u32 header[3] = {0, ++logger->m_uSequence, 20};
    for (u32 w = 0; w < 3; ++w)
        std::memcpy(ring + ((start + 4 * w) & (ZrLogger::RING_SIZE - 1)), &header[w], 4);
    std::memcpy(ring + ((start + 12) & (ZrLogger::RING_SIZE - 1)), "TORN", 4);
    ZR_LOG_WARNING("newest\n");

    std::string dump = Dump(ZrLogger::WARNING);
    EXPECT_EQ(dump.find("TORN"), std::string::npos);
    const std::string tail = "00000258 old record 00000600\n0000025A newest\n";
    ASSERT_GE(dump.size(), tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
    // Every line is one whole record.
    for (size_t at = 0; at < dump.size();) {
        size_t line = dump.find('\n', at);
        ASSERT_NE(line, std::string::npos);
        std::string record = dump.substr(at, line + 1 - at);
        EXPECT_TRUE(record.size() == 9 + 20 || record == "0000025A newest\n") << record;
        at = line + 1;
    }
}

namespace
{
// Text of record number index of writer id: its length varies so that records cross the ring's end at every
// offset, and it ends in a line feed.
std::string StressText(u32 id, u32 index)
{
    char head[32];
    std::snprintf(head, sizeof(head), "w%u:%u:", id, index);
    std::string text = head;
    text.append((index * 37 + id * 11) % 200, static_cast<char>('a' + (index + id) % 26));
    return text + "\n";
}
} // namespace

// Writers log while a dumper reads the same ring: every dumped record must be one that was written, whole, with its
// own sequence number, each writer's records in the order written.
TEST_F(ZrLoggerTest, DumpBesideWritersShowsOnlyWholeRecords)
{
    constexpr u32 WRITERS = 4;
    constexpr u32 RECORDS = 20000;
    std::atomic<u32> running{WRITERS};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (u32 id = 0; id < WRITERS; ++id) {
        threads.emplace_back([id, &running, &go] {
            while (!go.load())
                std::this_thread::yield();
            for (u32 i = 0; i < RECORDS; ++i) {
                std::string text = StressText(id, i);
                ZrLogger::Append(ZrLogger::s_pSingleton, static_cast<u32>(text.size()), ZrLogger::ERROR, text.c_str());
            }
            running.fetch_sub(1);
        });
    }
    u32 dumps = 0;
    u32 records = 0;
    std::string failure;
    go.store(true);
    while (failure.empty() && (running.load() != 0 || dumps == 0)) {
        std::string dump = Dump(ZrLogger::ERROR);
        ++dumps;
        i64 last[WRITERS];
        for (i64& l : last)
            l = -1;
        for (size_t at = 0; at < dump.size() && failure.empty();) {
            size_t line = dump.find('\n', at);
            u32 seq = 0;
            u32 id = 0;
            u32 index = 0;
            if (line == std::string::npos || line - at < 9 || dump[at + 8] != ' ' ||
                std::sscanf(dump.c_str() + at, "%8X w%u:%u:", &seq, &id, &index) != 3 || id >= WRITERS ||
                seq == 0 || dump.compare(at + 9, line + 1 - at - 9, StressText(id, index)) != 0 ||
                static_cast<i64>(index) <= last[id]) {
                failure = dump.substr(at, line == std::string::npos ? 80 : line + 1 - at);
                break;
            }
            last[id] = index;
            ++records;
            at = line + 1;
        }
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failure, "");
    EXPECT_GT(records, 0u);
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
