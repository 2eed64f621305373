// ZrAllocator_test: pool choice, page geometry, page lists and regions, reallocation, the fatal path, locked mode.
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMemoryPartition.h"
#include "platform/ZrSanitizer.h"
#include "core/ZrScratchStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Page = ZrAllocator::PageHeader;

class ZrAllocatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrAllocator::Start();
    }
};

// A private pool layer beside the program's, with small regions, so page and region counts start from nothing.
class ZrLocalAllocatorTest : public ZrAllocatorTest
{
protected:
    void SetUp() override
    {
        ZrAllocatorTest::SetUp();
        ASSERT_TRUE(m_kLocal.StartPools(16 * ZrAllocator::PAGE_SIZE, ZrAllocator::PAGE_SIZE));
    }
    void TearDown() override { m_kLocal.StopPools(); }

    Page* PageOf(void* p) { return reinterpret_cast<Page*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(4095)); }

    ZrAllocator m_kLocal;
};
} // namespace

TEST_F(ZrAllocatorTest, PoolChoice)
{
    const ZrMemoryPartition* low = &ZrMemoryPartition::GetPooledLow();
    struct Row
    {
        u32 size, alignment;
        i32 pool;                           // -1: a general heap
        const ZrMemoryPartition* partition; // for general-heap rows
    } rows[] = {
        {1, 1, 0, nullptr},
        {4, 4, 0, nullptr},
        {0, 4, 0, nullptr},
        {1, 2, 0, nullptr},
        {5, 4, 1, nullptr},
        {512, 4, 127, nullptr},
        {5, 8, 128, nullptr},
        {512, 8, 191, nullptr},
        {0, 16, 192, nullptr},
        {17, 16, 193, nullptr},
        {512, 16, 223, nullptr},
        {513, 4, -1, low},
        {16, 32, -1, low},
        {32768, 4, -1, low},
        {32769, 4, -1, &ZrMemoryPartition::GetPooledMid()},
        {524288, 8, -1, &ZrMemoryPartition::GetPooledMid()},
        {524289, 8, -1, &ZrMemoryPartition::GetPooledHigh()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "Alloc(" << row.size << ", " << row.alignment << ")");
        void* p = ZrAllocator::Alloc(row.size, row.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (row.alignment < 4 ? 4 : row.alignment), 0u);
        EXPECT_EQ(ZrAllocator::GetPoolOf(p), row.pool);
        if (row.pool >= 0)
            EXPECT_EQ(static_cast<i32>(ZrAllocator::GetPoolIndex(row.size, row.alignment)), row.pool);
        else
            EXPECT_EQ(ZrAllocator::GetPartitionOf(p), row.partition);
        std::memset(p, 0x5A, row.size ? row.size : 1);
        ZrAllocator::Free(p);
    }
}

TEST_F(ZrAllocatorTest, PoolGeometry)
{
    const ZrAllocator* a = ZrAllocator::GetInstance();
    ASSERT_NE(a, nullptr);
    struct Row
    {
        u32 index, alignment, elementSize, perPage, firstOffset;
    } rows[] = {
        {0, 4, 4, 1018, 24},
        {2, 4, 12, 339, 28},
        {3, 4, 16, 254, 32},
        {127, 4, 512, 7, 512},
        {128, 8, 8, 509, 24},
        {129, 8, 16, 254, 32},
        {192, 16, 16, 254, 32},
        {223, 16, 512, 7, 512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const ZrAllocator::Pool* pool = a->GetPool(row.index);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->m_uAlignment, row.alignment);
        EXPECT_EQ(pool->m_uElementSize, row.elementSize);
        EXPECT_EQ(pool->m_uPerPage, row.perPage);
        EXPECT_EQ(pool->m_uFirstOffset, row.firstOffset);
        EXPECT_EQ(pool->m_uFirstOffset % row.alignment, 0u);
    }
    EXPECT_EQ(a->GetPool(224), nullptr);
    EXPECT_EQ(sizeof(ZrAllocator::PageHeader), ZrAllocator::PAGE_HEADER_SIZE);
}

TEST_F(ZrLocalAllocatorTest, ElementsComeFromTheTopOfAPageDown)
{
    u32 pool = ZrAllocator::GetPoolIndex(12, 4);
    u8* first = static_cast<u8*>(m_kLocal.PoolAlloc(pool));
    Page* page = PageOf(first);
    EXPECT_EQ(first, reinterpret_cast<u8*>(page) + 4096 - 12);
    u8* second = static_cast<u8*>(m_kLocal.PoolAlloc(pool));
    EXPECT_EQ(second, first - 12);
    EXPECT_EQ(page->m_uFreeCount, 337u);
    EXPECT_EQ(page->m_uPool, pool);
    // The first region's highest page goes first.
    const ZrAllocator::PageRegion* region = m_kLocal.GetRegion(0);
    EXPECT_EQ(reinterpret_cast<u8*>(page), region->m_pEnd - 4096);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(region->m_pBase) % 4096, 0u);
    m_kLocal.PoolFree(second);
    m_kLocal.PoolFree(first);
}

TEST_F(ZrLocalAllocatorTest, FreeingFromAFullPageMovesItToTheFrontOfTheCurrentList)
{
    u32 poolIndex = ZrAllocator::GetPoolIndex(512, 16); // 7 elements per page
    const ZrAllocator::Pool* pool = m_kLocal.GetPool(poolIndex);
    std::vector<void*> elements;
    for (u32 i = 0; i < 7 * 2 + 3; ++i)
        elements.push_back(m_kLocal.PoolAlloc(poolIndex));
    Page* p1 = PageOf(elements[0]);
    Page* p2 = PageOf(elements[7]);
    Page* p3 = PageOf(elements[14]);
    ASSERT_NE(p1, p2);
    ASSERT_NE(p2, p3);
    EXPECT_EQ(pool->m_pCurrentPages, p3);
    EXPECT_EQ(pool->m_pFullPages, p2); // the newest full page is in front
    EXPECT_EQ(m_kLocal.GetPage(p2->m_uNext), p1);

    m_kLocal.PoolFree(elements[3]); // p1 was full
    EXPECT_EQ(pool->m_pCurrentPages, p1);
    EXPECT_EQ(m_kLocal.GetPage(p1->m_uNext), p3);
    EXPECT_EQ(p1->m_uPrev, 0u);
    EXPECT_EQ(pool->m_pFullPages, p2);
    EXPECT_EQ(p2->m_uNext, 0u);
    // The next allocation is the element just freed.
    EXPECT_EQ(m_kLocal.PoolAlloc(poolIndex), elements[3]);
    EXPECT_EQ(pool->m_pFullPages, p1);
    EXPECT_EQ(pool->m_pCurrentPages, p3);
    for (void* e : elements)
        m_kLocal.PoolFree(e);
    EXPECT_EQ(pool->m_pCurrentPages, nullptr);
    EXPECT_EQ(pool->m_pFullPages, nullptr);
}

TEST_F(ZrLocalAllocatorTest, FreeingTheLastUsedElementGivesThePageBack)
{
    u32 poolIndex = ZrAllocator::GetPoolIndex(256, 8);
    const ZrAllocator::Pool* pool = m_kLocal.GetPool(poolIndex);
    const ZrAllocator::PageRegion* region = m_kLocal.GetRegion(0);
    void* a = m_kLocal.PoolAlloc(poolIndex);
    void* b = m_kLocal.PoolAlloc(poolIndex);
    Page* page = PageOf(a);
    u32 freePages = region->m_uFreeCount;
    EXPECT_EQ(freePages, 15u);
    m_kLocal.PoolFree(a);
    EXPECT_EQ(region->m_uFreeCount, freePages);
    m_kLocal.PoolFree(b);
    EXPECT_EQ(region->m_uFreeCount, freePages + 1);
    EXPECT_EQ(region->m_uFreePages, m_kLocal.GetPageId(page));
    EXPECT_EQ(pool->m_pCurrentPages, nullptr);
    // Another pool gets the same page back first.
    void* c = m_kLocal.PoolAlloc(ZrAllocator::GetPoolIndex(8, 4));
    EXPECT_EQ(PageOf(c), page);
    EXPECT_EQ(page->m_uPool, ZrAllocator::GetPoolIndex(8, 4));
    m_kLocal.PoolFree(c);
}

TEST_F(ZrLocalAllocatorTest, TheThirtyThirdRegionIsRefused)
{
    ZrAllocator local;
    ASSERT_TRUE(local.StartPools(ZrAllocator::PAGE_SIZE, ZrAllocator::PAGE_SIZE)); // one page per region
    std::vector<Page*> pages;
    for (u32 i = 0; i < ZrAllocator::MAX_REGIONS; ++i) {
        Page* page = local.AcquirePage();
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->m_uRegion, i);
        pages.push_back(page);
    }
    EXPECT_EQ(local.GetRegionCount(), 32u);
    EXPECT_EQ(local.AcquirePage(), nullptr);
    EXPECT_EQ(local.AcquirePage(), nullptr);
    EXPECT_EQ(local.GetRegionCount(), 32u);
    // A page given back is found again, in its own region.
    local.ReleasePage(pages[5]);
    EXPECT_EQ(local.AcquirePage(), pages[5]);
    local.StopPools();
}

TEST_F(ZrAllocatorTest, RunningOutOfRegionsIsFatal)
{
    EXPECT_EXIT(
        {
            ZrLogger::Destroy(); // without a logger the fatal text goes to stderr
            ZrAllocator local;
            local.StartPools(ZrAllocator::PAGE_SIZE, ZrAllocator::PAGE_SIZE);
            for (u32 i = 0; i <= 32 * 7; ++i)
                local.PoolAlloc(ZrAllocator::GetPoolIndex(512, 4));
        },
        testing::ExitedWithCode(1), "No more memory available");
}

// Callers without a failure path meet a refused request as exhaustion: the allocator's one fatal line.
TEST_F(ZrAllocatorTest, AllocNoFailEndsTheProcessOnARefusedRequest)
{
    static const struct
    {
        size_t m_uSize;
        size_t m_uAlignment;
    } cases[] = {{size_t(ZrAllocator::MAX_ALLOC) + 1, 8}, {size_t(1) << 33, 16}, {64, size_t(ZrAllocator::MAX_ALIGNMENT) * 2}, {64, 24}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                ZrLogger::Destroy();
                ZrAllocator::AllocNoFail(c.m_uSize, c.m_uAlignment);
            },
            testing::ExitedWithCode(1), "No more memory available")
            << c.m_uSize << " bytes aligned to " << c.m_uAlignment;
    }
    void* p = ZrAllocator::AllocNoFail(100000, 64);
    EXPECT_TRUE(p && (reinterpret_cast<uintptr_t>(p) & 63) == 0);
    ZrAllocator::Free(p);
}

TEST_F(ZrAllocatorTest, Realloc)
{
    struct Row
    {
        u32 size, alignment, newSize, newAlignment;
        bool samePointer;
        bool toHeap;
    } rows[] = {
        {10, 4, 12, 4, true, false},    // still fits the 12-byte class
        {10, 4, 1, 4, true, false},     // shrinking keeps it
        {16, 16, 16, 8, true, false},   // smaller alignment keeps it
        {16, 4, 16, 16, false, false},  // larger alignment moves it
        {10, 4, 13, 4, false, false},   // next class
        {500, 4, 600, 4, false, true},  // past 512: a general heap
        {600, 4, 100, 4, false, true},  // a heap block stays in the heaps
        {600, 4, 5000, 64, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " -> " << row.newSize);
        u8* p = static_cast<u8*>(ZrAllocator::Alloc(row.size, row.alignment));
        for (u32 i = 0; i < row.size; ++i)
            p[i] = static_cast<u8>(i * 7);
        u8* q = static_cast<u8*>(ZrAllocator::Realloc(p, row.newSize, row.newAlignment));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q == p, row.samePointer);
        EXPECT_EQ(ZrAllocator::GetPoolOf(q) < 0, row.toHeap);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % row.newAlignment, 0u);
        u32 kept = row.size < row.newSize ? row.size : row.newSize;
        for (u32 i = 0; i < kept; ++i)
            ASSERT_EQ(q[i], static_cast<u8>(i * 7)) << i;
        ZrAllocator::Free(q);
    }
    void* fresh = ZrAllocator::Realloc(nullptr, 40, 8);
    EXPECT_GE(ZrAllocator::GetPoolOf(fresh), 0);
    EXPECT_EQ(ZrAllocator::Realloc(fresh, 0, 8), nullptr);
    EXPECT_EQ(ZrAllocator::Realloc(nullptr, 0, 8), nullptr);
    void* heap = ZrAllocator::Alloc(1000, 8);
    EXPECT_EQ(ZrAllocator::Realloc(heap, 0, 8), nullptr);
}

TEST_F(ZrAllocatorTest, BadInputIsRefusedWithoutHarm)
{
    EXPECT_EQ(ZrAllocator::Alloc(16, 24), nullptr);
    EXPECT_EQ(ZrAllocator::Alloc(1000, 12), nullptr);
    EXPECT_EQ(ZrAllocator::Alloc(0xF0000000u, 4), nullptr);
    EXPECT_EQ(ZrAllocator::Alloc(ZrAllocator::MAX_ALLOC + 1, 8), nullptr);
    EXPECT_EQ(ZrAllocator::Alloc(4096, ZrAllocator::MAX_ALIGNMENT * 2), nullptr);
    ZrAllocator::Free(nullptr);
    alignas(16) u64 foreign[4] = {};
    ZrAllocator::Free(&foreign[2]); // not ours: logged, left alone
    EXPECT_EQ(ZrAllocator::Realloc(&foreign[2], 8, 4), nullptr);
    ZrAllocationRecord record{&ZrMemoryPartition::GetDefault(), 16, 0};
    void* tagged = ZrAllocator::AllocTagged(record, 24);
    EXPECT_EQ(ZrAllocator::GetPoolOf(tagged), static_cast<i32>(ZrAllocator::GetPoolIndex(24, 16)));
    ZrAllocator::Free(tagged);
}

// The thread's live blocks: every way a block comes and goes moves the count by one; refused requests and
// foreign pointers move nothing.
TEST_F(ZrAllocatorTest, TheThreadsLiveBlocksFollowEveryWayABlockComesAndGoes)
{
    alignas(16) u64 foreign[4] = {};
    void* pooled = nullptr;
    void* heap = nullptr;
    const struct
    {
        const char* m_pName;
        void (*m_pStep)(void*& pooled, void*& heap, void* foreign);
        i64 m_iChange;
    } rows[] = {
        {"pooled alloc", [](void*& p, void*&, void*) { p = ZrAllocator::Alloc(40, 8); }, 1},
        {"heap alloc", [](void*&, void*& h, void*) { h = ZrAllocator::Alloc(5000, 16); }, 1},
        {"pooled realloc in place", [](void*& p, void*&, void*) { p = ZrAllocator::Realloc(p, 36, 8); }, 0},
        {"pooled realloc that moves", [](void*& p, void*&, void*) { p = ZrAllocator::Realloc(p, 300, 8); }, 0},
        {"pooled realloc into a heap", [](void*& p, void*&, void*) { p = ZrAllocator::Realloc(p, 3000, 8); }, 0},
        {"heap realloc", [](void*&, void*& h, void*) { h = ZrAllocator::Realloc(h, 9000, 16); }, 0},
        {"realloc of null", [](void*&, void*&, void*) { ZrAllocator::Free(ZrAllocator::Realloc(nullptr, 8, 4)); }, 0},
        {"refused alignment", [](void*&, void*&, void*) { ZrAllocator::Alloc(16, 24); }, 0},
        {"refused size", [](void*&, void*&, void*) { ZrAllocator::Alloc(ZrAllocator::MAX_ALLOC + 1, 8); }, 0},
        {"foreign free", [](void*&, void*&, void* f) { ZrAllocator::Free(f); }, 0},
        {"null free", [](void*&, void*&, void*) { ZrAllocator::Free(nullptr); }, 0},
        {"realloc to nothing", [](void*& p, void*&, void*) { p = ZrAllocator::Realloc(p, 0, 8); }, -1},
        {"heap free", [](void*&, void*& h, void*) { ZrAllocator::Free(h); h = nullptr; }, -1},
        {"pooled realloc to nothing",
         [](void*& p, void*&, void*) { p = ZrAllocator::Realloc(ZrAllocator::Alloc(24, 8), 0, 8); }, 0},
    };
    for (const auto& row : rows) {
        const i64 before = ZrAllocator::GetThreadLiveBlocks();
        row.m_pStep(pooled, heap, &foreign[2]);
        EXPECT_EQ(ZrAllocator::GetThreadLiveBlocks() - before, row.m_iChange) << row.m_pName;
    }
    EXPECT_EQ(pooled, nullptr);
    // The counts are the thread's own: a block of another thread freed here counts as a free here only.
    const i64 before = ZrAllocator::GetThreadLiveBlocks();
    void* other = nullptr;
    std::thread([&other] { other = ZrAllocator::Alloc(64, 8); }).join();
    EXPECT_EQ(ZrAllocator::GetThreadLiveBlocks(), before);
    ZrAllocator::Free(other);
    EXPECT_EQ(ZrAllocator::GetThreadLiveBlocks(), before - 1);
}

TEST_F(ZrAllocatorTest, LockedModeWithFourThreads)
{
    ZrAllocator::OnThreadMode(false);
    ASSERT_NE(ZrMemoryPartition::GetPooledLow().m_pLock, nullptr);
    ASSERT_NE(ZrAllocator::GetInstance()->GetPool(0)->m_pLock, nullptr);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (u32 t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::mt19937 rng(t);
            std::vector<std::pair<u8*, u32>> live;
            for (u32 step = 0; step < 40000; ++step) {
                if (live.size() < 500 && (live.empty() || rng() % 2)) {
                    u32 size = rng() % 8 == 0 ? 513 + rng() % 40000 : 1 + rng() % 512;
                    u8* p = static_cast<u8*>(ZrAllocator::Alloc(size, 4u << (rng() % 3)));
                    std::memset(p, static_cast<int>(t + 1), size);
                    live.emplace_back(p, size);
                } else {
                    size_t i = rng() % live.size();
                    auto [p, size] = live[i];
                    if (p[0] != t + 1 || p[size - 1] != t + 1)
                        ++failures[t];
                    ZrAllocator::Free(p);
                    live[i] = live.back();
                    live.pop_back();
                }
            }
            for (auto& [p, size] : live)
                ZrAllocator::Free(p);
        });
    }
    for (std::thread& th : threads)
        th.join();
    ZrAllocator::OnThreadMode(true);
    EXPECT_EQ(ZrMemoryPartition::GetPooledLow().m_pLock, nullptr);
    EXPECT_EQ(ZrAllocator::GetInstance()->GetPool(0)->m_pLock, nullptr);
    for (int f : failures)
        EXPECT_EQ(f, 0);
    for (const char* name : {"POOLED_MEM_MANAGER_LOW", "POOLED_MEM_MANAGER_MID", "POOLED_MEM_MANAGER_HIGH"})
        EXPECT_TRUE(ZrMemoryPartition::Find(name)->Check()) << name;
}

// Each thread stacks freed elements in front of the pools; a thread that ends and the end of
// locked mode give every stacked element back, so the pages return to their regions.
TEST_F(ZrAllocatorTest, ThreadStacksGoBackToThePools)
{
    ZrAllocator* a = ZrAllocator::GetInstance();
    const ZrAllocator::Pool* pool = a->GetPool(ZrAllocator::GetPoolIndex(496, 16)); // 8 elements per page
    auto freePages = [a] {
        u32 n = 0;
        for (u32 i = 0; i < a->GetRegionCount(); ++i)
            n += a->GetRegion(i)->m_uFreeCount;
        return n;
    };
    Page* current = pool->m_pCurrentPages;
    Page* full = pool->m_pFullPages;
    u32 before = freePages();

    ZrAllocator::OnThreadMode(false);
    std::vector<void*> blocks;
    for (u32 i = 0; i < 100; ++i)
        blocks.push_back(ZrAllocator::Alloc(496, 16));
    EXPECT_LE(freePages(), before - 12);
    // Freed in another thread, the blocks sit in its stack until it ends.
    std::thread([&blocks] {
        for (void* p : blocks)
            ZrAllocator::Free(p);
    }).join();
    // Only what the main thread still stacks can hold a page now.
    EXPECT_GE(freePages(), before - 1);
    // A block freed and allocated again by one thread comes back at once.
    void* p = ZrAllocator::Alloc(496, 16);
    ZrAllocator::Free(p);
    EXPECT_EQ(ZrAllocator::Alloc(496, 16), p);
    ZrAllocator::Free(p);
    ZrAllocator::OnThreadMode(true);

    // Every page comes back; blocks an earlier test of this process left in the stacks may free one more.
    EXPECT_GE(freePages(), before);
    EXPECT_EQ(pool->m_pCurrentPages, current);
    EXPECT_EQ(pool->m_pFullPages, full);
}

// Locked mode has several users at once (the thread system, a benchmark driving threads of its own): one leaving it
// keeps the locks while another's threads go on allocating; the last one out removes them.
TEST_F(ZrAllocatorTest, LockedModeLastsUntilItsLastUserLeaves)
{
    const ZrAllocator::Pool* pool = ZrAllocator::GetInstance()->GetPool(ZrAllocator::GetPoolIndex(48, 16));
    auto locked = [pool] { return ZrMemoryPartition::GetPooledLow().m_pLock && pool->m_pLock; };
    ZrAllocator::OnThreadMode(false);
    ASSERT_TRUE(locked());
    std::atomic<bool> stop{false};
    int failures = 0;
    std::thread worker([&] {
        std::vector<u8*> live;
        for (u32 step = 0; !stop.load() || step < 2000; ++step) {
            for (u32 i = 0; i < 16; ++i) {
                u8* p = static_cast<u8*>(ZrAllocator::Alloc(48, 16));
                std::memset(p, 0x5A, 48);
                live.push_back(p);
            }
            for (u8* p : live) {
                failures += p[0] != 0x5A || p[47] != 0x5A;
                ZrAllocator::Free(p);
            }
            live.clear();
        }
    });
    u32 unlocked = 0;
    for (u32 round = 0; round < 300; ++round) {
        ZrAllocator::OnThreadMode(false);
        std::vector<void*> mine;
        for (u32 i = 0; i < 40; ++i)
            mine.push_back(ZrAllocator::Alloc(48, 16));
        for (void* p : mine)
            ZrAllocator::Free(p);
        ZrAllocator::OnThreadMode(true);
        unlocked += !locked();
    }
    stop.store(true);
    worker.join();
    EXPECT_EQ(unlocked, 0u);
    EXPECT_EQ(failures, 0);
    ZrAllocator::OnThreadMode(true);
    EXPECT_FALSE(ZrMemoryPartition::GetPooledLow().m_pLock);
    EXPECT_FALSE(pool->m_pLock);
    // A leave without an entry changes nothing: the next entry still makes the locks.
    ZrAllocator::OnThreadMode(true);
    ZrAllocator::OnThreadMode(false);
    EXPECT_TRUE(locked());
    ZrAllocator::OnThreadMode(true);
    EXPECT_FALSE(pool->m_pLock);
    for (const char* name : {"POOLED_MEM_MANAGER_LOW", "POOLED_MEM_MANAGER_MID", "POOLED_MEM_MANAGER_HIGH"})
        EXPECT_TRUE(ZrMemoryPartition::Find(name)->Check()) << name;
}

// Blocks handed round a ring of threads, each freeing what the one before it allocated while it allocates from the
// same pools: the stacks spill into pools that other threads refill from at that moment. Every block reaches its
// freer as its maker wrote it, and once locked mode ends every page is back in its region.
TEST_F(ZrAllocatorTest, BlocksFreedOnOtherThreadsWhileThoseAllocate)
{
    ZrAllocator* a = ZrAllocator::GetInstance();
    auto freePages = [a] {
        u32 n = 0;
        for (u32 i = 0; i < a->GetRegionCount(); ++i)
            n += a->GetRegion(i)->m_uFreeCount;
        return n;
    };
    // A round of locked mode first: the main thread's stacks go back, so the count starts from settled pools.
    ZrAllocator::OnThreadMode(false);
    ZrAllocator::OnThreadMode(true);
    const u32 before = freePages();

    constexpr u32 THREADS = 4, STEPS = 30000;
    struct Mailbox
    {
        std::mutex m_kLock;
        std::vector<std::pair<u8*, u32>> m_vBlocks;
    };
    std::vector<Mailbox> boxes(THREADS);
    std::vector<int> failures(THREADS, 0);
    std::atomic<u32> running{THREADS};
    ZrAllocator::OnThreadMode(false);
    std::vector<std::thread> threads;
    for (u32 t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &boxes, &failures, &running] {
            std::mt19937 rng(t + 100);
            Mailbox& next = boxes[(t + 1) % THREADS];
            Mailbox& own = boxes[t];
            auto drain = [&] {
                std::vector<std::pair<u8*, u32>> taken;
                {
                    std::lock_guard<std::mutex> guard(own.m_kLock);
                    taken.swap(own.m_vBlocks);
                }
                const u8 maker = static_cast<u8>((t + THREADS - 1) % THREADS + 1);
                for (auto [p, size] : taken) {
                    if (p[0] != maker || p[size - 1] != maker)
                        ++failures[t];
                    ZrAllocator::Free(p);
                }
            };
            for (u32 step = 0; step < STEPS; ++step) {
                // Pooled sizes of every alignment family, the 4-byte pool included.
                u32 size = 4 + rng() % 509;
                u8* p = static_cast<u8*>(ZrAllocator::Alloc(size, 4u << (rng() % 3)));
                std::memset(p, static_cast<int>(t + 1), size);
                {
                    std::lock_guard<std::mutex> guard(next.m_kLock);
                    next.m_vBlocks.emplace_back(p, size);
                }
                if (step % 64 == 0)
                    drain();
            }
            // Blocks keep coming until every thread has stopped sending.
            running.fetch_sub(1);
            while (running.load() > 0)
                drain();
            drain();
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (Mailbox& box : boxes) {
        for (auto [p, size] : box.m_vBlocks)
            ZrAllocator::Free(p);
        box.m_vBlocks.clear();
    }
    ZrAllocator::OnThreadMode(true);
    for (int f : failures)
        EXPECT_EQ(f, 0);
    EXPECT_EQ(freePages(), before);
}

TEST(ZrAllocatorLifecycleTest, ShutdownAndStartAgain)
{
    EXPECT_EXIT(
        {
            ZrLogger::Destroy();
            ZrAllocator::Start();
            ZrAllocator::Shutdown();
            bool ok = !ZrAllocator::IsStarted() && !ZrMemoryPartition::GetPooledLow().IsInitialized();
            ZrAllocator::Free(reinterpret_cast<void*>(0x1000)); // after shutdown: ignored
            void* p = ZrAllocator::Alloc(24, 8);                   // starts again on first use
            ok = ok && p && ZrAllocator::IsStarted() && ZrAllocator::GetPoolOf(p) == 130;
            ZrAllocator::Free(p);
            ZrAllocator::Shutdown();
            std::_Exit(ok ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ZrAllocatorLifecycleTest, EveryStartFindsTheInitializerTableAsTheFirstStartDid)
{
    EXPECT_EXIT(
        {
            ZrLogger::Destroy();
            bool ok = true;
            for (u32 run = 0; run < ZrMemoryPartition::MAX_INITIALIZERS + 2; ++run) {
                ZrAllocator::Start();
                const ZrMemoryPartition::Initializer* first = ZrMemoryPartition::GetInitializer(0);
                ok = ok && ZrMemoryPartition::GetInitializerCount() == 1 && first &&
                     first->m_pPartition == &ZrMemoryPartition::GetDefault() &&
                     first->m_uInitialBlockSize == 12582912u;
                ZrAllocator::Shutdown();
                ok = ok && ZrMemoryPartition::GetInitializerCount() == 0;
            }
            std::_Exit(ok ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

#if ZR_ASAN
// Free pool elements, free heap blocks, a heap block's slack and a scratch stack's room above its top are poisoned:
// an access through a stale or overrunning pointer is reported by the address sanitizer.
TEST_F(ZrAllocatorTest, SanitizerSeesStaleAndOverrunningAccesses)
{
    struct Case
    {
        const char* m_pName;
        void (*m_pAccess)();
    };
    static const Case cases[] = {
        {"write past a pool element into a free neighbour",
         [] {
             std::vector<u8*> elements;
             for (u32 i = 0; i < 64; ++i)
                 elements.push_back(static_cast<u8*>(ZrAllocator::Alloc(48, 16)));
             std::sort(elements.begin(), elements.end());
             for (u32 i = 0; i + 1 < elements.size(); ++i) {
                 if (elements[i] + 48 == elements[i + 1]) {
                     ZrAllocator::Free(elements[i + 1]);
                     static_cast<volatile u8*>(elements[i])[48] = 1;
                     return;
                 }
             }
         }},
        {"read a freed pool element",
         [] {
             u8* p = static_cast<u8*>(ZrAllocator::Alloc(40, 8));
             ZrAllocator::Free(p);
             (void)static_cast<volatile u8*>(p)[8];
         }},
        {"read a freed heap block",
         [] {
             u8* p = static_cast<u8*>(ZrAllocator::Alloc(2000, 8));
             ZrAllocator::Free(p);
             (void)static_cast<volatile u8*>(p)[100];
         }},
        {"write past a heap block into its slack",
         [] {
             u8* p = static_cast<u8*>(ZrAllocator::Alloc(2001, 8));
             static_cast<volatile u8*>(p)[2001] = 1;
         }},
        {"read a freed scratch buffer",
         [] {
             ZrScratchStack* stack = ZrScratchStack::Create(4096);
             u8* p = static_cast<u8*>(stack->Alloc(64, 8));
             stack->Free(p);
             (void)static_cast<volatile u8*>(p)[16];
         }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.m_pAccess(), "use-after-poison") << c.m_pName;
}
#endif
