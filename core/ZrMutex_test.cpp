// ZrMutex, ZrRecursiveLock, ZrWaitEvent and ZrWaitEventCache tests: try-locks, timed waits, wake-ups and exact stress totals.
#include "core/ZrMutex.h"

#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrWaitEvent.h"
#include "platform/ZrPlatformEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

i64 MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Runs each test inside the thread system, as the program does once it has started.
class ZrLockTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZrThreadSystem::Start()); }
    void TearDown() override { ZrThreadSystem::Shutdown(); }
};
} // namespace

TEST(ZrWaitEvent, StartsSetWithoutHandle)
{
    ZrWaitEvent e;
    EXPECT_TRUE(e.IsSet());
    EXPECT_EQ(e.GetHandle(), 0u);
    EXPECT_EQ(e.GetHighWord(), 1u);
    EXPECT_TRUE(e.Wait(0));
}

TEST(ZrWaitEvent, EveryChangeMovesTheCounterOn)
{
    ZrWaitEvent e;
    e.Reset();
    EXPECT_EQ(e.GetHighWord(), 1u + 3u);
    EXPECT_FALSE(e.IsSet());
    e.Reset(); // already reset: left alone
    EXPECT_EQ(e.GetHighWord(), 4u);
    e.Set();
    EXPECT_EQ(e.GetHighWord(), 4u + 5u);
    EXPECT_TRUE(e.IsSet());
    e.Set(); // already set: left alone
    EXPECT_EQ(e.GetHighWord(), 9u);
}

TEST(ZrWaitEvent, ZeroTimeOutOnlyTests)
{
    ZrWaitEvent e;
    e.Reset();
    EXPECT_FALSE(e.Wait(0));
    EXPECT_EQ(e.GetHandle(), 0u) << "a test must not borrow a kernel event";
}

TEST(ZrWaitEvent, FiniteWaitTimesOutNoEarlier)
{
    ZrWaitEvent e;
    e.Reset();
    for (u32 timeout : {1u, 20u, 60u}) {
        auto start = Clock::now();
        EXPECT_FALSE(e.Wait(timeout));
        EXPECT_GE(MillisecondsSince(start), static_cast<i64>(timeout));
    }
    EXPECT_NE(e.GetHandle(), 0u);
    e.Release();
    EXPECT_EQ(e.GetHandle(), 0u);
    EXPECT_EQ(e.GetHighWord(), 2u);
}

TEST(ZrWaitEvent, SetWakesEveryWaiter)
{
    ZrWaitEvent e;
    e.Reset();
    std::atomic<u32> woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (e.Wait(ZR_WAIT_FOREVER))
                woken.fetch_add(1);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken.load(), 0u);
    e.Set();
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(woken.load(), 4u);
    e.Release();
}

TEST_F(ZrLockTest, CacheRecyclesReleasedEvents)
{
    ZrWaitEventCache* cache = ZrWaitEventCache::s_pSingleton.load();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->m_eState.load(), ZrWaitEventCache::STATE_RUNNING);
    u32 h = cache->Get();
    ASSERT_NE(h, 0u);
    ZrPlatformEventSet(h);
    // Given back with bit 0 set: the next user must get it reset.
    cache->Put(h, 1);
    EXPECT_EQ(cache->Get(), h);
    EXPECT_FALSE(ZrPlatformEventWait(h, 0));
    cache->Put(h, 0);
    cache->Put(0, 0); // ignored
    EXPECT_EQ(cache->Get(), h);
    EXPECT_NE(cache->Get(), h);
}

TEST_F(ZrLockTest, ShutdownClosesCachedEvents)
{
    ZrWaitEvent e;
    e.Reset();
    EXPECT_FALSE(e.Wait(1));
    u32 open = ZrPlatformEventGetOpenCount();
    e.Release();
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), open) << "a released event stays open in the cache";
    ZrThreadSystem::Shutdown();
    // Shutdown may also close events of other locks that slept; ours is closed in any case.
    EXPECT_LE(ZrPlatformEventGetOpenCount(), open - 1);
    EXPECT_EQ(ZrWaitEventCache::s_pSingleton.load(), nullptr);
    ASSERT_TRUE(ZrThreadSystem::Start());
}

TEST(ZrMutex, TryLockTakesAFreeMutexAndFailsOnAHeldOne)
{
    ZrMutex m;
    EXPECT_EQ(m.GetStateWord(), 0xC0000000u);
    EXPECT_TRUE(m.Lock(0));
    EXPECT_TRUE(m.IsLocked());
    EXPECT_FALSE(m.Lock(0));
    EXPECT_TRUE(m.IsLocked()) << "a failed try leaves the mutex held";
    m.Unlock();
    EXPECT_FALSE(m.IsLocked());
    EXPECT_EQ(m.GetStateWord(), 0xC0000000u);
    EXPECT_TRUE(m.Lock(0));
    m.Unlock();
}

TEST(ZrMutex, MutexThatNeverBlockedGivesNothingBack)
{
    u32 open = ZrPlatformEventGetOpenCount();
    {
        ZrMutex m;
        m.Lock();
        m.Unlock();
        EXPECT_EQ(m.GetWaitEvent().GetHandle(), 0u);
    }
    EXPECT_EQ(ZrPlatformEventGetOpenCount(), open);
}

TEST_F(ZrLockTest, FiniteLockOnAHeldMutexTimesOutNoEarlier)
{
    ZrMutex m;
    ASSERT_TRUE(m.Lock());
    for (u32 timeout : {5u, 50u}) {
        std::atomic<i64> waited{-1};
        std::atomic<bool> got{true};
        std::thread t([&] {
            auto start = Clock::now();
            got = m.Lock(timeout);
            waited = MillisecondsSince(start);
        });
        t.join();
        EXPECT_FALSE(got.load());
        EXPECT_GE(waited.load(), static_cast<i64>(timeout));
    }
    EXPECT_TRUE(m.IsLocked());
    m.Unlock();
}

TEST_F(ZrLockTest, UnlockFromAnotherThreadWakesALocker)
{
    ZrMutex m;
    ASSERT_TRUE(m.Lock());
    std::atomic<bool> got{false};
    std::thread t([&] { got = m.Lock(2000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got.load());
    m.Unlock();
    t.join();
    EXPECT_TRUE(got.load());
    EXPECT_TRUE(m.IsLocked());
    // Unlocked by a thread other than the locker.
    m.Unlock();
    EXPECT_FALSE(m.IsLocked());
}

TEST_F(ZrLockTest, ManySleepersOneWinnerPerUnlock)
{
    ZrMutex m;
    ASSERT_TRUE(m.Lock());
    constexpr u32 THREADS = 6;
    std::atomic<u32> inside{0};
    std::atomic<u32> maxInside{0};
    std::atomic<u32> done{0};
    std::vector<std::thread> threads;
    for (u32 i = 0; i < THREADS; ++i)
        threads.emplace_back([&] {
            m.Lock();
            u32 now = inside.fetch_add(1) + 1;
            u32 seen = maxInside.load();
            while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            inside.fetch_sub(1);
            done.fetch_add(1);
            m.Unlock();
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(done.load(), 0u);
    m.Unlock();
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(done.load(), THREADS);
    EXPECT_EQ(maxInside.load(), 1u);
    EXPECT_FALSE(m.IsLocked());
}

TEST_F(ZrLockTest, EightThreadIncrementIsExact)
{
    constexpr u32 THREADS = 8;
    constexpr u32 ROUNDS = 100000;
    ZrMutex m;
    u64 counter = 0; // plain on purpose: only the mutex protects it
    std::vector<std::thread> threads;
    for (u32 i = 0; i < THREADS; ++i)
        threads.emplace_back([&] {
            for (u32 r = 0; r < ROUNDS; ++r) {
                m.Lock();
                ++counter;
                m.Unlock();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, static_cast<u64>(THREADS) * ROUNDS);
    EXPECT_EQ(m.GetStateWord(), 0xC0000000u);
}

// Forever, timed and try lockers on one mutex, with holders that sometimes sleep so that others go to the kernel
// event: the one-operation unlock must never skip a wake-up (a timed locker would then give up) nor the count.
TEST_F(ZrLockTest, MixedLockersNeverLoseAWakeUp)
{
    constexpr u32 THREADS = 6;
    constexpr u32 ROUNDS = 20000;
    ZrMutex m;
    u64 counter = 0;
    std::atomic<u32> timedOut{0};
    std::vector<std::thread> threads;
    for (u32 i = 0; i < THREADS; ++i)
        threads.emplace_back([&, i] {
            for (u32 r = 0; r < ROUNDS; ++r) {
                switch ((r + i) % 3) {
                case 0:
                    m.Lock();
                    break;
                case 1:
                    if (!m.Lock(10000)) {
                        timedOut.fetch_add(1);
                        continue;
                    }
                    break;
                default:
                    while (!m.Lock(0))
                        std::this_thread::yield();
                    break;
                }
                ++counter;
                if (r % 512 == i)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                m.Unlock();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(timedOut.load(), 0u);
    EXPECT_EQ(counter, static_cast<u64>(THREADS) * ROUNDS);
    EXPECT_EQ(m.GetStateWord(), 0xC0000000u);
}

// A locker that went to sleep is woken by every unlock, many times over.
TEST_F(ZrLockTest, SleepingLockerIsWokenEveryTime)
{
    ZrMutex m;
    for (u32 round = 0; round < 200; ++round) {
        ASSERT_TRUE(m.Lock());
        std::atomic<bool> got{false};
        std::thread t([&] {
            got = m.Lock(10000);
            if (got)
                m.Unlock();
        });
        std::this_thread::sleep_for(std::chrono::microseconds(round % 4 == 0 ? 2000 : 50));
        m.Unlock();
        t.join();
        ASSERT_TRUE(got.load()) << round;
    }
    EXPECT_EQ(m.GetStateWord(), 0xC0000000u);
}

// Before the thread system starts a lock spins once and then sleeps; it must still be correct.
TEST(ZrMutex, ContendedWithoutThreadSystemIsExact)
{
    ASSERT_FALSE(ZrThreadSystem::IsRunning());
    constexpr u32 THREADS = 4;
    constexpr u32 ROUNDS = 20000;
    ZrMutex m;
    u64 counter = 0;
    std::vector<std::thread> threads;
    for (u32 i = 0; i < THREADS; ++i)
        threads.emplace_back([&] {
            for (u32 r = 0; r < ROUNDS; ++r) {
                ZrMutexScope scope(m);
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, static_cast<u64>(THREADS) * ROUNDS);
}

TEST_F(ZrLockTest, RecursiveLockReentersOnTheSameThreadOnly)
{
    ZrRecursiveLock lock;
    EXPECT_EQ(lock.GetOwner(), 0u);
    lock.Enter();
    lock.Enter();
    EXPECT_EQ(lock.GetOwner(), ZrThread::GetCurrentThreadIndex());
    EXPECT_EQ(lock.GetDepth(), 2);
    std::atomic<bool> entered{false};
    std::thread t([&] {
        lock.Enter();
        entered = true;
        lock.Leave();
    });
    lock.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load()) << "one leave of two must keep the lock";
    lock.Leave();
    t.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(lock.GetOwner(), 0u);
    EXPECT_EQ(lock.GetDepth(), 0);
}

TEST_F(ZrLockTest, RecursiveTryEnterNestsForTheOwnerAndFailsForOthers)
{
    ZrRecursiveLock lock;
    ASSERT_TRUE(lock.TryEnter());
    ASSERT_TRUE(lock.TryEnter());
    EXPECT_EQ(lock.GetDepth(), 2);
    bool other = true;
    std::thread t([&] { other = lock.TryEnter(); });
    t.join();
    EXPECT_FALSE(other);
    lock.Leave();
    lock.Leave();
    EXPECT_EQ(lock.GetOwner(), 0u);
    std::thread u([&] {
        other = lock.TryEnter();
        if (other)
            lock.Leave();
    });
    u.join();
    EXPECT_TRUE(other);
}

TEST_F(ZrLockTest, RecursiveLockStressIsExact)
{
    ZrRecursiveLock lock;
    u64 counter = 0;
    std::vector<std::thread> threads;
    for (u32 i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (u32 r = 0; r < 20000; ++r) {
                lock.Enter();
                lock.Enter();
                ++counter;
                lock.Leave();
                lock.Leave();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 8u * 20000u);
}
