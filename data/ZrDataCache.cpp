// ZrDataCache: the per-class caches of run-time companions that two-word row wrappers carry, keyed by record address,
// and the one registry through which a database load or the module's shutdown destroys them all.
#include "data/ZrDataCache.h"

#include "data/ZrDataRowLinks.h"

ZrDataCacheRegistry::CacheSet* ZrDataCacheRegistry::s_pCaches = nullptr;

ZrDataCache::ZrDataCache()
{
    ZrDataCacheRegistry::Register(this);
}

ZrDataCache::~ZrDataCache()
{
    ZrDataCacheRegistry::Unregister(this);
}

void ZrDataCacheRegistry::Register(ZrDataCache* cache)
{
    if (!s_pCaches) {
        void* block = ZrAllocator::Alloc(sizeof(CacheSet), alignof(CacheSet));
        if (!block)
            return;
        s_pCaches = new (block) CacheSet();
    }
    s_pCaches->insert(cache);
}

void ZrDataCacheRegistry::Unregister(ZrDataCache* cache)
{
    if (s_pCaches)
        s_pCaches->erase(cache);
}

void ZrDataCacheRegistry::Flush()
{
    ZrDataRowLinks::Touch();
    if (!s_pCaches)
        return;
    // Each destructor leaves the set, so take the first until none is left.
    while (!s_pCaches->empty()) {
        ZrDataCache* cache = *s_pCaches->begin();
        s_pCaches->erase(s_pCaches->begin());
        cache->~ZrDataCache();
        ZrAllocator::Free(cache);
    }
    s_pCaches->~CacheSet();
    ZrAllocator::Free(s_pCaches);
    s_pCaches = nullptr;
}

void ZrDataCacheRegistry::DropRecord(u32 record)
{
    if (!s_pCaches)
        return;
    for (ZrDataCache* cache : *s_pCaches)
        cache->Drop(record);
}

u32 ZrDataCacheRegistry::GetCacheCount()
{
    return s_pCaches ? static_cast<u32>(s_pCaches->size()) : 0;
}
