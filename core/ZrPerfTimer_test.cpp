// ZrPerfTimer and ZrIntervalTimer tests: count conversion, deadlines, progress curves, the 32-bit horizon and sleeping.
#include "core/ZrPerfTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Polls the timer's own elapsed time rather than trusting a sleep; gives up after a minute.
void WaitForElapsed(const ZrIntervalTimer& t, u64 ms)
{
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (t.GetElapsed() < ms && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

TEST(ZrPerfTimer, NewTimerIsStoppedAndZero)
{
    ZrPerfTimer t;
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetElapsedCounts(), 0u);
    EXPECT_EQ(t.GetElapsedMilliseconds(), 0u);
    EXPECT_EQ(t.GetElapsedSeconds(), 0.0f);
}

TEST(ZrPerfTimer, FrequencyFormsAgree)
{
    ZrPerfTimer::InitFrequency();
    u64 f = ZrPerfTimer::GetFrequency();
    ASSERT_GT(f, 0u);
    EXPECT_EQ(ZrPerfTimer::GetFrequencyFloat(), static_cast<f32>(f));
    EXPECT_EQ(ZrPerfTimer::GetCountsPerMillisecond(), static_cast<f32>(static_cast<f64>(f) * 0.001));
    EXPECT_EQ(ZrPerfTimer::GetCountsPerMicrosecond(), static_cast<f32>(static_cast<f64>(f) * 0.000001));
}

TEST(ZrPerfTimer, AccumulatedCountsConvert)
{
    const u64 f = ZrPerfTimer::GetFrequency();
    struct Row
    {
        u64 counts;
        u64 ms;
    };
    // Whole and fractional milliseconds, and a span whose counts x 1000 no longer fits 64 bits.
    const Row rows[] = {
        {0, 0}, {f / 1000 - 1, 0}, {f / 1000, 1}, {f * 5, 5000}, {f * 3 / 2, 1500}, {f * 40000000ull, 40000000000ull},
    };
    for (const Row& row : rows) {
        ZrPerfTimer t;
        t.m_uAccumulated = row.counts;
        EXPECT_EQ(t.GetElapsedMilliseconds(), row.ms) << row.counts;
        EXPECT_EQ(t.GetElapsedSeconds(), static_cast<f32>(row.counts) / static_cast<f32>(f));
    }
}

TEST(ZrPerfTimer, RunningTimerGrowsAndStopKeepsTheTotal)
{
    ZrPerfTimer t;
    t.Start();
    EXPECT_TRUE(t.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    t.Stop();
    u64 ms = t.GetElapsedMilliseconds();
    EXPECT_GE(ms, 15u);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(t.GetElapsedMilliseconds(), ms) << "a stopped timer does not move";
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(t.GetElapsedMilliseconds(), ms + 5) << "Start adds to what was gathered";
    t.Clear();
    EXPECT_EQ(t.GetElapsedCounts(), 0u);
}

TEST(ZrIntervalTimer, ZeroLengthHasElapsedAtOnce)
{
    ZrIntervalTimer t;
    t.Start(false, 0);
    EXPECT_TRUE(t.HasElapsed());
    EXPECT_EQ(t.GetProgress(), 1.0f);
}

TEST(ZrIntervalTimer, OneShotElapsesAndStaysElapsed)
{
    // An hour-long interval has surely not run out, however loaded the machine.
    ZrIntervalTimer fresh;
    fresh.Start(false, 3600000);
    EXPECT_FALSE(fresh.HasElapsed());
    EXPECT_LT(fresh.GetProgress(), 1.0f);
    EXPECT_NEAR(fresh.GetProgressSin(), 0.0f, 0.2f);
    EXPECT_NEAR(fresh.GetProgressCos(), 1.0f, 0.05f);

    ZrIntervalTimer t;
    t.Start(false, 30);
    WaitForElapsed(t, 30);
    EXPECT_TRUE(t.HasElapsed());
    EXPECT_TRUE(t.HasElapsed());
    EXPECT_EQ(t.GetProgress(), 1.0f);
    EXPECT_GE(t.GetElapsed(), 30u);
    EXPECT_EQ(t.GetProgressSin(), static_cast<f32>(std::sin(static_cast<f32>(1.5708))));
    EXPECT_NEAR(t.GetProgressSin(), 1.0f, 1e-6f);
    EXPECT_NEAR(t.GetProgressCos(), 0.0f, 1e-4f);
}

TEST(ZrIntervalTimer, ProgressAtKnownPoints)
{
    struct Row
    {
        u64 elapsedMs;
        u64 length;
        f32 progress;
    };
    const Row rows[] = {{0, 1000, 0.0f}, {250, 1000, 0.25f}, {500, 1000, 0.5f}, {999, 1000, 0.999f}, {1000, 1000, 1.0f}, {5000, 1000, 1.0f}};
    const u64 f = ZrPerfTimer::GetFrequency();
    for (const Row& row : rows) {
        // A stopped timer with a fixed amount gathered stands still at the given point.
        ZrIntervalTimer t;
        t.m_uLength = row.length;
        t.m_uDeadline = row.length;
        t.m_uAccumulated = row.elapsedMs * (f / 1000);
        EXPECT_EQ(t.GetElapsed(), row.elapsedMs);
        EXPECT_FLOAT_EQ(t.GetProgress(), row.progress) << row.elapsedMs;
        EXPECT_LE(t.GetProgress(), 1.0f);
    }
}

TEST(ZrIntervalTimer, DeadlineBeyondTheLow32BitsNeverElapses)
{
    ZrIntervalTimer t;
    t.Start(false, 0x100000000ull);
    EXPECT_NE(t.m_uDeadline >> 32, 0u);
    EXPECT_FALSE(t.HasElapsed());
    // Even when the timer's own clock is far along.
    t.m_uAccumulated = ZrPerfTimer::GetFrequency() * 4000000ull;
    EXPECT_FALSE(t.HasElapsed());
}

TEST(ZrIntervalTimer, ResetAndStop)
{
    ZrIntervalTimer t;
    t.Start(true, 100);
    EXPECT_TRUE(t.m_bRepeat);
    EXPECT_EQ(t.m_uLength, 100u);
    EXPECT_EQ(t.m_uDeadline, t.m_uStartMs + 100);
    t.Stop();
    EXPECT_FALSE(t.m_bRepeat);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.m_uAccumulated, 0u);
    f32 p = t.GetProgress();
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
    t.Reset();
    EXPECT_EQ(t.m_uStartMs, 0u);
    EXPECT_EQ(t.m_uLength, 0u);
    EXPECT_EQ(t.m_uDeadline, 0u);
    EXPECT_FALSE(t.m_bRepeat);
    EXPECT_EQ(t.m_uStart, 0u);
}

TEST(ZrIntervalTimer, RepeatingIntervalRestarts)
{
    ZrIntervalTimer t;
    t.Start(true, 10);
    WaitForElapsed(t, 10);
    // The next round runs an hour, so the check after the restart cannot race the clock.
    t.m_uLength = 3600000;
    EXPECT_TRUE(t.HasElapsed());
    EXPECT_TRUE(t.m_bRepeat);
    EXPECT_EQ(t.m_uDeadline, t.m_uStartMs + 3600000);
    EXPECT_FALSE(t.HasElapsed()) << "the interval started again";
    EXPECT_LT(t.GetElapsed(), 3600000u);
}

TEST(ZrSleep, ZeroSleepsOneMillisecond)
{
    struct Row
    {
        u32 ms;
        i64 atLeastUs;
    };
    const Row rows[] = {{0, 1000}, {1, 1000}, {12, 12000}};
    for (const Row& row : rows) {
        auto start = Clock::now();
        ZrSleep(row.ms);
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        EXPECT_GE(us, row.atLeastUs) << row.ms;
    }
}

TEST(ZrGetMilliseconds, CountsWallTimeNotProcessorTime)
{
    u64 before = ZrGetMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    u64 after = ZrGetMilliseconds();
    EXPECT_GE(after - before, 29u) << "a sleeping process still sees time pass";
    EXPECT_LT(after - before, 5000u);
}
