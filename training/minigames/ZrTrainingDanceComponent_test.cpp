// The chicken dance: one slot per ground node of the platform, a troupe of three that never dances, four in place
// starting the dance, a dancer leaving stopping it, and the drawn figures' shares of failures and flights.
#include "training/minigames/ZrTrainingDanceComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 DANCE_READY("EventPlayerReady");
const ZrLabel8 DANCE_FIGURE("TRAININGDANCE");
const ZrLabel8 DANCE_FAIL("TRAININGDANCEFAIL");

// The chicken is a footballer with a body (the game's comes from its description file).
class TestDance : public ZrTrainingDanceComponent
{
protected:
    ZrRefPtr<ZrPersonEntity> CreateChicken() override
    {
        ZrRefPtr<ZrPlayerEntity> chicken(new ZrPlayerEntity());
        if (!chicken->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()) || !chicken->PostCreate())
            return nullptr;
        return ZrRefPtr<ZrPersonEntity>(chicken.Get());
    }
};

class DanceTest : public ZrTestCareerClub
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
        for (u32 i = 0; i < 5; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(-4.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // A platform at (5, 0) with the chicken's node and the first n dancers' nodes, and a gramophone without sound.
    TestDance* Open(u32 nodes)
    {
        ZrEntity* platform = m_pLocation->Add("DancePlatform01", ZrVec3(5.0f, 0.0f, 0.0f));
        AddNode(platform, "D_Bip01_Ground_Chicken", ZrVec3(2.0f, 0.0f, 0.0f));
        static const char* const names[] = {"D_Bip01_Ground_01", "D_Bip01_Ground_02", "D_Bip01_Ground_03",
                                            "D_Bip01_Ground_04"};
        for (u32 i = 0; i < nodes; ++i)
            AddNode(platform, names[i], ZrVec3(0.0f, f32(i), 0.0f));
        m_pGramophone = m_pLocation->Add("DanceGramophone01", ZrVec3(8.0f, 3.0f, 0.0f));
        m_kDance = new TestDance();
        EXPECT_TRUE(m_pLocation->Attach(m_kDance.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY,
                                        Types::EXERCISE_LEVEL_SUPER));
        if (m_kDance->GetChicken())
            ZrPersonAiComponent::FindIn(m_kDance->GetChicken())->GoWait(true);
        return m_kDance.Get();
    }
    static void AddNode(ZrEntity* object, const char* name, const ZrVec3& at)
    {
        auto* root = EnDynamicCast<EnNode>(object->GetSceneGraphRoot()->GetEngineObject());
        auto* node = new EnNode;
        node->SetName(EnFixedString(name));
        root->AttachChild(node);
        object->GetSceneGraphNode(ZrString8(name))->SetLocalTranslation(at);
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }
    void JoinAndReady(TestDance* dance, u32 from, u32 to)
    {
        for (u32 i = from; i < to; ++i) {
            ASSERT_TRUE(dance->AddPlayer(m_aPlayers[i], ZrLabel8())) << i;
            EXPECT_TRUE(dance->OnExerciseEvent(m_aPlayers[i], DANCE_READY)) << i;
        }
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<TestDance> m_kDance;
    ZrEntity* m_pGramophone = nullptr;
    ZrPlayerEntity* m_aPlayers[5] = {};
};
} // namespace

TEST_F(DanceTest, APlatformOfThreeNodesRefusesTheFourthAndNeverDances)
{
    TestDance* dance = Open(3);
    ASSERT_NE(dance->GetChicken(), nullptr);
    EXPECT_FLOAT_EQ(dance->GetChicken()->GetTranslation().m_fX, 7.0f) << "at the chicken's node";
    EXPECT_EQ(dance->GetGramophone(), m_pGramophone);
    ASSERT_EQ(dance->GetSlots().size(), 3u);
    EXPECT_FLOAT_EQ(dance->GetSlots()[2].m_vPosition.m_fY, 2.0f);
    JoinAndReady(dance, 0, 3);
    EXPECT_FALSE(dance->AddPlayer(m_aPlayers[3], ZrLabel8())) << "no slot is free";
    EXPECT_FALSE(dance->IsDancing());
    EXPECT_FALSE(dance->OnExerciseEvent(m_aPlayers[4], DANCE_READY)) << "a player without a slot is refused";
}

TEST_F(DanceTest, FourInPlaceDanceALeavingDancerStopsItAndANewFourthStartsItAgain)
{
    TestDance* dance = Open(4);
    JoinAndReady(dance, 0, 3);
    EXPECT_FALSE(dance->IsDancing());
    JoinAndReady(dance, 3, 4);
    ASSERT_TRUE(dance->IsDancing());
    const ZrLabel8 led = LastAnimation(dance->GetChicken());
    EXPECT_TRUE(led == DANCE_FIGURE || led == DANCE_FAIL);
    EXPECT_EQ(LastAnimation(m_aPlayers[0]), led);
    // The silent gramophone does not hold the dance up.
    ZrUpdateContext context;
    dance->Update(context);
    ASSERT_TRUE(dance->RemovePlayer(m_aPlayers[1], true));
    EXPECT_FALSE(dance->IsDancing());
    EXPECT_EQ(dance->GetSlots()[1].m_pPlayer, nullptr);
    ZrPersonAiComponent::FindIn(dance->GetChicken())->GoWait(true);
    JoinAndReady(dance, 4, 5);
    EXPECT_EQ(dance->GetSlots()[1].m_pPlayer, m_aPlayers[4]);
    EXPECT_TRUE(dance->IsDancing());
}

TEST_F(DanceTest, AboutThreeFiguresInTenFailAndAboutThreeOfTheOthersFly)
{
    TestDance* dance = Open(4);
    JoinAndReady(dance, 0, 4);
    ASSERT_TRUE(dance->IsDancing());
    ZrPersonAiComponent* chicken = ZrPersonAiComponent::FindIn(dance->GetChicken());
    // Seeded, so that the shares are the same in every run whatever drew from the game's generator before.
    for (u32 seed : {1u, 4242u, 77777u}) {
        dance->GetRandom().SetSeed(seed);
        u32 failed = 0;
        u32 flying = 0;
        const u32 figures = 1000;
        for (u32 i = 0; i < figures; ++i) {
            ASSERT_TRUE(dance->OnExerciseEvent(dance->GetChicken(), chicken->GetLastAnimation()));
            if (chicken->GetLastAnimation() == DANCE_FAIL) {
                ++failed;
                EXPECT_EQ(ZrPersonAiComponent::FindIn(m_aPlayers[2])->GetLastAnimationState(),
                          ZrLabel8("player_behind"));
            } else if (chicken->GetLastAnimationState() == ZrLabel8("flying")) {
                ++flying;
            }
        }
        EXPECT_NEAR(f64(failed) / figures, 0.3, 0.025) << seed << ": " << failed;
        EXPECT_NEAR(f64(flying) / (figures - failed), 0.3, 0.025) << seed << ": " << flying;
    }
}

// Nobody sends the chicken's animation ends to the exercise: his figure's end is heard from his AI waiting again, so
// the troupe follows with the next figure once the first has played out, and not before.
TEST_F(DanceTest, TheChickensFigurePlayedOutDrawsTheNextOnlyOnceItEnded)
{
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(files)) << "the generated database, and no other test's";
    TestDance* dance = Open(4);
    JoinAndReady(dance, 0, 4);
    ASSERT_TRUE(dance->IsDancing());
    ASSERT_EQ(dance->GetFigureCount(), 1u);
    ZrPersonAiComponent* chicken = ZrPersonAiComponent::FindIn(dance->GetChicken());
    ASSERT_FALSE(chicken->IsWaiting()) << "his first figure runs";
    ZrPersonAnimationComponent* animation = dance->GetChicken()->GetAnimationComponent();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->Activate());
    ZrUpdateContext context;
    f32 endedAt = -1.0f;
    for (u32 step = 1; step <= 150 && endedAt < 0.0f; ++step) {
        m_kLevel->GetGameTimer()->AddSeconds(0.04f);
        context.SetUpdateTimeDelta(0.04f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
        chicken->Update(context);
        animation->Update(context);
        if (ZrEngineControllerManager* manager = dance->GetChicken()->GetControllerManager())
            manager->Update(context);
        dance->Update(context);
        if (dance->GetFigureCount() > 1)
            endedAt = 0.04f * f32(step);
    }
    animation->Deactivate();
    ASSERT_GT(endedAt, 0.0f) << "the first figure never ended";
    EXPECT_EQ(dance->GetFigureCount(), 2u);
    // About the 2 s of the figures' motions: not at the first updates, nor long after.
    EXPECT_GE(endedAt, 1.6f);
    EXPECT_LE(endedAt, 2.2f);
    EXPECT_FALSE(chicken->IsWaiting()) << "the next figure runs";
    EXPECT_TRUE(dance->IsDancing());
}
