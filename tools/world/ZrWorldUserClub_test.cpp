// Generated-world user-club test: one squad of the small world becomes the user's club and is set up for the first
// time; the set-up makes exactly the non-players, user players, issues, person records, relations and formation
// elements it needs, the club's formation becomes the only default, and a later set-up adds nothing.
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrPlayerData.h"
#include "data/ZrRelationData.h"
#include "data/ZrSquadData.h"
#include "data/ZrStatusData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrUserSquadData.h"
#include "season/ZrDivision.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrTestGeneratedWorld.h"
#include "tests/ZrTestProviders.h"

#include <cmath>
#include <map>
#include <set>

namespace
{
using WorldUserClubTest = ZrTestGeneratedWorld;

// Live rows of each table the set-up writes.
std::map<std::string, u32> CountRows()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    return {
        {"Persons", data->GetPersonsTable()->GetLiveRowCount()},
        {"UserPersons", data->GetUserPersonsTable()->GetLiveRowCount()},
        {"Nonplayers", data->GetNonplayersTable()->GetLiveRowCount()},
        {"UserPlayers", data->GetUserPlayersTable()->GetLiveRowCount()},
        {"UserPlayersIssues", data->GetUserPlayersIssuesTable()->GetLiveRowCount()},
        {"Relations", data->GetRelationsTable()->GetLiveRowCount()},
        {"UserPersonsDivisions", data->GetUserPersonsDivisionsTable()->GetLiveRowCount()},
        {"UserSquads", data->GetUserSquadsTable()->GetLiveRowCount()},
        {"UserSquadsGroups", data->GetUserSquadsGroupsTable()->GetLiveRowCount()},
        {"SquadsGroups", data->GetSquadsGroupsTable()->GetLiveRowCount()},
        {"FormationsSettings", data->GetFormationsSettingsTable()->GetLiveRowCount()},
    };
}

std::vector<u32> LiveRows(ZrDataTable* table)
{
    std::vector<u32> rows;
    for (u32 i = 0; i < table->GetRowCount(); ++i)
        if (const u32 record = table->GetRowAt(i).m_uRecord)
            rows.push_back(record);
    return rows;
}
} // namespace

TEST_F(WorldUserClubTest, TheFirstSetUpMakesExactlyTheClubsRows)
{
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    ZrDataDatabase* data = ZrDataDatabase::Instance();

    // Every squad of the small world has at least 18 players whose persons belong to it.
    std::map<u32, u32> sizes;
    for (u32 player : LiveRows(data->GetPlayersTable())) {
        const u32 squad = ZrPlayersDataTable::GetSquad(player).m_uRecord;
        const u32 person = ZrPlayersDataTable::GetPerson(player).m_uRecord;
        ASSERT_NE(person, 0u) << player;
        EXPECT_EQ(ZrPersonsDataTable::GetSquad(person).m_uRecord, squad) << player;
        ++sizes[squad];
    }
    for (u32 squad : LiveRows(data->GetSquadsTable()))
        EXPECT_GE(sizes[squad], 18u) << squad;
    u32 defaults = 0;
    for (u32 formation : LiveRows(data->GetFormationsSettingsTable()))
        defaults += (ZrFormationsSettingsDataTable::GetType(formation) & 2) != 0;
    EXPECT_EQ(defaults, 1u);

    const u32 squadRecord = LiveRows(data->GetSquadsTable()).front();
    const ZrSquadData squad(squadRecord);
    squad.HealAllPlayers();
    const u32 n = sizes[squadRecord];
    u32 clubPersons = 0;
    for (u32 person : LiveRows(data->GetPersonsTable()))
        clubPersons += ZrPersonsDataTable::GetSquad(person).m_uRecord == squadRecord;

    ZrTestProviderScope providers;
    providers.m_pGame->m_iSeasonYear = i32(description.m_uYear);
    providers.m_pGame->m_kDate = ZrDate(description.m_uYear, 7, 1, 10, 0);
    ZrStatusData::SetCurrentDate(ZrDate(description.m_uYear, 7, 1, 10, 0));
    const ZrUserSquadData user = squad.GetUserSquadData();
    ASSERT_FALSE(user.IsNull());
    EXPECT_EQ(squad.GetUserSquadData().GetRecord(), user.GetRecord());
    EXPECT_EQ(user.GetNumUserPlayers(), n);

    const std::map<std::string, u32> before = CountRows();
    user.Setup(true);
    const std::map<std::string, u32> after = CountRows();
    EXPECT_EQ(after.at("Persons"), before.at("Persons") + 7);
    EXPECT_EQ(after.at("Nonplayers"), before.at("Nonplayers") + 7);
    EXPECT_EQ(after.at("UserPersons"), before.at("UserPersons") + 7 + n);
    EXPECT_EQ(after.at("UserPlayers"), before.at("UserPlayers") + n);
    EXPECT_EQ(after.at("UserPlayersIssues"), before.at("UserPlayersIssues") + 3 * n);
    EXPECT_EQ(after.at("Relations"), before.at("Relations") + n * (n - 1));
    EXPECT_EQ(after.at("UserSquads"), before.at("UserSquads"));

    std::set<i32> types;
    for (u32 nonplayer : LiveRows(data->GetNonplayersTable()))
        types.insert(ZrNonplayersDataTable::GetType(nonplayer));
    EXPECT_EQ(types, (std::set<i32>{0, 1, 2, 3, 4, 5, 6}));
    // Each player's user row is linked from his Players row and has its three issues.
    std::map<u32, std::set<i32>> issues;
    for (u32 issue : LiveRows(data->GetUserPlayersIssuesTable()))
        issues[ZrUserPlayersIssuesDataTable::GetPlayer(issue).m_uRecord].insert(
            ZrUserPlayersIssuesDataTable::GetIssueState(issue));
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    ASSERT_EQ(players.size(), n);
    for (const ZrUserPlayerData& player : players) {
        EXPECT_EQ(ZrPlayersDataTable::GetUserPlayer(player.GetPlayerRecord()).m_uRecord, player.GetRecord());
        EXPECT_EQ(issues[player.GetRecord()], (std::set<i32>{0, 1, 2})) << player.GetRecord();
    }
    // Relations are symmetric.
    for (u32 relation : LiveRows(data->GetRelationsTable())) {
        const u32 from = ZrRelationsDataTable::GetPlayerFrom(relation).m_uRecord;
        const u32 to = ZrRelationsDataTable::GetPlayerTo(relation).m_uRecord;
        EXPECT_FLOAT_EQ(ZrRelationsDataTable::GetFriendship(relation),
                        ZrRelationData::FindOrCreate(to, from).GetFriendship());
    }
    u32 elements = 0;
    for (u32 i = 0; i < ZrUserSquadData::FORMATION_ELEMENT_COUNT; ++i) {
        ZrUserPlayerData element;
        user.GetFormationElement(i, &element);
        elements += !element.IsNull();
    }
    EXPECT_EQ(elements, 18u);
    // One general judgement record per club person.
    std::map<u32, u32> general;
    for (u32 record : LiveRows(data->GetUserPersonsDivisionsTable()))
        if (!ZrUserPersonsDivisionsDataTable::GetDivision(record).m_uRecord)
            ++general[ZrUserPersonsDivisionsDataTable::GetUserPersons(record).m_uRecord];
    std::vector<ZrUserPersonData> persons;
    user.GetClubPersons(persons);
    EXPECT_EQ(persons.size(), clubPersons + 7);
    EXPECT_EQ(general.size(), persons.size());
    for (const ZrUserPersonData& person : persons)
        EXPECT_EQ(general[person.GetRecord()], 1u) << person.GetRecord();

    // The club's current formation is now the one default, of type exactly 2.
    std::vector<u32> withBit;
    for (u32 formation : LiveRows(data->GetFormationsSettingsTable()))
        if (ZrFormationsSettingsDataTable::GetType(formation) & 2)
            withBit.push_back(formation);
    ASSERT_EQ(withBit.size(), 1u);
    EXPECT_EQ(withBit[0], squad.GetCurrentFormation().GetRecord());
    EXPECT_EQ(ZrFormationsSettingsDataTable::GetType(withBit[0]), 2);

    // A later set-up adds nothing, and a non-player asked twice is one row.
    user.Setup(false);
    EXPECT_EQ(CountRows(), after);
    EXPECT_EQ(user.GetNonplayer(3).GetRecord(), user.GetNonplayer(3).GetRecord());
    EXPECT_EQ(CountRows(), after);
    EXPECT_EQ(user.GetVolatile()->GetNetwork()->GetModuleCount(), n);
    for (const ZrUserPlayerData& player : players) {
        const f32 leading = ZrUserPlayersDataTable::GetLeading(player.GetRecord());
        EXPECT_TRUE(leading >= 0.0f && leading <= 1.0f) << leading;
    }
}

TEST_F(WorldUserClubTest, TheClubLivesThroughItsFirstLeagueMatch)
{
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    const u32 year = description.m_uYear;
    ZrDataDatabase* data = ZrDataDatabase::Instance();

    // The first league starts its season through its bundled script; its first squad is the user's club.
    u32 leagueRecord = 0;
    for (u32 division : LiveRows(data->GetDivisionsTable()))
        if (!leagueRecord && ZrDivisionsDataTable::GetDivisionType(division) == ZrDivision::TYPE_LEAGUE)
            leagueRecord = division;
    ASSERT_NE(leagueRecord, 0u);
    const ZrDivisionData league(leagueRecord);
    ZrString16 script;
    script.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    ZrPath path(script);
    path.AppendText(ZrDivisionsDataTable::GetScriptName(leagueRecord));
    ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
    division->Init(path, league.GetRow(), false);
    ASSERT_TRUE(ZrSquadGroupData::InitForDivision(league, year));
    ASSERT_TRUE(division->StartSeason(year));
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(league, &squads);
    ASSERT_FALSE(squads.empty());
    const ZrSquadData squad = squads.front();
    squad.HealAllPlayers();

    ZrTestProviderScope providers;
    providers.m_pGame->m_iSeasonYear = i32(year);
    ZrDate first;
    league.GetFirstMatchDate(&first);
    const ZrDate eve(first.GetYear(), first.GetMonth(), first.GetMonthDay(), 0, 0);
    providers.m_pGame->m_kDate = eve;
    ZrStatusData::SetCurrentDate(eve);
    const ZrUserSquadData user = squad.GetUserSquadData();
    user.EnsureDivisionRecords();
    user.Setup(true);
    user.RefreshGroupData();
    user.RefreshPeople();

    u8 day = 0;
    bool home = false;
    ZrDivisionData next;
    ZrDate date;
    ZrDbRowRef match;
    ASSERT_TRUE(user.GetNextMatch(year, &day, &home, &next, &date, &match));
    EXPECT_EQ(next.GetRecord(), leagueRecord);
    user.OnMatchStart(league);
    ZrStatusData::SetCurrentDate(date);
    providers.m_pGame->m_kDate = date;
    // The user's match is played by the match engine; forced through the simulator here.
    ASSERT_TRUE(division->GetMatchSimulator()->SimulateMatch(ZrCalendarMatchData(match.m_uRecord), 0, true));
    ASSERT_TRUE(ZrCalendarMatchData(match.m_uRecord).IsPlayed());
    user.OnMatchEnd(league, 3);

    // The result and the position reached the group data; the people's values stay finite.
    const u8 own = home ? ZrCalendarMatchesDataTable::GetHomeScore(match.m_uRecord)
                        : ZrCalendarMatchesDataTable::GetAwayScore(match.m_uRecord);
    const u8 other = home ? ZrCalendarMatchesDataTable::GetAwayScore(match.m_uRecord)
                          : ZrCalendarMatchesDataTable::GetHomeScore(match.m_uRecord);
    EXPECT_FLOAT_EQ(user.GetSquadGroupData(nullptr).GetValue(ZrUserSquadGroupData::VALUE_POSITION),
                    2.0f - ZrUserPersonData::GoalDifferenceToScore(i32(own) - i32(other)));
    EXPECT_EQ(user.GetSquadGroupData(&league).GetValue(ZrUserSquadGroupData::VALUE_POSITION), 3.0f);
    EXPECT_EQ(user.GetLastLeagueConsecutiveVictories(5), own > other ? 1u : 0u);
    std::vector<ZrUserPersonData> persons;
    user.GetClubPersons(persons);
    for (const ZrUserPersonData& person : persons) {
        const ZrUserPersonState* state = person.GetState();
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(std::isfinite(state->m_fSatisfaction)) << person.GetRecord();
        EXPECT_TRUE(std::isfinite(state->m_afMoodPoint[0]) && std::isfinite(state->m_afMoodPoint[1]))
            << person.GetRecord();
    }
    for (const ZrNonplayerData& nonplayer : {user.GetNonplayer(1), user.GetNonplayer(2), user.GetNonplayer(3)}) {
        const f32 reaction = ZrUserSquadData::GetSupportersReactionToTeam(nonplayer, nonplayer.GetType());
        EXPECT_TRUE(reaction >= 0.0f && reaction <= 1.0f) << reaction;
    }
    user.UpdateTeamDynamics(0.5f);
    EXPECT_TRUE(std::isfinite(user.GetVolatile()->m_fCohesion));
    EXPECT_LE(user.GetLeagueTeamRelativeLevel(), 7u);
}
