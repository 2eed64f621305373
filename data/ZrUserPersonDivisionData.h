// ZrUserPersonDivisionData: how one person of the user's club judges the manager in one competition (or in general):
// a UserPersonsDivisions row with its run-time state of views, deviations and result reactions, never saved.
//
// Sections: 1. ZrUserPersonDivisionState and its cache  2. ZrUserPersonDivisionData
#pragma once

#include "data/ZrDataWrapper.h"
#include "data/ZrThreadMemoScope.h"
#include "data/ZrUserPersonData.h"


class ZrDivisionData;
class ZrSquadData;
class ZrUserSquadGroupData;

//-----------------------------------------------------------------------------
// 1. ZrUserPersonDivisionState and its cache
//-----------------------------------------------------------------------------
class ZrUserPersonDivisionState
{
public:
    // The six deviations e2..e7 in the order the dominant one is searched.
    static constexpr u32 DEVIATION_COUNT = 6;

    ZrUserPersonDivisionState() = default;
    ZrUserPersonDivisionState(const ZrUserPersonDivisionState&) = delete;
    ZrUserPersonDivisionState& operator=(const ZrUserPersonDivisionState&) = delete;

    // Deviation i of 0..5 (calm, opponent, value, squad behaviour, line-up behaviour, position); 0 outside.
    f32 GetDeviation(u32 i) const;

    f32 m_fExpectationView = 0.5f;
    f32 m_fResultView = 0.5f;
    // 1 minus twenty times the largest deviation of the last update.
    f32 m_fCalm = 0.0f;
    f32 m_fOpponentDeviation = 0.0f;
    f32 m_fValueDeviation = 0.0f;
    f32 m_fSquadBehaviorDeviation = 0.0f;
    f32 m_fLineUpBehaviorDeviation = 0.0f;
    f32 m_fPositionDeviation = 0.0f;
    f32 m_fResultReaction = 0.0f;
    f32 m_fResultHappiness = 0.5f;
};

class ZrUserPersonDivisionStateCache
    : public ZrDataCompanionCache<ZrUserPersonDivisionStateCache, ZrUserPersonDivisionState>
{
public:
    static ZrUserPersonDivisionState* Make(u32 record);
    static void Destroy(ZrUserPersonDivisionState* state);
};

// While one is open on a thread, each person's UserPersonsDivisions rows are looked up once (the table has no index
// on its person column, so each look-up walks it whole): the club's set-up asks for the same persons' records again
// and again. Nested scopes share the outermost one. A kept row that no longer is the person's makes the look-up
// run again, so the answers are those without a scope.
struct ZrPersonDivisionRowsTag;
using ZrPersonDivisionRowsScope = ZrThreadMemoScope<ZrPersonDivisionRowsTag, u32, ZrDbRowVector>;

//-----------------------------------------------------------------------------
// 2. ZrUserPersonDivisionData
//-----------------------------------------------------------------------------
class ZrUserPersonDivisionData : public ZrDataCompanionWords<ZrUserPersonDivisionState, ZrUserPersonDivisionStateCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataCompanionWords::ZrDataCompanionWords;

    // Result kinds, one result column each, in the order of the division types.
    enum EResultKind : u32
    {
        RESULT_MATCH = 0,
        RESULT_LEAGUE = 1,
        RESULT_NATIONAL_CUP = 2,
        RESULT_EUROPEAN_CUP = 3,
        RESULT_KIND_COUNT = 4,
    };
    // Comparison values a position score reads: rating by criterion, performance, next opponent, then position.
    static constexpr u32 RATING_VALUE = 0;
    static constexpr u32 PERFORMANCE_VALUE = 4;
    static constexpr u32 POSITION_VALUE = 8;
    static constexpr u32 NEXT_OPPONENT_VALUE = 9;

    ZrUserPersonDivisionState* GetState() const { return m_pCompanion; }
    // The judging person (pUserPersons); a null wrapper for a null row.
    ZrUserPersonData GetUserPerson() const;
    bool HasDivision() const;
    // Null for the general record.
    ZrDivisionData GetDivision() const;

    //--- columns (a null row reads 0 and writes nothing)
    f32 GetTeamAvailableValue() const;
    f32 GetTeamTrainerValue() const;
    f32 GetTeamRelativeValue() const;
    f32 GetTeamAbsoluteBehavior() const;
    f32 GetTeamRelativeBehavior() const;
    void SetTeamAvailableValue(f32 value) const;
    void SetTeamTrainerValue(f32 value) const;
    void SetTeamRelativeValue(f32 value) const;
    void SetTeamAbsoluteBehavior(f32 value) const;
    void SetTeamRelativeBehavior(f32 value) const;
    // Kind 0..3; another kind reads 0 and writes nothing.
    f32 GetResult(u32 kind) const;
    void SetResult(u32 kind, f32 value) const;

    //--- the squad group the record judges
    // 1 for the first of the squads, 0 for the last; 1 - (value - 1) / (squads - 1). A group of one squad (or
    // none) scores 1, so no NaN is ever stored.
    static f32 PositionScore(f32 value, u32 squads);
    // Position score of comparison value i of the group data: over the squads of its group's division, or over 2
    // without a group; 1 for a null group data.
    static f32 GetPositionScore(const ZrUserSquadGroupData& group, u32 value);
    static f32 GetRatingPositionScore(const ZrUserSquadGroupData& group, u32 criterion)
    {
        return GetPositionScore(group, RATING_VALUE + criterion);
    }
    static f32 GetPerformancePositionScore(const ZrUserSquadGroupData& group, u32 criterion)
    {
        return GetPositionScore(group, PERFORMANCE_VALUE + criterion);
    }
    static f32 GetNextOpponentPositionScore(const ZrUserSquadGroupData& group, u32 criterion)
    {
        return GetPositionScore(group, NEXT_OPPONENT_VALUE + criterion);
    }
    // The user club's group data of the record's division (the general one without), when the judging person
    // belongs to the user's club; null otherwise, so that no user squad is made for another club.
    ZrUserSquadGroupData GetSquadGroupData() const;
    // The club squad the group data belongs to: the squad of the judging person.
    ZrSquadData GetSquad() const;

    //--- judgements
    f32 ComputeExpectedPosition(bool nextOpponent) const;
    void UpdateTeamRelativeValue() const;
    void UpdateTeamAbsoluteBehavior() const;
    void UpdateTeamRelativeBehavior() const;
    // clamp01(weight x rank + (1 - weight) x value): how the position compares with the expectation.
    static f32 EvaluateFrom(f32 weight, f32 rank, f32 value);
    f32 Evaluate(bool nextOpponent) const;
    void UpdateExpectationView() const;
    void UpdateResultView() const;
    void UpdateDeviations() const;
    // The same with the group's normalised rank given.
    void UpdateDeviationsWithRank(f32 rank) const;
    void UpdateResultReaction(u32 kind) const;
    // The same with the match objective importance given.
    void UpdateResultReactionWithImportance(u32 kind, f32 importance) const;
    // The importance the group data gives a result of the kind: asked without a division for a match, with the
    // record's (or any) division for a competition.
    f32 GetMatchObjectiveImportance(u32 kind) const;
    void UpdateResultHappiness() const;
    // The index 0..5 of the deviation that pushes most in the direction of the result reaction; the first of equals.
    i32 GetDominantDeviation() const;
    // 0 when calm dominates; else 2i for a positive reaction and 2i - 1 for a negative one (1..10).
    i32 GetMoodReason() const;
};
