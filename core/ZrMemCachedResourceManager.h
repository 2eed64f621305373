// ZrMemCachedResourceManager: thread-safe cache of counted resources keyed by path; one load per path however many
// threads ask, sizes summed, least recently used resources evicted down to a budget.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"

#include <atomic>

class ZrSemaphore;

// 64-bit word operations for state words shared between threads; each returns the word's previous value.
inline u64 ZrAtomicExchange64(u64* word, u64 value)
{
    return std::atomic_ref<u64>(*word).exchange(value);
}
inline u64 ZrAtomicAdd64(u64* word, u64 amount)
{
    return std::atomic_ref<u64>(*word).fetch_add(amount);
}
// Keeps bits 0 to 32, clears bits 33 to 63.
inline u64 ZrAtomicClearHigh64(u64* word)
{
    return std::atomic_ref<u64>(*word).fetch_and(0x1FFFFFFFFull);
}
// Sets bits 16 to 31.
inline u64 ZrAtomicSetLowHalf64(u64* word)
{
    return std::atomic_ref<u64>(*word).fetch_or(0xFFFF0000ull);
}

// The untyped cache: entries, recency list and waits. Resources are opaque counted pointers that the typed layer
// below references and releases.
class ZrMemCachedResourceManagerBase
{
public:
    ZrMemCachedResourceManagerBase();
    // Frees the table; the typed layer has removed every entry by then.
    virtual ~ZrMemCachedResourceManagerBase();
    ZrMemCachedResourceManagerBase(const ZrMemCachedResourceManagerBase&) = delete;
    ZrMemCachedResourceManagerBase& operator=(const ZrMemCachedResourceManagerBase&) = delete;

    bool Contains(const ZrPath& path);
    // Drops the entry; a load in progress is waited for and its result discarded.
    void Remove(const ZrPath& path);
    void RemoveAll();
    // Evicts least recently used resources until the used size is at most the budget; the budget is not kept.
    void SetMaxUsedMemory(i32 budget);
    i32 GetUsedMemory() const { return m_iUsed.load(); }
    u32 GetEntryCount();

protected:
    // Hooks of the typed layer.
    virtual void AddRefResource(void* resource) = 0;
    virtual void ReleaseResource(void* resource) = 0;
    virtual i32 GetResourceSize(void* resource) = 0;
    // Returns one reference, or null.
    virtual void* LoadResource(const ZrPath& path, void* context) = 0;
    virtual bool CanEvictResource(void* resource) = 0;

    // Both return one reference for the caller, or null.
    void* GetOrLoadRaw(const ZrPath& path, void* context);
    // The resource comes with one reference that the cache takes over (or releases when the path is cached).
    void* InsertRaw(const ZrPath& path, void* resource);
    // Threads waiting for the load of the path to end; lets tests order their steps without sleeping.
    u32 GetLoadWaiterCount(const ZrPath& path);

private:
    struct Entry;

    Entry* Find(const ZrPath& path, u32 hash) const;
    Entry* CreateEntry(const ZrPath& path, u32 hash);
    void LinkFront(Entry* entry);
    void Unlink(Entry* entry);
    // Waits, with the lock held on entry and on return, until the entry's load has ended.
    void WaitForLoad(Entry* entry);
    // Lock held: one holder fewer; the last holder of an empty or removed entry frees it.
    void Unhold(Entry* entry);
    // Lock held on entry and on return (released meanwhile): marks the entry removed and drops its resource.
    void RemoveEntry(Entry* entry);
    void GrowTable();

    ZrMutex m_kMutex;
    std::atomic<i32> m_iUsed{0};
    Entry* m_pMostRecent = nullptr;
    Entry* m_pLeastRecent = nullptr;
    Entry** m_ppBuckets = nullptr;
    u32 m_uBucketCount = 0;
    u32 m_uEntryCount = 0;
};

// T supplies static AddRef (T*) and Release (T*), as every counted class does.
template <class T> class ZrMemCachedResourceManager : public ZrMemCachedResourceManagerBase
{
public:
    // Releasing needs this layer, so the entries go here rather than in the base.
    ~ZrMemCachedResourceManager() override { RemoveAll(); }

    virtual i32 GetSize(T* resource) = 0;
    virtual ZrRefPtr<T> Load(const ZrPath& path, void* context) = 0;
    virtual bool CanEvict(T*) { return true; }

    ZrRefPtr<T> GetOrLoad(const ZrPath& path, void* context = nullptr)
    {
        ZrRefPtr<T> result;
        result.Adopt(static_cast<T*>(GetOrLoadRaw(path, context)));
        return result;
    }
    // When the path is cached already, the cached resource is returned and the given one released.
    ZrRefPtr<T> Insert(const ZrPath& path, T* resource)
    {
        if (!resource)
            return ZrRefPtr<T>();
        T::AddRef(resource);
        ZrRefPtr<T> result;
        result.Adopt(static_cast<T*>(InsertRaw(path, resource)));
        return result;
    }

protected:
    void AddRefResource(void* resource) override { T::AddRef(static_cast<T*>(resource)); }
    void ReleaseResource(void* resource) override { T::Release(static_cast<T*>(resource)); }
    i32 GetResourceSize(void* resource) override { return GetSize(static_cast<T*>(resource)); }
    void* LoadResource(const ZrPath& path, void* context) override { return Load(path, context).Detach(); }
    bool CanEvictResource(void* resource) override { return CanEvict(static_cast<T*>(resource)); }
};
