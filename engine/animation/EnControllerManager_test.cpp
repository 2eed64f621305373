// EnControllerManager tests: which sequences an update applies or blends (complete levels, a top easing in, a
// partial top), activation of data never added, retiring to the pool or not, temporary data, blends and morphs
// through the manager, the accumulation root, the largest scratch pad, and the manager's file record and clones.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnLookAtEvaluator.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnPathEvaluator.h"
#include "engine/animation/EnPathInterpolator.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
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

namespace
{
using Key = EnAnimationKey;

EnNode* Bone(const char* pc, EnNode* pkParent)
{
    auto* pk = new EnNode;
    pk->SetName(EnFixedString(pc));
    if (pkParent)
        pkParent->AttachChild(pk);
    return pk;
}

EnEvaluator::IDTag TransformTag(const char* pcObject)
{
    return EnEvaluator::IDTag(EnFixedString(pcObject), EnFixedString(), EnFixedString("EnTransformController"),
                              EnFixedString(), EnFixedString());
}

// A LINEAR quarter turn about z over a second.
EnTransformEvaluator* Turn(const char* pcObject)
{
    auto* pe = new EnTransformEvaluator;
    pe->SetIDTag(TransformTag(pcObject));
    auto* pk = static_cast<EnRotKey*>(Key::GetCell(Key::ROTATION_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0].m_fTime = 0.0f, pk[0].m_kQuat = EnQuaternion();
    pk[1].m_fTime = 1.0f, pk[1].m_kQuat = EnQuaternion(std::cos(0.785398163f), 0.0f, 0.0f, std::sin(0.785398163f));
    pe->SetRotKeys(pk, 2, Key::LINEAR);
    return pe;
}

EnConstTransformEvaluator* Hold(const char* pcObject, f32 fX)
{
    EnQuatTransform k;
    k.SetTranslate(EnPoint3(fX, 0.0f, 0.0f));
    auto* pe = new EnConstTransformEvaluator(k);
    pe->SetIDTag(TransformTag(pcObject));
    return pe;
}

// A body with a root, its non-accumulating child, an arm and a leg; two sequences of real (streamable) evaluators.
class EnControllerManagerRecordTest : public testing::Test
{
protected:
    EnControllerManagerRecordTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
        m_spBody = Bone("Body", nullptr);
        EnNode* pkRoot = Bone("Bip01", m_spBody);
        EnNode* pkNonAccum = Bone("Bip01 NonAccum", pkRoot);
        m_pkArm = Bone("Arm", pkNonAccum);
        Bone("Leg", pkNonAccum);
        m_spReach = new EnSequenceData(EnFixedString("Reach"), 1.0f, EnSequenceData::CLAMP);
        m_spReach->AddEvaluator(Turn("Arm"));
        m_spStand = new EnSequenceData(EnFixedString("Stand"), 2.0f, EnSequenceData::LOOP);
        m_spStand->AddEvaluator(Turn("Arm"));
        m_spStand->AddEvaluator(Turn("Leg"));
        m_spStand->AddEvaluator(Hold("Bip01", 1.0f));
    }
    ~EnControllerManagerRecordTest() override
    {
        m_spBody = nullptr;
        m_spReach = m_spStand = nullptr;
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }
    static EnControllerManager* ManagerOf(EnAVObject* pk)
    {
        for (EnTimeController* pkc = pk->GetControllers(); pkc; pkc = pkc->GetNext())
            if (auto* pkManager = EnDynamicCast<EnControllerManager>(pkc))
                return pkManager;
        return nullptr;
    }
    static EnNode* ArmOf(EnNode* pkBody)
    {
        return static_cast<EnNode*>(static_cast<EnNode*>(static_cast<EnNode*>(pkBody->GetAt(0))->GetAt(0))->GetAt(0));
    }
    static void PlayReach(EnControllerManager& k, f32 fTime)
    {
        EXPECT_NE(k.ActivateSequence("Reach", 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                     EnControllerSequence::UNSET, false, false),
                  nullptr);
        k.Update(0.0f);
        k.Update(fTime);
    }

    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
    EnPointer<EnNode> m_spBody;
    EnNode* m_pkArm = nullptr;
    EnPointer<EnSequenceData> m_spReach, m_spStand;
};
} // namespace

TEST_F(EnControllerManagerRecordTest, TheLargestScratchPadIsTheLargestOneASequenceOfTheAddedDataLaysOut)
{
    EnPointer<EnControllerManager> spManager = new EnControllerManager(m_spBody, true);
    ASSERT_TRUE(spManager->GetCumulativeAnimations());
    EXPECT_EQ(spManager->GetLargestScratchPadSize(), 4u);
    EXPECT_EQ(spManager->GetLargestBasisCount(), 0u);
    ASSERT_TRUE(spManager->AddSequenceData(m_spReach));
    const u32 uReach = spManager->GetLargestScratchPadSize();
    ASSERT_TRUE(spManager->AddSequenceData(m_spStand));
    const u32 uStand = spManager->GetLargestScratchPadSize();
    EXPECT_GT(uStand, uReach);
    EXPECT_EQ(spManager->GetLargestEvaluatorCount(), 3u);
    EXPECT_EQ(spManager->GetLargestBasisCount(), 0u) << "no B-spline channel";
    // Each estimate is the bytes the sequence's pad lays out.
    for (EnSequenceData* pk : {m_spReach.Get(), m_spStand.Get()}) {
        EnControllerSequence* pkSequence = spManager->ActivateSequence(
            pk, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY, EnControllerSequence::UNSET, false, false);
        ASSERT_NE(pkSequence, nullptr);
        u32 uBases = 7;
        EXPECT_EQ(pkSequence->GetScratchPad()->GetMemoryCapacity(),
                  pk->GetScratchPadBufferSize(true, spManager->GetObjectPalette(), uBases))
            << pk->GetName().GetString();
        EXPECT_EQ(uBases, 0u);
        if (pk == m_spStand) {
            EXPECT_EQ(pkSequence->GetScratchPad()->GetMemoryCapacity(), uStand);
        }
    }
    // The posed root of a cumulative manager gets a record of its own; without accumulation it needs none.
    u32 uBases = 0;
    EXPECT_GT(m_spStand->GetScratchPadBufferSize(true, spManager->GetObjectPalette(), uBases),
              m_spStand->GetScratchPadBufferSize(false, spManager->GetObjectPalette(), uBases));
}

TEST_F(EnControllerManagerRecordTest, ALoadedManagerKeepsItsSavedDataAndBindingAndStartsOnItsTarget)
{
    EnPointer<EnControllerManager> spManager = new EnControllerManager(m_spBody, true);
    ASSERT_TRUE(spManager->AddSequenceData(m_spReach));
    ASSERT_TRUE(spManager->AddSequenceData(m_spStand));
    EnPointer<EnSequenceData> spTemporary = new EnSequenceData(EnFixedString("Once"), 1.0f);
    spTemporary->AddEvaluator(Turn("Leg"));
    spTemporary->SetFlags(EnSequenceData::FLAG_TEMPORARY);
    ASSERT_TRUE(spManager->AddSequenceData(spTemporary));
    const std::vector<u8> kFile = EnSaveObjects({m_spBody});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("controller-manager", kFile);

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkBody = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkBody);
    EnControllerManager* pkLoaded = ManagerOf(pkBody);
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetTarget(), pkBody);
    EXPECT_TRUE(pkLoaded->GetCumulativeAnimations());
    ASSERT_EQ(pkLoaded->GetSequenceDataCount(), 2u) << "temporary data is not saved";
    EXPECT_TRUE(pkLoaded->GetSequenceDataByName("Reach"));
    EXPECT_FALSE(pkLoaded->GetSequenceDataByName("Once"));
    ASSERT_TRUE(pkLoaded->GetPoseBinding());
    EXPECT_TRUE(pkLoaded->GetPoseBinding()->IsEqual(spManager->GetPoseBinding()));
    EXPECT_EQ(pkLoaded->GetPoseBinding()->GetNumTotalItems(), spManager->GetPoseBinding()->GetNumTotalItems());
    auto* pkPalette = EnDynamicCast<EnDefaultAVObjectPalette>(pkLoaded->GetObjectPalette());
    ASSERT_TRUE(pkPalette);
    EXPECT_EQ(pkPalette->GetScene(), pkBody);
    EXPECT_EQ(pkLoaded->GetLargestScratchPadSize(), spManager->GetLargestScratchPadSize());
    EXPECT_FALSE(pkLoaded->IsEqual(spManager)) << "the original still holds the temporary data";
    spManager->RemoveSequenceData(spTemporary);
    EXPECT_TRUE(pkLoaded->IsEqual(spManager));

    // It plays on the loaded arm as the original does on its own.
    PlayReach(*spManager, 0.5f);
    PlayReach(*pkLoaded, 0.5f);
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(ArmOf(pkBody)->GetRotate().m_afEntry[r][c], m_pkArm->GetRotate().m_afEntry[r][c]);
    EXPECT_NE(ArmOf(pkBody)->GetRotate().m_afEntry[0][1], 0.0f) << "the arm turned";
}

TEST_F(EnControllerManagerRecordTest, AClonedManagerSharesDataAndBindingAndDrivesTheClonedBones)
{
    EnPointer<EnControllerManager> spManager = new EnControllerManager(m_spBody, true);
    ASSERT_TRUE(spManager->AddSequenceData(m_spReach));
    ASSERT_TRUE(spManager->AddSequenceData(m_spStand));
    spManager->SetPoolSizeLimit(3);
    // Names kept: the clone finds its accumulation root by name.
    EnCloningProcess kProcess(EnCloningProcess::COPY_EXACT, '$');
    EnPointer<EnNode> spClone(static_cast<EnNode*>(m_spBody->CloneWithProcess(kProcess)));
    ASSERT_TRUE(spClone);
    EnControllerManager* pkClone = ManagerOf(spClone);
    ASSERT_TRUE(pkClone);
    ASSERT_NE(pkClone, spManager.Get());
    EXPECT_EQ(pkClone->GetTarget(), spClone.Get());
    EXPECT_EQ(pkClone->GetPoseBinding(), spManager->GetPoseBinding());
    ASSERT_EQ(pkClone->GetSequenceDataCount(), 2u);
    EXPECT_EQ(pkClone->GetSequenceDataAt(0), m_spReach.Get());
    EXPECT_EQ(pkClone->GetPoolSizeLimit(), 3u);
    EXPECT_TRUE(pkClone->GetCumulativeAnimations());
    EXPECT_EQ(pkClone->GetLargestScratchPadSize(), spManager->GetLargestScratchPadSize());
    ASSERT_NE(pkClone->GetObjectPalette(), spManager->GetObjectPalette());
    EXPECT_EQ(static_cast<EnDefaultAVObjectPalette*>(pkClone->GetObjectPalette())->GetScene(), spClone.Get());

    PlayReach(*pkClone, 0.5f);
    EXPECT_NE(ArmOf(spClone)->GetRotate().m_afEntry[0][1], 0.0f) << "the cloned arm turned";
    EXPECT_EQ(m_pkArm->GetRotate().m_afEntry[0][1], 0.0f) << "the original stays";
}

TEST_F(EnControllerManagerRecordTest, AManagerLoadedWithoutItsTargetKeepsNoDataAndPlaysNothing)
{
    EnPointer<EnControllerManager> spManager = new EnControllerManager(m_spBody, false);
    ASSERT_TRUE(spManager->AddSequenceData(m_spReach));
    // The manager alone: its target is not saved with it.
    const std::vector<u8> kFile = EnSaveObjects({spManager});
    ASSERT_FALSE(kFile.empty());
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnControllerManager>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetTarget(), nullptr);
    EXPECT_EQ(pkLoaded->GetSequenceDataCount(), 0u);
    EXPECT_FALSE(pkLoaded->AddSequenceData(m_spStand));
    EXPECT_EQ(pkLoaded->ActivateSequence(m_spStand, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                         EnControllerSequence::UNSET, false, false),
              nullptr);
    pkLoaded->Update(0.5f);
    EXPECT_EQ(pkLoaded->GetAppliedCount(), 0u);
}

// A look-at channel and a path channel in one sequence, played through a manager: at each update the driven node
// turns as the look-at interpolator turns it towards its target, and the rider stands where the path interpolator
// puts it, turned along the path.
TEST(EnControllerManagerChannelsTest, LookAtAndPathChannelsPlayThroughTheManager)
{
    using Key = EnAnimationKey;
    EnTestEngineScope kEngine;
    const auto Named = [](const char* pc, EnNode* pkParent) {
        auto* pk = new EnNode;
        pk->SetName(EnFixedString(pc));
        if (pkParent)
            pkParent->AttachChild(pk);
        return pk;
    };
    EnPointer<EnNode> spBody = Named("Body", nullptr);
    EnNode* pkTarget = Named("Target", spBody);
    EnNode* pkDriven = Named("Driven", spBody);
    EnNode* pkRider = Named("Rider", spBody);
    pkTarget->SetTranslate(EnPoint3(0.0f, 0.0f, 5.0f));
    spBody->Update(0.0f);
    const auto Tag = [](const char* pc) {
        return EnEvaluator::IDTag(EnFixedString(pc), EnFixedString(), EnFixedString("EnTransformController"),
                                  EnFixedString(), EnFixedString());
    };

    // The driven node moves from (-2, 0, 0) to (2, 1, 0) over the second, looking at the target along z.
    const u16 LOOK = u16(EnLookAtInterpolator::AXIS_Z << EnLookAtInterpolator::LOOKAT_AXIS_SHIFT);
    const auto Moves = [] {
        auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0] = {0.0f, {-2.0f, 0.0f, 0.0f}};
        pk[1] = {1.0f, {2.0f, 1.0f, 0.0f}};
        auto* pd = new EnPosData;
        pd->ReplaceKeys(pk, 2, Key::LINEAR);
        return pd;
    };
    auto* pkLook = new EnLookAtEvaluator;
    pkLook->SetIDTag(Tag("Driven"));
    pkLook->SetLookAtFlags(LOOK);
    pkLook->SetLookAtObjectName(EnFixedString("Target"));
    pkLook->SetDrivenObjectName(EnFixedString("Driven"));
    pkLook->SetTranslateEvaluator(new EnPoint3Evaluator(Moves()));
    EnPointer<EnLookAtInterpolator> spLook = new EnLookAtInterpolator;
    spLook->SetFlags(LOOK);
    spLook->SetLookAt(pkTarget);
    auto* pkMoves = new EnPoint3Interpolator;
    pkMoves->SetData(Moves());
    spLook->SetSubInterpolator(0, pkMoves);

    // The rider follows a path bending from +x to +y, its local y along the path.
    EnPointer<EnPosData> spPath = new EnPosData;
    {
        auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(3));
        pk[0] = {0.0f, {0.0f, 0.0f, 0.0f}};
        pk[1] = {0.5f, {2.0f, 0.0f, 0.0f}};
        pk[2] = {1.0f, {2.0f, 2.0f, 0.0f}};
        spPath->ReplaceKeys(pk, 3, Key::LINEAR);
    }
    EnPointer<EnFloatData> spPct = new EnFloatData;
    {
        auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0] = {0.0f, 0.0f};
        pk[1] = {1.0f, 1.0f};
        spPct->ReplaceKeys(pk, 2, Key::LINEAR);
    }
    const u16 PATH = u16(EnPathInterpolator::FLAG_OPEN | EnPathInterpolator::FLAG_FOLLOW);
    auto* pkRide = new EnPathEvaluator(spPath, spPct);
    pkRide->SetIDTag(Tag("Rider"));
    pkRide->SetPathFlags(PATH);
    pkRide->SetFollowAxis(1);
    EnPointer<EnPathInterpolator> spRide = new EnPathInterpolator(spPath, spPct);
    spRide->SetFlags(PATH);
    spRide->SetFollowAxis(1);

    EnPointer<EnControllerManager> spManager = new EnControllerManager(spBody, false);
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Watch"), 1.0f, EnSequenceData::CLAMP);
    spData->AddEvaluator(pkLook);
    spData->AddEvaluator(pkRide);
    ASSERT_TRUE(spManager->AddSequenceData(spData));
    ASSERT_NE(spManager->ActivateSequence(spData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                          Seq::UNSET, false, false),
              nullptr);
    const auto ExpectRotation = [](const EnMatrix3& kGot, const EnQuaternion& q, const char* pc) {
        const EnMatrix3 m = q.ToRotation();
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(kGot.m_afEntry[r][c], m.m_afEntry[r][c], 1e-5) << pc << " " << r << c;
    };
    for (f32 t : {0.0f, 0.25f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        spManager->Update(t);
        EnQuatTransform kLooked, kRidden;
        ASSERT_TRUE(spLook->Update(t, pkDriven, kLooked));
        ASSERT_TRUE(spRide->Update(t, pkRider, kRidden));
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_NEAR((&pkDriven->GetTranslate().m_fX)[c], (&kLooked.GetTranslate().m_fX)[c], 1e-5) << c;
            EXPECT_NEAR((&pkRider->GetTranslate().m_fX)[c], (&kRidden.GetTranslate().m_fX)[c], 1e-4) << c;
        }
        ExpectRotation(pkDriven->GetRotate(), kLooked.GetRotate(), "look-at");
        ExpectRotation(pkRider->GetRotate(), kRidden.GetRotate(), "path");
        // Analytically: z of the driven node points away from the target (axis Z maps to -d), and the rider's y
        // runs along its leg of the path.
        const EnPoint3 kD = pkTarget->GetTranslate() - pkDriven->GetTranslate();
        const EnPoint3 kZ = pkDriven->GetRotate() * EnPoint3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(kZ.Dot(kD) / kD.Length(), -1.0f, 1e-5);
        if (t == 0.25f || t == 0.75f) {
            const EnPoint3 kY = pkRider->GetRotate() * EnPoint3(0.0f, 1.0f, 0.0f);
            EXPECT_NEAR(t < 0.5f ? kY.m_fX : kY.m_fY, 1.0f, 1e-4);
        }
        spBody->Update(t);
    }
}
