// Load worker tests: every job runs once, on one thread without the thread system, shared with the workers with it,
// a run from inside a job or from a second thread stays on its own thread, and workers stop and start again.
#include "db/ZrDbLoadWorkers.h"

#include "core/ZrLogger.h"
#include "core/ZrThread.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct Counts
{
    explicit Counts(u32 n) : m_vTimes(n), m_vThread(n) {}
    std::vector<std::atomic<u32>> m_vTimes;
    std::vector<std::atomic<u32>> m_vThread;
    // Each job spins a little, so that the workers get a share while the caller runs its own.
    static void Job(void* context, u32 index)
    {
        auto* counts = static_cast<Counts*>(context);
        counts->m_vTimes[index].fetch_add(1);
        counts->m_vThread[index].store(ZrThread::GetCurrentThreadIndex());
        volatile u32 sink = 0;
        for (u32 i = 0; i < 2000; ++i)
            sink = sink + i;
    }
    bool EachOnce() const
    {
        for (const auto& times : m_vTimes) {
            if (times.load() != 1)
                return false;
        }
        return true;
    }
    u32 OtherThreads() const
    {
        u32 here = ZrThread::GetCurrentThreadIndex(), other = 0;
        for (const auto& thread : m_vThread)
            other += thread.load() != here ? 1 : 0;
        return other;
    }
};

// Each job of a run starts a run of its own: no deadlock, and every inner job on the thread of its outer job.
void ExpectNestedRunsStayOnTheirThreads()
{
    struct Nested
    {
        Counts m_kOuter{64};
        std::vector<Counts> m_vInner;
        Nested()
        {
            m_vInner.reserve(64);
            for (u32 i = 0; i < 64; ++i)
                m_vInner.emplace_back(20);
        }
        static void Job(void* context, u32 index)
        {
            auto* nested = static_cast<Nested*>(context);
            Counts::Job(&nested->m_kOuter, index);
            Counts& inner = nested->m_vInner[index];
            ZrDbLoadWorkers::Run(&Counts::Job, &inner, 20);
        }
    };
    Nested nested;
    ZrDbLoadWorkers::Run(&Nested::Job, &nested, 64);
    EXPECT_TRUE(nested.m_kOuter.EachOnce());
    for (const Counts& inner : nested.m_vInner) {
        EXPECT_TRUE(inner.EachOnce());
        u32 thread = inner.m_vThread[0].load();
        for (const auto& each : inner.m_vThread)
            EXPECT_EQ(each.load(), thread);
    }
}

class DbLoadWorkersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        // Runs of every size are shared, the smallest too.
        ZrDbLoadWorkers::SetSharedFrom(2);
    }
    void TearDown() override
    {
        ZrDbLoadWorkers::SetSharedFrom(ZrDbLoadWorkers::SHARED_FROM);
        // Workers end before a thread system this test started goes down.
        ZrDbLoadWorkers::Stop();
        m_kThreads.Stop();
    }
    ZrTestThreadSystemScope m_kThreads;
};

TEST_F(DbLoadWorkersTest, EveryJobRunsOnceWithOrWithoutWorkers)
{
    bool running = ZrThreadSystem::IsRunning();
    if (!running) {
        // Without the thread system every job runs on the calling thread.
        Counts counts(300);
        ZrDbLoadWorkers::Run(&Counts::Job, &counts, 300);
        EXPECT_TRUE(counts.EachOnce());
        EXPECT_EQ(counts.OtherThreads(), 0u);
        EXPECT_EQ(ZrDbLoadWorkers::GetWorkerCount(), 0u);
    }
    ASSERT_TRUE(m_kThreads.Start());
    // Runs one after the other, of every size: none loses or repeats a job, whether the workers are asleep,
    // spinning or just woken.
    u32 shared = 0;
    for (u32 round = 0; round < 200; ++round) {
        u32 n = round % 7 == 0 ? 0 : round % 5 == 0 ? 1 : 10 + round * 3;
        if (round % 50 == 0)
            ZrDbLoadWorkers::WakeUp(100);
        Counts counts(n);
        ZrDbLoadWorkers::Run(&Counts::Job, &counts, n);
        ASSERT_TRUE(counts.EachOnce()) << "round " << round;
        shared += counts.OtherThreads();
    }
    if (ZrThreadSystem::GetProcessorCount() > 1) {
        EXPECT_GT(ZrDbLoadWorkers::GetWorkerCount(), 0u);
        EXPECT_LE(ZrDbLoadWorkers::GetWorkerCount(), ZrDbLoadWorkers::MAX_WORKERS);
        EXPECT_GT(shared, 0u);
    }
    // Stopped workers start again with the next run.
    ZrDbLoadWorkers::Stop();
    EXPECT_EQ(ZrDbLoadWorkers::GetWorkerCount(), 0u);
    Counts again(500);
    ZrDbLoadWorkers::Run(&Counts::Job, &again, 500);
    EXPECT_TRUE(again.EachOnce());
}

TEST_F(DbLoadWorkersTest, ARunInsideAJobOrBesideAnotherRunStaysOnItsThread)
{
    ASSERT_TRUE(m_kThreads.Start());
    ExpectNestedRunsStayOnTheirThreads();
    // Two threads running at once: both complete.
    Counts first(400), second(400);
    std::thread other([&second] { ZrDbLoadWorkers::Run(&Counts::Job, &second, 400); });
    ZrDbLoadWorkers::Run(&Counts::Job, &first, 400);
    other.join();
    EXPECT_TRUE(first.EachOnce());
    EXPECT_TRUE(second.EachOnce());
}
} // namespace

TEST_F(DbLoadWorkersTest, TheWorkerLimitBoundsTheThreadsOfARun)
{
    ASSERT_TRUE(m_kThreads.Start());
    struct Row
    {
        u32 limit;
        u32 maxThreads; // threads that may run jobs, the caller included
    };
    const Row rows[] = {{0, 1}, {1, 2}, {3, 4}, {ZrDbLoadWorkers::MAX_WORKERS, ZrDbLoadWorkers::MAX_WORKERS + 1}};
    for (const Row& row : rows) {
        ZrDbLoadWorkers::SetWorkerLimit(row.limit);
        for (u32 round = 0; round < 20; ++round) {
            Counts counts(400);
            ZrDbLoadWorkers::Run(&Counts::Job, &counts, 400);
            ASSERT_TRUE(counts.EachOnce()) << "limit " << row.limit;
            std::vector<u32> threads;
            for (const auto& thread : counts.m_vThread) {
                if (std::find(threads.begin(), threads.end(), thread.load()) == threads.end())
                    threads.push_back(thread.load());
            }
            EXPECT_LE(threads.size(), row.maxThreads) << "limit " << row.limit;
        }
    }
    ZrDbLoadWorkers::SetWorkerLimit(ZrDbLoadWorkers::MAX_WORKERS);
}

TEST_F(DbLoadWorkersTest, ARunHeldUpByAWorkerKeepsTheNextRunOnTheCallingThread)
{
    ASSERT_TRUE(m_kThreads.Start());
    if (ZrThreadSystem::GetProcessorCount() < 2)
        GTEST_SKIP() << "one processor: no workers";
    // The first job a worker takes stalls, as a worker whose processor went to another program would; long enough
    // that the calling thread's own share of the run, however often a busy machine takes its processor, stays far
    // shorter than the wait.
    struct Stalling
    {
        Counts m_kCounts{400};
        u32 m_uCaller = ZrThread::GetCurrentThreadIndex();
        std::atomic<bool> m_bStalled{false};
        static void Job(void* context, u32 index)
        {
            auto* stalling = static_cast<Stalling*>(context);
            Counts::Job(&stalling->m_kCounts, index);
            if (ZrThread::GetCurrentThreadIndex() != stalling->m_uCaller && !stalling->m_bStalled.exchange(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    };
    bool stalled = false;
    for (u32 attempt = 0; attempt < 20 && !stalled; ++attempt) {
        Stalling stalling;
        ZrDbLoadWorkers::Run(&Stalling::Job, &stalling, 400);
        ASSERT_TRUE(stalling.m_kCounts.EachOnce());
        stalled = stalling.m_bStalled.load();
    }
    ASSERT_TRUE(stalled) << "no worker took a job";
    Counts next(400);
    ZrDbLoadWorkers::Run(&Counts::Job, &next, 400);
    EXPECT_TRUE(next.EachOnce());
    EXPECT_EQ(next.OtherThreads(), 0u);
    // Stopped workers start without that past: the next run holds the workers again, so runs inside its jobs
    // stay on their threads instead of sharing their jobs beside it.
    ZrDbLoadWorkers::Stop();
    ExpectNestedRunsStayOnTheirThreads();
}
