// ZrDbArena: bump allocation with per-size free lists over one reserved range, committed in steps.
#include "db/ZrDbArena.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "platform/ZrSanitizer.h"
#include "db/ZrDbStlAllocator.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrVirtualMemory.h"

#include <atomic>

u8* ZrDbArena::s_pBase = nullptr;

namespace
{
constexpr u32 COMMIT_STEP = 1u << 20;
// Blocks up to this size are kept on exact-size free lists; larger ones in a best-fit map.
constexpr u32 SMALL_LIMIT = 64u * 1024u;
constexpr u32 SMALL_LISTS = SMALL_LIMIT / ZrDbArena::GRANULE + 1;

// A free large block whose pages are still resident skips the page faults of its next use: a database
// loaded again (or a save image built again) reuses the pages of the one before. Free neighbours are merged, so
// that blocks freed one by one serve a larger request later.
struct LargeFree
{
    u32 m_uSize;
    bool m_bResident;
};
using LargeByAddress = std::map<u32, LargeFree, std::less<u32>, ZrDbStlAllocator<std::pair<const u32, LargeFree>>>;
using LargeBySize = std::multimap<u32, u32, std::less<u32>, ZrDbStlAllocator<std::pair<const u32, u32>>>;

struct ArenaState
{
    ZrMutex m_kLock;
    u64 m_uTop = ZrDbArena::GRANULE; // offset 0 stays unused so that 0 can mean none
    u64 m_uCommitted = 0;
    u64 m_uInUse = 0;
    u32 m_auSmallFree[SMALL_LISTS] = {};
    u64 m_uResident = 0; // bytes of free large blocks whose pages were kept
    LargeByAddress m_kLargeFree;
    // The same blocks by size, the resident ones apart: a request takes the best fit among those first.
    LargeBySize m_kResidentBySize;
    LargeBySize m_kDiscardedBySize;
};

ArenaState& State()
{
    static ArenaState* s = new (ZrAllocator::Alloc(sizeof(ArenaState), 16)) ArenaState();
    return *s;
}

u32 RoundSize(u32 size)
{
    if (size == 0)
        size = 1;
    return (size + ZrDbArena::GRANULE - 1) & ~(ZrDbArena::GRANULE - 1);
}

void DiscardPages(u32 address, u64 size)
{
    u64 page = ZrPlatformGetPageSize();
    u64 first = (address + page - 1) / page * page, last = (u64(address) + size) / page * page;
    if (last > first)
        ZrPlatformDiscardPages(ZrDbArena::s_pBase + first, last - first);
}

u64 FreeEnd(const LargeByAddress::value_type& block)
{
    return u64(block.first) + block.second.m_uSize;
}

// With the lock held: files a free large block under its address and size.
void AddLarge(ArenaState& st, u32 address, u32 size, bool resident)
{
    st.m_kLargeFree.emplace(address, LargeFree{size, resident});
    (resident ? st.m_kResidentBySize : st.m_kDiscardedBySize).emplace(size, address);
    if (resident)
        st.m_uResident += size;
}

// With the lock held: takes a free large block out of the three maps.
void RemoveLarge(ArenaState& st, LargeByAddress::iterator block)
{
    u32 address = block->first, size = block->second.m_uSize;
    bool resident = block->second.m_bResident;
    LargeBySize& bySize = resident ? st.m_kResidentBySize : st.m_kDiscardedBySize;
    for (auto it = bySize.lower_bound(size); it != bySize.end() && it->first == size; ++it) {
        if (it->second == address) {
            bySize.erase(it);
            break;
        }
    }
    if (resident)
        st.m_uResident -= size;
    st.m_kLargeFree.erase(block);
}
} // namespace

bool ZrDbArena::Init()
{
    ArenaState& st = State();
    ZrMutexScope guard(st.m_kLock);
    if (s_pBase)
        return true;
    s_pBase = static_cast<u8*>(ZrPlatformReserveAddressRange(RESERVE_SIZE));
    if (!s_pBase) {
        ZR_LOG_ERROR("ZrDbArena::Init: cannot reserve the database address range\n");
        return false;
    }
    return true;
}

u32 ZrDbArena::Alloc(u32 size)
{
    if (!s_pBase && !Init())
        return 0;
    if (size > RESERVE_SIZE - 2 * COMMIT_STEP)
        return 0;
    u32 rounded = RoundSize(size);
    ArenaState& st = State();
    ZrMutexScope guard(st.m_kLock);
    if (rounded <= SMALL_LIMIT) {
        u32& head = st.m_auSmallFree[rounded / GRANULE];
        if (head) {
            u32 block = head;
            ZR_UNPOISON(s_pBase + block, size < 4 ? 4 : size);
            head = ZrDbLoadU32(s_pBase + block);
            st.m_uInUse += rounded;
            return block;
        }
    } else {
        LargeBySize* bySize = &st.m_kResidentBySize;
        auto fit = bySize->lower_bound(rounded);
        if (fit == bySize->end()) {
            bySize = &st.m_kDiscardedBySize;
            fit = bySize->lower_bound(rounded);
        }
        if (fit != bySize->end()) {
            auto found = st.m_kLargeFree.find(fit->second);
            u32 blockSize = found->second.m_uSize, block = found->first;
            bool resident = found->second.m_bResident;
            RemoveLarge(st, found);
            u32 rest = blockSize - rounded;
            if (rest > SMALL_LIMIT)
                AddLarge(st, block + rounded, rest, resident);
            else if (rest > 0) {
                u32& head = st.m_auSmallFree[rest / GRANULE];
                ZR_UNPOISON(s_pBase + block + rounded, 4);
                ZrDbStoreU32(s_pBase + block + rounded, head);
                ZR_POISON(s_pBase + block + rounded, rest);
                head = block + rounded;
            }
            ZR_UNPOISON(s_pBase + block, size);
            st.m_uInUse += rounded;
            return block;
        }
    }
    if (st.m_uTop + rounded > RESERVE_SIZE - GRANULE) {
        ZR_LOG_ERROR("ZrDbArena::Alloc: the database range is full (%u bytes asked)\n", size);
        return 0;
    }
    if (st.m_uTop + rounded > st.m_uCommitted) {
        u64 want = (st.m_uTop + rounded + COMMIT_STEP - 1) / COMMIT_STEP * COMMIT_STEP;
        if (want > RESERVE_SIZE)
            want = RESERVE_SIZE;
        if (!ZrPlatformCommitPages(s_pBase + st.m_uCommitted, want - st.m_uCommitted)) {
            ZR_LOG_ERROR("ZrDbArena::Alloc: cannot commit %llu bytes\n",
                         static_cast<unsigned long long>(want - st.m_uCommitted));
            return 0;
        }
        ZR_POISON(s_pBase + st.m_uCommitted, want - st.m_uCommitted);
        st.m_uCommitted = want;
    }
    u32 block = static_cast<u32>(st.m_uTop);
    st.m_uTop += rounded;
    st.m_uInUse += rounded;
    ZR_UNPOISON(s_pBase + block, size ? size : 1);
    return block;
}

void ZrDbArena::Free(u32 address, u32 size)
{
    if (!address)
        return;
    u32 rounded = RoundSize(size);
    ArenaState& st = State();
    ZrMutexScope guard(st.m_kLock);
    st.m_uInUse -= rounded;
    ZR_UNPOISON(s_pBase + address, rounded);
    // Free ranges stay poisoned, so that the address sanitizer sees stale record addresses.
    if (rounded <= SMALL_LIMIT) {
        u32& head = st.m_auSmallFree[rounded / GRANULE];
        ZrDbStoreU32(s_pBase + address, head);
        ZR_POISON(s_pBase + address, rounded);
        head = address;
        return;
    }
    // Up to a bound, the pages stay for the next block of that size; beyond it, whole pages inside the block go
    // back to the system. The block merges with free neighbours that kept their pages as it did, or gave them back
    // as it did, so that the bound holds and kept pages stay known.
    const u64 bound = st.m_uInUse > RETAIN_FLOOR ? (st.m_uInUse < RETAIN_LIMIT ? st.m_uInUse : RETAIN_LIMIT) : RETAIN_FLOOR;
    bool resident = st.m_uResident + rounded <= bound;
    if (!resident)
        DiscardPages(address, rounded);
    ZR_POISON(s_pBase + address, rounded);
    u32 start = address;
    u64 end = u64(address) + rounded;
    auto next = st.m_kLargeFree.lower_bound(address);
    if (next != st.m_kLargeFree.begin()) {
        auto previous = std::prev(next);
        if (FreeEnd(*previous) == address && previous->second.m_bResident == resident) {
            start = previous->first;
            RemoveLarge(st, previous);
        }
    }
    if (next != st.m_kLargeFree.end() && next->first == end && next->second.m_bResident == resident) {
        end += next->second.m_uSize;
        RemoveLarge(st, next);
    }
    AddLarge(st, start, static_cast<u32>(end - start), resident);
}

u64 ZrDbArena::GetBytesInUse()
{
    ArenaState& st = State();
    ZrMutexScope guard(st.m_kLock);
    return st.m_uInUse;
}

u64 ZrDbArena::GetRetainedBytes()
{
    ArenaState& st = State();
    ZrMutexScope guard(st.m_kLock);
    return st.m_uResident;
}

namespace
{
// Handles index fixed chunks that never move, so a lookup reads without the lock: the simulation looks a record's
// run-time object up for every player it weighs. Adding and removing still take the lock.
constexpr u32 SLOT_CHUNK_BITS = 12;
constexpr u32 SLOT_CHUNK = 1u << SLOT_CHUNK_BITS;
constexpr u32 SLOT_CHUNKS = 1u << 14;

using SlotChunk = std::atomic<void*>;

struct SlotState
{
    ZrMutex m_kLock;
    std::atomic<SlotChunk*> m_apChunks[SLOT_CHUNKS] = {};
    std::atomic<u32> m_uCount{0};
    ZrDbVector<u32> m_vFree;
    ZrDbMap<void*, u32> m_kInterned;
};

SlotState& Slots()
{
    static SlotState* s = new (ZrAllocator::Alloc(sizeof(SlotState), 16)) SlotState();
    return *s;
}

SlotChunk* ChunkOf(const SlotState& st, u32 index)
{
    return st.m_apChunks[index >> SLOT_CHUNK_BITS].load(std::memory_order_acquire);
}

u32 AddLocked(SlotState& st, void* p)
{
    if (!st.m_vFree.empty()) {
        u32 handle = st.m_vFree.back();
        st.m_vFree.pop_back();
        ChunkOf(st, handle - 1)[(handle - 1) & (SLOT_CHUNK - 1)].store(p, std::memory_order_release);
        return handle;
    }
    const u32 index = st.m_uCount.load(std::memory_order_relaxed);
    if (index >= SLOT_CHUNK * SLOT_CHUNKS) {
        ZR_LOG_ERROR("ZrDbObjectSlots: no handle left for another object (%u in use)\n", index);
        return 0;
    }
    SlotChunk* chunk = ChunkOf(st, index);
    if (!chunk) {
        void* memory = ZrAllocator::Alloc(sizeof(SlotChunk) * SLOT_CHUNK, 16);
        chunk = new (memory) SlotChunk[SLOT_CHUNK]();
        st.m_apChunks[index >> SLOT_CHUNK_BITS].store(chunk, std::memory_order_release);
    }
    chunk[index & (SLOT_CHUNK - 1)].store(p, std::memory_order_release);
    st.m_uCount.store(index + 1, std::memory_order_release);
    return index + 1;
}
} // namespace

u32 ZrDbObjectSlots::Add(void* p)
{
    if (!p)
        return 0;
    SlotState& st = Slots();
    ZrMutexScope guard(st.m_kLock);
    return AddLocked(st, p);
}

void* ZrDbObjectSlots::Get(u32 handle)
{
    if (!handle)
        return nullptr;
    const SlotState& st = Slots();
    if (handle > st.m_uCount.load(std::memory_order_acquire))
        return nullptr;
    return ChunkOf(st, handle - 1)[(handle - 1) & (SLOT_CHUNK - 1)].load(std::memory_order_acquire);
}

void ZrDbObjectSlots::Remove(u32 handle)
{
    SlotState& st = Slots();
    ZrMutexScope guard(st.m_kLock);
    if (handle == 0 || handle > st.m_uCount.load(std::memory_order_relaxed))
        return;
    SlotChunk& slot = ChunkOf(st, handle - 1)[(handle - 1) & (SLOT_CHUNK - 1)];
    if (!slot.load(std::memory_order_relaxed))
        return;
    slot.store(nullptr, std::memory_order_release);
    st.m_vFree.push_back(handle);
}

u32 ZrDbObjectSlots::Intern(void* p)
{
    if (!p)
        return 0;
    SlotState& st = Slots();
    ZrMutexScope guard(st.m_kLock);
    auto it = st.m_kInterned.find(p);
    if (it != st.m_kInterned.end())
        return it->second;
    u32 handle = AddLocked(st, p);
    st.m_kInterned.emplace(p, handle);
    return handle;
}
