// ZrTrainingLongRunComponent: runners head for the marker after the nearest one at the level's pace, over the markers
// the level has; an arrival sends them on.
#include "training/ZrTrainingLongRunComponent.h"

#include "ai/ZrMobileAiComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrLevel.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestVecNear.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

// The four corners of a 40 x 20 track, marker 1 at the origin, counter-clockwise.
const ZrVec3 CORNERS[] = {ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(40.0f, 0.0f, 0.0f), ZrVec3(40.0f, 20.0f, 0.0f),
                          ZrVec3(0.0f, 20.0f, 0.0f)};

class TrainingLongRunTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        // The markers are scene objects: the engine's memory and scene classes.
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kRun = new ZrTrainingLongRunComponent();
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& runner : m_kRunners)
            m_kTraining->DetachEntity(runner.Get());
        if (m_kRun->GetOwner())
            m_kTraining->DetachComponent(m_kRun.Get());
        for (const ZrRefPtr<ZrTargetVolume>& volume : m_kVolumes)
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(volume.Get(), nullptr);
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // The markers of the given numbers (1 to 4), tagged as the grounds tag them.
    void Markers(std::initializer_list<u32> numbers)
    {
        for (u32 number : numbers) {
            ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
            ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
            descriptor->Prop_SetTranslation(CORNERS[number - 1]);
            ZrTagList list;
            ZrTagList::Parse(list, ZrConstString16(u"RunningTrackTarget"));
            descriptor->Prop_SetTagList(list);
            ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
            volume->SetName(ZrString8(("RunningTrackTarget0" + std::to_string(number)).c_str()));
            m_kLevel->GetGameplayInterpreter()->RegisterObject(volume.Get(), nullptr);
            m_kVolumes.push_back(volume);
        }
    }
    // Set up at the level: attached to the training activity, its markers looked up.
    void Start(u32 level)
    {
        m_kRun->SetExerciseType(Types::EXERCISE_TYPE_RUN);
        m_kRun->SetExerciseLevel(level);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kRun.Get()));
        m_kRun->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(2.0f, 0.0f, 0.0f));
    }
    ZrPlayerEntity* Runner(const ZrVec3& at)
    {
        m_kRunners.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* runner = m_kRunners.back().Get();
        // A body to stand somewhere.
        EXPECT_TRUE(runner->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(runner->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(runner));
        runner->SetTranslation(at);
        return runner;
    }
    // As the training activity moves him in.
    bool Join(ZrPlayerEntity* runner) { return m_kTraining->MovePlayerToExercise(runner, m_kRun.Get()); }
    // Where his AI is sending him, and at what speed.
    static ZrVec3 Heading(const ZrPlayerEntity* runner)
    {
        const auto& path = runner->GetAiComponent()->GetStateData().m_kPath;
        return path.empty() ? ZrVec3::Unset() : path.back().m_vPosition;
    }
    static u32 Speed(const ZrPlayerEntity* runner) { return runner->GetAiComponent()->GetStateData().m_uSpeedIndex; }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingLongRunComponent> m_kRun;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kRunners;
    std::vector<ZrRefPtr<ZrTargetVolume>> m_kVolumes;
};
} // namespace

TEST_F(TrainingLongRunTest, ARunnerJoiningNearTheFourthMarkerRunsToTheFirstAndArrivalsSendHimOn)
{
    Markers({1, 2, 3, 4});
    Start(Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_EQ(m_kRun->GetTargets().size(), 4u);
    ZrPlayerEntity* runner = Runner(ZrVec3(1.0f, 18.0f, 0.0f));
    ASSERT_TRUE(Join(runner));
    EXPECT_TRUE(m_kRun->IsParticipant(runner));
    EXPECT_TRUE(runner->GetAiComponent()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    EXPECT_TRUE(ZrTestNearXY(Heading(runner), CORNERS[0]));
    EXPECT_EQ(Speed(runner), 1u) << "light: a slow run";
    EXPECT_TRUE(runner->GetTrainingTasksComponent()->IsInFsmState(
        ZrPlayerTrainingTasksComponent::ControlledByExerciseState()));
    // A runner already in it is refused.
    EXPECT_FALSE(m_kRun->AddPlayer(runner, ZrLabel8()));
    EXPECT_EQ(m_kRun->GetParticipants().size(), 1u);

    // He arrives at marker 1: his AI's path ends and he heads for marker 2, still under the exercise's control.
    runner->SetTranslation(CORNERS[0]);
    runner->GetAiComponent()->GetStateData().m_kPath.clear();
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    runner->GetAiComponent()->Update(context);
    EXPECT_TRUE(runner->GetAiComponent()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    EXPECT_TRUE(ZrTestNearXY(Heading(runner), CORNERS[1]));

    // Removed, he is out of the exercise and out of his task.
    EXPECT_TRUE(m_kRun->RemovePlayer(runner, false));
    EXPECT_FALSE(m_kRun->IsParticipant(runner));
}

TEST_F(TrainingLongRunTest, TheLevelSetsThePaceOfEachLeg)
{
    Markers({1, 2, 3, 4});
    Start(Types::EXERCISE_LEVEL_LIGHT);
    // The speed of the leg to marker n + 1 (index n), per level: light slow-runs, medium runs the legs to markers 2
    // and 4, hard runs them all.
    const struct
    {
        u32 m_uLevel;
        u32 m_auSpeeds[4];
    } cases[] = {{Types::EXERCISE_LEVEL_LIGHT, {1, 1, 1, 1}},
                 {Types::EXERCISE_LEVEL_MEDIUM, {1, 2, 1, 2}},
                 {Types::EXERCISE_LEVEL_HARD, {2, 2, 2, 2}}};
    for (const auto& c : cases) {
        m_kRun->SetExerciseLevel(c.m_uLevel);
        for (u32 next = 0; next < 4; ++next)
            EXPECT_EQ(m_kRun->GetLegSpeed(next), c.m_auSpeeds[next]) << c.m_uLevel << " " << next;
    }
    // At medium a runner near marker 1 runs to marker 2, one near marker 2 jogs to marker 3.
    m_kRun->SetExerciseLevel(Types::EXERCISE_LEVEL_MEDIUM);
    ZrPlayerEntity* first = Runner(ZrVec3(1.0f, 1.0f, 0.0f));
    ZrPlayerEntity* second = Runner(ZrVec3(39.0f, 1.0f, 0.0f));
    ASSERT_TRUE(Join(first));
    ASSERT_TRUE(Join(second));
    EXPECT_TRUE(ZrTestNearXY(Heading(first), CORNERS[1]));
    EXPECT_EQ(Speed(first), 2u);
    EXPECT_TRUE(ZrTestNearXY(Heading(second), CORNERS[2]));
    EXPECT_EQ(Speed(second), 1u);
}

TEST_F(TrainingLongRunTest, WithFewerMarkersTheLoopRunsOverThoseFoundAndWithNoneTheRunnersStand)
{
    Markers({1, 3});
    Start(Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_EQ(m_kRun->GetTargets().size(), 2u);
    // Near marker 3, the last found: the loop wraps to marker 1.
    ZrPlayerEntity* runner = Runner(ZrVec3(39.0f, 19.0f, 0.0f));
    ASSERT_TRUE(Join(runner));
    EXPECT_TRUE(ZrTestNearXY(Heading(runner), CORNERS[0]));
    // Of two equally near markers the first wins: half-way between 1 and 3 the nearest is 1.
    EXPECT_EQ(m_kRun->FindNearestTarget(ZrVec3(20.0f, 10.0f, 0.0f)), 0u);

    // A level with no marker: one line, no request, he stands.
    for (const ZrRefPtr<ZrTargetVolume>& volume : m_kVolumes)
        m_kLevel->GetGameplayInterpreter()->UnregisterObject(volume.Get(), nullptr);
    m_kVolumes.clear();
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "no running track markers");
    m_kRun->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    m_kRun->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "no running track markers"), before + 1);
    EXPECT_TRUE(m_kRun->GetTargets().empty());
    ZrPlayerEntity* stander = Runner(ZrVec3(5.0f, 5.0f, 0.0f));
    ASSERT_TRUE(Join(stander));
    EXPECT_TRUE(stander->GetAiComponent()->IsInFsmState(ZrMobileAiComponent::WaitState()));
    ZrUpdateContext context;
    m_kRun->Update(context);
    EXPECT_TRUE(stander->GetAiComponent()->IsInFsmState(ZrMobileAiComponent::WaitState()));
}
