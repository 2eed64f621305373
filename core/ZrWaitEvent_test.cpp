// ZrWaitEvent kernel half: platform event handles, manual reset, timed waits and bad handles.
#include "platform/ZrPlatformEvent.h"

#include "core/ZrAllocator.h"
#include "core/ZrMutex.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrWaitEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

TEST(ZrPlatformEvent, ManualResetStaysSignalled)
{
    u32 h = ZrPlatformEventCreate();
    ASSERT_NE(h, 0u);
    EXPECT_FALSE(ZrPlatformEventWait(h, 0));
    EXPECT_TRUE(ZrPlatformEventSet(h));
    EXPECT_TRUE(ZrPlatformEventWait(h, 0));
    EXPECT_TRUE(ZrPlatformEventWait(h, ZR_PLATFORM_WAIT_FOREVER));
    EXPECT_TRUE(ZrPlatformEventReset(h));
    EXPECT_FALSE(ZrPlatformEventWait(h, 0));
    ZrPlatformEventClose(h);
}

TEST(ZrPlatformEvent, ClosedHandlesAreReused)
{
    u32 open = ZrPlatformEventGetOpenCount();
    u32 a = ZrPlatformEventCreate();
    u32 b = ZrPlatformEventCreate();
    EXPECT_NE(a, b);
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), open + 2);
    ZrPlatformEventClose(a);
    ZrPlatformEventClose(a); // twice is harmless
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), open + 1);
    u32 c = ZrPlatformEventCreate();
    EXPECT_EQ(c, a);
    EXPECT_FALSE(ZrPlatformEventWait(c, 0)) << "a reused event starts not signalled";
    ZrPlatformEventClose(b);
    ZrPlatformEventClose(c);
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), open);
}

TEST(ZrPlatformEvent, BadHandlesAreRefused)
{
    for (u32 h : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        EXPECT_FALSE(ZrPlatformEventSet(h));
        EXPECT_FALSE(ZrPlatformEventReset(h));
        EXPECT_FALSE(ZrPlatformEventWait(h, 5));
        ZrPlatformEventClose(h);
    }
}

TEST(ZrPlatformEvent, TimedWaitIsNotShort)
{
    u32 h = ZrPlatformEventCreate();
    for (u32 ms : {1u, 10u, 1001u}) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ZrPlatformEventWait(h, ms));
        auto waited = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(waited, static_cast<i64>(ms) * 1000) << ms;
    }
    ZrPlatformEventClose(h);
}

TEST(ZrPlatformEvent, SetWakesAllWaiters)
{
    u32 h = ZrPlatformEventCreate();
    std::atomic<u32> woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] {
            if (ZrPlatformEventWait(h, ZR_PLATFORM_WAIT_FOREVER))
                woken.fetch_add(1);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken.load(), 0u);
    ZrPlatformEventSet(h);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(woken.load(), 6u);
    ZrPlatformEventClose(h);
}

// A kernel event released while signalled under a clear set bit must not make its next slot spin: a waiter that
// sleeps 200 ms may use only a small part of that (under a quarter) as processor time.
TEST(ZrWaitEventCacheSpin, ReusedSignalledEventDoesNotBusyWait)
{
    ASSERT_TRUE(ZrThreadSystem::Start());
    ZrWaitEventCache* cache = ZrWaitEventCache::s_pSingleton.load();
    ASSERT_NE(cache, nullptr);
    u32 h = cache->Get();
    ASSERT_NE(h, 0u);
    ZrPlatformEventSet(h);
    cache->Put(h, 0); // saved high word says "not set", the kernel event is signalled
    ZrWaitEvent e;
    e.Reset();
    std::clock_t before = std::clock();
    EXPECT_FALSE(e.Wait(200));
    double cpuMs = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuMs, 50.0) << "the waiter spun instead of sleeping";
    e.Release();
    ZrThreadSystem::Shutdown();
}

// A thread waiting for one of the allocator's locks may hold another (a pool lock while it waits for the page
// lock) and then give a fresh kernel event back to the cache. Keeping that event must not need the allocator:
// with every pool lock held elsewhere, giving back many fresh events still finishes.
TEST(ZrWaitEventCacheSpin, GivingBackAnEventNeverWaitsForTheAllocator)
{
    ASSERT_TRUE(ZrThreadSystem::Start());
    ZrWaitEventCache* cache = ZrWaitEventCache::s_pSingleton.load();
    ASSERT_NE(cache, nullptr);
    ZrAllocator* allocator = ZrAllocator::GetInstance();
    ASSERT_NE(allocator, nullptr);
    std::vector<ZrMutex*> held;
    for (u32 i = 0; i < ZrAllocator::POOL_COUNT; ++i) {
        const ZrAllocator::Pool* pool = allocator->GetPool(i);
        if (pool && pool->m_pLock && std::find(held.begin(), held.end(), pool->m_pLock) == held.end()) {
            pool->m_pLock->Lock();
            held.push_back(pool->m_pLock);
        }
    }
    ASSERT_FALSE(held.empty()) << "multi-threaded mode makes the pool locks";

    std::atomic<bool> done{false};
    std::thread giver([&] {
        std::vector<u32> handles;
        for (u32 i = 0; i < 600; ++i)
            handles.push_back(ZrPlatformEventCreate());
        for (u32 h : handles)
            cache->Put(h, 0);
        done = true;
    });
    // A minute: a loaded machine may starve the giver for a while, a deadlock keeps it waiting for good.
    for (u32 i = 0; i < 6000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done.load()) << "the cache waited for an allocator lock";
    for (ZrMutex* lock : held)
        lock->Unlock();
    giver.join();

    // The kept events come out again, then the cache goes with its node pages.
    std::vector<u32> back;
    for (u32 i = 0; i < 600; ++i)
        back.push_back(cache->Get());
    for (u32 h : back) {
        EXPECT_NE(h, 0u);
        EXPECT_FALSE(ZrPlatformEventWait(h, 0));
        cache->Put(h, 0);
    }
    ZrThreadSystem::Shutdown();
}

// Threads that take and give back kernel events while the cache comes and goes, as when the thread system stops
// with a thread still ending: every call that found the cache finishes before its pages go, and no event is lost.
TEST(ZrWaitEventCacheLife, DestroyWaitsForCallsInsideTheCache)
{
    ASSERT_FALSE(ZrThreadSystem::IsRunning());
    const u32 openBefore = ZrPlatformEventGetOpenCount();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            while (!stop.load()) {
                u32 h = ZrWaitEventCache::AcquireHandle();
                ZrWaitEventCache::ReleaseHandle(h, 0);
            }
        });
    bool created = true;
    for (u32 round = 0; round < 3000 && created; ++round) {
        created = ZrWaitEventCache::Create();
        ZrWaitEventCache::Destroy();
    }
    stop = true;
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(created);
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), openBefore);
}
