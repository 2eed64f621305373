// EnObjectArena: slabs with a live-object count, and a process-wide map of slab addresses so that a release finds out
// whether a block is one of them without a lock.
#include "engine/main/EnObjectArena.h"

#include "core/ZrMutex.h"
#include "platform/ZrPlatformMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define EN_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define EN_ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define EN_ARENA_POISON(p, n) ((void)(p), (void)(n))
#define EN_ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{
constexpr u32 SLAB_SHIFT = 21;
static_assert((size_t(1) << SLAB_SHIFT) == EnObjectArena::SLAB_BYTES);
static_assert(EnObjectArena::SLAB_BYTES == ZR_LARGE_PAGE_BYTES);
// Slab numbers are mapped by a table of leaves of 65,536 bits each; the table covers 48-bit addresses.
constexpr u32 LEAF_SHIFT = 16;
constexpr u32 LEAF_WORDS = (1u << LEAF_SHIFT) / 64;
constexpr u32 TOP_ENTRIES = 1u << (48 - SLAB_SHIFT - LEAF_SHIFT);
// Room for the slab's count; objects start on a cache line of their own.
constexpr size_t HEADER_BYTES = 64;
// The count of a slab its arena still fills: it cannot go while objects may still be added.
constexpr u32 OPEN = 0x80000000u;

struct SlabHeader
{
    std::atomic<u32> m_uState; // live objects, plus OPEN while the arena fills it
};

std::atomic<std::atomic<u64>*> s_apkLeaves[TOP_ENTRIES];
// Empty slabs kept for the next load: fresh memory costs a page fault per page, more than the whole load of the
// objects written into it.
constexpr u32 CACHED_SLABS = 32;
ZrMutex s_kCacheLock;
u8* s_apuCache[CACHED_SLABS];
u32 s_uCached = 0;
std::atomic<u32> s_uLiveSlabs{0};

std::atomic<u64>* LeafFor(uintptr_t uSlab, bool bMake)
{
    uintptr_t uTop = uSlab >> LEAF_SHIFT;
    if (uTop >= TOP_ENTRIES)
        return nullptr;
    std::atomic<u64>* pkLeaf = s_apkLeaves[uTop].load(std::memory_order_acquire);
    if (pkLeaf || !bMake)
        return pkLeaf;
    // Leaves stay for the life of the process; they come from the C runtime so that they outlive the engine's
    // allocator.
    auto* pkNew = static_cast<std::atomic<u64>*>(std::calloc(LEAF_WORDS, sizeof(std::atomic<u64>)));
    if (!pkNew)
        return nullptr;
    if (s_apkLeaves[uTop].compare_exchange_strong(pkLeaf, pkNew, std::memory_order_acq_rel))
        return pkNew;
    std::free(pkNew);
    return pkLeaf;
}

void MarkSlab(uintptr_t uSlab, bool bLive)
{
    std::atomic<u64>* pkLeaf = LeafFor(uSlab, false);
    u64 uBit = u64(1) << (uSlab & 63);
    std::atomic<u64>& kWord = pkLeaf[(uSlab & ((uintptr_t(1) << LEAF_SHIFT) - 1)) >> 6];
    if (bLive)
        kWord.fetch_or(uBit, std::memory_order_release);
    else
        kWord.fetch_and(~uBit, std::memory_order_release);
}

void FreeSlab(SlabHeader* pkHeader)
{
    MarkSlab(reinterpret_cast<uintptr_t>(pkHeader) >> SLAB_SHIFT, false);
    pkHeader->~SlabHeader();
    s_uLiveSlabs.fetch_sub(1, std::memory_order_relaxed);
    auto* puSlab = reinterpret_cast<u8*>(pkHeader);
    s_kCacheLock.Lock();
    if (s_uCached < CACHED_SLABS) {
        EN_ARENA_POISON(puSlab, EnObjectArena::SLAB_BYTES);
        s_apuCache[s_uCached++] = puSlab;
        puSlab = nullptr;
    }
    s_kCacheLock.Unlock();
    if (puSlab) {
        EN_ARENA_UNPOISON(puSlab, EnObjectArena::SLAB_BYTES);
        ZrPlatformReleaseLargePages(puSlab, EnObjectArena::SLAB_BYTES);
    }
}

u8* NewSlab()
{
    u8* puSlab = nullptr;
    s_kCacheLock.Lock();
    if (s_uCached > 0)
        puSlab = s_apuCache[--s_uCached];
    s_kCacheLock.Unlock();
    if (puSlab) {
        EN_ARENA_UNPOISON(puSlab, EnObjectArena::SLAB_BYTES);
        return puSlab;
    }
    return static_cast<u8*>(ZrPlatformReserveLargePages(EnObjectArena::SLAB_BYTES));
}

SlabHeader* HeaderOf(const void* pvBlock)
{
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(pvBlock) & ~(EnObjectArena::SLAB_BYTES - 1));
}
} // namespace

EnObjectArena::~EnObjectArena()
{
    CloseSlab();
}

EnObjectArena::Scope::Scope(EnObjectArena* pkArena) : m_pkPrevious(ms_pkThreadArena)
{
    ms_pkThreadArena = pkArena;
}

EnObjectArena::Scope::~Scope()
{
    ms_pkThreadArena = m_pkPrevious;
}

void EnObjectArena::CloseSlab()
{
    if (!m_puSlab)
        return;
    auto* pkHeader = reinterpret_cast<SlabHeader*>(m_puSlab);
    if (m_puCursor < m_puEnd)
        EN_ARENA_POISON(m_puCursor, size_t(m_puEnd - m_puCursor));
    // The objects taken are counted here only now: a release on another thread may already have subtracted its
    // own, which the open mark keeps from reading as an empty slab.
    const u32 uDelta = m_uTaken - OPEN;
    if (pkHeader->m_uState.fetch_add(uDelta, std::memory_order_acq_rel) + uDelta == 0)
        FreeSlab(pkHeader);
    m_uTaken = 0;
    m_puSlab = m_puCursor = m_puEnd = nullptr;
}

void* EnObjectArena::Take(size_t uSize)
{
    if (uSize == 0 || uSize > MAX_OBJECT_BYTES)
        return nullptr;
    uSize = (uSize + OBJECT_ALIGNMENT - 1) & ~(OBJECT_ALIGNMENT - 1);
    if (!m_puSlab || size_t(m_puEnd - m_puCursor) < uSize) {
        CloseSlab();
        u8* puSlab = NewSlab();
        if (!puSlab)
            return nullptr;
        uintptr_t uSlab = reinterpret_cast<uintptr_t>(puSlab) >> SLAB_SHIFT;
        // An address beyond the map: no arena for this load.
        if (!LeafFor(uSlab, true)) {
            ZrPlatformReleaseLargePages(puSlab, SLAB_BYTES);
            return nullptr;
        }
        new (puSlab) SlabHeader{{OPEN}};
        s_uLiveSlabs.fetch_add(1, std::memory_order_relaxed);
        MarkSlab(uSlab, true);
        m_puSlab = puSlab;
        m_puCursor = puSlab + HEADER_BYTES;
        m_puEnd = puSlab + SLAB_BYTES;
        EN_ARENA_POISON(m_puCursor, size_t(m_puEnd - m_puCursor));
    }
    ++m_uTaken;
    void* pvBlock = m_puCursor;
    m_puCursor += uSize;
    EN_ARENA_UNPOISON(pvBlock, uSize);
    return pvBlock;
}

bool EnObjectArena::Owns(const void* pvBlock)
{
    uintptr_t uSlab = reinterpret_cast<uintptr_t>(pvBlock) >> SLAB_SHIFT;
    std::atomic<u64>* pkLeaf = LeafFor(uSlab, false);
    if (!pkLeaf)
        return false;
    u64 uWord = pkLeaf[(uSlab & ((uintptr_t(1) << LEAF_SHIFT) - 1)) >> 6].load(std::memory_order_acquire);
    return (uWord >> (uSlab & 63)) & 1;
}

bool EnObjectArena::Give(void* pvBlock, size_t uSize)
{
    if (!pvBlock || !Owns(pvBlock))
        return false;
    EN_ARENA_POISON(pvBlock, (uSize + OBJECT_ALIGNMENT - 1) & ~(OBJECT_ALIGNMENT - 1));
    SlabHeader* pkHeader = HeaderOf(pvBlock);
    if (pkHeader->m_uState.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FreeSlab(pkHeader);
    return true;
}

void EnObjectArena::ReleaseCache()
{
    s_kCacheLock.Lock();
    while (s_uCached > 0) {
        u8* puSlab = s_apuCache[--s_uCached];
        EN_ARENA_UNPOISON(puSlab, SLAB_BYTES);
        ZrPlatformReleaseLargePages(puSlab, SLAB_BYTES);
    }
    s_kCacheLock.Unlock();
}

u32 EnObjectArena::GetLiveSlabCount()
{
    return s_uLiveSlabs.load(std::memory_order_relaxed);
}
