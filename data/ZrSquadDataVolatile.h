// ZrSquadDataVolatile: a squad's run-time companion: the cache of squad ratings, the once-only flags, the captain
// for the match and the match state fields; ZrSquadDataVolatileCache keeps one per Squads record.
#pragma once

#include "core/ZrVec3.h"
#include "data/ZrDataCache.h"
#include "data/ZrPlayerData.h"
#include "rtti/ZrRttiObject.h"

#include <cfloat>
#include <unordered_map>

class ZrSquadDataVolatile : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Answered by GetCachedRating for a key not stored; no stored rating is ever this value.
    static constexpr f32 NO_RATING = FLT_MAX;

    ZrSquadDataVolatile() { m_kRatingCache.max_load_factor(1.0f); }
    ~ZrSquadDataVolatile() { m_kRatingCache.clear(); }

    // Criterion + 64 for the cache tag + 128 for available players only.
    static u8 MakeRatingKey(u32 criterion, bool tag, bool availableOnly)
    {
        return u8(criterion + (tag ? 64 : 0) + (availableOnly ? 128 : 0));
    }
    f32 GetCachedRating(u8 key) const
    {
        auto found = m_kRatingCache.find(key);
        return found == m_kRatingCache.end() ? NO_RATING : found->second;
    }
    void StoreRating(u8 key, f32 rating) { m_kRatingCache[key] = rating; }
    void ClearRatings() { m_kRatingCache.clear(); }
    u32 GetCachedRatingCount() const { return u32(m_kRatingCache.size()); }

    void SetPreparedForMatch() { m_bPreparedForMatch = true; }
    void SetCaptainPlayerData(const ZrPlayerData& captain) { m_kCaptainPlayerData = captain; }
    void SetMatchClass(i32 value) { m_eMatchClass = value; }
    void SetMatchExpectation(f32 value) { m_fMatchExpectation = value; }
    void SetMatchWeight(f32 value) { m_fMatchWeight = value; }
    void SetOnTarget(bool value) { m_bOnTarget = value; }
    void SetMatchPrediction(f32 value) { m_fMatchPrediction = value; }
    void SetEaseResult(f32 value) { m_fEaseResult = value; }
    void SetAcceptabilityResult(f32 value) { m_fAcceptabilityResult = value; }
    void SetOpenMatch(f32 value) { m_fOpenMatch = value; }
    void SetAttitudeBase(const ZrVec2& value) { m_vAttitudeBase = value; }

    // m_eResultClass from the goal difference: 0 for 3 or more up .. 4 for 3 or more down (5 before any call).
    void ClassifyResult();
    // m_eExpectationClass: 0 a favourite behind, 2 an outsider not behind, else 1 (3 before any call).
    void ClassifyExpectation();

    bool m_bInitialized = false;
    bool m_bPreparedForMatch = false;
    f32 m_fBeforeMarketOverall = 0.0f;
    u8 m_uNumChanges = 0;
    std::unordered_map<u8, f32, std::hash<u8>, std::equal_to<u8>, ZrDbStlAllocator<std::pair<const u8, f32>>>
        m_kRatingCache;
    f32 m_fMatchExpectation = 0.0f;
    i32 m_iMatchTarget = 0;
    i32 m_iMatchResult = 0;
    f32 m_fMatchWeight = 0.5f;
    i32 m_iMatchTime = 0;
    bool m_bOnTarget = false;
    f32 m_fMatchPrediction = 0.0f;
    f32 m_fEaseResult = 0.0f;
    f32 m_fAcceptabilityResult = 0.0f;
    f32 m_fOpenMatch = 0.5f;
    ZrVec2 m_vAttitudeBase = ZrVec2(0.0f, 0.0f);
    ZrPlayerData m_kCaptainPlayerData;
    i32 m_eResultClass = 5;
    i32 m_eExpectationClass = 3;
    i32 m_eMatchClass = 3;
};

class ZrSquadDataVolatileCache : public ZrDataCompanionCache<ZrSquadDataVolatileCache, ZrSquadDataVolatile>
{
public:
    // Null when the allocation fails.
    static ZrSquadDataVolatile* Make(u32 record);
    static void Destroy(ZrSquadDataVolatile* companion);
};
