// The mini-games' frame: each class is reflected in the game module under its parent and made by name (the two
// bases never are), and a location without a start object lays nothing out and makes no coach.
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/minigames/ZrPhysiotherapyExerciseComponent.h"
#include "training/minigames/ZrTrainingViceComponent.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

class MiniGamesFrameTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
};
} // namespace

TEST_F(MiniGamesFrameTest, EachClassIsReflectedUnderItsParentAndMadeByNameButTheBases)
{
    const struct
    {
        const char* m_pName;
        const char* m_pParent;
        bool m_bMade;
    } classes[] = {
        {"ZrTrainingPatternExerciseComponent", "ZrTrainingExerciseComponent", false},
        {"ZrTrainingJumpComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingSlalomComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingSpeedLadderComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingViceComponent", "ZrTrainingExerciseComponent", true},
        {"ZrPhysiotherapyExerciseComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingImproveRelationshipComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingKingComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingMatchComponent", "ZrTrainingExerciseComponent", false},
        {"ZrTraining3Vs3MatchComponent", "ZrTrainingMatchComponent", true},
        {"ZrTraining5Vs5MatchComponent", "ZrTrainingMatchComponent", true},
        {"ZrTraining11Vs11MatchComponent", "ZrTrainingMatchComponent", true},
    };
    for (const auto& c : classes) {
        const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName(c.m_pName));
        ASSERT_NE(kind, nullptr) << c.m_pName;
        ASSERT_NE(kind->GetParent(), nullptr) << c.m_pName;
        EXPECT_STREQ(kind->GetParent()->GetName(), c.m_pParent) << c.m_pName;
        EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti())) << c.m_pName;
        void* instance = nullptr;
        const bool made = kind->Create(&instance) && instance;
        EXPECT_EQ(made, c.m_bMade) << c.m_pName;
        if (!made)
            continue;
        ZrRefPtr<ZrTrainingExerciseComponent> component(static_cast<ZrTrainingExerciseComponent*>(
            ZrRttiClass::Convert(instance, kind, ZrTrainingExerciseComponent::GetStaticRtti())));
        ASSERT_NE(component, nullptr) << c.m_pName;
        EXPECT_STREQ(component->GetRtti()->GetName(), c.m_pName);
    }
}

TEST_F(MiniGamesFrameTest, WithoutAStartObjectTheCircleAndTheRoomLayNothingOutAndMakeNoCoach)
{
    ZrTestExerciseLocation location(m_kTraining.Get());
    location.Add("Seat01", ZrVec3(1.0f, 0.0f, 0.0f));
    location.Add("Bed01", ZrVec3(2.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrTestWithCoach<ZrTrainingViceComponent>> vice(new ZrTestWithCoach<ZrTrainingViceComponent>());
    ASSERT_TRUE(location.Attach(vice.Get(), Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, 0));
    EXPECT_EQ(vice->GetCoach(), nullptr);
    EXPECT_TRUE(vice->GetSeats().empty());
    EXPECT_FALSE(vice->AddPlayer(location.Player(), ZrLabel8()));
    m_kTraining->DetachComponent(vice.Get());

    ZrRefPtr<ZrTestWithCoach<ZrPhysiotherapyExerciseComponent>> physio(
        new ZrTestWithCoach<ZrPhysiotherapyExerciseComponent>());
    ASSERT_TRUE(location.Attach(physio.Get(), Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 0));
    EXPECT_EQ(physio->GetCoach(), nullptr);
    EXPECT_TRUE(physio->GetBeds().empty());
    EXPECT_EQ(physio->GetMode(), u32(ZrPhysiotherapyExerciseComponent::MODE_NONE)) << "never set up";
}
