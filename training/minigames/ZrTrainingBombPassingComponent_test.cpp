// The bomb passing: the machine's two spots, a third player waiting while two pass, the throwers rejoining behind
// him after each pass, and the drawn value choosing the scene.
#include "training/minigames/ZrTrainingBombPassingComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrRandomizer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 PASS_READY("EventPlayerReady");
const ZrLabel8 PASS_SCENES[] = {ZrLabel8("BOMBPASSING"), ZrLabel8("BOMBPASSING2"), ZrLabel8("BOMBPASSINGFAIL")};

class BombPassingTest : public ZrTestCareerClub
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
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(0.0f, 0.0f, 0.0f));
        ZrEntity* machine = m_pLocation->Add("BombPassingMachine01", ZrVec3(4.0f, 0.0f, 0.0f));
        const char* const names[] = {"D_Bip01_Ground_01", "D_Bip01_Ground_02"};
        for (u32 i = 0; i < 2; ++i) {
            auto* root = EnDynamicCast<EnNode>(machine->GetSceneGraphRoot()->GetEngineObject());
            auto* node = new EnNode;
            node->SetName(EnFixedString(names[i]));
            root->AttachChild(node);
            machine->GetSceneGraphNode(ZrString8(names[i]))->SetLocalTranslation(ZrVec3(0.0f, i ? 2.0f : -2.0f, 0.0f));
        }
        m_kPassing = new ZrTrainingBombPassingComponent();
        ASSERT_TRUE(m_pLocation->Attach(m_kPassing.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_BOMB_PASSING,
                                        Types::EXERCISE_LEVEL_SUPER));
        for (u32 i = 0; i < 3; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(-9.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }
    // The queue's front reports ready and walks to a spot, where he reports ready again.
    void FrontToSpot()
    {
        ASSERT_FALSE(m_kPassing->GetQueue().empty());
        ZrPlayerBaseEntity* front = m_kPassing->GetQueue().front();
        EXPECT_TRUE(m_kPassing->OnExerciseEvent(front, PASS_READY));
        EXPECT_TRUE(m_kPassing->OnExerciseEvent(front, PASS_READY));
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<ZrTrainingBombPassingComponent> m_kPassing;
    ZrPlayerEntity* m_aPlayers[3] = {};
};
} // namespace

TEST_F(BombPassingTest, TheThirdWaitsAndTheThrowersRejoinBehindHimAfterEachPass)
{
    EXPECT_FLOAT_EQ(m_kPassing->GetSpot(0).m_vPosition.m_fY, -2.0f);
    EXPECT_FLOAT_EQ(m_kPassing->GetSpot(1).m_vPosition.m_fY, 2.0f);
    for (ZrPlayerEntity* player : m_aPlayers)
        ASSERT_TRUE(m_kPassing->AddPlayer(player, ZrLabel8()));
    EXPECT_FALSE(m_kPassing->AddPlayer(m_aPlayers[0], ZrLabel8())) << "already there";
    EXPECT_EQ(m_kPassing->GetParticipants()[0].second, FLT_MAX) << "no round before his first pass";
    FrontToSpot();
    EXPECT_EQ(m_kPassing->GetSpot(0).m_pPlayer, m_aPlayers[0]);
    FrontToSpot();
    EXPECT_EQ(m_kPassing->GetSpot(1).m_pPlayer, m_aPlayers[1]);
    // Both arrived: the pass runs and the third waits.
    const ZrLabel8 scene = LastAnimation(m_aPlayers[0]);
    EXPECT_TRUE(scene == PASS_SCENES[0] || scene == PASS_SCENES[1] || scene == PASS_SCENES[2]);
    EXPECT_EQ(LastAnimation(m_aPlayers[1]), scene);
    EXPECT_EQ(ZrPersonAiComponent::FindIn(m_aPlayers[1])->GetLastAnimationState(), ZrLabel8("player2"));
    EXPECT_NE(m_kPassing->GetParticipants()[0].second, FLT_MAX);
    ASSERT_EQ(m_kPassing->GetQueue().size(), 1u);
    EXPECT_EQ(m_kPassing->GetQueue()[0], m_aPlayers[2]);
    // The scene ends for both: they rejoin behind the third, who takes the first spot.
    EXPECT_TRUE(m_kPassing->OnExerciseEvent(m_aPlayers[0], scene));
    EXPECT_TRUE(m_kPassing->OnExerciseEvent(m_aPlayers[1], scene));
    EXPECT_EQ(m_kPassing->GetSpot(0).m_pPlayer, m_aPlayers[2]);
    ASSERT_EQ(m_kPassing->GetQueue().size(), 2u);
    EXPECT_EQ(m_kPassing->GetQueue()[0], m_aPlayers[0]);
    EXPECT_EQ(m_kPassing->GetQueue()[1], m_aPlayers[1]);
    // A thrower leaving sends the other back to the queue.
    EXPECT_TRUE(m_kPassing->RemovePlayer(m_aPlayers[2], false));
    EXPECT_EQ(m_kPassing->GetSpot(0).m_pPlayer, nullptr);
    EXPECT_EQ(m_kPassing->GetQueue().size(), 2u);
}

TEST_F(BombPassingTest, TheDrawModuloThreeChoosesTheScene)
{
    bool seen[3] = {};
    for (u32 seed = 1; seed < 30; ++seed) {
        if (seed > 1) {
            m_kTraining->DetachComponent(m_kPassing.Get());
            m_kPassing = new ZrTrainingBombPassingComponent();
            ASSERT_TRUE(m_pLocation->Attach(m_kPassing.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_BOMB_PASSING,
                                            Types::EXERCISE_LEVEL_SUPER));
        }
        ASSERT_TRUE(m_kPassing->AddPlayer(m_aPlayers[0], ZrLabel8()));
        ASSERT_TRUE(m_kPassing->AddPlayer(m_aPlayers[1], ZrLabel8()));
        ZrRandUint copy;
        copy.SetSeed(seed);
        const u32 expected = copy.Next() % 3;
        m_kPassing->GetRandom().SetSeed(seed);
        FrontToSpot();
        FrontToSpot();
        EXPECT_EQ(LastAnimation(m_aPlayers[0]), PASS_SCENES[expected]) << seed;
        EXPECT_EQ(ZrPersonAiComponent::FindIn(m_aPlayers[0])->GetLastAnimationState(), ZrLabel8("player1"));
        seen[expected] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every scene was drawn";
}
