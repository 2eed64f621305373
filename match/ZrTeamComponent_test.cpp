// ZrTeamComponent tests: the ends taken at set-up and swapped at each change, with the possession flag on exactly
// one side and the receiver of the side without it cleared; goals of play and of the shoot-out; the analysis at
// most 25 times a second of fixed steps, over the players in turn, skipped by a side without players; the set-piece
// takers and the queries player code asks: the nearest player, the controller, the lines, the wall, offside against
// the second-last defender, the own goal's visibility, the sweeper, the sliding tackle and the held ball; the side's
// phase of play (defending only in open play without the ball); the executors of the user's commands; the
// tactical evaluations (the rolls, pressing, the support player, the team-mate near a point, the lanes and the close
// supporter).
#include "match/ZrTeamComponent.h"

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "animation/ZrIds.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "engine/main/EnSystem.h"
#include "data/ZrMatchTypes.h"
#include "io/ZrFileSystem.h"
#include "app/ZrLevel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrPlayerSupportRunsComponent.h"
#include "match/ZrGameEvents.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "world/ZrOfficialEntities.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrTestUserClub.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbRowRef.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "scene/ZrModel.h"
#include "data/ZrFormationData.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchSetup.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestPitches.h"
#include "world/ZrEntityTurning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

TEST(TeamComponentTest, TwoChangesOfEndsRestoreTheEndsAndPossessionStaysOnOneSide)
{
    ZrTeamComponent first(0);
    ZrTeamComponent second(1);
    first.SetOpponent(&second);
    second.SetOpponent(&first);
    ZrRefPtr<ZrPlayerEntity> a(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> b(new ZrPlayerEntity());
    first.SetReceiver(a.Get());
    second.SetReceiver(b.Get());
    const ZrVec3 east(52.5f, 0.0f, 0.0f);
    const ZrVec3 west(-52.5f, 0.0f, 0.0f);
    first.SetupEnds(east, west, ZrVec3(1.0f, 0.0f, 0.0f), true);
    second.SetupEnds(west, east, ZrVec3(-1.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(first.IsInPossession());
    EXPECT_FALSE(second.IsInPossession());
    EXPECT_EQ(first.GetReceiver(), a.Get());
    EXPECT_EQ(second.GetReceiver(), nullptr);

    second.SetReceiver(b.Get());
    for (u32 change = 1; change <= 2; ++change) {
        first.SwapEnds();
        second.SwapEnds();
        const bool swapped = change == 1;
        EXPECT_EQ(first.GetSideFlag(), !swapped) << change;
        EXPECT_EQ(second.GetSideFlag(), swapped) << change;
        EXPECT_EQ(first.GetAttackedGoal().m_fX, swapped ? -52.5f : 52.5f) << change;
        EXPECT_EQ(first.GetOwnGoal().m_fX, swapped ? 52.5f : -52.5f) << change;
        EXPECT_EQ(first.GetAttackDirection().m_fX, swapped ? -1.0f : 1.0f) << change;
        EXPECT_EQ(second.GetAttackDirection().m_fX, swapped ? 1.0f : -1.0f) << change;
        EXPECT_NE(first.IsInPossession(), second.IsInPossession()) << change;
        const ZrTeamComponent& without = first.IsInPossession() ? second : first;
        EXPECT_EQ(without.GetReceiver(), nullptr) << change;
        first.SetReceiver(a.Get());
        second.SetReceiver(b.Get());
    }
    EXPECT_TRUE(first.IsInPossession());
}

// The first 11 line-up entries start, the rest sit on the bench: exactly 11 leave the bench empty.
TEST(TeamComponentTest, TheFirstElevenLineUpEntriesStartAndTheRestSitOnTheBench)
{
    for (u32 count : {10u, 11u, 12u, 16u}) {
        ZrMatchSetup::Side side;
        for (u32 i = 0; i < count; ++i) {
            const i32 kind = i32(i < 11 ? i : ZrTeamComponent::ROLE_SUBSTITUTE);
            side.m_vEntries.push_back(ZrMatchLineUpEntry(100 + i, kind, 2, i < 11 ? 1 : 4, 0, 0));
        }
        ZrTeamComponent team(0);
        team.SetSquad(side);
        const u32 starting = count < 11 ? count : 11;
        ASSERT_EQ(team.GetStartingCount(), starting) << count;
        ASSERT_EQ(team.GetBenchCount(), count - starting) << count;
        EXPECT_EQ(team.GetSlotCount(), count);
        for (u32 i = 0; i < starting; ++i)
            EXPECT_EQ(team.GetStartingId(i), 100 + i);
        for (u32 i = 0; i < count - starting; ++i)
            EXPECT_EQ(team.GetBenchId(i), 111 + i);
        EXPECT_EQ(team.GetBenchId(count - starting), 0u) << "beyond the list";
        EXPECT_EQ(team.GetSlotRole(count), ZrTeamComponent::ROLE_SUBSTITUTE);
    }
}

namespace
{
class TeamMatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kMatch = new ZrMatchActivity();
        for (u32 side = 0; side < 2; ++side) {
            m_kTeams[side] = new ZrTeamComponent(side);
            ASSERT_TRUE(m_kMatch->AttachComponent(m_kTeams[side].Get()));
        }
        m_kTeams[0]->SetOpponent(m_kTeams[1].Get());
        m_kTeams[1]->SetOpponent(m_kTeams[0].Get());
    }
    void TearDown() override { m_kMatch->DetachAllComponents(false); }

    // Frames of one second at the rate, counted in analysis ticks of the side.
    u32 TicksInASecond(ZrTeamComponent& team, u32 framesPerSecond)
    {
        const u32 before = team.GetAnalysisTicks();
        m_kContext.SetUpdateTimeDelta(1.0f / f32(framesPerSecond));
        for (u32 frame = 0; frame < framesPerSecond; ++frame)
            team.Update(m_kContext);
        return team.GetAnalysisTicks() - before;
    }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(TeamMatchTest, AShootOutGoalCountsApartAndWinningIgnoresIt)
{
    m_kTeams[0]->ResetMatchCounters();
    m_kMatch->SetMatchState(4);
    m_kMatch->SetMatchState(8);
    m_kTeams[1]->CountGoal();
    EXPECT_EQ(m_kTeams[1]->GetGoals(), 1u);
    EXPECT_TRUE(m_kTeams[1]->IsWinning());
    EXPECT_TRUE(m_kTeams[0]->IsLosing());
    m_kTeams[0]->CountGoal();
    EXPECT_FALSE(m_kTeams[0]->IsLosing());
    for (u32 previous = 37; previous <= 41; ++previous) {
        m_kMatch->SetMatchState(previous);
        m_kMatch->SetMatchState(8);
        m_kTeams[0]->CountGoal();
    }
    EXPECT_EQ(m_kTeams[0]->GetShootOutGoals(), 5u);
    EXPECT_EQ(m_kTeams[0]->GetGoals(), 1u);
    EXPECT_FALSE(m_kTeams[0]->IsWinning());
    EXPECT_FALSE(m_kTeams[1]->IsWinning());
    EXPECT_EQ(m_kMatch->GetTeam(0).m_uShootoutGoals, 5u) << "the match's side record the screens read";
    m_kTeams[0]->ResetMatchCounters();
    EXPECT_EQ(m_kTeams[0]->GetGoals(), 0u);
    EXPECT_EQ(m_kTeams[0]->GetShootOutGoals(), 0u);
}

TEST_F(TeamMatchTest, TheAnalysisRunsAtMostTwentyFiveTimesASecondOverThePlayersInTurn)
{
    ZrTeamComponent& team = *m_kTeams[0];
    for (u32 i = 0; i < 3; ++i)
        m_kMatch->GetTeam(0).m_kPlayers.emplace_back(new ZrPlayerEntity());
    EXPECT_EQ(TicksInASecond(team, 30), 0u) << "the match is not running";
    m_kMatch->SetMatchRunning(true);
    EXPECT_FALSE(team.IsFullCycleDone());
    // A second of frames at each rate; rounding may move one tick across a second's edge. Below the gate's rate
    // the time not yet run piles up (one tick a frame at most), so that rate comes last.
    const struct
    {
        u32 m_uFramesPerSecond;
        u32 m_uTicks;
    } rates[] = {{30, 25}, {60, 25}, {25, 25}, {10, 10}};
    for (const auto& rate : rates) {
        u32 ticks = 0;
        for (u32 second = 0; second < 4; ++second)
            ticks += TicksInASecond(team, rate.m_uFramesPerSecond);
        EXPECT_LE(ticks, rate.m_uTicks * 4 + 1) << rate.m_uFramesPerSecond;
        EXPECT_GE(ticks + 1, rate.m_uTicks * 4) << rate.m_uFramesPerSecond;
    }
    EXPECT_TRUE(team.IsFullCycleDone());
    EXPECT_EQ(team.GetAnalysisIndex(), team.GetAnalysisTicks() % 3) << "the players in turn";
    // The side in possession counts its ticks in a full match.
    m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
    const u32 possession = team.GetPossessionTicks();
    team.RunAnalysisTick();
    EXPECT_EQ(team.GetPossessionTicks(), possession + 1);
    m_kMatch->SetReducedMode(true);
    team.RunAnalysisTick();
    EXPECT_EQ(team.GetPossessionTicks(), possession + 1);
}

TEST_F(TeamMatchTest, ASideWithoutPlayersSkipsItsTick)
{
    m_kMatch->SetMatchRunning(true);
    ASSERT_EQ(m_kTeams[1]->GetPlayerCount(), 0u);
    EXPECT_EQ(TicksInASecond(*m_kTeams[1], 30), 0u);
    EXPECT_EQ(m_kTeams[1]->GetAnalysisIndex(), 0u);
    EXPECT_FALSE(m_kTeams[1]->IsFullCycleDone());
    EXPECT_EQ(m_kTeams[1]->GetPlayer(0), nullptr);
}

TEST_F(TeamMatchTest, OnlyTheSideDefendingInOpenPlayIsInThePhaseThatEarnsCards)
{
    using Team = ZrTeamComponent;
    const struct
    {
        u32 m_uMatchState;
        bool m_bInPossession;
        u32 m_uPhase;
    } rows[] = {
        {0, false, Team::PHASE_NO_PLAY},       {0, true, Team::PHASE_NO_PLAY},
        {4, false, Team::PHASE_DEFENDING},     {4, true, Team::PHASE_ATTACKING},
        {14, false, Team::PHASE_NO_PLAY},      {17, false, Team::PHASE_NO_PLAY},
        {34, false, Team::PHASE_NO_PLAY},      {4, false, Team::PHASE_DEFENDING},
    };
    m_kContext.SetUpdateTimeDelta(0.04f);
    for (const auto& row : rows) {
        m_kMatch->SetMatchState(row.m_uMatchState);
        m_kTeams[0]->SetInPossession(row.m_bInPossession);
        m_kTeams[0]->Update(m_kContext);
        EXPECT_EQ(m_kTeams[0]->GetPhaseValue(), row.m_uPhase) << row.m_uMatchState << " " << row.m_bInPossession;
        EXPECT_EQ(m_kTeams[0]->IsPhaseBelowEight(), row.m_uPhase < 8u) << row.m_uMatchState;
    }
    // A side outside a match plays no phase.
    ZrTeamComponent alone(0);
    alone.SetPhaseValue(Team::PHASE_DEFENDING);
    alone.UpdatePhaseValue();
    EXPECT_EQ(alone.GetPhaseValue(), u32(Team::PHASE_NO_PLAY));
}

namespace
{
// A side of eleven with their lines, roles and sides, all of one free-kick skill (no data: 1.0).
class SetPieceTest : public testing::Test
{
protected:
    struct Place
    {
        u32 m_uRole;
        u32 m_uLine;
        i32 m_iSide;
    };
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_pTeam = m_kMatch->GetTeamComponent(0);
        m_pTeam->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), false);
        const Place places[11] = {{0, 0, 2},  {2, 1, 0},  {4, 1, 2},  {4, 1, 2},  {2, 1, 1}, {8, 2, 0},
                                  {10, 2, 2}, {10, 2, 2}, {8, 2, 1},  {13, 3, 2}, {13, 3, 2}};
        for (u32 i = 0; i < 11; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetRole(places[i].m_uRole);
            player->SetLine(places[i].m_uLine);
            player->GetPositionComponent()->SetPosition(places[i].m_iSide, 0, i, i32(places[i].m_uRole), 0,
                                                        i32(places[i].m_uLine), nullptr);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
        }
    }
    void TearDown() override { m_kMatch->DetachAllComponents(false); }
    ZrPlayerEntity* Player(u32 index) const { return m_pTeam->GetPlayer(index); }
    void SetSide(u32 index, i32 side)
    {
        ZrPlayerPositionComponent* place = Player(index)->GetPositionComponent();
        place->SetPosition(side, 0, index, place->GetPosition(), 0, place->GetLine(), nullptr);
    }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrTeamComponent* m_pTeam = nullptr;
};
} // namespace

TEST_F(SetPieceTest, TheDefaultTakersComeFromLinesRolesSidesAndTheBestFreeKickTaker)
{
    m_pTeam->SelectSetPieceTakers(false);
    EXPECT_FALSE(m_pTeam->AreTakersFromSettings());
    const struct
    {
        ZrTeamComponent::ESetPieceSlot m_eSlot;
        u32 m_uPlayer;
    } expected[] = {
        {ZrTeamComponent::TAKER_KICK_OFF, 10},       {ZrTeamComponent::TAKER_KICK_OFF_PARTNER, 9},
        {ZrTeamComponent::TAKER_RIGHT_DEFENSIVE_THROW_IN, 1}, {ZrTeamComponent::TAKER_RIGHT_ATTACKING_THROW_IN, 1},
        {ZrTeamComponent::TAKER_LEFT_DEFENSIVE_THROW_IN, 4},  {ZrTeamComponent::TAKER_LEFT_ATTACKING_THROW_IN, 4},
        {ZrTeamComponent::TAKER_CENTRAL_FREE_KICK, 4}, {ZrTeamComponent::TAKER_GOALKEEPER_KICKER, 0},
        // Equal skills: the highest index, and the partner a midfielder who is not him.
        {ZrTeamComponent::TAKER_RIGHT_CORNER, 10},   {ZrTeamComponent::TAKER_PENALTY, 10},
        {ZrTeamComponent::TAKER_FREE_KICK_PARTNER, 8},
    };
    for (const auto& e : expected)
        EXPECT_EQ(m_pTeam->GetSetPieceTaker(e.m_eSlot), Player(e.m_uPlayer)) << e.m_eSlot;

    // One attacker: the partner comes from the second pass; no right-sided full-back: the second pass's wide
    // player; no right-sided player at all: the lowest outfield index.
    Player(10)->SetLine(ZrPlayerEntity::LINE_BENCH);
    SetSide(1, 2);
    m_pTeam->SelectSetPieceTakers(true);
    EXPECT_TRUE(m_pTeam->AreTakersFromSettings());
    EXPECT_EQ(m_pTeam->GetKickOffTaker(), Player(9));
    EXPECT_EQ(m_pTeam->GetKickOffReceiver(), Player(8));
    EXPECT_EQ(m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_RIGHT_DEFENSIVE_THROW_IN), Player(5));
    SetSide(5, 2);
    m_pTeam->SelectSetPieceTakers(false);
    EXPECT_EQ(m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_RIGHT_DEFENSIVE_THROW_IN), Player(1));
    m_pTeam->SelectKickOffTakersOnly();
    EXPECT_EQ(m_pTeam->GetKickOffTaker(), Player(9));
    EXPECT_EQ(m_pTeam->GetKickOffReceiver(), Player(10));
}

TEST_F(SetPieceTest, CornersThrowInsAndFreeKicksGoToTheirTakersByPlace)
{
    m_pTeam->SelectSetPieceTakers(false);
    m_pTeam->SetSetPieceTaker(ZrTeamComponent::TAKER_LEFT_CORNER, Player(5));
    m_pTeam->SetSetPieceTaker(ZrTeamComponent::TAKER_LEFT_FREE_KICK, Player(6));
    EXPECT_EQ(m_pTeam->GetCornerTaker(1.0f), Player(10));
    EXPECT_EQ(m_pTeam->GetCornerTaker(0.0f), Player(5)) << "0 is the left";
    m_pTeam->SwapEnds();
    ASSERT_TRUE(m_pTeam->GetSideFlag());
    EXPECT_EQ(m_pTeam->GetCornerTaker(-1.0f), Player(10)) << "negated with the side flag";
    m_pTeam->SwapEnds();
    m_pTeam->SetSetPieceTaker(ZrTeamComponent::TAKER_RIGHT_ATTACKING_THROW_IN, Player(5));
    EXPECT_EQ(m_pTeam->GetThrowInTaker(1.0f, 90.0f), Player(1));
    EXPECT_EQ(m_pTeam->GetThrowInTaker(1.0f, 40.0f), Player(5));
    EXPECT_EQ(m_pTeam->GetThrowInTaker(-1.0f, 40.0f), Player(4));

    // 90 m from the attacked goal: the goalkeeper kicker; 50 m: the defender between the ball and the own goal;
    // near the goal: the left or right taker by the side of the goal.
    EXPECT_EQ(m_pTeam->GetFreeKickTaker(ZrVec3(-37.5f, 0.0f, 0.0f)), Player(0));
    for (u32 i = 1; i <= 4; ++i)
        ASSERT_TRUE(Player(i)->GetPositionComponent() != nullptr);
    ZrPlayerEntity* defender = m_pTeam->GetFreeKickTaker(ZrVec3(2.5f, 0.0f, 0.0f));
    ASSERT_NE(defender, nullptr);
    EXPECT_EQ(defender->GetLine(), 1u);
    EXPECT_EQ(m_pTeam->GetFreeKickTaker(ZrVec3(30.0f, 10.0f, 0.0f)), Player(6)) << "x short of the goal, y above";
    EXPECT_EQ(m_pTeam->GetFreeKickTaker(ZrVec3(30.0f, -10.0f, 0.0f)), Player(10));
}

TEST_F(SetPieceTest, TheShootOutOrderGoesRoundAndSkipsPlayersWhoLeftThePitch)
{
    EXPECT_EQ(m_pTeam->GetShootOutKicker(0), nullptr);
    m_pTeam->PrepareShootOutOrder();
    const std::vector<ZrPlayerEntity*>& order = m_pTeam->GetShootOutOrder();
    ASSERT_EQ(order.size(), 11u);
    EXPECT_EQ(m_pTeam->GetShootOutKicker(2), order[2]);
    EXPECT_EQ(m_pTeam->GetShootOutKicker(11), order[0]) << "past the end from the first again";
    order[0]->SetLine(ZrPlayerEntity::LINE_OFF);
    order[1]->SetLine(ZrPlayerEntity::LINE_BENCH);
    EXPECT_EQ(m_pTeam->GetShootOutKicker(20), order[2]) << "the substituted and sent-off skipped";
    EXPECT_EQ(m_pTeam->GetShootOutKicker(10), order[10]);
}

namespace
{
// The set-piece side of eleven, each player a Players row the user's formation places at his index (position 10
// left without a player).
class SetPieceSettingsTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_pTeam = m_kMatch->GetTeamComponent(0);
        m_pTeam->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), false);
        m_kFormation = AddFormation(1, Places442());
        const u32 roles[11] = {0, 2, 4, 4, 2, 8, 10, 10, 8, 13, 13};
        const u32 lines[11] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
        const i32 sides[11] = {2, 0, 2, 2, 1, 0, 2, 2, 1, 2, 2};
        for (u32 i = 0; i < 11; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetRole(roles[i]);
            player->SetLine(lines[i]);
            player->GetPositionComponent()->SetPosition(sides[i], 0, i, i32(roles[i]), 0, i32(lines[i]), nullptr);
            const u32 record = AddPlayer(500 + i);
            player->SetPlayerRecord(record);
            if (i < 10)
                m_kFormation.SetPlayerOfPosition(i, record);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
        }
        m_pTeam->SetFormation(m_kFormation);
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        m_kMatch = nullptr;
        ZrTestDataWorld::TearDown();
    }
    ZrPlayerEntity* Player(u32 index) const { return m_pTeam->GetPlayer(index); }
    ZrPlayerEntity* Taker(ZrTeamComponent::ESetPieceSlot slot) const { return m_pTeam->GetSetPieceTaker(slot); }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrTeamComponent* m_pTeam = nullptr;
    ZrFormationData m_kFormation;
    // After the set-up's positions, which have no positions manager here.
    u32 m_uMark = 0;
};
} // namespace

TEST_F(SetPieceSettingsTest, TheFormationsChoicesReplaceTheDefaultsOnlyWhenAppliedAndOnlyForPlayersOnThePitch)
{
    // Special roles: 9 penalty, 7 left corner, 1 left free kick, 0 central free kick, 8 right corner.
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(9, 3));
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(7, 7));
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(1, 2));
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(0, 5));
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(8, 10));
    // The central free kick's choice is on the bench now.
    Player(5)->SetLine(ZrPlayerEntity::LINE_BENCH);
    struct Case
    {
        ZrTeamComponent::ESetPieceSlot m_eSlot;
        u32 m_uDefault;
        u32 m_uChosen;
    };
    const Case cases[] = {
        {ZrTeamComponent::TAKER_PENALTY, 10, 3},
        {ZrTeamComponent::TAKER_LEFT_CORNER, 10, 7},
        {ZrTeamComponent::TAKER_LEFT_FREE_KICK, 10, 2},
        // Benched: the default stays.
        {ZrTeamComponent::TAKER_CENTRAL_FREE_KICK, 4, 4},
        // A position without a player: the default stays.
        {ZrTeamComponent::TAKER_RIGHT_CORNER, 10, 10},
        // No choice stored.
        {ZrTeamComponent::TAKER_RIGHT_FREE_KICK, 10, 10},
    };
    m_pTeam->SelectSetPieceTakers(false);
    for (const Case& c : cases)
        EXPECT_EQ(Taker(c.m_eSlot), Player(c.m_uDefault)) << "not applied, slot " << c.m_eSlot;
    m_pTeam->SelectSetPieceTakers(true);
    for (const Case& c : cases)
        EXPECT_EQ(Taker(c.m_eSlot), Player(c.m_uChosen)) << "applied, slot " << c.m_eSlot;
    // The partner is chosen after the choices: a midfielder who is neither free-kick taker.
    ZrPlayerEntity* partner = Taker(ZrTeamComponent::TAKER_FREE_KICK_PARTNER);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetLine(), 2u);
    EXPECT_NE(partner, Player(2));
    // A training match (reduced mode) keeps the defaults.
    m_kMatch->SetReducedMode(true);
    m_pTeam->SelectSetPieceTakers(true);
    EXPECT_EQ(Taker(ZrTeamComponent::TAKER_PENALTY), Player(10));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}

TEST_F(SetPieceTest, TheNearestPlayerTheControllerTheLinesTheTakerAndTheWall)
{
    // Each player on a model of his own, all on a line y = 0 at x = index; the ball at x = 5.5 on the ground.
    std::vector<ZrRefPtr<ZrModel>> models;
    for (u32 i = 0; i < 11; ++i) {
        models.emplace_back(new ZrModel());
        ASSERT_TRUE(Player(i)->SetSceneObject(models.back().Get()));
        Player(i)->SetTranslation(ZrVec3(f32(i), 0.0f, 0.0f));
    }
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ball->SetTranslation(ZrVec3(5.5f, 0.0f, 0.0f));
    m_kMatch->SetBall(ball.Get());

    // Of 5 and 6, equally near, the higher index; excluded or off the pitch, the next nearest.
    EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(6));
    EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), Player(6)), Player(5));
    // The goalkeeper may be the answer.
    EXPECT_EQ(m_pTeam->FindNearestPlayer(ZrVec3(-3.0f, 0.0f, 0.0f), nullptr), Player(0));
    Player(6)->SetLine(ZrPlayerEntity::LINE_BENCH);
    EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(5));
    Player(6)->SetLine(2);
    // A player falling, getting up or protesting never; back on his feet he is the answer again.
    {
        using namespace ZrMatchPlayerStates;
        ZrPlayerTasksComponent* tasks = Player(6)->GetTasksComponent();
        ASSERT_TRUE(tasks);
        for (ETaskState down : {TASK_FALLING, TASK_GETTING_UP, TASK_PROTEST}) {
            tasks->ResetToState(&Task(down), 0.0f, 0.0f);
            EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(5)) << down;
        }
        tasks->ResetToState(&Task(TASK_NULL_TASK), 0.0f, 0.0f);
        EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(6));
        // His task decides, not his animation's falling flag.
        ZrRefPtr<ZrPlayerAnimationComponent> falling(new ZrPlayerAnimationComponent());
        ASSERT_TRUE(Player(6)->AddVisualMode(ZrLabel8("Match"), nullptr, falling.Get(), nullptr));
        Player(6)->SetVisualMode(ZrLabel8("Match"), true);
        falling->SetFalling(true);
        EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(6));
        tasks->ResetToState(&Task(TASK_FALLING), 0.0f, 0.0f);
        EXPECT_EQ(m_pTeam->FindNearestPlayer(ball->GetTranslation(), nullptr), Player(5));
    }

    // The owner controls the ball, whichever side he plays for; a free ball has no controller here.
    EXPECT_EQ(m_pTeam->GetControllingPlayer(), nullptr);
    ZrRefPtr<ZrPlayerEntity> opponent(new ZrPlayerEntity());
    ASSERT_TRUE(opponent->PostCreate());
    ASSERT_TRUE(m_kMatch->AddPlayerToTeam(opponent.Get(), 1));
    EXPECT_TRUE(ball->SetOwnerPlayer(opponent.Get()));
    EXPECT_EQ(m_pTeam->GetControllingPlayer(), opponent.Get());
    EXPECT_FALSE(m_pTeam->IsBallWithTeam());
    EXPECT_TRUE(ball->SetOwnerPlayer(Player(3)));
    EXPECT_TRUE(m_pTeam->IsBallWithTeam());
    ball->SetOwnerPlayer(nullptr);

    // The lines: the goalkeeper and the benched are not counted.
    u8 counts[3] = {9, 9, 9};
    m_pTeam->CountLines(counts[0], counts[1], counts[2]);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 2);
    Player(9)->SetLine(ZrPlayerEntity::LINE_BENCH);
    m_pTeam->CountLines(counts[0], counts[1], counts[2]);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(m_pTeam->GetGoalkeeper(), Player(0));
    EXPECT_EQ(m_pTeam->CountDefenders(), 4u);
    std::vector<ZrPlayerEntity*> onPitch;
    m_pTeam->GetPlayersOnPitch(onPitch);
    EXPECT_EQ(onPitch.size(), 10u);

    // The restart taker: none is available; a benched one is not.
    EXPECT_TRUE(m_pTeam->IsRestartTakerAvailable());
    EXPECT_TRUE(m_pTeam->IsRestartTaker(nullptr));
    m_pTeam->SetRestartTaker(Player(9));
    EXPECT_FALSE(m_pTeam->IsRestartTakerAvailable());
    m_pTeam->SetRestartTaker(Player(8));
    EXPECT_TRUE(m_pTeam->IsRestartTakerAvailable());

    // Ten yards in the direct free kick's states only, strictly within.
    Player(2)->SetTranslation(ZrVec3(5.5f - 9.15f, 0.0f, 0.0f));
    Player(3)->SetTranslation(ZrVec3(5.5f - 9.0f, 0.0f, 0.0f));
    for (u32 state : {15u, 24u, 4u}) {
        m_kMatch->SetMatchState(state);
        EXPECT_FALSE(m_pTeam->IsWithinTenYards(Player(2))) << state;
        EXPECT_EQ(m_pTeam->IsWithinTenYards(Player(3)), state != 4u) << state;
        EXPECT_FALSE(m_pTeam->IsWithinThrowInDistance(Player(3))) << state;
    }
    m_kMatch->SetMatchState(29);
    EXPECT_TRUE(m_pTeam->IsWithinThrowInDistance(Player(3)));

    // The wall takes five; the sixth is refused; clearing sends them back to their default task.
    for (u32 i = 1; i <= 5; ++i)
        EXPECT_TRUE(m_pTeam->AddToWall(Player(i))) << i;
    EXPECT_FALSE(m_pTeam->AddToWall(Player(6)));
    u32 count = 0;
    u32 index = 99;
    EXPECT_TRUE(m_pTeam->FindInWall(Player(4), count, index));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(m_pTeam->FindInWall(Player(6), count, index));
    Player(2)->GetTasksComponent()->ReturnToNullTask();
    m_pTeam->ClearWall();
    EXPECT_FALSE(Player(2)->GetTasksComponent()->IsInFsmState(ZrPlayerTasksComponent::NullTaskState()))
        << "the default task of his line";
    EXPECT_FALSE(m_pTeam->FindInWall(Player(1), count, index));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(m_pTeam->AddToWall(Player(6)));
    m_kMatch->SetBall(nullptr);
    m_kMatch->GetTeam(1).m_kPlayers.clear();
}

namespace
{
// The side of SetPieceTest on the full pitch, attacking towards x = 52.5 (its side flag set), each player on a model
// of his own; the ball; the opponent's second-last defender.
class OffsideTest : public SetPieceTest
{
protected:
    void SetUp() override
    {
        SetPieceTest::SetUp();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        m_pTeam->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        for (u32 i = 0; i < 11; ++i) {
            m_kModels.emplace_back(new ZrModel());
            ASSERT_TRUE(Player(i)->SetSceneObject(m_kModels.back().Get()));
            Player(i)->SetTranslation(ZrVec3(-60.0f, 30.0f, 0.0f));
        }
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kDefender = new ZrPlayerEntity();
        ASSERT_TRUE(m_kDefender->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->GetTeamComponent(1)->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, m_kDefender.Get());
    }
    void TearDown() override
    {
        m_kMatch->SetBall(nullptr);
        SetPieceTest::TearDown();
        ZrPitchUtility::DestroyInstance();
    }
    void Place(f32 ball, f32 defender)
    {
        m_kBall->SetTranslation(ZrVec3(ball, 0.0f, 0.11f));
        m_kDefender->SetTranslation(ZrVec3(defender, 5.0f, 0.0f));
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kDefender;
};
} // namespace

TEST_F(OffsideTest, APositionIsOffsideInTheAttackedHalfNotBehindTheBallAndMoreThanThirtyCentimetresBeyondTheLine)
{
    EXPECT_EQ(m_pTeam->GetAttackGoalLine(), 52.5f);
    EXPECT_EQ(m_pTeam->GetOwnGoalLine(), -52.5f);
    EXPECT_EQ(m_pTeam->GetOffsideDefender(), m_kDefender.Get());
    const struct
    {
        f32 m_fBall, m_fDefender, m_fPoint;
        bool m_bOffside;
    } rows[] = {
        {20.0f, 30.0f, 31.0f, true},   {20.0f, 30.0f, 30.3f, false}, // exactly 0.3 m beyond is not
        {31.0f, 30.0f, 31.0f, true},                                 // exactly level with the ball can be
        {32.0f, 30.0f, 31.0f, false},                                // behind the ball
        {-30.0f, -20.0f, -10.0f, false},                             // in the own half
    };
    for (const auto& row : rows) {
        Place(row.m_fBall, row.m_fDefender);
        EXPECT_EQ(m_pTeam->IsOffsidePosition(ZrVec3(row.m_fPoint, 0.0f, 0.0f)), row.m_bOffside)
            << row.m_fBall << " " << row.m_fDefender << " " << row.m_fPoint;
    }
    // After a throw-in, on the small pitch and without a defender nothing is offside.
    Place(20.0f, 30.0f);
    m_kMatch->SetMatchState(29);
    m_kMatch->SetMatchState(4);
    ASSERT_EQ(m_kMatch->GetPreviousState(), 29u);
    EXPECT_FALSE(m_pTeam->IsOffsidePosition(ZrVec3(31.0f, 0.0f, 0.0f)));
    m_kMatch->SetMatchState(31);
    m_kMatch->SetMatchState(4);
    EXPECT_TRUE(m_pTeam->IsOffsidePosition(ZrVec3(31.0f, 0.0f, 0.0f)));
    m_kMatch->GetTeamComponent(1)->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr);
    EXPECT_FALSE(m_pTeam->IsOffsidePosition(ZrVec3(31.0f, 0.0f, 0.0f)));
    m_kMatch->GetTeamComponent(1)->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, m_kDefender.Get());
    m_kMatch->SetPitchId(ZrLabel8("SmallPitch"));
    EXPECT_FALSE(m_pTeam->IsOffsidePosition(ZrVec3(31.0f, 0.0f, 0.0f)));
}

TEST_F(OffsideTest, TheMarginTheRunsTargetTheClampAndTheScoreMeasureAgainstTheLine)
{
    Place(20.0f, 30.0f);
    f32 margin = 0.0f;
    // -50 in the own half; behind the ball the distance behind it, false; beyond the line how far.
    EXPECT_FALSE(m_pTeam->GetOffsideMargin(ZrVec3(-10.0f, 0.0f, 0.0f), margin));
    EXPECT_EQ(margin, -50.0f);
    EXPECT_FALSE(m_pTeam->GetOffsideMargin(ZrVec3(15.0f, 0.0f, 0.0f), margin));
    EXPECT_EQ(margin, 5.0f);
    EXPECT_TRUE(m_pTeam->GetOffsideMargin(ZrVec3(32.0f, 0.0f, 0.0f), margin));
    EXPECT_EQ(margin, 2.0f);
    EXPECT_FALSE(m_pTeam->GetOffsideMargin(ZrVec3(30.2f, 0.0f, 0.0f), margin));
    EXPECT_NEAR(margin, 0.2f, 1e-5f);

    // The defender 20 m from the runner: a tolerance of 6 instead of the given 0.5.
    Player(9)->SetTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsOffsideTarget(Player(9), ZrVec3(24.5f, 0.0f, 0.0f), 0.5f));
    Player(9)->SetTranslation(ZrVec3(27.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsOffsideTarget(Player(9), ZrVec3(24.5f, 0.0f, 0.0f), 0.5f));
    EXPECT_TRUE(m_pTeam->IsOffsideTarget(Player(9), ZrVec3(29.6f, 0.0f, 0.0f), 0.5f));
    EXPECT_FALSE(m_pTeam->IsOffsideTarget(nullptr, ZrVec3(29.6f, 0.0f, 0.0f), 0.5f));
    // A defender in his own half puts the line on the halfway line.
    Place(-10.0f, -5.0f);
    Player(9)->SetTranslation(ZrVec3(-2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsOffsideTarget(Player(9), ZrVec3(0.2f, 0.0f, 0.0f), -0.5f));
    EXPECT_TRUE(m_pTeam->IsOffsideTarget(Player(9), ZrVec3(0.8f, 0.0f, 0.0f), -0.5f));

    // The clamp: to the line or the ball, whichever is further, less the margin.
    Place(35.0f, 30.0f);
    f32 value = 40.0f;
    EXPECT_TRUE(m_pTeam->ClampToOffsideLine(value, 1.0f));
    EXPECT_EQ(value, 34.0f);
    value = 20.0f;
    EXPECT_FALSE(m_pTeam->ClampToOffsideLine(value, 1.0f));
    EXPECT_EQ(value, 20.0f);
    Place(20.0f, 30.0f);
    value = 40.0f;
    EXPECT_TRUE(m_pTeam->ClampToOffsideLine(value, 1.0f));
    EXPECT_EQ(value, 29.0f);

    // 12.5 m from the goal against the defender's 22.5, 10 m from him.
    m_kDefender->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_pTeam->OffsideScore(ZrVec3(40.0f, 0.0f, 0.0f)), -10.0f - 1.25f);
}

TEST_F(OffsideTest, TheOwnGoalIsOpenFromAboveAndPastPlayersAheadAndTheFirstPlayerNeverBlocks)
{
    const ZrVec3 shot(-30.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(shot));
    // A defender between the shot and the goal blocks it, not from 2.5 m up.
    Player(3)->SetTranslation(ZrVec3(-40.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsOwnGoalOpenFrom(shot));
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(ZrVec3(-30.0f, 0.0f, 2.5f)));
    // Off the angle, ahead of the shot, or benched: open.
    Player(3)->SetTranslation(ZrVec3(-40.0f, 8.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(shot));
    Player(3)->SetTranslation(ZrVec3(-20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(shot));
    Player(3)->SetTranslation(ZrVec3(-40.0f, 0.0f, 0.0f));
    Player(3)->SetLine(ZrPlayerEntity::LINE_BENCH);
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(shot));
    // The player at index 0 (here an outfield line) never blocks.
    Player(0)->SetLine(1);
    Player(0)->SetTranslation(ZrVec3(-40.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFrom(shot));
    Player(1)->SetTranslation(ZrVec3(-40.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsOwnGoalOpenFrom(shot));
    // From the ball without a flight: where it lies.
    m_kBall->SetTranslation(shot);
    EXPECT_FALSE(m_pTeam->IsOwnGoalOpenFromBall());
    m_kBall->SetTranslation(ZrVec3(-30.0f, 0.0f, 3.0f));
    EXPECT_TRUE(m_pTeam->IsOwnGoalOpenFromBall());
}

TEST_F(SetPieceTest, TheSweeperTheSlidingTackleAndTheHeldBallAreReadFromThePlayersOnThePitch)
{
    EXPECT_FALSE(m_pTeam->HasSweeperOnPitch());
    Player(2)->SetRole(ZrMatchTypes::SWEEPER);
    EXPECT_TRUE(m_pTeam->HasSweeperOnPitch());
    EXPECT_TRUE(m_pTeam->HasSweeper());
    Player(2)->SetLine(ZrPlayerEntity::LINE_BENCH);
    EXPECT_FALSE(m_pTeam->HasSweeperOnPitch());
    EXPECT_FALSE(m_pTeam->HasSweeper());

    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(Player(7)->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
    Player(7)->SetVisualMode(ZrLabel8("Match"), true);
    EXPECT_FALSE(m_pTeam->IsAnyPlayerSlidingTackle());
    animation->PlayAnimation(ZrLabel8("SLIDINGTACKLE"), ZrLabel8());
    EXPECT_TRUE(m_pTeam->IsAnyPlayerSlidingTackle());
    for (const char* label : {"ball", "ball_in_hands", "", "head"}) {
        animation->SetObjectLabel(*label ? ZrLabel8(label) : ZrLabel8());
        const bool held = std::string(label) == "ball" || std::string(label) == "ball_in_hands";
        EXPECT_EQ(ZrTeamComponent::IsHoldingBall(Player(7)), held) << label;
    }
    EXPECT_FALSE(ZrTeamComponent::IsHoldingBall(nullptr));
    m_pTeam->SetCounterAttackOrdered(true);
    EXPECT_TRUE(m_pTeam->IsCounterAttackOrdered());
    m_pTeam->ClearCounterAttack();
    EXPECT_FALSE(m_pTeam->IsCounterAttackOrdered());
}

namespace
{
// The side on the full pitch with the game's animation database (running at its "running" speed, reaching up to its
// highest ball pin), each player with his match animation; every player far from the ball unless placed.
class ControlCandidatesTest : public OffsideTest
{
protected:
    void SetUp() override
    {
        OffsideTest::SetUp();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        m_bMadeDatabase = ZrIds::CreateInstance() != nullptr;
        if (!ZrIds::Instance()->AreAnimationsLoaded())
            ZrIds::Instance()->Create();
        ASSERT_TRUE(ZrIds::Instance()->AreAnimationsLoaded());
        for (u32 i = 0; i < 11; ++i) {
            m_kAnimations.emplace_back(new ZrPlayerAnimationComponent());
            ASSERT_TRUE(Player(i)->AddVisualMode(ZrLabel8("Match"), nullptr, m_kAnimations.back().Get(), nullptr));
            Player(i)->SetVisualMode(ZrLabel8("Match"), true);
            Player(i)->SetTranslation(ZrVec3(-40.0f + f32(i), 30.0f, 0.0f));
        }
        m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.11f));
    }
    void TearDown() override
    {
        if (m_bMadeDatabase)
            ZrIds::DestroyInstance();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
        OffsideTest::TearDown();
    }
    std::vector<ZrTeamComponent::ControlCandidate> Candidates() const
    {
        std::vector<ZrTeamComponent::ControlCandidate> out;
        m_pTeam->ComputeControlCandidates(0.0f, out);
        return out;
    }

    ZrPath m_kFolder;
    bool m_bEntered = false;
    bool m_bMadeDatabase = false;
    std::vector<ZrRefPtr<ZrPlayerAnimationComponent>> m_kAnimations;
};
} // namespace

TEST_F(ControlCandidatesTest, TheOwnerHeadsTheListAndABallAtRestGoesToTheNearestWithTheLastToucherCountedMore)
{
    // The owner first with score 0, whoever is nearer.
    Player(4)->SetTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    Player(5)->SetTranslation(ZrVec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(Player(4)));
    std::vector<ZrTeamComponent::ControlCandidate> list = Candidates();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_pPlayer, Player(4));
    EXPECT_EQ(list[0].m_fScore, 0.0f);
    EXPECT_EQ(list[1].m_pPlayer, Player(5));
    // An opponent's ball: no player of the other side enters this list.
    ZrRefPtr<ZrPlayerEntity> opponent(new ZrPlayerEntity());
    ASSERT_TRUE(opponent->PostCreate());
    ASSERT_TRUE(m_kMatch->AddPlayerToTeam(opponent.Get(), 1));
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(opponent.Get()));
    for (const auto& candidate : Candidates())
        EXPECT_NE(candidate.m_pPlayer, opponent.Get());

    // At rest: by squared distance, the last toucher's 1.2 times (4 x 1.2 = 4.8 against 4.41).
    m_kBall->SetOwnerPlayer(nullptr);
    m_kBall->SetLastToucher(Player(5));
    Player(5)->SetTranslation(ZrVec3(0.0f, 2.0f, 0.11f));
    Player(6)->SetTranslation(ZrVec3(0.0f, -2.1f, 0.11f));
    list = Candidates();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].m_pPlayer, Player(6));
    EXPECT_NEAR(list[0].m_fScore, 4.41f, 1e-4f);
    EXPECT_EQ(list[1].m_pPlayer, Player(5));
    EXPECT_NEAR(list[1].m_fScore, 4.8f, 1e-4f);
    EXPECT_NEAR(list[0].m_fTime, 2.1f / 5.0f, 1e-4f) << "at the running speed";
    EXPECT_EQ(list[0].m_kPoint.m_fX, 0.0f);
    // A touched free ball leaves its last toucher out.
    m_kBall->SetTouched(true);
    for (const auto& candidate : Candidates())
        EXPECT_NE(candidate.m_pPlayer, Player(5));
    m_kBall->SetTouched(false);
    ZrVec3 point;
    f32 time = 0.0f;
    ASSERT_TRUE(m_pTeam->GetControlEstimate(Player(6), point, time));
    EXPECT_NEAR(time, m_kMatch->GetActivityTime() + 0.42f, 1e-4f);
    // The kept list is copied only when there is one.
    std::vector<ZrTeamComponent::ControlCandidate> copy(1);
    EXPECT_FALSE(m_pTeam->GetControlCandidates(copy));
    EXPECT_EQ(copy.size(), 1u);
    m_pTeam->SetControlCandidates(list);
    ASSERT_TRUE(m_pTeam->GetControlCandidates(copy));
    EXPECT_EQ(copy.size(), list.size());
}

TEST_F(ControlCandidatesTest, TheInterceptorListIsTheCandidatesByArrivalAndNobodyReactsToABallJustKicked)
{
    Player(5)->SetTranslation(ZrVec3(0.0f, 3.0f, 0.0f));
    Player(6)->SetTranslation(ZrVec3(0.0f, -2.0f, 0.0f));
    std::vector<ZrTeamComponent::Interceptor> list;
    EXPECT_FALSE(m_pTeam->GetInterceptors(list)) << "none before the analysis";
    m_pTeam->RefreshKickedBallReactions();
    ASSERT_TRUE(m_pTeam->GetInterceptors(list));
    std::vector<ZrTeamComponent::ControlCandidate> candidates;
    ASSERT_TRUE(m_pTeam->GetControlCandidates(candidates));
    ASSERT_EQ(list.size(), candidates.size());
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].m_pPlayer, Player(6));
    EXPECT_EQ(list[1].m_pPlayer, Player(5));
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1].m_fTime, list[i].m_fTime) << "earliest first";
    EXPECT_EQ(list[0].m_fSecond, candidates[0].m_fDistanceSquared) << "the squared distance breaks ties";
    // The ball was never kicked long enough ago: nobody is sent for it.
    for (u32 i = 0; i < 11; ++i)
        if (const ZrPlayerTasksComponent* tasks = Player(i)->GetTasksComponent()) {
            EXPECT_FALSE(tasks->IsReactingToKickedBall()) << i;
        }
    // Without a ball the lists are emptied.
    m_kMatch->SetBall(nullptr);
    m_pTeam->RefreshKickedBallReactions();
    EXPECT_FALSE(m_pTeam->GetInterceptors(list));
    m_kMatch->SetBall(m_kBall.Get());
}

TEST_F(ControlCandidatesTest, AFullListKeepsTheFourBestAndAnUninterruptiblePlayerNeverEnters)
{
    // Five at exactly 5 m from the ball: the fifth walked (index 2, the walk goes from the last) is equal to the
    // fourth and stays out.
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    const ZrVec3 places[5] = {ZrVec3(5.0f, 0.0f, 0.0f), ZrVec3(0.0f, 5.0f, 0.0f), ZrVec3(-5.0f, 0.0f, 0.0f),
                              ZrVec3(3.0f, 4.0f, 0.0f), ZrVec3(4.0f, -3.0f, 0.0f)};
    for (u32 i = 0; i < 5; ++i)
        Player(2 + i)->SetTranslation(places[i]);
    std::vector<ZrTeamComponent::ControlCandidate> list = Candidates();
    ASSERT_EQ(list.size(), 4u);
    for (const auto& candidate : list) {
        EXPECT_NE(candidate.m_pPlayer, Player(2));
        EXPECT_EQ(candidate.m_fScore, 25.0f);
    }
    // The nearest of all, in a state that cannot be interrupted: the largest score, never in a full list.
    Player(7)->SetTranslation(ZrVec3(0.5f, 0.0f, 0.0f));
    m_kAnimations[7]->SetStateNotStoppable(true);
    const ZrTeamComponent::ControlCandidate stuck = m_pTeam->EstimateControl(Player(7), *m_kBall, 0.0f, false);
    EXPECT_EQ(stuck.m_fScore, std::numeric_limits<f32>::max());
    EXPECT_FALSE(stuck.m_bReachable);
    for (const auto& candidate : Candidates())
        EXPECT_NE(candidate.m_pPlayer, Player(7));
}

// A lob over the player's head to 3 m at its highest, above the reach height for 2/3 of a second: a goalkeeper
// under it reaches it, an outfield player there does not until it comes down, too late.
TEST_F(ControlCandidatesTest, ALoftedBallAboveTheReachHeightIsReachableOnlyByAGoalkeeper)
{
    const f32 reach = ZrIds::Instance()->GetMaxBallPinZ();
    ASSERT_GT(reach, 1.0f);
    ASSERT_LT(reach, 3.0f);
    std::vector<ZrMotionRecord> flight(61);
    for (u32 k = 0; k < flight.size(); ++k) {
        const f32 t = f32(k) / 30.0f;
        flight[k].m_fTime = t;
        flight[k].m_kPosition = ZrVec3(15.0f * t, 0.0f, 0.11f + 2.9f * std::sin(3.14159265f * t / 2.0f));
        flight[k].m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
    }
    m_kBall->TakeTrajectoryRecords(flight);
    ASSERT_EQ(m_kBall->GetReachableCount(), 61u);
    Player(8)->SetTranslation(ZrVec3(15.0f, 2.0f, 0.0f));
    const ZrTeamComponent::ControlCandidate outfield = m_pTeam->EstimateControl(Player(8), *m_kBall, 0.0f, false);
    EXPECT_FALSE(outfield.m_bReachable);
    const ZrTeamComponent::ControlCandidate keeper = m_pTeam->EstimateControl(Player(8), *m_kBall, 0.0f, true);
    EXPECT_TRUE(keeper.m_bReachable);
    EXPECT_GT(keeper.m_kPoint.m_fZ, reach) << "taken in the air";
    EXPECT_LE(keeper.m_fTime, 1.0f) << "no later than under the highest point";
    EXPECT_LT(keeper.m_fScore, outfield.m_fScore);
    m_kBall->ClearTrajectory();
}

TEST(BallRecordsTest, TheReachableRecordsAreFoundByTimeAndNearestToAPoint)
{
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    std::vector<ZrMotionRecord> records(6);
    const u32 phases[6] = {ZrMotionRecord::PHASE_OUTSIDE,  ZrMotionRecord::PHASE_REACHABLE,
                           ZrMotionRecord::PHASE_TOO_HIGH, ZrMotionRecord::PHASE_REACHABLE,
                           ZrMotionRecord::PHASE_CONTACT,  ZrMotionRecord::PHASE_REACHABLE};
    for (u32 k = 0; k < 6; ++k) {
        records[k].m_fTime = f32(k) * 0.5f;
        records[k].m_kPosition = ZrVec3(f32(k) * 2.0f, 0.0f, 0.11f);
        records[k].m_uPhase = phases[k];
    }
    ball->TakeTrajectoryRecords(records);
    EXPECT_EQ(ball->GetTrajectoryCount(), 6u);
    ASSERT_EQ(ball->GetReachableCount(), 4u) << "phases 1 and 2 only";
    EXPECT_EQ(ball->GetFirstBounceIndex(), 1u) << "the contact is reachable record 2";
    ZrMotionRecord found;
    u32 index = 9;
    const struct
    {
        f32 m_fTime;
        bool m_bFound;
        u32 m_uIndex;
    } times[] = {{0.0f, true, 0}, {0.5f, true, 0}, {0.6f, true, 1}, {1.5f, true, 1}, {2.0f, true, 2},
                 {2.4f, true, 3}, {2.5f, true, 3}, {3.0f, true, 3}};
    for (const auto& row : times) {
        index = 9;
        EXPECT_EQ(ball->FindReachableRecordAtTime(row.m_fTime, found, index), row.m_bFound) << row.m_fTime;
        if (row.m_bFound) {
            EXPECT_EQ(index, row.m_uIndex) << row.m_fTime;
        }
    }
    // Nearest the point on the ground among reachable records 1 to 3 (x 6, 8, 10).
    ASSERT_TRUE(ball->FindClosestReachableRecordInRange(3, ZrVec3(7.4f, 1.0f, 0.0f), 1, found, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(found.m_kPosition.m_fX, 8.0f);
    ASSERT_TRUE(ball->FindClosestReachableRecordInRange(99, ZrVec3(9.5f, 0.0f, 0.0f), 0, found, index));
    EXPECT_EQ(index, 3u);
    ball->ClearTrajectory();
    EXPECT_FALSE(ball->FindClosestReachableRecord(ZrVec3(0.0f, 0.0f, 0.0f), found, index));
    EXPECT_FALSE(ball->FindReachableRecordAtTime(0.0f, found, index));
}

namespace
{
// The side of OffsideTest with an opponent of four players on models of their own, all outfield.
class AnalysisTest : public OffsideTest
{
protected:
    void SetUp() override
    {
        OffsideTest::SetUp();
        for (u32 i = 0; i < 4; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
            player->SetRole(8);
            player->SetLine(2);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 1));
        }
        m_pOpponent = m_kMatch->GetTeamComponent(1);
        m_pOpponent->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrLabel8 id("BigPitch");
        m_fLengthMin = pitches->GetPitchFloatA(id);
        m_fLengthMax = pitches->GetPitchFloatB(id);
        m_fWidthMin = pitches->GetPitchFloatG(id);
        m_fColumn = std::fabs(m_fLengthMax - m_fLengthMin) / 18.0f;
        m_fRow = std::fabs(m_fWidthMin - pitches->GetPitchFloatH(id)) / 9.0f;
    }
    // The centre of a cell.
    ZrVec3 Cell(u32 column, u32 row) const
    {
        return ZrVec3(m_fLengthMin + (f32(column) + 0.5f) * m_fColumn, m_fWidthMin + (f32(row) + 0.5f) * m_fRow, 0.0f);
    }
    ZrPlayerEntity* Opponent(u32 index) const { return m_pOpponent->GetPlayer(index); }

    ZrTeamComponent* m_pOpponent = nullptr;
    f32 m_fLengthMin = 0.0f;
    f32 m_fLengthMax = 0.0f;
    f32 m_fWidthMin = 0.0f;
    f32 m_fColumn = 1.0f;
    f32 m_fRow = 1.0f;
};
} // namespace

TEST_F(AnalysisTest, TheGridCountsOpponentsInTheirCellAndAroundItButNotOnTheFarGoalLine)
{
    ASSERT_GT(m_fLengthMax, m_fLengthMin);
    // Two in one cell, one on the near goal line, one on the far goal line (column 18: outside).
    Opponent(0)->SetTranslation(Cell(5, 4));
    Opponent(1)->SetTranslation(Cell(5, 4));
    Opponent(2)->SetTranslation(ZrVec3(m_fLengthMin, Cell(0, 1).m_fY, 0.0f));
    Opponent(3)->SetTranslation(ZrVec3(m_fLengthMax, Cell(0, 7).m_fY, 0.0f));
    m_pTeam->BuildOccupancyGrid();
    const struct
    {
        u32 m_uColumn, m_uRow;
        i32 m_iValue;
    } cells[] = {
        {5, 4, 22}, {6, 5, 2}, {4, 3, 2}, {7, 4, 0}, {0, 1, 11}, {1, 2, 1}, {17, 7, 0}, {16, 7, 0}, {18, 0, 0},
    };
    for (const auto& c : cells)
        EXPECT_EQ(m_pTeam->GetGridValue(c.m_uColumn, c.m_uRow), c.m_iValue) << c.m_uColumn << "," << c.m_uRow;
    // A bench player is not counted.
    Opponent(0)->SetLine(ZrPlayerEntity::LINE_BENCH);
    m_pTeam->BuildOccupancyGrid();
    EXPECT_EQ(m_pTeam->GetGridValue(5, 4), 11);
}

TEST_F(AnalysisTest, ALineOfFewerThanTwoLeansOnTheMidfieldLineAndTheMidfieldOnTheMeanLength)
{
    // One defender at -40, one midfielder at -10, attackers at 20 and 30; the rest off the pitch.
    const struct
    {
        u32 m_uIndex;
        f32 m_fX;
    } places[] = {{1, -40.0f}, {5, -10.0f}, {9, 20.0f}, {10, 30.0f}};
    for (u32 i = 0; i < 11; ++i)
        Player(i)->SetLine(ZrPlayerEntity::LINE_BENCH);
    for (const auto& p : places) {
        Player(p.m_uIndex)->SetLine(p.m_uIndex == 1 ? 1 : p.m_uIndex == 5 ? 2 : 3);
        Player(p.m_uIndex)->SetTranslation(ZrVec3(p.m_fX, 4.0f, 0.0f));
    }
    m_pTeam->ComputeLineMeans();
    // Mean length 0.0: the single midfielder does not make a line.
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_LENGTH), 0.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_WIDTH), 4.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), 0.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE), -20.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_ATTACK), 25.0f);
    // Without midfielders and defenders both lines are the mean length.
    Player(5)->SetLine(ZrPlayerEntity::LINE_BENCH);
    Player(1)->SetLine(ZrPlayerEntity::LINE_BENCH);
    m_pTeam->ComputeLineMeans();
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), 25.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE), 25.0f);
}

TEST_F(AnalysisTest, TheLineAnalysisFindsTheEndsOfTheShapeTheDeepestDefenderAndTheHoldingMidfielder)
{
    // Everyone in midfield; the centre backs (2, 3) deep, the goalkeeper deepest, a forward (10) most advanced.
    for (u32 i = 0; i < 11; ++i)
        Player(i)->SetTranslation(ZrVec3(0.0f, f32(i) - 5.0f, 0.0f));
    Player(0)->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.0f));
    Player(2)->SetTranslation(ZrVec3(-30.0f, 0.0f, 0.0f));
    Player(3)->SetTranslation(ZrVec3(-35.0f, 0.0f, 0.0f));
    Player(5)->SetTranslation(ZrVec3(-45.0f, 10.0f, 0.0f));
    Player(10)->SetTranslation(ZrVec3(40.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(38.0f, 0.5f, 0.11f));
    // The nearest (3) stands behind the ball as his side attacks.
    for (u32 i = 0; i < 3; ++i)
        Opponent(i)->SetTranslation(ZrVec3(10.0f * f32(i), 20.0f, 0.0f));
    Opponent(3)->SetTranslation(ZrVec3(45.0f, 3.0f, 0.0f));
    m_kMatch->SetMatchState(4);
    m_pTeam->AnalyseLines();
    EXPECT_EQ(m_pTeam->GetActivePlayerCount(), 11u);
    EXPECT_EQ(m_pTeam->GetNearestToBall(), Player(10));
    EXPECT_EQ(m_pTeam->GetMostAdvancedPlayer(), Player(10));
    EXPECT_EQ(m_pTeam->GetSecondLastDefender(), Player(5));
    // Outside a set piece only a centre back; at a corner against (28) any outfield player.
    EXPECT_EQ(m_pTeam->GetDeepestDefender(), Player(3));
    m_kMatch->SetMatchState(28);
    m_pTeam->AnalyseLines();
    EXPECT_EQ(m_pTeam->GetDeepestDefender(), Player(5));
    // The nearest opponent to the ball, trailing it towards his attacked goal (this side's own).
    EXPECT_EQ(m_pTeam->GetNearestOpponent(), Opponent(3));
    EXPECT_EQ(m_pTeam->GetNearestTrailingOpponent(), Opponent(3));

    // Holding midfielders: central midfielders 6 and 7 (role 10), duty 2 makes one, duty 1 never.
    m_kMatch->SetMatchState(4);
    auto duty = [this](u32 index, i32 code) {
        ZrPlayerPositionComponent* place = Player(index)->GetPositionComponent();
        place->SetPosition(place->GetSide(), code, index, place->GetPosition(), 0, place->GetLine(), nullptr);
    };
    duty(6, 1);
    duty(7, 1);
    m_pTeam->AnalyseLines();
    ASSERT_EQ(m_pTeam->GetHoldingMidfielder(), nullptr);
    duty(6, 2);
    Player(6)->SetTranslation(ZrVec3(-5.0f, 0.0f, 0.0f));
    m_pTeam->AnalyseLines();
    ASSERT_EQ(m_pTeam->GetHoldingMidfielder(), Player(6));
    Player(7)->SetTranslation(ZrVec3(-12.5f, 0.0f, 0.0f));
    // 7.5 m deeper is not enough to replace him; 12 m is.
    duty(7, 2);
    m_pTeam->AnalyseLines();
    EXPECT_EQ(m_pTeam->GetHoldingMidfielder(), Player(6));
    Player(7)->SetTranslation(ZrVec3(-17.0f, 0.0f, 0.0f));
    m_pTeam->AnalyseLines();
    EXPECT_EQ(m_pTeam->GetHoldingMidfielder(), Player(7));
}

TEST_F(AnalysisTest, TheCloseLookFillsTheTablesOfOnePlayerAndHisZoneFactor)
{
    // The first player in the box his side attacks.
    for (u32 i = 0; i < 11; ++i)
        Player(i)->SetTranslation(ZrVec3(48.0f - 3.0f * f32(i), 0.0f, 0.0f));
    for (u32 i = 0; i < 4; ++i)
        Opponent(i)->SetTranslation(ZrVec3(48.0f, 4.0f + f32(i), 0.0f));
    m_pTeam->LookAtCurrentPlayer();
    const ZrPlayerPositionComponent* place = Player(0)->GetPositionComponent();
    EXPECT_EQ(place->GetNearestMate(), Player(1));
    EXPECT_FLOAT_EQ(place->GetNearestMateDistance(), 3.0f);
    EXPECT_FLOAT_EQ(place->GetMateDistance(10), 30.0f);
    EXPECT_EQ(place->GetNearestOpponent(), Opponent(0));
    EXPECT_FLOAT_EQ(place->GetNearestOpponentDistance(), 4.0f);
    EXPECT_FLOAT_EQ(m_pTeam->GetZoneFactor(0), 2.5f);
    EXPECT_EQ(m_pTeam->GetZoneFactor(5), 1.0f);
}

TEST_F(SetPieceTest, StoppingAllPlayersStopsTheBenchButNotTheSubstitutedOrSentOff)
{
    Player(8)->SetLine(ZrPlayerEntity::LINE_BENCH);
    Player(9)->SetLine(ZrPlayerEntity::LINE_OFF);
    Player(10)->SetLine(6);
    std::vector<u32> before;
    for (u32 i = 0; i < 11; ++i) {
        Player(i)->GetTasksComponent()->SetPendingOrderIndex(3);
        before.push_back(ZrPlayerEntity::GetPlayerAiComponent(Player(i))->GetStopCount());
    }
    m_pTeam->StopAllPlayers();
    for (u32 i = 0; i < 11; ++i) {
        const bool stopped = i < 9;
        EXPECT_EQ(Player(i)->GetTasksComponent()->GetPendingOrderIndex(), stopped ? -1 : 3) << i;
        EXPECT_EQ(ZrPlayerEntity::GetPlayerAiComponent(Player(i))->GetStopCount(), before[i] + (stopped ? 1 : 0)) << i;
        if (stopped) {
            EXPECT_EQ(Player(i)->GetMode(), ZrPlayerEntity::MODE_MATCH) << i;
        }
    }
}

TEST_F(SetPieceSettingsTest, AFormationSpotIsThePlayersPositionsStoredPlaceAndNoneWithoutAPosition)
{
    // The goalkeeper's place is fixed, an outfield player's is his position's; the eleventh holds none.
    const ZrVec2 keeper = m_kFormation.GetPositionCoordinates(0);
    const ZrVec2 midfielder = m_kFormation.GetPositionCoordinates(5);
    ASSERT_GE(midfielder.m_fX, 0.0f);
    const struct
    {
        u32 m_uPlayer;
        bool m_bFound;
        ZrVec3 m_kSpot;
    } rows[] = {
        {0, true, ZrVec3(keeper.m_fX, keeper.m_fY, 0.0f)},
        {5, true, ZrVec3(midfielder.m_fX, midfielder.m_fY, 0.0f)},
        {10, false, ZrVec3(7.0f, 8.0f, 9.0f)},
    };
    for (const auto& row : rows) {
        ZrVec3 spot(7.0f, 8.0f, 9.0f);
        EXPECT_EQ(m_pTeam->GetFormationSpot(Player(row.m_uPlayer), spot), row.m_bFound) << row.m_uPlayer;
        EXPECT_EQ(spot.m_fX, row.m_kSpot.m_fX) << row.m_uPlayer;
        EXPECT_EQ(spot.m_fY, row.m_kSpot.m_fY) << row.m_uPlayer;
        EXPECT_EQ(spot.m_fZ, row.m_kSpot.m_fZ) << row.m_uPlayer;
    }
    ZrVec3 untouched(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(m_pTeam->GetFormationSpot(nullptr, untouched));
    EXPECT_EQ(untouched.m_fX, 1.0f);
    // Before any line analysis the count is 0.
    EXPECT_TRUE(m_pTeam->HasFewerThanEightPlayers());
}

TEST_F(SetPieceSettingsTest, TheBreakRecoversEnergyByNaturalFitnessAndTheMatchEndOnlyForTheUsersSide)
{
    for (u32 i = 0; i < 11; ++i) {
        const ZrPlayerData player(Player(i)->GetPlayerRecord());
        // The user's row holds the energy.
        player.GetUserPlayerData();
        Player(i)->GetDataComponent()->SetPlayerData(player);
        Player(i)->GetDataComponent()->SetSkillValue(3, 0.5f);
    }
    ASSERT_FLOAT_EQ(Player(0)->GetAttributeValue(3), 0.5f);
    ZrPlayerDataComponent* data = Player(0)->GetDataComponent();
    ZrPlayerDataComponent* bench = Player(10)->GetDataComponent();
    Player(10)->SetLine(ZrPlayerEntity::LINE_BENCH);
    data->SetEnergy(50.0f);
    bench->SetEnergy(95.0f);
    m_pTeam->RecoverEnergyAtBreak();
    EXPECT_FLOAT_EQ(data->GetEnergy(), 60.0f);
    EXPECT_FLOAT_EQ(bench->GetEnergy(), 100.0f) << "whatever the line, never above 100";
    // Automatic takers: nothing at the end; the user's: 50.
    m_pTeam->SetTakersFromSettings(false);
    data->SetEnergy(20.0f);
    m_pTeam->RecoverEnergyAtMatchEnd();
    EXPECT_FLOAT_EQ(data->GetEnergy(), 20.0f);
    m_pTeam->SetTakersFromSettings(true);
    m_pTeam->RecoverEnergyAtMatchEnd();
    EXPECT_FLOAT_EQ(data->GetEnergy(), 70.0f);
    // Play spends energy on the pitch only.
    bench->SetEnergy(80.0f);
    m_pTeam->UpdatePlayersEnergy(45.0f, true);
    EXPECT_LT(data->GetEnergy(), 70.0f);
    EXPECT_FLOAT_EQ(bench->GetEnergy(), 80.0f);
    // A line-up index beyond the bench names nobody.
    m_pTeam->ApplyLineUpAttitudeFact(40);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}

TEST_F(SetPieceSettingsTest, TheTacticValuesComeFromTheFormationOnTheBigPitchOnly)
{
    const u32 row = m_kFormation.GetRecord();
    ZrFormationsSettingsDataTable::SetPressingType(row, 2);
    ZrFormationsSettingsDataTable::SetMentalityType(row, 4);
    m_kFormation.SetPassingType(1);
    m_kFormation.SetTacklingType(3);
    const struct
    {
        i8 m_iZone;
        f32 m_fShare;
    } zones[] = {{1, 33.3f}, {3, 33.3f}, {2, 50.0f}, {5, 50.0f}, {7, 50.0f}, {4, 66.7f}, {0, 66.7f}};
    for (const auto& z : zones) {
        m_kFormation.SetAttackingZone(z.m_iZone);
        i32 integer = 9;
        f32 share = 0.0f;
        EXPECT_EQ(m_pTeam->GetTacticValue(6, integer, share), z.m_iZone);
        EXPECT_FLOAT_EQ(share, z.m_fShare) << int(z.m_iZone);
        EXPECT_EQ(integer, 9);
    }
    i32 integer = 0;
    f32 share = 0.0f;
    EXPECT_EQ(m_pTeam->GetTacticValue(0, integer, share), 2);
    EXPECT_EQ(m_pTeam->GetTacticValue(3, integer, share), 1);
    EXPECT_EQ(m_pTeam->GetTacticValue(4, integer, share), 3);
    EXPECT_EQ(m_pTeam->GetTacticValue(5, integer, share), 4);
    // A small pitch: 0 for every kind, nothing written.
    m_kMatch->SetPitchId(ZrLabel8("TrainingPitch"));
    for (u32 kind : {0u, 3u, 4u, 5u, 6u}) {
        share = -1.0f;
        EXPECT_EQ(m_pTeam->GetTacticValue(kind, integer, share), 0) << kind;
        EXPECT_EQ(share, -1.0f);
    }
}

TEST_F(SetPieceTest, TheKickOffTakersAreAvailableWhileOnThePitchAndTheFreeKickPartnerOnlyAtDirectFreeKicks)
{
    m_pTeam->SelectSetPieceTakers(false);
    EXPECT_TRUE(m_pTeam->AreKickOffTakersAvailable());
    m_pTeam->GetKickOffReceiver()->SetLine(ZrPlayerEntity::LINE_OFF);
    EXPECT_FALSE(m_pTeam->AreKickOffTakersAvailable());
    m_pTeam->SetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF_PARTNER, nullptr);
    EXPECT_TRUE(m_pTeam->AreKickOffTakersAvailable()) << "an empty slot";
    ZrPlayerEntity* partner = m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_FREE_KICK_PARTNER);
    ASSERT_NE(partner, nullptr);
    EXPECT_FALSE(m_pTeam->IsFreeKickPartner(partner));
    m_kMatch->SetMatchState(15);
    EXPECT_TRUE(m_pTeam->IsFreeKickPartner(partner));
    EXPECT_FALSE(m_pTeam->IsFreeKickPartner(Player(0)));
}

TEST_F(SetPieceTest, NobodyOfTheShootOutOrderOnThePitchAnswersNone)
{
    m_pTeam->PrepareShootOutOrder();
    for (u32 i = 0; i < 11; ++i)
        Player(i)->SetLine(i % 2 ? ZrPlayerEntity::LINE_OFF : 6);
    for (u32 round : {0u, 5u, 40u})
        EXPECT_EQ(m_pTeam->GetShootOutKicker(round), nullptr) << round;
}

namespace
{
using Order = ZrPlayerTasksComponent::Order;
const char* const FOR_RECEIVERS = "ZR_GAME_MATCH_COMMANDS_ATTACKING_OPTIONS_FOR_RECEIVERS";

class TeamCommandTest : public SetPieceTest
{
protected:
    void SetUp() override
    {
        SetPieceTest::SetUp();
        for (u32 i = 0; i < 11; ++i) {
            m_akModels.emplace_back(new ZrModel());
            ASSERT_TRUE(Player(i)->SetSceneObject(m_akModels.back().Get()));
            Player(i)->SetTranslation(ZrVec3(f32(i), 0.0f, 0.0f));
        }
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kOpponent = new ZrPlayerEntity();
        ASSERT_TRUE(m_kOpponent->PostCreate());
        m_akModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kOpponent->SetSceneObject(m_akModels.back().Get()));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(m_kOpponent.Get(), 1));
    }
    void TearDown() override
    {
        ZrSettings::SetBool(FOR_RECEIVERS, ZrSettings::RIGHTS_CONFIG, false);
        SetPieceTest::TearDown();
    }
    ZrPlayerTasksComponent& Tasks(ZrPlayerEntity* player) const { return *player->GetTasksComponent(); }
    ZrPlayerTasksComponent::EOrder Last(ZrPlayerEntity* player) const { return Tasks(player).GetLastOrder().m_eKind; }
    u32 Count(ZrPlayerEntity* player) const { return Tasks(player).GetOrderCount(); }

    std::vector<ZrRefPtr<ZrModel>> m_akModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kOpponent;
};
} // namespace

TEST_F(TeamCommandTest, TheBallCommandsGoToTheOwnerElseToTheCommandedPlayerOnlyInABallTask)
{
    using namespace ZrMatchPlayerStates;
    // The owner of either side shoots, whoever was commanded.
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(Player(9)));
    m_pTeam->Shoot(Player(5));
    EXPECT_EQ(Last(Player(9)), ZrPlayerTasksComponent::ORDER_SHOOT);
    EXPECT_EQ(Count(Player(5)), 0u);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_kOpponent.Get()));
    m_pTeam->HoldUpBall(Player(5));
    EXPECT_EQ(Last(m_kOpponent.Get()), ZrPlayerTasksComponent::ORDER_HOLD_UP_BALL);

    // A free ball: the commanded player only in one of the six ball tasks.
    m_kBall->SetOwnerPlayer(nullptr);
    m_pTeam->Shoot(Player(5));
    EXPECT_EQ(Count(Player(5)), 0u);
    const ETaskState ballTasks[] = {TASK_RUN_TO_THE_BALL,  TASK_QUICK_PASS_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                                    TASK_RECEIVE_THE_BALL, TASK_CLEAR,               TASK_SHOOT};
    u32 given = 0;
    for (ETaskState state : ballTasks) {
        Tasks(Player(5)).EnterState(&Task(state), 0.0f);
        m_pTeam->Shoot(Player(5));
        EXPECT_EQ(Count(Player(5)), ++given) << state;
    }
    Tasks(Player(5)).EnterState(&Task(TASK_ATTACK), 0.0f);
    m_pTeam->AttackGoal(Player(5));
    EXPECT_EQ(Count(Player(5)), given);

    // The receiver controls a free ball only while he goes for it, and then carries the command out.
    m_pTeam->SetReceiver(Player(8));
    Tasks(Player(8)).EnterState(&Task(TASK_ATTACK), 0.0f);
    EXPECT_EQ(m_pTeam->GetControllingPlayer(), nullptr);
    Tasks(Player(8)).EnterState(&Task(TASK_PASS_THE_BALL), 0.0f);
    EXPECT_EQ(m_pTeam->GetControllingPlayer(), Player(8));
    m_pTeam->AttackGoal(Player(5));
    EXPECT_EQ(Last(Player(8)), ZrPlayerTasksComponent::ORDER_ATTACK_GOAL);
    EXPECT_EQ(Count(Player(5)), given);
    m_pTeam->SetReceiver(nullptr);

    // A pass to a player or, without one, to the point; the arrow's point.
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(Player(9)));
    m_pTeam->Pass(Player(5), Player(2), ZrVec3(1.0f, 2.0f, 0.0f));
    Order pass = Tasks(Player(9)).GetLastOrder();
    EXPECT_EQ(pass.m_eKind, ZrPlayerTasksComponent::ORDER_PASS);
    EXPECT_EQ(pass.m_pTarget, Player(2));
    EXPECT_FALSE(pass.m_bFlag);
    m_pTeam->Pass(Player(5), nullptr, ZrVec3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(Tasks(Player(9)).GetLastOrder().m_bFlag);
    m_pTeam->ShootArrow(Player(5), ZrVec3(50.0f, 1.0f, 0.0f));
    EXPECT_EQ(Tasks(Player(9)).GetLastOrder().m_kPoint.m_fX, 50.0f);

    // Without a ball nothing happens.
    m_kMatch->SetBall(nullptr);
    const u32 before = Count(Player(9));
    m_pTeam->Shoot(Player(5));
    m_pTeam->Clear(Player(5));
    m_pTeam->Tackle(Player(5));
    m_pTeam->SetPiecePass(Player(2), ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Count(Player(9)), before);
    EXPECT_EQ(Count(Player(5)), given);
}

TEST_F(TeamCommandTest, WithTheReceiversOptionTheCommandedPlayerCarriesTheBallCommandsOut)
{
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(Player(9)));
    ASSERT_TRUE(ZrSettings::SetBool(FOR_RECEIVERS, ZrSettings::RIGHTS_CONFIG, true));
    m_pTeam->Pass(Player(5), Player(2), ZrVec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Last(Player(5)), ZrPlayerTasksComponent::ORDER_PASS);
    EXPECT_EQ(Count(Player(9)), 0u);
    // The call for the ball: the caller's own pass to himself.
    m_pTeam->CallBall(Player(4), ZrVec3(4.0f, 1.0f, 0.0f));
    EXPECT_EQ(Tasks(Player(4)).GetLastOrder().m_pTarget, Player(4));
    m_pTeam->Shoot(nullptr);
    EXPECT_EQ(Count(Player(9)), 0u);
    // Clear stays the owner's.
    m_pTeam->Clear(Player(5));
    EXPECT_EQ(Last(Player(9)), ZrPlayerTasksComponent::ORDER_CLEAR);

    ASSERT_TRUE(ZrSettings::SetBool(FOR_RECEIVERS, ZrSettings::RIGHTS_CONFIG, false));
    m_pTeam->CallBall(Player(4), ZrVec3(4.0f, 1.0f, 0.0f));
    const Order call = Tasks(Player(9)).GetLastOrder();
    EXPECT_EQ(call.m_eKind, ZrPlayerTasksComponent::ORDER_PASS);
    EXPECT_EQ(call.m_pTarget, Player(4));
    EXPECT_FALSE(call.m_bFlag);
    // The set piece goes to the restart taker; none without one.
    m_pTeam->SetPiecePass(Player(2), ZrVec3(0.0f, 0.0f, 0.0f));
    m_pTeam->SetRestartTaker(Player(8));
    m_pTeam->SetPiecePass(nullptr, ZrVec3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(Last(Player(8)), ZrPlayerTasksComponent::ORDER_SET_PIECE_PASS);
    EXPECT_TRUE(Tasks(Player(8)).GetLastOrder().m_bFlag);
    EXPECT_EQ(Count(Player(8)), 1u);
}

TEST_F(TeamCommandTest, ThePlayersOwnCommandsKeepTheirConditions)
{
    // A run is offside-free; the tackle needs a controlling player, the rush an owner.
    m_pTeam->Run(Player(6), ZrVec3(20.0f, 5.0f, 0.0f));
    EXPECT_TRUE(Tasks(Player(6)).GetLastOrder().m_bFlag);
    m_pTeam->Tackle(Player(3));
    m_pTeam->RushOpponentWithBall(Player(0));
    EXPECT_EQ(Count(Player(3)), 0u);
    EXPECT_EQ(Count(Player(0)), 0u);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_kOpponent.Get()));
    m_pTeam->Tackle(Player(3));
    m_pTeam->RushOpponentWithBall(Player(0));
    EXPECT_EQ(Last(Player(3)), ZrPlayerTasksComponent::ORDER_TACKLE);
    EXPECT_EQ(Last(Player(0)), ZrPlayerTasksComponent::ORDER_RUSH_BALL_CARRIER);

    // Marking: a team mate never, an opponent yes.
    m_pTeam->Mark(Player(2), Player(9));
    m_pTeam->Mark(Player(2), nullptr);
    EXPECT_EQ(Count(Player(2)), 0u);
    m_pTeam->Mark(Player(2), m_kOpponent.Get());
    EXPECT_EQ(Tasks(Player(2)).GetLastOrder().m_pTarget, m_kOpponent.Get());

    // Warming up and sitting down only on the bench.
    m_pTeam->SubWarmUp(Player(7));
    m_pTeam->SubSitDown(Player(7));
    EXPECT_EQ(Count(Player(7)), 0u);
    Player(7)->SetLine(ZrPlayerEntity::LINE_BENCH);
    m_pTeam->SubWarmUp(Player(7));
    EXPECT_EQ(Last(Player(7)), ZrPlayerTasksComponent::ORDER_WARM_UP);
    m_pTeam->SubSitDown(Player(7));
    EXPECT_EQ(Last(Player(7)), ZrPlayerTasksComponent::ORDER_SIT_DOWN);

    // Keep possession only with the flag (the bench left out); the trap steps every defender up.
    m_pTeam->SetInPossession(false);
    m_pTeam->KeepPossession();
    EXPECT_EQ(Count(Player(9)), 0u);
    m_pTeam->SetInPossession(true);
    m_pTeam->KeepPossession();
    EXPECT_EQ(Last(Player(9)), ZrPlayerTasksComponent::ORDER_KEEP_POSSESSION);
    EXPECT_EQ(Last(Player(0)), ZrPlayerTasksComponent::ORDER_KEEP_POSSESSION);
    EXPECT_EQ(Last(Player(7)), ZrPlayerTasksComponent::ORDER_SIT_DOWN);
    m_pTeam->PlayOffsideTrap();
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_EQ(Last(Player(i)) == ZrPlayerTasksComponent::ORDER_OFFSIDE_TRAP, i >= 1 && i <= 4) << i;
    }
}

TEST_F(TeamCommandTest, ACounterAttackSendsCentralMidfieldersHalfwayAndTheOthersToTheSecondLastDefender)
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = 0; i < 11; ++i)
        Tasks(Player(i)).EnterState(&Task(TASK_ATTACK), 0.0f);
    Tasks(Player(9)).EnterState(&Task(TASK_FAKE_RUN), 0.0f);
    Tasks(Player(10)).EnterState(&Task(TASK_MARKING), 0.0f);
    m_pTeam->SetLineResult(ZrTeamComponent::LINE_HOLDING_MIDFIELDER, Player(6));

    // Without the opponent's second-last defender nobody moves, yet the flag is set.
    m_pTeam->OrderCounterAttack();
    EXPECT_TRUE(m_pTeam->IsCounterAttackOrdered());
    EXPECT_EQ(Count(Player(7)), 0u);

    // Central midfielder 7 stands at x = 7, the defender 30 m ahead at 37.
    m_pTeam->ClearCounterAttack();
    m_kOpponent->SetTranslation(ZrVec3(37.0f, 3.0f, 0.0f));
    m_kMatch->GetTeamComponent(1)->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, m_kOpponent.Get());
    m_pTeam->CounterAttack(true);
    EXPECT_TRUE(m_pTeam->IsCounterAttackOrdered());
    const Order central = Tasks(Player(7)).GetLastOrder();
    EXPECT_EQ(central.m_eKind, ZrPlayerTasksComponent::ORDER_RUN);
    EXPECT_FLOAT_EQ(central.m_kPoint.m_fX, 22.0f);
    EXPECT_EQ(central.m_kPoint.m_fY, 0.0f);
    EXPECT_TRUE(central.m_bFlag);
    // Wide midfielder 5 and the forward in a fake run go to the defender's x; the holding midfielder, the marking
    // forward, defenders and the goalkeeper stay.
    EXPECT_FLOAT_EQ(Tasks(Player(5)).GetLastOrder().m_kPoint.m_fX, 37.0f);
    EXPECT_FLOAT_EQ(Tasks(Player(9)).GetLastOrder().m_kPoint.m_fX, 37.0f);
    for (u32 i : {0u, 1u, 4u, 6u, 10u}) {
        EXPECT_EQ(Count(Player(i)), 0u) << i;
    }
    // Decisions' counter-attack keeps the runs onside (the first order made his run current: he attacks again).
    Tasks(Player(8)).EnterState(&Task(TASK_ATTACK), 0.0f);
    m_pTeam->OrderCounterAttack();
    EXPECT_FALSE(Tasks(Player(8)).GetLastOrder().m_bFlag);
}

TEST_F(SetPieceSettingsTest, PressingIsAllowedByTheFormationsTacticAndTheBallsDistanceFromTheOwnGoalLine)
{
    ZrTestXmlDocumentsScope documents;
    ASSERT_TRUE(ZrTestLoadBundledPitches(documents));
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    m_kMatch->SetBall(ball.Get());
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 id("BigPitch");
    const f32 length = std::fabs(pitches->GetPitchFloatB(id) - pitches->GetPitchFloatA(id));
    const f32 own = m_pTeam->GetOwnGoalLine();
    const u32 row = m_kFormation.GetRecord();
    // Zone 4 gives the percentage 66.7: pressing while the ball is within a third of the length of the own line.
    m_kFormation.SetAttackingZone(4);
    m_pTeam->SetFormation(m_kFormation);
    const struct
    {
        i8 m_iTactic;
        f32 m_fShare;
        bool m_bAllowed;
    } cases[] = {{1, 0.30f, true}, {1, 0.34f, false}, {2, 0.90f, true}, {0, 0.05f, false}};
    for (const auto& c : cases) {
        ZrFormationsSettingsDataTable::SetPressingType(row, c.m_iTactic);
        ball->SetTranslation(ZrVec3(own + c.m_fShare * length, 0.0f, 0.11f));
        EXPECT_EQ(m_pTeam->IsPressingAllowed(), c.m_bAllowed) << int(c.m_iTactic) << " at " << c.m_fShare;
    }
    // A small pitch reads no tactic: never.
    ZrFormationsSettingsDataTable::SetPressingType(row, 2);
    m_kMatch->SetPitchId(ZrLabel8("TrainingPitch"));
    EXPECT_FALSE(m_pTeam->IsPressingAllowed());
    m_kMatch->SetBall(nullptr);
    ZrPitchUtility::DestroyInstance();
}

namespace
{
// Team 0 attacks +x on the big pitch; every player of both sides waits far from play until a case places him.
class TacticalEvaluationTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        for (u32 i = 0; i < m_pOpponent->GetPlayerCount(); ++i)
            Opponent(i)->SetTranslation(ZrVec3(-60.0f, -30.0f, 0.0f));
        m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.11f));
    }
    u32 Zone(const ZrVec3& point) const
    {
        return ZrPitchUtility::Instance()->GetPitchZone(ZrLabel8("BigPitch"), true, point);
    }
};
} // namespace

TEST_F(TacticalEvaluationTest, TheRollsSucceedBelowTheAttributeTimesTheFactor)
{
    ZrPlayerTasksComponent* tasks = Player(5)->GetTasksComponent();
    ASSERT_NE(tasks, nullptr);
    tasks->Reset();
    std::vector<i32> draws;
    for (u32 i = 0; i < 200; ++i)
        draws.push_back(tasks->RandomPercent());
    tasks->Reset();
    // Without player data every attribute is 100: a factor 0.5 passes the draws 0 to 49 and fails 50 to 99.
    bool seenPass = false;
    bool seenFail = false;
    for (u32 i = 0; i < 100; ++i) {
        const bool pass = ZrTeamComponent::RollAttribute(Player(5), 3, 0.5f);
        EXPECT_EQ(pass, draws[i] < 50) << draws[i];
        seenPass |= pass;
        seenFail |= !pass;
    }
    EXPECT_TRUE(seenPass && seenFail);
    for (u32 i = 100; i < 200; ++i)
        EXPECT_EQ(ZrTeamComponent::RollDefending(Player(5), 0.25f), draws[i] < 25) << draws[i];
    EXPECT_TRUE(ZrTeamComponent::RollAttribute(nullptr, 3, 0.0f));
    EXPECT_TRUE(ZrTeamComponent::RollDefending(nullptr, 0.0f));
}

TEST_F(TacticalEvaluationTest, TheSupportPlayerIsADefenderUnder25ElseAMidfielderUnder12ElseTheNearest)
{
    // The attacker at the centre is supported from 9 m behind him, at (-9, 0).
    Player(9)->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    const struct
    {
        ZrVec3 m_kDefender;
        ZrVec3 m_kMidfielder;
        ZrVec3 m_kForward;
        u32 m_uExpected;
    } cases[] = {
        // The defender 20 away beats the midfielder 5 away.
        {ZrVec3(-29.0f, 0.0f, 0.0f), ZrVec3(-14.0f, 0.0f, 0.0f), ZrVec3(-60.0f, 30.0f, 0.0f), 1},
        // The defender at 26 loses to the midfielder at 11.
        {ZrVec3(-35.0f, 0.0f, 0.0f), ZrVec3(-20.0f, 0.0f, 0.0f), ZrVec3(-60.0f, 30.0f, 0.0f), 5},
        // 13 m to the side counts 19.5 for the midfielder: the nearest outfield player, the forward 10 m away.
        {ZrVec3(-35.0f, 0.0f, 0.0f), ZrVec3(-9.0f, 13.0f, 0.0f), ZrVec3(-9.0f, 10.0f, 0.0f), 10},
        // The defender's distance plus his 4 m apart: 21 + 4 is not under 25.
        {ZrVec3(-9.0f - std::sqrt(21.0f * 21.0f - 16.0f), 4.0f, 0.0f), ZrVec3(-60.0f, 30.0f, 0.0f),
         ZrVec3(-60.0f, 30.0f, 0.0f), 1},
    };
    for (const auto& c : cases) {
        Player(1)->SetTranslation(c.m_kDefender);
        Player(5)->SetTranslation(c.m_kMidfielder);
        Player(10)->SetTranslation(c.m_kForward);
        EXPECT_EQ(m_pTeam->FindSupportPlayer(Player(9)), Player(c.m_uExpected)) << c.m_uExpected;
    }
    EXPECT_EQ(m_pTeam->FindSupportPlayer(Player(0)), nullptr) << "a goalkeeper";
    EXPECT_EQ(m_pTeam->FindSupportPlayer(nullptr), nullptr);
}

TEST_F(TacticalEvaluationTest, ATeamMateIsNearByTheDistanceTheZoneOfThePointScales)
{
    const struct
    {
        ZrVec3 m_kPoint;
        u32 m_uZone;
        f32 m_fFar;
        f32 m_fNear;
    } cases[] = {
        // Near the attacked goal a third: 3.5 m apart is near for 11 m (3.63), not for 10 m (3.3).
        {ZrVec3(48.0f, 0.0f, 0.0f), 0, 10.0f, 11.0f},
        // In the middle the distance itself.
        {ZrVec3(0.0f, 0.0f, 0.0f), 4, 3.4f, 3.6f},
    };
    for (const auto& c : cases) {
        const u32 zone = Zone(c.m_kPoint);
        if (c.m_uZone == 0)
            ASSERT_EQ(zone, 0u);
        else
            ASSERT_TRUE(zone >= 3 && zone <= 5) << zone;
        Player(9)->SetTranslation(ZrVec3(c.m_kPoint.m_fX, c.m_kPoint.m_fY + 3.5f, 0.0f));
        EXPECT_FALSE(m_pTeam->IsTeamMateNear(nullptr, c.m_kPoint, c.m_fFar)) << zone;
        EXPECT_TRUE(m_pTeam->IsTeamMateNear(nullptr, c.m_kPoint, c.m_fNear)) << zone;
        EXPECT_FALSE(m_pTeam->IsTeamMateNear(Player(9), c.m_kPoint, c.m_fNear)) << "the excluded player";
        Player(9)->SetTranslation(ZrVec3(-60.0f, 30.0f, 0.0f));
        // His move target counts as well as where he stands.
        ZrPlayerTasksComponent* tasks = Player(9)->GetTasksComponent();
        ASSERT_NE(tasks, nullptr);
        tasks->MoveTo(ZrVec3(c.m_kPoint.m_fX, c.m_kPoint.m_fY - 3.5f, 0.0f), true);
        EXPECT_FALSE(m_pTeam->IsTeamMateNear(nullptr, c.m_kPoint, c.m_fFar)) << zone;
        EXPECT_TRUE(m_pTeam->IsTeamMateNear(nullptr, c.m_kPoint, c.m_fNear)) << zone;
        tasks->MoveTo(ZrVec3(-60.0f, 30.0f, 0.0f), true);
    }
}

TEST_F(TacticalEvaluationTest, TheLanesFromTheBallHoldTheOpponentsWithinTheirAngleLimits)
{
    const ZrVec3 point(20.0f, 0.0f, 0.0f);
    ASSERT_NE(Zone(point), 0u) << "the zone factor is at least 0.67";
    f32 angle = 0.0f;
    f32 distance = 0.0f;
    ZrVec3 at(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_pTeam->FindOpponentInLane(point, 1.0f, 30.0f, angle, distance, at));
    EXPECT_FALSE(m_pTeam->IsLaneBlocked(nullptr, point, 1.0f, 30.0f));
    // 0.54 m from the ball and 21.8 degrees off: the 60 degree limit whatever the factor.
    Opponent(3)->SetTranslation(ZrVec3(0.5f, 0.2f, 0.0f));
    EXPECT_TRUE(m_pTeam->FindOpponentInLane(point, 0.01f, 30.0f, angle, distance, at));
    EXPECT_NEAR(angle, std::atan2(0.2f, 0.5f), 1e-5f);
    EXPECT_NEAR(distance, std::sqrt(0.29f), 1e-5f);
    EXPECT_EQ(at.m_fX, 0.5f);
    Opponent(3)->SetTranslation(ZrVec3(-60.0f, -30.0f, 0.0f));
    // 10.2 m out and 11.3 degrees off: inside 20 degrees times the zone factor, outside half of it.
    Opponent(2)->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->FindOpponentInLane(point, 1.0f, 30.0f, angle, distance, at));
    EXPECT_FALSE(m_pTeam->FindOpponentInLane(point, 0.5f, 30.0f, angle, distance, at));
    EXPECT_FALSE(m_pTeam->FindOpponentInLane(point, 1.0f, 10.0f, angle, distance, at)) << "beyond the reach";
    EXPECT_TRUE(m_pTeam->IsLaneBlocked(nullptr, point, 1.0f, 30.0f));
    // At the point itself the lane is open (he stands within 0.33 m of the lane's length), though he is in it.
    Opponent(2)->SetTranslation(ZrVec3(19.9f, 0.3f, 0.0f));
    EXPECT_TRUE(m_pTeam->FindOpponentInLane(point, 1.0f, 30.0f, angle, distance, at));
    EXPECT_FALSE(m_pTeam->IsLaneBlocked(nullptr, point, 1.0f, 30.0f));
    // Farther from the point than the ball is, nobody is in the lane.
    Opponent(2)->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->FindOpponentInLane(point, 1.0f, 30.0f, angle, distance, at));
    // A substitute is nobody.
    Opponent(2)->SetTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
    Opponent(2)->SetLine(ZrPlayerEntity::LINE_BENCH);
    EXPECT_FALSE(m_pTeam->IsLaneBlocked(nullptr, point, 1.0f, 30.0f));
    // The angle between the ways is unsigned: 135 degrees, never 225.
    const ZrVec3 apex(1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(ZrTeamComponent::AngleAtPoint(ZrVec3(2.0f, 1.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), apex), 2.3562f,
                1e-3f);
    EXPECT_EQ(ZrTeamComponent::AngleAtPoint(apex, ZrVec3(3.0f, 0.0f, 0.0f), apex), 0.0f) << "a way of no length";
}

TEST_F(TacticalEvaluationTest, ACloseSupporterHasFewerThanThreeTeamMatesAheadOfHimAndNearerTheBall)
{
    Player(5)->SetTranslation(ZrVec3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsCloseSupporter(Player(5)));
    // Three ahead of him and nearer the ball; the third one owning the ball does not count.
    for (u32 i : {6u, 7u, 9u})
        Player(i)->SetTranslation(ZrVec3(1.0f, 5.0f + f32(i) * 0.1f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsCloseSupporter(Player(5)));
    m_kBall->SetOwnerPlayer(Player(9));
    EXPECT_TRUE(m_pTeam->IsCloseSupporter(Player(5)));
    m_kBall->Teleport(ZrVec3(0.0f, 0.0f, 0.11f));
    ASSERT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    // Level with him counts; behind him does not.
    Player(9)->SetTranslation(ZrVec3(0.0f, 4.0f, 0.0f));
    EXPECT_FALSE(m_pTeam->IsCloseSupporter(Player(5)));
    Player(9)->SetTranslation(ZrVec3(-0.5f, 4.0f, 0.0f));
    EXPECT_TRUE(m_pTeam->IsCloseSupporter(Player(5)));
    EXPECT_FALSE(m_pTeam->IsCloseSupporter(nullptr));
}

TEST_F(TacticalEvaluationTest, PressingOnlyWithoutTheBallAndPushingForwardOnlyWithIt)
{
    // Ten outfield players 112.5 m from the attacked goal line weigh 11.25 by their distances alone; the four
    // opponents ahead of the ball take 3.2 off: forward runs only add to it.
    m_kBall->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.11f));
    for (u32 i = 0; i < m_pOpponent->GetPlayerCount(); ++i)
        Opponent(i)->SetTranslation(ZrVec3(40.0f, f32(i), 0.0f));
    m_pTeam->SetInPossession(true);
    EXPECT_TRUE(m_pTeam->ShouldPushForward());
    EXPECT_FALSE(m_pTeam->ShouldPressBall());
    m_pTeam->SetInPossession(false);
    EXPECT_FALSE(m_pTeam->ShouldPushForward());
}

namespace
{
class CelebrationTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        Opponent(0)->SetLine(0);
        for (u32 i = 0; i < 11; ++i)
            Player(i)->SetTranslation(ZrVec3(10.0f + f32(i), 5.0f, 0.0f));
        for (u32 i = 0; i < m_pOpponent->GetPlayerCount(); ++i)
            Opponent(i)->SetTranslation(ZrVec3(-10.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        if (m_kLevel) {
            m_kLevel->DetachComponent(m_kActions.Get());
            m_kLevel->DetachActivity(m_kMatch.Get());
        }
        AnalysisTest::TearDown();
    }
    // Every player's draws start again and skip as many; the next draw of each of the side's players, by index.
    static std::vector<i32> NextDraws(ZrTeamComponent* team, u32 skip)
    {
        std::vector<i32> draws;
        for (u32 i = 0; i < team->GetPlayerCount(); ++i) {
            ZrPlayerTasksComponent* tasks = team->GetPlayer(i)->GetTasksComponent();
            tasks->Reset();
            for (u32 k = 0; k < skip; ++k)
                tasks->RandomPercent();
            draws.push_back(tasks->RandomPercent());
            tasks->Reset();
            for (u32 k = 0; k < skip; ++k)
                tasks->RandomPercent();
        }
        return draws;
    }
    // The first skip whose draws give the outfield players (1 to 10) both outcomes against the limit, so a case
    // never passes with everyone alike, whatever the seeds the process gave.
    static u32 MixedSkip(ZrTeamComponent* team, i32 limit)
    {
        for (u32 skip = 0; skip < 64; ++skip) {
            const std::vector<i32> draws = NextDraws(team, skip);
            u32 below = 0;
            for (u32 i = 1; i < 11 && i < draws.size(); ++i)
                below += draws[i] < limit ? 1u : 0u;
            if (below > 0 && below < 10)
                return skip;
        }
        ADD_FAILURE() << "no mixed draws";
        return 0;
    }
    static bool Celebrates(ZrPlayerEntity* player)
    {
        using namespace ZrMatchPlayerStates;
        return player->GetTasksComponent()->IsInFsmState(Task(TASK_CELEBRATING));
    }
    // The draw not taken: the next one is still the first.
    static bool DrawUntouched(ZrPlayerEntity* player, i32 first)
    {
        return player->GetTasksComponent()->RandomPercent() == first;
    }
    void AttachActionLog()
    {
        m_kLevel = new ZrLevel();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kMatch.Get()));
        m_kActions = new ZrMatchActionManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kActions.Get()));
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActionManager> m_kActions;
};
} // namespace

TEST_F(CelebrationTest, AWinCelebratesByEachOutfieldPlayersDrawAndNeverTouchesGoalkeepers)
{
    const std::vector<i32> own = NextDraws(m_pTeam, MixedSkip(m_pTeam, 67));
    const std::vector<i32> their = NextDraws(m_pOpponent, 0);
    std::vector<u32> animations;
    for (u32 i = 0; i < m_pOpponent->GetPlayerCount(); ++i)
        animations.push_back(ZrPlayerEntity::GetPlayerAiComponent(Opponent(i))->GetAnimationCount());
    m_pTeam->CelebrateWin();
    u32 celebrating = 0;
    for (u32 i = 1; i < 11; ++i) {
        EXPECT_EQ(Celebrates(Player(i)), own[i] < 67) << i << " drew " << own[i];
        celebrating += Celebrates(Player(i)) ? 1u : 0u;
    }
    EXPECT_GT(celebrating, 0u);
    EXPECT_LT(celebrating, 10u);
    EXPECT_FALSE(Celebrates(Player(0)));
    EXPECT_TRUE(DrawUntouched(Player(0), own[0]));
    for (u32 i = 1; i < m_pOpponent->GetPlayerCount(); ++i) {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(Opponent(i));
        const bool desperate = their[i] < 67;
        EXPECT_EQ(ai->GetAnimationCount(), animations[i] + (desperate ? 1u : 0u)) << i << " drew " << their[i];
        if (desperate) {
            EXPECT_EQ(ai->GetLastAnimation(), ZrLabel8("DESPERATE"));
        }
        EXPECT_FALSE(Celebrates(Opponent(i)));
    }
    EXPECT_EQ(ZrPlayerEntity::GetPlayerAiComponent(Opponent(0))->GetAnimationCount(), animations[0]);
    EXPECT_TRUE(DrawUntouched(Opponent(0), their[0]));
}

TEST_F(CelebrationTest, AGoalSendsTheScorerTowardsHisGoalAndOthersByTheirDrawButInTheShootOutOnlyTheScorer)
{
    ZrPlayerEntity* scorer = Player(9);
    scorer->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    // Without the level's action log nothing happens.
    m_pTeam->CelebrateGoal(scorer);
    EXPECT_FALSE(Celebrates(scorer));

    AttachActionLog();
    m_kMatch->SetMatchState(38);
    std::vector<i32> draws = NextDraws(m_pTeam, 0);
    const f32 before = std::fabs(GetSignedAngleToPoint(scorer, ZrVec3(15.0f, 0.0f, 0.0f)));
    m_pTeam->CelebrateGoal(scorer);
    EXPECT_TRUE(Celebrates(scorer));
    ASSERT_EQ(m_kActions->GetActions().size(), 1u);
    const ZrMatchAction& logged = m_kActions->GetActions()[0];
    EXPECT_EQ(logged.m_uKind, 22u);
    EXPECT_FLOAT_EQ(logged.m_kPosition.m_fX, 30.0f);
    // 15 m towards the own goal.
    EXPECT_NEAR(logged.m_kEndPosition.m_fX, 15.0f, 1e-4f);
    EXPECT_NEAR(logged.m_kEndPosition.m_fY, 0.0f, 1e-4f);
    const f32 after = std::fabs(GetSignedAngleToPoint(scorer, ZrVec3(15.0f, 0.0f, 0.0f)));
    // Facing away, he turns towards it by at most 60 degrees.
    EXPECT_GT(before, 3.0f);
    EXPECT_LT(after, before - 0.8f);
    EXPECT_GE(after, before - 1.0472f - 1e-3f);
    for (u32 i = 0; i < 11; ++i) {
        if (i == 9)
            continue;
        EXPECT_FALSE(Celebrates(Player(i))) << i;
        EXPECT_TRUE(DrawUntouched(Player(i), draws[i])) << i;
    }

    // In play every outfield player draws, the goalkeeper never; without a scorer nothing is logged.
    m_kMatch->SetMatchState(8);
    draws = NextDraws(m_pTeam, MixedSkip(m_pTeam, 20));
    m_pTeam->CelebrateGoal(nullptr);
    EXPECT_EQ(m_kActions->GetActions().size(), 1u);
    u32 celebrating = 0;
    for (u32 i = 1; i < 11; ++i) {
        EXPECT_EQ(Celebrates(Player(i)), draws[i] < 20) << i << " drew " << draws[i];
        celebrating += Celebrates(Player(i)) ? 1u : 0u;
    }
    EXPECT_GT(celebrating, 0u);
    EXPECT_LT(celebrating, 10u);
    EXPECT_FALSE(Celebrates(Player(0)));
    EXPECT_TRUE(DrawUntouched(Player(0), draws[0]));
}

TEST_F(SetPieceTest, ReleasingAndEndingActionsLeaveTheFallingTheExceptedAndThePlayersOffThePitch)
{
    using namespace ZrMatchPlayerStates;
    const struct
    {
        u32 m_uPlayer;
        ETaskState m_eTask;
    } tasks[] = {{0, TASK_CELEBRATING}, {1, TASK_FALLING}, {2, TASK_DESPERATE}, {5, TASK_JUMP},
                 {7, TASK_GETTING_UP},  {8, TASK_PROTEST}, {10, TASK_OFF}};
    for (const auto& row : tasks)
        Player(row.m_uPlayer)->GetTasksComponent()->ResetToState(&Task(row.m_eTask), 0.0f, 0.0f);
    Player(3)->SetLine(ZrPlayerEntity::LINE_BENCH);
    Player(10)->SetLine(0);
    ZrRefPtr<ZrPlayerAnimationComponent> falling(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(Player(6)->AddVisualMode(ZrLabel8("Match"), nullptr, falling.Get(), nullptr));
    Player(6)->SetVisualMode(ZrLabel8("Match"), true);
    falling->SetFalling(true);
    ZrPlayerEntity* const except = Player(4);

    // Falling, off and desperate players keep their actions; a jump, a protest and a falling animation do not.
    m_pTeam->ReleasePlayersForRestart(except);
    for (u32 i = 0; i < 11; ++i) {
        const bool released = i != 1 && i != 2 && i != 3 && i != 4 && i != 10;
        const ZrPlayerTasksComponent* own = Player(i)->GetTasksComponent();
        EXPECT_EQ(own->GetEndActionCount(), released ? 1u : 0u) << i;
        EXPECT_EQ(own->GetActionFlagResets(), released ? 1u : 0u) << i;
    }
    // Ending the others' actions spares the jump, the protest, the getting up and any fall, task or animation.
    m_pTeam->EndOthersActions(except);
    for (u32 i = 0; i < 11; ++i) {
        const bool released = i != 1 && i != 2 && i != 3 && i != 4 && i != 10;
        const bool ended = i != 1 && i != 3 && i != 4 && i != 5 && i != 6 && i != 7 && i != 8 && i != 10;
        EXPECT_EQ(Player(i)->GetTasksComponent()->GetEndActionCount(), (released ? 1u : 0u) + (ended ? 1u : 0u)) << i;
    }
    // Only the goalkeeper who is not off goes back to his default task.
    m_pTeam->ResumeGoalkeepers();
    EXPECT_TRUE(Player(0)->GetTasksComponent()->IsInFsmState(Task(TASK_IS_IN_GOAL)));
    EXPECT_TRUE(Player(10)->GetTasksComponent()->IsInFsmState(Task(TASK_OFF)));
    EXPECT_TRUE(Player(2)->GetTasksComponent()->IsInFsmState(Task(TASK_DESPERATE)));
    // Swapping ends releases every player for the restart.
    const u32 before = Player(4)->GetTasksComponent()->GetActionFlagResets();
    m_pTeam->SwapEnds();
    EXPECT_EQ(Player(4)->GetTasksComponent()->GetActionFlagResets(), before + 1);
}

TEST_F(TeamCommandTest, SupportRunsStopAndUpdateForThePlayersButTheOwnerAndTheReceiver)
{
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(Player(2)));
    m_pTeam->SetReceiver(Player(3));
    Player(4)->SetLine(ZrPlayerEntity::LINE_BENCH);
    for (u32 i = 0; i < 11; ++i)
        Player(i)->GetSupportRunsComponent()->SetRunning(i != 5);
    m_pTeam->StopSupportRuns();
    m_pTeam->UpdateSupportRuns();
    for (u32 i = 0; i < 11; ++i) {
        const ZrPlayerSupportRunsComponent* runs = Player(i)->GetSupportRunsComponent();
        const bool spared = i == 2 || i == 3 || i == 4;
        // The goalkeeper's run stops, but only outfield players update theirs; a player without a run has none
        // to stop.
        EXPECT_EQ(runs->GetStopCount(), !spared && i != 5 ? 1u : 0u) << i;
        EXPECT_EQ(runs->IsRunning(), spared) << i;
        EXPECT_EQ(runs->GetUpdateCount(), !spared && i != 0 ? 1u : 0u) << i;
    }
}

TEST_F(SetPieceSettingsTest, APlayersTacticIsHisFormationPlacesAndTheFormationsTacklingForAPlaceOfTypeThree)
{
    m_kFormation.SetTacklingType(2);
    m_kFormation.SetPressingTypeOfPosition(5, 2);
    m_kFormation.SetTacklingTypeOfPosition(5, 1);
    m_kFormation.SetAttackingZonePosition(ZrVec2(0.7f, 0.4f), 5);
    m_kFormation.SetPressingTypeOfPosition(6, 0);
    m_kFormation.SetTacklingTypeOfPosition(6, 3);
    m_kFormation.ClearAttackingZonePosition(6);
    const struct
    {
        u32 m_uPlayer;
        u32 m_uKind;
        u32 m_uTactic;
    } rows[] = {{5, 1, 2}, {5, 3, 1}, {5, 5, 1}, {5, 2, 0}, {6, 1, 0}, {6, 3, 2}, {6, 5, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(m_pTeam->GetPositionTactic(Player(row.m_uPlayer), row.m_uKind), row.m_uTactic)
            << row.m_uPlayer << " kind " << row.m_uKind;
    EXPECT_EQ(m_pTeam->GetPositionTactic(nullptr, 1), 0u);
    // A small pitch: 0 for every kind.
    m_kMatch->SetPitchId(ZrLabel8("TrainingPitch"));
    for (u32 kind : {1u, 3u, 5u})
        EXPECT_EQ(m_pTeam->GetPositionTactic(Player(5), kind), 0u) << kind;
}

TEST_F(OffsideTest, ARestartPassPointLiesBeyondTheMostAdvancedMateOrNearTheMidfieldAndAThrowInComesWithin30Metres)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 id("BigPitch");
    ZrPlayerEntity* taker = Player(5);
    // The attacked half: 15 % of the taker's distance beyond the team-mate nearest the attacked goal.
    taker->SetTranslation(ZrVec3(20.0f, 10.0f, 0.0f));
    ASSERT_LT(pitches->GetPitchZone(id, true, taker->GetTranslation()), 4u);
    Player(9)->SetTranslation(ZrVec3(40.0f, 0.0f, 0.0f));
    ZrVec3 point = m_pTeam->ChooseRestartPassPoint(taker);
    EXPECT_NEAR(point.m_fX, 40.0f + 0.15f * std::sqrt(500.0f), 1e-3f);
    EXPECT_NEAR(point.m_fY, 0.0f, 1e-4f);

    // The own half: the team-mate nearest 12.5 m ahead of the midfield line, halfway out to the near touch line.
    taker->SetTranslation(ZrVec3(-30.0f, -10.0f, 0.0f));
    ASSERT_GE(pitches->GetPitchZone(id, true, taker->GetTranslation()), 4u);
    m_pTeam->ComputeLineMeans();
    const f32 centreY = pitches->GetPitchCenterY(id);
    const ZrVec3 q(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), 0.5f * (centreY + pitches->GetPitchFloatG(id)),
                   0.0f);
    ZrVec3 ahead(52.5f - q.m_fX, -q.m_fY, 0.0f);
    ahead.Unitize();
    const ZrVec3 r(q.m_fX + 12.5f * ahead.m_fX, q.m_fY + 12.5f * ahead.m_fY, 0.0f);
    Player(7)->SetTranslation(ZrVec3(r.m_fX + 1.0f, r.m_fY, 0.0f));
    point = m_pTeam->ChooseRestartPassPoint(taker);
    EXPECT_NEAR(point.m_fX, r.m_fX + 1.0f, 1e-4f);
    EXPECT_NEAR(point.m_fY, r.m_fY, 1e-4f);

    // A throw-in: the far point (about 52 m) is halved once onto the mate nearest the midpoint; outside it, not.
    taker->SetTranslation(ZrVec3(10.0f, -30.0f, 0.0f));
    Player(9)->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    Player(8)->SetTranslation(ZrVec3(30.0f, -14.0f, 0.0f));
    Player(7)->SetTranslation(ZrVec3(-60.0f, 30.0f, 0.0f));
    const ZrVec3 far = m_pTeam->ChooseRestartPassPoint(taker);
    EXPECT_GT(far.m_fX, 50.0f);
    m_kMatch->SetMatchState(29);
    point = m_pTeam->ChooseRestartPassPoint(taker);
    EXPECT_NEAR(point.m_fX, 30.0f, 1e-4f);
    EXPECT_NEAR(point.m_fY, -14.0f, 1e-4f);
    // A mate within 8 m gives way to the one 10 m further on from the taker.
    for (u32 i = 0; i < 11; ++i)
        Player(i)->SetTranslation(ZrVec3(-60.0f, 30.0f, 0.0f));
    ZrPlayerEntity* thrower = Player(2);
    m_pTeam->ComputeLineMeans();
    const ZrVec3 q2(m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD),
                    0.5f * (centreY + pitches->GetPitchFloatG(id)), 0.0f);
    ZrVec3 ahead2(52.5f - q2.m_fX, -q2.m_fY, 0.0f);
    ahead2.Unitize();
    const ZrVec3 r2(q2.m_fX + 12.5f * ahead2.m_fX, q2.m_fY + 12.5f * ahead2.m_fY, 0.0f);
    thrower->SetTranslation(ZrVec3(r2.m_fX - 4.0f, r2.m_fY, 0.0f));
    ASSERT_GE(pitches->GetPitchZone(id, true, thrower->GetTranslation()), 4u);
    Player(7)->SetTranslation(ZrVec3(r2.m_fX + 1.0f, r2.m_fY, 0.0f));
    Player(9)->SetTranslation(ZrVec3(r2.m_fX + 11.0f, r2.m_fY + 0.5f, 0.0f));
    point = m_pTeam->ChooseRestartPassPoint(thrower);
    EXPECT_NEAR(point.m_fX, r2.m_fX + 11.0f, 1e-4f);
    EXPECT_NEAR(point.m_fY, r2.m_fY + 0.5f, 1e-4f);
}

namespace
{
// The set-piece fixture's side with a bench player (record of id 600, role 15, line 4) and a fourth official.
class TacticalChangesTest : public SetPieceSettingsTest
{
protected:
    void SetUp() override
    {
        SetPieceSettingsTest::SetUp();
        m_kBench = new ZrPlayerEntity();
        ASSERT_TRUE(m_kBench->PostCreate());
        m_kBench->SetRole(ZrPlayerEntity::ROLE_NONE);
        m_kBench->SetLine(ZrPlayerEntity::LINE_BENCH);
        m_kBench->SetPlayerRecord(AddPlayer(600));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(m_kBench.Get(), 0));
        m_kFourth = new Zr4thOfficialEntity();
        ASSERT_TRUE(m_kFourth->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kFourthTasks = new ZrForthOffTaskComponent();
        ASSERT_TRUE(m_kFourth->AttachComponent(m_kFourthTasks.Get()));
        m_kMatch->SetOfficials(nullptr, nullptr, nullptr, m_kFourth.Get());
        ASSERT_TRUE(m_kFourthTasks->Initialize(m_kMatch.Get(), m_kFourth.Get()));
    }
    void TearDown() override
    {
        m_kFourth->DetachAllComponents(false);
        m_kMatch->SetOfficials(nullptr, nullptr, nullptr, nullptr);
        SetPieceSettingsTest::TearDown();
    }
    ZrPlayerPositionComponent* Place(ZrPlayerEntity* player) const { return player->GetPositionComponent(); }

    ZrRefPtr<ZrPlayerEntity> m_kBench;
    ZrRefPtr<Zr4thOfficialEntity> m_kFourth;
    ZrRefPtr<ZrForthOffTaskComponent> m_kFourthTasks;
};
} // namespace

// The confirmed changes take the default formation: the player it no longer names goes off through the fourth
// official (role 15, line 5 pending), the bench player it names comes on, the two goalkeepers' swap waits as role
// changes, an outfield change is made at once; only the user's squad hears the event.
TEST_F(TacticalChangesTest, TheDefaultFormationsPlacesGoThroughTheFourthOfficialOrApplyAtOnce)
{
    ZrTestEventsScope events;
    ZrFormationData changed = AddFormation(ZrFormationData::TYPE_DEFAULT, Places442());
    // The keeper and the first full back swap; the second centre back takes the first full back's place's twin
    // (position 4: role 2); player 10 is left out and the bench player takes his place.
    const u32 positions[10] = {1, 0, 4, 3, 2, 5, 6, 7, 8, 9};
    for (u32 i = 0; i < 10; ++i)
        changed.SetPlayerOfPosition(positions[i], Player(i)->GetPlayerRecord());
    changed.SetPlayerOfPosition(10, m_kBench->GetPlayerRecord());
    ASSERT_EQ(ZrFormationData::GetDefault().GetRecord(), changed.GetRecord());

    // A side that is not the user's does not hear the event.
    ZrMatchSetup::Side side;
    side.m_kSquad = ZrSquadData(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
    side.m_kFormation = m_kFormation;
    m_pTeam->SetSquad(side);
    EXPECT_FALSE(m_pTeam->IsHearingTacticalChanges());
    ZrEventsManager::Instance()->DispatchMessage(ZrEventMessage(&g_kEventGameTacticalChangesConfirmed, nullptr));
    EXPECT_NE(m_pTeam->GetFormation().GetRecord(), changed.GetRecord());
    // The user's squad hears it.
    const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, side.m_kSquad.GetRow());
    m_pTeam->SetSquad(side);
    ASSERT_TRUE(m_pTeam->IsHearingTacticalChanges());
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();

    m_kMatch->SetMatchState(4);
    m_kMatch->SetSubstitutionsOnHold(true);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrEventsManager::Instance()->DispatchMessage(ZrEventMessage(&g_kEventGameTacticalChangesConfirmed, nullptr));
    EXPECT_EQ(m_pTeam->GetFormation().GetRecord(), changed.GetRecord());
    EXPECT_FALSE(m_kMatch->AreSubstitutionsOnHold());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "A player is not part of the current formation module but it's in the match!"),
              1u)
        << "player 10";

    // Off: player 10 (a forward), his new place pending as role 15, line 5.
    EXPECT_TRUE(m_kMatch->IsOutgoingSubstitute(Player(10)));
    ASSERT_TRUE(Place(Player(10))->HasPendingPosition());
    EXPECT_EQ(Place(Player(10))->GetPendingPosition(), i32(ZrPlayerEntity::ROLE_NONE));
    EXPECT_EQ(Place(Player(10))->GetPendingLine(), i32(ZrPlayerEntity::LINE_OFF));
    EXPECT_EQ(Player(10)->GetLine(), 3u) << "still playing until the exchange";
    // On: the bench player, pending as position 10's forward.
    EXPECT_TRUE(m_kMatch->IsIncomingSubstitute(m_kBench.Get()));
    ASSERT_TRUE(Place(m_kBench.Get())->HasPendingPosition());
    EXPECT_EQ(Place(m_kBench.Get())->GetPendingPosition(), 13);
    EXPECT_EQ(Place(m_kBench.Get())->GetPendingLine(), 3);
    EXPECT_EQ(m_kBench->GetLine(), ZrPlayerEntity::LINE_BENCH);
    EXPECT_TRUE(m_kMatch->IsSubstitutionPending());
    // The goalkeepers' swap waits for the fourth official; the outfield change is made at once.
    for (u32 i : {0u, 1u}) {
        ASSERT_TRUE(Place(Player(i))->HasPendingPosition()) << i;
        EXPECT_EQ(Place(Player(i))->GetPendingPosition(), i == 0 ? 2 : 0) << i;
        EXPECT_EQ(Player(i)->GetRole(), i == 0 ? 0u : 2u) << "not yet";
    }
    EXPECT_FALSE(Place(Player(2))->HasPendingPosition());
    EXPECT_EQ(Player(2)->GetRole(), 2u);
    EXPECT_EQ(Player(3)->GetRole(), 4u);
    EXPECT_FALSE(Place(Player(3))->HasPendingPosition());
    // A pending place is taken once.
    EXPECT_TRUE(Place(Player(0))->ApplyPendingPosition());
    EXPECT_EQ(Player(0)->GetRole(), 2u);
    EXPECT_EQ(Player(0)->GetLine(), 1u);
    EXPECT_FALSE(Place(Player(0))->ApplyPendingPosition());
    // At a stoppage the fourth official makes the role change with the pending place.
    m_kMatch->SetMatchState(29);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.05f);
    m_kFourthTasks->Update(context);
    EXPECT_FALSE(Place(Player(1))->HasPendingPosition());
    EXPECT_EQ(Player(1)->GetRole(), 0u) << "the new goalkeeper";
    EXPECT_EQ(Player(1)->GetLine(), 0u);
    // At the next update he exchanges the pair: each takes the place the change left pending for him.
    m_kFourthTasks->Update(context);
    EXPECT_TRUE(m_kFourthTasks->IsSubstitutionInProgress());
    EXPECT_FALSE(Place(m_kBench.Get())->HasPendingPosition());
    EXPECT_EQ(m_kBench->GetRole(), 13u) << "on as position 10's forward";
    EXPECT_EQ(m_kBench->GetLine(), 3u);
    EXPECT_EQ(Place(m_kBench.Get())->GetMatch(), m_kMatch.Get()) << "the match his targets are computed in";
    EXPECT_FALSE(Place(Player(10))->HasPendingPosition());
    EXPECT_EQ(Player(10)->GetRole(), u32(ZrPlayerEntity::ROLE_NONE)) << "off";
    EXPECT_EQ(Player(10)->GetLine(), u32(ZrPlayerEntity::LINE_OFF));

    // Reduced mode changes nothing.
    m_kMatch->SetReducedMode(true);
    m_pTeam->SetFormation(m_kFormation);
    ZrEventsManager::Instance()->DispatchMessage(ZrEventMessage(&g_kEventGameTacticalChangesConfirmed, nullptr));
    EXPECT_EQ(m_pTeam->GetFormation().GetRecord(), m_kFormation.GetRecord());
    m_kMatch->SetReducedMode(false);
    m_kMatch->DetachComponent(m_pTeam);
    EXPECT_FALSE(m_pTeam->IsHearingTacticalChanges()) << "a detached side hears nothing";
}

// Once the confirmed changes are made, every player who has left the match (line 5 or 6) gets the agent's timed mode
// request; those playing or on the bench do not, and a left player keeps his line.
TEST_F(TacticalChangesTest, ThePlayersWhoHaveLeftTheMatchGetTheTimedModeRequest)
{
    ZrTestEventsScope events;
    AddFormation(ZrFormationData::TYPE_DEFAULT, Places442());
    ZrMatchSetup::Side side;
    side.m_kSquad = ZrSquadData(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
    side.m_kFormation = m_kFormation;
    const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, side.m_kSquad.GetRow());
    m_pTeam->SetSquad(side);
    m_kMatch->SetMatchState(4);
    Player(9)->SetLine(ZrPlayerEntity::LINE_OFF);
    Player(8)->SetLine(u32(ZrPlayerPositionComponent::LINE_LEFT_SECOND));
    m_pTeam->ApplyTacticalChanges();
    EXPECT_TRUE(Player(9)->HasTimedModeRequest());
    EXPECT_TRUE(Player(8)->HasTimedModeRequest());
    EXPECT_EQ(Player(9)->GetLine(), ZrPlayerEntity::LINE_OFF);
    EXPECT_EQ(Player(8)->GetLine(), u32(ZrPlayerPositionComponent::LINE_LEFT_SECOND));
    for (u32 i = 0; i < 8; ++i)
        EXPECT_FALSE(Player(i)->HasTimedModeRequest()) << i;
    EXPECT_FALSE(Player(10)->HasTimedModeRequest());
    EXPECT_FALSE(m_kBench->HasTimedModeRequest());
}

namespace
{
// The events manager is there before the side joins its match, so the side hears the cards from its attach.
class RedCardTest : public SetPieceSettingsTest
{
protected:
    void SetUp() override
    {
        SetPieceSettingsTest::SetUp();
        m_kSide.m_kSquad = ZrSquadData(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
        m_kSide.m_kFormation = m_kFormation;
        // The sent-off player (3) holds the central free kick, the penalty and the captaincy; player 7 the left
        // corner.
        for (u32 role : {0u, 9u, 10u})
            ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(role, 3));
        ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(7, 7));
    }
    void MakeUsers()
    {
        const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
        ZrUserSquadsDataTable::SetSquad(user.m_uRecord, m_kSide.m_kSquad.GetRow());
        m_pTeam->SetSquad(m_kSide);
    }
    static void ShowRedCard(ZrPlayerEntity* player)
    {
        ZrEventsManager::Instance()->DispatchMessage(ZrEventMessage(&g_kEventMatchRedCard, player));
    }
    u32 RolePosition(u32 role) const { return m_kFormation.GetSetPieceTakerPosition(role); }

    ZrTestEventsScope m_kEvents;
    ZrMatchSetup::Side m_kSide;
};
} // namespace

// A red card clears the special roles the sent-off player held in the user's formation and chooses the takers again
// with the formation's choices; another side's squad, a player the formation does not name and a detached side
// change no role.
TEST_F(RedCardTest, TheUsersFormationLosesTheSentOffPlayersSpecialRolesAndItsTakersAreChosenAgain)
{
    m_kMatch->SetMatchState(4);
    ASSERT_TRUE(m_pTeam->IsHearingRedCards());
    // Not the user's squad: nothing.
    m_pTeam->SetSquad(m_kSide);
    m_pTeam->SelectSetPieceTakers(false);
    ShowRedCard(Player(3));
    for (u32 role : {0u, 9u, 10u})
        EXPECT_EQ(RolePosition(role), 3u) << "role " << role;
    EXPECT_FALSE(m_pTeam->AreTakersFromSettings());

    MakeUsers();
    m_pTeam->SelectSetPieceTakers(true);
    ASSERT_EQ(Taker(ZrTeamComponent::TAKER_PENALTY), Player(3));
    // A player the formation names nowhere (10) and one of the other side clear nothing, and the takers are chosen
    // again with the choices.
    ZrRefPtr<ZrPlayerEntity> other(new ZrPlayerEntity());
    ASSERT_TRUE(other->PostCreate());
    for (ZrPlayerEntity* player : {Player(10), other.Get()}) {
        m_pTeam->SelectSetPieceTakers(false);
        ShowRedCard(player);
        for (u32 role : {0u, 9u, 10u})
            EXPECT_EQ(RolePosition(role), 3u) << "role " << role;
        EXPECT_TRUE(m_pTeam->AreTakersFromSettings());
        EXPECT_EQ(Taker(ZrTeamComponent::TAKER_PENALTY), Player(3));
    }

    // Player 3 is sent off: his three roles are cleared, the left corner stays with player 7.
    Player(3)->SetLine(ZrPlayerEntity::LINE_OFF);
    ShowRedCard(Player(3));
    for (u32 role : {0u, 9u, 10u})
        EXPECT_EQ(RolePosition(role), ZrFormationData::NO_POSITION) << "role " << role;
    EXPECT_EQ(RolePosition(7), 7u);
    EXPECT_EQ(Taker(ZrTeamComponent::TAKER_LEFT_CORNER), Player(7));
    for (u32 slot = 0; slot < ZrTeamComponent::TAKER_COUNT; ++slot)
        EXPECT_NE(Taker(ZrTeamComponent::ESetPieceSlot(slot)), Player(3)) << "slot " << slot;

    // A card without a player changes no role and still chooses again.
    ASSERT_TRUE(m_kFormation.SetSetPieceTakerPosition(9, 4));
    m_pTeam->SelectSetPieceTakers(false);
    ShowRedCard(nullptr);
    EXPECT_EQ(RolePosition(9), 4u);
    EXPECT_EQ(Taker(ZrTeamComponent::TAKER_PENALTY), Player(4));
    // Detached, the side hears no card.
    ZrRefPtr<ZrTeamComponent> kept(m_pTeam);
    ASSERT_TRUE(m_kMatch->DetachComponent(m_pTeam));
    EXPECT_FALSE(m_pTeam->IsHearingRedCards());
    ShowRedCard(Player(4));
    EXPECT_EQ(RolePosition(9), 4u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}
