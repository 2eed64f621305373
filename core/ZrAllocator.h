// ZrAllocator: the program's allocator; size-class pools on 4 KB pages for small requests, the named general heaps
// (ZrMemoryPartition) for the rest. Every own object and buffer comes from here, never from malloc.
#pragma once

#include "platform/ZrTypes.h"

#include <atomic>

class ZrMutex;
class ZrMemoryPartition;

// The allocation entry of own objects' construction; only the alignment takes effect.
struct ZrAllocationRecord
{
    ZrMemoryPartition* m_pPartition;
    u32 m_uAlignment;
    u32 m_uFlags;
};

class ZrAllocator
{
public:
    static constexpr u32 PAGE_SIZE = 4096;
    static constexpr u32 PAGE_HEADER_SIZE = 24;
    static constexpr u32 MAX_POOLED_SIZE = 512;
    static constexpr u32 MAX_POOLED_ALIGNMENT = 16;
    static constexpr u32 POOL_COUNT = 224;
    static constexpr u32 MAX_REGIONS = 32;
    static constexpr u32 FIRST_REGION_BYTES = 167772160;
    static constexpr u32 LATER_REGION_BYTES = 33554432;
    // Page numbers within a region are 16 bits wide in page ids.
    static constexpr u32 MAX_REGION_PAGES = 65535;
    static constexpr u32 LOW_HEAP_LIMIT = 32768;
    static constexpr u32 MID_HEAP_LIMIT = 524288;

    // 24 bytes at the start of every pool page. Pages link by 32-bit page ids and the free list is threaded
    // through 32-bit in-page offsets, so the header keeps its size with 64-bit pointers.
    struct PageHeader
    {
        u16 m_uRegion;    // index in the region table
        // Elements at and above this offset have been handed out at least once; those below were never touched,
        // so a new page needs no free list threaded through it. They follow the free list, highest first.
        u16 m_uUntouched;
        u32 m_uPool;      // index in the pool array
        u32 m_uPrev;      // page ids, 0 = none
        u32 m_uNext;
        u32 m_uFreeCount;
        u32 m_uFreeList;  // offset of the first free element, 0 = none
    };

    struct Pool
    {
        ZrMutex* m_pLock;
        ZrAllocator* m_pOwner;
        u32 m_uAlignment;
        u32 m_uElementSize;
        u32 m_uPerPage;
        u32 m_uFirstOffset;
        PageHeader* m_pFullPages;
        PageHeader* m_pCurrentPages;
    };

    struct PageRegion
    {
        ZrAllocator* m_pOwner;
        u8* m_pBase;
        u8* m_pEnd;
        u32 m_uPageCount;
        u32 m_uFreePages;  // id of the first page given back, threaded through each page's first word
        u32 m_uFreeCount;
        // Pages below this index were never handed out; they follow the given-back ones, highest first, so a
        // region's pages are touched only when used.
        u32 m_uUntouched;
    };

    // Running out of memory is no failure a caller sees: the allocator ends the process inside itself with its one
    // fatal line, "No more memory available". Callers never check a request within the bounds below for null and
    // never add an out-of-memory text of their own. Null (with one error line) answers only a refused request: an
    // alignment that is not a power of two or is above MAX_ALIGNMENT, or more than MAX_ALLOC bytes (less the
    // padding of an alignment above 8).
    static constexpr u32 MAX_ALLOC = 0x3FFF0000u;
    static constexpr u32 MAX_ALIGNMENT = 1u << 24;
    // What a class's own operator new asks for when its type asks for no more (new's default alignment), so that a
    // derived class's members keep their alignment; over-aligned types pass theirs through the align_val_t form.
    static constexpr u32 OBJECT_ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // Alignment is a power of two; 1 and 2 act as 4. Size 0 counts as 1. Before Start the allocator starts
    // itself on first use (static objects allocate early); Start is then a no-op.
    static void* Alloc(u32 size, u32 alignment = 4);
    // Never null, for callers without a failure path (class-specific operator new, standard containers): a refused
    // request ends the process as exhaustion does.
    static void* AllocNoFail(size_t size, size_t alignment);
    // Null is ignored; so is anything freed after Shutdown, whose memory is already gone.
    static void Free(void* pointer);
    // Null allocates; size 0 frees and returns null.
    static void* Realloc(void* pointer, u32 size, u32 alignment = 4);
    // Requests the calling thread has made (Alloc and everything over it), for tests that a path allocates nothing.
    static u64 GetThreadAllocationCount();
    // Blocks the calling thread has given back (Free, Realloc to 0 and the old block of a moving Realloc).
    static u64 GetThreadFreeCount();
    // The calling thread's blocks handed out (refused requests left out) less its frees: unchanged across a path
    // that leaves no block behind, as long as no other thread frees the path's blocks. Thread-local, so keeping the
    // statistics costs no shared write.
    static i64 GetThreadLiveBlocks();
    static void* AllocTagged(const ZrAllocationRecord& record, u32 size);

    // The calling thread's scratch stack (ZrScratchStack); without one, Alloc and Free.
    static void* AllocScratch(u32 size, u32 alignment = 4);
    static void FreeScratch(void* pointer);

    // Gives every wholly free partition chunk back to the system; returns the total of their raw sizes.
    static u32 ReleaseUnusedMemory();

    // Module operations of the core start-up and shutdown.
    static void Start();
    static void Shutdown();
    // false: a caller enters multi-threaded mode (the first makes the locks); true: it leaves (the last one out
    // removes them, when no other thread may allocate). Every entry is matched by one leave.
    static void OnThreadMode(bool singleThreaded);
    static bool IsStarted() { return s_pSingleton != nullptr; }
    static ZrAllocator* GetInstance() { return s_pSingleton; }

    // Pool index for a pooled request (size <= 512, alignment <= 16).
    static u32 GetPoolIndex(u32 size, u32 alignment)
    {
        if (alignment < 4)
            alignment = 4;
        if (size == 0)
            size = 1;
        // Families of alignment 4, 8 and 16 start at pools 0, 128 and 192.
        u32 log2 = static_cast<u32>(__builtin_ctz(alignment));
        u32 first = 256u - (512u >> (log2 - 1));
        return first + ((size + alignment - 1) >> log2) - 1;
    }
    // The pool of a pointer from the running allocator, or -1 for a general-heap block.
    static i32 GetPoolOf(const void* pointer);
    // The partition of a general-heap block, or null.
    static ZrMemoryPartition* GetPartitionOf(const void* pointer);

    // One allocator's pool layer; the program runs one, tests may run their own beside it.
    constexpr ZrAllocator() = default;
    ZrAllocator(const ZrAllocator&) = delete;
    ZrAllocator& operator=(const ZrAllocator&) = delete;

    // Builds the 224 pools (from POOLED_MEM_MANAGER_LOW); regions of the given sizes come from the general heaps.
    bool StartPools(u32 firstRegionBytes, u32 laterRegionBytes);
    // Frees every region's range (last to first) and the pool array.
    void StopPools();
    void* PoolAlloc(u32 poolIndex);
    // The element must satisfy OwnsPoolElement.
    void PoolFree(void* pointer);
    bool OwnsPoolElement(const void* pointer) const;
    const Pool* GetPoolOfElement(const void* pointer) const;
    // A page from the regions, null when all of them are used and no region may be added.
    PageHeader* AcquirePage();
    void ReleasePage(PageHeader* page);
    void CreateLocks();
    void DestroyLocks();

    // A thread's stacks of pool elements in front of the pools (defined with the allocator's code).
    struct ThreadCache;
    // Empties the calling thread's stacks into the pools and stops using them; run when the thread ends.
    static void CloseThreadCache();

    // Inspection, for tests and diagnostics (take no locks).
    const Pool* GetPool(u32 index) const { return m_pPools && index < m_uPoolCount ? &m_pPools[index] : nullptr; }
    u32 GetRegionCount() const;
    const PageRegion* GetRegion(u32 index) const { return index < MAX_REGIONS ? &m_akRegions[index] : nullptr; }
    PageHeader* GetPage(u32 id) const;
    u32 GetPageId(const PageHeader* page) const;

private:
    void* PoolAllocInline(u32 poolIndex);
    void PoolFreeInline(void* pointer);
    PageHeader* StartPage(Pool& pool, u32 poolIndex);
    PageHeader* TakeFreePage();
    PageHeader* AddRegion();
    void ReleasePageInline(PageHeader* page);
    void PageBecameFull(Pool& pool, PageHeader* page);
    bool PageLeavesList(Pool& pool, PageHeader* page, bool wholly);
    void* PoolTake(Pool& pool, u32 poolIndex);
    void PoolGive(Pool& pool, PageHeader* page, void* pointer);
    void* CachedAlloc(u32 poolIndex);
    void CachedFree(void* pointer, u32 poolIndex);
    void* RefillThreadCache(u32 poolIndex);
    void SpillThreadCache(void* pointer, u32 poolIndex);
    void RegisterThreadCache(ThreadCache& cache);
    void DrainThreadCache(ThreadCache& cache);
    void DrainThreadCaches(bool giveBack);

    ZrMutex* m_pLock = nullptr;
    PageRegion m_akRegions[MAX_REGIONS + 1] = {};
    std::atomic<u32> m_uRegionCount{0};
    Pool* m_pPools = nullptr;
    u32 m_uPoolCount = 0;
    u32 m_uFirstRegionBytes = FIRST_REGION_BYTES;
    u32 m_uLaterRegionBytes = LATER_REGION_BYTES;

    static ZrAllocator* s_pSingleton;
};

// Frees a scratch allocation (forwards to ZrAllocator::FreeScratch).
void ZrScratchFree(void* pointer);
