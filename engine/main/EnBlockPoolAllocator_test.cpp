// EnBlockPoolAllocator_test: the front end's normalisation, the pool choice and header of the default allocator, and
// the chunk bookkeeping of its pools.
#include "engine/main/EnBlockPoolAllocator.h"

#include "engine/main/EnRefObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Records what reaches the installed allocator and serves it from a default allocator behind.
class EnRecordingAllocator : public EnMemAllocator
{
public:
    struct Request
    {
        size_t m_uSize;
        size_t m_uAlignment;
        u32 m_uHint;
        u32 m_uKind;
    };

    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override
    {
        m_kRequests.push_back({size, alignment, hint, kind});
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(line, -1);
        EXPECT_EQ(function, nullptr);
        return m_kInner.Allocate(size, alignment, hint, kind, file, line, function);
    }
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override
    {
        m_kRequests.push_back({size, 0, 0, kind});
        m_kInner.Deallocate(block, kind, size);
    }
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t current,
                     const char* file, i32 line, const char* function) override
    {
        m_kRequests.push_back({size, alignment, hint, kind});
        return m_kInner.Reallocate(block, size, alignment, hint, kind, current, file, line, function);
    }

    std::vector<Request> m_kRequests;
    EnBlockPoolAllocator m_kInner;
};

class EnMemFrontEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pkPrevious = EnMemGetInstalledAllocator();
        EnMemInstallAllocator(&m_kRecorder);
    }
    void TearDown() override { EnMemInstallAllocator(m_pkPrevious); }

    EnRecordingAllocator m_kRecorder;
    EnMemAllocator* m_pkPrevious = nullptr;
};

class EnBlockPoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pkPrevious = EnMemGetInstalledAllocator();
        EnMemInstallAllocator(&m_kPools);
    }
    void TearDown() override { EnMemInstallAllocator(m_pkPrevious); }

    // The pool whose chunks hold the address, 0 for the heap.
    u32 PoolOf(const void* base) const
    {
        for (u32 size = 1; size <= EnBlockPoolAllocator::POOL_COUNT; ++size)
            if (m_kPools.GetPool(size).Owns(base))
                return size;
        return 0;
    }
    static u32 Header(const void* block)
    {
        const u8* b = static_cast<const u8*>(block) - 4;
        return u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    }

    EnBlockPoolAllocator m_kPools;
    EnMemAllocator* m_pkPrevious = nullptr;
};

struct alignas(16) EnSseLike
{
    float m_afValue[4];
};
} // namespace

TEST_F(EnMemFrontEndTest, ZeroByteRequestsAskForOneByteWithTheirKind)
{
    void* blocks[] = {EnMemMalloc(0), EnMemNew(0), EnMemNewArray(0), EnMemAlignedMalloc(0, 16), EnMemRealloc(nullptr, 0)};
    struct Expected
    {
        size_t m_uSize;
        u32 m_uKind;
        bool m_bSizeKnown;
    };
    // An object's size is rounded to its alignment (8), so the 1 becomes 8 there.
    const Expected expected[] = {{1, EN_MEM_EVENT_MALLOC, false},
                                 {8, EN_MEM_EVENT_NEW, true},
                                 {1, EN_MEM_EVENT_NEW_ARRAY, false},
                                 {1, EN_MEM_EVENT_ALIGNED_MALLOC, false},
                                 {1, EN_MEM_EVENT_MALLOC, false}};
    ASSERT_EQ(m_kRecorder.m_kRequests.size(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_NE(blocks[i], nullptr);
        EXPECT_EQ(m_kRecorder.m_kRequests[i].m_uKind, expected[i].m_uKind) << i;
        // The allocator may report an enlarged size; what it was asked is at least the minimum.
        EXPECT_GE(m_kRecorder.m_kRequests[i].m_uSize, expected[i].m_uSize) << i;
        EXPECT_EQ((m_kRecorder.m_kRequests[i].m_uHint & EN_MEM_HINT_SIZE_KNOWN) != 0, expected[i].m_bSizeKnown) << i;
    }
    EnMemFree(blocks[0]);
    EnMemDelete(blocks[1], 0);
    EnMemDeleteArray(blocks[2]);
    EnMemAlignedFree(blocks[3]);
    EnMemFree(blocks[4]);
}

TEST_F(EnMemFrontEndTest, ReleasesAndReallocationsForwardTheirKinds)
{
    void* a = EnMemMalloc(10);
    void* b = EnMemAlignedMalloc(10, 32);
    m_kRecorder.m_kRequests.clear();
    // Null is ignored by every release.
    EnMemFree(nullptr);
    EnMemAlignedFree(nullptr);
    EnMemDelete(nullptr, 8);
    EnMemDeleteArray(nullptr);
    EXPECT_TRUE(m_kRecorder.m_kRequests.empty());

    a = EnMemRealloc(a, 20);
    b = EnMemAlignedRealloc(b, 20, 32);
    EXPECT_EQ(EnMemRealloc(a, 0), nullptr);
    EXPECT_EQ(EnMemAlignedRealloc(b, 0, 32), nullptr);
    const u32 kinds[] = {EN_MEM_EVENT_REALLOC, EN_MEM_EVENT_ALIGNED_REALLOC, EN_MEM_EVENT_FREE,
                         EN_MEM_EVENT_ALIGNED_FREE};
    ASSERT_GE(m_kRecorder.m_kRequests.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(m_kRecorder.m_kRequests[i].m_uKind, kinds[i]) << i;
    EXPECT_EQ(m_kRecorder.m_kRequests[2].m_uSize, EN_MEM_SIZE_UNKNOWN);
}

TEST_F(EnBlockPoolTest, PoolChoiceAndHeader)
{
    struct Case
    {
        const char* m_pcWhat;
        size_t m_uSize;
        bool m_bObject;
        u32 m_uPool; // 0 = the heap
    };
    const Case cases[] = {
        {"raw 1", 1, false, 5},
        {"raw 100", 100, false, 104},
        {"raw 252", 252, false, 256},
        {"raw 253", 253, false, 0},
        {"object 256", 256, true, 256},
        {"object 13", 13, true, 16},
        {"object 257", 257, true, 0},
    };
    for (const Case& c : cases) {
        void* block = c.m_bObject ? EnMemNew(c.m_uSize) : EnMemMalloc(c.m_uSize);
        ASSERT_NE(block, nullptr) << c.m_pcWhat;
        const void* base = c.m_bObject ? block : static_cast<u8*>(block) - 4;
        EXPECT_EQ(PoolOf(base), c.m_uPool) << c.m_pcWhat;
        if (!c.m_bObject)
            EXPECT_EQ(Header(block), c.m_uSize + 4) << c.m_pcWhat;
        else
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u) << c.m_pcWhat;
        std::memset(block, 0xA5, c.m_uSize);
        if (c.m_bObject)
            EnMemDelete(block, c.m_uSize);
        else
            EnMemFree(block);
    }
    // Every block went back: each pool used holds one wholly free chunk.
    m_kPools.FlushThreadCache();
    EXPECT_EQ(m_kPools.GetPool(256).GetChunkCount(), 1u);
}

TEST_F(EnBlockPoolTest, ObjectsGetTheirTypesAlignment)
{
    std::vector<EnSseLike*> objects;
    for (u32 i = 0; i < 300; ++i) {
        objects.push_back(EnNew<EnSseLike>());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(objects.back()) % 16, 0u);
    }
    for (EnSseLike* object : objects)
        EnDelete(object);
    // An alignment beyond the pools goes to the heap and comes back from there, though its size fits a pool.
    void* wide = EnMemNew(128, 0, 128);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
    EXPECT_EQ(PoolOf(wide), 0u);
    EnMemDelete(wide, 128, 128);
    m_kPools.FlushThreadCache();
    EXPECT_EQ(m_kPools.GetPool(128).GetChunkCount(), 0u);
}

TEST_F(EnBlockPoolTest, ReallocationMovesBetweenPoolsAndShrinksInPlace)
{
    u8* block = static_cast<u8*>(EnMemMalloc(100));
    for (u32 i = 0; i < 100; ++i)
        block[i] = static_cast<u8>(i * 7);
    EXPECT_EQ(PoolOf(block - 4), 104u);

    u8* grown = static_cast<u8*>(EnMemRealloc(block, 200));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(PoolOf(grown - 4), 204u);
    EXPECT_EQ(Header(grown), 204u);
    for (u32 i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], static_cast<u8>(i * 7)) << i;

    u8* shrunk = static_cast<u8*>(EnMemRealloc(grown, 50));
    EXPECT_EQ(shrunk, grown);
    EXPECT_EQ(Header(shrunk), 204u);

    // Out of the pools and back into the heap keeps the contents too.
    u8* big = static_cast<u8*>(EnMemRealloc(shrunk, 5000));
    EXPECT_EQ(PoolOf(big - 4), 0u);
    EXPECT_EQ(Header(big), 5004u);
    for (u32 i = 0; i < 100; ++i)
        ASSERT_EQ(big[i], static_cast<u8>(i * 7)) << i;
    big = static_cast<u8*>(EnMemRealloc(big, 9000));
    EXPECT_EQ(Header(big), 9004u);
    EXPECT_EQ(big[99], static_cast<u8>(99 * 7));
    EnMemFree(big);
}

TEST(EnFixedAllocator, BlocksPerChunk)
{
    const u32 cases[][2] = {{1, 255}, {100, 255}, {101, 253}, {256, 100}, {25600, 1}, {25601, 204808}};
    for (const auto& c : cases)
        EXPECT_EQ(EnFixedAllocator::BlocksPerChunkFor(c[0]), c[1]) << c[0];
}

TEST_F(EnBlockPoolTest, TwoWhollyFreeChunksLeaveOne)
{
    // 256-byte objects: 100 per chunk, so 250 blocks take three chunks.
    std::vector<void*> blocks;
    for (u32 i = 0; i < 250; ++i)
        blocks.push_back(EnMemNew(256));
    const EnFixedAllocator& pool = m_kPools.GetPool(256);
    EXPECT_EQ(pool.GetBlocksPerChunk(), 100u);
    EXPECT_EQ(pool.GetChunkCount(), 3u);
    // Freeing the first two chunks' blocks empties two chunks: one of them goes.
    for (u32 i = 0; i < 200; ++i)
        EnMemDelete(blocks[i], 256);
    m_kPools.FlushThreadCache();
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    for (u32 i = 200; i < 250; ++i)
        EnMemDelete(blocks[i], 256);
    m_kPools.FlushThreadCache();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    // The retained chunk serves again, and the pool stays consistent through another round in reverse order.
    blocks.clear();
    for (u32 i = 0; i < 250; ++i)
        blocks.push_back(EnMemNew(256));
    EXPECT_EQ(pool.GetChunkCount(), 3u);
    for (u32 i = 250; i-- > 0;)
        EnMemDelete(blocks[i], 256);
    m_kPools.FlushThreadCache();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(m_kPools.GetPool(1).GetBlocksPerChunk(), 255u);
}

TEST_F(EnBlockPoolTest, BlocksOfAPoolAreDistinctAndReused)
{
    std::vector<u8*> blocks;
    for (u32 i = 0; i < 600; ++i) {
        blocks.push_back(static_cast<u8*>(EnMemMalloc(3)));
        std::memset(blocks.back(), static_cast<int>(i & 0xFF), 3);
    }
    for (u32 i = 0; i < 600; ++i)
        for (u32 b = 0; b < 3; ++b)
            ASSERT_EQ(blocks[i][b], static_cast<u8>(i & 0xFF)) << i;
    for (u32 i = 0; i < 600; i += 2)
        EnMemFree(blocks[i]);
    for (u32 i = 0; i < 600; i += 2)
        blocks[i] = static_cast<u8*>(EnMemMalloc(3));
    // Three chunks of 255 blocks of 7 bytes still hold all 600.
    EXPECT_EQ(m_kPools.GetPool(7).GetChunkCount(), 3u);
    for (u8* block : blocks)
        EnMemFree(block);
    m_kPools.FlushThreadCache();
    EXPECT_EQ(m_kPools.GetPool(7).GetChunkCount(), 1u);
}

// A thread's cached blocks go back to the pools when it ends, and a thread that outlives its allocator drops them.
TEST_F(EnBlockPoolTest, ThreadCachesReturnTheirBlocks)
{
    std::vector<void*> blocks;
    for (u32 i = 0; i < 150; ++i)
        blocks.push_back(EnMemNew(64));
    std::thread releaser([&] {
        for (void* block : blocks)
            EnMemDelete(block, 64);
    });
    releaser.join();
    EXPECT_EQ(m_kPools.GetPool(64).GetChunkCount(), 1u);
    // Every block is free again: a second round needs no new chunk.
    blocks.clear();
    for (u32 i = 0; i < 150; ++i)
        blocks.push_back(EnMemNew(64));
    EXPECT_EQ(m_kPools.GetPool(64).GetChunkCount(), 1u);
    for (void* block : blocks)
        EnMemDelete(block, 64);

    // Another allocator's blocks in this thread's cache go back to it when the thread moves on.
    EnBlockPoolAllocator other;
    EnMemInstallAllocator(&other);
    void* foreign = EnMemNew(32);
    EnMemDelete(foreign, 32);
    EnMemInstallAllocator(&m_kPools);
    EnMemDelete(EnMemNew(32), 32);
    EXPECT_EQ(other.GetPool(32).GetChunkCount(), 1u);
    size_t size = 32, alignment = 8;
    void* again = other.Allocate(size, alignment, EN_MEM_HINT_SIZE_KNOWN, EN_MEM_EVENT_NEW, nullptr, -1, nullptr);
    EXPECT_EQ(again, foreign);
    other.Deallocate(again, EN_MEM_EVENT_DELETE, 32);
    m_kPools.FlushThreadCache();
}
