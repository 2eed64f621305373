// The run and drag: the same 20 m at every level with no slowing down, the dragging run's animation, a runner
// through only once he is more than half a metre past the line, and the dragging run carrying him there.
#include "training/minigames/ZrPunishmentRunAndDragComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrMath.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "tests/ZrTestPlayerSkeleton.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

// The start at (10, 5, 0) facing +y.
class RunAndDragTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kRun = new ZrPunishmentRunAndDragComponent();
        m_kRun->SetExerciseType(Types::EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG);
        m_kRun->SetExerciseLevel(Types::EXERCISE_LEVEL_HARD);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kRun.Get()));
        m_kRun->SetStartPosition(ZrVec3(10.0f, 5.0f, 0.0f), ZrVec3(0.0f, 3.0f, 0.0f));
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers)
            m_kTraining->DetachEntity(player.Get());
        m_kTraining->DetachComponent(m_kRun.Get());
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
        player->SetTranslation(ZrVec3(10.0f, 5.0f, 0.0f));
        EXPECT_TRUE(m_kTraining->MovePlayerToExercise(player, m_kRun.Get()));
        return player;
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrPunishmentRunAndDragComponent> m_kRun;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};
} // namespace

TEST_F(RunAndDragTest, EveryLevelRunsTheSameDistanceWithoutSlowingDown)
{
    for (u32 level : {Types::EXERCISE_LEVEL_LIGHT, Types::EXERCISE_LEVEL_MEDIUM, Types::EXERCISE_LEVEL_HARD}) {
        m_kRun->SetExerciseLevel(level);
        EXPECT_FLOAT_EQ(m_kRun->GetRunLength(), 20.0f) << level;
    }
    EXPECT_FLOAT_EQ(m_kRun->GetSlowDownLength(), 0.0f);
    EXPECT_FLOAT_EQ(m_kRun->GetFirstLineGap(), 3.5f);
}

TEST_F(RunAndDragTest, ARunnerIsThroughOnlyMoreThanHalfAMetrePastTheLine)
{
    const struct
    {
        f32 m_fPast;
        bool m_bThrough;
    } cases[] = {{-3.0f, false}, {0.0f, false}, {0.4f, false}, {0.6f, true}, {4.0f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(m_kRun->IsPastFinishLine(ZrVec3(10.3f, 25.0f + c.m_fPast, 0.0f)), c.m_bThrough) << c.m_fPast;

    ZrPlayerEntity* runner = Join();
    m_kRun->OnExerciseEvent(runner, ZrLabel8("EventPlayerReady"));
    ASSERT_TRUE(m_kRun->IsLineRunning());
    EXPECT_EQ(ZrPersonAiComponent::FindIn(runner)->GetLastAnimation(), ZrLabel8("TRAININGRUNANDDRAG"));
    ZrUpdateContext context;
    runner->SetTranslation(ZrVec3(10.0f, 25.4f, 0.0f));
    m_kRun->Update(context);
    EXPECT_TRUE(m_kRun->IsLineRunning()) << "0.4 m past the line";
    runner->SetTranslation(ZrVec3(10.0f, 25.6f, 0.0f));
    m_kRun->Update(context);
    EXPECT_FALSE(m_kRun->IsLineRunning()) << "0.6 m past the line";
    ASSERT_EQ(m_kRun->GetComingBack().size(), 1u);
    EXPECT_EQ(m_kRun->GetComingBack()[0].m_kRunners[0].first, runner);
}

TEST_F(RunAndDragTest, OnTheGeneratedDataTheDraggingRunCarriesTheRunnerAcrossTheLine)
{
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(files)) << "the generated database, and no other test's";
    ZrPlayerEntity* runner = Join(true);
    ZrPersonAnimationComponent* animation = runner->GetAnimationComponent();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->Activate());
    ASSERT_FALSE(animation->MovesByRootMotion()) << "his AI places him";
    // Facing the line, 20 m up +y.
    runner->SetRotationAngle(-ZrMath::HALF_PI, 0.0f, 0.0f, 1.0f);
    m_kRun->OnExerciseEvent(runner, ZrLabel8("EventPlayerReady"));
    ASSERT_TRUE(m_kRun->IsLineRunning());
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner);
    ZrUpdateContext context;
    f32 seconds = 0.0f;
    for (u32 step = 0; step < 500 && m_kRun->IsLineRunning(); ++step) {
        m_kLevel->GetGameTimer()->AddSeconds(0.04f);
        context.SetUpdateTimeDelta(0.04f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
        ai->Update(context);
        animation->Update(context);
        if (ZrEngineControllerManager* manager = runner->GetControllerManager())
            manager->Update(context);
        m_kRun->Update(context);
        seconds += 0.04f;
    }
    EXPECT_FALSE(m_kRun->IsLineRunning()) << "he never crossed the line, standing at y "
                                          << runner->GetTranslation().m_fY;
    const ZrVec3 at = runner->GetTranslation();
    EXPECT_GT(at.m_fY, 25.5f);
    EXPECT_NEAR(at.m_fX, 10.0f, 0.5f) << "straight up his way";
    // The dragging run's 2.4 m a 0.8 s cycle: 3 m a second.
    EXPECT_NEAR(seconds, 20.5f / 3.0f, 0.5f);
    animation->Deactivate();
}
