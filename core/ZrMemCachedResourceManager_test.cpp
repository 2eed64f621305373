// ZrMemCachedResourceManager tests: one load per path across threads, failed loads, removal during a load, eviction.
#include "core/ZrMemCachedResourceManager.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::atomic<i32> g_iLiveResources{0};

struct TestResource
{
    static void AddRef(TestResource* r)
    {
        if (r)
            r->m_iCount.fetch_add(1);
    }
    static void Release(TestResource* r)
    {
        if (r && r->m_iCount.fetch_sub(1) == 1)
            delete r;
    }
    explicit TestResource(i32 size) : m_iSize(size) { ++g_iLiveResources; }
    ~TestResource() { --g_iLiveResources; }

    std::atomic<i32> m_iCount{0};
    i32 m_iSize;
};

class TestCache : public ZrMemCachedResourceManager<TestResource>
{
public:
    i32 GetSize(TestResource* resource) override { return resource->m_iSize; }
    ZrRefPtr<TestResource> Load(const ZrPath& path, void*) override
    {
        ++m_iLoads;
        m_bInLoad = true;
        while (m_bGate.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_bFail)
            return ZrRefPtr<TestResource>();
        return ZrRefPtr<TestResource>(new TestResource(static_cast<i32>(path.Length())));
    }
    bool CanEvict(TestResource*) override { return m_bEvictable; }
    using ZrMemCachedResourceManagerBase::GetLoadWaiterCount;

    std::atomic<i32> m_iLoads{0};
    std::atomic<bool> m_bGate{false};
    std::atomic<bool> m_bInLoad{false};
    std::atomic<bool> m_bFail{false};
    bool m_bEvictable = true;
};

// Steps between threads wait for what they need rather than for a fixed time: a loaded machine stretches any sleep.
template <typename F> bool WaitUntil(F done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string Ring(u32 level)
{
    return ZrTestLogText(level);
}

class ZrMemCachedResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        // The allocator makes its locks when multi-threaded mode begins.
        ASSERT_TRUE(ZrThreadSystem::Start());
        g_iLiveResources = 0;
    }
    void TearDown() override
    {
        ZrThreadSystem::Shutdown();
        EXPECT_EQ(g_iLiveResources.load(), 0);
    }
};
} // namespace

TEST_F(ZrMemCachedResourceManagerTest, ThreadsAskingForOnePathCauseOneLoad)
{
    TestCache cache;
    cache.m_bGate = true;
    constexpr u32 THREADS = 8;
    std::vector<TestResource*> got(THREADS, nullptr);
    std::vector<std::thread> threads;
    for (u32 i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            ZrRefPtr<TestResource> r = cache.GetOrLoad(ZrPath(u"data\\a.xml"));
            got[i] = r.Get();
        });
    }
    // Every thread but the loader waits on the entry before the load may end.
    EXPECT_TRUE(WaitUntil([&] { return cache.GetLoadWaiterCount(ZrPath(u"data\\a.xml")) == THREADS - 1; }));
    cache.m_bGate = false;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(cache.m_iLoads.load(), 1);
    for (u32 i = 0; i < THREADS; ++i) {
        ASSERT_NE(got[i], nullptr);
        EXPECT_EQ(got[i], got[0]);
    }
    // Paths compare as paths: another spelling of the same file is a hit.
    ZrRefPtr<TestResource> again = cache.GetOrLoad(ZrPath(u"DATA\\A.XML"));
    EXPECT_EQ(again.Get(), got[0]);
    EXPECT_EQ(cache.m_iLoads.load(), 1);
    EXPECT_EQ(again->m_iCount.load(), 2); // the entry's and ours
    EXPECT_EQ(cache.GetUsedMemory(), 10);
}

TEST_F(ZrMemCachedResourceManagerTest, FailedLoadIsNotCached)
{
    TestCache cache;
    cache.m_bFail = true;
    EXPECT_FALSE(cache.GetOrLoad(ZrPath(u"x")));
    EXPECT_FALSE(cache.Contains(ZrPath(u"x")));
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    cache.m_bFail = false;
    EXPECT_TRUE(cache.GetOrLoad(ZrPath(u"x")));
    EXPECT_EQ(cache.m_iLoads.load(), 2);
    EXPECT_TRUE(cache.Contains(ZrPath(u"x")));
}

TEST_F(ZrMemCachedResourceManagerTest, RemoveDuringLoadGivesWaitersNone)
{
    TestCache cache;
    cache.m_bGate = true;
    TestResource* loaderGot = reinterpret_cast<TestResource*>(1);
    TestResource* waiterGot = reinterpret_cast<TestResource*>(1);
    std::thread loader([&] { loaderGot = cache.GetOrLoad(ZrPath(u"abc")).Get(); });
    EXPECT_TRUE(WaitUntil([&] { return cache.m_bInLoad.load(); }));
    std::thread waiter([&] { waiterGot = cache.GetOrLoad(ZrPath(u"abc")).Get(); });
    // The waiter must be waiting on the entry before the removal marks it (later requests would load afresh).
    EXPECT_TRUE(WaitUntil([&] { return cache.GetLoadWaiterCount(ZrPath(u"abc")) == 1; }));
    std::thread remover([&] { cache.Remove(ZrPath(u"abc")); });
    // A marked entry is no longer found; only then may the load end.
    EXPECT_TRUE(WaitUntil([&] { return !cache.Contains(ZrPath(u"abc")); }));
    cache.m_bGate = false;
    loader.join();
    waiter.join();
    remover.join();
    EXPECT_EQ(loaderGot, nullptr);
    EXPECT_EQ(waiterGot, nullptr);
    EXPECT_EQ(cache.GetUsedMemory(), 0);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    // The path loads afresh.
    EXPECT_TRUE(cache.GetOrLoad(ZrPath(u"abc")));
    EXPECT_EQ(cache.m_iLoads.load(), 2);
}

TEST_F(ZrMemCachedResourceManagerTest, InsertKeepsTheCachedResource)
{
    TestCache cache;
    ZrRefPtr<TestResource> first = cache.Insert(ZrPath(u"p"), new TestResource(5));
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.GetUsedMemory(), 5);
    EXPECT_EQ(g_iLiveResources.load(), 1);
    ZrRefPtr<TestResource> second = cache.Insert(ZrPath(u"p"), new TestResource(7));
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(g_iLiveResources.load(), 1); // the new one was released
    EXPECT_EQ(cache.GetUsedMemory(), 5);
    EXPECT_EQ(cache.GetOrLoad(ZrPath(u"p")).Get(), first.Get());
    EXPECT_EQ(cache.m_iLoads.load(), 0);
    cache.Remove(ZrPath(u"p"));
    EXPECT_FALSE(cache.Contains(ZrPath(u"p")));
    EXPECT_EQ(cache.GetUsedMemory(), 0);
    EXPECT_EQ(first->m_iCount.load(), 2); // the two handles above keep it
}

TEST_F(ZrMemCachedResourceManagerTest, EvictionOrder)
{
    TestCache cache;
    cache.GetOrLoad(ZrPath(u"A"));
    cache.GetOrLoad(ZrPath(u"BB"));
    cache.GetOrLoad(ZrPath(u"CCC"));
    cache.GetOrLoad(ZrPath(u"A"));
    EXPECT_EQ(cache.GetUsedMemory(), 6);
    cache.SetMaxUsedMemory(5);
    EXPECT_TRUE(cache.Contains(ZrPath(u"A")));
    EXPECT_FALSE(cache.Contains(ZrPath(u"BB")));
    EXPECT_TRUE(cache.Contains(ZrPath(u"CCC")));
    EXPECT_EQ(cache.GetUsedMemory(), 4);
    cache.SetMaxUsedMemory(1);
    EXPECT_TRUE(cache.Contains(ZrPath(u"A")));
    EXPECT_FALSE(cache.Contains(ZrPath(u"CCC")));
    cache.RemoveAll();
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_EQ(cache.GetUsedMemory(), 0);
}

TEST_F(ZrMemCachedResourceManagerTest, UnevictableResourceStaysAndIsLogged)
{
    TestCache cache;
    cache.m_bEvictable = false;
    cache.GetOrLoad(ZrPath(u"12345"));
    cache.SetMaxUsedMemory(0);
    EXPECT_TRUE(cache.Contains(ZrPath(u"12345")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("did not reduce the memory to the requested budget $ 5 bytes left"), std::string::npos);
}

TEST_F(ZrMemCachedResourceManagerTest, ManyThreadsManyPaths)
{
    TestCache cache;
    std::vector<std::thread> threads;
    for (u32 t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (u32 i = 0; i < 300; ++i) {
                const std::u16string name = u"f" + std::u16string(1, static_cast<char16_t>(u'a' + (i * 7 + t) % 20));
                // A request that waited on an entry another thread removed answers none.
                ZrRefPtr<TestResource> r = cache.GetOrLoad(ZrPath(name.c_str()));
                if (r) {
                    EXPECT_EQ(r->m_iSize, 2);
                }
                if (i % 17 == t)
                    cache.Remove(ZrPath(name.c_str()));
                if (i % 50 == 0)
                    cache.SetMaxUsedMemory(20);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    cache.RemoveAll();
    EXPECT_EQ(cache.GetUsedMemory(), 0);
}

TEST(ZrAtomic64, OperationsReturnThePreviousWord)
{
    alignas(8) u64 word = 0xFFFFFFFF00001234ull;
    EXPECT_EQ(ZrAtomicClearHigh64(&word), 0xFFFFFFFF00001234ull);
    EXPECT_EQ(word, 0x0000000100001234ull);
    EXPECT_EQ(ZrAtomicSetLowHalf64(&word), 0x0000000100001234ull);
    EXPECT_EQ(word, 0x00000001FFFF1234ull);
    EXPECT_EQ(ZrAtomicAdd64(&word, 1ull << 44), 0x00000001FFFF1234ull);
    EXPECT_EQ(word, 0x00001001FFFF1234ull);
    EXPECT_EQ(ZrAtomicExchange64(&word, 7), 0x00001001FFFF1234ull);
    EXPECT_EQ(word, 7u);
}
