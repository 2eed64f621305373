// ZrTeamComponent tests: the ends taken at set-up and swapped at each change, with the possession flag on exactly
// one side and the receiver of the side without it cleared; goals of play and of the shoot-out; the analysis at
// most 25 times a second of fixed steps, over the players in turn, skipped by a side without players.
#include "match/ZrTeamComponent.h"

#include "core/ZrRefPtr.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrUpdateContext.h"

#include <gtest/gtest.h>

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
