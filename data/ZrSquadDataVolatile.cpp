// ZrSquadDataVolatile: a squad's run-time companion: the cache of squad ratings, the once-only flags, the captain
// for the match and the match state fields; ZrSquadDataVolatileCache keeps one per Squads record.
#include "data/ZrSquadDataVolatile.h"

#include "data/ZrDataWrapper.h"

#include <cmath>

namespace
{
// The reflected members, in the order scripts and streams list them; the cache, the prepared flag and the three
// classes stay unlisted.
void BuildSquadDataVolatile(ZrRttiGenericClass* type)
{
    using V = ZrSquadDataVolatile;
    ZrRttiRegisterField(type, "m_fBeforeMarketOverall", &V::m_fBeforeMarketOverall);
    ZrRttiRegisterField(type, "m_uNumChanges", &V::m_uNumChanges);
    ZrRttiRegisterField(type, "m_fMatchExpectation", &V::m_fMatchExpectation);
    ZrRttiRegisterField(type, "m_iMatchTarget", &V::m_iMatchTarget);
    ZrRttiRegisterField(type, "m_iMatchResult", &V::m_iMatchResult);
    ZrRttiRegisterField(type, "m_fMatchWeight", &V::m_fMatchWeight);
    ZrRttiRegisterField(type, "m_iMatchTime", &V::m_iMatchTime);
    ZrRttiRegisterField(type, "m_bOnTarget", &V::m_bOnTarget);
    ZrRttiRegisterField(type, "m_fEaseResult", &V::m_fEaseResult);
    ZrRttiRegisterField(type, "m_fAcceptabilityResult", &V::m_fAcceptabilityResult);
    ZrRttiRegisterField(type, "m_vAttitudeBase", &V::m_vAttitudeBase);
    ZrRttiRegisterField(type, "m_fMatchPrediction", &V::m_fMatchPrediction);
    ZrRttiRegisterField(type, "m_fOpenMatch", &V::m_fOpenMatch);
    ZrRttiRegisterField(type, "m_bInitialized", &V::m_bInitialized);
    ZrRttiRegisterField(type, "m_kCaptainPlayerData", &V::m_kCaptainPlayerData);
}
} // namespace

// Companions are never copied: the cache owns each one.
ZR_DATA_DEFINE_VALUE_CLASS(ZrSquadDataVolatile, "ZrSquadDataVolatile", 47,
                           ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                           BuildSquadDataVolatile)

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

void ZrSquadDataVolatile::ClassifyResult()
{
    const i32 r = m_iMatchResult;
    m_eResultClass = r >= 3 ? 0 : r >= 1 ? 1 : r == 0 ? 2 : r >= -2 ? 3 : 4;
}

void ZrSquadDataVolatile::ClassifyExpectation()
{
    // A sign bit decides "negative", so E - 0.2 of exactly 0 counts as not negative.
    if (!std::signbit(m_fMatchExpectation - 0.2f) && m_iMatchResult < 0)
        m_eExpectationClass = 0;
    else if (std::signbit(m_fMatchExpectation + 0.2f) && m_iMatchResult >= 0)
        m_eExpectationClass = 2;
    else
        m_eExpectationClass = 1;
}
