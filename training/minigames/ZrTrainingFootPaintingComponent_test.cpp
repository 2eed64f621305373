// The foot painting: each canvas finds its chair by tag, the painters take the canvases in order, a seated painter
// paints his canvas's animation with his rounds running, and one who leaves before he sat keeps his interaction.
#include "training/minigames/ZrTrainingFootPaintingComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 PAINT_SAT("SITDOWNSIMPLECHAIR");

// Keeps whose interaction was stopped.
class TestPainting : public ZrTrainingFootPaintingComponent
{
public:
    std::vector<ZrPlayerBaseEntity*> m_kStopped;

protected:
    void StopInteraction(ZrPlayerBaseEntity* player) override
    {
        m_kStopped.push_back(player);
        ZrTrainingFootPaintingComponent::StopInteraction(player);
    }
};

class FootPaintingTest : public ZrTestCareerClub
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
        m_pChairs[0] = m_pLocation->Add("PaintChairA", ZrVec3(1.0f, 0.0f, 0.0f), u"StoolA");
        m_pChairs[1] = m_pLocation->Add("PaintChairB", ZrVec3(1.0f, 3.0f, 0.0f), u"StoolB");
        m_pLocation->Add("Canvas01", ZrVec3(2.0f, 3.0f, 0.0f), u"Chair=StoolB;CharacterAnimation=FOOTPAINTINGA");
        m_pLocation->Add("Canvas02", ZrVec3(2.0f, 0.0f, 0.0f), u"Chair=StoolA;CharacterAnimation=FOOTPAINTINGB");
        m_kPainting = new TestPainting();
        ASSERT_TRUE(m_pLocation->Attach(m_kPainting.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_FOOT_PAINTING,
                                        Types::EXERCISE_LEVEL_SUPER));
        for (u32 i = 0; i < 3; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(-3.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<TestPainting> m_kPainting;
    ZrEntity* m_pChairs[2] = {};
    ZrPlayerEntity* m_aPlayers[3] = {};
};
} // namespace

TEST_F(FootPaintingTest, EachCanvasFindsItsChairAndThePaintersTakeTheCanvasesInOrder)
{
    ASSERT_EQ(m_kPainting->GetCanvases().size(), 2u);
    EXPECT_EQ(m_kPainting->GetCanvases()[0].m_pChair, m_pChairs[1]);
    EXPECT_EQ(m_kPainting->GetCanvases()[1].m_pChair, m_pChairs[0]);
    EXPECT_EQ(m_kPainting->GetCanvases()[0].m_kPaintAnimation, ZrLabel8("FOOTPAINTINGA"));
    ASSERT_TRUE(m_kPainting->AddPlayer(m_aPlayers[0], ZrLabel8()));
    ASSERT_TRUE(m_kPainting->AddPlayer(m_aPlayers[1], ZrLabel8()));
    EXPECT_FALSE(m_kPainting->AddPlayer(m_aPlayers[2], ZrLabel8())) << "no canvas is free";
    EXPECT_FALSE(m_kPainting->AddPlayer(m_aPlayers[0], ZrLabel8())) << "already there";
    EXPECT_EQ(m_kPainting->FindCanvas(m_aPlayers[0]), &m_kPainting->GetCanvases()[0]);
    EXPECT_EQ(LastAnimation(m_aPlayers[0]), PAINT_SAT);
    EXPECT_EQ(m_kPainting->GetParticipants()[0].second, FLT_MAX) << "no round before he sits";
}

TEST_F(FootPaintingTest, ASeatedPainterPaintsWithHisRoundsRunning)
{
    ASSERT_TRUE(m_kPainting->AddPlayer(m_aPlayers[0], ZrLabel8()));
    EXPECT_TRUE(m_kPainting->OnExerciseEvent(m_aPlayers[0], PAINT_SAT));
    EXPECT_NE(m_kPainting->GetParticipants()[0].second, FLT_MAX);
    EXPECT_EQ(LastAnimation(m_aPlayers[0]), ZrLabel8("FOOTPAINTINGA"));
    // A stranger's sitting down is not the painting's.
    EXPECT_FALSE(m_kPainting->OnExerciseEvent(m_aPlayers[2], PAINT_SAT));
    ASSERT_TRUE(m_kPainting->RemovePlayer(m_aPlayers[0], false));
    ASSERT_EQ(m_kPainting->m_kStopped.size(), 1u) << "a seated painter's interaction stops";
    EXPECT_EQ(m_kPainting->FindCanvas(m_aPlayers[0]), nullptr);
    ASSERT_TRUE(m_kPainting->AddPlayer(m_aPlayers[2], ZrLabel8())) << "his canvas is free again";
    EXPECT_EQ(m_kPainting->FindCanvas(m_aPlayers[2]), &m_kPainting->GetCanvases()[0]);
}

TEST_F(FootPaintingTest, APainterLeavingBeforeHeSatHasNoInteractionStopped)
{
    ASSERT_TRUE(m_kPainting->AddPlayer(m_aPlayers[1], ZrLabel8()));
    ASSERT_TRUE(m_kPainting->RemovePlayer(m_aPlayers[1], true));
    EXPECT_TRUE(m_kPainting->m_kStopped.empty());
    EXPECT_TRUE(m_kPainting->GetParticipants().empty());
}
