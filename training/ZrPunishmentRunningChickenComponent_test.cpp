// ZrPunishmentRunningChickenComponent: the chickens' homes and circuits, six chasers at most, a removed chaser's
// chicken going back to the free ones, the leaps' outcomes, and the chase's run carrying the chaser to his chicken.
#include "training/ZrPunishmentRunningChickenComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "tests/ZrTestPlayerSkeleton.h"
#include "tests/ZrTestVecNear.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrChickenEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Chickens = ZrPunishmentRunningChickenComponent;

// Its chickens are plain chicken entities with a body (the game's come from their description file).
class ZrTestChickensComponent : public ZrPunishmentRunningChickenComponent
{
protected:
    ZrRefPtr<ZrPersonEntity> CreateChicken() override
    {
        if (m_bRefuse)
            return ZrRefPtr<ZrPersonEntity>();
        ZrRefPtr<ZrChickenEntity> chicken(new ZrChickenEntity());
        chicken->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        return ZrRefPtr<ZrPersonEntity>(chicken.Get());
    }

public:
    bool m_bRefuse = false;
};

class RunningChickenTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kPunishment = new ZrTestChickensComponent();
        m_kPunishment->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kPunishment.Get()));
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers)
            m_kTraining->DetachEntity(player.Get());
        m_kTraining->DetachComponent(m_kPunishment.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // With a skeleton, his motions have a way to travel.
    ZrPlayerEntity* Join(bool skeleton = false)
    {
        m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kPlayers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        if (skeleton)
            ZrTestAddPlayerSkeleton(player);
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        return player;
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTestChickensComponent> m_kPunishment;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};
} // namespace

TEST(RunningChickenLayout, SixOnTheBigPitchStandInThreeRowsAcrossTheCentreLineWithTheirCircuits)
{
    // The big pitch's playing area, 28 x 23, facing +x: the side S is -y.
    const Chickens::Layout layout =
        Chickens::ComputeLayout(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(2.0f, 0.0f, 0.0f), 28.0f, 23.0f, 6);
    EXPECT_NEAR(layout.m_fCell, 4.667f, 1e-3f);
    EXPECT_NEAR(layout.m_fRadius, 3.733f, 1e-3f);
    ASSERT_EQ(layout.m_kHomes.size(), 6u);
    const f32 row = 2.0f * 28.0f / 6.0f;
    for (u32 i = 0; i < 6; ++i) {
        const f32 along = -row + row * f32(i / 2);
        const f32 across = i % 2 == 0 ? -5.75f : 5.75f;
        EXPECT_TRUE(ZrTestNear(layout.m_kHomes[i], ZrVec3(along, across, 0.0f))) << i;
    }
    EXPECT_NEAR(layout.m_kHomes[2].m_fX - layout.m_kHomes[0].m_fX, 9.333f, 1e-3f);
    // The cell is bounded by a quarter of the side too: a narrow area.
    EXPECT_NEAR(Chickens::ComputeLayout(ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), 28.0f, 8.0f, 6).m_fCell, 2.0f, 1e-6f);

    ZrPunishmentRunningChickenComponent::Path circuits[3];
    Chickens::BuildCircuits(ZrVec3(1.0f, 2.0f, 0.5f), 2.0f, circuits);
    ASSERT_EQ(circuits[0].size(), 8u);
    ASSERT_EQ(circuits[1].size(), 6u);
    ASSERT_EQ(circuits[2].size(), 6u);
    EXPECT_TRUE(ZrTestNear(circuits[0][0].m_vPosition, ZrVec3(3.0f, 2.0f, 0.5f)));
    EXPECT_TRUE(ZrTestNear(circuits[0][2].m_vPosition, ZrVec3(1.0f, 4.0f, 0.5f)));
    EXPECT_TRUE(ZrTestNear(circuits[1][3].m_vPosition, circuits[0][7].m_vPosition)) << "B: 1, 2, 3, 7, ...";
    EXPECT_TRUE(ZrTestNear(circuits[2][3].m_vPosition, circuits[0][5].m_vPosition)) << "C: 1, 2, 3, 5, ...";
}

TEST(RunningChickenLayout, TheChickensFleeFasterTheCloserTheirChaserComes)
{
    const struct
    {
        f32 m_fSquaredDistance;
        u32 m_uSpeed;
    } cases[] = {{0.0f, 2}, {3.99f, 2}, {4.0f, 1}, {48.99f, 1}, {49.0f, 0}, {400.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Chickens::FleeSpeed(c.m_fSquaredDistance), c.m_uSpeed) << c.m_fSquaredDistance;
}

TEST(RunningChickenLayout, AfterALeapTwoInTenStopExhaustedAndOneInTenExhaustedAndUnmotivated)
{
    const struct
    {
        u32 m_uDraw;
        Chickens::ELeapOutcome m_eOutcome;
    } cases[] = {{0, Chickens::LEAP_EXHAUSTED},  {1, Chickens::LEAP_EXHAUSTED},
                 {2, Chickens::LEAP_RUN_ON},     {7, Chickens::LEAP_EXHAUSTED_UNMOTIVATED},
                 {17, Chickens::LEAP_EXHAUSTED_UNMOTIVATED}, {9, Chickens::LEAP_RUN_ON},
                 {21, Chickens::LEAP_EXHAUSTED}};
    for (const auto& c : cases)
        EXPECT_EQ(Chickens::LeapOutcome(c.m_uDraw), c.m_eOutcome) << c.m_uDraw;
    // Over many seeded leaps of the exercise's own generator.
    ZrRandUint random;
    random.SetSeed(7);
    u32 counts[3] = {0, 0, 0};
    const u32 leaps = 20000;
    for (u32 i = 0; i < leaps; ++i)
        ++counts[Chickens::LeapOutcome(random.Next())];
    EXPECT_NEAR(f32(counts[Chickens::LEAP_EXHAUSTED]) / f32(leaps), 0.2f, 0.01f);
    EXPECT_NEAR(f32(counts[Chickens::LEAP_EXHAUSTED_UNMOTIVATED]) / f32(leaps), 0.1f, 0.01f);
}

TEST_F(RunningChickenTest, SixPlayersGetAChickenEachASeventhCannotJoinAndARemovedOnesChickenIsFreeAgain)
{
    // Without the pitches the spot is on the goalkeepers' pitch: its smaller area.
    m_kPunishment->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kPunishment->GetPitch(), ZrLabel8("GoaliePitch"));
    ASSERT_EQ(m_kPunishment->GetChickenCount(), 6u);
    ASSERT_EQ(m_kPunishment->GetFreeChickens().size(), 6u);
    const auto small = Chickens::ComputeLayout(ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), 26.0f, 21.0f, 6);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_TRUE(ZrTestNear(m_kPunishment->GetFreeChickens()[i]->m_kEntity->GetTranslation(), small.m_kHomes[i])) << i;

    std::vector<ZrPlayerEntity*> players;
    for (u32 i = 0; i < 7; ++i)
        players.push_back(Join());
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_TRUE(m_kTraining->MovePlayerToExercise(players[i], m_kPunishment.Get())) << i;
        EXPECT_NE(m_kPunishment->FindChasedChicken(players[i]), nullptr) << i;
    }
    EXPECT_TRUE(m_kPunishment->GetFreeChickens().empty());
    EXPECT_FALSE(m_kPunishment->AddPlayer(players[6], ZrLabel8())) << "no chicken is left";
    EXPECT_FALSE(m_kPunishment->AddPlayer(players[0], ZrLabel8())) << "already in it";
    // Off the pitch a chaser is first sent to his chicken's circuit; his arrival starts the chase.
    Chickens::Chicken* chicken = m_kPunishment->FindChasedChicken(players[0]);
    EXPECT_FALSE(chicken->m_bChasing);
    EXPECT_TRUE(ZrTestNear(players[0]->GetTrainingTasksComponent()->GetPath().front().m_vPosition,
                     chicken->m_akCircuits[0].front().m_vPosition));
    EXPECT_TRUE(m_kPunishment->OnExerciseEvent(players[0], ZrLabel8("EventPlayerReady")));
    EXPECT_TRUE(chicken->m_bChasing);
    // A ready report from a player without a chicken is an error line.
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "player ready event rised by player not in the exercise");
    EXPECT_FALSE(m_kPunishment->OnExerciseEvent(players[6], ZrLabel8("EventPlayerReady")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "player ready event rised by player not in the exercise"), before + 1);

    // The removed one's chicken is free again, and the next joiner gets it.
    Chickens::Chicken* freed = m_kPunishment->FindChasedChicken(players[2]);
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(players[2], nullptr));
    ASSERT_EQ(m_kPunishment->GetFreeChickens().size(), 1u);
    EXPECT_EQ(m_kPunishment->GetFreeChickens()[0], freed);
    EXPECT_FALSE(freed->m_bChasing);
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(players[6], m_kPunishment.Get()));
    EXPECT_EQ(m_kPunishment->FindChasedChicken(players[6]), freed);
}

TEST_F(RunningChickenTest, ChickensThatCannotBeMadeLeaveThePunishmentEmptyWithOneLine)
{
    m_kPunishment->m_bRefuse = true;
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "the chickens cannot be made");
    m_kPunishment->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "the chickens cannot be made"), before + 1);
    EXPECT_EQ(m_kPunishment->GetChickenCount(), 0u);
    EXPECT_FALSE(m_kPunishment->AddPlayer(Join(), ZrLabel8()));
}

TEST_F(RunningChickenTest, OnTheGeneratedDataTheChasersRunCarriesHimToHisChickenWhereHeLeaps)
{
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(files)) << "the generated database, and no other test's";
    m_kPunishment->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    ZrPlayerEntity* player = Join(true);
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->Activate());
    ASSERT_FALSE(animation->MovesByRootMotion()) << "his AI places him";
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, m_kPunishment.Get()));
    Chickens::Chicken* chicken = m_kPunishment->FindChasedChicken(player);
    ASSERT_NE(chicken, nullptr);
    // 8 m behind his chicken, facing it; the chicken stays where it is (its AI is not run).
    const ZrVec3 target = chicken->m_kEntity->GetTranslation();
    player->SetTranslation(ZrVec3(target.m_fX - 8.0f, target.m_fY, target.m_fZ));
    player->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(m_kPunishment->OnExerciseEvent(player, ZrLabel8("EventPlayerReady")));
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player);
    ZrUpdateContext context;
    bool leapt = false;
    for (u32 step = 0; step < 200 && !leapt; ++step) {
        m_kLevel->GetGameTimer()->AddSeconds(0.04f);
        context.SetUpdateTimeDelta(0.04f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
        ai->Update(context);
        animation->Update(context);
        if (ZrEngineControllerManager* manager = player->GetControllerManager())
            manager->Update(context);
        m_kPunishment->Update(context);
        leapt = ai->GetLastAnimation() == ZrLabel8("TRAININGCHICKENJUMP");
    }
    const ZrVec3 at = player->GetTranslation();
    EXPECT_TRUE(leapt) << "he never came near his chicken, standing at " << at.m_fX << " " << at.m_fY;
    EXPECT_LT(std::hypot(at.m_fX - target.m_fX, at.m_fY - target.m_fY), 2.0f) << "the leap starts within 2 m";
    animation->Deactivate();
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(player, nullptr));
}
