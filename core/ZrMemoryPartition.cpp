// ZrMemoryPartition: best-fit general heaps with boundary-tag coalescing, owner tags and per-thread sub-heaps.
#include "core/ZrMemoryPartition.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "platform/ZrSanitizer.h"
#include "core/ZrThread.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrVirtualMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// Block layout (every size a multiple of 8, sizes include header and footer):
//   free: u32 header {size | tag & 7 | free flag | red}, u32 unused, left child, right child, ..., u32 footer
//         {tag & 0xF8000000 | size >> 3}
//   used: u32 word 0 {requested size, or block size - 12 when the block is longer}, u32 owner sub-heap index,
//         caller bytes..., u32 in-use footer 0xF8000000
//   displaced header, the 8 bytes before a caller pointer not at block + 8: {size | 0x80000000, u32 distance back
//         to the block start}
// Under the address sanitizer everything but a used block's caller bytes is poisoned: free blocks whole, and the
// header, slack and footer of used ones. The word helpers below are the only way in to the block words and are left
// unchecked, so the heap's own bookkeeping needs no unpoisoning while a caller's overrun or stale access is reported.

namespace
{
//-----------------------------------------------------------------------------
// raw words
//-----------------------------------------------------------------------------

// Coalescing reads a neighbour's boundary word that another sub-heap may be writing under its own lock; the owner
// tags reject it either way, and relaxed atomic words keep that read defined. Words are 4-byte aligned.
ZR_NO_SANITIZE_ADDRESS inline u32 Load32(const u8* p)
{
    return __atomic_load_n(reinterpret_cast<const u32*>(p), __ATOMIC_RELAXED);
}

ZR_NO_SANITIZE_ADDRESS inline void Store32(u8* p, u32 v)
{
    __atomic_store_n(reinterpret_cast<u32*>(p), v, __ATOMIC_RELAXED);
}

#if ZR_ASAN
// The sanitizer checks a copy even in an unchecked function: two unchecked words instead.
inline u8* LoadPtr(const u8* p)
{
    return reinterpret_cast<u8*>(static_cast<uintptr_t>(Load32(p)) | static_cast<uintptr_t>(Load32(p + 4)) << 32);
}

inline void StorePtr(u8* p, u8* v)
{
    Store32(p, static_cast<u32>(reinterpret_cast<uintptr_t>(v)));
    Store32(p + 4, static_cast<u32>(reinterpret_cast<uintptr_t>(v) >> 32));
}
#else
inline u8* LoadPtr(const u8* p)
{
    u8* v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void StorePtr(u8* p, u8* v)
{
    std::memcpy(p, &v, sizeof(v));
}
#endif

inline u32 AlignDown8(size_t v)
{
    return static_cast<u32>(v & ~static_cast<size_t>(7));
}

//-----------------------------------------------------------------------------
// locks
//-----------------------------------------------------------------------------

//-----------------------------------------------------------------------------
// red-black tree of free blocks
//-----------------------------------------------------------------------------
// Top-down insertion and deletion over a dummy head, no parent pointers; the colour lives in bit 31 of the header.

constexpr size_t LINK_OFFSET = 8;

inline u32 NodeSize(const u8* n)
{
    return Load32(n) & ZrMemoryPartition::SIZE_MASK;
}

inline bool IsRed(const u8* n)
{
    return n && (Load32(n) & ZrMemoryPartition::RED_FLAG);
}

inline void SetRed(u8* n, bool red)
{
    u32 h = Load32(n);
    Store32(n, red ? (h | ZrMemoryPartition::RED_FLAG) : (h & ~ZrMemoryPartition::RED_FLAG));
}

inline u8* Link(const u8* n, int dir)
{
    return LoadPtr(n + LINK_OFFSET + 8 * dir);
}

inline void SetLink(u8* n, int dir, u8* child)
{
    StorePtr(n + LINK_OFFSET + 8 * dir, child);
}

// Order by size, ties by address.
inline bool Less(const u8* a, const u8* b)
{
    u32 sa = NodeSize(a), sb = NodeSize(b);
    return sa < sb || (sa == sb && a < b);
}

u8* RotateSingle(u8* root, int dir)
{
    u8* save = Link(root, !dir);
    SetLink(root, !dir, Link(save, dir));
    SetLink(save, dir, root);
    SetRed(root, true);
    SetRed(save, false);
    return save;
}

u8* RotateDouble(u8* root, int dir)
{
    SetLink(root, !dir, RotateSingle(Link(root, !dir), !dir));
    return RotateSingle(root, dir);
}

struct TreeHead
{
    alignas(8) u8 m_aBytes[32] = {};
};

void TreeInsert(u8*& root, u8* node)
{
    SetLink(node, 0, nullptr);
    SetLink(node, 1, nullptr);
    SetRed(node, true);
    if (!root) {
        root = node;
        SetRed(root, false);
        return;
    }
    TreeHead head;
    u8* h = head.m_aBytes;
    u8 *g = nullptr, *t = h, *p = nullptr, *q = root;
    SetLink(h, 1, root);
    int dir = 0, last = 0;
    for (;;) {
        if (!q) {
            q = node;
            SetLink(p, dir, q);
        } else if (IsRed(Link(q, 0)) && IsRed(Link(q, 1))) {
            SetRed(q, true);
            SetRed(Link(q, 0), false);
            SetRed(Link(q, 1), false);
        }
        if (IsRed(q) && IsRed(p)) {
            int dir2 = Link(t, 1) == g;
            if (q == Link(p, last))
                SetLink(t, dir2, RotateSingle(g, !last));
            else
                SetLink(t, dir2, RotateDouble(g, !last));
        }
        if (q == node)
            break;
        last = dir;
        dir = Less(q, node);
        if (g)
            t = g;
        g = p;
        p = q;
        q = Link(q, dir);
    }
    root = Link(h, 1);
    SetRed(root, false);
}

// Removes the given block; false when it is not in the tree (the tree stays valid either way).
bool TreeRemove(u8*& root, u8* node)
{
    if (!root)
        return false;
    TreeHead head;
    u8* h = head.m_aBytes;
    u8 *q = h, *p = nullptr, *g = nullptr, *found = nullptr;
    int dir = 1;
    SetLink(h, 1, root);
    while (Link(q, dir)) {
        int last = dir;
        g = p;
        p = q;
        q = Link(q, dir);
        dir = Less(q, node);
        if (q == node)
            found = q;
        if (!IsRed(q) && !IsRed(Link(q, dir))) {
            if (IsRed(Link(q, !dir))) {
                u8* r = RotateSingle(q, dir);
                SetLink(p, last, r);
                p = r;
            } else {
                u8* s = Link(p, !last);
                if (s) {
                    if (!IsRed(Link(s, !last)) && !IsRed(Link(s, last))) {
                        SetRed(p, false);
                        SetRed(s, true);
                        SetRed(q, true);
                    } else {
                        int dir2 = Link(g, 1) == p;
                        if (IsRed(Link(s, last)))
                            SetLink(g, dir2, RotateDouble(p, last));
                        else if (IsRed(Link(s, !last)))
                            SetLink(g, dir2, RotateSingle(p, last));
                        u8* top = Link(g, dir2);
                        SetRed(q, true);
                        SetRed(top, true);
                        SetRed(Link(top, 0), false);
                        SetRed(Link(top, 1), false);
                    }
                }
            }
        }
    }
    if (found) {
        // q is the in-order neighbour at the bottom of the path: unlink it, then let it take found's place.
        SetLink(p, Link(p, 1) == q, Link(q, Link(q, 0) == nullptr));
        if (q != found) {
            u8* parent = h;
            int d = 1;
            for (u8* cur = Link(h, 1); cur != found; cur = Link(cur, d)) {
                parent = cur;
                d = Less(cur, found);
            }
            SetLink(q, 0, Link(found, 0));
            SetLink(q, 1, Link(found, 1));
            SetRed(q, IsRed(found));
            SetLink(parent, d, q);
        }
    }
    root = Link(h, 1);
    if (root)
        SetRed(root, false);
    return found != nullptr;
}

// Smallest block of at least need bytes; an exact size ends the search.
u8* TreeBestFit(u8* root, u32 need)
{
    u8* best = nullptr;
    for (u8* cur = root; cur;) {
        u32 s = NodeSize(cur);
        if (s == need)
            return cur;
        if (s > need) {
            best = cur;
            cur = Link(cur, 0);
        } else {
            cur = Link(cur, 1);
        }
    }
    return best;
}

u8* TreeLargest(u8* root)
{
    if (!root)
        return nullptr;
    while (Link(root, 1))
        root = Link(root, 1);
    return root;
}

u32 TreeCountAtLeast(const u8* n, u32 bound)
{
    if (!n)
        return 0;
    u32 count = TreeCountAtLeast(Link(n, 1), bound);
    if (NodeSize(n) >= bound)
        count += 1 + TreeCountAtLeast(Link(n, 0), bound);
    return count;
}

//-----------------------------------------------------------------------------
// free blocks
//-----------------------------------------------------------------------------

inline void WriteFree(u8* b, u32 size, u32 tag)
{
    Store32(b, size | (tag & 7) | ZrMemoryPartition::FREE_FLAG);
    Store32(b + size - 4, (tag & 0xF8000000u) | (size >> 3));
    ZR_POISON(b, size);
}

// Marks a block handed from a partition to a sub-heap (or kept by a chunk's owner) as neither free nor owned.
inline void WriteHandedOver(u8* b, u32 size)
{
    Store32(b, ZrMemoryPartition::END_HEADER);
    Store32(b + size - 4, ZrMemoryPartition::USED_FOOTER);
}

inline bool IsFreeOf(const u8* b, u32 tag)
{
    u32 h = Load32(b);
    if (!(h & ZrMemoryPartition::FREE_FLAG) || (h & 7) != (tag & 7))
        return false;
    u32 size = h & ZrMemoryPartition::SIZE_MASK;
    return (Load32(b + size - 4) & 0xF8000000u) == (tag & 0xF8000000u);
}

void InsertPlain(u8*& root, u32& count, u32 tag, u8* b, u32 size)
{
    WriteFree(b, size, tag);
    TreeInsert(root, b);
    ++count;
}

// Merges with free neighbours of the same owner tag, then inserts.
void InsertCoalesce(u8*& root, u32& count, u32 tag, u8* b, u32 size)
{
    u8* next = b + size;
    if (IsFreeOf(next, tag)) {
        TreeRemove(root, next);
        --count;
        size += NodeSize(next);
    }
    u32 prevFooter = Load32(b - 4);
    if (prevFooter != ZrMemoryPartition::USED_FOOTER && (prevFooter & 0xF8000000u) == (tag & 0xF8000000u)) {
        u8* prev = b - static_cast<size_t>(prevFooter & 0x7FFFFFFu) * 8;
        u32 h = Load32(prev);
        if ((h & ZrMemoryPartition::FREE_FLAG) && (h & 7) == (tag & 7)) {
            TreeRemove(root, prev);
            --count;
            size += NodeSize(prev);
            b = prev;
        }
    }
    InsertPlain(root, count, tag, b, size);
}

//-----------------------------------------------------------------------------
// registries
//-----------------------------------------------------------------------------

ZrMemoryPartition* s_apPartitions[ZrMemoryPartition::MAX_PARTITIONS];
u32 s_uPartitionCount = 0;

// Slot 0 stays empty so that an owner index of 0 is never valid.
ZrMemoryPartition::SubHeap* s_apSubHeaps[ZrMemoryPartition::MAX_SUB_HEAPS];

std::atomic<i32> s_iTagCounter{-1};
std::atomic<bool> s_bPartitionsMultiThreaded{false};

ZrMemoryPartition::Initializer s_akInitializers[ZrMemoryPartition::MAX_INITIALIZERS];
u32 s_uInitializerCount = 0;

// Owner tag number n = 8q + r: r in bits 0-2 (a free block's header), 9q + r in bits 27-31 (its footer), so the 256
// numbers stay distinct and numbers fewer than 8 apart differ in both words. A partition and its sub-heaps take
// numbers in a row: coalescing tells another owner's neighbour by its first boundary word alone and never reads on
// into words that owner may be writing (its caller's bytes).
u32 TagOf(u32 n)
{
    return ((((n >> 3) * 9u + (n & 7u)) & 31u) << 27) | (n & 7u);
}

// The first of count consecutive tag numbers.
u32 NewTagNumbers(u32 count)
{
    return static_cast<u32>(s_iTagCounter.fetch_add(static_cast<i32>(count)) + 1);
}

u32 NewTag()
{
    return TagOf(NewTagNumbers(1));
}

ZrMutex* NewPartitionLock(ZrMemoryPartition* from)
{
    void* mem = from->Alloc(sizeof(ZrMutex), alignof(ZrMutex));
    return mem ? new (mem) ZrMutex() : nullptr;
}

void DeletePartitionLock(ZrMemoryPartition* from, ZrMutex* lock)
{
    if (!lock)
        return;
    lock->~ZrMutex();
    from->Free(lock);
}

// Header, bytes and footer rounded to 8, and never below the least free block, so that every used block can
// become a tree node when it is freed. Word 0 gives the same size back: the requested bytes, or block size - 12.
inline u32 BlockNeed(u32 bytes)
{
    u32 need = (bytes + 19) & ~7u;
    return need < ZrMemoryPartition::MIN_FREE_BLOCK ? ZrMemoryPartition::MIN_FREE_BLOCK : need;
}

u32 ChunkBlockSize(const u8* chunk)
{
    const u8* raw = LoadPtr(chunk + 8);
    u32 rawSize = Load32(chunk + 16);
    return AlignDown8(static_cast<size_t>(raw + rawSize - (chunk + ZrMemoryPartition::CHUNK_HEADER_SIZE))) - 8;
}

u32 CurrentSubHeap(u32 count)
{
    return ZrThread::GetCurrentThreadIndex() % count;
}

ZrMemoryPartition s_kDefault("DEFAULT");
ZrMemoryPartition s_kPooledHigh("POOLED_MEM_MANAGER_HIGH");
ZrMemoryPartition s_kPooledMid("POOLED_MEM_MANAGER_MID");
ZrMemoryPartition s_kPooledLow("POOLED_MEM_MANAGER_LOW");

ZrMemoryPartitionRegistration s_kRegisterDefault(s_kDefault);
ZrMemoryPartitionRegistration s_kRegisterHigh(s_kPooledHigh);
ZrMemoryPartitionRegistration s_kRegisterMid(s_kPooledMid);
ZrMemoryPartitionRegistration s_kRegisterLow(s_kPooledLow);
} // namespace

u32 ZrMemoryPartition::s_uSystemHeapMinAllocSize = 1048576;
u32 ZrMemoryPartition::s_uSystemHeapRoundAllocSize = 262144;
u32 ZrMemoryPartition::s_uInitializerInitialBlockSize = 8388608;
u32 ZrMemoryPartition::s_uInitializerRoundBlockSize = 4096;
u32 ZrMemoryPartition::s_uInitializerMinExtraBlockSize = 1048576;
bool ZrMemoryPartition::s_bInitializerAllowExtraBlocks = true;

//-----------------------------------------------------------------------------
// registration
//-----------------------------------------------------------------------------

bool ZrMemoryPartition::Register(ZrMemoryPartition* partition)
{
    if (!partition)
        return false;
    if (partition->m_bRegistered)
        return true;
    if (s_uPartitionCount >= MAX_PARTITIONS) {
        ZR_LOG_ERROR("ZrMemoryPartition: no room to register partition %s\n", partition->m_pName ? partition->m_pName : "?");
        return false;
    }
    s_apPartitions[s_uPartitionCount++] = partition;
    partition->m_bRegistered = true;
    if (partition->m_uTag == 0)
        partition->m_uTag = NewTag();
    return true;
}

void ZrMemoryPartition::RegisterProgramPartitions()
{
    Register(&s_kDefault);
    Register(&s_kPooledHigh);
    Register(&s_kPooledMid);
    Register(&s_kPooledLow);
}

ZrMemoryPartition* ZrMemoryPartition::Find(const char* name)
{
    if (!name)
        return nullptr;
    for (u32 i = 0; i < s_uPartitionCount; ++i) {
        if (s_apPartitions[i]->m_pName && std::strcmp(s_apPartitions[i]->m_pName, name) == 0)
            return s_apPartitions[i];
    }
    return nullptr;
}

u32 ZrMemoryPartition::GetRegisteredCount()
{
    return s_uPartitionCount;
}

ZrMemoryPartition* ZrMemoryPartition::GetRegistered(u32 index)
{
    return index < s_uPartitionCount ? s_apPartitions[index] : nullptr;
}

ZrMemoryPartition& ZrMemoryPartition::GetDefault()
{
    return s_kDefault;
}

ZrMemoryPartition& ZrMemoryPartition::GetPooledHigh()
{
    return s_kPooledHigh;
}

ZrMemoryPartition& ZrMemoryPartition::GetPooledMid()
{
    return s_kPooledMid;
}

ZrMemoryPartition& ZrMemoryPartition::GetPooledLow()
{
    return s_kPooledLow;
}

void ZrMemoryPartition::SetMultiThreaded(bool multiThreaded)
{
    s_bPartitionsMultiThreaded.store(multiThreaded);
}

bool ZrMemoryPartition::IsMultiThreaded()
{
    return s_bPartitionsMultiThreaded.load(std::memory_order_relaxed);
}

//-----------------------------------------------------------------------------
// set-up
//-----------------------------------------------------------------------------

void ZrMemoryPartition::Reset()
{
    m_uFreeCount = 0;
    m_pRoot = nullptr;
    m_uTag = NewTag();
    m_pLock = nullptr;
    m_pAllocChunk = nullptr;
    m_pFreeChunk = nullptr;
    m_pUserData = nullptr;
    m_pChunks = nullptr;
    m_uMinAlignment = 8;
    m_uMinChunk = 64 * 1024;
    m_uLargeBlock = 32 * 1024;
    m_uKeepLarge = 3;
    m_uSubHeapCount = 1;
    m_uTrimPeriod = 50;
    m_pSubHeaps = nullptr;
}

void ZrMemoryPartition::SetUpVirtualMemory(u32 minChunk)
{
    SetChunkCallbacks(VirtualAllocChunk, VirtualFreeChunk, nullptr);
    m_uSubHeapCount = 1;
    // No free block counts as large here, so the release of surplus large blocks never runs.
    constexpr u32 NO_LIMIT = 0xFFFFFFFFu;
    m_uLargeBlock = NO_LIMIT;
    m_uKeepLarge = NO_LIMIT;
    m_uMinChunk = minChunk;
}

void ZrMemoryPartition::SetChunkCallbacks(AllocChunkFn allocChunk, FreeChunkFn freeChunk, void* userData)
{
    m_pAllocChunk = allocChunk;
    m_pFreeChunk = freeChunk;
    m_pUserData = userData;
}

bool ZrMemoryPartition::Init()
{
    if (m_pSubHeaps) {
        ZR_LOG_ERROR("ZrMemoryPartition: %s is already initialised\n", m_pName ? m_pName : "?");
        return false;
    }
    if (!m_pAllocChunk || !m_pFreeChunk) {
        ZR_LOG_ERROR("ZrMemoryPartition: %s has no chunk callbacks\n", m_pName ? m_pName : "?");
        return false;
    }
    if (m_uSubHeapCount == 0)
        m_uSubHeapCount = 1;
    if (m_uSubHeapCount > MAX_PARTITION_SUB_HEAPS) {
        ZR_LOG_ERROR("ZrMemoryPartition: %s asks for %u sub-heaps; at most %u\n", m_pName ? m_pName : "?",
                     m_uSubHeapCount, MAX_PARTITION_SUB_HEAPS);
        return false;
    }
    // The partition and its sub-heaps, numbered in a row, tell each other's blocks apart by either boundary word.
    const u32 firstTag = NewTagNumbers(m_uSubHeapCount + 1);
    m_uTag = TagOf(firstTag);
    if (m_uMinAlignment < 8)
        m_uMinAlignment = 8;

    // The array is an in-use block that is never freed: it goes back with its chunk at Destroy.
    u32 arrayBytes = (static_cast<u32>(sizeof(SubHeap)) * m_uSubHeapCount + 15) & ~7u;
    u32 need = arrayBytes + 16;
    u32 received = 0;
    u8* block = Grow(need, &received);
    if (!block)
        return false;
    u32 used = received - need >= MIN_FREE_BLOCK ? need : received;
    Store32(block, arrayBytes);
    Store32(block + 4, 0);
    Store32(block + used - 4, USED_FOOTER);
    ZR_UNPOISON(block + 8, arrayBytes);

    u32 registered = 1;
    SubHeap* heaps = reinterpret_cast<SubHeap*>(block + 8);
    for (u32 i = 0; i < m_uSubHeapCount; ++i) {
        SubHeap& h = heaps[i];
        h.m_pParent = this;
        h.m_uFreeCount = 0;
        h.m_pRoot = nullptr;
        h.m_uTag = TagOf(firstTag + 1 + i);
        h.m_pLock = nullptr;
        h.m_uMinAlignment = m_uMinAlignment;
        h.m_iTrimCountdown = m_uSubHeapCount < 2 ? -1 : static_cast<i32>(m_uTrimPeriod);
        h.m_uRegistryIndex = 0;
        while (registered < MAX_SUB_HEAPS && s_apSubHeaps[registered])
            ++registered;
        if (registered < MAX_SUB_HEAPS) {
            s_apSubHeaps[registered] = &h;
            h.m_uRegistryIndex = registered;
        } else {
            ZR_LOG_ERROR("ZrMemoryPartition: sub-heap registry is full; %s cannot hand out blocks\n", m_pName ? m_pName : "?");
        }
    }
    m_pSubHeaps = heaps;
    if (used < received)
        InsertCoalesce(heaps[0].m_pRoot, heaps[0].m_uFreeCount, heaps[0].m_uTag, block + used, received - used);
    if (IsMultiThreaded())
        CreateLocks();
    return true;
}

bool ZrInitSystemHeapPartition(ZrMemoryPartition* partition)
{
    if (!partition)
        return false;
    partition->SetChunkCallbacks(ZrMemoryPartition::SystemHeapAllocChunk, ZrMemoryPartition::SystemHeapFreeChunk, nullptr);
    partition->m_uSubHeapCount = 4;
    return partition->Init();
}

//-----------------------------------------------------------------------------
// chunk callbacks
//-----------------------------------------------------------------------------

void* ZrMemoryPartition::VirtualAllocChunk(u32* size, void*)
{
    u64 page = ZrPlatformGetPageSize();
    u64 bytes = (static_cast<u64>(*size) + page - 1) / page * page;
    if (bytes > 0xFFFFFFFFull)
        return nullptr;
    void* memory = ZrPlatformReserveMemory(static_cast<size_t>(bytes), bytes > 16u * 1024 * 1024);
    if (memory)
        *size = static_cast<u32>(bytes);
    return memory;
}

void ZrMemoryPartition::VirtualFreeChunk(void* memory, u32 size, void*)
{
    ZrPlatformReleaseMemory(memory, size);
}

void* ZrMemoryPartition::SystemHeapAllocChunk(u32* size, void*)
{
    u64 bytes = *size;
    u64 least = s_uSystemHeapMinAllocSize > 1024 ? s_uSystemHeapMinAllocSize : 1024;
    if (bytes < least)
        bytes = least;
    // A round size of 0 means no rounding.
    if (s_uSystemHeapRoundAllocSize)
        bytes = (bytes + s_uSystemHeapRoundAllocSize - 1) / s_uSystemHeapRoundAllocSize * s_uSystemHeapRoundAllocSize;
    if (bytes > 0xFFFFFFFFull)
        return nullptr;
    // The one sanctioned use of the C heap: this partition exists to be fed from it.
    void* memory = std::malloc(static_cast<size_t>(bytes));
    if (memory)
        *size = static_cast<u32>(bytes);
    return memory;
}

void ZrMemoryPartition::SystemHeapFreeChunk(void* memory, u32, void*)
{
    std::free(memory);
}

//-----------------------------------------------------------------------------
// growth
//-----------------------------------------------------------------------------

// Takes from the front of a best fit of the partition's own tree; with several sub-heaps the rest stays here.
static u8* TakeFromPartitionTree(ZrMemoryPartition* p, u32 bytes, u32* received)
{
    u8* b = TreeBestFit(p->m_pRoot, bytes);
    if (!b)
        return nullptr;
    TreeRemove(p->m_pRoot, b);
    --p->m_uFreeCount;
    u32 size = NodeSize(b);
    if (p->m_uSubHeapCount > 1 && size - bytes >= ZrMemoryPartition::MIN_FREE_BLOCK) {
        InsertPlain(p->m_pRoot, p->m_uFreeCount, p->m_uTag, b + bytes, size - bytes);
        size = bytes;
    }
    WriteHandedOver(b, size);
    *received = size;
    return b;
}

u8* ZrMemoryPartition::Grow(u32 bytes, u32* received)
{
    *received = 0;
    if (bytes < m_uMinChunk)
        bytes = m_uMinChunk;
    bytes = (bytes + 7) & ~7u;
    ZrLockIf(m_pLock);
    u8* b = TakeFromPartitionTree(this, bytes, received);
    if (b) {
        ZrUnlockIf(m_pLock);
        return b;
    }
    // Header, end word and the worst alignment padding of the raw memory.
    u32 request = (bytes + CHUNK_HEADER_SIZE + 23) & ~7u;
    void* raw = m_pAllocChunk ? m_pAllocChunk(&request, m_pUserData) : nullptr;
    if (!raw) {
        ZrUnlockIf(m_pLock);
        ZR_LOG_FATAL("No more memory available\n");
        return nullptr;
    }
    u8* chunk = reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(raw) + 7) & ~static_cast<uintptr_t>(7));
    StorePtr(chunk, m_pChunks);
    StorePtr(chunk + 8, static_cast<u8*>(raw));
    Store32(chunk + 16, request);
    Store32(chunk + 20, USED_FOOTER);
    u8* block = chunk + CHUNK_HEADER_SIZE;
    u32 size = ChunkBlockSize(chunk);
    Store32(block + size, END_HEADER);
    m_pChunks = chunk;
    if (m_uSubHeapCount > 1) {
        InsertPlain(m_pRoot, m_uFreeCount, m_uTag, block, size);
        b = TakeFromPartitionTree(this, bytes, received);
    } else {
        WriteHandedOver(block, size);
        *received = size;
        b = block;
    }
    ZrUnlockIf(m_pLock);
    return b;
}

//-----------------------------------------------------------------------------
// allocation
//-----------------------------------------------------------------------------

// Writes a used block [start, start + usedSize) whose caller header sits at header.
static void* FinishUsed(ZrMemoryPartition::SubHeap* heap, u8* start, u32 usedSize, u8* header, u32 size, u32 need)
{
    ZR_POISON(start, usedSize);
    ZR_UNPOISON(header + 8, size);
    Store32(start + usedSize - 4, ZrMemoryPartition::USED_FOOTER);
    Store32(start + 4, heap->m_uRegistryIndex);
    if (header == start && usedSize == need) {
        Store32(start, size);
    } else {
        Store32(start, usedSize - 12);
        Store32(header, size | ZrMemoryPartition::DISPLACED_FLAG);
        Store32(header + 4, static_cast<u32>(header - start));
    }
    return header + 8;
}

// Takes a best fit of at least bytes from the sub-heap, growing the parent when nothing fits. Called locked,
// returns locked.
static u8* TakeBlock(ZrMemoryPartition::SubHeap* heap, u32 bytes, u32* received, bool* grown)
{
    *grown = false;
    u8* b = TreeBestFit(heap->m_pRoot, bytes);
    if (b) {
        TreeRemove(heap->m_pRoot, b);
        --heap->m_uFreeCount;
        *received = NodeSize(b);
        return b;
    }
    ZrUnlockIf(heap->m_pLock);
    b = heap->m_pParent->Grow(bytes, received);
    ZrLockIf(heap->m_pLock);
    *grown = true;
    return b;
}

void* ZrMemoryPartition::AllocPlain(SubHeap* heap, u32 size)
{
    u32 need = BlockNeed(size);
    ZrLockIf(heap->m_pLock);
    u32 received = 0;
    bool grown = false;
    u8* b = TakeBlock(heap, need, &received, &grown);
    if (!b) {
        ZrUnlockIf(heap->m_pLock);
        return nullptr;
    }
    u32 tail = received - need >= MIN_FREE_BLOCK ? received - need : 0;
    // With slack the caller's header moves 8 bytes up so that word 0 can give the whole block's size.
    u32 used = received - tail;
    void* result = FinishUsed(heap, b, used, used == need ? b : b + 8, size, need);
    // The used block is written first: the tail's coalescing reads its footer. A tree block's neighbours are
    // never free; a grown block's may be.
    if (tail && grown)
        InsertCoalesce(heap->m_pRoot, heap->m_uFreeCount, heap->m_uTag, b + need, tail);
    else if (tail)
        InsertPlain(heap->m_pRoot, heap->m_uFreeCount, heap->m_uTag, b + need, tail);
    ZrUnlockIf(heap->m_pLock);
    return result;
}

void* ZrMemoryPartition::AllocAligned(SubHeap* heap, u32 size, u32 alignment)
{
    u32 a = alignment > heap->m_uMinAlignment ? alignment : heap->m_uMinAlignment;
    u32 need = BlockNeed(size);
    u32 extra = a - 8;
    // Room for a free block on either side, so that the header can always sit right below the aligned pointer.
    if (extra < MIN_FREE_BLOCK)
        extra = MIN_FREE_BLOCK;
    if (static_cast<u64>(need) + extra > MAX_REQUEST) {
        ZR_LOG_ERROR("ZrMemoryPartition: %u bytes aligned to %u is too large\n", size, alignment);
        return nullptr;
    }
    ZrLockIf(heap->m_pLock);
    u32 received = 0;
    bool grown = false;
    u8* r = TakeBlock(heap, need + extra, &received, &grown);
    if (!r) {
        ZrUnlockIf(heap->m_pLock);
        return nullptr;
    }
    u8* end = r + received;
    uintptr_t mask = static_cast<uintptr_t>(a) - 1;
    u8* header = reinterpret_cast<u8*>(((reinterpret_cast<uintptr_t>(r) + 8 + mask) & ~mask) - 8);
    u8* usedEnd = header + need;
    u8* start = header;
    bool splitTail = end >= header + need + MIN_FREE_BLOCK;
    if (!splitTail) {
        usedEnd = end;
        // The header is above r here (extra >= MIN_FREE_BLOCK), so the block can begin right below it.
        if (static_cast<size_t>(usedEnd - header) > need)
            start = header - 8;
    }
    bool splitFront = static_cast<size_t>(start - r) >= MIN_FREE_BLOCK;
    if (!splitFront)
        start = r;
    // The used block is written before its neighbours are inserted: their coalescing reads its header and footer.
    void* result = FinishUsed(heap, start, static_cast<u32>(usedEnd - start), header, size, need);
    if (splitTail)
        InsertCoalesce(heap->m_pRoot, heap->m_uFreeCount, heap->m_uTag, usedEnd, static_cast<u32>(end - usedEnd));
    if (splitFront)
        InsertCoalesce(heap->m_pRoot, heap->m_uFreeCount, heap->m_uTag, r, static_cast<u32>(start - r));
    ZrUnlockIf(heap->m_pLock);
    return result;
}

void* ZrMemoryPartition::Alloc(u32 size, u32 alignment)
{
    return AllocOnSubHeap(m_uSubHeapCount > 1 ? CurrentSubHeap(m_uSubHeapCount) : 0, size, alignment);
}

void* ZrMemoryPartition::AllocOnSubHeap(u32 subHeap, u32 size, u32 alignment)
{
    if (size == 0)
        return nullptr;
    if (!m_pSubHeaps) {
        ZR_LOG_ERROR("ZrMemoryPartition: %s is not initialised\n", m_pName ? m_pName : "?");
        return nullptr;
    }
    if (size > MAX_REQUEST || (alignment & (alignment - 1)) != 0 || alignment > (1u << 24)) {
        ZR_LOG_ERROR("ZrMemoryPartition: refused %u bytes with alignment %u\n", size, alignment);
        return nullptr;
    }
    SubHeap* heap = &m_pSubHeaps[subHeap % m_uSubHeapCount];
    if (alignment <= 8 && heap->m_uMinAlignment <= 8)
        return AllocPlain(heap, size);
    return AllocAligned(heap, size, alignment);
}

//-----------------------------------------------------------------------------
// release
//-----------------------------------------------------------------------------

static u8* BlockStart(const void* pointer)
{
    u8* header = static_cast<u8*>(const_cast<void*>(pointer)) - 8;
    u32 w0 = Load32(header);
    return (w0 & ZrMemoryPartition::DISPLACED_FLAG) ? header - Load32(header + 4) : header;
}

ZrMemoryPartition::SubHeap* ZrMemoryPartition::FindOwner(const void* pointer)
{
    if (!pointer || (reinterpret_cast<uintptr_t>(pointer) & 7) != 0)
        return nullptr;
    u32 index = Load32(BlockStart(pointer) + 4);
    if (index == 0 || index >= MAX_SUB_HEAPS)
        return nullptr;
    SubHeap* heap = s_apSubHeaps[index];
    return heap && heap->m_pParent->m_bRegistered ? heap : nullptr;
}

u32 ZrMemoryPartition::GetRequestedSize(const void* pointer)
{
    return pointer ? Load32(static_cast<const u8*>(pointer) - 8) & ~DISPLACED_FLAG : 0;
}

void ZrMemoryPartition::FreeOnOwner(SubHeap* heap, void* pointer)
{
    u8* start = BlockStart(pointer);
    u32 size = BlockNeed(Load32(start));
    ZrLockIf(heap->m_pLock);
    InsertCoalesce(heap->m_pRoot, heap->m_uFreeCount, heap->m_uTag, start, size);
    if (heap->m_iTrimCountdown > 0 && --heap->m_iTrimCountdown == 0) {
        heap->m_iTrimCountdown = static_cast<i32>(heap->m_pParent->m_uTrimPeriod);
        Trim(heap);
        return;
    }
    ZrUnlockIf(heap->m_pLock);
}

// Called with the sub-heap locked; unlocks it. Hands large free blocks beyond keepLarge back to the partition.
void ZrMemoryPartition::Trim(SubHeap* heap)
{
    ZrMemoryPartition* parent = heap->m_pParent;
    u32 count = TreeCountAtLeast(heap->m_pRoot, parent->m_uLargeBlock);
    if (count <= parent->m_uKeepLarge) {
        ZrUnlockIf(heap->m_pLock);
        return;
    }
    u32 surplus = count - parent->m_uKeepLarge;
    // The first removed (largest) block records {size, block} pairs of the others.
    u8* first = TreeLargest(heap->m_pRoot);
    TreeRemove(heap->m_pRoot, first);
    --heap->m_uFreeCount;
    u32 firstSize = NodeSize(first);
    WriteHandedOver(first, firstSize);
    u32 capacity = (firstSize - 12) / 16;
    if (surplus - 1 > capacity)
        surplus = capacity + 1;
    u8* record = first + 8;
    for (u32 i = 1; i < surplus; ++i) {
        u8* b = TreeLargest(heap->m_pRoot);
        TreeRemove(heap->m_pRoot, b);
        --heap->m_uFreeCount;
        u32 size = NodeSize(b);
        WriteHandedOver(b, size);
        Store32(record + (i - 1) * 16, size);
        StorePtr(record + (i - 1) * 16 + 8, b);
    }
    ZrUnlockIf(heap->m_pLock);

    ZrLockIf(parent->m_pLock);
    for (u32 i = 1; i < surplus; ++i) {
        u32 size = Load32(record + (i - 1) * 16);
        u8* b = LoadPtr(record + (i - 1) * 16 + 8);
        InsertCoalesce(parent->m_pRoot, parent->m_uFreeCount, parent->m_uTag, b, size);
    }
    InsertCoalesce(parent->m_pRoot, parent->m_uFreeCount, parent->m_uTag, first, firstSize);
    ZrUnlockIf(parent->m_pLock);
}

void ZrMemoryPartition::Free(void* pointer)
{
    if (!pointer)
        return;
    u32 index = (reinterpret_cast<uintptr_t>(pointer) & 7) ? 0 : Load32(BlockStart(pointer) + 4);
    SubHeap* heap = index && index < MAX_SUB_HEAPS ? s_apSubHeaps[index] : nullptr;
    if (!heap || heap->m_pParent != this) {
        ZR_LOG_ERROR("ZrMemoryPartition: %p is not a block of %s\n", pointer, m_pName ? m_pName : "?");
        return;
    }
    FreeOnOwner(heap, pointer);
}

void* ZrMemoryPartition::ReallocOnOwner(SubHeap* heap, void* pointer, u32 size, u32 alignment)
{
    if (size == 0) {
        FreeOnOwner(heap, pointer);
        return nullptr;
    }
    ZrMemoryPartition* parent = heap->m_pParent;
    void* fresh = parent->AllocOnSubHeap(static_cast<u32>(heap - parent->m_pSubHeaps), size, alignment);
    if (!fresh)
        return nullptr;
    u32 stored = GetRequestedSize(pointer);
    std::memcpy(fresh, pointer, stored < size ? stored : size);
    FreeOnOwner(heap, pointer);
    return fresh;
}

void* ZrMemoryPartition::Realloc(void* pointer, u32 size, u32 alignment)
{
    if (!pointer)
        return Alloc(size, alignment);
    u32 index = (reinterpret_cast<uintptr_t>(pointer) & 7) ? 0 : Load32(BlockStart(pointer) + 4);
    SubHeap* heap = index && index < MAX_SUB_HEAPS ? s_apSubHeaps[index] : nullptr;
    if (!heap || heap->m_pParent != this) {
        ZR_LOG_ERROR("ZrMemoryPartition: %p is not a block of %s\n", pointer, m_pName ? m_pName : "?");
        return nullptr;
    }
    return ReallocOnOwner(heap, pointer, size, alignment);
}

//-----------------------------------------------------------------------------
// purge and destroy
//-----------------------------------------------------------------------------

u32 ZrMemoryPartition::Purge()
{
    u32 total = 0;
    ZrLockIf(m_pLock);
    u8* prev = nullptr;
    u8* chunk = m_pChunks;
    while (chunk) {
        u8* next = LoadPtr(chunk);
        u8* block = chunk + CHUNK_HEADER_SIZE;
        u32 h = Load32(block);
        bool removed = false;
        if ((h & FREE_FLAG) && (h & SIZE_MASK) == ChunkBlockSize(chunk)) {
            if (TreeRemove(m_pRoot, block)) {
                --m_uFreeCount;
                removed = true;
            }
            for (u32 i = 0; !removed && m_pSubHeaps && i < m_uSubHeapCount; ++i) {
                SubHeap& sh = m_pSubHeaps[i];
                ZrLockIf(sh.m_pLock);
                if (IsFreeOf(block, sh.m_uTag) && TreeRemove(sh.m_pRoot, block)) {
                    --sh.m_uFreeCount;
                    removed = true;
                }
                ZrUnlockIf(sh.m_pLock);
            }
        }
        if (removed) {
            if (prev)
                StorePtr(prev, next);
            else
                m_pChunks = next;
            u8* raw = LoadPtr(chunk + 8);
            u32 rawSize = Load32(chunk + 16);
            total += rawSize;
            ZR_UNPOISON(raw, rawSize);
            m_pFreeChunk(raw, rawSize, m_pUserData);
        } else {
            prev = chunk;
        }
        chunk = next;
    }
    ZrUnlockIf(m_pLock);
    return total;
}

namespace
{
// The whole pages between a free block's links and its footer.
u64 DiscardTree(const u8* node, u64 page)
{
    if (!node)
        return 0;
    u64 given = DiscardTree(Link(node, 0), page) + DiscardTree(Link(node, 1), page);
    const u32 size = NodeSize(node);
    if (size < ZrMemoryPartition::DISCARD_BLOCK)
        return given;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(node) + LINK_OFFSET + 16 + page - 1) / page * page;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(node) + size - 4) / page * page;
    if (last > first) {
        ZrPlatformDiscardPages(reinterpret_cast<void*>(first), last - first);
        given += last - first;
    }
    return given;
}
} // namespace

u64 ZrMemoryPartition::DiscardFreePages()
{
    // Mappings only: pages of the C heap's chunks are the C heap's to give.
    if (m_pAllocChunk != VirtualAllocChunk || ZR_ASAN)
        return 0;
    const u64 page = ZrPlatformGetPageSize();
    // One lock at a time: no order to keep with the allocation paths.
    u64 given = 0;
    for (u32 i = 0; m_pSubHeaps && i < m_uSubHeapCount; ++i) {
        SubHeap& sh = m_pSubHeaps[i];
        ZrLockIf(sh.m_pLock);
        given += DiscardTree(sh.m_pRoot, page);
        ZrUnlockIf(sh.m_pLock);
    }
    ZrLockIf(m_pLock);
    given += DiscardTree(m_pRoot, page);
    ZrUnlockIf(m_pLock);
    return given;
}

u64 ZrMemoryPartition::DiscardFreePagesOfAll()
{
    u64 given = 0;
    for (u32 i = 0; i < GetRegisteredCount(); ++i)
        given += GetRegistered(i)->DiscardFreePages();
    return given;
}

void ZrMemoryPartition::Destroy()
{
    DestroyLocks();
    for (u32 i = 0; m_pSubHeaps && i < m_uSubHeapCount; ++i) {
        u32 index = m_pSubHeaps[i].m_uRegistryIndex;
        if (index && index < MAX_SUB_HEAPS && s_apSubHeaps[index] == &m_pSubHeaps[i])
            s_apSubHeaps[index] = nullptr;
    }
    u8* chunk = m_pChunks;
    while (chunk) {
        u8* next = LoadPtr(chunk);
        // The range goes back to the system: no poison may stay behind for its next owner.
        ZR_UNPOISON(LoadPtr(chunk + 8), Load32(chunk + 16));
        if (m_pFreeChunk)
            m_pFreeChunk(LoadPtr(chunk + 8), Load32(chunk + 16), m_pUserData);
        chunk = next;
    }
    m_pChunks = nullptr;
    m_pSubHeaps = nullptr;
    m_pRoot = nullptr;
    m_uFreeCount = 0;
}

//-----------------------------------------------------------------------------
// locks
//-----------------------------------------------------------------------------

void ZrMemoryPartition::CreateLocks()
{
    if (!m_pSubHeaps)
        return;
    for (u32 i = 0; i < m_uSubHeapCount; ++i) {
        if (!m_pSubHeaps[i].m_pLock)
            m_pSubHeaps[i].m_pLock = NewPartitionLock(this);
    }
    if (!m_pLock)
        m_pLock = NewPartitionLock(this);
}

void ZrMemoryPartition::DestroyLocks()
{
    if (!m_pSubHeaps)
        return;
    // Each pointer is cleared before its memory goes back, so that the free does not take the dying lock.
    for (u32 i = 0; i < m_uSubHeapCount; ++i) {
        ZrMutex* lock = m_pSubHeaps[i].m_pLock;
        m_pSubHeaps[i].m_pLock = nullptr;
        DeletePartitionLock(this, lock);
    }
    ZrMutex* lock = m_pLock;
    m_pLock = nullptr;
    DeletePartitionLock(this, lock);
}

//-----------------------------------------------------------------------------
// initializers
//-----------------------------------------------------------------------------

ZrMemoryPartition::Initializer* ZrMemoryPartition::AddInitializer(ZrMemoryPartition* partition)
{
    if (s_uInitializerCount >= MAX_INITIALIZERS) {
        ZR_LOG_ERROR("ZrMemoryPartition: the initializer table is full\n");
        return nullptr;
    }
    Initializer* entry = &s_akInitializers[s_uInitializerCount++];
    entry->m_pPartition = partition;
    entry->m_uReserved = 0;
    entry->m_uInitialBlockSize = s_uInitializerInitialBlockSize;
    entry->m_uRoundBlockSize = s_uInitializerRoundBlockSize;
    entry->m_uMinExtraBlockSize = s_uInitializerMinExtraBlockSize;
    entry->m_bAllowExtraBlocks = s_bInitializerAllowExtraBlocks;
    return entry;
}

u32 ZrMemoryPartition::GetInitializerCount()
{
    return s_uInitializerCount;
}

void ZrMemoryPartition::ClearInitializers()
{
    for (u32 i = 0; i < s_uInitializerCount; ++i)
        s_akInitializers[i] = Initializer();
    s_uInitializerCount = 0;
}

//-----------------------------------------------------------------------------
// inspection
//-----------------------------------------------------------------------------

u32 ZrMemoryPartition::GetChunkCount() const
{
    u32 n = 0;
    for (u8* c = m_pChunks; c; c = LoadPtr(c))
        ++n;
    return n;
}

u32 ZrMemoryPartition::GetLargestFreeBlock(const SubHeap* subHeap)
{
    u8* b = subHeap ? TreeLargest(subHeap->m_pRoot) : nullptr;
    return b ? NodeSize(b) : 0;
}

u32 ZrMemoryPartition::GetLargestFreeBlock() const
{
    u8* b = TreeLargest(m_pRoot);
    return b ? NodeSize(b) : 0;
}

const ZrMemoryPartition::Initializer* ZrMemoryPartition::GetInitializer(u32 index)
{
    return index < s_uInitializerCount ? &s_akInitializers[index] : nullptr;
}

// Black height of a subtree, or -1 when a rule is broken.
static i32 CheckTree(const u8* n, const u8* low, const u8* high, u32 tag, u32* count)
{
    if (!n)
        return 1;
    ++*count;
    u32 h = Load32(n);
    u32 size = h & ZrMemoryPartition::SIZE_MASK;
    if (!(h & ZrMemoryPartition::FREE_FLAG) || (h & 7) != (tag & 7) || size < ZrMemoryPartition::MIN_FREE_BLOCK)
        return -1;
    if (Load32(n + size - 4) != ((tag & 0xF8000000u) | (size >> 3)))
        return -1;
    if ((low && !Less(low, n)) || (high && !Less(n, high)))
        return -1;
    if (IsRed(n) && (IsRed(Link(n, 0)) || IsRed(Link(n, 1))))
        return -1;
    i32 left = CheckTree(Link(n, 0), low, n, tag, count);
    i32 right = CheckTree(Link(n, 1), n, high, tag, count);
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (IsRed(n) ? 0 : 1);
}

bool ZrMemoryPartition::Check() const
{
    u32 count = 0;
    if (CheckTree(m_pRoot, nullptr, nullptr, m_uTag, &count) < 0 || count != m_uFreeCount || IsRed(m_pRoot)) {
        ZR_LOG_ERROR("ZrMemoryPartition: the tree of %s is inconsistent\n", m_pName ? m_pName : "?");
        return false;
    }
    for (u32 i = 0; m_pSubHeaps && i < m_uSubHeapCount; ++i) {
        const SubHeap& sh = m_pSubHeaps[i];
        count = 0;
        if (CheckTree(sh.m_pRoot, nullptr, nullptr, sh.m_uTag, &count) < 0 || count != sh.m_uFreeCount || IsRed(sh.m_pRoot)) {
            ZR_LOG_ERROR("ZrMemoryPartition: sub-heap %u of %s is inconsistent\n", i, m_pName ? m_pName : "?");
            return false;
        }
    }
    return true;
}
