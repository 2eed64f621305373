// The gym's machines: a free machine or the queue 9 m behind the spot; a player done with the machine's work goes to
// the queue's end for the first waiting, or starts again alone; the level picks the animations' variant; a get-on
// animation comes first when the machine has one; leaving frees the machine for the queue with the get-off.
#include "training/ZrTrainingMachineControlledComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Machines = ZrTrainingMachineControlledComponent;
const ZrLabel8 WORK("GYMWORK");
const ZrLabel8 GET_ON("GYMGETON");
const ZrLabel8 GET_OFF("GYMGETOFF");

class MachinesTest : public ZrTestCareerClub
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
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // A gym of count machines 2 m apart along y, each with the tags, beside a bench that is no machine; the spot at
    // the origin facing +x. players footballers at the origin.
    Machines* Open(u32 level, u32 count, const char16_t* tags, u32 players)
    {
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(0.0f, 0.0f, 0.0f));
        m_pLocation->Add("Bench", ZrVec3(3.0f, -2.0f, 0.0f));
        char name[24];
        for (u32 i = 0; i < count; ++i) {
            std::snprintf(name, sizeof(name), "Machine%02u", i + 1);
            m_pLocation->Add(name, ZrVec3(3.0f, 2.0f * f32(i), 0.0f), tags);
        }
        m_kMachines = new Machines();
        EXPECT_TRUE(m_pLocation->Attach(m_kMachines.Get(), Types::EXERCISE_TYPE_ABDOMINAL_MACHINE, level));
        m_kMachines->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(2.0f, 0.0f, 0.0f));
        m_kPlayers.clear();
        for (u32 i = 0; i < players; ++i)
            m_kPlayers.push_back(m_pLocation->Player());
        return m_kMachines.Get();
    }
    ZrPersonAiComponent* Ai(u32 i) const { return ZrPersonAiComponent::FindIn(m_kPlayers[i]); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<Machines> m_kMachines;
    std::vector<ZrPlayerEntity*> m_kPlayers;
};
} // namespace

TEST_F(MachinesTest, TwoMachinesTakeTwoPlayersTheThirdQueuesAndTakesTheMachineOfTheFirstDone)
{
    Machines* gym = Open(Types::EXERCISE_LEVEL_LIGHT, 2, u"CharacterAnimation=GYMWORK;GetOffMachineAnimation=GYMGETOFF",
                         3);
    ASSERT_EQ(gym->GetMachines().size(), 2u) << "the bench is no machine";
    EXPECT_EQ(gym->GetMachines()[0].m_kCharacterAnimation, WORK);
    EXPECT_EQ(gym->GetMachines()[0].m_kGetOffAnimation, GET_OFF);
    EXPECT_TRUE(gym->GetMachines()[0].m_kGetOnAnimation.IsEmpty());
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(gym->AddPlayer(m_kPlayers[i], ZrLabel8())) << i;
    EXPECT_FALSE(gym->AddPlayer(m_kPlayers[0], ZrLabel8())) << "a member is refused";
    EXPECT_EQ(gym->FindMachine(m_kPlayers[0]), &gym->GetMachines()[0]);
    EXPECT_EQ(gym->FindMachine(m_kPlayers[1]), &gym->GetMachines()[1]);
    ASSERT_EQ(gym->GetQueue().size(), 1u);
    EXPECT_EQ(gym->GetQueue()[0], m_kPlayers[2]);
    EXPECT_NEAR(gym->GetQueueStart().m_fX, -9.0f, 1e-6f) << "9 m behind the spot";
    EXPECT_NEAR(gym->GetQueueStart().m_fY, 0.0f, 1e-6f);
    // No round falls due before a player is on his machine.
    for (const auto& participant : gym->GetParticipants())
        EXPECT_EQ(participant.second, FLT_MAX);
    // Arrived on a machine without a get-on animation, he starts its work at once, in the light variant.
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrTrainingDrills::READY));
    EXPECT_EQ(Ai(0)->GetLastAnimation(), WORK);
    EXPECT_EQ(Ai(0)->GetLastAnimationState(), ZrLabel8("light"));
    EXPECT_NE(gym->GetParticipants()[0].second, FLT_MAX) << "his rounds run from his arrival";
    EXPECT_FALSE(gym->OnExerciseEvent(m_kPlayers[2], ZrTrainingDrills::READY)) << "the waiting player is on none";
    // Done: the waiting player takes the machine and the first joins the queue's end.
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], WORK));
    EXPECT_EQ(gym->FindMachine(m_kPlayers[2]), &gym->GetMachines()[0]);
    EXPECT_EQ(gym->FindMachine(m_kPlayers[0]), nullptr);
    ASSERT_EQ(gym->GetQueue().size(), 1u);
    EXPECT_EQ(gym->GetQueue()[0], m_kPlayers[0]);
    // Leaving: his machine goes to the first of the queue, and he gets off it.
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[1], ZrTrainingDrills::READY));
    ASSERT_TRUE(gym->RemovePlayer(m_kPlayers[1], false));
    EXPECT_FALSE(gym->IsParticipant(m_kPlayers[1]));
    EXPECT_EQ(gym->FindMachine(m_kPlayers[0]), &gym->GetMachines()[1]);
    EXPECT_TRUE(gym->GetQueue().empty());
    EXPECT_EQ(Ai(1)->GetLastAnimation(), GET_OFF);
    // The last to leave a machine leaves it free.
    ASSERT_TRUE(gym->RemovePlayer(m_kPlayers[0], false));
    EXPECT_EQ(gym->GetMachines()[1].m_pPlayer, nullptr);
}

TEST_F(MachinesTest, AloneOnHisMachineAPlayerDoneStartsItAgain)
{
    Machines* gym = Open(Types::EXERCISE_LEVEL_HARD, 1, u"CharacterAnimation=GYMWORK", 1);
    ASSERT_TRUE(gym->AddPlayer(m_kPlayers[0], ZrLabel8()));
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrTrainingDrills::READY));
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], WORK));
    EXPECT_EQ(gym->FindMachine(m_kPlayers[0]), &gym->GetMachines()[0]);
    EXPECT_TRUE(gym->GetQueue().empty());
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrTrainingDrills::READY));
    EXPECT_EQ(Ai(0)->GetLastAnimation(), WORK);
    EXPECT_EQ(Ai(0)->GetLastAnimationState(), ZrLabel8("hard"));
}

TEST_F(MachinesTest, TheLevelPicksTheVariantAndAGetOnAnimationComesFirst)
{
    const struct
    {
        u32 m_uLevel;
        const char* m_pVariant;
    } variants[] = {{Types::EXERCISE_LEVEL_LIGHT, "light"},
                    {Types::EXERCISE_LEVEL_MEDIUM, "medium"},
                    {Types::EXERCISE_LEVEL_HARD, "hard"},
                    {Types::EXERCISE_LEVEL_SUPER, "light"},
                    {Types::EXERCISE_LEVEL_INVALID, "light"}};
    for (const auto& v : variants)
        EXPECT_EQ(Machines::VariantOfLevel(v.m_uLevel), ZrLabel8(v.m_pVariant)) << v.m_uLevel;

    Machines* gym = Open(Types::EXERCISE_LEVEL_SUPER, 1,
                         u"CharacterAnimation=GYMWORK;GetOnMachineAnimation=GYMGETON;GetOffMachineAnimation=GYMGETOFF",
                         1);
    ASSERT_TRUE(gym->AddPlayer(m_kPlayers[0], ZrLabel8()));
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrTrainingDrills::READY));
    EXPECT_EQ(Ai(0)->GetLastAnimation(), GET_ON);
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], GET_ON));
    EXPECT_EQ(Ai(0)->GetLastAnimation(), WORK);
    EXPECT_EQ(Ai(0)->GetLastAnimationState(), ZrLabel8("light")) << "a super level works as light";
    // The machine's own sequences are his events too; anybody else's are not.
    EXPECT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrLabel8("generic_sequence")));
    EXPECT_FALSE(gym->OnExerciseEvent(nullptr, ZrLabel8("generic_sequence")));
    ASSERT_TRUE(gym->RemovePlayer(m_kPlayers[0], false));
    EXPECT_EQ(Ai(0)->GetLastAnimation(), GET_OFF);
    EXPECT_EQ(gym->GetMachines()[0].m_pPlayer, nullptr);
}

// Only a machine holding a helper's place takes a coach, one at a time; he goes to help each player starting on it
// while he helps nobody else, forgets a player who leaves, and is let go with none.
TEST_F(MachinesTest, OnlyABenchWithAHelpersPlaceTakesACoachWhoHelpsItsPlayerAndForgetsHimLeaving)
{
    Machines* gym = Open(Types::EXERCISE_LEVEL_MEDIUM, 1, u"CharacterAnimation=GYMBENCHPRESS", 2);
    ZrRefPtr<ZrCoachEntity> coach(new ZrCoachEntity());
    ASSERT_TRUE(coach->PostCreate());
    ASSERT_TRUE(m_kTraining->AttachEntity(coach.Get()));
    auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent());
    ASSERT_TRUE(ai);
    EXPECT_FALSE(gym->IsCoachRequired());
    EXPECT_FALSE(gym->SetCoach(coach.Get())) << "a machine without a helper's place took a coach";

    // The helper's place behind the bench.
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrEntity* machine = gym->GetMachines()[0].m_pMachine;
    ZrRefPtr<ZrModel> model(new ZrModel());
    machine->SetSceneObject(model.Get());
    auto* root = EnDynamicCast<EnNode>(machine->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_TRUE(root);
    auto* place = new EnNode;
    place->SetName(EnFixedString("D_Bip01_CoachGround"));
    place->SetTranslate(EnPoint3(-1.1f, 0.0f, 0.0f));
    root->AttachChild(place);
    root->Update(0.0f);
    EXPECT_TRUE(gym->IsCoachRequired());
    ASSERT_TRUE(gym->SetCoach(coach.Get()));
    EXPECT_EQ(gym->GetCoach(), coach.Get());
    EXPECT_EQ(ai->GetExerciseComponent(), gym);
    ZrRefPtr<ZrCoachEntity> second(new ZrCoachEntity());
    EXPECT_FALSE(gym->SetCoach(second.Get())) << "a second coach was taken";

    // The first player starts on the bench: the coach goes to help him; the second, queued, is nobody's partner.
    ASSERT_TRUE(gym->AddPlayer(m_kPlayers[0], ZrLabel8()));
    ASSERT_TRUE(gym->AddPlayer(m_kPlayers[1], ZrLabel8()));
    EXPECT_EQ(ai->GetBenchPartner(), nullptr) << "he helps before the player is on the bench";
    ASSERT_TRUE(gym->OnExerciseEvent(m_kPlayers[0], ZrTrainingDrills::READY));
    EXPECT_EQ(ai->GetBenchPartner(), m_kPlayers[0]);
    EXPECT_TRUE(ai->IsInFsmState(ZrCoachAiComponent::BenchHelpState()));
    EXPECT_EQ(ai->GetBenchVariant(), ZrLabel8("medium")) << "his help follows another level's sets";

    // He leaves: the coach forgets him (no help for a player gone) and the next, now on the bench, is helped.
    ASSERT_TRUE(gym->RemovePlayer(m_kPlayers[0], true));
    EXPECT_EQ(ai->GetBenchPartner(), nullptr);
    EXPECT_TRUE(ai->GetBenchVariant().IsEmpty());
    ASSERT_TRUE(gym->OnExerciseEvent(m_kPlayers[1], ZrTrainingDrills::READY));
    EXPECT_EQ(ai->GetBenchPartner(), m_kPlayers[1]);

    // Let go: he serves the bench no more and forgets his partner.
    ASSERT_TRUE(gym->SetCoach(nullptr));
    EXPECT_EQ(gym->GetCoach(), nullptr);
    EXPECT_EQ(ai->GetExerciseComponent(), nullptr);
    EXPECT_EQ(ai->GetBenchPartner(), nullptr);
    m_kTraining->DetachEntity(coach.Get());
}
