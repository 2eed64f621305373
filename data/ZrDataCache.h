// ZrDataCache: the per-class caches of run-time companions that two-word row wrappers carry, keyed by record address,
// and the one registry through which a database load or the module's shutdown destroys them all.
#pragma once

#include "core/ZrAllocator.h"
#include "db/ZrDbStlAllocator.h"

#include <new>
#include <set>
#include <unordered_map>

class ZrDataCache
{
public:
    // Enters the registry (made on first use).
    ZrDataCache();
    // Leaves the registry.
    virtual ~ZrDataCache();
    ZrDataCache(const ZrDataCache&) = delete;
    ZrDataCache& operator=(const ZrDataCache&) = delete;

    // Destroys the companion of a record, if any, so that a record later made in the same slot starts fresh.
    virtual void Drop(u32 record) = 0;
};

class ZrDataCacheRegistry
{
public:
    // Companions are keyed by record addresses that a new image invalidates: every registered cache is destroyed,
    // then the registry itself. Wrappers taken before must be made again from their records.
    static void Flush();
    // Drops a deleted record's companion from every cache.
    static void DropRecord(u32 record);
    static u32 GetCacheCount();

    static void Register(ZrDataCache* cache);
    static void Unregister(ZrDataCache* cache);

private:
    using CacheSet = std::set<ZrDataCache*, std::less<ZrDataCache*>, ZrDbStlAllocator<ZrDataCache*>>;
    static CacheSet* s_pCaches;
};

// The cache of one wrapper class: Derived names the class, Companion the object made per record. Derived supplies
// static Companion* Make(u32 record) (null when it cannot be allocated) and static void Destroy(Companion*).
template <class Derived, class Companion>
class ZrDataCompanionCache : public ZrDataCache
{
public:
    // The cache, created on first call; null when it cannot be allocated.
    static Derived* Instance()
    {
        if (!s_pInstance) {
            void* block = ZrAllocator::Alloc(sizeof(Derived), alignof(Derived));
            s_pInstance = block ? new (block) Derived() : nullptr;
        }
        return s_pInstance;
    }
    static bool Exists() { return s_pInstance != nullptr; }

    // Null for a null record; else the record's companion, made on the first request. A failed allocation is
    // remembered as null, as the wrapper then carries it.
    Companion* GetOrCreate(u32 record)
    {
        if (!record)
            return nullptr;
        auto found = m_kMap.find(record);
        if (found != m_kMap.end())
            return found->second;
        Companion* companion = Derived::Make(record);
        m_kMap.emplace(record, companion);
        return companion;
    }

    void Drop(u32 record) override
    {
        auto found = m_kMap.find(record);
        if (found == m_kMap.end())
            return;
        if (found->second)
            Derived::Destroy(found->second);
        m_kMap.erase(found);
    }

    u32 GetCompanionCount() const { return static_cast<u32>(m_kMap.size()); }

    ~ZrDataCompanionCache() override
    {
        for (auto& entry : m_kMap) {
            if (entry.second)
                Derived::Destroy(entry.second);
        }
        s_pInstance = nullptr;
    }

private:
    using Map = std::unordered_map<u32, Companion*, std::hash<u32>, std::equal_to<u32>,
                                   ZrDbStlAllocator<std::pair<const u32, Companion*>>>;
    Map m_kMap;
    static inline Derived* s_pInstance = nullptr;
};
