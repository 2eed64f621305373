// ZrDivisionManager: the live divisions of a career; starts their seasons, plays each day's matches, applies the
// competition rules of completed rounds and moves squads between divisions when a season ends.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "data/ZrRowWrappers.h"
#include "rtti/ZrRefObject.h"
#include "season/ZrDivision.h"

#include <vector>

class ZrMatchSimulator;
class ZrSquadData;
class ZrSquadGroupData;

class ZrDivisionManager : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Constants for the competition scripts; no operation takes them.
    enum EFrom : u32
    {
        FROM_TOP = 0,
        FROM_BOTTOM = 1,
    };

    // The divisions, each element holding one reference. Reflected with walkers of its own: the count, then one
    // counted reference per division, whose objects the processes stream on their own.
    class ZrDivisions : public std::vector<ZrRefPtr<ZrDivision>>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    using RuleMethod = void (*)(ZrDivisionManager*, ZrMatchSimulator*, const ZrCompetitionRuleData&);
    struct RuleEntry
    {
        const char* m_pName;
        RuleMethod m_pMethod;
    };
    // The rule names a CompetitionsRules row may carry, and what each runs; nothing else is looked up by name.
    static const RuleEntry s_akRules[];
    static const u32 RULE_COUNT;
    // The entry of a rule name, null for an unknown one.
    static const RuleEntry* FindRule(const ZrStringBase8& name);

    ZrDivisionManager();
    ~ZrDivisionManager() override;
    ZrDivisionManager(const ZrDivisionManager&) = delete;
    ZrDivisionManager& operator=(const ZrDivisionManager&) = delete;

    //--- divisions
    // Creates a division per game division (or re-binds the held ones to their rows by label).
    void LoadDivisions();
    void ClearDivisions();
    ZrDivision* FindDivision(const ZrDbRowRef& division) const;
    // The Divisions row of the first held division of type 0; null when there is none.
    ZrDbRowRef GetFirstLeagueDivision() const;
    u32 GetDivisionCount() const { return static_cast<u32>(m_kDivisions.size()); }
    ZrDivision* GetDivisionAt(u32 index) const { return m_kDivisions[index].Get(); }
    // Where the competition scripts are read from; the constructor sets the game's folder.
    void SetScriptFolder(const ZrPath& folder) { m_kScriptFolder = folder; }
    const ZrPath& GetScriptFolder() const { return m_kScriptFolder; }
    void SetSimulatorFlag(bool flag) { m_bSimulatorFlag = flag; }

    //--- seasons
    // Checks the competition content (one log line per problem), then starts every division's season; false at the
    // first division that cannot start.
    bool StartSeason(u16 year);
    void PurgeSeasonStatistics(u32 year);
    // Applies the squad moves the rules planned during the season that ends with year.
    void ApplySquadTransfers(u32 year);
    bool ApplyRulesOfCompletedRounds();
    // Runs the rules of a completed round in priority order; false when it has none or its division is not held.
    bool ApplyRoundRules(const ZrDbRowRef& round);
    void SimulationStep(const ZrDate& day);
    void SimulateMatchesBefore(const ZrDate& date);
    // A friendly between two squads in the first type-0 division.
    void CreateSingleMatch(const ZrSquadData& home, const ZrSquadData& away, const ZrDate& date);
    ZrDate& ComputeSeasonEndDate(const ZrDate& start, ZrDate& out) const;
    // The date of the squad's last calendar match of the start's year across its active divisions; the season's
    // end date of ComputeSeasonEndDate when it has none.
    ZrDate& ComputeLastSeasonDate(const ZrSquadData& squad, const ZrDate& start, ZrDate& out) const;
    // A knockout competition from the start date between the user's squad and the squads (as many as the largest
    // power of two allows, at most 64): its CalendarMatches, SquadsGroups and DivisionsSquads rows through the
    // competition generator; the new division is held here. False (logged by the generator) when it cannot be made.
    bool GenerateCompetition(const ZrSquadData& user, const std::vector<ZrSquadData>& squads, const ZrDate& start);
    // Logs one line per problem of the competition tables that would break a season; answers the problem count.
    u32 CheckContent() const;
    // A bare script file name: letters, digits, '_', '-', ending in ".lua".
    static bool IsValidScriptName(const ZrStringBase16& name);
    // Whether the rule named schedules the next round of its division.
    static bool SchedulesNextRound(const ZrStringBase8& name);

    //--- rule methods (script-visible)
    void GenerateRoundFixturesFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    void MoveToRoundFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    void CreateGenericSquadTransfersAcrossGroupsFromDbRule(ZrMatchSimulator* simulator,
                                                           const ZrCompetitionRuleData& rule);
    void MoveRandomTeamToGroupFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    bool EndOfBaseChampionshipFromDb(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    void RelegateAndPromoteClubsFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    // The promotion half of RelegateAndPromoteClubsFromDbRule: generated competitions carry their winners on.
    void MoveBestTeamToGroupFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    void NoRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);

    ZrDivisions m_kDivisions;
    ZrRecursiveLock m_kLock;
    bool m_bSimulatorFlag;
    ZrPath m_kScriptFolder;

private:
    ZrPath ScriptPathOf(u32 divisionRecord) const;
    ZrDivision* DivisionOfSimulator(const ZrMatchSimulator* simulator) const;
    // The group's standings of the division's year, best-placed last; false without a division.
    bool BuildChart(ZrMatchSimulator* simulator, const ZrDbRowRef& group, std::vector<ZrSquadGroupData>* chart,
                    ZrDivision** division) const;
    void Promote(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
    void Relegate(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule);
};
