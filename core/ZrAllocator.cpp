// ZrAllocator: O(1) size-class pools on 4 KB pages carved from large page regions, with per-thread element stacks
// in front of them; everything else goes to the POOLED_MEM_MANAGER_* partitions by size.
#include "core/ZrAllocator.h"

#include "core/ZrBytes.h"
#include "core/ZrLogger.h"
#include "core/ZrMemoryPartition.h"
#include "core/ZrMutex.h"
#include "platform/ZrSanitizer.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"

#include <cstring>
#include <new>

namespace
{
ZrAllocator s_kAllocator;

inline ZrAllocator::PageHeader* PageOf(const void* pointer)
{
    return reinterpret_cast<ZrAllocator::PageHeader*>(reinterpret_cast<uintptr_t>(pointer) & ~static_cast<uintptr_t>(ZrAllocator::PAGE_SIZE - 1));
}

ZrMemoryPartition& HeapFor(u32 size)
{
    if (size <= ZrAllocator::LOW_HEAP_LIMIT)
        return ZrMemoryPartition::GetPooledLow();
    if (size <= ZrAllocator::MID_HEAP_LIMIT)
        return ZrMemoryPartition::GetPooledMid();
    return ZrMemoryPartition::GetPooledHigh();
}

// Each lock record gets a cache line of its own, so that threads on neighbouring pools do not share one.
constexpr u32 LOCK_ALIGNMENT = 64;

ZrMutex* NewLock()
{
    void* mem = ZrMemoryPartition::GetPooledLow().Alloc(sizeof(ZrMutex), LOCK_ALIGNMENT);
    return mem ? new (mem) ZrMutex() : nullptr;
}

void DeleteLock(ZrMutex*& lock)
{
    ZrMutex* dying = lock;
    lock = nullptr;
    if (!dying)
        return;
    dying->~ZrMutex();
    ZrMemoryPartition::GetPooledLow().Free(dying);
}

bool s_bMultiThreaded = false;
// Callers in multi-threaded mode (the thread system, a benchmark or test driving threads of its own): the locks stay
// until the last of them leaves, since another's threads may still be allocating.
u32 s_uThreadedUsers = 0;

//-----------------------------------------------------------------------------
// free elements under the address sanitizer
//-----------------------------------------------------------------------------
// A free element, in its page's free list or in a thread's stack, is poisoned, and so is the body of a page no pool
// holds; the links inside free elements are read and written only through the unchecked helpers here. Only the
// whole 8-byte granules inside an element change state: a granule shared with a neighbour (pools of alignment 4)
// may be changed by another thread at the same moment. Without the sanitizer all of this compiles to the plain
// accesses.

#if ZR_ASAN
ZR_NO_SANITIZE_ADDRESS inline u32 LoadFreeWord(const u8* p)
{
    return __atomic_load_n(reinterpret_cast<const u32*>(p), __ATOMIC_RELAXED);
}

ZR_NO_SANITIZE_ADDRESS inline void StoreFreeWord(u8* p, u32 v)
{
    __atomic_store_n(reinterpret_cast<u32*>(p), v, __ATOMIC_RELAXED);
}

// The sanitizer checks a copy even in an unchecked function, and links of 4-aligned elements are not 8-aligned.
inline u8* LoadLink(const u8* element)
{
    return reinterpret_cast<u8*>(static_cast<uintptr_t>(LoadFreeWord(element)) |
                                 static_cast<uintptr_t>(LoadFreeWord(element + 4)) << 32);
}

inline void StoreLink(u8* element, u8* link)
{
    StoreFreeWord(element, static_cast<u32>(reinterpret_cast<uintptr_t>(link)));
    StoreFreeWord(element + 4, static_cast<u32>(reinterpret_cast<uintptr_t>(link) >> 32));
}

inline void MarkElement(void* element, u32 size, bool free)
{
    uintptr_t begin = (reinterpret_cast<uintptr_t>(element) + 7) & ~static_cast<uintptr_t>(7);
    uintptr_t end = (reinterpret_cast<uintptr_t>(element) + size) & ~static_cast<uintptr_t>(7);
    if (end <= begin)
        return;
    if (free)
        ZR_POISON(reinterpret_cast<void*>(begin), end - begin);
    else
        ZR_UNPOISON(reinterpret_cast<void*>(begin), end - begin);
}
#else
inline u32 LoadFreeWord(const u8* p)
{
    return ZrLoadU32(p);
}

inline void StoreFreeWord(u8* p, u32 v)
{
    ZrStoreU32(p, v);
}

inline u8* LoadLink(const u8* element)
{
    u8* link;
    std::memcpy(&link, element, sizeof link);
    return link;
}

inline void StoreLink(u8* element, u8* link)
{
    std::memcpy(element, &link, sizeof link);
}

inline void MarkElement(void*, u32, bool) {}
#endif

inline void PoisonElement(void* element, u32 size)
{
    MarkElement(element, size, true);
}

inline void UnpoisonElement(void* element, u32 size)
{
    MarkElement(element, size, false);
}
} // namespace

static_assert(ZrAllocator::MAX_ALLOC == ZrMemoryPartition::MAX_REQUEST, "the heaps refuse what the allocator refuses");

ZrAllocator* ZrAllocator::s_pSingleton = nullptr;

//-----------------------------------------------------------------------------
// pool layer
//-----------------------------------------------------------------------------

bool ZrAllocator::StartPools(u32 firstRegionBytes, u32 laterRegionBytes)
{
    ZrMemoryPartition& low = ZrMemoryPartition::GetPooledLow();
    void* mem = low.Alloc(POOL_COUNT * sizeof(Pool), alignof(Pool));
    if (!mem) {
        ZR_LOG_ERROR("ZrAllocator: cannot allocate the pool array\n");
        return false;
    }
    m_pLock = nullptr;
    for (PageRegion& r : m_akRegions)
        r = PageRegion{};
    m_uRegionCount.store(0);
    m_uFirstRegionBytes = firstRegionBytes;
    m_uLaterRegionBytes = laterRegionBytes;
    m_pPools = static_cast<Pool*>(mem);
    m_uPoolCount = POOL_COUNT;
    u32 index = 0;
    for (u32 alignment = 4; alignment <= MAX_POOLED_ALIGNMENT; alignment *= 2) {
        for (u32 size = alignment; size <= MAX_POOLED_SIZE; size += alignment) {
            Pool& pool = m_pPools[index++];
            pool.m_pLock = nullptr;
            pool.m_pOwner = this;
            pool.m_uAlignment = alignment;
            pool.m_uElementSize = size;
            pool.m_uPerPage = (PAGE_SIZE - PAGE_HEADER_SIZE) / size;
            pool.m_uFirstOffset = PAGE_SIZE - size * pool.m_uPerPage;
            pool.m_pFullPages = nullptr;
            pool.m_pCurrentPages = nullptr;
        }
    }
    return true;
}

void ZrAllocator::StopPools()
{
    if (this == &s_kAllocator)
        DrainThreadCaches(false);
    DestroyLocks();
    u32 count = GetRegionCount();
    for (u32 i = count; i-- > 0;) {
        if (m_akRegions[i].m_pBase)
            ZrMemoryPartition::GetPooledHigh().Free(m_akRegions[i].m_pBase);
        m_akRegions[i] = PageRegion{};
    }
    m_uRegionCount.store(0);
    if (m_pPools)
        ZrMemoryPartition::GetPooledLow().Free(m_pPools);
    m_pPools = nullptr;
    m_uPoolCount = 0;
}

u32 ZrAllocator::GetRegionCount() const
{
    u32 count = m_uRegionCount.load(std::memory_order_acquire);
    return count < MAX_REGIONS ? count : MAX_REGIONS;
}

ZrAllocator::PageHeader* ZrAllocator::GetPage(u32 id) const
{
    if (id == 0)
        return nullptr;
    const PageRegion& region = m_akRegions[(id - 1) >> 16];
    return reinterpret_cast<PageHeader*>(region.m_pBase + static_cast<size_t>((id - 1) & 0xFFFF) * PAGE_SIZE);
}

u32 ZrAllocator::GetPageId(const PageHeader* page) const
{
    if (!page)
        return 0;
    const PageRegion& region = m_akRegions[page->m_uRegion];
    u32 number = static_cast<u32>((reinterpret_cast<const u8*>(page) - region.m_pBase) / PAGE_SIZE);
    return ((page->m_uRegion << 16) | number) + 1;
}

// A page's id from its address and the region table alone: a list neighbour's header is often cold.
inline u32 PageIdOfAddress(const ZrAllocator& allocator, const ZrAllocator::PageHeader* page)
{
    if (!page)
        return 0;
    const u8* p = reinterpret_cast<const u8*>(page);
    for (u32 i = 0;; ++i) {
        const ZrAllocator::PageRegion* r = allocator.GetRegion(i);
        if (p >= r->m_pBase && p < r->m_pEnd)
            return ((i << 16) | static_cast<u32>((p - r->m_pBase) / ZrAllocator::PAGE_SIZE)) + 1;
    }
}

bool ZrAllocator::OwnsPoolElement(const void* pointer) const
{
    const u8* p = static_cast<const u8*>(pointer);
    u32 count = GetRegionCount();
    for (u32 i = 0; i < count; ++i) {
        const PageRegion& r = m_akRegions[i];
        // The end is published last, so a region under construction never matches.
        if (p < __atomic_load_n(&r.m_pEnd, __ATOMIC_ACQUIRE) && p >= __atomic_load_n(&r.m_pBase, __ATOMIC_RELAXED))
            return true;
    }
    return false;
}

const ZrAllocator::Pool* ZrAllocator::GetPoolOfElement(const void* pointer) const
{
    return OwnsPoolElement(pointer) ? &m_pPools[PageOf(pointer)->m_uPool] : nullptr;
}

// Pops a free page of the newest region that has one; called under the allocator lock.
inline ZrAllocator::PageHeader* ZrAllocator::TakeFreePage()
{
    for (u32 i = GetRegionCount(); i-- > 0;) {
        PageRegion& r = m_akRegions[i];
        if (r.m_uFreeCount == 0)
            continue;
        PageHeader* page;
        if (r.m_uFreePages) {
            page = GetPage(r.m_uFreePages);
            r.m_uFreePages = ZrLoadU32(reinterpret_cast<u8*>(page));
        } else {
            --r.m_uUntouched;
            page = reinterpret_cast<PageHeader*>(r.m_pBase + static_cast<size_t>(r.m_uUntouched) * PAGE_SIZE);
        }
        --r.m_uFreeCount;
        page->m_uRegion = static_cast<u16>(i);
        return page;
    }
    return nullptr;
}

// Builds the next region and hands out its highest page; null when all 32 are in use. Called under the
// allocator lock.
__attribute__((noinline)) ZrAllocator::PageHeader* ZrAllocator::AddRegion()
{
    u32 number = m_uRegionCount.fetch_add(1);
    if (number >= MAX_REGIONS) {
        m_uRegionCount.fetch_sub(1);
        return nullptr;
    }
    u64 bytes = number == 0 ? m_uFirstRegionBytes : m_uLaterRegionBytes;
    u64 pages = (bytes + PAGE_SIZE - 1) / PAGE_SIZE;
    if (pages == 0)
        pages = 1;
    if (pages > MAX_REGION_PAGES)
        pages = MAX_REGION_PAGES;
    u8* base = static_cast<u8*>(ZrMemoryPartition::GetPooledHigh().Alloc(static_cast<u32>(pages * PAGE_SIZE), PAGE_SIZE));
    if (!base) {
        m_uRegionCount.fetch_sub(1);
        return nullptr;
    }
    PageRegion& r = m_akRegions[number];
    r.m_pOwner = this;
    __atomic_store_n(&r.m_pBase, base, __ATOMIC_RELAXED);
    r.m_uPageCount = static_cast<u32>(pages);
    r.m_uFreePages = 0;
    // Every page is free and the highest goes first; one is handed out right away.
    r.m_uUntouched = r.m_uPageCount - 1;
    r.m_uFreeCount = r.m_uPageCount - 1;
    __atomic_store_n(&r.m_pEnd, base + pages * PAGE_SIZE, __ATOMIC_RELEASE);
    PageHeader* page = reinterpret_cast<PageHeader*>(base + static_cast<size_t>(r.m_uUntouched) * PAGE_SIZE);
    page->m_uRegion = static_cast<u16>(number);
    return page;
}

ZrAllocator::PageHeader* ZrAllocator::AcquirePage()
{
    ZrLockIf(m_pLock);
    PageHeader* page = TakeFreePage();
    if (!page)
        page = AddRegion();
    ZrUnlockIf(m_pLock);
    if (page)
        ZR_UNPOISON(page, PAGE_SIZE);
    return page;
}

inline void ZrAllocator::ReleasePageInline(PageHeader* page)
{
    ZR_POISON(reinterpret_cast<u8*>(page) + PAGE_HEADER_SIZE, PAGE_SIZE - PAGE_HEADER_SIZE);
    ZrLockIf(m_pLock);
    PageRegion& r = m_akRegions[page->m_uRegion];
    u32 id = GetPageId(page);
    ZrStoreU32(reinterpret_cast<u8*>(page), r.m_uFreePages);
    r.m_uFreePages = id;
    ++r.m_uFreeCount;
    ZrUnlockIf(m_pLock);
}

void ZrAllocator::ReleasePage(PageHeader* page)
{
    ReleasePageInline(page);
}

// The rare steps of the pool paths stay out of line so that the common ones inline into Alloc and Free.
__attribute__((noinline)) ZrAllocator::PageHeader* ZrAllocator::StartPage(Pool& pool, u32 poolIndex)
{
    PageHeader* page = AcquirePage();
    if (!page) {
        ZrUnlockIf(pool.m_pLock);
        ZR_LOG_FATAL("No more memory available\n");
        return nullptr;
    }
    page->m_uPool = poolIndex;
    page->m_uPrev = 0;
    page->m_uNext = 0;
    page->m_uFreeCount = pool.m_uPerPage;
    page->m_uFreeList = 0;
    page->m_uUntouched = static_cast<u16>(PAGE_SIZE);
    pool.m_pCurrentPages = page;
#if ZR_ASAN
    for (u32 offset = pool.m_uFirstOffset; offset < PAGE_SIZE; offset += pool.m_uElementSize)
        PoisonElement(reinterpret_cast<u8*>(page) + offset, pool.m_uElementSize);
#endif
    return page;
}

// The page leaves the front of the current list for the front of the full list.
__attribute__((noinline)) void ZrAllocator::PageBecameFull(Pool& pool, PageHeader* page)
{
    pool.m_pCurrentPages = GetPage(page->m_uNext);
    if (pool.m_pCurrentPages)
        pool.m_pCurrentPages->m_uPrev = 0;
    u32 id = GetPageId(page);
    page->m_uPrev = 0;
    page->m_uNext = PageIdOfAddress(*this, pool.m_pFullPages);
    if (pool.m_pFullPages)
        pool.m_pFullPages->m_uPrev = id;
    pool.m_pFullPages = page;
}

// A page that was full or is now wholly free leaves its list; a wholly free one goes back to its region, the
// other to the front of the current list. False when the page went back.
__attribute__((noinline)) bool ZrAllocator::PageLeavesList(Pool& pool, PageHeader* page, bool wholly)
{
    PageHeader* prev = GetPage(page->m_uPrev);
    PageHeader* next = GetPage(page->m_uNext);
    if (prev)
        prev->m_uNext = page->m_uNext;
    else if (pool.m_pCurrentPages == page)
        pool.m_pCurrentPages = next;
    else
        pool.m_pFullPages = next;
    if (next)
        next->m_uPrev = page->m_uPrev;
    if (wholly) {
        ReleasePageInline(page);
        return false;
    }
    u32 id = GetPageId(page);
    page->m_uPrev = 0;
    page->m_uNext = PageIdOfAddress(*this, pool.m_pCurrentPages);
    if (pool.m_pCurrentPages)
        pool.m_pCurrentPages->m_uPrev = id;
    pool.m_pCurrentPages = page;
    return true;
}

// Pops an element; the caller holds the pool's lock. Null only when no page is left, with the lock released.
inline void* ZrAllocator::PoolTake(Pool& pool, u32 poolIndex)
{
    PageHeader* page = pool.m_pCurrentPages;
    if (__builtin_expect(!page, 0)) {
        page = StartPage(pool, poolIndex);
        if (!page)
            return nullptr;
    }
    u8* element;
    if (page->m_uFreeList) {
        element = reinterpret_cast<u8*>(page) + page->m_uFreeList;
        u32 next = LoadFreeWord(element);
        page->m_uFreeList = next;
        // The next allocation from this pool reads that element's link; fetch it meanwhile.
        __builtin_prefetch(reinterpret_cast<u8*>(page) + next, 1);
    } else {
        page->m_uUntouched = static_cast<u16>(page->m_uUntouched - pool.m_uElementSize);
        element = reinterpret_cast<u8*>(page) + page->m_uUntouched;
    }
    if (__builtin_expect(--page->m_uFreeCount == 0, 0))
        PageBecameFull(pool, page);
    UnpoisonElement(element, pool.m_uElementSize);
    return element;
}

// Gives an element of the page back; the caller holds the pool's lock.
inline void ZrAllocator::PoolGive(Pool& pool, PageHeader* page, void* pointer)
{
    PoisonElement(pointer, pool.m_uElementSize);
    u32 count = ++page->m_uFreeCount;
    bool wholly = count == pool.m_uPerPage;
    if (__builtin_expect(wholly || count == 1, 0) && !PageLeavesList(pool, page, wholly))
        return;
    u8* element = static_cast<u8*>(pointer);
    StoreFreeWord(element, page->m_uFreeList);
    page->m_uFreeList = static_cast<u32>(element - reinterpret_cast<u8*>(page));
}

inline void* ZrAllocator::PoolAllocInline(u32 poolIndex)
{
    Pool& pool = m_pPools[poolIndex];
    ZrLockIf(pool.m_pLock);
    void* element = PoolTake(pool, poolIndex);
    if (element)
        ZrUnlockIf(pool.m_pLock);
    return element;
}

inline void ZrAllocator::PoolFreeInline(void* pointer)
{
    PageHeader* page = PageOf(pointer);
    Pool& pool = m_pPools[page->m_uPool];
    ZrLockIf(pool.m_pLock);
    PoolGive(pool, page, pointer);
    ZrUnlockIf(pool.m_pLock);
}

void* ZrAllocator::PoolAlloc(u32 poolIndex)
{
    return PoolAllocInline(poolIndex);
}

void ZrAllocator::PoolFree(void* pointer)
{
    PoolFreeInline(pointer);
}

void ZrAllocator::CreateLocks()
{
    for (u32 i = m_uPoolCount; i-- > 0;) {
        if (!m_pPools[i].m_pLock)
            m_pPools[i].m_pLock = NewLock();
    }
    if (!m_pLock)
        m_pLock = NewLock();
}

void ZrAllocator::DestroyLocks()
{
    for (u32 i = m_uPoolCount; i-- > 0;)
        DeleteLock(m_pPools[i].m_pLock);
    DeleteLock(m_pLock);
}

//-----------------------------------------------------------------------------
// per-thread caches
//-----------------------------------------------------------------------------
// Every thread keeps a short stack of elements per pool in front of the pools (the 4-byte pool excepted: its
// elements cannot hold a link). A steady alloc/free pair then takes no lock, which costs more than the rest of the
// pair together, and a churn of many live blocks moves pages between the full and current lists far less often:
// those moves touch page headers that all compete for the same cache sets, since every header starts a 4 KB page.
// Elements move between a stack and its pool in batches, under the pool's lock when it has one. A stacked element
// still counts as used in its page, so pages reach their lists and regions when the stack gives it back; the pool
// layer itself (PoolAlloc, PoolFree) keeps its list rules exactly. The stacks are emptied into the pools when the
// process leaves multi-threaded mode and when the thread ends.

struct ZrAllocator::ThreadCache
{
    struct Bin
    {
        u8* m_pHead; // linked through the first 8 bytes of each element, so the 4-byte pool has no stack
        u32 m_uRoom; // elements the stack may still take; 0 before the cache is registered and after it closed
        u32 m_uPad;
    };
    Bin m_akBins[POOL_COUNT];
    ThreadCache* m_pNext; // every registered cache, so that leaving multi-threaded mode can empty them all
    ThreadCache* m_pPrev;
    bool m_bRegistered;
    bool m_bClosed; // the thread is ending: its frees and allocations go straight to the pools
};

namespace
{
// Zero-initialised and trivially destructible, so reaching it is one thread-pointer-relative access; the reaper
// below, armed at registration, empties it when the thread ends.
thread_local ZrAllocator::ThreadCache t_kThreadCache;

struct ThreadCacheReaper
{
    bool m_bArmed = false;
    ~ThreadCacheReaper()
    {
        if (m_bArmed)
            ZrAllocator::CloseThreadCache();
    }
};
thread_local ThreadCacheReaper t_kThreadCacheReaper;

// Guards the list of caches; taken only when a thread registers, ends, or the mode changes.
std::atomic<bool> s_bCacheListBusy{false};
ZrAllocator::ThreadCache* s_pCacheList = nullptr;

void LockCacheList()
{
    while (s_bCacheListBusy.exchange(true, std::memory_order_acquire))
        ZrPlatformThreadYield();
}

void UnlockCacheList()
{
    s_bCacheListBusy.store(false, std::memory_order_release);
}

// About 1 KB per stack, 4 to 32 elements; batches are half of that.
u32 ThreadCacheCapacity(const ZrAllocator::Pool& pool)
{
    u32 capacity = 1024 / pool.m_uElementSize;
    return capacity < 4 ? 4 : capacity > 32 ? 32 : capacity;
}
} // namespace

inline void* ZrAllocator::CachedAlloc(u32 poolIndex)
{
    ThreadCache::Bin& bin = t_kThreadCache.m_akBins[poolIndex];
    u8* element = bin.m_pHead;
    if (__builtin_expect(!element, 0))
        return RefillThreadCache(poolIndex);
    bin.m_pHead = LoadLink(element);
    ++bin.m_uRoom;
    UnpoisonElement(element, m_pPools[poolIndex].m_uElementSize);
    return element;
}

inline void ZrAllocator::CachedFree(void* pointer, u32 poolIndex)
{
    ThreadCache::Bin& bin = t_kThreadCache.m_akBins[poolIndex];
    if (__builtin_expect(bin.m_uRoom == 0, 0)) {
        SpillThreadCache(pointer, poolIndex);
        return;
    }
    --bin.m_uRoom;
    StoreLink(static_cast<u8*>(pointer), bin.m_pHead);
    bin.m_pHead = static_cast<u8*>(pointer);
    PoisonElement(pointer, m_pPools[poolIndex].m_uElementSize);
}

void ZrAllocator::RegisterThreadCache(ThreadCache& cache)
{
    LockCacheList();
    for (u32 i = 1; i < m_uPoolCount; ++i)
        cache.m_akBins[i].m_uRoom = ThreadCacheCapacity(m_pPools[i]);
    cache.m_pPrev = nullptr;
    cache.m_pNext = s_pCacheList;
    if (s_pCacheList)
        s_pCacheList->m_pPrev = &cache;
    s_pCacheList = &cache;
    cache.m_bRegistered = true;
    UnlockCacheList();
    t_kThreadCacheReaper.m_bArmed = true;
}

// The stack is empty: one lock fetches half a stack.
__attribute__((noinline)) void* ZrAllocator::RefillThreadCache(u32 poolIndex)
{
    ThreadCache& cache = t_kThreadCache;
    if (!cache.m_bRegistered) {
        if (cache.m_bClosed)
            return PoolAllocInline(poolIndex);
        RegisterThreadCache(cache);
    }
    Pool& pool = m_pPools[poolIndex];
    ThreadCache::Bin& bin = cache.m_akBins[poolIndex];
    u32 batch = ThreadCacheCapacity(pool) / 2;
    ZrLockIf(pool.m_pLock);
    void* first = PoolTake(pool, poolIndex);
    if (!first)
        return nullptr;
    for (u32 i = 1; i < batch; ++i) {
        u8* element = static_cast<u8*>(PoolTake(pool, poolIndex));
        if (!element)
            return first;
        StoreLink(element, bin.m_pHead);
        bin.m_pHead = element;
        --bin.m_uRoom;
        PoisonElement(element, pool.m_uElementSize);
    }
    ZrUnlockIf(pool.m_pLock);
    return first;
}

// The stack is full (or not registered yet): one lock gives half a stack back.
__attribute__((noinline)) void ZrAllocator::SpillThreadCache(void* pointer, u32 poolIndex)
{
    ThreadCache& cache = t_kThreadCache;
    ThreadCache::Bin& bin = cache.m_akBins[poolIndex];
    if (!cache.m_bRegistered) {
        if (cache.m_bClosed) {
            PoolFreeInline(pointer);
            return;
        }
        RegisterThreadCache(cache);
    } else {
        Pool& pool = m_pPools[poolIndex];
        u32 batch = ThreadCacheCapacity(pool) / 2;
        ZrLockIf(pool.m_pLock);
        for (u32 i = 0; i < batch && bin.m_pHead; ++i) {
            u8* element = bin.m_pHead;
            bin.m_pHead = LoadLink(element);
            PoolGive(pool, PageOf(element), element);
            ++bin.m_uRoom;
        }
        ZrUnlockIf(pool.m_pLock);
    }
    --bin.m_uRoom;
    StoreLink(static_cast<u8*>(pointer), bin.m_pHead);
    bin.m_pHead = static_cast<u8*>(pointer);
    PoisonElement(pointer, m_pPools[poolIndex].m_uElementSize);
}

// Every stacked element goes back to its pool; called with the cache list held.
void ZrAllocator::DrainThreadCache(ThreadCache& cache)
{
    for (u32 i = 1; i < m_uPoolCount; ++i) {
        ThreadCache::Bin& bin = cache.m_akBins[i];
        if (!bin.m_pHead)
            continue;
        Pool& pool = m_pPools[i];
        ZrLockIf(pool.m_pLock);
        while (u8* element = bin.m_pHead) {
            bin.m_pHead = LoadLink(element);
            PoolGive(pool, PageOf(element), element);
            ++bin.m_uRoom;
        }
        ZrUnlockIf(pool.m_pLock);
    }
}

// giveBack false: the pools are going away and the stacked elements with them.
void ZrAllocator::DrainThreadCaches(bool giveBack)
{
    LockCacheList();
    for (ThreadCache* cache = s_pCacheList; cache; cache = cache->m_pNext) {
        if (giveBack) {
            DrainThreadCache(*cache);
            continue;
        }
        for (u32 i = 1; i < m_uPoolCount; ++i) {
            ThreadCache::Bin& bin = cache->m_akBins[i];
            bin.m_pHead = nullptr;
            bin.m_uRoom = ThreadCacheCapacity(m_pPools[i]);
        }
    }
    UnlockCacheList();
}

void ZrAllocator::CloseThreadCache()
{
    ThreadCache& cache = t_kThreadCache;
    LockCacheList();
    if (cache.m_bRegistered) {
        if (s_pSingleton)
            s_pSingleton->DrainThreadCache(cache);
        if (cache.m_pPrev)
            cache.m_pPrev->m_pNext = cache.m_pNext;
        else
            s_pCacheList = cache.m_pNext;
        if (cache.m_pNext)
            cache.m_pNext->m_pPrev = cache.m_pPrev;
        cache.m_bRegistered = false;
    }
    cache.m_bClosed = true;
    for (ThreadCache::Bin& bin : cache.m_akBins) {
        bin.m_pHead = nullptr;
        bin.m_uRoom = 0;
    }
    UnlockCacheList();
}

//-----------------------------------------------------------------------------
// static front end
//-----------------------------------------------------------------------------

void ZrAllocator::Start()
{
    if (s_pSingleton)
        return;
    ZrMemoryPartition::RegisterProgramPartitions();
    for (u32 i = 0; i < ZrMemoryPartition::GetRegisteredCount(); ++i) {
        ZrMemoryPartition* p = ZrMemoryPartition::GetRegistered(i);
        if (p->IsInitialized())
            p->Destroy();
        p->Reset();
    }
    if (ZrMemoryPartition::Initializer* init = ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault())) {
        init->m_uInitialBlockSize = 12582912;
        init->m_uMinExtraBlockSize = 1048576;
    }
    ZrMemoryPartition& high = ZrMemoryPartition::GetPooledHigh();
    ZrMemoryPartition& mid = ZrMemoryPartition::GetPooledMid();
    ZrMemoryPartition& low = ZrMemoryPartition::GetPooledLow();
    high.SetUpVirtualMemory(32u * 1024 * 1024);
    high.Init();
    mid.SetUpVirtualMemory(4u * 1024 * 1024);
    mid.Init();
    low.SetUpVirtualMemory(256u * 1024);
    low.Init();
    if (!s_kAllocator.StartPools(FIRST_REGION_BYTES, LATER_REGION_BYTES))
        return;
    s_pSingleton = &s_kAllocator;
    if (s_bMultiThreaded)
        s_kAllocator.CreateLocks();
    ZrThreadSystem::AddThreadModeListener(&ZrAllocator::OnThreadMode);
}

void ZrAllocator::Shutdown()
{
    ZrAllocator* a = s_pSingleton;
    if (!a)
        return;
    ZrThreadSystem::RemoveThreadModeListener(&ZrAllocator::OnThreadMode);
    a->StopPools();
    for (u32 i = 0; i < ZrMemoryPartition::GetRegisteredCount(); ++i)
        ZrMemoryPartition::GetRegistered(i)->Destroy();
    // Each start adds its entries again: kept, the table would fill after a few restarts.
    ZrMemoryPartition::ClearInitializers();
    s_pSingleton = nullptr;
}

void ZrAllocator::OnThreadMode(bool singleThreaded)
{
    if (!s_pSingleton)
        Start();
    if (!singleThreaded) {
        if (s_uThreadedUsers++ > 0)
            return;
    } else {
        if (s_uThreadedUsers == 0 || --s_uThreadedUsers > 0)
            return;
    }
    if (!singleThreaded == s_bMultiThreaded)
        return;
    u32 count = ZrMemoryPartition::GetRegisteredCount();
    if (!singleThreaded) {
        if (s_pSingleton)
            s_pSingleton->CreateLocks();
        for (u32 i = 0; i < count; ++i)
            ZrMemoryPartition::GetRegistered(i)->CreateLocks();
    } else {
        if (s_pSingleton) {
            s_pSingleton->DrainThreadCaches(true);
            s_pSingleton->DestroyLocks();
        }
        for (u32 i = 0; i < count; ++i)
            ZrMemoryPartition::GetRegistered(i)->DestroyLocks();
    }
    s_bMultiThreaded = !singleThreaded;
    ZrMemoryPartition::SetMultiThreaded(s_bMultiThreaded);
}

namespace
{
thread_local u64 t_uAllocationCount = 0;
thread_local u64 t_uFreeCount = 0;
// Requests answered with null: counted as requests, never as live blocks.
thread_local u64 t_uRefusedCount = 0;
} // namespace

u64 ZrAllocator::GetThreadAllocationCount()
{
    return t_uAllocationCount;
}

u64 ZrAllocator::GetThreadFreeCount()
{
    return t_uFreeCount;
}

i64 ZrAllocator::GetThreadLiveBlocks()
{
    return i64(t_uAllocationCount) - i64(t_uRefusedCount) - i64(t_uFreeCount);
}

void* ZrAllocator::Alloc(u32 size, u32 alignment)
{
    ++t_uAllocationCount;
    ZrAllocator* a = s_pSingleton;
    if (!a) {
        Start();
        a = s_pSingleton;
        if (!a) {
            ++t_uRefusedCount;
            return nullptr;
        }
    }
    if (alignment < 4)
        alignment = 4;
    if (alignment & (alignment - 1)) {
        ++t_uRefusedCount;
        ZR_LOG_ERROR("ZrAllocator: alignment %u is not a power of two\n", alignment);
        return nullptr;
    }
    if (size <= MAX_POOLED_SIZE && alignment <= MAX_POOLED_ALIGNMENT) {
        u32 index = GetPoolIndex(size, alignment);
        if (index != 0)
            return a->CachedAlloc(index);
        return a->PoolAllocInline(index);
    }
    void* block = HeapFor(size).Alloc(size, alignment);
    if (!block)
        ++t_uRefusedCount;
    return block;
}

void* ZrAllocator::AllocNoFail(size_t size, size_t alignment)
{
    void* p = nullptr;
    if (size <= MAX_ALLOC && alignment <= MAX_ALIGNMENT)
        p = Alloc(static_cast<u32>(size), static_cast<u32>(alignment));
    if (!p)
        ZR_LOG_FATAL("No more memory available\n");
    return p;
}

void* ZrAllocator::AllocTagged(const ZrAllocationRecord& record, u32 size)
{
    return Alloc(size, record.m_uAlignment);
}

void ZrAllocator::Free(void* pointer)
{
    ZrAllocator* a = s_pSingleton;
    if (!pointer || !a)
        return;
    if (a->OwnsPoolElement(pointer)) {
        ++t_uFreeCount;
        u32 index = PageOf(pointer)->m_uPool;
        if (index != 0)
            a->CachedFree(pointer, index);
        else
            a->PoolFreeInline(pointer);
        return;
    }
    ZrMemoryPartition::SubHeap* owner = ZrMemoryPartition::FindOwner(pointer);
    if (!owner) {
        ZR_LOG_ERROR("ZrAllocator: %p was not allocated here; not freed\n", pointer);
        return;
    }
    ++t_uFreeCount;
    ZrMemoryPartition::FreeOnOwner(owner, pointer);
}

void* ZrAllocator::Realloc(void* pointer, u32 size, u32 alignment)
{
    if (!pointer)
        return size ? Alloc(size, alignment) : nullptr;
    ZrAllocator* a = s_pSingleton;
    if (!a) {
        ZR_LOG_ERROR("ZrAllocator: reallocation of %p after shutdown\n", pointer);
        return nullptr;
    }
    if (const Pool* pool = a->GetPoolOfElement(pointer)) {
        if (size == 0) {
            ++t_uFreeCount;
            a->PoolFree(pointer);
            return nullptr;
        }
        u32 wanted = alignment < 4 ? 4 : alignment;
        if (size <= pool->m_uElementSize && wanted <= pool->m_uAlignment)
            return pointer;
        void* fresh = Alloc(size, alignment);
        if (!fresh)
            return nullptr;
        std::memcpy(fresh, pointer, size < pool->m_uElementSize ? size : pool->m_uElementSize);
        ++t_uFreeCount;
        a->PoolFree(pointer);
        return fresh;
    }
    ZrMemoryPartition::SubHeap* owner = ZrMemoryPartition::FindOwner(pointer);
    if (!owner) {
        ZR_LOG_ERROR("ZrAllocator: %p was not allocated here; not reallocated\n", pointer);
        return nullptr;
    }
    if (size == 0)
        ++t_uFreeCount;
    return ZrMemoryPartition::ReallocOnOwner(owner, pointer, size, alignment);
}

u32 ZrAllocator::ReleaseUnusedMemory()
{
    u32 total = 0;
    for (u32 i = 0; i < ZrMemoryPartition::GetRegisteredCount(); ++i)
        total += ZrMemoryPartition::GetRegistered(i)->Purge();
    return total;
}

i32 ZrAllocator::GetPoolOf(const void* pointer)
{
    ZrAllocator* a = s_pSingleton;
    if (!a || !pointer || !a->OwnsPoolElement(pointer))
        return -1;
    return static_cast<i32>(PageOf(pointer)->m_uPool);
}

ZrMemoryPartition* ZrAllocator::GetPartitionOf(const void* pointer)
{
    ZrAllocator* a = s_pSingleton;
    if (!a || !pointer || a->OwnsPoolElement(pointer))
        return nullptr;
    ZrMemoryPartition::SubHeap* owner = ZrMemoryPartition::FindOwner(pointer);
    return owner ? owner->m_pParent : nullptr;
}
