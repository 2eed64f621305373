// EnBlockPoolAllocator: the engine's default allocator, for engine use without the game: 256 pools of fixed-size
// blocks (EnFixedAllocator) for small requests over an aligned heap (EnAlignedHeapAllocator) for the rest.
#pragma once

#include "core/ZrMutex.h"
#include "engine/main/EnMemAllocator.h"

// The C runtime's aligned heap; its start and stop do nothing.
class EnAlignedHeapAllocator : public EnMemAllocator
{
public:
    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override;
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override;
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t currentSize,
                     const char* file, i32 line, const char* function) override;
};

// One pool of equal blocks, drawn in chunks from a backing allocator. A free block holds in its first byte the
// index of the next free block, so a chunk holds at most 255 blocks.
class EnFixedAllocator
{
public:
    struct Chunk
    {
        u8* m_pkBlocks;
        u8 m_uFirstFree;
        u8 m_uFreeCount;
        EnMemAllocator* m_pkAllocator;

        bool Init(EnMemAllocator* allocator, u32 blockSize, u8 blocks);
    };

    static constexpr u32 CHUNK_BYTES = 25600;
    static constexpr i32 NO_CHUNK = -1;

    EnFixedAllocator() = default;
    ~EnFixedAllocator();
    EnFixedAllocator(const EnFixedAllocator&) = delete;
    EnFixedAllocator& operator=(const EnFixedAllocator&) = delete;

    void Init(u32 blockSize, EnMemAllocator* backing);
    // Null when the backing allocator refuses a chunk.
    void* Allocate();
    // One block as Allocate, then up to extraMax more that the chunk it came from still holds, all under one lock;
    // the extra blocks are linked through SetNext into extraHead. Answers the first block; never makes a chunk that
    // Allocate alone would not make.
    void* AllocateWithExtra(u32 extraMax, void*& extraHead, u32& extraCount);
    // False (nothing done) when the block lies in none of this pool's chunks.
    bool Deallocate(void* block);
    // Whether the block lies in one of this pool's chunks (for tests and checks).
    bool Owns(const void* block) const;

    u32 GetBlockSize() const { return m_uBlockSize; }
    u32 GetBlocksPerChunk() const { return m_uBlocksPerChunk; }
    u32 GetChunkCount() const { return m_uChunkCount; }
    // Blocks of this pool are aligned to this (the chunk memory's alignment).
    size_t GetBlockAlignment() const;

    // Blocks per chunk for a block size: 25,600 / size, at most 255; size x 8 when the quotient is 0.
    static u32 BlocksPerChunkFor(u32 blockSize);

private:
    void* AllocateLocked();
    i32 FindChunk(const void* block);
    void ReleaseBlock(u8* block);
    bool Reserve(u32 count);
    size_t ChunkBytes() const { return size_t(m_uBlocksPerChunk) * m_uBlockSize; }

    EnMemAllocator* m_pkBacking = nullptr;
    u32 m_uBlockSize = 0;
    u32 m_uBlocksPerChunk = 0;
    Chunk* m_pkChunks = nullptr;
    u32 m_uChunkCount = 0;
    u32 m_uCapacity = 0;
    // Indexes into the table: the table moves when it grows.
    i32 m_iAllocChunk = NO_CHUNK;
    i32 m_iReleaseChunk = NO_CHUNK;
    i32 m_iEmptyChunk = NO_CHUNK;
    ZrMutex m_kLock;
};

// Each thread keeps, per allocator it last used, a short stack of freed blocks per pool (sizes 8 to 256): a pair of
// allocation and release then takes no lock, which the pools' critical sections would cost on every call.
class EnBlockPoolAllocator : public EnMemAllocator
{
public:
    static constexpr u32 POOL_COUNT = 256;
    // Blocks a thread keeps per pool before it gives them back; smaller blocks cannot hold the link.
    static constexpr u32 THREAD_CACHE_DEPTH = 32;
    static constexpr u32 MIN_CACHED_SIZE = 8;
    static constexpr size_t HEADER_SIZE = 4;
    // Pooled blocks are aligned up to this; stricter requests go to the heap.
    static constexpr size_t MAX_POOLED_ALIGNMENT = 64;

    EnBlockPoolAllocator();
    ~EnBlockPoolAllocator() override;

    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override;
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override;
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t currentSize,
                     const char* file, i32 line, const char* function) override;

    // Pool of blocks of exactly size bytes (1..256). Blocks in a thread's cache count as taken.
    const EnFixedAllocator& GetPool(u32 size) const { return m_akPools[size - 1]; }
    // Gives the calling thread's cached blocks back to their pools (before reading the pools' chunk counts).
    void FlushThreadCache();
    // Default allocators alive in the process.
    static u32 GetLiveCount();

    // Whether a request carries the 4-byte size header.
    static bool NeedsHeader(size_t alignment, u32 hint, u32 kind)
    {
        return alignment == EN_MEM_RAW_ALIGNMENT && !(hint & EN_MEM_HINT_SIZE_KNOWN) && !EnMemIsAlignedKind(kind);
    }

    // Returns a block to its pool, or to the heap when no chunk of the pool holds it.
    void ReleaseToPool(u8* base, size_t size);

private:
    bool IsPooled(size_t size, size_t alignment, u32 kind) const;
    void* TakeBlock(size_t size);
    void GiveBlock(u8* base, size_t size);

    // Unique for the life of the process: a thread's cache names its allocator by it, never by an address that a
    // later allocator could reuse.
    u64 m_uId;
    bool m_bCached;
    EnAlignedHeapAllocator m_kHeap;
    EnFixedAllocator m_akPools[POOL_COUNT];
};
