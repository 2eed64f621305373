// ZrUserPersonData: a UserPersons row (a player's or non-player's opinion of the manager) with its run-time state,
// and the numeric building blocks the user-person, non-player and user-player rules share: score combination,
// goal-difference scores, visible-mood and mood-change classes and the best-fit selection.
//
// Sections: 1. ZrUserPersonState and its cache  2. ZrUserPersonData
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrVec3.h"
#include "data/ZrDataWrapper.h"

#include <vector>

class ZrDivisionData;
class ZrNonplayerData;
class ZrPersonData;
class ZrSquadData;
class ZrUserPersonDivisionData;
class ZrUserPlayerData;

//-----------------------------------------------------------------------------
// 1. ZrUserPersonState and its cache
//-----------------------------------------------------------------------------
class ZrUserPersonState
{
public:
    static constexpr u32 FACTOR_COUNT = 7;

    ZrUserPersonState() = default;
    ZrUserPersonState(const ZrUserPersonState&) = delete;
    ZrUserPersonState& operator=(const ZrUserPersonState&) = delete;

    // Notifying setters: the listeners see the state before the store, and only when the value changes. The
    // visible mood's setter also keeps the old value as the previous visible mood on every call.
    void SetVisibleMood(i32 mood);
    void SetVisibleMoodIntensity(f32 intensity);
    void SetMoodSource(i32 source);
    void SetMoodChangeClass(i32 changeClass);
    void SetMoodChangeSize(f32 size);
    // Keeps the previous point.
    void SetMoodPoint(const ZrVec2& point);

    f32 m_fExpectationBias = 0.0f;
    f32 m_fBehaviourBias = 0.0f;
    f32 m_fEvaluationWeight = 0.0f;
    f32 m_afFactorWeights[FACTOR_COUNT] = {};
    f32 m_fPersonalityBias = 0.0f;
    f32 m_fResultMood = 0.0f;
    f32 m_afMoodVector[2] = {0.0f, 0.0f};
    f32 m_afMoodPoint[2] = {0.0f, 0.0f};
    f32 m_afPreviousMoodPoint[2] = {0.0f, 0.0f};
    f32 m_fSatisfaction = 0.5f;
    i32 m_eVisibleMood = 3;
    i32 m_ePreviousVisibleMood = 3;
    f32 m_fVisibleMoodIntensity = 0.0f;
    i32 m_iMoodSource = 0;
    i32 m_eMoodChangeClass = 3;
    f32 m_fMoodChangeSize = 0.0f;
    // Called as FunctionPointers2 (state, null).
    ZrDelegateList m_kChangeListeners;
    ZrDelegateList m_kSecondListeners;
    u32 m_uReserved = 0;

private:
    void Notify() { m_kChangeListeners.Invoke2Pointers(this, nullptr); }
};

class ZrUserPersonStateCache : public ZrDataCompanionCache<ZrUserPersonStateCache, ZrUserPersonState>
{
public:
    static ZrUserPersonState* Make(u32 record);
    static void Destroy(ZrUserPersonState* state);
};

//-----------------------------------------------------------------------------
// 2. ZrUserPersonData
//-----------------------------------------------------------------------------
class ZrUserPersonData : public ZrDataCompanionWords<ZrUserPersonState, ZrUserPersonStateCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataCompanionWords::ZrDataCompanionWords;

    enum VisMood : i32
    {
        MOOD_DEPRESSED = 0,
        MOOD_SAD = 1,
        MOOD_UNMOTIVATED = 2,
        MOOD_NEUTRAL = 3,
        MOOD_SERENE = 4,
        MOOD_HAPPY = 5,
        MOOD_ENTHUSIASTIC = 6,
    };
    static constexpr u32 THRESHOLD_COUNT = 7;

    ZrUserPersonState* GetState() const { return m_pCompanion; }

    ZrPersonData GetPerson() const;
    bool IsUserPlayer() const;
    ZrUserPlayerData GetUserPlayerData() const;
    // Reads the Nonplayers table until the non-player rules arrive.
    bool IsNonplayer() const;
    ZrNonplayerData GetNonplayerData() const;
    // The non-player type 1..3 (a supporters' group) as criterion, else 0.
    u32 GetCriterion() const;

    // Index 0..6; 0 for another index.
    f32 GetSatisfactionFactor(u32 index) const;
    // 0 the overall results, 1 the players' handling; any other value writes nothing.
    void SetSatisfactionFactor(u32 which, f32 value) const;
    void UpdateSatisfaction() const;
    // The factor that pushes the satisfaction most in its direction; exactly 0.5 counts as dissatisfied.
    u32 GetMainSatisfactionFactor() const;
    void UpdatePersonalityBias() const;
    // fTeamAbsoluteValue := clamp(rating of the person's squad for his criterion + expectation bias x confidence).
    void UpdateTeamValue() const;

    //--- judgements per competition (their records and rules live with ZrUserPersonDivisionData)
    // The squad of the person; null when he has none.
    ZrSquadData GetSquad() const;
    // The active divisions of the person's squad, in select order; cleared first.
    void GetDivisions(std::vector<ZrDivisionData>* out) const;
    // The record of the division; the general one for null or a division of type 0. Made when missing.
    ZrUserPersonDivisionData GetDivisionData(const ZrDivisionData* division) const;
    // The general record's available and line-up values after the squad's last match in the division (the person's
    // team value when it has played none there).
    void UpdateGeneralTeamValues(const ZrDivisionData& division) const;
    // The division record's values as the running mean of the general ones over its match days.
    void UpdateDivisionTeamValues(const ZrDivisionData& division) const;
    void UpdateTeamValues() const;
    void UpdateExpectationViews() const;
    void UpdateResultView() const;
    void UpdateDeviations() const;
    // The division at position k of the list reacts as result kind k.
    void UpdateResultReactions() const;
    // The mean result reaction over the divisions; 0 without any.
    void UpdateResultMood() const;
    void UpdateMoodVector() const;
    // The overall-results satisfaction factor: the mean result happiness of the general and division records.
    void UpdateOverallResults() const;
    // The result kind 0..3 whose reaction explains the result mood best.
    i32 GetResultMoodSource() const;
    void UpdateBeforeMatch() const;
    void UpdateAfterMatch() const;
    void UpdateMatchViews() const;
    void UpdateAll() const;
    void Refresh(bool teamValues) const;

    //--- shared numeric rules
    static f32 CombineScore(f32 a, f32 b, f32 c);
    static f32 GoalDifferenceToScore(i32 d);
    static f32 ScoreToGoalDifference(f32 x);
    // Index 0..6; 0 for another index.
    static f32 GetVisibleMoodThreshold(u32 i);
    static bool IsMonodimensionalMood();
    // The class of a mood point and its intensity (not clamped).
    static f32 ClassifyMood(const ZrVec2& point, i32* outClass);
    static f32 ClassifyMoodChange(const ZrVec2& change, i32* outClass);
    // The index of the point that suits the class best; 0 for an empty list, the first of equals.
    static u32 SelectBestMatch(const std::vector<ZrVec2>& points, i32 moodClass);
};
