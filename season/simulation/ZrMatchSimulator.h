// ZrMatchSimulator: decides the matches of a division that are not played in 3D and orders its league tables.
// This step holds the class, the score comparison and the table ordering; the simulation of a match comes next.
#pragma once

#include "data/ZrDivisionData.h"
#include "db/ZrPoissonDistribution.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrDivision;
class ZrSquadData;
class ZrSquadGroupData;

class ZrMatchSimulator : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Result codes of a match and of CompareScores.
    enum EResult : u32
    {
        RESULT_HOME_WIN = 0,
        RESULT_AWAY_WIN = 1,
        RESULT_DRAW = 2,
    };

    // An event of the current match that concerns the user's club, replayed after the match.
    struct UserEvent
    {
        ZrDbRowRef m_kPlayer;
        u8 m_bUserSquad;
        u32 m_eAction;
        u8 m_uMinute;
    };

    ZrMatchSimulator() : ZrMatchSimulator(nullptr, false) {}
    ZrMatchSimulator(ZrDivision* division, bool simulateUserMatches);

    void Enable() { m_bEnabled = true; }
    // The owning division's row; null without a division.
    ZrDivisionData GetDivisionData() const;

    // Goals and penalty goals of both sides: recorded counts in, new counts out of DrawGoalCounts.
    struct GoalCounts
    {
        u32 m_uHomeGoals;
        u32 m_uAwayGoals;
        u32 m_uHomePenalties;
        u32 m_uAwayPenalties;
    };

    static EResult CompareScores(u32 home, u32 away);
    // A result code drawn from the base rates shifted by the strength difference x.
    static EResult DrawOutcome(f32 x);
    // Recorded penalty goals plus a draw, kept to the cap; the recorded count when no draw fits.
    u32 DrawPenaltyGoalCount(u32 recorded);
    // The new goals of both sides for the result (which a run of failed redraws may change), around the mean and
    // the strength difference d.
    void DrawGoalCounts(EResult* result, f32 mean, GoalCounts* counts, f32 d);
    // Whether a level cup tie goes on to extra time; a second leg decided on away goals sets the result instead.
    static bool NeedsExtraTime(const ZrDbRowRef& match, u32 home, u32 away, EResult* result);

    // Orders the chart (SquadsGroups rows) from last place to first by the rules the division script's
    // "OrderChart" adds; perMatch puts points per match first. False, the chart as it was, for an empty chart or a
    // failed script call.
    bool OrderChart(ZrDivision* division, std::vector<ZrSquadGroupData>* chart, bool perMatch) const;
    // The squad's place (1 = first) in its group of the division's season; 0 when unknown.
    u8 GetSquadPosition(ZrDivision* division, const ZrSquadData& squad) const;

    std::vector<UserEvent> m_vUserEvents;
    ZrPoissonDistribution m_kPoisson;
    ZrDivision* m_pkDivision;
    bool m_bEnabled;
    bool m_bSimulateUserMatches;
    bool m_bUserMatch;
    bool m_bExtraTime;
};
