// ZrPlayerSupportRunsComponent tests on a bare match on the big pitch: which players place candidates, where the
// grid's cells lie and that 32 placements visit all of them, the threshold and the selection's hysteresis, the run
// target's height and the points excluded near the focus by zone.
#include "match/ZrPlayerSupportRunsComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Runs = ZrPlayerSupportRunsComponent;

class SupportRunsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(m_kDocuments.IsReady());
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        m_kMatch = new ZrMatchActivity();
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kTeams[0] = new ZrTeamComponent(0);
        m_kTeams[1] = new ZrTeamComponent(1);
        for (u32 i = 0; i < 2; ++i)
            ASSERT_TRUE(m_kMatch->AttachComponent(m_kTeams[i].Get()));
        m_kTeams[0]->SetOpponent(m_kTeams[1].Get());
        m_kTeams[1]->SetOpponent(m_kTeams[0].Get());
        // Side 0 attacks +x with its side flag set.
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f),
                               false);
        m_kBall->SetTranslation(ZrVec3(-30.0f, 20.0f, 0.11f));
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        m_kMatch->SetBall(nullptr);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* MakePlayer(u32 role, const ZrVec3& at, u32 side = 0)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        player->SetRole(role);
        player->SetLine(ZrPlayerEntity::GetLineOfPositionRole(role));
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    static Runs& RunsOf(ZrPlayerEntity* player) { return *player->GetSupportRunsComponent(); }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};
} // namespace

TEST_F(SupportRunsTest, KeepersFirstCentreBacksAndPlayersWaitingToReceiveNeverPlace)
{
    for (u32 role : {0u, 3u}) {
        ZrPlayerEntity* player = MakePlayer(role, ZrVec3(-10.0f, 0.0f, 0.0f));
        Runs& runs = RunsOf(player);
        EXPECT_EQ(runs.GetMatch(), m_kMatch.Get()) << "the activity hands over the match";
        for (u32 i = 0; i < 40; ++i) {
            runs.UpdateCandidate(m_kTeams[0].Get(), player);
            runs.UpdateSelection();
        }
        EXPECT_EQ(runs.GetRing(), 0u) << role;
        EXPECT_EQ(runs.GetScore(0, 0), Runs::UNFIT_SCORE) << role;
        ZrVec3 target(1.0f, 2.0f, 3.0f);
        EXPECT_FALSE(runs.GetRunTarget(target)) << role;
        EXPECT_EQ(target.m_fX, 1.0f) << "the output is untouched";
    }
    ZrPlayerEntity* waiting = MakePlayer(9, ZrVec3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(waiting->GetTasksComponent()->ChangeTask(
        ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_WAIT_RECEIVE), false));
    Runs& runs = RunsOf(waiting);
    runs.UpdateCandidate(m_kTeams[0].Get(), waiting);
    EXPECT_EQ(runs.GetRing(), 0u);
    EXPECT_EQ(runs.GetScore(0, 0), Runs::UNFIT_SCORE);
    EXPECT_EQ(runs.GetThreshold(), Runs::MINIMUM_THRESHOLD);
}

TEST_F(SupportRunsTest, ThirtyTwoPlacementsVisitEveryCellAtItsRingAndDirection)
{
    // A central midfielder of the side attacking +x, the ball short of any last defender (gain 0: the near rings).
    const ZrVec3 at(-10.0f, 0.0f, 0.7f);
    ZrPlayerEntity* player = MakePlayer(10, at);
    Runs& runs = RunsOf(player);
    for (u32 i = 0; i < 32; ++i) {
        runs.UpdateCandidate(m_kTeams[0].Get(), player);
        EXPECT_GE(runs.GetThreshold(), Runs::MINIMUM_THRESHOLD) << i;
    }
    EXPECT_EQ(runs.GetRing(), 0u);
    EXPECT_EQ(runs.GetColumn(), 0u);
    const f32 radii[4] = {2.0f, 4.0f, 8.0f, 16.0f};
    const f32 offsets[8][2] = {{1.0f, 0.0f}, {0.8f, 0.67f},  {0.8f, -0.67f},  {0.0f, 0.67f},
                               {0.0f, -0.67f}, {-1.0f, 0.67f}, {-1.0f, 0.0f}, {-1.0f, -0.67f}};
    for (u32 r = 0; r < 4; ++r) {
        EXPECT_EQ(runs.GetRingRadius(r), radii[r]);
        EXPECT_EQ(runs.GetRingWeight(r), 1.0f);
        for (u32 c = 0; c < 8; ++c) {
            const ZrVec3& point = runs.GetCandidate(r, c);
            EXPECT_NEAR(point.m_fX, at.m_fX + offsets[c][0] * radii[r], 1e-4f) << r << ", " << c;
            EXPECT_NEAR(point.m_fY, at.m_fY + offsets[c][1] * radii[r], 1e-4f) << r << ", " << c;
            EXPECT_EQ(point.m_fZ, at.m_fZ);
            EXPECT_NE(runs.GetScore(r, c), Runs::UNFIT_SCORE) << "cell " << r << ", " << c << " was scored";
        }
    }
}

TEST_F(SupportRunsTest, ATargetIsTakenOnlyAboveTheBarKeptAgainstSmallGainsAtHeightZeroAndDroppedWhenAllAreWeak)
{
    ZrPlayerEntity* player = MakePlayer(10, ZrVec3(-10.0f, 0.0f, 0.7f));
    Runs& runs = RunsOf(player);
    for (u32 i = 0; i < 32; ++i)
        runs.UpdateCandidate(m_kTeams[0].Get(), player);
    ASSERT_EQ(runs.GetRing(), 0u);
    auto setAll = [&](f32 score) {
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 8; ++c)
                runs.SetScore(r, c, score);
    };
    // Equal to the bar: not taken. Above it: taken, at height 0.
    runs.ClearSelection();
    setAll(Runs::UNFIT_SCORE);
    runs.SetScore(1, 3, Runs::MINIMUM_THRESHOLD);
    runs.SetScore(2, 5, 1.0f);
    runs.UpdateSelection();
    EXPECT_FALSE(runs.IsRunSelected());
    runs.SetScore(2, 5, 100.0f);
    runs.UpdateSelection();
    ASSERT_TRUE(runs.IsRunSelected());
    EXPECT_EQ(runs.GetSelectedRing(), 2u);
    EXPECT_EQ(runs.GetSelectedColumn(), 5u);
    ZrVec3 target;
    ASSERT_TRUE(runs.GetRunTarget(target));
    EXPECT_EQ(target.m_fX, runs.GetCandidate(2, 5).m_fX);
    EXPECT_EQ(target.m_fZ, 0.0f) << "the candidate lies at 0.7";
    // Four placements refresh the bar from the target's live score (never below 5); a challenger must then beat
    // the remembered 100 by 5 %.
    for (u32 i = 0; i < 4; ++i)
        runs.UpdateCandidate(m_kTeams[0].Get(), player);
    EXPECT_GE(runs.GetThreshold(), Runs::MINIMUM_THRESHOLD);
    EXPECT_LT(runs.GetThreshold(), 100.0f);
    setAll(Runs::UNFIT_SCORE);
    runs.SetScore(2, 5, 100.0f);
    runs.SetScore(0, 7, 104.9f);
    runs.UpdateSelection();
    EXPECT_EQ(runs.GetSelectedColumn(), 5u);
    runs.SetScore(0, 7, 106.0f);
    runs.UpdateSelection();
    EXPECT_EQ(runs.GetSelectedRing(), 0u);
    EXPECT_EQ(runs.GetSelectedColumn(), 7u);
    EXPECT_EQ(runs.GetSelectedScore(), 106.0f);
    // A target whose live score falls under 30 % of the bar lowers the bar to it, below 5, and is kept.
    setAll(Runs::UNFIT_SCORE);
    runs.SetScore(0, 7, 1.0f);
    runs.UpdateSelection();
    EXPECT_TRUE(runs.IsRunSelected());
    EXPECT_EQ(runs.GetThreshold(), 1.0f);
    // A live score below zero lowers the bar to it and no cell reaches 30 % of it: dropped, the bar back at 5.
    runs.SetScore(0, 7, -5.0f);
    runs.UpdateSelection();
    EXPECT_FALSE(runs.IsRunSelected());
    EXPECT_EQ(runs.GetThreshold(), Runs::MINIMUM_THRESHOLD);
    EXPECT_FALSE(runs.GetRunTarget(target));
}

TEST_F(SupportRunsTest, APointTwoMetresFromTheFocusCountsOnlyInTheAttackedBox)
{
    ZrPlayerEntity* player = MakePlayer(12, ZrVec3(30.0f, 0.0f, 0.0f));
    const Runs& runs = RunsOf(player);
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    struct Row
    {
        ZrVec3 m_vPoint;
        u32 m_uZone;
        bool m_bExcluded;
    };
    const Row rows[] = {{ZrVec3(45.0f, 0.0f, 0.0f), 0, false},
                        {ZrVec3(45.0f, 28.0f, 0.0f), 1, true},
                        {ZrVec3(-10.0f, 0.0f, 0.0f), 4, true},
                        {ZrVec3(60.0f, 0.0f, 0.0f), 99, true}};
    for (const Row& row : rows) {
        if (row.m_uZone != 99) {
            ASSERT_EQ(pitches->GetPitchZone(ZrLabel8("BigPitch"), true, row.m_vPoint), row.m_uZone);
        }
        // With neither a ball player nor a designated one the focus is the ball, 2 m off.
        m_kBall->SetTranslation(ZrVec3(row.m_vPoint.m_fX - 2.0f, row.m_vPoint.m_fY, 0.11f));
        u8 kind = 7;
        const f32 score = runs.ScoreCandidate(m_kTeams[0].Get(), player, 100.0f, row.m_vPoint, kind);
        EXPECT_EQ(score == Runs::EXCLUDED_SCORE, row.m_bExcluded) << row.m_uZone << ": " << score;
        EXPECT_EQ(kind, row.m_bExcluded ? 7u : 0u) << "an excluded point leaves the kind alone";
    }
}

TEST_F(SupportRunsTest, TheTeamPlacesRunsWhileItHasAReceiverAndDropsThemWhenItHasNeitherHimNorABallOwner)
{
    ZrPlayerEntity* keeper = MakePlayer(0, ZrVec3(50.0f, 0.0f, 0.0f), 1);
    MakePlayer(4, ZrVec3(30.0f, 5.0f, 0.0f), 1);
    MakePlayer(4, ZrVec3(25.0f, -5.0f, 0.0f), 1);
    m_kTeams[1]->AnalyseLines();
    ASSERT_NE(m_kTeams[1]->GetSecondLastDefender(), nullptr);
    ASSERT_NE(m_kTeams[1]->GetSecondLastDefender(), keeper);
    ZrPlayerEntity* owner = MakePlayer(9, ZrVec3(-20.0f, 0.0f, 0.0f));
    ZrPlayerEntity* runner = MakePlayer(10, ZrVec3(-10.0f, 10.0f, 0.0f));
    Runs& runs = RunsOf(runner);
    // With a receiver named the runner places a candidate each team update; the receiver places none.
    m_kTeams[0]->SetReceiver(owner);
    for (u32 i = 0; i < 3; ++i)
        m_kTeams[0]->UpdateSupportRuns();
    EXPECT_EQ(runs.GetRing(), 3u);
    EXPECT_EQ(RunsOf(owner).GetRing(), 0u);
    m_kTeams[0]->UpdateSupportRuns();
    EXPECT_EQ(runs.GetRing(), 0u);
    // A selected target is dropped at the first team update with neither a ball owner nor a receiver.
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 8; ++c)
            runs.SetScore(r, c, Runs::UNFIT_SCORE);
    runs.SetScore(1, 1, 500.0f);
    runs.UpdateSelection();
    ASSERT_TRUE(runs.IsRunSelected());
    m_kTeams[0]->SetReceiver(nullptr);
    m_kTeams[0]->UpdateSupportRuns();
    EXPECT_FALSE(runs.IsRunSelected());
    EXPECT_EQ(runs.GetRing(), 0u) << "nothing placed";
}
