// The shot silhouettes: a series of five balls ending in disappointment and the next shooter, a fractional ball count,
// a silhouette upright exactly while it stands, aim heights, and a range without silhouettes aiming at the goal.
#include "training/minigames/ZrPunishmentShotSilhouetteComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestSilhouetteRange.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 RANGE_READY("EventPlayerReady");
const ZrLabel8 RANGE_SHOT("EventShotDone");
const ZrLabel8 RANGE_DISAPPOINTED("DISAPPOINTED");

using Silhouettes = ZrTestSilhouetteRange;

class ShotSilhouetteTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // A factor of 1: the seconds the tests add are the silhouettes'.
        m_kLevel->GetGameTimer()->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_REALISTIC);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(10.0f, 0.0f, 0.0f));
        for (u32 i = 0; i < 2; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(0.0f, f32(i), 0.0f));
        m_fBalls = g_fPunishmentShotSilhouetteBallsCount;
    }
    void TearDown() override
    {
        g_fPunishmentShotSilhouetteBallsCount = m_fBalls;
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // A range at (20, 0) with the first n silhouettes' nodes.
    Silhouettes* Open(u32 targets)
    {
        if (targets) {
            ZrEntity* range = m_pLocation->Add("ShootingTargets01", ZrVec3(20.0f, 0.0f, 0.0f));
            static const char* const names[] = {"D_Target01", "D_Target02", "D_Target03", "D_Target04", "D_Target05"};
            for (u32 i = 0; i < targets; ++i) {
                auto* root = EnDynamicCast<EnNode>(range->GetSceneGraphRoot()->GetEngineObject());
                auto* node = new EnNode;
                node->SetName(EnFixedString(names[i]));
                root->AttachChild(node);
                range->GetSceneGraphNode(ZrString8(names[i]))->SetLocalTranslation(ZrVec3(0.0f, 2.0f * f32(i), 0.0f));
            }
        }
        m_kRange = new Silhouettes();
        EXPECT_TRUE(m_pLocation->Attach(m_kRange.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, 0));
        return m_kRange.Get();
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<Silhouettes> m_kRange;
    ZrPlayerEntity* m_aPlayers[2] = {};
    f32 m_fBalls = 5.0f;
};
} // namespace

TEST_F(ShotSilhouetteTest, AFractionalBallCountRoundsUp)
{
    const struct
    {
        f32 m_fCount;
        size_t m_uBalls;
    } cases[] = {{2.5f, 3u}, {5.0f, 5u}, {1.0f, 1u}};
    for (const auto& c : cases) {
        g_fPunishmentShotSilhouetteBallsCount = c.m_fCount;
        m_kRange = new Silhouettes();
        ASSERT_TRUE(m_pLocation->Attach(m_kRange.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, 0));
        EXPECT_EQ(m_kRange->GetBalls().size(), c.m_uBalls) << c.m_fCount;
        ASSERT_FALSE(m_kRange->GetBalls().empty());
        EXPECT_TRUE(m_kRange->GetBalls()[0]->IsVisible());
        if (c.m_uBalls > 1)
        {
            EXPECT_FALSE(m_kRange->GetBalls()[1]->IsVisible()) << "only the first ball shows";
        }
        m_kTraining->DetachComponent(m_kRange.Get());
    }
}

TEST_F(ShotSilhouetteTest, FiveShotsThenDisappointmentAndTheNextShooterTakesOver)
{
    Silhouettes* range = Open(5);
    ASSERT_EQ(range->GetTargets().size(), 5u);
    ASSERT_EQ(range->GetBalls().size(), 5u);
    for (ZrPlayerEntity* player : m_aPlayers)
        ASSERT_TRUE(range->AddPlayer(player, ZrLabel8()));
    // Alone in the queue the first walked out at once.
    ASSERT_EQ(range->GetShooter(), m_aPlayers[0]);
    for (u32 shot = 0; shot < 5; ++shot) {
        EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], RANGE_READY));
        EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], RANGE_SHOT));
        EXPECT_EQ(range->GetNextBall(), shot + 1);
        const ZrVec3 aim = range->GetAim();
        EXPECT_GE(aim.m_fZ, 1.0f - 1e-5f) << shot;
        EXPECT_LE(aim.m_fZ, 1.9f + 1e-5f) << shot;
        bool atASilhouette = false;
        for (const Silhouettes::Target& target : range->GetTargets())
            atASilhouette = atASilhouette || (std::fabs(target.m_vPosition.m_fX - aim.m_fX) < 1e-4f &&
                                              std::fabs(target.m_vPosition.m_fY - aim.m_fY) < 1e-4f);
        EXPECT_TRUE(atASilhouette) << shot;
        if (shot < 4)
        {
            EXPECT_NE(LastAnimation(m_aPlayers[0]), RANGE_DISAPPOINTED) << shot;
        }
    }
    EXPECT_EQ(LastAnimation(m_aPlayers[0]), RANGE_DISAPPOINTED);
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], RANGE_DISAPPOINTED));
    EXPECT_EQ(range->GetShooter(), nullptr);
    EXPECT_EQ(range->GetNextBall(), 0u) << "the balls are back in their row";
    ASSERT_EQ(range->GetQueue().size(), 2u);
    EXPECT_EQ(range->GetQueue().back(), m_aPlayers[0]);
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[1], RANGE_READY));
    EXPECT_EQ(range->GetShooter(), m_aPlayers[1]);
}

TEST_F(ShotSilhouetteTest, ASilhouetteIsUprightExactlyWhileItStands)
{
    Silhouettes* range = Open(3);
    for (const Silhouettes::Target& target : range->GetTargets())
        EXPECT_FLOAT_EQ(target.m_fAngle, g_fPunishmentShotSilhouetteMinRotation) << "lying at first";
    ZrUpdateContext context;
    u32 seenUp = 0;
    for (u32 step = 0; step < 240; ++step) {
        m_kLevel->GetGameTimer()->AddSeconds(0.25f);
        range->Update(context);
        const i32 current = range->GetCurrentTarget();
        ASSERT_GE(current, 0);
        const f32 angle = range->GetTargets()[u32(current)].m_fAngle;
        const bool up = range->GetTargetState() == Silhouettes::TARGET_UP;
        seenUp += up ? 1u : 0u;
        // Standing exactly while up; a rise never reaches upright before it ends.
        if (up)
        {
            EXPECT_EQ(angle, 0.0f) << step;
        }
        if (range->GetTargetState() == Silhouettes::TARGET_RISING)
        {
            EXPECT_GT(angle, 0.0f) << step;
        }
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, g_fPunishmentShotSilhouetteMinRotation);
        for (u32 i = 0; i < range->GetTargets().size(); ++i)
            if (i32(i) != current)
            {
                EXPECT_FLOAT_EQ(range->GetTargets()[i].m_fAngle, g_fPunishmentShotSilhouetteMinRotation);
            }
    }
    EXPECT_GT(seenUp, 0u);
}

TEST_F(ShotSilhouetteTest, WithoutSilhouettesNothingIsDrawnAndTheShotsAimAtTheGoal)
{
    Silhouettes* range = Open(0);
    EXPECT_TRUE(range->GetTargets().empty());
    EXPECT_EQ(range->DrawTarget(), Silhouettes::NO_TARGET);
    EXPECT_EQ(range->GetCurrentTarget(), Silhouettes::NO_TARGET);
    range->SetGoal(ZrVec3(30.0f, 4.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    ZrUpdateContext context;
    for (u32 step = 0; step < 20; ++step) {
        m_kLevel->GetGameTimer()->AddSeconds(2.0f);
        range->Update(context);
    }
    ASSERT_TRUE(range->AddPlayer(m_aPlayers[0], ZrLabel8()));
    ASSERT_EQ(range->GetShooter(), m_aPlayers[0]);
    range->OnExerciseEvent(m_aPlayers[0], RANGE_READY);
    range->OnExerciseEvent(m_aPlayers[0], RANGE_SHOT);
    EXPECT_FLOAT_EQ(range->GetAim().m_fX, 30.0f);
    EXPECT_FLOAT_EQ(range->GetAim().m_fY, 4.0f);
}

TEST_F(ShotSilhouetteTest, AHeldShooterAimsAtTheChosenSilhouetteAndTheDrawsGoOnAsWithoutTheHand)
{
    // One run of three shots and five later draws, the person holding the shooter or not, from one seed.
    struct Run
    {
        ZrVec3 m_aAims[3];
        i32 m_aLater[5];
    };
    Silhouettes* range = Open(5);
    const auto run = [&](Silhouettes* exercise, bool held) {
        Run out{};
        exercise->GetRandom().SetSeed(7);
        EXPECT_TRUE(exercise->AddPlayer(m_aPlayers[0], ZrLabel8()));
        EXPECT_EQ(exercise->GetShooter(), m_aPlayers[0]);
        if (held) {
            EXPECT_FALSE(exercise->SetHandTarget(5)) << "no sixth silhouette";
            EXPECT_FALSE(exercise->SetHandTarget(-2));
            EXPECT_TRUE(exercise->SetHeld(m_aPlayers[0], true));
            EXPECT_TRUE(exercise->SetHandTarget(3));
        }
        for (ZrVec3& aim : out.m_aAims) {
            EXPECT_TRUE(exercise->OnExerciseEvent(m_aPlayers[0], RANGE_READY));
            EXPECT_TRUE(exercise->OnExerciseEvent(m_aPlayers[0], RANGE_SHOT));
            aim = exercise->GetAim();
        }
        for (i32& draw : out.m_aLater)
            draw = exercise->DrawTarget();
        EXPECT_TRUE(exercise->RemovePlayer(m_aPlayers[0], false));
        EXPECT_EQ(exercise->GetHeld(), nullptr) << "leaving gives him back";
        return out;
    };
    const Run alone = run(range, false);
    m_kTraining->DetachComponent(range);
    m_kRange = new Silhouettes();
    ASSERT_TRUE(m_pLocation->Attach(m_kRange.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, 0));
    const Run held = run(m_kRange.Get(), true);
    const ZrVec3 chosen = m_kRange->GetTargets()[3].m_vPosition;
    bool drawnElsewhere = false;
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(held.m_aAims[i].m_fX, chosen.m_fX, 1e-4f) << i;
        EXPECT_NEAR(held.m_aAims[i].m_fY, chosen.m_fY, 1e-4f) << i;
        EXPECT_FLOAT_EQ(held.m_aAims[i].m_fZ, alone.m_aAims[i].m_fZ) << i << ": the height stays the drawn one";
        drawnElsewhere = drawnElsewhere || std::fabs(alone.m_aAims[i].m_fY - chosen.m_fY) > 1e-4f;
    }
    EXPECT_TRUE(drawnElsewhere) << "the seed's own draws aim elsewhere at least once";
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(held.m_aLater[i], alone.m_aLater[i]) << i;
}
