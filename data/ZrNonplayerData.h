// ZrNonplayerData: one of the user's club's non-players (president, supporters' groups, press) — its Nonplayers
// row and the run-time mood state beside it, which is never saved.
//
// Sections: 1. ZrNonplayerState and its cache  2. ZrNonplayerData
#pragma once

#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrUserPersonData.h"

//-----------------------------------------------------------------------------
// 1. ZrNonplayerState and its cache
//-----------------------------------------------------------------------------
class ZrNonplayerState
{
public:
    static constexpr u32 COMPONENT_COUNT = 2;

    ZrNonplayerState() = default;
    ZrNonplayerState(const ZrNonplayerState&) = delete;
    ZrNonplayerState& operator=(const ZrNonplayerState&) = delete;

    f32 m_fOwnBias = 0.0f;
    // The non-player's own share of the mood point.
    ZrVec2 m_vOwnComponent = ZrVec2(0.0f, 0.0f);
    // 0 own, 1 the user person's mood vector, as last combined; and before the last update.
    ZrVec2 m_avComponents[COMPONENT_COUNT] = {ZrVec2(0.0f, 0.0f), ZrVec2(0.0f, 0.0f)};
    ZrVec2 m_avPreviousComponents[COMPONENT_COUNT] = {ZrVec2(0.0f, 0.0f), ZrVec2(0.0f, 0.0f)};
    i32 m_iMoodSourceChoice = 0;
    i32 m_iChangeSourceChoice = 0;
    // The supporters' extra love of the squad; nothing changes it yet.
    f32 m_fExtraBias = 0.0f;
};

class ZrNonplayerStateCache : public ZrDataCompanionCache<ZrNonplayerStateCache, ZrNonplayerState>
{
public:
    static ZrNonplayerState* Make(u32 record);
    static void Destroy(ZrNonplayerState* state);
};

//-----------------------------------------------------------------------------
// 2. ZrNonplayerData
//-----------------------------------------------------------------------------
class ZrNonplayerData : public ZrDataCompanionWords<ZrNonplayerState, ZrNonplayerStateCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataCompanionWords::ZrDataCompanionWords;

    // Stored in Nonplayers.eType; 1..3 double as the supporter criteria.
    enum Type : i32
    {
        NONPLAYER_PRESIDENT = 0,
        NONPLAYER_SUPPORTER_HARDCORE = 1,
        NONPLAYER_SUPPORTER_FAMILY = 2,
        NONPLAYER_SUPPORTER_TRIBUNE = 3,
        NONPLAYER_PRESS_FAVOURABLE = 4,
        NONPLAYER_PRESS_NEUTRAL = 5,
        NONPLAYER_PRESS_UNFAVOURABLE = 6,
    };

    // A wrapper of the record with a state already fetched (a re-typed copy of another two-word value).
    static ZrNonplayerData FromWords(u32 record, ZrNonplayerState* state);

    ZrNonplayerState* GetState() const { return m_pCompanion; }
    // eType of the row; the president for a null wrapper.
    Type GetType() const;
    bool IsSupporter() const;
    bool IsSupporterHardcore() const { return GetType() == NONPLAYER_SUPPORTER_HARDCORE; }
    bool IsSupporterFamily() const { return GetType() == NONPLAYER_SUPPORTER_FAMILY; }
    bool IsSupporterTribune() const { return GetType() == NONPLAYER_SUPPORTER_TRIBUNE; }
    // 0 without a state.
    f32 GetExtraBias() const;
    // The label setting of the type; every press type shares one; empty for the president.
    ZrString16 GetTypeLabel() const;

    // The user person of the row; a null wrapper for a null row.
    ZrUserPersonData GetUserPerson() const;
    // Combines the own share and the user person's mood vector into the user person's mood point.
    void UpdateMoodPoint() const;
    // Classifies the mood point into the visible mood and notes which component explains it best.
    void UpdateVisibleMood() const;
    // 0 for the own share; 1 + the competition whose results explain the mood for the user person's share.
    i32 GetMoodSourceCode(u32 index) const;

    // The user person's judgements (its team values too at a first set-up), then the mood.
    void Refresh(bool firstTime) const;
    // Views, satisfaction and visible mood.
    void RefreshMood() const;
    // The user person's match views, then the mood point.
    void UpdateViews() const;
    // The user person's views before or after a match, then the mood point.
    void UpdateForMatch(bool before, bool after) const;
    // The overall-results factor, then the satisfaction of the user person.
    void UpdateSatisfaction() const;
};
