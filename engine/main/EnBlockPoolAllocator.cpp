// EnBlockPoolAllocator: pool choice, the 4-byte size header of raw blocks, chunk bookkeeping of the fixed pools.
#include "engine/main/EnBlockPoolAllocator.h"

#include "core/ZrAssert.h"
#include "platform/ZrPlatformEngine.h"

#include <atomic>
#include <cstring>

namespace
{
size_t LowestBit(size_t value)
{
    return value & (~value + 1);
}

void WriteHeader(u8* base, size_t size)
{
    u32 value = static_cast<u32>(size);
    u8 bytes[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    std::memcpy(base, bytes, 4);
}

size_t ReadHeader(const u8* base)
{
    return size_t(base[0]) | size_t(base[1]) << 8 | size_t(base[2]) << 16 | size_t(base[3]) << 24;
}

// Cached blocks are linked through their first 8 bytes; blocks of odd sizes are not pointer-aligned, hence memcpy.
void* NextOf(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void SetNext(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}

// The calling thread's cache; trivially destructible so the hot path reaches it without a guard.
struct ThreadCache
{
    // Head and count of one size side by side: one cache line per pair of calls.
    struct Bin
    {
        void* m_pHead;
        u32 m_uCount;
    };
    u64 m_uOwnerId;
    EnBlockPoolAllocator* m_pkOwner;
    Bin m_akBins[EnBlockPoolAllocator::POOL_COUNT + 1];
};
thread_local ThreadCache t_kCache;

// Live allocators by id, so a thread that ends (or moves to another allocator) gives its blocks back only to an
// allocator that still exists. The lock also keeps an allocator from going while a thread flushes into it.
constexpr u32 MAX_LIVE = 64;
ZrMutex s_kLiveLock;
struct Live
{
    u64 m_uId;
    EnBlockPoolAllocator* m_pkAllocator;
};
Live s_akLive[MAX_LIVE];
std::atomic<u64> s_uNextId{1};

void DropCache(ThreadCache& cache)
{
    std::memset(&cache, 0, sizeof(cache));
}

// Gives every cached block back to the cache's owner if it is alive; the cache is empty afterwards.
void FlushCache(ThreadCache& cache)
{
    if (cache.m_uOwnerId == 0)
        return;
    s_kLiveLock.Lock();
    EnBlockPoolAllocator* owner = nullptr;
    for (const Live& live : s_akLive)
        if (live.m_uId == cache.m_uOwnerId)
            owner = live.m_pkAllocator;
    if (owner)
        for (u32 size = 0; size <= EnBlockPoolAllocator::POOL_COUNT; ++size)
            for (void* block = cache.m_akBins[size].m_pHead; block;) {
                void* next = NextOf(block);
                owner->ReleaseToPool(static_cast<u8*>(block), size);
                block = next;
            }
    s_kLiveLock.Unlock();
    DropCache(cache);
}

// Flushes the thread's cache when the thread ends; made on the first use of a cache by the thread.
struct ThreadCacheGuard
{
    ~ThreadCacheGuard() { FlushCache(t_kCache); }
};
thread_local ThreadCacheGuard t_kGuard;
} // namespace

//-----------------------------------------------------------------------------
// EnAlignedHeapAllocator
//-----------------------------------------------------------------------------

void* EnAlignedHeapAllocator::Allocate(size_t& size, size_t& alignment, u32, EnMemEventKind, const char*, i32,
                                       const char*)
{
    return ZrPlatformAlignedAlloc(size, alignment);
}

void EnAlignedHeapAllocator::Deallocate(void* block, EnMemEventKind, size_t)
{
    ZrPlatformAlignedFree(block);
}

void* EnAlignedHeapAllocator::Reallocate(void* block, size_t& size, size_t& alignment, u32, EnMemEventKind, size_t,
                                         const char*, i32, const char*)
{
    return ZrPlatformAlignedRealloc(block, size, alignment);
}

//-----------------------------------------------------------------------------
// EnFixedAllocator
//-----------------------------------------------------------------------------

bool EnFixedAllocator::Chunk::Init(EnMemAllocator* allocator, u32 blockSize, u8 blocks)
{
    m_pkAllocator = allocator;
    size_t size = size_t(blocks) * blockSize;
    // Blocks of a size divisible by 8 or 16 stay aligned to it: objects of those sizes need it.
    size_t alignment = LowestBit(blockSize);
    alignment = alignment < 4 ? 4 : (alignment > EnBlockPoolAllocator::MAX_POOLED_ALIGNMENT
                                         ? EnBlockPoolAllocator::MAX_POOLED_ALIGNMENT : alignment);
    m_pkBlocks = static_cast<u8*>(allocator->Allocate(size, alignment, EN_MEM_HINT_BOOKKEEPING,
                                                      EN_MEM_EVENT_ALIGNED_MALLOC, "EnFixedAllocator", 61,
                                                      "EnFixedAllocator::Chunk::Init"));
    m_uFirstFree = 0;
    if (!m_pkBlocks) {
        m_uFreeCount = 0;
        return false;
    }
    m_uFreeCount = blocks;
    for (u32 i = 0; i < blocks; ++i)
        m_pkBlocks[size_t(i) * blockSize] = static_cast<u8>(i + 1);
    return true;
}

EnFixedAllocator::~EnFixedAllocator()
{
    for (u32 i = 0; i < m_uChunkCount; ++i)
        if (m_pkChunks[i].m_pkBlocks)
            m_pkChunks[i].m_pkAllocator->Deallocate(m_pkChunks[i].m_pkBlocks, EN_MEM_EVENT_ALIGNED_FREE, 0);
    if (m_pkChunks)
        m_pkBacking->Deallocate(m_pkChunks, EN_MEM_EVENT_ALIGNED_FREE, 0);
}

u32 EnFixedAllocator::BlocksPerChunkFor(u32 blockSize)
{
    u32 blocks = CHUNK_BYTES / blockSize;
    if (blocks == 0)
        return blockSize * 8;
    return blocks > 255 ? 255 : blocks;
}

void EnFixedAllocator::Init(u32 blockSize, EnMemAllocator* backing)
{
    m_pkBacking = backing;
    m_uBlockSize = blockSize;
    m_pkChunks = nullptr;
    m_uChunkCount = m_uCapacity = 0;
    m_iAllocChunk = m_iReleaseChunk = m_iEmptyChunk = NO_CHUNK;
    m_uBlocksPerChunk = BlocksPerChunkFor(blockSize);
}

size_t EnFixedAllocator::GetBlockAlignment() const
{
    size_t alignment = LowestBit(m_uBlockSize);
    return alignment > EnBlockPoolAllocator::MAX_POOLED_ALIGNMENT ? EnBlockPoolAllocator::MAX_POOLED_ALIGNMENT
                                                                  : alignment;
}

bool EnFixedAllocator::Reserve(u32 count)
{
    if (count <= m_uCapacity)
        return true;
    size_t size = size_t(count) * sizeof(Chunk);
    size_t alignment = alignof(Chunk);
    void* table = m_pkBacking->Reallocate(m_pkChunks, size, alignment, EN_MEM_HINT_BOOKKEEPING,
                                          EN_MEM_EVENT_ALIGNED_REALLOC, size_t(m_uCapacity) * sizeof(Chunk),
                                          "EnFixedAllocator", 0, "EnFixedAllocator::Reserve");
    if (!table)
        return false;
    m_pkChunks = static_cast<Chunk*>(table);
    m_uCapacity = count;
    return true;
}

void* EnFixedAllocator::Allocate()
{
    m_kLock.Lock();
    void* block = AllocateLocked();
    m_kLock.Unlock();
    return block;
}

void* EnFixedAllocator::AllocateWithExtra(u32 extraMax, void*& extraHead, u32& extraCount)
{
    extraHead = nullptr;
    extraCount = 0;
    m_kLock.Lock();
    void* block = AllocateLocked();
    if (block) {
        // Only the chunk that just served: a new chunk is made exactly when a single allocation would make it.
        Chunk& chunk = m_pkChunks[m_iAllocChunk];
        while (extraCount < extraMax && chunk.m_uFreeCount != 0) {
            u8* at = chunk.m_pkBlocks + size_t(chunk.m_uFirstFree) * m_uBlockSize;
            chunk.m_uFirstFree = *at;
            --chunk.m_uFreeCount;
            SetNext(at, extraHead);
            extraHead = at;
            ++extraCount;
        }
    }
    m_kLock.Unlock();
    return block;
}

void* EnFixedAllocator::AllocateLocked()
{
    if (m_iAllocChunk == NO_CHUNK || m_pkChunks[m_iAllocChunk].m_uFreeCount == 0) {
        m_iAllocChunk = NO_CHUNK;
        if (m_iEmptyChunk != NO_CHUNK) {
            m_iAllocChunk = m_iEmptyChunk;
            m_iEmptyChunk = NO_CHUNK;
        }
    }
    if (m_iAllocChunk == NO_CHUNK) {
        for (u32 i = 0; i < m_uChunkCount; ++i) {
            if (m_pkChunks[i].m_uFreeCount != 0) {
                m_iAllocChunk = static_cast<i32>(i);
                break;
            }
        }
    }
    if (m_iAllocChunk == NO_CHUNK) {
        if (!Reserve(m_uChunkCount + 1))
            return nullptr;
        m_pkChunks[m_uChunkCount].Init(m_pkBacking, m_uBlockSize, static_cast<u8>(m_uBlocksPerChunk));
        ++m_uChunkCount;
        m_iAllocChunk = static_cast<i32>(m_uChunkCount - 1);
        m_iReleaseChunk = 0;
    }
    Chunk& chunk = m_pkChunks[m_iAllocChunk];
    void* block = nullptr;
    if (chunk.m_uFreeCount != 0) {
        u8* at = chunk.m_pkBlocks + size_t(chunk.m_uFirstFree) * m_uBlockSize;
        chunk.m_uFirstFree = *at;
        --chunk.m_uFreeCount;
        block = at;
        // A retained empty chunk that hands out a block is no longer empty.
        if (m_iEmptyChunk == m_iAllocChunk)
            m_iEmptyChunk = NO_CHUNK;
    }
    return block;
}

i32 EnFixedAllocator::FindChunk(const void* block)
{
    if (m_uChunkCount == 0)
        return NO_CHUNK;
    const u8* at = static_cast<const u8*>(block);
    const size_t bytes = ChunkBytes();
    auto holds = [&](i32 i) {
        const u8* start = m_pkChunks[i].m_pkBlocks;
        return start && at >= start && at < start + bytes;
    };
    // Alternate downwards and upwards from the chunk of the previous release.
    i32 start = m_iReleaseChunk == NO_CHUNK ? 0 : m_iReleaseChunk;
    i32 down = start;
    i32 up = start + 1;
    const i32 count = static_cast<i32>(m_uChunkCount);
    while (down >= 0 || up < count) {
        if (down >= 0) {
            if (holds(down))
                return down;
            --down;
        }
        if (up < count) {
            if (holds(up))
                return up;
            ++up;
        }
    }
    return NO_CHUNK;
}

bool EnFixedAllocator::Owns(const void* block) const
{
    const u8* at = static_cast<const u8*>(block);
    for (u32 i = 0; i < m_uChunkCount; ++i) {
        const u8* start = m_pkChunks[i].m_pkBlocks;
        if (start && at >= start && at < start + ChunkBytes())
            return true;
    }
    return false;
}

void EnFixedAllocator::ReleaseBlock(u8* block)
{
    Chunk* release = &m_pkChunks[m_iReleaseChunk];
    *block = release->m_uFirstFree;
    release->m_uFirstFree = static_cast<u8>((block - release->m_pkBlocks) / m_uBlockSize);
    ++release->m_uFreeCount;
    if (release->m_uFreeCount != m_uBlocksPerChunk)
        return;
    const i32 last = static_cast<i32>(m_uChunkCount) - 1;
    if (m_iEmptyChunk != NO_CHUNK && m_iEmptyChunk != m_iReleaseChunk) {
        // Two wholly free chunks: keep one, give the last record's memory back.
        if (m_iReleaseChunk == last) {
            m_iReleaseChunk = m_iEmptyChunk;
        } else if (m_iEmptyChunk != last) {
            Chunk swapped = m_pkChunks[m_iEmptyChunk];
            m_pkChunks[m_iEmptyChunk] = m_pkChunks[last];
            m_pkChunks[last] = swapped;
        }
        Chunk& gone = m_pkChunks[last];
        if (gone.m_pkBlocks)
            gone.m_pkAllocator->Deallocate(gone.m_pkBlocks, EN_MEM_EVENT_ALIGNED_FREE, 0);
        --m_uChunkCount;
        m_iAllocChunk = m_iReleaseChunk;
    }
    m_iEmptyChunk = m_iReleaseChunk;
}

bool EnFixedAllocator::Deallocate(void* block)
{
    m_kLock.Lock();
    i32 chunk = FindChunk(block);
    if (chunk == NO_CHUNK) {
        m_kLock.Unlock();
        return false;
    }
    m_iReleaseChunk = chunk;
    ReleaseBlock(static_cast<u8*>(block));
    m_kLock.Unlock();
    return true;
}

//-----------------------------------------------------------------------------
// EnBlockPoolAllocator
//-----------------------------------------------------------------------------

EnBlockPoolAllocator::EnBlockPoolAllocator() : m_uId(s_uNextId.fetch_add(1)), m_bCached(false)
{
    for (u32 i = 0; i < POOL_COUNT; ++i)
        m_akPools[i].Init(i + 1, &m_kHeap);
    s_kLiveLock.Lock();
    for (Live& live : s_akLive)
        if (live.m_uId == 0) {
            live = Live{m_uId, this};
            m_bCached = true;
            break;
        }
    s_kLiveLock.Unlock();
}

EnBlockPoolAllocator::~EnBlockPoolAllocator()
{
    s_kLiveLock.Lock();
    for (Live& live : s_akLive)
        if (live.m_uId == m_uId)
            live = Live{0, nullptr};
    s_kLiveLock.Unlock();
    // The blocks this thread still caches lie in chunks that go with the pools. Other threads find the allocator
    // gone and drop theirs.
    if (t_kCache.m_uOwnerId == m_uId)
        DropCache(t_kCache);
}

u32 EnBlockPoolAllocator::GetLiveCount()
{
    s_kLiveLock.Lock();
    u32 count = 0;
    for (const Live& live : s_akLive)
        count += live.m_uId != 0;
    s_kLiveLock.Unlock();
    return count;
}

void EnBlockPoolAllocator::FlushThreadCache()
{
    if (t_kCache.m_uOwnerId == m_uId)
        FlushCache(t_kCache);
}

void EnBlockPoolAllocator::ReleaseToPool(u8* base, size_t size)
{
    // A block of pool size may still come from the heap (an object aligned beyond the pools).
    if (size != 0 && size <= POOL_COUNT && m_akPools[size - 1].Deallocate(base))
        return;
    m_kHeap.Deallocate(base, EN_MEM_EVENT_ALIGNED_FREE, size);
}

void* EnBlockPoolAllocator::TakeBlock(size_t size)
{
    // Only a cached allocator binds a thread's cache, so a matching owner implies one.
    ThreadCache& cache = t_kCache;
    if (cache.m_uOwnerId == m_uId && size >= MIN_CACHED_SIZE) {
        void* block = cache.m_akBins[size].m_pHead;
        if (block) {
            cache.m_akBins[size].m_pHead = NextOf(block);
            --cache.m_akBins[size].m_uCount;
            return block;
        }
        // An empty bin takes half its depth at once: the pool's lock is then paid once per batch, not per block.
        void* extra = nullptr;
        u32 extraCount = 0;
        block = m_akPools[size - 1].AllocateWithExtra(THREAD_CACHE_DEPTH / 2, extra, extraCount);
        cache.m_akBins[size].m_pHead = extra;
        cache.m_akBins[size].m_uCount = extraCount;
        return block;
    }
    return m_akPools[size - 1].Allocate();
}

void EnBlockPoolAllocator::GiveBlock(u8* base, size_t size)
{
    ThreadCache& fast = t_kCache;
    if (fast.m_uOwnerId == m_uId && size >= MIN_CACHED_SIZE && fast.m_akBins[size].m_uCount != THREAD_CACHE_DEPTH) {
        SetNext(base, fast.m_akBins[size].m_pHead);
        fast.m_akBins[size].m_pHead = base;
        ++fast.m_akBins[size].m_uCount;
        return;
    }
    if (!m_bCached || size < MIN_CACHED_SIZE || size > POOL_COUNT) {
        ReleaseToPool(base, size);
        return;
    }
    ThreadCache& cache = t_kCache;
    if (cache.m_uOwnerId != m_uId) {
        FlushCache(cache);
        (void)&t_kGuard; // the thread's guard now exists and flushes at thread end
        cache.m_uOwnerId = m_uId;
        cache.m_pkOwner = this;
    }
    if (cache.m_akBins[size].m_uCount == THREAD_CACHE_DEPTH) {
        // Full: the oldest half goes back under one pass over the pool.
        void* keep = cache.m_akBins[size].m_pHead;
        for (u32 i = 1; i < THREAD_CACHE_DEPTH / 2; ++i)
            keep = NextOf(keep);
        void* spill = NextOf(keep);
        SetNext(keep, nullptr);
        cache.m_akBins[size].m_uCount = THREAD_CACHE_DEPTH / 2;
        while (spill) {
            void* next = NextOf(spill);
            ReleaseToPool(static_cast<u8*>(spill), size);
            spill = next;
        }
    }
    SetNext(base, cache.m_akBins[size].m_pHead);
    cache.m_akBins[size].m_pHead = base;
    ++cache.m_akBins[size].m_uCount;
}

bool EnBlockPoolAllocator::IsPooled(size_t size, size_t alignment, u32 kind) const
{
    if (EnMemIsAlignedKind(kind) || size > POOL_COUNT || size == 0)
        return false;
    if (alignment == EN_MEM_RAW_ALIGNMENT)
        return true;
    // An object's size is a multiple of its alignment, so a pool of that size hands out aligned blocks.
    return alignment <= MAX_POOLED_ALIGNMENT && (size & (alignment - 1)) == 0;
}

void* EnBlockPoolAllocator::Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file,
                                     i32 line, const char* function)
{
    const bool header = NeedsHeader(alignment, hint, kind);
    if (header)
        size += HEADER_SIZE;
    u8* base;
    if (IsPooled(size, alignment, kind))
        base = static_cast<u8*>(TakeBlock(size));
    else
        base = static_cast<u8*>(m_kHeap.Allocate(size, alignment, hint, kind, file, line, function));
    if (!base || !header)
        return base;
    WriteHeader(base, size);
    return base + HEADER_SIZE;
}

void EnBlockPoolAllocator::Deallocate(void* block, EnMemEventKind kind, size_t size)
{
    if (!block)
        return;
    u8* base = static_cast<u8*>(block);
    if (!EnMemIsAlignedReleaseKind(kind) && size == EN_MEM_SIZE_UNKNOWN) {
        base -= HEADER_SIZE;
        size = ReadHeader(base);
    }
    if (size != 0 && size <= POOL_COUNT)
        GiveBlock(base, size);
    else
        m_kHeap.Deallocate(base, kind, size);
}

void* EnBlockPoolAllocator::Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind,
                                       size_t currentSize, const char* file, i32 line, const char* function)
{
    u8* base = static_cast<u8*>(block);
    if (!EnMemIsAlignedReleaseKind(kind) && currentSize == EN_MEM_SIZE_UNKNOWN && !(hint & EN_MEM_HINT_SIZE_KNOWN)) {
        base -= HEADER_SIZE;
        currentSize = ReadHeader(base);
    }
    const bool header = NeedsHeader(alignment, hint, kind);
    const size_t wanted = size;
    if (header)
        size += HEADER_SIZE;
    if (header && currentSize != EN_MEM_SIZE_UNKNOWN && currentSize >= size) {
        size = currentSize;
        return block;
    }
    const bool big = currentSize == EN_MEM_SIZE_UNKNOWN || currentSize > POOL_COUNT;
    if (EnMemIsAlignedKind(kind) || (big && size > POOL_COUNT)) {
        u8* moved = static_cast<u8*>(
            m_kHeap.Reallocate(base, size, alignment, hint, kind, currentSize, file, line, function));
        if (!moved || !header)
            return moved;
        WriteHeader(moved, size);
        return moved + HEADER_SIZE;
    }
    size_t newSize = wanted;
    void* moved = Allocate(newSize, alignment, hint, kind, file, line, function);
    if (!moved)
        return nullptr;
    size_t keep = currentSize - (header ? HEADER_SIZE : 0);
    std::memcpy(moved, block, keep < wanted ? keep : wanted);
    Deallocate(base, kind, currentSize);
    size = newSize;
    return moved;
}
