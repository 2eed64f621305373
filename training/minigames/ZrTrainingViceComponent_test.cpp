// The vice circle: chairs for the psychologist and five players, the treated vice's fall counted into the club's
// statistic, a cured player sent away by his planner, and the psychologist speaking to an empty circle.
#include "training/minigames/ZrTrainingViceComponent.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "club/ZrVice.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/squad/ZrVicesManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Vice = ZrTestWithCoach<ZrTrainingViceComponent>;
const ZrLabel8 SAT("SITDOWNSTATICCHAIR");
const ZrLabel8 SPEECH("PSYCHOLOGISTSPEECH");

// A squad of eight, the vices manager and the statistics, and a clinic whose alcohol cure treats alcohol and whose
// ego cure (for these tests) treats nothing; the circle's location holds the chairs the test adds.
class ViceCircleTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(8);
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kVices.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kStatistics.Get()));
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
        ZrTrainingExerciseDefinition clinic(Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, ZrString8("ZR_CLINIC"), {});
        ZrTrainingExerciseDefinition::TypeDefinition alcohol(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, true);
        alcohol.m_uViceType = Vice_Alcohol;
        clinic.AddTypeDefinition(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, alcohol);
        clinic.AddTypeDefinition(Types::EXERCISE_TYPE_CURE_EGO_ADDICTION,
                                 ZrTrainingExerciseDefinition::TypeDefinition(Types::EXERCISE_TYPE_CURE_EGO_ADDICTION, true));
        m_kManager->AddDefinition(clinic);
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(0.0f, 0.0f, 0.0f));
        for (u32 i = 0; i < m_uChairs; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "Seat%02u", i + 1);
            m_pLocation->Add(name, ZrVec3(2.0f, f32(i), 0.0f));
        }
        for (u32 i = 0; i < 8; ++i) {
            ZrRefPtr<ZrGomapComponent> gomap(new ZrGomapComponent());
            ASSERT_TRUE(Entity(i)->AttachComponent(gomap.Get()));
        }
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    Vice* Open(u32 type)
    {
        m_kVice = new Vice();
        EXPECT_TRUE(m_pLocation->Attach(m_kVice.Get(), type, Types::EXERCISE_LEVEL_LIGHT));
        m_pLocation->m_kExercise->SetLocationCategory(Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC);
        // The definition is read at attach: attach again with the category known.
        m_kTraining->DetachComponent(m_kVice.Get());
        EXPECT_TRUE(m_kTraining->AttachComponent(m_kVice.Get()));
        return m_kVice.Get();
    }
    ZrLabel8 CoachAnimation() const
    {
        return ZrPersonAiComponent::FindIn(m_kVice->GetCoach())->GetLastAnimation();
    }
    bool Finished(u32 i) const
    {
        return Entity(i)->GetGomap()->GetAttributes()->GetAttributeBool(ZrLabel8("TherapyFinished"));
    }

    u32 m_uChairs = 6;
    ZrRefPtr<ZrVicesManager> m_kVices{new ZrVicesManager()};
    ZrRefPtr<ZrStatisticsTracker> m_kStatistics{new ZrStatisticsTracker()};
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager{new ZrTrainingExerciseManager()};
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<Vice> m_kVice;
};
} // namespace

TEST_F(ViceCircleTest, SixChairsSeatThePsychologistAndAtMostFivePlayers)
{
    Vice* vice = Open(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION);
    ASSERT_NE(vice->GetCoach(), nullptr);
    EXPECT_EQ(vice->GetTreatedVice(), u32(Vice_Alcohol));
    ASSERT_EQ(vice->GetSeats().size(), 6u);
    EXPECT_TRUE(vice->GetSeats()[0].m_bPsychologist);
    EXPECT_EQ(CoachAnimation(), SAT);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_TRUE(vice->AddPlayer(Entity(i), ZrLabel8())) << i;
    EXPECT_FALSE(vice->AddPlayer(Entity(5), ZrLabel8())) << "no chair is free";
    EXPECT_FALSE(vice->AddPlayer(Entity(0), ZrLabel8())) << "already there";
    EXPECT_EQ(vice->FindSeat(Entity(0)), &vice->GetSeats()[1]);
    EXPECT_TRUE(Entity(0)->GetGomap()->GetAttributes()->GetAttributeBool(ZrLabel8("TreatedByMedic")));
    // The first to sit starts the circle with the psychologist's speech.
    EXPECT_FALSE(vice->IsCircleStarted());
    vice->OnExerciseEvent(Entity(0), SAT);
    EXPECT_TRUE(vice->IsCircleStarted());
    EXPECT_EQ(CoachAnimation(), SPEECH);
}

TEST_F(ViceCircleTest, TheTreatedVicesFallIsCountedAndAViceAtZeroSendsThePlayerAway)
{
    const struct
    {
        u32 m_uType;
        f32 m_fBefore;
        f32 m_fAfter;
        i32 m_iCounted;
        bool m_bFinished;
    } cases[] = {
        {Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, 40.0f, 38.0f, 2, false},
        {Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, 0.0f, 0.0f, 0, true},
        // A type without a vice talks but counts and finishes nothing.
        {Types::EXERCISE_TYPE_CURE_EGO_ADDICTION, 40.0f, 0.0f, 0, false},
    };
    u32 player = 0;
    for (const auto& c : cases) {
        ZrVicesManager::SetBaseViceValue(Entity(player), Vice_Alcohol, c.m_fBefore);
        m_kStatistics->ResetStat(ZrString8("ZR_STAT_VICE_TREATED_POINTS"));
        Vice* vice = Open(c.m_uType);
        ASSERT_TRUE(vice->AddPlayer(Entity(player), ZrLabel8()));
        vice->OnExerciseEvent(Entity(player), SAT);
        EXPECT_EQ(CoachAnimation(), SPEECH) << c.m_uType;
        ZrUpdateContext context;
        vice->Update(context);
        ZrVicesManager::SetBaseViceValue(Entity(player), Vice_Alcohol, c.m_fAfter);
        vice->Update(context);
        EXPECT_EQ(m_kStatistics->GetStat(ZrString8("ZR_STAT_VICE_TREATED_POINTS")), c.m_iCounted) << c.m_uType;
        EXPECT_EQ(Finished(player), c.m_bFinished) << c.m_uType << " " << c.m_fBefore;
        ASSERT_TRUE(vice->RemovePlayer(Entity(player), false));
        m_kTraining->DetachComponent(vice);
        ++player;
    }
}

TEST_F(ViceCircleTest, WithTheCircleEmptyThePsychologistSpeaksAndTheLastToLeaveEndsTheCircle)
{
    Vice* vice = Open(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION);
    // A player's turn with nobody at the table: the psychologist speaks instead.
    ZrPersonAiComponent::FindIn(vice->GetCoach())->RunAnimation(ZrLabel8("PSYCHOLOGISTLISTEN"), ZrLabel8());
    vice->Talk(false);
    EXPECT_EQ(CoachAnimation(), SPEECH);
    ASSERT_TRUE(vice->AddPlayer(Entity(0), ZrLabel8()));
    vice->OnExerciseEvent(Entity(0), SAT);
    ASSERT_TRUE(vice->IsCircleStarted());
    // Speeches go on: each end draws the next round.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(vice->OnExerciseEvent(vice->GetCoach(), SPEECH));
    ASSERT_TRUE(vice->RemovePlayer(Entity(0), false));
    EXPECT_FALSE(vice->IsCircleStarted());
    EXPECT_FALSE(Entity(0)->GetGomap()->GetAttributes()->GetAttributeBool(ZrLabel8("TreatedByMedic")));
    EXPECT_EQ(vice->FindSeat(Entity(0)), nullptr);
    // An event the circle does not know is the base's: a ready player in a queue stretches.
    ZrPlayerEntity* stranger = m_pLocation->Player();
    EXPECT_TRUE(vice->OnExerciseEvent(stranger, ZrLabel8("EventPlayerReadyInQueue")));
    EXPECT_EQ(ZrPersonAiComponent::FindIn(stranger)->GetLastAnimation(), ZrLabel8("TRAININGSTRETCH"));
    EXPECT_FALSE(vice->OnExerciseEvent(stranger, ZrLabel8("SomethingElse")));
}

// In the game a player sits down through the generated database's animation, seated on the chair's node: its end
// reaches the circle through his training tasks, which starts the circle and his therapy.
TEST_F(ViceCircleTest, OnTheGeneratedDataAPlayersSittingDownEndsInTheCirclesStartAndHisTherapy)
{
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(files)) << "the generated database, and no other test's";
    {
        Vice* vice = Open(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION);
        ZrPlayerEntity* player = m_pLocation->Player(ZrVec3(2.0f, 1.0f, 0.0f));
        ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->Activate());
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, vice));
        ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player);
        ZrUpdateContext context;
        bool started = false;
        for (u32 step = 0; step < 100 && !started; ++step) {
            m_kLevel->GetGameTimer()->AddSeconds(0.04f);
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            ai->Update(context);
            animation->Update(context);
            if (ZrEngineControllerManager* manager = player->GetControllerManager())
                manager->Update(context);
            started = vice->IsCircleStarted();
        }
        EXPECT_TRUE(started) << "his sitting down never reached the circle";
        EXPECT_NE(m_kVices->FindIncrement(player->GetLabel(), Vice_Food), nullptr) << "his therapy runs";
        animation->Deactivate();
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, nullptr));
    }
}
