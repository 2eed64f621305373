// ZrMemoryPartition: named general heap behind the allocator; best fit from a red-black tree of free blocks,
// boundary tags for coalescing, per-thread sub-heaps, chunks from two callbacks (virtual memory for the program's).
#pragma once

#include "platform/ZrTypes.h"

class ZrMutex;

class ZrMemoryPartition
{
public:
    // May round *size up; writes back what it took. Null when no memory is left.
    using AllocChunkFn = void* (*)(u32* size, void* userData);
    using FreeChunkFn = void (*)(void* memory, u32 size, void* userData);

    // Block words: free flag and red colour in the header, the owner tag split over header and footer.
    static constexpr u32 FREE_FLAG = 0x40000000u;
    static constexpr u32 RED_FLAG = 0x80000000u;
    static constexpr u32 DISPLACED_FLAG = 0x80000000u;
    static constexpr u32 SIZE_MASK = 0x3FFFFFF8u;
    static constexpr u32 USED_FOOTER = 0xF8000000u;
    static constexpr u32 END_HEADER = 7u;
    // A free block holds its header word, two 8-byte child links and a footer: 32 bytes is the least that can be
    // split off, so smaller slack stays with the used block.
    static constexpr u32 MIN_FREE_BLOCK = 32;
    // {next chunk, raw pointer, raw size, in-use footer}
    static constexpr u32 CHUNK_HEADER_SIZE = 24;
    // Largest request a partition accepts; block sizes must fit the header's size field.
    static constexpr u32 MAX_REQUEST = 0x3FFF0000u;

    static constexpr u32 MAX_PARTITIONS = 32;
    static constexpr u32 MAX_SUB_HEAPS = 256;
    // A partition and its sub-heaps need owner tags that differ in both block words: eight owners at most.
    static constexpr u32 MAX_PARTITION_SUB_HEAPS = 7;
    static constexpr u32 MAX_INITIALIZERS = 16;

    struct SubHeap
    {
        ZrMemoryPartition* m_pParent;
        u32 m_uFreeCount;
        u8* m_pRoot;
        u32 m_uTag;
        ZrMutex* m_pLock;
        u32 m_uMinAlignment;
        i32 m_iTrimCountdown;
        // Entry in the process-wide sub-heap registry; used blocks name their owner by this u32 in word 1.
        u32 m_uRegistryIndex;
    };

    // Block-size settings for a partition; filled at start-up, read by no allocation path.
    struct Initializer
    {
        ZrMemoryPartition* m_pPartition;
        u32 m_uReserved;
        u32 m_uInitialBlockSize;
        u32 m_uRoundBlockSize;
        u32 m_uMinExtraBlockSize;
        bool m_bAllowExtraBlocks;
    };

    // Constant-initialised, so a partition is usable even by code that runs before its file's static constructors.
    constexpr explicit ZrMemoryPartition(const char* name) : m_pName(name) {}
    ZrMemoryPartition(const ZrMemoryPartition&) = delete;
    ZrMemoryPartition& operator=(const ZrMemoryPartition&) = delete;

    // The process-wide partition list, filled by static registration objects (ZrMemoryPartitionRegistration).
    static bool Register(ZrMemoryPartition* partition);
    static ZrMemoryPartition* Find(const char* name);
    static u32 GetRegisteredCount();
    static ZrMemoryPartition* GetRegistered(u32 index);
    bool IsRegistered() const { return m_bRegistered; }

    // The program's partitions.
    static ZrMemoryPartition& GetDefault();
    static ZrMemoryPartition& GetPooledHigh();
    static ZrMemoryPartition& GetPooledMid();
    static ZrMemoryPartition& GetPooledLow();
    // Puts the four program partitions at the head of the list, in their order, whatever ran first.
    static void RegisterProgramPartitions();

    // Defaults, a new owner tag, the name kept; forgets (does not give back) any memory it held.
    void Reset();
    // Virtual-memory chunk callbacks, one sub-heap, no trimming, the given smallest chunk.
    void SetUpVirtualMemory(u32 minChunk);
    void SetChunkCallbacks(AllocChunkFn allocChunk, FreeChunkFn freeChunk, void* userData);
    // Builds the sub-heaps; false (logged) when already built, the callbacks are missing or more than
    // MAX_PARTITION_SUB_HEAPS are asked for.
    bool Init();
    bool IsInitialized() const { return m_pSubHeaps != nullptr; }

    // On the calling thread's sub-heap; size 0 gives null.
    void* Alloc(u32 size, u32 alignment);
    void* AllocOnSubHeap(u32 subHeap, u32 size, u32 alignment);
    // On the block's owner sub-heap; a pointer this partition does not own is logged and left alone.
    void Free(void* pointer);
    void* Realloc(void* pointer, u32 size, u32 alignment);
    // Gives every wholly free chunk back; returns the total of their raw sizes.
    u32 Purge();
    // Hands the system the pages inside free blocks of at least DISCARD_BLOCK bytes (the blocks' own words stay),
    // so memory a level or a picture freed stops counting as resident; the pages come back zeroed when used.
    // Returns the bytes given.
    u64 DiscardFreePages();
    // The same for every registered partition.
    static u64 DiscardFreePagesOfAll();
    static constexpr u32 DISCARD_BLOCK = 64 * 1024;
    // Gives every chunk back through freeChunk and forgets the sub-heaps.
    void Destroy();

    // The owner sub-heap of a block handed out by a registered, initialised partition, or null.
    static SubHeap* FindOwner(const void* pointer);
    // Frees a block whose owner FindOwner found.
    static void FreeOnOwner(SubHeap* owner, void* pointer);
    static void* ReallocOnOwner(SubHeap* owner, void* pointer, u32 size, u32 alignment);
    // The byte count the caller asked for when the block was made.
    static u32 GetRequestedSize(const void* pointer);

    // Locks for multi-threaded mode: sub-heap locks then the partition's, each from this partition.
    void CreateLocks();
    void DestroyLocks();
    static void SetMultiThreaded(bool multiThreaded);
    static bool IsMultiThreaded();

    static ZrMemoryPartition::Initializer* AddInitializer(ZrMemoryPartition* partition);
    static u32 GetInitializerCount();
    // Empties the table: its entries live for one run of the allocator.
    static void ClearInitializers();

    // Chunk callbacks over virtual memory (the program's partitions).
    static void* VirtualAllocChunk(u32* size, void* userData);
    static void VirtualFreeChunk(void* memory, u32 size, void* userData);
    // Chunk callbacks over the runtime library's heap (ZrInitSystemHeapPartition).
    static void* SystemHeapAllocChunk(u32* size, void* userData);
    static void SystemHeapFreeChunk(void* memory, u32 size, void* userData);

    // Fed by the settings table: ZR_CORE_INITOPTIONS_MIN_ALLOC_SIZE, ZR_CORE_INITOPTIONS_ROUND_ALLOC_SIZE.
    static u32 s_uSystemHeapMinAllocSize;
    static u32 s_uSystemHeapRoundAllocSize;
    // Fed by the settings table: ZR_DEFAULT_PARTITION_INITIALIZER_*.
    static u32 s_uInitializerInitialBlockSize;
    static u32 s_uInitializerRoundBlockSize;
    static u32 s_uInitializerMinExtraBlockSize;
    static bool s_bInitializerAllowExtraBlocks;

    // Inspection, for tests and diagnostics (take no locks).
    const char* GetName() const { return m_pName; }
    u32 GetTag() const { return m_uTag; }
    u32 GetFreeCount() const { return m_uFreeCount; }
    u32 GetSubHeapCount() const { return m_uSubHeapCount; }
    SubHeap* GetSubHeap(u32 index) const { return index < m_uSubHeapCount && m_pSubHeaps ? &m_pSubHeaps[index] : nullptr; }
    u32 GetChunkCount() const;
    static u32 GetLargestFreeBlock(const SubHeap* subHeap);
    u32 GetLargestFreeBlock() const;
    static const Initializer* GetInitializer(u32 index);
    // Walks every tree: colours, black heights, order, counts, headers and footers of the owner's tag. False
    // (logged) at the first inconsistency.
    bool Check() const;

    // Public so tests can shape a partition before Init; Reset restores the defaults.
    u32 m_uFreeCount = 0;
    u8* m_pRoot = nullptr;
    u32 m_uTag = 0;
    ZrMutex* m_pLock = nullptr;
    AllocChunkFn m_pAllocChunk = nullptr;
    FreeChunkFn m_pFreeChunk = nullptr;
    void* m_pUserData = nullptr;
    u8* m_pChunks = nullptr;
    u32 m_uMinAlignment = 8;
    u32 m_uMinChunk = 64 * 1024;
    u32 m_uLargeBlock = 32 * 1024;
    u32 m_uKeepLarge = 3;
    u32 m_uSubHeapCount = 1;
    u32 m_uTrimPeriod = 50;
    SubHeap* m_pSubHeaps = nullptr;
    const char* m_pName = nullptr;

    // Hands a sub-heap at least bytes (raised to minChunk) from the partition's tree or a new chunk, marked as
    // neither free nor owned; *received gets its size.
    u8* Grow(u32 bytes, u32* received);

private:
    bool m_bRegistered = false;

    static void Trim(SubHeap* heap);
    static void* AllocPlain(SubHeap* heap, u32 size);
    static void* AllocAligned(SubHeap* heap, u32 size, u32 alignment);
};

// A static object of this type registers its partition during static initialisation.
struct ZrMemoryPartitionRegistration
{
    explicit ZrMemoryPartitionRegistration(ZrMemoryPartition& partition) { ZrMemoryPartition::Register(&partition); }
};

// Feeds a partition from the runtime library's heap: four sub-heaps, chunks of at least the start options' sizes.
bool ZrInitSystemHeapPartition(ZrMemoryPartition* partition);
