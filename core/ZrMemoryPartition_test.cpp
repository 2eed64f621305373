// ZrMemoryPartition_test: best fit, displaced headers, coalescing within one owner, trimming, purging, chunk feeds.
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMemoryPartition.h"
#include "platform/ZrSanitizer.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <random>
#include <vector>

namespace
{
// A chunk source over the C heap that records what it hands out; roundTo > 0 takes more than asked.
struct ChunkLog
{
    u32 m_uRoundTo = 0;
    bool m_bRefuse = false;
    std::map<void*, u32> m_kLive;
    u32 m_uAllocs = 0;
    u32 m_uLastSize = 0;
};

void* TestAllocChunk(u32* size, void* user)
{
    ChunkLog* log = static_cast<ChunkLog*>(user);
    if (log->m_bRefuse)
        return nullptr;
    if (log->m_uRoundTo)
        *size = (*size + log->m_uRoundTo - 1) / log->m_uRoundTo * log->m_uRoundTo;
    void* p = std::malloc(*size);
    log->m_kLive[p] = *size;
    ++log->m_uAllocs;
    log->m_uLastSize = *size;
    return p;
}

void TestFreeChunk(void* memory, u32 size, void* user)
{
    ChunkLog* log = static_cast<ChunkLog*>(user);
    EXPECT_EQ(log->m_kLive[memory], size);
    log->m_kLive.erase(memory);
    std::free(memory);
}

void SetUpPartition(ZrMemoryPartition& p, ChunkLog& log, u32 subHeaps, u32 minChunk)
{
    if (p.IsInitialized())
        p.Destroy();
    p.Reset();
    p.SetChunkCallbacks(TestAllocChunk, TestFreeChunk, &log);
    p.m_uSubHeapCount = subHeaps;
    p.m_uMinChunk = minChunk;
    ASSERT_TRUE(p.Init());
}

u8* Bytes(void* p)
{
    return static_cast<u8*>(p);
}

// A block word; under the address sanitizer the heap keeps its words poisoned and reads them unchecked too.
ZR_NO_SANITIZE_ADDRESS u32 BlockWord(const u8* p)
{
    return __atomic_load_n(reinterpret_cast<const u32*>(p), __ATOMIC_RELAXED);
}

u32 Need(u32 size)
{
    return (size + 19) & ~7u;
}

class ZrMemoryPartitionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrAllocator::Start();
    }
};
} // namespace

TEST_F(ZrMemoryPartitionTest, StaticRegistrationInAnotherUnitIsFoundByName)
{
    ZrMemoryPartition* p = ZrMemoryPartition::Find("ZR_TEST_STATIC_PARTITION");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsRegistered());
    EXPECT_STREQ(p->GetName(), "ZR_TEST_STATIC_PARTITION");

    const char* program[] = {"DEFAULT", "POOLED_MEM_MANAGER_HIGH", "POOLED_MEM_MANAGER_MID", "POOLED_MEM_MANAGER_LOW"};
    for (u32 i = 0; i < 4; ++i) {
        ASSERT_NE(ZrMemoryPartition::GetRegistered(i), nullptr);
        EXPECT_STREQ(ZrMemoryPartition::GetRegistered(i)->GetName(), program[i]);
        EXPECT_EQ(ZrMemoryPartition::Find(program[i]), ZrMemoryPartition::GetRegistered(i));
    }
    EXPECT_EQ(ZrMemoryPartition::Find("NO_SUCH_PARTITION"), nullptr);
}

TEST_F(ZrMemoryPartitionTest, ProgramPartitionsAfterStart)
{
    struct Row
    {
        ZrMemoryPartition* partition;
        u32 minChunk;
    } rows[] = {
        {&ZrMemoryPartition::GetPooledHigh(), 32u << 20},
        {&ZrMemoryPartition::GetPooledMid(), 4u << 20},
        {&ZrMemoryPartition::GetPooledLow(), 256u << 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.partition->GetName());
        EXPECT_TRUE(row.partition->IsInitialized());
        EXPECT_EQ(row.partition->m_uMinChunk, row.minChunk);
        EXPECT_EQ(row.partition->GetSubHeapCount(), 1u);
        EXPECT_EQ(row.partition->m_uKeepLarge, 0xFFFFFFFFu);
        EXPECT_EQ(row.partition->m_uLargeBlock, 0xFFFFFFFFu);
        EXPECT_TRUE(row.partition->Check());
    }
    EXPECT_FALSE(ZrMemoryPartition::GetDefault().IsInitialized());
    // Owner tags: the three low bits in bits 0-2, the next five in bits 27-31, so no tag repeats soon.
    u32 tags[] = {ZrMemoryPartition::GetPooledHigh().GetTag(), ZrMemoryPartition::GetPooledMid().GetTag(),
                  ZrMemoryPartition::GetPooledLow().GetTag()};
    for (u32 t : tags)
        EXPECT_EQ(t & 0x07FFFFF8u, 0u);
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_NE(tags[1], tags[2]);
}

TEST_F(ZrMemoryPartitionTest, BestFitTakesTheSmallestBlockThatFits)
{
    // Free blocks of needs 112, 216 and 312 separated by used guards, then one request per row.
    struct Row
    {
        u32 request;
        int expectedBlock; // 0..2 the freed blocks, -1 none of them
        u32 offset;        // caller pointer relative to the old one
    } rows[] = {
        {150, 1, 0},  // 216 - 168 = 48 bytes left: split
        {300, 2, 0},  // exact
        {90, 0, 8},   // 112 - 104 = 8 bytes of slack: handed out whole, header displaced
        {80, 0, 8},   // 112 - 96 = 16 bytes: still too few for a free block
        {100, 0, 0},  // exact
        {200, 1, 0},  // exact
        {400, -1, 0}, // larger than all three
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        ChunkLog log;
        ZrMemoryPartition p("TEST_BEST_FIT");
        SetUpPartition(p, log, 1, 1 << 20);
        u32 sizes[] = {100, 200, 300};
        void* blocks[3];
        void* guards[3];
        for (u32 i = 0; i < 3; ++i) {
            blocks[i] = p.Alloc(sizes[i], 4);
            guards[i] = p.Alloc(8, 4);
        }
        for (void* b : blocks)
            p.Free(b);
        ASSERT_TRUE(p.Check());
        u32 before = p.GetSubHeap(0)->m_uFreeCount;
        EXPECT_EQ(before, 4u);

        void* q = p.Alloc(row.request, 4);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(ZrMemoryPartition::GetRequestedSize(q), row.request);
        if (row.expectedBlock >= 0) {
            EXPECT_EQ(Bytes(q), Bytes(blocks[row.expectedBlock]) + row.offset);
        } else {
            for (void* b : blocks)
                EXPECT_NE(q, b);
        }
        std::memset(q, 0xAB, row.request);
        EXPECT_TRUE(p.Check());
        p.Free(q);
        EXPECT_TRUE(p.Check());
        EXPECT_EQ(p.GetSubHeap(0)->m_uFreeCount, before);
        for (void* g : guards)
            p.Free(g);
        EXPECT_EQ(p.GetSubHeap(0)->m_uFreeCount, 1u);
        p.Destroy();
        EXPECT_TRUE(log.m_kLive.empty());
    }
}

TEST_F(ZrMemoryPartitionTest, DisplacedHeaderIsFollowedOnFreeAndRealloc)
{
    ChunkLog log;
    ZrMemoryPartition p("TEST_DISPLACED");
    SetUpPartition(p, log, 1, 1 << 20);
    void* a = p.Alloc(100, 4); // need 112
    void* guard = p.Alloc(8, 4);
    p.Free(a);
    void* b = p.Alloc(92, 4); // need 104: the 112-byte block with 8 bytes of slack
    ASSERT_EQ(Bytes(b), Bytes(a) + 8);
    EXPECT_EQ(BlockWord(Bytes(b) - 8), 92u | ZrMemoryPartition::DISPLACED_FLAG);
    EXPECT_EQ(BlockWord(Bytes(a) - 8), 112u - 12u);
    for (u32 i = 0; i < 92; ++i)
        Bytes(b)[i] = static_cast<u8>(i);
    void* c = p.Realloc(b, 300, 4);
    ASSERT_NE(c, nullptr);
    for (u32 i = 0; i < 92; ++i)
        ASSERT_EQ(Bytes(c)[i], static_cast<u8>(i));
    EXPECT_TRUE(p.Check());
    // b's whole 112-byte block came back: a request of exactly that need lands on it without slack.
    void* d = p.Alloc(100, 4);
    EXPECT_EQ(d, a);
    p.Free(d);
    p.Free(c);
    p.Free(guard);
    EXPECT_TRUE(p.Check());
    EXPECT_EQ(p.GetSubHeap(0)->m_uFreeCount, 1u);
    EXPECT_EQ(p.Realloc(p.Alloc(10, 4), 0, 4), nullptr);
    p.Destroy();
}

TEST_F(ZrMemoryPartitionTest, AdjacentFreedBlocksOfOneSubHeapMerge)
{
    ChunkLog log;
    ZrMemoryPartition p("TEST_MERGE");
    SetUpPartition(p, log, 1, 1 << 20);
    const ZrMemoryPartition::SubHeap* sh = p.GetSubHeap(0);
    u32 whole = p.GetLargestFreeBlock(sh);
    void* a = p.Alloc(100, 4);
    void* b = p.Alloc(200, 4);
    void* c = p.Alloc(300, 4);
    ASSERT_EQ(Bytes(b), Bytes(a) + Need(100));
    ASSERT_EQ(Bytes(c), Bytes(b) + Need(200));
    EXPECT_EQ(sh->m_uFreeCount, 1u);
    p.Free(a);
    EXPECT_EQ(sh->m_uFreeCount, 2u);
    p.Free(b); // merges backward with a
    EXPECT_EQ(sh->m_uFreeCount, 2u);
    void* ab = p.Alloc(Need(100) + Need(200) - 12, 4);
    EXPECT_EQ(ab, a);
    p.Free(ab);
    p.Free(c); // merges both ways
    EXPECT_EQ(sh->m_uFreeCount, 1u);
    EXPECT_EQ(p.GetLargestFreeBlock(sh), whole);
    EXPECT_TRUE(p.Check());
    p.Destroy();
}

TEST_F(ZrMemoryPartitionTest, BlocksOfDifferentSubHeapsNeverMerge)
{
    // Chunks of 64 KB; each sub-heap grows by 4 KB from the front of the partition's block, so sub-heap 1's first
    // block lies right after sub-heap 0's space.
    ChunkLog log;
    log.m_uRoundTo = 64 * 1024;
    ZrMemoryPartition p("TEST_SUBHEAPS");
    SetUpPartition(p, log, 2, 4096);
    const ZrMemoryPartition::SubHeap* sh0 = p.GetSubHeap(0);
    const ZrMemoryPartition::SubHeap* sh1 = p.GetSubHeap(1);
    ASSERT_EQ(sh0->m_uFreeCount, 1u);
    ASSERT_EQ(sh1->m_uFreeCount, 0u);
    EXPECT_NE(sh0->m_uTag, sh1->m_uTag);
    u32 rest0 = p.GetLargestFreeBlock(sh0);

    void* a = p.AllocOnSubHeap(0, rest0 - 12, 4); // exactly all of sub-heap 0's space
    void* b = p.AllocOnSubHeap(1, 100, 4);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Bytes(b), Bytes(a) + rest0) << "the blocks must touch for this test to mean anything";
    EXPECT_EQ(ZrMemoryPartition::GetLargestFreeBlock(sh0), 0u);

    p.Free(a);
    p.Free(b);
    EXPECT_TRUE(p.Check());
    EXPECT_EQ(sh0->m_uFreeCount, 1u);
    EXPECT_EQ(p.GetLargestFreeBlock(sh0), rest0);
    EXPECT_EQ(sh1->m_uFreeCount, 1u);
    EXPECT_EQ(p.GetLargestFreeBlock(sh1), 4096u);
    p.Destroy();
    EXPECT_TRUE(log.m_kLive.empty());
}

TEST_F(ZrMemoryPartitionTest, TrimmingHandsSurplusLargeBlocksToThePartition)
{
    ChunkLog log;
    log.m_uRoundTo = 256 * 1024;
    ZrMemoryPartition p("TEST_TRIM");
    p.Reset();
    p.SetChunkCallbacks(TestAllocChunk, TestFreeChunk, &log);
    p.m_uSubHeapCount = 2;
    p.m_uMinChunk = 16 * 1024;
    p.m_uLargeBlock = 1024;
    p.m_uKeepLarge = 1;
    p.m_uTrimPeriod = 4;
    ASSERT_TRUE(p.Init());
    const ZrMemoryPartition::SubHeap* sh = p.GetSubHeap(1);
    std::vector<void*> blocks;
    for (u32 i = 0; i < 8; ++i) {
        blocks.push_back(p.AllocOnSubHeap(1, 2000, 4));
        blocks.push_back(p.AllocOnSubHeap(1, 16, 4)); // guards keep the large ones apart
    }
    u32 partitionFree = p.GetFreeCount();
    // Four frees reach the trim: the freed 2000-byte blocks and the rest of the sub-heap's space are large.
    for (u32 i = 0; i < 8; i += 2)
        p.Free(blocks[i]);
    EXPECT_TRUE(p.Check());
    u32 large = 0;
    EXPECT_EQ(sh->m_iTrimCountdown, 4);
    for (u32 size = p.GetLargestFreeBlock(sh); size >= 1024; size = 0)
        ++large;
    EXPECT_LE(large, 1u);
    EXPECT_GT(p.GetFreeCount(), partitionFree);
    // Everything still works after the trim: the sub-heap grows back from the partition's tree.
    u32 chunks = p.GetChunkCount();
    void* again = p.AllocOnSubHeap(1, 2000, 4);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(p.GetChunkCount(), chunks);
    p.Free(again);
    for (u32 i = 1; i < blocks.size(); i += 2)
        p.Free(blocks[i]);
    for (u32 i = 8; i < blocks.size(); i += 2)
        p.Free(blocks[i]);
    EXPECT_TRUE(p.Check());
    p.Destroy();
    EXPECT_TRUE(log.m_kLive.empty());
}

TEST_F(ZrMemoryPartitionTest, ReleaseUnusedMemoryGivesBackWhollyFreeChunks)
{
    ZrMemoryPartition* p = ZrMemoryPartition::Find("ZR_TEST_STATIC_PARTITION");
    ASSERT_NE(p, nullptr);
    ChunkLog log;
    SetUpPartition(*p, log, 1, 4096);
    ZrAllocator::ReleaseUnusedMemory(); // whatever other tests left behind

    void* x = p->Alloc(20000, 4);
    u32 xChunk = log.m_uLastSize;
    void* y = p->Alloc(20000, 4);
    u32 yChunk = log.m_uLastSize;
    ASSERT_EQ(p->GetChunkCount(), 3u);
    EXPECT_EQ(ZrAllocator::GetPartitionOf(x), p);

    // y's chunk has a used block and stays; the first chunk holds the sub-heap array and always stays.
    ZrAllocator::Free(x);
    EXPECT_EQ(ZrAllocator::ReleaseUnusedMemory(), xChunk);
    EXPECT_EQ(p->GetChunkCount(), 2u);
    EXPECT_TRUE(p->Check());
    EXPECT_EQ(ZrAllocator::ReleaseUnusedMemory(), 0u);

    ZrAllocator::Free(y);
    EXPECT_EQ(p->Purge(), yChunk);
    EXPECT_EQ(p->GetChunkCount(), 1u);
    EXPECT_EQ(log.m_kLive.size(), 1u);
    p->Destroy();
    EXPECT_TRUE(log.m_kLive.empty());
}

// The pages inside a large free block of a mapped partition go back to the system; the blocks' words, the used
// neighbours and the trees stay whole, and the block is handed out again (zeroed). A partition over the C heap and
// small free blocks give nothing.
TEST_F(ZrMemoryPartitionTest, DiscardingFreePagesKeepsTheBlocksAndTheirNeighbours)
{
    if (ZR_ASAN)
        GTEST_SKIP() << "the address sanitizer's builds keep their free pages";
    ZrMemoryPartition* p = ZrMemoryPartition::Find("ZR_TEST_STATIC_PARTITION");
    ASSERT_NE(p, nullptr);
    ChunkLog log;
    SetUpPartition(*p, log, 1, 4096);
    void* onHeap = p->Alloc(1 << 20, 8);
    ASSERT_NE(onHeap, nullptr);
    p->Free(onHeap);
    EXPECT_EQ(p->DiscardFreePages(), 0u) << "the C heap's pages are its own";
    p->Destroy();

    p->Reset();
    p->SetUpVirtualMemory(4u << 20);
    ASSERT_TRUE(p->Init());
    constexpr u32 BIG = 1u << 20;
    u8* big = Bytes(p->Alloc(BIG, 8));
    u8* neighbour = Bytes(p->Alloc(1000, 8));
    u8* small = Bytes(p->Alloc(ZrMemoryPartition::DISCARD_BLOCK / 2, 8));
    u8* last = Bytes(p->Alloc(1000, 8));
    ASSERT_TRUE(big && neighbour && small && last);
    std::memset(big, 0xAB, BIG);
    std::memset(neighbour, 0xCD, 1000);
    std::memset(last, 0xEF, 1000);
    p->Free(big);
    p->Free(small);
    const u64 given = p->DiscardFreePages();
    // The big block's inner pages and the chunk's free rest; the small block keeps its pages.
    EXPECT_GE(given, u64(BIG) - 2 * 4096);
    EXPECT_EQ(given % 4096, 0u);
    EXPECT_TRUE(p->Check());
    for (u32 i = 0; i < 1000; ++i) {
        ASSERT_EQ(neighbour[i], 0xCD) << i;
        ASSERT_EQ(last[i], 0xEF) << i;
    }
    u8* again = Bytes(p->Alloc(BIG, 8));
    ASSERT_EQ(again, big) << "best fit gives the same block";
    u32 nonZero = 0;
    for (u32 i = 8192; i < BIG - 8192; ++i)
        nonZero += again[i] != 0;
    EXPECT_EQ(nonZero, 0u) << "its pages came back fresh";
    std::memset(again, 1, BIG);
    p->Free(again);
    p->Free(neighbour);
    p->Free(last);
    EXPECT_TRUE(p->Check());
    p->Destroy();
}

TEST_F(ZrMemoryPartitionTest, AlignedAndRandomWorkKeepsTheTreesSound)
{
    ChunkLog log;
    ZrMemoryPartition p("TEST_STRESS");
    SetUpPartition(p, log, 1, 64 * 1024);
    std::mt19937 rng(1234);
    struct Live
    {
        u8* p;
        u32 size;
        u8 fill;
    };
    std::vector<Live> live;
    const u32 alignments[] = {1, 4, 8, 16, 32, 64, 256, 4096};
    for (u32 step = 0; step < 20000; ++step) {
        if (live.empty() || rng() % 100 < 55) {
            u32 size = rng() % 4 == 0 ? 1 + rng() % 70000 : 1 + rng() % 600;
            u32 alignment = alignments[rng() % 8];
            u8* q = static_cast<u8*>(p.Alloc(size, alignment));
            ASSERT_NE(q, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(q) % (alignment < 8 ? 8 : alignment), 0u);
            ASSERT_EQ(ZrMemoryPartition::GetRequestedSize(q), size);
            u8 fill = static_cast<u8>(step);
            std::memset(q, fill, size);
            live.push_back({q, size, fill});
        } else {
            size_t i = rng() % live.size();
            Live l = live[i];
            live[i] = live.back();
            live.pop_back();
            for (u32 k = 0; k < l.size; k += 97)
                ASSERT_EQ(l.p[k], l.fill);
            ASSERT_EQ(l.p[l.size - 1], l.fill);
            p.Free(l.p);
        }
        ASSERT_TRUE(p.Check()) << step;
    }
    for (const Live& l : live)
        p.Free(l.p);
    ASSERT_TRUE(p.Check());
    // Everything merged back: one free block per chunk, and every chunk but the first (sub-heap array) is freed.
    u32 chunks = p.GetChunkCount();
    EXPECT_EQ(p.GetSubHeap(0)->m_uFreeCount, chunks);
    p.Purge();
    EXPECT_EQ(p.GetChunkCount(), 1u);
    p.Destroy();
    EXPECT_TRUE(log.m_kLive.empty());
}

TEST_F(ZrMemoryPartitionTest, BadRequestsGiveNull)
{
    ChunkLog log;
    ZrMemoryPartition p("TEST_BAD");
    SetUpPartition(p, log, 1, 4096);
    EXPECT_EQ(p.Alloc(0, 4), nullptr);
    EXPECT_EQ(p.Alloc(0x7FFFFFFFu, 4), nullptr);
    EXPECT_EQ(p.Alloc(16, 24), nullptr);
    ZrMemoryPartition q("TEST_UNINITIALISED");
    q.Reset();
    EXPECT_EQ(q.Alloc(16, 4), nullptr);
    EXPECT_FALSE(q.Init()); // no callbacks
    // A block of another partition is not freed here.
    void* other = ZrMemoryPartition::GetPooledLow().Alloc(64, 8);
    p.Free(other);
    EXPECT_TRUE(p.Check());
    ZrMemoryPartition::GetPooledLow().Free(other);
    p.Destroy();
}

TEST_F(ZrMemoryPartitionTest, SystemHeapChunkSizes)
{
    u32 savedMin = ZrMemoryPartition::s_uSystemHeapMinAllocSize;
    u32 savedRound = ZrMemoryPartition::s_uSystemHeapRoundAllocSize;
    struct Row
    {
        u32 minAlloc, roundAlloc, request, expected;
    } rows[] = {
        {1048576, 262144, 100, 1048576},
        {0, 262144, 100, 262144},
        {0, 262144, 300000, 524288},
        {0, 0, 100, 1024}, // no rounding
        {2000, 4096, 100, 4096},
    };
    for (const Row& row : rows) {
        ZrMemoryPartition::s_uSystemHeapMinAllocSize = row.minAlloc;
        ZrMemoryPartition::s_uSystemHeapRoundAllocSize = row.roundAlloc;
        u32 size = row.request;
        void* m = ZrMemoryPartition::SystemHeapAllocChunk(&size, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(size, row.expected) << row.minAlloc << " " << row.roundAlloc << " " << row.request;
        ZrMemoryPartition::SystemHeapFreeChunk(m, size, nullptr);
    }
    ZrMemoryPartition::s_uSystemHeapMinAllocSize = savedMin;
    ZrMemoryPartition::s_uSystemHeapRoundAllocSize = savedRound;

    ZrMemoryPartition p("TEST_SYSTEM_HEAP");
    p.Reset();
    ASSERT_TRUE(ZrInitSystemHeapPartition(&p));
    EXPECT_EQ(p.GetSubHeapCount(), 4u);
    void* blocks[4];
    for (u32 i = 0; i < 4; ++i) {
        blocks[i] = p.AllocOnSubHeap(i, 1000, 16);
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], 1, 1000);
    }
    void* own = p.Alloc(64, 8); // the calling thread's sub-heap
    EXPECT_NE(own, nullptr);
    p.Free(own);
    for (void* b : blocks)
        p.Free(b);
    EXPECT_TRUE(p.Check());
    p.Destroy();
}

TEST_F(ZrMemoryPartitionTest, InitializersTakeTheirDefaultsFromTheSettings)
{
    // The allocator's start added the first, for DEFAULT, with its own sizes.
    const ZrMemoryPartition::Initializer* first = ZrMemoryPartition::GetInitializer(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_pPartition, &ZrMemoryPartition::GetDefault());
    EXPECT_EQ(first->m_uInitialBlockSize, 12582912u);
    EXPECT_EQ(first->m_uMinExtraBlockSize, 1048576u);
    EXPECT_EQ(first->m_uRoundBlockSize, 4096u);
    EXPECT_TRUE(first->m_bAllowExtraBlocks);

    u32 count = ZrMemoryPartition::GetInitializerCount();
    std::vector<ZrMemoryPartition::Initializer> before;
    for (u32 i = 0; i < count; ++i)
        before.push_back(*ZrMemoryPartition::GetInitializer(i));
    ZrMemoryPartition::Initializer* next = ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ZrMemoryPartition::GetInitializerCount(), count + 1);
    EXPECT_EQ(next->m_uInitialBlockSize, 8388608u);
    EXPECT_EQ(next->m_uRoundBlockSize, 4096u);
    EXPECT_EQ(next->m_uMinExtraBlockSize, 1048576u);
    EXPECT_TRUE(next->m_bAllowExtraBlocks);
    EXPECT_EQ(next->m_uReserved, 0u);
    // The table holds 16; further requests are refused with a log line.
    while (ZrMemoryPartition::GetInitializerCount() < ZrMemoryPartition::MAX_INITIALIZERS)
        ASSERT_NE(ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault()), nullptr);
    EXPECT_EQ(ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault()), nullptr);

    // The table is the process's: a later test (or a repeat of this one) finds it as the allocator's start left it.
    ZrMemoryPartition::ClearInitializers();
    for (const ZrMemoryPartition::Initializer& entry : before)
        *ZrMemoryPartition::AddInitializer(entry.m_pPartition) = entry;
    EXPECT_EQ(ZrMemoryPartition::GetInitializerCount(), count);
}

TEST_F(ZrMemoryPartitionTest, InitInThreadedModeMakesTheLocksAtOnce)
{
    ChunkLog log;
    ZrMemoryPartition p("TEST_LOCKED");
    ZrAllocator::OnThreadMode(false);
    SetUpPartition(p, log, 3, 4096);
    EXPECT_NE(p.m_pLock, nullptr);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NE(p.GetSubHeap(i)->m_pLock, nullptr);
    void* a = p.AllocOnSubHeap(2, 100, 32);
    p.Free(a);
    p.DestroyLocks();
    EXPECT_EQ(p.m_pLock, nullptr);
    EXPECT_EQ(p.GetSubHeap(2)->m_pLock, nullptr);
    EXPECT_TRUE(p.Check());
    p.Destroy();
    ZrAllocator::OnThreadMode(true);
    EXPECT_TRUE(log.m_kLive.empty());
}

TEST_F(ZrMemoryPartitionTest, ThreadsShareSubHeapsAndFreeEachOthersBlocks)
{
    // Four sub-heaps fed from the C heap, short trim periods, and blocks freed by threads other than their makers.
    ZrMemoryPartition p("TEST_SHARED");
    p.Reset();
    p.m_uTrimPeriod = 7;
    p.m_uLargeBlock = 2048;
    p.m_uKeepLarge = 1;
    ZrAllocator::OnThreadMode(false);
    ASSERT_TRUE(ZrInitSystemHeapPartition(&p));
    std::mutex shared;
    std::vector<std::pair<u8*, u32>> blocks;
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (u32 t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(t + 10);
            for (u32 step = 0; step < 6000; ++step) {
                if (rng() % 2) {
                    u32 size = 1 + rng() % 6000;
                    u8* b = static_cast<u8*>(p.Alloc(size, 4u << (rng() % 4)));
                    std::memset(b, static_cast<int>(size & 0xFF), size);
                    std::lock_guard<std::mutex> guard(shared);
                    blocks.emplace_back(b, size);
                } else {
                    std::pair<u8*, u32> victim{nullptr, 0};
                    {
                        std::lock_guard<std::mutex> guard(shared);
                        if (blocks.empty())
                            continue;
                        size_t i = rng() % blocks.size();
                        victim = blocks[i];
                        blocks[i] = blocks.back();
                        blocks.pop_back();
                    }
                    if (victim.first[0] != (victim.second & 0xFF) || victim.first[victim.second - 1] != (victim.second & 0xFF))
                        ++failures[t];
                    p.Free(victim.first);
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (auto& [b, size] : blocks)
        p.Free(b);
    ZrAllocator::OnThreadMode(true);
    for (int f : failures)
        EXPECT_EQ(f, 0);
    p.DestroyLocks();
    EXPECT_TRUE(p.Check());
    p.Destroy();
}

TEST_F(ZrMemoryPartitionTest, APartitionsOwnersTellEachOtherApartByEitherBoundaryWordOfABlock)
{
    // The sub-heaps' pieces of a chunk lie side by side: freeing a block reads its neighbour's first boundary word
    // (a free header holds the tag's low bits, a free footer its high ones), and another owner's block must be
    // rejected on that word alone, since the words past it may be its caller's bytes being written. Rounds move the
    // tag numbers across their groups of eight.
    for (u32 subHeaps : {2u, 4u, ZrMemoryPartition::MAX_PARTITION_SUB_HEAPS}) {
        for (u32 round = 0; round < 9; ++round) {
            ChunkLog log;
            ZrMemoryPartition p("TEST_TAGS");
            SetUpPartition(p, log, subHeaps, 4096);
            std::vector<u32> tags = {p.GetTag()};
            for (u32 i = 0; i < p.GetSubHeapCount(); ++i)
                tags.push_back(p.GetSubHeap(i)->m_uTag);
            for (size_t a = 0; a < tags.size(); ++a)
                for (size_t b = a + 1; b < tags.size(); ++b) {
                    EXPECT_NE(tags[a] & 7u, tags[b] & 7u) << subHeaps << " sub-heaps, owners " << a << " and " << b;
                    EXPECT_NE(tags[a] >> 27, tags[b] >> 27) << subHeaps << " sub-heaps, owners " << a << " and " << b;
                }
            p.Destroy();
        }
    }
    // One more sub-heap than owners with such tags: refused with one line.
    ChunkLog log;
    ZrMemoryPartition p("TEST_TAGS");
    p.Reset();
    p.SetChunkCallbacks(TestAllocChunk, TestFreeChunk, &log);
    p.m_uSubHeapCount = ZrMemoryPartition::MAX_PARTITION_SUB_HEAPS + 1;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(p.Init());
    EXPECT_FALSE(p.IsInitialized());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "sub-heaps; at most 7"), 1u);
    EXPECT_TRUE(log.m_kLive.empty());
}

TEST(ZrMemoryPartitionDeathTest, NoChunkEndsTheProcess)
{
    ZrAllocator::Start();
    EXPECT_EXIT(
        {
            ZrLogger::Destroy(); // without a logger the fatal text goes to stderr
            ChunkLog log;
            log.m_bRefuse = true;
            ZrMemoryPartition p("TEST_EMPTY");
            p.Reset();
            p.SetChunkCallbacks(TestAllocChunk, TestFreeChunk, &log);
            p.Init();
        },
        testing::ExitedWithCode(1), "No more memory available");
}
