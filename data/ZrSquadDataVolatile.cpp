// ZrSquadDataVolatile: a squad's run-time companion: the cache of squad ratings, the once-only flags, the captain
// for the match and the match state fields; ZrSquadDataVolatileCache keeps one per Squads record.
#include "data/ZrSquadDataVolatile.h"

#include "data/ZrDataWrapper.h"

// Companions are never copied: the cache owns each one.
ZR_DATA_DEFINE_VALUE_CLASS(ZrSquadDataVolatile, "ZrSquadDataVolatile", 47,
                           ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

ZrSquadDataVolatile* ZrSquadDataVolatileCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrSquadDataVolatile), alignof(ZrSquadDataVolatile));
    return block ? new (block) ZrSquadDataVolatile() : nullptr;
}

void ZrSquadDataVolatileCache::Destroy(ZrSquadDataVolatile* companion)
{
    companion->~ZrSquadDataVolatile();
    ZrAllocator::Free(companion);
}
