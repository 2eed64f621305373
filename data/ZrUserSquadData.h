// ZrUserSquadData: the user's club, a value over the single UserSquads record and its run-time companion: its user
// players, persons and non-players, its matches of the season, the formation roster, the ground rules, the team
// dynamics (influence network, friendships, leadership groups), the supporters' reaction and the group data.
//
// Sections: 1. ZrUserSquadData  2. ZrUserSquadGroupData
#pragma once

#include "core/ZrDate.h"
#include "core/ZrVec3.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrDivisionData.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadDataVolatile.h"

#include <vector>

class ZrFormationData;
class ZrSquadData;
class ZrUserPlayer;
class ZrSquadGroupData;
class ZrUserSquadGroupData;

using ZrUserPlayerDataList = std::vector<ZrUserPlayerData>;

//-----------------------------------------------------------------------------
// 1. ZrUserSquadData
//-----------------------------------------------------------------------------
class ZrUserSquadData : public ZrDataCompanionWords<ZrUserSquadDataVolatile, ZrUserSquadDataVolatileCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 NONPLAYER_COUNT = 7;
    static constexpr u32 FORMATION_ELEMENT_COUNT = 18;
    // Leading above this makes a player a leader.
    static constexpr f32 LEADER_THRESHOLD = 0.2f;
    static constexpr u32 SETTLING_STEPS = 21;

    ZrUserSquadData() = default;
    // Takes the companion; its influence network is built once, with the squad's players of that moment.
    explicit ZrUserSquadData(u32 record);

    // The first UserSquads record; null when the table is empty.
    static ZrUserSquadData GetCurrent();
    // Exactly one UserSquads record.
    static bool HasSingleUserSquad();
    ZrUserSquadDataVolatile* GetVolatile() const { return m_pCompanion; }
    ZrSquadData GetSquad() const;
    // After the squad joined a generated competition: its cached ratings are computed again from its current rows
    // when next asked.
    void RecomputeAfterCompetitionChange() const;

    //--- players, persons and the roster
    u32 GetNumUserPlayers() const;
    // One per Players row of the squad, in select order; a player without a UserPlayers row gets one.
    void GetUserPlayers(ZrUserPlayerDataList& out) const;
    // The same list as user players, who run the psychology.
    void GetUserPlayers(std::vector<ZrUserPlayer>& out) const;
    void UpdateUnaddressedMarks() const;
    // Every Persons row of the squad (players and non-players); a missing UserPersons row is made.
    void GetClubPersons(std::vector<ZrUserPersonData>& out) const;
    // Element 0..17; a null user player for an empty element or another index.
    void GetFormationElement(u32 i, ZrUserPlayerData* out) const;
    bool SetFormationElement(u32 i, const ZrUserPlayerData& player) const;
    void SetSquadFormation(const ZrFormationData& formation) const;
    void SetDeltaLeading(f32 value) const;
    f32 GetDeltaLeading() const;
    // ComputeLineUpRating of the formation elements' players for the criterion.
    f32 ComputeLineUpValue(u32 criterion) const;

    //--- non-players
    static bool IsNonplayerType(i32 type) { return type >= 0 && type < i32(NONPLAYER_COUNT); }
    // The last row of the type, or a new Persons/UserPersons/Nonplayers chain. Null (logged) outside 0..6.
    ZrNonplayerData GetNonplayer(i32 type) const;
    void GetAllNonplayers(std::vector<ZrNonplayerData>& out) const;
    // A process-wide slot per type filled from the current club; a null slot (logged) outside 0..6.
    static const ZrNonplayerData& GetCachedNonplayer(i32 type);

    //--- matches of the season (CalendarMatches records, earliest first)
    void GetSeasonMatches(u32 year, ZrDbRowVector* out) const;
    void GetMatchesFromDate(u32 year, ZrDbRowVector* out, const ZrDate& from) const;
    // The first unplayed match; false, outputs unchanged, when none. A broken group/round chain gives a null division.
    bool GetNextMatch(u32 year, u8* day, bool* home, ZrDivisionData* division, ZrDate* date, ZrDbRowRef* match) const;
    u32 GetLastLeagueConsecutiveVictories(u32 count) const;

    //--- set-up and the sequences of loads, days and matches
    // Run each time the club is loaded into the club world; first time at the club's first set-up.
    void Setup(bool firstTime) const;
    void SetupFormation(bool firstTime) const;
    void EnsureDivisionRecords() const;
    void SetupUserPlayers(bool firstTime) const;
    void SetupNonplayers(bool firstTime) const;
    void OnMatchStart(const ZrDivisionData& division) const;
    void OnMatchPlayed(const ZrDivisionData& division, u8 position) const;
    void OnMatchEnd(const ZrDivisionData& division, u8 position) const;
    void RefreshPeople() const;
    void RefreshUserPlayers() const;
    void RefreshNonplayers() const;
    void UpdatePlayersAfterSimulation() const;
    // a good conditions, b a punishment: the affected player and his team-mates react.
    void SpreadPlayerEvent(const ZrUserPlayerData& player, u8 a, u8 b) const;
    void CheckUnappliedRules() const;
    void ApplyLastMatchToPlayers(const ZrDivisionData& division) const;
    // Every club person's judgements (a null division means the general record).
    void UpdatePersonsTeamValues(const ZrDivisionData& division) const;
    void UpdatePersonsTeamAverages(const ZrDivisionData& division) const;
    void UpdatePersonsDivisionRecord(const ZrDivisionData* division) const;
    void UpdatePersonsResults(const ZrDivisionData* division) const;

    //--- ground rules
    void SetDefaultGroundRules() const;
    // Severity is the mean rule weight of the training rules, coherence 1 - discordant pairs / 6.
    static void EvaluateGroundRules(f32* severity, f32* coherence);
    // The same evaluation of four training rule codes given by kind (violence, lateness, carelessness, respect),
    // read from no table: what a set of rules would give before it is written.
    static void EvaluateRuleCodes(const u8 (&codes)[4], f32* severity, f32* coherence);
    void UpdateGroundRulesEvaluation() const;
    f32 GetRulesSeverity() const;
    f32 GetRulesCoherence() const;
    void ClearBadBehaviours() const;

    //--- team dynamics
    void UpdateTeamDynamics(f32 rate) const;
    void UpdateFriendship(const ZrUserPlayerData& a, const ZrUserPlayerData& b, bool keepSign, f32 delta) const;
    f32 GetFriendship(const ZrUserPlayerData& a, const ZrUserPlayerData& b) const;
    bool IsGroupLeaderForPlayer(const ZrUserPlayerData& leader, const ZrUserPlayerData& player) const;
    void DriftFriendships() const;
    void StepInfluenceNetwork(f32 rate) const;
    void SettleInfluenceNetwork(f32 rate) const;
    void UpdateInfluenceWeights() const;
    void ResetInfluenceNodes() const;
    void AddInfluenceNode() const;
    void UpdateTotalLeading() const;
    void UpdateMeanFriendships() const;
    void UpdateSocialPulls() const;
    void UpdateLeadershipGroups() const;
    // Influence and lead weight of one relation, stored in its extra.
    static f32 UpdateInfluence(const ZrUserPlayerData& a, const ZrUserPlayerData& b);
    static f32 UpdateLeadWeight(const ZrUserPlayerData& b, const ZrUserPlayerData& a);
    void UpdateLeadershipDrives() const;
    // Every pair's friendship from the players' compatibility.
    void InitRelations() const;
    // A player joined: his relations and a module of the network.
    void OnPlayerJoined() const;

    //--- non-players' starting values and supporters
    void SeedNonplayerPersonalities() const;
    void SeedPersonStates() const;
    // In [0, 1]; the extra bias alone (clamped) for a club without players.
    static f32 GetSupportersReactionToTeam(const ZrNonplayerData& supporters, i32 criterion);
    static f32 GetAdditionalSupporterTeamLoveDebug(i32 criterion);
    // 0..7 against the president's team relative value of the division.
    u32 GetTeamRelativeLevel(const ZrDivisionData& division) const;
    static u32 LevelOfTeamValue(f32 value);
    f32 GetRankAgainstExpectation(const ZrDivisionData& division) const;
    u32 GetLeagueTeamRelativeLevel() const;
    bool IsLeagueObjectiveImportanceFull() const;
    // The season objective code: the team relative level of the league (0 avoid relegation .. 7 win the title), so
    // the board asks of a club what its strength promises; NO_SEASON_OBJECTIVE without a league.
    static constexpr u32 NO_SEASON_OBJECTIVE = 8;
    u32 GetSeasonObjective() const;

    //--- group data
    // The club's squad group of the division for the season year (the season-wide one for null), and its
    // UserSquadsGroups row, both made when missing; null when the division's active round has no group.
    ZrUserSquadGroupData GetSquadGroupData(const ZrDivisionData* division) const;
    void CompareRatings(const ZrSquadData& opponent) const;
    void CompareRatingsOfNext(const ZrSquadData& opponent) const;
    void CompareWithLastOpponent(const ZrDivisionData& division) const;
    void CompareWithNextOpponent(const ZrDivisionData& division) const;
    void ComparePerformanceWithLastOpponent(const ZrDivisionData& division) const;
    void ComparePerformanceWithNextOpponent(const ZrDivisionData& division) const;
    void RateLastResult(const ZrDivisionData& division) const;
    void RankByRating(const ZrDivisionData& division) const;
    void RankByAveragePerformance(const ZrDivisionData& division) const;
    void SetGroupPosition(const ZrDivisionData& division, u8 position) const;
    void UpdateMatchObjectives() const;
    void RefreshGroupData() const;

    //--- script forms (a null or foreign player answers 0 or false, logged)
    static ZrNonplayerData ScriptGetCachedNonplayer(i32 type);
    void ScriptUpdateFriendship(ZrUserPlayerData a, ZrUserPlayerData b, bool keepSign, f32 delta) const;
    f32 ScriptGetFriendship(ZrUserPlayerData a, ZrUserPlayerData b) const;
    bool ScriptIsGroupLeaderForPlayer(ZrUserPlayerData leader, ZrUserPlayerData player) const;
    void ScriptUpdateTeamDynamics(f32 rate) const;
    static f32 ScriptGetSupportersReactionToTeam(ZrNonplayerData supporters, i32 criterion);

private:
    // The relations of every ordered pair of the list, found once per operation.
    struct RelationTable;
    // The user players and the relations between them, in one pass over the table.
    void GatherRelations(ZrUserPlayerDataList* players, RelationTable* table) const;
    void UpdateMeanFriendships(const ZrUserPlayerDataList& players, RelationTable* table) const;
    void UpdateInfluenceWeights(const ZrUserPlayerDataList& players, RelationTable* table) const;
    void StepInfluenceNetwork(f32 rate, const ZrUserPlayerDataList& players, RelationTable* table) const;
    // One module per player, each holding the player's stored leading.
    void SyncInfluenceNetwork(const ZrUserPlayerDataList& players) const;
    void UpdateSocialPulls(const ZrUserPlayerDataList& players, RelationTable* table) const;
    void UpdateLeadershipGroups(const ZrUserPlayerDataList& players, RelationTable* table) const;
    void DriftFriendships(const ZrUserPlayerDataList& players, RelationTable* table) const;
    void UpdateTotalLeading(const ZrUserPlayerDataList& players) const;
    // The set-up's last steps: influence nodes, means, weights, settling the first time, groups.
    void SetupTeamDynamics(bool firstTime) const;
    void NotifyTeamMatesOfOffence(const std::vector<ZrUserPlayer>& players, size_t offender) const;
};

//-----------------------------------------------------------------------------
// 2. ZrUserSquadGroupData
//-----------------------------------------------------------------------------
class ZrUserSquadGroupDataVolatile
{
public:
    static constexpr u32 VALUE_COUNT = 17;
    f32 m_afValues[VALUE_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                   1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

class ZrUserSquadGroupDataVolatileCache
    : public ZrDataCompanionCache<ZrUserSquadGroupDataVolatileCache, ZrUserSquadGroupDataVolatile>
{
public:
    static ZrUserSquadGroupDataVolatile* Make(u32 record);
    static void Destroy(ZrUserSquadGroupDataVolatile* values);
};

// A UserSquadsGroups row (the trainer's goal and importance and the match objective importance of one squad group
// of the user's club) with its seventeen comparison values.
class ZrUserSquadGroupData
    : public ZrDataCompanionWords<ZrUserSquadGroupDataVolatile, ZrUserSquadGroupDataVolatileCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataCompanionWords::ZrDataCompanionWords;

    // Value indexes: ratings 0..3, performance 4..7, result or position 8, next opponent's ratings 9..12 and
    // performance 13..16.
    static constexpr u32 VALUE_POSITION = 8;

    ZrSquadGroupData GetSquadGroup() const;
    // 1.0 for a null value or an index out of range.
    f32 GetValue(u32 i) const;
    void SetValue(u32 i, f32 value) const;
    void SetTrainerGoal(f32 value) const;
    void ClearTrainerGoal() const { SetTrainerGoal(-1.0f); }
    void SetTrainerImportance(f32 value) const;
    void ClearTrainerImportance() const { SetTrainerImportance(-1.0f); }
    void SetMatchObjectiveImportance(f32 value) const;
    f32 GetStoredMatchObjectiveImportance() const;
    // 1 first .. 0 last of the division's squads; 1 with a single squad.
    f32 GetNormalisedRank() const;
    f32 GetMatchObjectiveImportance(const ZrDivisionData* division) const;

    // clamp(2.5 d + 0.5, 0, 1): how much better the club is by d.
    static f32 ScoreDifference(f32 d) ;
    static f32 ComputeMatchObjectiveImportance(const ZrDivisionData& division);
    static void UpdateMatchObjectiveImportance(const ZrDivisionData* division);
};
