// ZrThread and ZrThreadSystem tests: joins, stop requests, references after the end, indices, hooks and affinity.
#include "core/ZrThread.h"

#include "core/ZrMutex.h"
#include "core/ZrProcess.h"
#include "core/ZrThreadRegistry.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"
#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<u32> s_uDestroyed{0};
std::atomic<u32> s_uDestroyerIndex{0};

class TestThread : public ZrThread
{
public:
    using Body = std::function<void(TestThread*)>;
    TestThread(const char* name, Body body, u32 stackSize = 0) : ZrThread(name, stackSize), m_kBody(std::move(body)) {}
    ~TestThread() override
    {
        s_uDestroyerIndex = GetCurrentThreadIndex();
        s_uDestroyed.fetch_add(1);
    }
    void Run() override
    {
        m_uRunIndex = GetCurrentThreadIndex();
        if (m_kBody)
            m_kBody(this);
    }

    Body m_kBody;
    std::atomic<u32> m_uRunIndex{0};
};

// A derived thread whose members ask for more alignment than the base; big enough to come from the general heap.
template <size_t ALIGNMENT>
class AlignedThread : public ZrThread
{
public:
    AlignedThread() : ZrThread("aligned", 0)
    {
        for (u8& b : m_aBytes)
            b = 0xA5;
    }
    void Run() override {}

    alignas(ALIGNMENT) u8 m_aBytes[600];
};

// Each thread follows an 8-aligned heap block that may leave the next block off a 16-byte boundary.
template <class T>
void ExpectAlignedThreads()
{
    for (u32 step = 0; step < 8; ++step) {
        void* spacer = ZrAllocator::Alloc(520 + 8 * step, 8);
        T* thread = new T();
        EXPECT_TRUE(ZrIsAlignedTo(thread, alignof(T))) << alignof(T) << " after a spacer of step " << step;
        EXPECT_EQ(thread->m_aBytes[599], 0xA5);
        thread->AddRef();
        thread->Release();
        ZrAllocator::Free(spacer);
    }
}

class ZrThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_uDestroyed = 0;
        ASSERT_TRUE(ZrThreadSystem::Start());
    }
    void TearDown() override { ZrThreadSystem::Shutdown(); }
};

std::vector<std::string> s_vCalls;

void ListenerA(bool leaving)
{
    s_vCalls.push_back(std::string("A") + (leaving ? "1" : "0"));
}

void ListenerB(bool leaving)
{
    s_vCalls.push_back(std::string("B") + (leaving ? "1" : "0"));
}

ZrMutex s_kHookMutex;
std::vector<std::string> s_vHookCalls;

void HookA(bool ending, ZrThread* thread)
{
    ZrMutexScope scope(s_kHookMutex);
    s_vHookCalls.push_back(std::string("A") + (ending ? "1" : "0") + thread->GetName() +
                           (thread->GetIndex() == ZrThread::GetCurrentThreadIndex() ? "+" : "-"));
}

// Released when a thread has run its ending hooks, so it has already left the registry and the deferred slot holds it.
ZrSemaphore s_kEnded;

void SignalEnd(bool ending, ZrThread*)
{
    if (ending)
        s_kEnded.Release(1);
}

void HookB(bool ending, ZrThread* thread)
{
    ZrMutexScope scope(s_kHookMutex);
    s_vHookCalls.push_back(std::string("B") + (ending ? "1" : "0") + thread->GetName());
}
} // namespace

TEST(ZrThreadIndex, FirstThreadToAskGetsOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: nothing has asked before the test body.
    EXPECT_EXIT(std::exit(ZrThread::GetCurrentThreadIndex() == 1 ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(ZrThreadIndex, StableWithinAThreadDistinctAcrossThreads)
{
    u32 mine = ZrThread::GetCurrentThreadIndex();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(ZrThread::GetCurrentThreadIndex(), mine);
    std::vector<u32> indices(8);
    std::vector<std::thread> threads;
    for (u32 i = 0; i < indices.size(); ++i)
        threads.emplace_back([&, i] {
            indices[i] = ZrThread::GetCurrentThreadIndex();
            EXPECT_EQ(ZrThread::GetCurrentThreadIndex(), indices[i]);
        });
    for (auto& t : threads)
        t.join();
    for (u32 i = 0; i < indices.size(); ++i) {
        EXPECT_NE(indices[i], mine);
        EXPECT_NE(indices[i], 0u);
        for (u32 j = i + 1; j < indices.size(); ++j)
            EXPECT_NE(indices[i], indices[j]);
    }
}

TEST(ZrThreadSystem, ProcessorAndSpinCountsFollowTheMask)
{
    struct Row
    {
        u32 mask;
        u32 processors;
        u32 spin;
    };
    const Row rows[] = {
        {0x0, 0, 1}, {0x1, 1, 1}, {0x2, 2, 2000}, {0x8, 4, 2000}, {0x3, 2, 2000}, {0xFF, 8, 2000}, {0x80000000u, 32, 2000},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(ZrThreadSystem::StartWithAffinityMask(row.mask));
        EXPECT_EQ(ZrThreadSystem::GetProcessAffinityMask(), row.mask);
        EXPECT_EQ(ZrThreadSystem::GetProcessorCount(), row.processors) << "mask " << row.mask;
        EXPECT_EQ(ZrThreadSystem::GetSpinCount(), row.spin) << "mask " << row.mask;
        ZrThreadSystem::Shutdown();
        EXPECT_EQ(ZrThreadSystem::GetState(), ZrThreadSystem::STATE_STOPPED);
    }
}

TEST(ZrThreadSystem, StartReadsTheProcessAffinity)
{
    u32 mask = 0;
    ASSERT_TRUE(ZrPlatformGetProcessAffinityMask(&mask));
    ASSERT_TRUE(ZrThreadSystem::Start());
    EXPECT_EQ(ZrThreadSystem::GetProcessAffinityMask(), mask);
    EXPECT_EQ(ZrThreadSystem::GetProcessorCount(), ZrThreadSystem::ProcessorCountFromMask(mask));
    EXPECT_EQ(ZrThreadSystem::GetSpinCount(), ZrThreadSystem::GetProcessorCount() < 2 ? 1u : 2000u);
    EXPECT_NE(ZrThreadSystem::GetRegistry(), nullptr);
    ZrThreadSystem::Shutdown();
    EXPECT_EQ(ZrThreadSystem::GetRegistry(), nullptr);
}

TEST(ZrThreadSystem, ListenersRunInOrderOnStartAndReversedOnShutdown)
{
    s_vCalls.clear();
    ASSERT_TRUE(ZrThreadSystem::AddThreadModeListener(ListenerA));
    ASSERT_TRUE(ZrThreadSystem::AddThreadModeListener(ListenerB));
    ASSERT_TRUE(ZrThreadSystem::Start());
    EXPECT_EQ(ZrThreadSystem::GetState(), ZrThreadSystem::STATE_RUNNING);
    EXPECT_FALSE(ZrThreadSystem::Start()) << "a second start is refused";
    ZrThreadSystem::Shutdown();
    ZrThreadSystem::Shutdown(); // a second shutdown does nothing
    EXPECT_TRUE(ZrThreadSystem::RemoveThreadModeListener(ListenerA));
    EXPECT_TRUE(ZrThreadSystem::RemoveThreadModeListener(ListenerB));
    EXPECT_FALSE(ZrThreadSystem::RemoveThreadModeListener(ListenerB));
    const std::vector<std::string> expected = {"A0", "B0", "B1", "A1"};
    EXPECT_EQ(s_vCalls, expected);
}

TEST(ZrThreadSystem, ListenerTableIsBounded)
{
    u32 added = 0;
    while (ZrThreadSystem::AddThreadModeListener(ListenerA))
        ++added;
    EXPECT_LE(added, ZrThreadSystem::MAX_LISTENERS);
    while (ZrThreadSystem::RemoveThreadModeListener(ListenerA)) {
    }
}

TEST(ZrThread, StartOutsideTheThreadSystemFails)
{
    ASSERT_FALSE(ZrThreadSystem::IsRunning());
    TestThread* t = new TestThread("outside", nullptr);
    t->AddRef();
    EXPECT_FALSE(t->Start());
    EXPECT_EQ(t->GetState(), ZrThread::STATE_CREATED);
    EXPECT_FALSE(t->HasHandle());
    t->Release();
}

TEST_F(ZrThreadTest, DerivedThreadsKeepTheirAlignment)
{
    ZrExpectOwnNewAligned<ZrThread>();
    ExpectAlignedThreads<AlignedThread<16>>();
    ExpectAlignedThreads<AlignedThread<64>>();
}

TEST_F(ZrThreadTest, ConstructorDefaults)
{
    TestThread* t = new TestThread("worker", nullptr, 65536);
    EXPECT_EQ(t->GetRefCount(), 0);
    EXPECT_EQ(t->GetIndex(), 0u);
    EXPECT_EQ(t->GetState(), ZrThread::STATE_CREATED);
    EXPECT_EQ(t->GetStackSize(), 65536u);
    EXPECT_EQ(t->GetScratchSize(), 0u);
    EXPECT_EQ(t->GetAffinityMask(), ZrThreadSystem::GetProcessAffinityMask());
    EXPECT_STREQ(t->GetName(), "worker");
    EXPECT_FALSE(t->HasHandle());
    t->AddRef();
    t->Release();
    EXPECT_EQ(s_uDestroyed.load(), 1u);
}

TEST_F(ZrThreadTest, TryJoinIsFalseWhileRunningAndTrueAfter)
{
    ZrSemaphore go;
    TestThread* t = new TestThread("joinee", [&](TestThread*) { go.Acquire(); });
    t->AddRef();
    ASSERT_TRUE(t->Start());
    EXPECT_FALSE(t->TryJoin(0));
    auto start = Clock::now();
    EXPECT_FALSE(t->TryJoin(30));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 30);
    go.Release(1);
    EXPECT_TRUE(t->TryJoin(5000));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t->TryJoin(0)) << "every later join succeeds";
    EXPECT_TRUE(t->Join());
    EXPECT_EQ(t->GetState(), ZrThread::STATE_FINISHED);
    EXPECT_EQ(t->GetIndex(), 0u);
    EXPECT_EQ(t->GetRefCount(), 1) << "the registry let go of its reference";
    t->Release();
    EXPECT_EQ(s_uDestroyed.load(), 1u);
}

TEST_F(ZrThreadTest, ManyJoinersAllSucceed)
{
    ZrSemaphore go;
    TestThread* t = new TestThread("joinee", [&](TestThread*) { go.Acquire(); });
    t->AddRef();
    ASSERT_TRUE(t->Start());
    std::atomic<u32> joined{0};
    std::vector<std::thread> joiners;
    for (int i = 0; i < 4; ++i)
        joiners.emplace_back([&] {
            if (t->Join())
                joined.fetch_add(1);
        });
    go.Release(1);
    for (auto& j : joiners)
        j.join();
    EXPECT_EQ(joined.load(), 4u);
    t->Release();
}

TEST_F(ZrThreadTest, RunSeesItsIndexAndTheRegistryHoldsIt)
{
    ZrSemaphore go;
    ZrSemaphore started;
    TestThread* t = new TestThread("registered", [&](TestThread*) {
        started.Release(1);
        go.Acquire();
    });
    t->AddRef();
    ASSERT_TRUE(t->Start());
    ASSERT_TRUE(started.Acquire(5000));
    u32 index = t->GetIndex();
    EXPECT_NE(index, 0u);
    EXPECT_EQ(t->m_uRunIndex.load(), index);
    EXPECT_NE(index, ZrThread::GetCurrentThreadIndex());
    EXPECT_EQ(t->GetState(), ZrThread::STATE_RUNNING);
    EXPECT_EQ(t->GetRefCount(), 2);
    ZrThread* found = ZrThreadSystem::GetRegistry()->Acquire(index);
    EXPECT_EQ(found, t);
    found->Release();
    go.Release(1);
    ASSERT_TRUE(t->Join());
    EXPECT_EQ(ZrThreadSystem::GetRegistry()->Acquire(index), nullptr);
    EXPECT_FALSE(t->Start()) << "a thread runs once";
    t->Release();
}

TEST_F(ZrThreadTest, LastOutsideReferenceDroppedWhileRunning)
{
    while (s_kEnded.Acquire(0)) {
    }
    ASSERT_TRUE(ZrThreadSystem::AddThreadHook(SignalEnd));
    ZrSemaphore go;
    std::atomic<u32> ownIndex{0};
    TestThread* t = new TestThread("orphan", [&](TestThread* self) {
        ownIndex = self->GetIndex();
        go.Acquire();
    });
    t->AddRef();
    ASSERT_TRUE(t->Start());
    t->Release(); // right after Start, before the thread may even have registered
    EXPECT_EQ(s_uDestroyed.load(), 0u) << "the running thread keeps itself alive";
    go.Release(1);
    ASSERT_TRUE(s_kEnded.Acquire(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(s_uDestroyed.load(), 0u) << "a finished thread waits in the deferred slot";

    // The next orphan to end releases it, on its own thread, never on the first orphan's.
    // It too waits at a gate until its last outside reference is gone, or it would end still held from outside.
    std::atomic<u32> nextIndex{0};
    ZrSemaphore goNext;
    TestThread* next = new TestThread("next", [&](TestThread* self) {
        nextIndex = self->GetIndex();
        goNext.Acquire();
    });
    next->AddRef();
    ASSERT_TRUE(next->Start());
    next->Release();
    goNext.Release(1);
    ASSERT_TRUE(s_kEnded.Acquire(5000));
    EXPECT_EQ(s_uDestroyed.load(), 1u);
    EXPECT_EQ(s_uDestroyerIndex.load(), nextIndex.load());
    EXPECT_NE(s_uDestroyerIndex.load(), ownIndex.load());
    // The second orphan waits in the slot until shutdown, which releases it on the calling thread.
    ZrThreadSystem::Shutdown();
    EXPECT_EQ(s_uDestroyed.load(), 2u);
    EXPECT_EQ(s_uDestroyerIndex.load(), ZrThread::GetCurrentThreadIndex());
    ZrThreadSystem::RemoveThreadHook(SignalEnd);
    ASSERT_TRUE(ZrThreadSystem::Start());
}

TEST_F(ZrThreadTest, WaitForStopRequest)
{
    std::atomic<i64> firstWait{-1};
    std::atomic<bool> firstResult{true};
    std::atomic<u32> laterTrue{0};
    ZrSemaphore waited;
    TestThread* t = new TestThread("stopper", [&](TestThread* self) {
        auto start = Clock::now();
        firstResult = self->WaitForStopRequest(25);
        firstWait = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        waited.Release(1);
        while (!self->WaitForStopRequest(10000)) {
        }
        for (int i = 0; i < 3; ++i)
            if (self->WaitForStopRequest(0))
                laterTrue.fetch_add(1);
    });
    t->AddRef();
    ASSERT_TRUE(t->Start());
    ASSERT_TRUE(waited.Acquire(5000));
    EXPECT_FALSE(firstResult.load());
    EXPECT_GE(firstWait.load(), 25);
    EXPECT_FALSE(t->IsStopRequested());
    t->RequestStop();
    EXPECT_TRUE(t->IsStopRequested());
    ASSERT_TRUE(t->Join());
    EXPECT_EQ(laterTrue.load(), 3u);
    EXPECT_EQ(t->GetState(), ZrThread::STATE_FINISHED);
    t->Release();
}

TEST_F(ZrThreadTest, HooksRunOnTheThreadInOrderAndReversed)
{
    {
        ZrMutexScope scope(s_kHookMutex);
        s_vHookCalls.clear();
    }
    ASSERT_TRUE(ZrThreadSystem::AddThreadHook(HookA));
    ASSERT_TRUE(ZrThreadSystem::AddThreadHook(HookB));
    TestThread* t = new TestThread("hooked", nullptr);
    t->AddRef();
    ASSERT_TRUE(t->Start());
    ASSERT_TRUE(t->Join());
    ZrThreadSystem::RemoveThreadHook(HookA);
    ZrThreadSystem::RemoveThreadHook(HookB);
    t->Release();
    // The index is cleared before the ending hooks run.
    const std::vector<std::string> expected = {"A0hooked+", "B0hooked", "B1hooked", "A1hooked-"};
    ZrMutexScope scope(s_kHookMutex);
    EXPECT_EQ(s_vHookCalls, expected);
}

TEST_F(ZrThreadTest, NameAffinityAndStackReachTheOsThread)
{
    u32 processMask = ZrThreadSystem::GetProcessAffinityMask();
    ASSERT_NE(processMask, 0u);
    u32 lowest = processMask & (~processMask + 1);
    char osName[32] = {};
    std::atomic<u32> osMask{0};
    TestThread* t = new TestThread("AVeryLongThreadNameIndeed", [&](TestThread*) {
        volatile char big[48 * 1024]; // the requested stack must really be there
        big[0] = 1;
        big[sizeof(big) - 1] = big[0];
        ZrPlatformGetCurrentThreadName(osName, sizeof(osName));
        osMask = ZrPlatformGetCurrentThreadAffinityMask();
    }, 256 * 1024);
    t->AddRef();
    t->SetAffinityMask(lowest | 0x80000000u);
    EXPECT_EQ(t->GetAffinityMask(), lowest | (processMask & 0x80000000u));
    t->SetAffinityMask(lowest);
    ASSERT_TRUE(t->Start());
    ASSERT_TRUE(t->Join());
    EXPECT_STREQ(t->GetName(), "AVeryLongThreadNameIndeed");
    EXPECT_STREQ(osName, "AVeryLongThread");
    EXPECT_EQ(osMask.load(), lowest);
    t->Release();
}

TEST_F(ZrThreadTest, ProcessExitingMakesJoinsSucceed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ZrSemaphore never;
            TestThread* t = new TestThread("stuck", [&](TestThread*) { never.Acquire(); });
            t->AddRef();
            t->Start();
            bool before = t->TryJoin(0);
            ZrProcess::SetExiting();
            std::_Exit(!before && t->TryJoin(0xFFFFFFFFu) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ZrThreadTest, ManyShortThreads)
{
    constexpr u32 COUNT = 64;
    std::atomic<u32> ran{0};
    std::vector<TestThread*> threads;
    for (u32 i = 0; i < COUNT; ++i) {
        TestThread* t = new TestThread("short", [&](TestThread*) { ran.fetch_add(1); });
        t->AddRef();
        ASSERT_TRUE(t->Start());
        threads.push_back(t);
    }
    for (TestThread* t : threads) {
        EXPECT_TRUE(t->Join());
        t->Release();
    }
    EXPECT_EQ(ran.load(), COUNT);
    EXPECT_EQ(s_uDestroyed.load(), COUNT);
}
