// ZrSemaphore tests: unit counting, zero time-outs that change nothing, timed waits, releases that wake no more
// sleepers than units, and producer/consumer totals with and without time-outs.
#include "core/ZrSemaphore.h"

#include "core/ZrThreadSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

class ZrSemaphoreTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZrThreadSystem::Start()); }
    void TearDown() override { ZrThreadSystem::Shutdown(); }
};
} // namespace

TEST(ZrSemaphore, EmptyTryFailsAndLeavesTheWordUnchanged)
{
    ZrSemaphore s;
    EXPECT_EQ(s.GetStateWord(), 0x80000001u);
    EXPECT_FALSE(s.Acquire(0));
    EXPECT_EQ(s.GetStateWord(), 0x80000001u);
    EXPECT_EQ(s.GetUnits(), 0u);
}

TEST(ZrSemaphore, ReleaseOfThreeGivesExactlyThreeAcquires)
{
    ZrSemaphore s;
    s.Release(3);
    EXPECT_EQ(s.GetUnits(), 3u);
    EXPECT_TRUE(s.Acquire(0));
    EXPECT_TRUE(s.Acquire(0));
    EXPECT_TRUE(s.Acquire(0));
    u32 word = s.GetStateWord();
    EXPECT_FALSE(s.Acquire(0));
    EXPECT_EQ(s.GetStateWord(), word);
    EXPECT_EQ(s.GetUnits(), 0u);
}

TEST(ZrSemaphore, InitialUnitsAndClampedRelease)
{
    struct Row
    {
        u32 initial;
        u32 release;
        u32 expected;
    };
    const Row rows[] = {
        {0, 0, 0},
        {2, 0, 2},
        {0, 5, 5},
        {0, 0xFFFFFFFFu, ZrSemaphore::MAX_UNITS},
        {ZrSemaphore::MAX_UNITS, 1, ZrSemaphore::MAX_UNITS},
        {0xFFFFFFFFu, 0, ZrSemaphore::MAX_UNITS},
    };
    for (const Row& row : rows) {
        ZrSemaphore s(row.initial);
        s.Release(row.release);
        EXPECT_EQ(s.GetUnits(), row.expected) << row.initial << " + " << row.release;
        EXPECT_TRUE(s.GetStateWord() & ZrSemaphore::EVENT_SET);
        if (row.expected > 0) {
            EXPECT_TRUE(s.Acquire(0));
        }
    }
}

namespace
{
// Both ways to wait: spinning first, and sleeping at once as idle workers do.
bool AcquireBy(ZrSemaphore& s, bool spin, u32 timeoutMs)
{
    return spin ? s.Acquire(timeoutMs) : s.AcquireWithoutSpin(timeoutMs);
}
} // namespace

TEST_F(ZrSemaphoreTest, FiniteAcquireTimesOutNoEarlierAndKeepsTheCount)
{
    for (bool spin : {true, false}) {
        ZrSemaphore s;
        for (u32 timeout : {3u, 40u}) {
            auto start = Clock::now();
            EXPECT_FALSE(AcquireBy(s, spin, timeout));
            auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            EXPECT_GE(waited, static_cast<i64>(timeout)) << "spin " << spin;
            EXPECT_EQ(s.GetUnits(), 0u);
        }
        s.Release(1);
        EXPECT_TRUE(AcquireBy(s, spin, 0));
    }
}

TEST_F(ZrSemaphoreTest, ReleaseWakesASleeper)
{
    for (bool spin : {true, false}) {
        ZrSemaphore s;
        std::atomic<bool> got{false};
        std::thread t([&] { got = AcquireBy(s, spin, 5000); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(got.load());
        s.Release(1);
        t.join();
        EXPECT_TRUE(got.load()) << "spin " << spin;
        EXPECT_EQ(s.GetUnits(), 0u);
    }
}

TEST_F(ZrSemaphoreTest, ProducersAndConsumersBalanceExactly)
{
    constexpr u32 PRODUCERS = 4;
    constexpr u32 CONSUMERS = 4;
    constexpr u32 PER_PRODUCER = 50000;
    ZrSemaphore s;
    std::atomic<u32> consumed{0};
    std::vector<std::thread> threads;
    for (u32 i = 0; i < CONSUMERS; ++i)
        threads.emplace_back([&, i] {
            // Half the consumers sleep at once, as idle workers do.
            for (u32 n = 0; n < PRODUCERS * PER_PRODUCER / CONSUMERS; ++n) {
                ASSERT_TRUE(AcquireBy(s, i % 2 == 0, ZR_WAIT_FOREVER));
                consumed.fetch_add(1);
            }
        });
    for (u32 i = 0; i < PRODUCERS; ++i)
        threads.emplace_back([&, i] {
            // Mixed batch sizes exercise the count arithmetic.
            u32 left = PER_PRODUCER;
            u32 batch = 1 + i;
            while (left > 0) {
                u32 n = batch < left ? batch : left;
                s.Release(n);
                left -= n;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(consumed.load(), PRODUCERS * PER_PRODUCER);
    EXPECT_EQ(s.GetUnits(), 0u);
    EXPECT_FALSE(s.Acquire(0));
}

namespace
{
// Waits for what the semaphore reports, never a fixed time.
void WaitForSleepers(const ZrSemaphore& s, u32 sleepers)
{
    while (s.GetSleepers() != sleepers)
        std::this_thread::yield();
}
} // namespace

TEST_F(ZrSemaphoreTest, ReleaseWakesNoMoreSleepersThanUnits)
{
    struct Row
    {
        u32 sleepers;
        u32 release;
    };
    const Row rows[] = {{4, 1}, {4, 2}, {4, 4}, {3, 5}, {1, 1}};
    for (const Row& row : rows) {
        ZrSemaphore s;
        std::atomic<u32> acquired{0};
        std::vector<std::thread> threads;
        for (u32 i = 0; i < row.sleepers; ++i)
            threads.emplace_back([&, i] {
                ASSERT_TRUE(AcquireBy(s, i % 2 == 0, ZR_WAIT_FOREVER));
                acquired.fetch_add(1);
            });
        WaitForSleepers(s, row.sleepers);
        EXPECT_FALSE(s.GetStateWord() & ZrSemaphore::EVENT_SET);
        s.Release(row.release);
        const u32 woken = row.release < row.sleepers ? row.release : row.sleepers;
        // The release hands out its tokens at once: the others stay counted as sleepers, unwoken.
        EXPECT_EQ(s.GetSleepers(), row.sleepers - woken) << row.sleepers << " / " << row.release;
        while (acquired.load() < woken)
            std::this_thread::yield();
        EXPECT_EQ(s.GetSleepers(), row.sleepers - woken);
        EXPECT_EQ(acquired.load(), woken);
        EXPECT_EQ(s.GetUnits(), row.release - woken);
        if (woken < row.sleepers)
            s.Release(row.sleepers - woken);
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(acquired.load(), row.sleepers);
        EXPECT_EQ(s.GetSleepers(), 0u);
        EXPECT_TRUE(s.GetStateWord() & ZrSemaphore::EVENT_SET);
    }
}

TEST_F(ZrSemaphoreTest, TimedOutSleepersLeaveNoUnitStranded)
{
    // Most consumers give up after a millisecond and try again, so time-outs race the releases meant for them; the
    // others wait for ever and hang if a unit released to a sleeper that then timed out reached nobody.
    constexpr u32 CONSUMERS = 6;
    constexpr u32 PER_CONSUMER = 3000;
    ZrSemaphore s;
    std::atomic<u32> consumed{0};
    std::atomic<u32> timeouts{0};
    std::vector<std::thread> threads;
    for (u32 i = 0; i < CONSUMERS; ++i)
        threads.emplace_back([&, i] {
            for (u32 n = 0; n < PER_CONSUMER;) {
                if (AcquireBy(s, i % 2 == 0, i % 3 == 0 ? ZR_WAIT_FOREVER : 1)) {
                    ++n;
                    consumed.fetch_add(1);
                } else {
                    timeouts.fetch_add(1);
                }
            }
        });
    std::thread producer([&] {
        for (u32 left = CONSUMERS * PER_CONSUMER; left > 0;) {
            u32 n = left < 3 ? left : 3;
            s.Release(n);
            left -= n;
            if (left % 64 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(1500));
        }
    });
    producer.join();
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(consumed.load(), CONSUMERS * PER_CONSUMER);
    EXPECT_GT(timeouts.load(), 0u);
    EXPECT_EQ(s.GetUnits(), 0u);
    EXPECT_EQ(s.GetSleepers(), 0u);
    EXPECT_TRUE(s.GetStateWord() & ZrSemaphore::EVENT_SET);
    EXPECT_FALSE(s.Acquire(0));
}
