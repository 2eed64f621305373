// The medicine-ball penalties: the kicker's spot and the ball beside the penalty spot, a lone player kicking again
// and again, a removed kicker leaving nobody queued, and a queued player who arrives during a kick stretching.
#include "training/minigames/ZrPunishmentPenaltyComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 PENALTY_READY("EventPlayerReady");
const ZrLabel8 PENALTY_KICK("TRAININGPENALTYPUNISHMENT");

// The ball is a plain entity: the game's comes from its scene file.
class TestPenalty : public ZrPunishmentPenaltyComponent
{
protected:
    ZrRefPtr<ZrEntity> CreateMedicineBall() override
    {
        ZrRefPtr<ZrEntity> ball(new ZrEntity());
        EXPECT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        return ball;
    }
};

class PenaltyPunishmentTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        // The spot at (10, 0) facing +x (no pitch: the direction stands for the goal's facing).
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(10.0f, 0.0f, 0.0f));
        m_kPenalty = new TestPenalty();
        ASSERT_TRUE(m_pLocation->Attach(m_kPenalty.Get(), Types::EXERCISE_TYPE_PUNISHMENT_HEAVY_PENALTY_KICK, 0));
        for (u32 i = 0; i < 3; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(0.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }
    void ExpectBallOnTheSpot(const char* when) const
    {
        const ZrVec3 at = m_kPenalty->GetMedicineBall()->GetTranslation();
        EXPECT_FLOAT_EQ(at.m_fX, 10.0f) << when;
        EXPECT_FLOAT_EQ(at.m_fY, 0.0f) << when;
        EXPECT_FLOAT_EQ(at.m_fZ, g_fPunishmentPenaltyBallRadius) << when;
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<TestPenalty> m_kPenalty;
    ZrPlayerEntity* m_aPlayers[3] = {};
};
} // namespace

TEST_F(PenaltyPunishmentTest, TheKickersSpotLiesAheadAndAsideOfTheSpotWhereTheBallWaits)
{
    const ZrVec3 spot = m_kPenalty->GetKickerSpot();
    // Ahead along +x, aside along +x cross up = -y.
    EXPECT_NEAR(spot.m_fX, 10.0f + g_fPunishmentPenaltyBallDist, 1e-5f);
    EXPECT_NEAR(spot.m_fY, -g_fPunishmentPenaltyBallSideDist, 1e-5f);
    ASSERT_NE(m_kPenalty->GetMedicineBall(), nullptr);
    ExpectBallOnTheSpot("set up");
    EXPECT_EQ(m_kPenalty->GetKicker(), nullptr);
}

TEST_F(PenaltyPunishmentTest, ALonePlayerKicksAgainAndAgain)
{
    ZrPlayerEntity* player = m_aPlayers[0];
    ASSERT_TRUE(m_kPenalty->AddPlayer(player, ZrLabel8()));
    EXPECT_FALSE(m_kPenalty->AddPlayer(player, ZrLabel8())) << "already there";
    ASSERT_EQ(m_kPenalty->GetParticipants().size(), 1u);
    EXPECT_NE(m_kPenalty->GetParticipants()[0].second, 3.4028235e38f) << "his rounds run at once";
    for (u32 kick = 0; kick < 3; ++kick) {
        // Alone in the queue he is ready at once and walks to the kicker's spot.
        EXPECT_EQ(m_kPenalty->GetKicker(), player) << kick;
        EXPECT_TRUE(m_kPenalty->GetQueue().empty()) << kick;
        EXPECT_TRUE(m_kPenalty->OnExerciseEvent(player, PENALTY_READY));
        EXPECT_EQ(LastAnimation(player), PENALTY_KICK) << kick;
        m_kPenalty->GetMedicineBall()->SetTranslation(ZrVec3(30.0f, 4.0f, 0.2f));
        EXPECT_TRUE(m_kPenalty->OnExerciseEvent(player, PENALTY_KICK));
        ExpectBallOnTheSpot("after a kick");
    }
}

TEST_F(PenaltyPunishmentTest, RemovingTheKickerResetsTheBallAndQueuesNobody)
{
    ZrPlayerEntity* player = m_aPlayers[0];
    ASSERT_TRUE(m_kPenalty->AddPlayer(player, ZrLabel8()));
    ASSERT_EQ(m_kPenalty->GetKicker(), player);
    m_kPenalty->GetMedicineBall()->SetTranslation(ZrVec3(30.0f, 4.0f, 0.2f));
    EXPECT_TRUE(m_kPenalty->RemovePlayer(player, false));
    ExpectBallOnTheSpot("after the removal");
    EXPECT_EQ(m_kPenalty->GetKicker(), nullptr);
    EXPECT_TRUE(m_kPenalty->GetQueue().empty());
    EXPECT_TRUE(m_kPenalty->GetParticipants().empty());
}

TEST_F(PenaltyPunishmentTest, TheFrontWalksOutWhileAQueuedPlayerArrivingDuringAKickOnlyStretches)
{
    for (ZrPlayerEntity* player : m_aPlayers)
        ASSERT_TRUE(m_kPenalty->AddPlayer(player, ZrLabel8()));
    // The first was alone and walked out at once; the others queue.
    ASSERT_EQ(m_kPenalty->GetKicker(), m_aPlayers[0]);
    ASSERT_EQ(m_kPenalty->GetQueue().size(), 2u);
    EXPECT_TRUE(m_kPenalty->OnExerciseEvent(m_aPlayers[2], PENALTY_READY));
    EXPECT_EQ(LastAnimation(m_aPlayers[2]), ZrLabel8("TRAININGSTRETCH"));
    EXPECT_EQ(m_kPenalty->GetKicker(), m_aPlayers[0]);
    // The kick ends: the kicker goes to the end, and the front takes over when he reports ready.
    EXPECT_TRUE(m_kPenalty->OnExerciseEvent(m_aPlayers[0], PENALTY_KICK));
    EXPECT_EQ(m_kPenalty->GetKicker(), nullptr);
    ASSERT_EQ(m_kPenalty->GetQueue().size(), 3u);
    EXPECT_EQ(m_kPenalty->GetQueue().back(), m_aPlayers[0]);
    // A ready player who is not at the front waits.
    EXPECT_TRUE(m_kPenalty->OnExerciseEvent(m_aPlayers[2], PENALTY_READY));
    EXPECT_EQ(m_kPenalty->GetKicker(), nullptr);
    EXPECT_TRUE(m_kPenalty->OnExerciseEvent(m_aPlayers[1], PENALTY_READY));
    EXPECT_EQ(m_kPenalty->GetKicker(), m_aPlayers[1]);
    // Pausing sends him back to the end.
    m_kPenalty->PauseExercise();
    EXPECT_EQ(m_kPenalty->GetKicker(), nullptr);
    EXPECT_EQ(m_kPenalty->GetQueue().back(), m_aPlayers[1]);
    EXPECT_FALSE(m_kPenalty->OnExerciseEvent(m_aPlayers[1], ZrLabel8("SomethingElse")));
}
