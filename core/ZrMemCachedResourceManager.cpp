// ZrMemCachedResourceManager: entries under one mutex, loads and waits outside it, one semaphore per waited-for load.
#include "core/ZrMemCachedResourceManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSemaphore.h"

#include <new>

// Every field changes only under the manager's mutex, so a thread may wait, take the resource or mark a removal
// without a compare-and-swap word; the counts are full 32-bit values.
struct ZrMemCachedResourceManagerBase::Entry
{
    Entry* m_pPrev = nullptr; // towards the most recent
    Entry* m_pNext = nullptr;
    Entry* m_pHashNext = nullptr;
    void* m_pResource = nullptr; // the entry's own reference
    ZrSemaphore* m_pWait = nullptr;
    u32 m_uHolders = 0;
    u32 m_uWaiters = 0;
    i32 m_iSize = 0;
    u32 m_uHash = 0;
    bool m_bLoading = false;
    bool m_bRemoved = false;
    ZrPath m_kPath;
};

namespace
{
constexpr u32 FIRST_BUCKET_COUNT = 64;
}

ZrMemCachedResourceManagerBase::ZrMemCachedResourceManagerBase() = default;

ZrMemCachedResourceManagerBase::~ZrMemCachedResourceManagerBase()
{
    if (m_uEntryCount)
        ZR_LOG_ERROR("ZrMemCachedResourceManager destroyed with %u entries still held\n", m_uEntryCount);
    ZrAllocator::Free(m_ppBuckets);
}

//-----------------------------------------------------------------------------
// Table and recency list (lock held)
//-----------------------------------------------------------------------------

ZrMemCachedResourceManagerBase::Entry* ZrMemCachedResourceManagerBase::Find(const ZrPath& path, u32 hash) const
{
    if (!m_uBucketCount)
        return nullptr;
    // A removed entry that threads still hold stays in the table until the last lets go; requests pass it by
    // and load afresh.
    for (Entry* e = m_ppBuckets[hash % m_uBucketCount]; e; e = e->m_pHashNext)
        if (!e->m_bRemoved && e->m_uHash == hash && ZrPath::Compare(e->m_kPath, path) == 0)
            return e;
    return nullptr;
}

void ZrMemCachedResourceManagerBase::GrowTable()
{
    const u32 count = m_uBucketCount ? m_uBucketCount * 2 : FIRST_BUCKET_COUNT;
    Entry** buckets = static_cast<Entry**>(ZrAllocator::Alloc(count * sizeof(Entry*), alignof(Entry*)));
    for (u32 i = 0; i < count; ++i)
        buckets[i] = nullptr;
    for (u32 i = 0; i < m_uBucketCount; ++i) {
        for (Entry* e = m_ppBuckets[i]; e;) {
            Entry* next = e->m_pHashNext;
            e->m_pHashNext = buckets[e->m_uHash % count];
            buckets[e->m_uHash % count] = e;
            e = next;
        }
    }
    ZrAllocator::Free(m_ppBuckets);
    m_ppBuckets = buckets;
    m_uBucketCount = count;
}

ZrMemCachedResourceManagerBase::Entry* ZrMemCachedResourceManagerBase::CreateEntry(const ZrPath& path, u32 hash)
{
    if (m_uEntryCount >= m_uBucketCount * 2 || !m_uBucketCount)
        GrowTable();
    void* memory = ZrAllocator::Alloc(sizeof(Entry), alignof(Entry));
    Entry* e = new (memory) Entry();
    e->m_kPath = path;
    e->m_uHash = hash;
    e->m_pHashNext = m_ppBuckets[hash % m_uBucketCount];
    m_ppBuckets[hash % m_uBucketCount] = e;
    ++m_uEntryCount;
    LinkFront(e);
    return e;
}

void ZrMemCachedResourceManagerBase::LinkFront(Entry* e)
{
    e->m_pPrev = nullptr;
    e->m_pNext = m_pMostRecent;
    if (m_pMostRecent)
        m_pMostRecent->m_pPrev = e;
    m_pMostRecent = e;
    if (!m_pLeastRecent)
        m_pLeastRecent = e;
}

void ZrMemCachedResourceManagerBase::Unlink(Entry* e)
{
    if (e->m_pPrev)
        e->m_pPrev->m_pNext = e->m_pNext;
    else
        m_pMostRecent = e->m_pNext;
    if (e->m_pNext)
        e->m_pNext->m_pPrev = e->m_pPrev;
    else
        m_pLeastRecent = e->m_pPrev;
    e->m_pPrev = e->m_pNext = nullptr;
}

void ZrMemCachedResourceManagerBase::Unhold(Entry* e)
{
    --e->m_uHolders;
    if (e->m_uHolders || e->m_bLoading || (e->m_pResource && !e->m_bRemoved))
        return;
    Entry** link = &m_ppBuckets[e->m_uHash % m_uBucketCount];
    while (*link != e)
        link = &(*link)->m_pHashNext;
    *link = e->m_pHashNext;
    --m_uEntryCount;
    Unlink(e);
    if (e->m_pWait) {
        e->m_pWait->~ZrSemaphore();
        ZrAllocator::Free(e->m_pWait);
    }
    e->~Entry();
    ZrAllocator::Free(e);
}

void ZrMemCachedResourceManagerBase::WaitForLoad(Entry* e)
{
    while (e->m_bLoading) {
        if (!e->m_pWait) {
            void* memory = ZrAllocator::Alloc(sizeof(ZrSemaphore), alignof(ZrSemaphore));
            e->m_pWait = new (memory) ZrSemaphore(0);
        }
        ++e->m_uWaiters;
        m_kMutex.Unlock();
        e->m_pWait->Acquire();
        m_kMutex.Lock();
        --e->m_uWaiters;
    }
}

//-----------------------------------------------------------------------------
// Operations
//-----------------------------------------------------------------------------

void* ZrMemCachedResourceManagerBase::GetOrLoadRaw(const ZrPath& path, void* context)
{
    const u32 hash = path.Hash();
    m_kMutex.Lock();
    Entry* e = Find(path, hash);
    if (e) {
        Unlink(e);
        LinkFront(e);
        ++e->m_uHolders;
        WaitForLoad(e);
        void* result = e->m_bRemoved ? nullptr : e->m_pResource;
        if (result)
            AddRefResource(result);
        Unhold(e);
        m_kMutex.Unlock();
        return result;
    }

    e = CreateEntry(path, hash);
    e->m_bLoading = true;
    e->m_uHolders = 1;
    m_kMutex.Unlock();

    // Other threads asking for the path meanwhile find the entry and wait.
    void* loaded = LoadResource(path, context);
    const i32 size = loaded ? GetResourceSize(loaded) : 0;

    m_kMutex.Lock();
    e->m_bLoading = false;
    void* result = nullptr;
    void* discard = nullptr;
    if (loaded && e->m_bRemoved) {
        discard = loaded;
    } else if (loaded) {
        e->m_pResource = loaded;
        e->m_iSize = size;
        m_iUsed.fetch_add(size);
        result = loaded;
        AddRefResource(result);
    }
    if (e->m_uWaiters)
        e->m_pWait->Release(e->m_uWaiters);
    // A failed load leaves an empty entry, which its last holder frees: the next request loads again.
    Unhold(e);
    m_kMutex.Unlock();
    if (discard)
        ReleaseResource(discard);
    return result;
}

void* ZrMemCachedResourceManagerBase::InsertRaw(const ZrPath& path, void* resource)
{
    const u32 hash = path.Hash();
    m_kMutex.Lock();
    for (;;) {
        Entry* e = Find(path, hash);
        if (!e)
            break;
        if (!e->m_bLoading && e->m_pResource) {
            void* cached = e->m_pResource;
            AddRefResource(cached);
            m_kMutex.Unlock();
            ReleaseResource(resource);
            return cached;
        }
        // A load in progress decides; if it fails the path is free again.
        ++e->m_uHolders;
        WaitForLoad(e);
        Unhold(e);
    }
    const i32 size = GetResourceSize(resource);
    Entry* e = CreateEntry(path, hash);
    e->m_pResource = resource;
    e->m_iSize = size;
    m_iUsed.fetch_add(size);
    AddRefResource(resource);
    m_kMutex.Unlock();
    return resource;
}

bool ZrMemCachedResourceManagerBase::Contains(const ZrPath& path)
{
    ZrMutexScope lock(m_kMutex);
    return Find(path, path.Hash()) != nullptr;
}

u32 ZrMemCachedResourceManagerBase::GetLoadWaiterCount(const ZrPath& path)
{
    ZrMutexScope lock(m_kMutex);
    Entry* e = Find(path, path.Hash());
    return e ? e->m_uWaiters : 0;
}

u32 ZrMemCachedResourceManagerBase::GetEntryCount()
{
    ZrMutexScope lock(m_kMutex);
    return m_uEntryCount;
}

void ZrMemCachedResourceManagerBase::RemoveEntry(Entry* e)
{
    ++e->m_uHolders;
    // Marked first, so that a load in progress discards its result and its waiters get none.
    e->m_bRemoved = true;
    WaitForLoad(e);
    void* resource = e->m_pResource;
    if (resource) {
        e->m_pResource = nullptr;
        m_iUsed.fetch_sub(e->m_iSize);
        m_kMutex.Unlock();
        ReleaseResource(resource);
        m_kMutex.Lock();
    }
    Unhold(e);
}

void ZrMemCachedResourceManagerBase::Remove(const ZrPath& path)
{
    ZrMutexScope lock(m_kMutex);
    if (Entry* e = Find(path, path.Hash()))
        RemoveEntry(e);
}

void ZrMemCachedResourceManagerBase::RemoveAll()
{
    ZrMutexScope lock(m_kMutex);
    for (;;) {
        Entry* e = m_pLeastRecent;
        while (e && e->m_bRemoved)
            e = e->m_pPrev;
        if (!e)
            break;
        RemoveEntry(e);
    }
}

void ZrMemCachedResourceManagerBase::SetMaxUsedMemory(i32 budget)
{
    ZrMutexScope lock(m_kMutex);
    Entry* e = m_pLeastRecent;
    while (e && m_iUsed.load() > budget) {
        if (e->m_bLoading || e->m_bRemoved || !e->m_pResource) {
            e = e->m_pPrev;
            continue;
        }
        if (CanEvictResource(e->m_pResource)) {
            RemoveEntry(e);
            e = m_pLeastRecent; // the list may have changed while the lock was released
        } else {
            e = e->m_pPrev;
        }
    }
    if (m_iUsed.load() > budget)
        ZR_LOG_ERROR("ZrMemCachedResourceManager::SetMaxUsedMemory did not reduce the memory to the requested budget $ %d bytes left\n",
                     m_iUsed.load());
}
