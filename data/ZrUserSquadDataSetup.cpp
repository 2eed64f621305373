// ZrUserSquadData set-up and sequences: the club's set-up at each load (non-players, relations, ground rules, the
// formation roster, person states and the influence network), the refreshes of people, the match-day sequences
// with the persons' judgements, the spreading of player events and the offence checks.
//
// Sections: 1. User players and relations  2. Set-up  3. Persons' judgements and group data  4. Match days
//           5. People, events and offences
#include "data/ZrUserSquadData.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarData.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "data/ZrUserPlayer.h"

namespace
{
ZR_SETTING_BOOL(g_bCheckUnappliedRules, "ZR_SIMULATION_ACTIVATE_BAD_BEHAVIOR_CHECK_UNAPPLIED_RULES",
                ZrSettings::CATEGORY_TUNABLE, true);

// What every person of the squad judges alike while the loops below set them up: the calendars' match rows, each
// squad's own matches of them, the persons' competition records, the squads' group rows, their user rows and the
// divisions of their last matches. The loops play no match.
struct PersonsJudgingScopes
{
    ZrCalendarRowsScope m_kCalendars;
    ZrCalendarSquadMatchesScope m_kSquadMatches;
    ZrPersonDivisionRowsScope m_kDivisionRows;
    ZrSquadGroupRowsScope m_kSquadGroups;
    ZrUserSquadRowsScope m_kUserSquadRows;
    ZrLastMatchDivisionScope m_kLastMatchDivisions;
};
} // namespace

//-----------------------------------------------------------------------------
// 1. User players and relations
//-----------------------------------------------------------------------------
void ZrUserSquadData::GetUserPlayers(std::vector<ZrUserPlayer>& out) const
{
    ZrUserPlayerDataList data;
    GetUserPlayers(data);
    out.clear();
    out.reserve(data.size());
    for (const ZrUserPlayerData& player : data)
        out.emplace_back(player);
}

void ZrUserSquadData::UpdateLeadershipDrives() const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.UpdateLeadershipDrive();
}

void ZrUserSquadData::InitRelations() const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    for (const ZrUserPlayer& a : players) {
        if (a.IsNull())
            continue;
        for (const ZrUserPlayer& b : players)
            if (!b.IsNull() && b.GetUserPlayerData().GetRecord() != a.GetUserPlayerData().GetRecord())
                a.ComputeFriendshipCompatibility(b.GetUserPlayerData());
    }
}

void ZrUserSquadData::OnPlayerJoined() const
{
    InitRelations();
    AddInfluenceNode();
}

//-----------------------------------------------------------------------------
// 2. Set-up
//-----------------------------------------------------------------------------
void ZrUserSquadData::Setup(bool firstTime) const
{
    if (IsNull())
        return;
    if (firstTime) {
        SeedNonplayerPersonalities();
        InitRelations();
        RefreshGroupData();
        SetDefaultGroundRules();
    }
    UpdateGroundRulesEvaluation();
    SetupFormation(firstTime);
    SeedPersonStates();
    UpdateMatchObjectives();
    SetupUserPlayers(firstTime);
    SetupNonplayers(firstTime);

    SetupTeamDynamics(firstTime);
}

void ZrUserSquadData::SetupFormation(bool firstTime) const
{
    const ZrSquadData squad = GetSquad();
    const ZrFormationData defaultFormation = ZrFormationData::GetDefault();
    if (!firstTime) {
        if (!defaultFormation.IsNull())
            SetSquadFormation(defaultFormation);
        return;
    }
    // A line-up the user confirmed is kept: the club's own formation replaces only one nobody chose.
    if (!defaultFormation.IsNull() && defaultFormation.IsLineUpConfirmed()) {
        SetSquadFormation(defaultFormation);
        return;
    }
    // Without a default formation there is no bit to clear; the club's own formation becomes the default below.
    if (!defaultFormation.IsNull())
        defaultFormation.SetType(i8(defaultFormation.GetType() & ~u32(ZrFormationData::TYPE_DEFAULT)));
    ZrPlayerList lineUp;
    ZrPlayerList bench;
    ZrFormationData formation = squad.GetCurrentFormation();
    if (formation.IsNull())
        formation = squad.ChooseBestFormation(lineUp, bench);
    else
        squad.ComputeFormationRating(formation, lineUp, bench, true);
    if (formation.IsNull()) {
        ZR_LOG_WARNING("ZrUserSquadData::SetupFormation: the club has no formation\n");
        return;
    }
    SetSquadFormation(formation);
    formation.SetType(i8(ZrFormationData::TYPE_DEFAULT));
    ZrPlayerList chosen = lineUp;
    chosen.insert(chosen.end(), bench.begin(), bench.end());
    ZrUserPlayerDataList users;
    GetUserPlayers(users);
    // Kept as the game does it: element i takes user player i of the list while position i takes chosen player i.
    for (u32 i = 0; i < FORMATION_ELEMENT_COUNT; ++i) {
        if (i < users.size())
            SetFormationElement(i, users[i]);
        if (i < chosen.size())
            formation.SetPlayerOfPosition(i, chosen[i].GetRecord());
    }
}

void ZrUserSquadData::EnsureDivisionRecords() const
{
    if (!ZrUserSquadsDivisionsDataTable::GetBound())
        return;
    std::vector<ZrDivisionData> divisions;
    GetSquad().GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions)
        division.GetUserSquadDivisionRecord();
}

void ZrUserSquadData::SetupUserPlayers(bool firstTime) const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    // Every person judges the same last matches.
    PersonsJudgingScopes judging;
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.Setup(firstTime);
}

void ZrUserSquadData::SetupNonplayers(bool firstTime) const
{
    std::vector<ZrNonplayerData> nonplayers;
    GetAllNonplayers(nonplayers);
    PersonsJudgingScopes judging;
    for (const ZrNonplayerData& nonplayer : nonplayers)
        if (!nonplayer.IsNull())
            nonplayer.Refresh(firstTime);
}

//-----------------------------------------------------------------------------
// 3. Persons' judgements and group data
//-----------------------------------------------------------------------------
void ZrUserSquadData::UpdatePersonsTeamValues(const ZrDivisionData& division) const
{
    std::vector<ZrUserPersonData> persons;
    GetClubPersons(persons);
    for (const ZrUserPersonData& person : persons)
        person.UpdateGeneralTeamValues(division);
}

void ZrUserSquadData::UpdatePersonsTeamAverages(const ZrDivisionData& division) const
{
    std::vector<ZrUserPersonData> persons;
    GetClubPersons(persons);
    for (const ZrUserPersonData& person : persons)
        person.UpdateDivisionTeamValues(division);
}

void ZrUserSquadData::UpdatePersonsDivisionRecord(const ZrDivisionData* division) const
{
    std::vector<ZrUserPersonData> persons;
    GetClubPersons(persons);
    for (const ZrUserPersonData& person : persons)
        person.GetDivisionData(division).UpdateTeamRelativeValue();
}

void ZrUserSquadData::UpdatePersonsResults(const ZrDivisionData* division) const
{
    std::vector<ZrUserPersonData> persons;
    GetClubPersons(persons);
    for (const ZrUserPersonData& person : persons) {
        const ZrUserPersonDivisionData record = person.GetDivisionData(division);
        record.UpdateTeamAbsoluteBehavior();
        record.UpdateTeamRelativeBehavior();
    }
}

void ZrUserSquadData::RefreshGroupData() const
{
    const ZrUserSquadGroupData general = GetSquadGroupData(nullptr);
    general.ClearTrainerGoal();
    general.ClearTrainerImportance();
    UpdatePersonsResults(nullptr);
    UpdatePersonsDivisionRecord(nullptr);
    const ZrSquadData squad = GetSquad();
    std::vector<ZrDivisionData> divisions;
    squad.GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        u8 day = 0;
        bool home = false;
        ZrDate date;
        ZrCalendarMatchData match;
        if (!division.FindNextMatch(squad, &day, &home, &date, &match))
            continue;
        const ZrUserSquadGroupData group = GetSquadGroupData(&division);
        group.ClearTrainerGoal();
        group.ClearTrainerImportance();
        CompareWithLastOpponent(division);
        ComparePerformanceWithLastOpponent(division);
        RateLastResult(division);
        CompareWithNextOpponent(division);
        ComparePerformanceWithNextOpponent(division);
        RankByRating(division);
        RankByAveragePerformance(division);
        SetGroupPosition(division, 1);
        group.ClearTrainerGoal();
        group.ClearTrainerImportance();
        UpdatePersonsDivisionRecord(&division);
        UpdatePersonsResults(&division);
        UpdatePersonsTeamValues(division);
        UpdatePersonsTeamAverages(division);
    }
}

//-----------------------------------------------------------------------------
// 4. Match days
//-----------------------------------------------------------------------------
void ZrUserSquadData::ApplyLastMatchToPlayers(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (squad.IsNull() || !division.FindLastPlayedMatch(squad, &date, &day, &home, &match) || match.IsNull())
        return;
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    for (const ZrUserPlayer& player : players) {
        u8 minutes = 0;
        f32 rating = 0.0f;
        const ZrPlayerData record(player.GetUserPlayerData().GetPlayerRecord());
        if (ZrSquadData::s_pMatchPerformance)
            ZrSquadData::s_pMatchPerformance(match.GetRow(), record, &minutes, &rating);
        // Only players with an entry in the match have a match value.
        if (minutes > 0)
            player.ApplyEventValue(rating);
    }
}

void ZrUserSquadData::OnMatchStart(const ZrDivisionData& division) const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    std::vector<ZrNonplayerData> nonplayers;
    GetAllNonplayers(nonplayers);
    CompareWithLastOpponent(division);
    UpdatePersonsDivisionRecord(nullptr);
    UpdatePersonsTeamValues(division);
    PersonsJudgingScopes judging;
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.Refresh(false, true);
    for (const ZrNonplayerData& nonplayer : nonplayers) {
        nonplayer.UpdateForMatch(true, false);
        nonplayer.UpdateSatisfaction();
        nonplayer.UpdateVisibleMood();
    }
}

void ZrUserSquadData::OnMatchPlayed(const ZrDivisionData& division, u8 position) const
{
    UpdatePersonsTeamAverages(division);
    ApplyLastMatchToPlayers(division);
    CompareWithNextOpponent(division);
    ComparePerformanceWithLastOpponent(division);
    ComparePerformanceWithNextOpponent(division);
    UpdatePersonsResults(nullptr);
    RankByAveragePerformance(division);
    UpdatePersonsResults(&division);
    RateLastResult(division);
    SetGroupPosition(division, position);
}

void ZrUserSquadData::OnMatchEnd(const ZrDivisionData& division, u8 position) const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    std::vector<ZrNonplayerData> nonplayers;
    GetAllNonplayers(nonplayers);
    OnMatchPlayed(division, position);
    PersonsJudgingScopes judging;
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.Refresh(true, false);
    for (const ZrNonplayerData& nonplayer : nonplayers) {
        nonplayer.UpdateForMatch(false, true);
        nonplayer.UpdateSatisfaction();
        nonplayer.UpdateVisibleMood();
    }
}

//-----------------------------------------------------------------------------
// 5. People, events and offences
//-----------------------------------------------------------------------------
void ZrUserSquadData::RefreshUserPlayers() const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    PersonsJudgingScopes judging;
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.Refresh(false, false);
}

void ZrUserSquadData::RefreshNonplayers() const
{
    std::vector<ZrNonplayerData> nonplayers;
    GetAllNonplayers(nonplayers);
    for (const ZrNonplayerData& nonplayer : nonplayers)
        nonplayer.RefreshMood();
}

void ZrUserSquadData::RefreshPeople() const
{
    RefreshUserPlayers();
    RefreshNonplayers();
}

void ZrUserSquadData::UpdatePlayersAfterSimulation() const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    for (const ZrUserPlayer& player : players)
        if (!player.IsNull())
            player.OnSimulatedDay();
}

void ZrUserSquadData::SpreadPlayerEvent(const ZrUserPlayerData& affected, u8 a, u8 b) const
{
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    for (const ZrUserPlayer& player : players) {
        if (player.IsNull())
            continue;
        if (player.GetUserPlayerData().GetRecord() == affected.GetRecord())
            player.OnPlayerEvent(b, a);
        else
            player.OnTeamMateEvent(b, affected);
    }
}

void ZrUserSquadData::NotifyTeamMatesOfOffence(const std::vector<ZrUserPlayer>& players, size_t offender) const
{
    const ZrUserPlayerData& o = players[offender].GetUserPlayerData();
    const i32 type = o.GetBadBehavior().m_eType;
    for (size_t q = 0; q < players.size(); ++q) {
        if (q == offender || players[q].IsNull())
            continue;
        const i32 other = players[q].GetUserPlayerData().GetBadBehavior().m_eType;
        if (other == ZrBehaviorData::BADBEHA_TYPE_NONE || other != type)
            players[q].NotifyTeamMateOffence(o);
    }
}

void ZrUserSquadData::CheckUnappliedRules() const
{
    if (!g_bCheckUnappliedRules)
        return;
    std::vector<ZrUserPlayer> players;
    GetUserPlayers(players);
    std::vector<size_t> offenders;
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].IsNull() || players[i].GetUserPlayerData().GetBadBehavior().m_eType == 0)
            continue;
        NotifyTeamMatesOfOffence(players, i);
        offenders.push_back(i);
    }
    if (offenders.empty()) {
        for (const ZrUserPlayer& player : players)
            if (!player.IsNull())
                player.NotifyNoOffence();
        return;
    }
    for (size_t i : offenders)
        players[i].NotifyOwnOffence();
}
