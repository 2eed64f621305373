// ZrUserSquadManager_test: the roster and its entities, the mood cycle, the counting queries and the league facts.
#include "club/squad/ZrUserSquadManager.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "app/ZrEntity.h"
#include "app/ZrScreen.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/squad/ZrActivityMoodDirector.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "club/squad/ZrVicesManager.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrUserPlayerData.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPlayersLoadedCounter.h"
#include "tests/ZrSquadTestClub.h"
#include "world/ZrPlayerFactory.h"

namespace
{
using UserSquadManagerTest = ZrSquadTestClub;

// A club level of a screen that runs a stadium match: the match manager on the screen, its first instance bound to
// a set-up and a match activity with both teams, and the level's agent set-up manager.
class SquadLockersTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        m_kScreen = new ZrScreen();
        // The fixture's level has no screen: the same activity and directors move to one that has.
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kLevel = new ZrLevel(m_kScreen.Get());
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPhases.Get()));
        m_kSetups = new ZrAiAgentSetupManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kSetups.Get()));
        m_kMatches = new ZrMatchManager();
        ASSERT_TRUE(m_kScreen->AttachComponent(m_kMatches.Get()));
        m_kSetup = new ZrMatchSetup();
        m_kMatch = new ZrMatchActivity();
        for (u32 side = 0; side < 2; ++side) {
            m_akTeams[side] = new ZrTeamComponent(side);
            ASSERT_TRUE(m_kMatch->AttachComponent(m_akTeams[side].Get()));
        }
        m_kMatches->GetInstance(0)->m_kSetup = m_kSetup;
        m_kMatches->GetInstance(0)->m_kActivity = m_kMatch;
    }
    void TearDown() override
    {
        m_kMatches->GetInstance(0)->m_kActivity = nullptr;
        m_kMatch->DetachAllComponents(false);
        m_kScreen->DetachAllComponents(false);
        ZrSquadTestClub::TearDown();
        m_kLevel = nullptr;
    }
    // The roster's current formation: players 0 to 10 on the pitch, 11 and 12 on the bench.
    void MakeFormation()
    {
        const ZrFormationData formation = AddFormation(1, Places442());
        for (u32 position = 0; position < 13; ++position)
            formation.SetPlayerOfPosition(position, m_kPlayers[position]);
        ZrSquadData(m_uSquad).SetCurrentFormationId(
            u32(ZrFormationsSettingsDataTable::GetFormationId(formation.GetRecord())));
    }

    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrAiAgentSetupManager> m_kSetups;
    ZrRefPtr<ZrMatchManager> m_kMatches;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_akTeams[2];
};
} // namespace

TEST_F(SquadLockersTest, TheUserSideComesInFormationOrderLoadedPlayersMovedTheOthersAsked)
{
    MakeRoster(13, {0, 11});
    ZrUserSquadManager* squad = AttachSquad();
    MakeFormation();
    // The user plays away; the first goalkeeper and the first defender have loaded.
    m_kSetup->GetSide(1).m_kSquad = ZrSquadData(m_uSquad);
    squad->GeneratePlayersEntities(1, 1, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrPlayerBaseEntity* keeper = SquadEntity(0);
    ZrPlayerBaseEntity* defender = SquadEntity(1);
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(defender, nullptr);
    ASSERT_NE(keeper->GetActivity(), nullptr);

    squad->GeneratePlayersEntitiesStadiumLockers(ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    EXPECT_EQ(m_akTeams[1]->GetSlotCount(), 13u);
    EXPECT_EQ(m_akTeams[1]->GetStartingCount(), 11u);
    EXPECT_EQ(m_akTeams[1]->GetBenchId(0), m_kPlayers[11]);
    EXPECT_EQ(m_akTeams[0]->GetSlotCount(), 0u);
    // Loaded players leave their activity and stay active with the director.
    for (ZrPlayerBaseEntity* entity : {keeper, defender}) {
        EXPECT_EQ(entity->GetActivity(), nullptr);
        EXPECT_TRUE(m_kDirector->IsActive(entity));
    }
    // The rest are asked of the set-up manager in slot order: starters 2 to 10, then the bench.
    std::vector<std::pair<u32, u32>> asked;
    for (const ZrAiAgentSetupManager::AgentRequest& request : m_kSetups->GetAgentRequests())
        asked.emplace_back(request.m_uPlayerData, request.m_kSetup.m_uValue);
    std::vector<std::pair<u32, u32>> expected;
    for (u32 i = 2; i <= 10; ++i)
        expected.emplace_back(m_kPlayers[i], ZrLabel8("FieldSetup").m_uValue);
    expected.emplace_back(m_kPlayers[11], ZrLabel8("KeeperSetup").m_uValue);
    expected.emplace_back(m_kPlayers[12], ZrLabel8("FieldSetup").m_uValue);
    EXPECT_EQ(asked, expected);
}

TEST_F(SquadLockersTest, SettingUpTheTeamsGivesTheMatchBothSidesOnceAndTheLockersFindTheUsers)
{
    MakeRoster(13, {0, 11});
    ZrUserSquadManager* squad = AttachSquad();
    MakeFormation();
    // A match activity without teams: setting up the teams attaches them with the sides' line-ups.
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    m_kMatches->GetInstance(0)->m_kActivity = match;
    m_kSetup->GetSide(1).m_kSquad = ZrSquadData(m_uSquad);
    ASSERT_TRUE(m_kSetup->FillSideFromFormation(1));
    ASSERT_TRUE(m_kMatches->SetUpTeams(m_kSetup.Get()));
    ZrTeamComponent* home = ZrTeamComponent::FindInActivity(match.Get(), 0);
    ZrTeamComponent* away = ZrTeamComponent::FindInActivity(match.Get(), 1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->GetSquad().GetRecord(), m_uSquad);
    EXPECT_EQ(away->GetStartingCount(), 11u);
    EXPECT_EQ(away->GetBenchId(0), m_kPlayers[11]);
    EXPECT_EQ(home->GetSlotCount(), 0u);
    // A second set-up keeps the same two components.
    ASSERT_TRUE(m_kMatches->SetUpTeams(m_kSetup.Get()));
    EXPECT_EQ(ZrTeamComponent::FindInActivity(match.Get(), 1), away);
    EXPECT_EQ(match->GetComponents().CountLive(), 2u);
    // The lockers now find the user's side and ask for all thirteen.
    squad->GeneratePlayersEntitiesStadiumLockers(ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    EXPECT_EQ(m_kSetups->GetAgentRequests().size(), 13u);
    m_kMatches->GetInstance(0)->m_kActivity = m_kMatch;
    match->DetachAllComponents(false);
}

TEST_F(SquadLockersTest, WithoutTheUsersSideInTheMatchNothingIsMadeAndOneLineSaysWhy)
{
    MakeRoster(13, {0, 11});
    ZrUserSquadManager* squad = AttachSquad();
    MakeFormation();
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    squad->GeneratePlayersEntitiesStadiumLockers(ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "the stadium match has no team of the user's squad"), 1u);
    // A match without an activity is no stadium match.
    m_kSetup->GetSide(0).m_kSquad = ZrSquadData(m_uSquad);
    m_kMatches->GetInstance(0)->m_kActivity = nullptr;
    squad->GeneratePlayersEntitiesStadiumLockers(ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "no stadium match"), 1u);
    EXPECT_TRUE(m_kSetups->GetAgentRequests().empty());
    EXPECT_EQ(m_akTeams[0]->GetSlotCount(), 0u);
    m_kMatches->GetInstance(0)->m_kActivity = m_kMatch;
}

TEST_F(UserSquadManagerTest, TheRosterIsAnnouncedOnceAfterItsLastPlayer)
{
    MakeRoster(4, {0});
    ZrUserSquadManager* squad = AttachSquad();
    ZrPlayersLoadedCounter counter;
    counter.Subscribe(true);
    squad->GeneratePlayersEntities(1, 2, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(counter.m_uSingles, 3u);
    EXPECT_EQ(counter.m_kSinglesAtEachAll, std::vector<u32>{3u});
    EXPECT_EQ(counter.m_iPriority, 2147483646);
    EXPECT_EQ(ZrPlayerFactory::GetPlayersLoading(), 0);
    // A walk that makes nobody announces nothing.
    squad->GeneratePlayersEntities(0, 0, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(counter.m_kSinglesAtEachAll.size(), 1u);
    EXPECT_EQ(ZrPlayerFactory::GetPlayersLoading(), 0);
    counter.Subscribe(false);
}

TEST_F(UserSquadManagerTest, GeneratingOneGoalkeeperAndNoOtherCreatesExactlyTheFirstGoalkeeper)
{
    MakeRoster(5, {1, 3});
    ZrUserSquadManager* squad = AttachSquad();
    ASSERT_EQ(squad->GetPairs().size(), 5u);
    squad->GeneratePlayersEntities(1, 0, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ASSERT_EQ(squad->GetNumPlayers(), 1u);
    ZrPlayerBaseEntity* keeper = squad->GetPlayerAt(0);
    EXPECT_EQ(keeper->GetDataComponent()->GetPlayerData().GetRecord(), m_kPlayers[1]);
    EXPECT_EQ(squad->FindEntityOfPlayerRecord(m_kPlayers[1]), keeper);
    EXPECT_EQ(squad->FindEntityOfPlayerRecord(m_kPlayers[3]), nullptr);
    EXPECT_EQ(squad->GetPlayerAt(1), nullptr);
    // Every player, in roster order, each paired with its entry.
    squad->GeneratePlayersEntities(5, 5, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(squad->GetNumPlayers(), 6u);
    for (u32 i = 0; i < 5; ++i) {
        ZrPlayerBaseEntity* entity = squad->FindEntityOfPlayer(squad->GetUserPlayers()[i]);
        ASSERT_NE(entity, nullptr) << i;
        EXPECT_EQ(entity->GetDataComponent()->GetPlayerData().GetRecord(), m_kPlayers[i]);
    }
}

TEST_F(UserSquadManagerTest, AnEntityLoadedBeforeTheRosterIsListedButNotPaired)
{
    MakeRoster(3, {});
    ZrRefPtr<ZrUserSquadManager> squad(new ZrUserSquadManager());
    ZrPlayerBaseEntity* early = AddEntity(m_kPlayers[0]);
    squad->OnSinglePlayerLoaded(early);
    squad->SetUserSquad(ZrSquadData(m_uSquad));
    EXPECT_EQ(squad->GetNumPlayers(), 1u);
    EXPECT_EQ(squad->GetPlayerAt(0), early);
    EXPECT_EQ(squad->FindEntityOfPlayer(squad->GetUserPlayers()[0]), nullptr);
    // Loaded after the roster, it is paired.
    squad->OnSinglePlayerLoaded(early);
    EXPECT_EQ(squad->FindEntityOfPlayer(squad->GetUserPlayers()[0]), early);
}

TEST_F(UserSquadManagerTest, AMessageWithoutAPlayerEntityIsLoggedAndIgnored)
{
    MakeRoster(2, {});
    ZrUserSquadManager* squad = AttachSquad();
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameSinglePlayerLoaded, m_kDirector.Get()));
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameSinglePlayerLoaded, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Invalid ZR_GAME_SINGLE_PLAYER_LOADED event"), 2u);
    EXPECT_EQ(squad->GetNumPlayers(), 0u);
}

TEST_F(UserSquadManagerTest, TheMoodCycleUpdatesOnePlayerPerStepAndWithoutPairsOnlyAccumulates)
{
    ZrRefPtr<ZrUserSquadManager> empty(new ZrUserSquadManager());
    for (u32 i = 0; i < 4; ++i)
        empty->AdvanceMoodCycle(0.05f);
    EXPECT_NEAR(empty->GetMoodUpdateTime(), 0.2f, 1e-5f);
    EXPECT_EQ(empty->GetNextMoodUpdateIndex(), 0u);

    MakeRoster(3, {});
    ZrRefPtr<ZrUserSquadManager> squad(new ZrUserSquadManager());
    squad->SetUserSquad(ZrSquadData(m_uSquad));
    // A backlog of three steps drains one step per call.
    squad->AdvanceMoodCycle(0.15f);
    EXPECT_EQ(squad->GetNextMoodUpdateIndex(), 1u);
    EXPECT_NEAR(squad->GetMoodUpdateTime(), 0.1f, 1e-5f);
    squad->AdvanceMoodCycle(0.0f);
    squad->AdvanceMoodCycle(0.0f);
    EXPECT_EQ(squad->GetNextMoodUpdateIndex(), 0u);
    squad->AdvanceMoodCycle(0.01f);
    EXPECT_EQ(squad->GetNextMoodUpdateIndex(), 0u);
}

// A transfer window run while the grounds stand (a simulated match day) releases a sold player: his user data and
// his person's go, his entity stays until the grounds close. Neither the mood cycle nor his entity's data component
// reads his user data again (reading it touched freed state).
TEST_F(UserSquadManagerTest, APlayerWhoLeftTheClubIsNoLongerReadThroughTheRosterOrHisEntity)
{
    MakeRoster(3, {});
    ZrUserSquadManager* squad = AttachSquad();
    squad->GeneratePlayersEntities(0, 1, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrPlayerBaseEntity* first = SquadEntity(0);
    ASSERT_TRUE(first && first->GetDataComponent());
    EXPECT_FALSE(first->GetDataComponent()->GetUserPlayerData().IsNull());
    // The first two leave as a sale releases them.
    for (u32 i = 0; i < 2; ++i) {
        ZrPlayersDataTable::SetUserPlayer(m_kPlayers[i], ZrDbRowRef{0, 0});
        const ZrDbRowRef person = ZrPlayersDataTable::GetPerson(m_kPlayers[i]);
        ZrUserPersonsDataTable::GetBound()->DeleteEqual(ZrUserPersonsDataTable::COLUMN_PERSON, ZrDataKey::Row(person));
    }
    EXPECT_TRUE(first->GetDataComponent()->GetUserPlayerData().IsNull());
    EXPECT_EQ(first->GetDataComponent()->GetUserPlayerRecord(), 0u);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    first->GetDataComponent()->Update(context);
    // A whole cycle over the roster: the two who left are passed over, the third is refreshed.
    for (u32 i = 0; i < 3; ++i)
        squad->AdvanceMoodCycle(g_fSimulationUpdateplayermoodTimestep);
    EXPECT_EQ(squad->GetNextMoodUpdateIndex(), 0u);
    EXPECT_FALSE(ZrPlayerData(m_kPlayers[2]).GetUserPlayerData().IsNull());
}

TEST_F(UserSquadManagerTest, CountingQueriesReadTheBaseVicesAndTheTrainingFlag)
{
    MakeRoster(3, {});
    ZrRefPtr<ZrUserSquadManager> squad(new ZrUserSquadManager());
    squad->SetUserSquad(ZrSquadData(m_uSquad));
    ZrUserPlayersDataTable::SetViceFood(UserPlayer(0), 60.0f);
    ZrUserPlayersDataTable::SetViceEgo(UserPlayer(0), 70.0f);
    ZrUserPlayersDataTable::SetViceSex(UserPlayer(2), 50.0f);
    ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(1), 1);
    EXPECT_EQ(squad->GetNumberAddictionsOverThreshold(50.0f), 3u);
    EXPECT_EQ(squad->GetNumberAddictedPlayersOverThreshold(50.0f), 2u);
    EXPECT_EQ(squad->GetNumberAddictedPlayersOverThreshold(65.0f), 1u);
    EXPECT_EQ(squad->GetNumberTrainedPlayers(), 1u);
    EXPECT_EQ(squad->GetNumberPlayersInMoodRange(3, 3), 3u);
    EXPECT_EQ(squad->GetNumberPlayersInMoodRange(4, 6), 0u);
}

TEST_F(UserSquadManagerTest, NoBuildingActivityForTheViceCountsNoSharedAddiction)
{
    MakeRoster(2, {});
    ZrUserSquadManager* squad = AttachSquad();
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(0), 90.0f);
    EXPECT_EQ(squad->GetMaxAddictedPlayersSharingActivity(Vice_Alcohol, 10.0f), 0u);
    ZrRefPtr<ZrBuildingActivityManager> buildings;
    Attach(buildings);
    EXPECT_EQ(squad->GetMaxAddictedPlayersSharingActivity(Vice_Alcohol, 10.0f), 0u);
}

TEST_F(UserSquadManagerTest, SharedAddictionsAndFreeTimeAreReadFromThePlayersPlanners)
{
    MakeRoster(4, {});
    ZrUserSquadManager* squad = AttachSquad();
    GenerateAll();
    ZrRefPtr<ZrBuildingActivityManager> buildings = AttachBuildings(R"(<GameplaySpecs>
  <Building Name="Clubhouse">
    <Activity Name="WineCellar" IsAvailable="true" IsActive="true" Vice="Vice_Alcohol"/>
    <Activity Name="Bar" IsAvailable="true" IsActive="true" Vice="Vice_Alcohol"/>
    <Activity Name="CardTable" IsAvailable="true" IsActive="true" Vice="Vice_Gambling"/>
  </Building>
</GameplaySpecs>)");
    // Players 0 to 2 drink at 80; 0 and 1 are in the bar, 2 in the cellar, 3 (sober) in the bar too.
    const char* places[] = {"Bar", "Bar", "WineCellar", "Bar"};
    for (u32 i = 0; i < 4; ++i) {
        ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(i), i < 3 ? 80.0f : 0.0f);
        ZrGomap* gomap = SquadEntity(i)->GetGomap();
        ASSERT_NE(gomap, nullptr);
        gomap->SetActivityFlag(ZrLabel8(places[i]), 1);
    }
    EXPECT_EQ(squad->GetMaxAddictedPlayersSharingActivity(Vice_Alcohol, 50.0f), 2u);
    EXPECT_EQ(squad->GetMaxAddictedPlayersSharingActivity(Vice_Alcohol, -100.0f), 3u);
    EXPECT_EQ(squad->GetMaxAddictedPlayersSharingActivity(Vice_Gambling, -100.0f), 0u);
    m_kLevel->DetachComponent(buildings.Get());

    EXPECT_EQ(squad->GetNumberFreeTimePlayers(), 0u);
    SquadEntity(1)->GetGomap()->GetAttributes()->SetAttributeBool(ZrLabel8("HasBeenInAFreeTimeActivityToday"), true);
    SquadEntity(2)->GetGomap()->GetAttributes()->SetAttributeBool(ZrLabel8("HasBeenInAFreeTimeActivityToday"), false);
    SquadEntity(3)->GetGomap()->GetAttributes()->SetAttributeBool(ZrLabel8("HasBeenInAFreeTimeActivityToday"), true);
    EXPECT_EQ(squad->GetNumberFreeTimePlayers(), 2u);
}

TEST_F(UserSquadManagerTest, ANewlyBoughtPlayerGetsOneToastNamingAndSelectingHim)
{
    MakeRoster(3, {});
    ZrUserSquadManager* squad = AttachSquad();
    GenerateAll();
    ZrRefPtr<ZrToastManager> toasts;
    Attach(toasts);
    toasts->InsertDefinition(ZrString16(u"PlayerJustBought"), ZrToast());
    toasts->GetDefinition(ZrString16(u"PlayerJustBought")).m_strText = ZrString16(u"%1 has joined");
    ZrUserPlayersDataTable::SetJustBoughtNotViewed(UserPlayer(1), true);
    squad->GenerateToastsForTransferMarket();
    squad->GenerateToastsForTransferMarket();
    ASSERT_EQ(toasts->m_kLog.size(), 1u);
    const ZrToast& toast = toasts->m_kLog.front();
    EXPECT_TRUE(toast.m_strText == ZrString16(u"%1 has joined").Arg(ZrPlayerData(m_kPlayers[1]).GetDisplayShortName()));
    const auto* select = dynamic_cast<const ZrSelectObjectToastAction*>(toast.m_kAction.Get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->m_pEntity, SquadEntity(1));
    EXPECT_FALSE(ZrUserPlayersDataTable::GetJustBoughtNotViewed(UserPlayer(1)));
    // Two players fill the text in order; a second without a first names nobody and selects nobody.
    toasts->GetDefinition(ZrString16(u"PlayerJustBought")).m_strText = ZrString16(u"%1 and %2");
    RaiseNamedToast(toasts.Get(), ZrString16(u"PlayerJustBought"), SquadEntity(0), SquadEntity(2));
    EXPECT_TRUE(toasts->m_kLog.back().m_strText == ZrString16(u"%1 and %2")
                                                      .Arg(ZrPlayerData(m_kPlayers[0]).GetDisplayShortName())
                                                      .Arg(ZrPlayerData(m_kPlayers[2]).GetDisplayShortName()));
    RaiseNamedToast(toasts.Get(), ZrString16(u"PlayerJustBought"), nullptr, SquadEntity(2));
    EXPECT_TRUE(toasts->m_kLog.back().m_strText == ZrString16(u"%1 and %2"));
    EXPECT_EQ(toasts->m_kLog.back().m_kAction.Get(), nullptr);
    m_kLevel->DetachComponent(toasts.Get());
}

TEST_F(UserSquadManagerTest, LeagueChartFacts)
{
    using Row = ZrUserSquadManager::ChartRow;
    const u32 user = 7;
    struct Case
    {
        std::vector<Row> m_kChart;
        bool m_bMaxScorer;
        bool m_bMinConceder;
    };
    const Case cases[] = {
        {{{3, 20, 5}, {user, 20, 9}, {4, 11, 12}}, true, false},
        {{{3, 21, 5}, {user, 20, 5}}, false, true},
        {{{3, 2, 5}}, false, false},
        // An empty chart: the user's remembered 0 equals the maximum's start, not the minimum's.
        {{}, true, false},
    };
    for (u32 i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ZrUserSquadManager::IsMaxGoalScorer(cases[i].m_kChart, user), cases[i].m_bMaxScorer) << i;
        EXPECT_EQ(ZrUserSquadManager::IsMinGoalConceder(cases[i].m_kChart, user), cases[i].m_bMinConceder) << i;
    }
}

TEST_F(UserSquadManagerTest, AComebackNeedsAWinInNinetyMinutesAfterTrailing)
{
    MakeRoster(2, {});
    const u32 rival = AddSquad(u"Ostmark");
    const u32 theirs = AddSquadPlayer(rival, 900);
    const u32 division = AddDivision();
    const u32 calendar = AddCalendar(division, 2031);
    auto match = [&](u32 home, u32 away, u8 homeScore, u8 awayScore, const std::vector<u32>& scorers) {
        const u32 m = AddMatch(calendar, ZrDate(2031, 8, 10), 1, home, away, homeScore, awayScore);
        u8 minute = 10;
        for (u32 scorer : scorers)
            AddStatistic(m, scorer, scorer == theirs ? rival : m_uSquad, ZrCalendarMatchData::ACTION_GOAL, minute++);
        return ZrCalendarMatchData(m);
    };
    const u32 ours = m_kPlayers[0];
    const ZrCalendarMatchData comeback = match(m_uSquad, rival, 2, 1, {theirs, ours, ours});
    EXPECT_TRUE(ZrUserSquadManager::IsComeback(comeback, m_uSquad, 1));
    EXPECT_TRUE(ZrUserSquadManager::IsComeback(comeback, m_uSquad, 0));
    EXPECT_FALSE(ZrUserSquadManager::IsComeback(comeback, m_uSquad, 2));
    EXPECT_FALSE(ZrUserSquadManager::IsComeback(match(m_uSquad, rival, 2, 1, {ours, theirs, ours}), m_uSquad, 1));
    // Away, the user's side must win away.
    EXPECT_TRUE(ZrUserSquadManager::IsComeback(match(rival, m_uSquad, 1, 2, {theirs, ours, ours}), m_uSquad, 1));
    // The same goals, decided on penalties.
    const ZrCalendarMatchData penalties = match(m_uSquad, rival, 1, 1, {theirs, ours});
    ZrCalendarMatchesDataTable::SetHomePenalty(penalties.GetRecord(), 5);
    ZrCalendarMatchesDataTable::SetAwayPenalty(penalties.GetRecord(), 4);
    EXPECT_EQ(penalties.GetResult(), ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES);
    EXPECT_FALSE(ZrUserSquadManager::IsComeback(penalties, m_uSquad, 1));
}

TEST_F(UserSquadManagerTest, TheEnergyManagerRecoversThePlayersTheSquadManagerHasEntitiesFor)
{
    MakeRoster(3, {});
    ZrUserSquadManager* squad = AttachSquad();
    squad->GeneratePlayersEntities(0, 2, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    // An entity the squad manager does not pair is left alone.
    ZrPlayerBaseEntity* stranger = AddEntity(m_kPlayers[2]);
    ASSERT_NE(stranger, nullptr);
    ZrRefPtr<ZrEnergyManager> energy;
    Attach(energy);
    Deliver(&g_kEventGamePlayersLoaded);
    energy->OnEndOfDayUpdate();
    EXPECT_GT(ZrUserPlayersDataTable::GetEnergy(UserPlayer(0)), 50.0f);
    EXPECT_GT(ZrUserPlayersDataTable::GetEnergy(UserPlayer(1)), 50.0f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetEnergy(UserPlayer(2)), 50.0f);
}

TEST_F(UserSquadManagerTest, ScriptsFindTheSquadsMethodsByName)
{
    struct Row
    {
        const ZrRttiGenericClass* m_pType;
        std::vector<const char*> m_kNames;
    };
    const Row rows[] = {
        {ZrUserSquadManager::GetStaticRtti(),
         {"GeneratePlayersEntities", "GetNumPlayers", "GetPlayerAt", "GetNumberAddictionsOverThreshold",
          "HadMatchComeback", "GetMaxAddictedPlayersSharingActivity"}},
        {ZrVicesManager::GetStaticRtti(),
         {"GetViceValue", "AddClampedTimedIncrement", "AddTimedIncrement", "RemoveTimedIncrement",
          "RemoveAllTimedIncrementsForPlayer", "RemoveAllTimedIncrements", "HasAnyAddiction",
          "RemoveAddictedPlayersFromTraining"}},
        {ZrActivityMoodDirector::GetStaticRtti(), {"AddEntity", "RemoveEntity"}},
        {ZrPersonalityTraitsManager::GetStaticRtti(),
         {"HasTrait", "GetFirstTrait", "GetSecondTrait", "GetThirdTrait", "CheckTraitDiscovery", "SetTraitDiscovered",
          "IsTraitDiscovered"}},
        {ZrTrainingPunishmentsDirector::GetStaticRtti(),
         {"SetViolation", "ClearViolation", "IsGuilty", "SetTimeOfArrival", "GetTimeOfArrival",
          "PerformTimeOfArrivalCheck"}},
    };
    for (const Row& row : rows) {
        i32 previous = -1;
        for (const char* name : row.m_kNames) {
            const i32 index = ZrRttiClass::FindMethodIndex(row.m_pType->m_uMethodCount, row.m_pType->m_pMethods, name);
            EXPECT_GT(index, previous) << name;
            previous = index;
        }
    }
}

TEST_F(UserSquadManagerTest, AStaffEntityTakesTheSquadsStaffRecordOfItsType)
{
    MakeRoster(2, {});
    ZrRefPtr<ZrUserSquadManager> squad(new ZrUserSquadManager());
    ZrRefPtr<ZrEntity> coach(new ZrEntity());
    ZrRefPtr<ZrNonplayerDataComponent> data(new ZrNonplayerDataComponent());
    ASSERT_TRUE(coach->AttachComponent(data.Get()));
    // No squad yet: nothing is bound.
    squad->SetPersonNonPlayerData(1, coach.Get());
    EXPECT_FALSE(data->IsNonplayerDataSet());
    squad->SetUserSquad(ZrSquadData(m_uSquad));
    squad->SetPersonNonPlayerData(99, coach.Get());
    EXPECT_FALSE(data->IsNonplayerDataSet());
    squad->SetPersonNonPlayerData(1, coach.Get());
    ASSERT_TRUE(data->IsNonplayerDataSet());
    EXPECT_EQ(data->GetNonplayerData().GetRecord(), squad->GetUserSquadData().GetNonplayer(1).GetRecord());
    // An entity without the component, or none, is left alone.
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    squad->SetPersonNonPlayerData(1, bare.Get());
    squad->SetPersonNonPlayerData(1, nullptr);
}
