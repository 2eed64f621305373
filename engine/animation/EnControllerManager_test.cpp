// EnControllerManager tests: which sequences an update applies or blends (complete levels, a top easing in, a
// partial top), activation of data never added, retiring to the pool or not, temporary data, blends and morphs
// through the manager, and the accumulation root.
#include "engine/animation/EnControllerManager.h"
#include "engine/main/EnNode.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Eval = EnEvaluator;
using Seq = EnControllerSequence;

class EnControllerManagerTest : public testing::Test
{
protected:
    EnControllerManagerTest()
    {
        m_spRoot = new EnNode;
        m_spRoot->SetName(EnFixedString("Body"));
        m_spManager = new EnControllerManager(m_spRoot, false);
        for (const char* pc : {"Walk", "Wave", "Sit"}) {
            EnPointer<EnSequenceData> sp = new EnSequenceData(EnFixedString(pc), 2.0f);
            sp->AddEvaluator(new EnTagEvaluator("Arm", "EnFloatController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0));
            sp->AddEvaluator(new EnTagEvaluator("Leg", "EnFloatController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0));
            EXPECT_TRUE(m_spManager->AddSequenceData(sp));
            m_kData.push_back(sp);
        }
    }
    // Activated at the manager's time 0 with the ease-in given; its items valid as asked (both: complete).
    Seq* Play(u32 uData, i32 iPriority, f32 fEaseIn, bool bComplete = true)
    {
        Seq* pk = m_spManager->ActivateSequence(m_kData[uData], iPriority, 1.0f, fEaseIn, nullptr,
                                                EnControllerManager::DATA_FREQUENCY, Seq::UNSET, false, false);
        EXPECT_NE(pk, nullptr);
        if (!pk)
            return nullptr;
        // Activation marks every bound channel valid; a partial pose lacks the second.
        for (u16 i = 0; i < 2; ++i)
            pk->GetPoseBuffer()->SetValid(EnPoseBufferHandle(4, i), bComplete || i == 0);
        return pk;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnControllerManager> m_spManager;
    std::vector<EnPointer<EnSequenceData>> m_kData;
};
} // namespace

TEST_F(EnControllerManagerTest, AFullyEasedTopIsAppliedAloneAndBlendsWithTheLowerWhileItEasesIn)
{
    ASSERT_EQ(m_spManager->GetPoseBinding()->GetNumTotalItems(), 2u) << "the three data share two items";
    EnPointer<Seq> spTop = Play(0, 2, 1.0f);
    EnPointer<Seq> spLow = Play(1, 1, 0.0f);
    m_spManager->Update(0.0f);
    EXPECT_EQ(m_spManager->GetAppliedCount(), 2u) << "the top's spinner is 0";
    m_spManager->Update(0.5f);
    EXPECT_FLOAT_EQ(spTop->GetEaseSpinner(), 0.5f);
    EXPECT_EQ(m_spManager->GetAppliedCount(), 2u);
    EXPECT_EQ(m_spManager->GetAppliedPose(), m_spManager->GetPoseBlender()->GetResultBuffer());
    EXPECT_EQ(m_spManager->GetAppliedController(), nullptr);
    m_spManager->Update(1.0f);
    EXPECT_EQ(spTop->GetState(), u32(Seq::ANIMATING));
    EXPECT_EQ(m_spManager->GetAppliedCount(), 1u);
    EXPECT_EQ(m_spManager->GetAppliedPose(), spTop->GetPoseBuffer());
    EXPECT_EQ(m_spManager->GetAppliedController(), spTop.Get());
    EXPECT_EQ(m_spManager->GetActiveAt(0), spTop.Get()) << "ranked first";
}

TEST_F(EnControllerManagerTest, APartialTopNeverCutsOffTheCompleteLevelsBelow)
{
    EnPointer<Seq> spPartial = Play(0, 3, 0.0f, false);
    EnPointer<Seq> spMiddle = Play(1, 1, 1.0f);
    EnPointer<Seq> spBottom = Play(2, 0, 0.0f);
    m_spManager->Update(0.0f);
    m_spManager->Update(0.25f);
    EXPECT_EQ(m_spManager->GetAppliedCount(), 3u) << "the priority-1 level eases in (0.25)";
    m_spManager->Update(1.0f);
    EXPECT_EQ(m_spManager->GetAppliedCount(), 2u) << "fully eased, it hides priority 0";
    EXPECT_EQ(m_spManager->GetActiveAt(2), spBottom.Get());
}

TEST_F(EnControllerManagerTest, DataNeverAddedActivatesNothingAndKeepsTheCounter)
{
    EnPointer<EnSequenceData> spStranger = new EnSequenceData(EnFixedString("Stranger"), 1.0f);
    const u32 uCounter = m_spManager->GetActivationCounter();
    EXPECT_EQ(m_spManager->ActivateSequence(spStranger, 0, 1.0f, 0.0f, nullptr, -1.0f, Seq::UNSET, false, false),
              nullptr);
    EXPECT_EQ(m_spManager->ActivateSequence("Stranger", 0, 1.0f, 0.0f, nullptr, -1.0f, Seq::UNSET, false, false),
              nullptr);
    EXPECT_EQ(m_spManager->GetActivationCounter(), uCounter);
    Seq* pk = m_spManager->ActivateSequence("Wave", 0, 1.0f, 0.0f, nullptr, 2.0f, 1.0f, false, false);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetActivationID(), i32(uCounter + 1));
    EXPECT_EQ(pk->GetFrequency(), 2.0f);
    EXPECT_EQ(pk->GetStartFrame(), 0.5f);
    EXPECT_EQ(pk->GetOwner(), m_spManager.Get());
    EXPECT_EQ(m_spManager->GetActiveCount(), 1u);
}

TEST_F(EnControllerManagerTest, RetiredSequencesGoToThePoolUnlessHeldOrTheLimitIsZero)
{
    EnPointer<Seq> spHeld = Play(0, 0, 0.0f);
    Play(1, 0, 0.0f);
    m_spManager->DeactivateAll(0.0f);
    m_spManager->Update(0.5f);
    ASSERT_EQ(m_spManager->GetActiveCount(), 1u) << "the game still holds one";
    EXPECT_EQ(m_spManager->GetActiveAt(0), spHeld.Get());
    EXPECT_EQ(m_spManager->GetPoolCount(), 1u);
    // The pooled one is reused, reset.
    Seq* pkAgain = Play(2, 0, 0.0f);
    EXPECT_EQ(m_spManager->GetPoolCount(), 0u);
    EXPECT_EQ(pkAgain->GetSequenceData(), m_kData[2].Get());
    EXPECT_EQ(pkAgain->GetLastScaledTime(), Seq::UNSET);

    m_spManager->SetPoolSizeLimit(0);
    spHeld = nullptr;
    m_spManager->DeactivateAll(0.0f);
    m_spManager->Update(1.0f);
    EXPECT_EQ(m_spManager->GetActiveCount(), 0u);
    EXPECT_EQ(m_spManager->GetPoolCount(), 0u) << "released, not pooled";
}

TEST_F(EnControllerManagerTest, TemporaryDataGoesWithItsLastSequence)
{
    m_kData[1]->SetFlags(EnSequenceData::FLAG_TEMPORARY);
    Play(1, 0, 0.0f);
    m_spManager->Update(0.0f);
    EXPECT_TRUE(m_spManager->OwnsSequenceData(m_kData[1]));
    m_spManager->DeactivateAll(0.0f);
    m_spManager->Update(0.5f);
    EXPECT_FALSE(m_spManager->OwnsSequenceData(m_kData[1]));
    EXPECT_EQ(m_spManager->GetSequenceDataByName("Wave"), nullptr);
    EXPECT_EQ(m_spManager->GetSequenceDataCount(), 2u);
}

TEST_F(EnControllerManagerTest, BlendsAndMorphsGoThroughTheManager)
{
    EnPointer<Seq> spWalk = Play(0, 0, 0.0f);
    m_spManager->Update(0.0f);
    m_spManager->Update(0.5f);
    EnPointer<Seq> spWave = m_spManager->BlendFromSequence(spWalk, m_kData[1], 0.5f, 1.0f, 0, 1.0f, 1.0f, nullptr,
                                                          EnControllerManager::DATA_FREQUENCY);
    ASSERT_NE(spWave, nullptr);
    EXPECT_EQ(spWalk->GetState(), u32(Seq::TRANSSOURCE));
    EXPECT_EQ(spWave->GetState(), u32(Seq::TRANSDEST));
    EXPECT_TRUE(spWave->GetHoldStartFrame());
    m_spManager->Update(1.0f);
    EXPECT_EQ(spWalk->GetState(), u32(Seq::TRANSSOURCE)) << "the blend starts at the first update after the call";
    m_spManager->Update(1.5f);
    EXPECT_EQ(spWalk->GetState(), u32(Seq::INACTIVE));
    EXPECT_EQ(spWave->GetState(), u32(Seq::ANIMATING));

    // Morphs need the same "morph:" keys on both sides.
    const EnTextKey akMorph[] = {{0.0f, EnFixedString("morph:a")}, {1.0f, EnFixedString("morph:b")}};
    const EnTextKey akOther[] = {{0.0f, EnFixedString("morph:a")}};
    m_kData[1]->SetTextKeys(new EnTextKeyExtraData(akMorph, 2));
    m_kData[2]->SetTextKeys(new EnTextKeyExtraData(akOther, 1));
    m_kData[0]->SetTextKeys(new EnTextKeyExtraData(akMorph, 2));
    EXPECT_EQ(m_spManager->MorphFromSequence(spWave, m_kData[2], 0.5f, 0, 1.0f, 1.0f, -1.0f), nullptr);
    for (u32 i = 0; i < m_spManager->GetActiveCount(); ++i) {
        if (m_spManager->GetActiveAt(i)->GetSequenceData() == m_kData[2]) {
            EXPECT_EQ(m_spManager->GetActiveAt(i)->GetState(), u32(Seq::INACTIVE)) << "nothing activated";
        }
    }
    EnPointer<Seq> spWaveAgain = Play(1, 0, 0.0f);
    EnPointer<Seq> spWalkAgain = m_spManager->MorphFromSequence(spWaveAgain, m_kData[0], 0.5f, 0, 1.0f, 1.0f, -1.0f);
    ASSERT_NE(spWalkAgain, nullptr);
    EXPECT_EQ(spWaveAgain->GetState(), u32(Seq::MORPHSOURCE));
    EXPECT_EQ(spWaveAgain->GetTimeSyncPartner(), spWalkAgain.Get());
    m_spManager->Update(2.0f);
    EXPECT_EQ(spWaveAgain->GetState(), u32(Seq::TRANSSOURCE));
    EXPECT_EQ(m_spManager->MorphFromSequence(spWalk, m_kData[2], 0.5f, 0, 1.0f, 1.0f, -1.0f), nullptr)
        << "an inactive source";
}

TEST_F(EnControllerManagerTest, TheAccumulationRootIsTheNodeWithItsNonAccumChild)
{
    EnPointer<EnNode> spBody = new EnNode, spBip = new EnNode, spNonAccum = new EnNode, spDecoy = new EnNode;
    spBody->SetName(EnFixedString("Body"));
    spBip->SetName(EnFixedString("Bip01"));
    spNonAccum->SetName(EnFixedString("Bip01 NonAccum"));
    spDecoy->SetName(EnFixedString("Bip0 NonAccum"));
    spBody->AttachChild(spDecoy);
    spBody->AttachChild(spBip);
    spBip->AttachChild(spNonAccum);
    EXPECT_EQ(EnControllerManager::FindAccumRoot(spBody), spBip.Get());
    EXPECT_EQ(EnControllerManager::FindAccumRoot(spNonAccum), nullptr);
    EnPointer<EnControllerManager> sp = new EnControllerManager(spBody, true);
    EXPECT_TRUE(sp->GetCumulativeAnimations());
    EXPECT_STREQ(sp->GetPoseBinding()->GetAccumRootName(), "Bip01");
    EXPECT_FALSE(m_spManager->GetCumulativeAnimations());
    EXPECT_TRUE(sp->HasRequiredTargetType());
}
