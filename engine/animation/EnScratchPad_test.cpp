// Scratch pad tests. Root motion: the start transform of a root moving one metre a cycle, the accumulated
// translation going on past each wrap, the identity and zero delta of the first step, no rotation record, a
// repeated update's delta, and a missing scale at time 0. Blocks: two keyed channels evaluated at three times, an
// all-constant sequence, step refills, repeated updates, LODs and shared fill data.
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnNode.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Eval = EnEvaluator;
constexpr u16 ROOT_FLOAT = 4, ROOT_POINT3 = 8, ROOT_ROTATION = 16;

// The root moves along x by its key time; identity rotation; a scale only after time 0.
class RootEvaluator : public EnTagEvaluator
{
public:
    RootEvaluator()
        : EnTagEvaluator("Bip01", "EnTransformController", Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_CHANNEL_ROTATION,
                         Eval::EVAL_CHANNEL_FLOAT, Eval::EVAL_FLAG_TRANSFORM)
    {
    }
    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData*, void* pvValue) const override
    {
        if (uChannel == 0)
            *static_cast<EnPoint3*>(pvValue) = EnPoint3(fTime, 0.0f, 0.0f);
        else if (uChannel == 1)
            *static_cast<EnQuaternion*>(pvValue) = EnQuaternion();
        else if (fTime > 0.0f)
            *static_cast<f32*>(pvValue) = 2.0f;
        else
            return false;
        return true;
    }
};

class EnRootMotionTest : public testing::Test
{
protected:
    EnRootMotionTest()
    {
        EnPointer<EnNode> spRoot = new EnNode;
        spRoot->SetName(EnFixedString("Bip01"));
        m_spBinding = new EnPoseBinding(spRoot);
        m_spBuffer = new EnPoseBuffer(m_spBinding);
        m_spPad = new EnScratchPad;
    }
    // The evaluated root at the key time in items 0, as the evaluation pass leaves it.
    void Evaluate(f32 fKeyTime)
    {
        auto* pf = static_cast<f32*>(m_spBuffer->GetItems(3));
        pf[0] = fKeyTime, pf[1] = 0.0f, pf[2] = 0.0f;
        m_spBuffer->SetValid(EnPoseBufferHandle(ROOT_POINT3, 0), true);
        auto* pq = static_cast<f32*>(m_spBuffer->GetItems(4));
        pq[0] = 1.0f, pq[1] = pq[2] = pq[3] = 0.0f;
        m_spBuffer->SetValid(EnPoseBufferHandle(ROOT_ROTATION, 0), true);
    }
    const f32* Item(u16 uType, u16 uIndex) const
    {
        return static_cast<const f32*>(m_spBuffer->GetValidItem(EnPoseBufferHandle(uType, uIndex)));
    }
    void Step(f32 fTime, f32 fKeyTime)
    {
        Evaluate(fKeyTime);
        m_spPad->UpdateAccumulation(fTime, fKeyTime, 0, *m_spBuffer);
        m_spPad->SetLastUpdate(fTime, 0);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnPoseBinding> m_spBinding;
    EnPointer<EnPoseBuffer> m_spBuffer;
    EnPointer<EnScratchPad> m_spPad;
    RootEvaluator m_kRoot;
    EnEvaluatorSPData m_akRecords[3];
};
} // namespace

TEST_F(EnRootMotionTest, OneMetreACycleStartsFromTheIdentityAndGoesOnPastEachWrap)
{
    ASSERT_EQ(m_spBuffer->GetCount(3), 2u);
    m_spPad->SetAccumulation(&m_kRoot, &m_akRecords[0], &m_akRecords[1], nullptr);
    Evaluate(0.0f);
    m_spPad->ComputeStartTransform(1.0f, *m_spBuffer);
    const EnQuatTransform& kStart = m_spPad->GetStartTransform();
    EXPECT_FLOAT_EQ(kStart.GetTranslate().m_fX, 1.0f);
    EXPECT_FLOAT_EQ(kStart.GetRotate().m_fW, 1.0f);
    EXPECT_FLOAT_EQ(kStart.GetScale(), 1.0f) << "no scale record";
    EXPECT_NE(Item(ROOT_POINT3, 1), nullptr) << "the delta items are valid from the start";

    // The first step: identity accumulated value, zero delta, identity rotation delta.
    Step(0.0f, 0.0f);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_EQ(Item(ROOT_POINT3, 0)[c], 0.0f);
        EXPECT_EQ(Item(ROOT_POINT3, 1)[c], 0.0f);
    }
    EXPECT_EQ(Item(ROOT_ROTATION, 0)[0], 1.0f);
    EXPECT_EQ(Item(ROOT_ROTATION, 1)[0], 1.0f);
    EXPECT_EQ(Item(ROOT_FLOAT, 1), nullptr) << "no scale record writes no scale";

    const struct
    {
        f32 m_fTime, m_fKey, m_fAccumulated, m_fDelta;
    } steps[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {1.25f, 0.25f, 1.25f, 0.75f}, {1.75f, 0.75f, 1.75f, 0.5f},
                 {2.5f, 0.5f, 2.5f, 0.75f}};
    for (const auto& s : steps) {
        Step(s.m_fTime, s.m_fKey);
        EXPECT_FLOAT_EQ(Item(ROOT_POINT3, 0)[0], s.m_fAccumulated) << s.m_fTime;
        EXPECT_FLOAT_EQ(Item(ROOT_POINT3, 1)[0], s.m_fDelta) << s.m_fTime;
    }
    EXPECT_GT(Item(ROOT_POINT3, 0)[0], 2.0f) << "after two wraps";
}

TEST_F(EnRootMotionTest, AnUpdateAtTheSameTimeAddsItsDeltaAndNoRotationRecordWritesNoRotation)
{
    m_spPad->SetAccumulation(&m_kRoot, &m_akRecords[0], nullptr, nullptr);
    Evaluate(0.0f);
    m_spPad->ComputeStartTransform(1.0f, *m_spBuffer);
    m_spBuffer->SetValid(EnPoseBufferHandle(ROOT_ROTATION, 1), false);
    Step(0.0f, 0.0f);
    Step(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(Item(ROOT_POINT3, 1)[0], 0.25f);
    Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(Item(ROOT_POINT3, 1)[0], 0.5f) << "0.25 more at the same time adds to the last delta";
    EXPECT_FLOAT_EQ(Item(ROOT_POINT3, 0)[0], 0.5f);
    EXPECT_EQ(Item(ROOT_ROTATION, 1), nullptr);

    // A new activation accumulates from the identity again.
    m_spPad->ResetAccumulation();
    Step(3.0f, 0.75f);
    EXPECT_EQ(Item(ROOT_POINT3, 0)[0], 0.0f);
    EXPECT_EQ(Item(ROOT_POINT3, 1)[0], 0.0f);
}

TEST_F(EnRootMotionTest, AScaleWithoutAValueAtZeroStartsAtOneAndNoEvaluatorDoesNothing)
{
    m_spPad->SetAccumulation(&m_kRoot, &m_akRecords[0], &m_akRecords[1], &m_akRecords[2]);
    Evaluate(0.0f);
    m_spPad->ComputeStartTransform(1.0f, *m_spBuffer);
    EXPECT_FLOAT_EQ(m_spPad->GetStartTransform().GetScale(), 1.0f);

    EnPointer<EnScratchPad> spIdle = new EnScratchPad;
    spIdle->UpdateAccumulation(0.0f, 0.0f, 0, *m_spBuffer);
    EXPECT_TRUE(spIdle->GetLastAccumValue().IsAllInvalid());
}

//-----------------------------------------------------------------------------
// blocks, records and evaluation into the pose buffer
//-----------------------------------------------------------------------------

namespace
{
using Key = EnAnimationKey;
using Seq = EnControllerSequence;

template <class K>
K* PadKeys(u32 content, u32 type, u32 count)
{
    return static_cast<K*>(Key::GetCell(content, type).m_pfnNewArray(count));
}

EnEvaluator::IDTag PadTag(const char* pcObject, const char* pcCtlrType)
{
    return EnEvaluator::IDTag(EnFixedString(pcObject), EnFixedString(), EnFixedString(pcCtlrType), EnFixedString(),
                              EnFixedString());
}

const EnQuaternion PAD_QUARTER_Z(std::cos(0.785398163f), 0.0f, 0.0f, std::sin(0.785398163f));

// "Arm" turns a quarter about z over 1 s; "Leg" moves 2 along x over 2 s: two keyed channels of LINEAR keys.
EnSequenceData* PadTwoChannelData()
{
    auto* pd = new EnSequenceData(EnFixedString("Reach"), 2.0f, EnSequenceData::CLAMP);
    auto* pkArm = new EnTransformEvaluator;
    pkArm->SetIDTag(PadTag("Arm", "EnTransformController"));
    EnRotKey* pkRot = PadKeys<EnRotKey>(Key::ROTATION_KEY, Key::LINEAR, 2);
    pkRot[0].m_fTime = 0.0f, pkRot[0].m_kQuat = EnQuaternion();
    pkRot[1].m_fTime = 1.0f, pkRot[1].m_kQuat = PAD_QUARTER_Z;
    pkArm->SetRotKeys(pkRot, 2, Key::LINEAR);
    pd->AddEvaluator(pkArm);
    auto* pkLeg = new EnTransformEvaluator;
    pkLeg->SetIDTag(PadTag("Leg", "EnTransformController"));
    EnPosKey* pkPos = PadKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 2);
    pkPos[0] = {0.0f, {0.0f, 0.0f, 0.0f}};
    pkPos[1] = {2.0f, {2.0f, 0.0f, 0.0f}};
    pkLeg->SetPosKeys(pkPos, 2, Key::LINEAR);
    pd->AddEvaluator(pkLeg);
    return pd;
}

EnFloatEvaluator* PadFloatChannel(const char* pcObject, u32 eType)
{
    auto* pd = new EnFloatData;
    EnFloatKey* pk = PadKeys<EnFloatKey>(Key::FLOAT_KEY, eType, 3);
    pk[0] = {0.0f, 0.0f};
    pk[1] = {2.0f, 1.0f};
    pk[2] = {4.0f, 2.0f};
    pd->ReplaceKeys(pk, 3, eType);
    auto* pe = new EnFloatEvaluator(pd);
    pe->SetIDTag(PadTag(pcObject, "EnFloatController"));
    return pe;
}

// Three channels that share one piece of fill data.
class SharedFillEvaluator : public EnTagEvaluator
{
public:
    SharedFillEvaluator()
        : EnTagEvaluator("Arm", "EnTransformController", Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_CHANNEL_ROTATION,
                         Eval::EVAL_CHANNEL_FLOAT, Eval::EVAL_FLAG_TRANSFORM)
    {
    }
    bool GetChannelScratchPadInfo(u32 c, bool, EnAVObjectPalette*, u32& uFill, bool& bShared, u32& uBlock,
                                  EnBSplineBasisData*& pkBasis) const override
    {
        uFill = 12, bShared = true, pkBasis = nullptr;
        uBlock = c == 0 ? EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC
                 : c == 1 ? EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP
                          : EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC;
        return true;
    }
    bool InitChannelScratchPadData(u32, EnEvaluatorSPData* pk, EnBSplineBasisData*, bool bInitShared,
                                   EnAVObjectPalette*, EnPoseBufferHandle) const override
    {
        m_kInits.push_back(bInitShared);
        m_kFills.push_back(pk->m_pvFillData);
        return true;
    }
    mutable std::vector<bool> m_kInits;
    mutable std::vector<void*> m_kFills;
};

class EnScratchPadTest : public testing::Test
{
protected:
    EnScratchPadTest()
    {
        m_spRoot = new EnNode;
        m_spRoot->SetName(EnFixedString("Body"));
        m_spManager = new EnControllerManager(m_spRoot, false);
    }
    Seq* Play(EnSequenceData* pkData)
    {
        EXPECT_TRUE(m_spManager->AddSequenceData(pkData));
        return m_spManager->ActivateSequence(pkData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                             Seq::UNSET, false, false);
    }
    const f32* Item(Seq* pk, const char* pcObject, const char* pcCtlrType, u16 uType) const
    {
        const EnPoseBinding::BindInfo* pkInfo = m_spManager->GetPoseBinding()->GetBindInfo(PadTag(pcObject, pcCtlrType));
        return pkInfo ? static_cast<const f32*>(pk->GetPoseBuffer()->GetValidItem(pkInfo->GetPBHandle(uType)))
                      : nullptr;
    }
    const EnEvaluatorSPData* RecordOf(Seq* pk, const EnEvaluator* pe, u32 uChannel) const
    {
        EnScratchPad* pkPad = pk->GetScratchPad();
        for (u32 i = 0; i < pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS); ++i)
            if (pkPad->GetRecord(i)->m_pkEvaluator == pe && pkPad->GetRecord(i)->m_ucChannel == uChannel)
                return pkPad->GetRecord(i);
        return nullptr;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnControllerManager> m_spManager;
};
} // namespace

TEST_F(EnScratchPadTest, TwoKeyedChannelsEvaluateIntoThePoseBufferAtEachTime)
{
    EnPointer<EnSequenceData> spData = PadTwoChannelData();
    EnPointer<Seq> sp = Play(spData);
    ASSERT_NE(sp, nullptr);
    EnScratchPad* pkPad = sp->GetScratchPad();
    ASSERT_NE(pkPad, nullptr);
    EXPECT_EQ(pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS), 2u) << "one record per keyed channel";
    EXPECT_EQ(pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC), 0u) << "no scale on either";

    const struct
    {
        f32 m_fTime;
        EnQuaternion m_kArm;
        f32 m_fLegX;
    } CASES[] = {
        {0.0f, EnQuaternion(), 0.0f},
        {0.5f, EnQuaternion::Slerp(0.5f, EnQuaternion(), PAD_QUARTER_Z), 0.5f},
        {1.5f, PAD_QUARTER_Z, 1.5f}, // past the arm's last key it holds
    };
    for (const auto& c : CASES) {
        m_spManager->Update(c.m_fTime);
        const f32* pfArm = Item(sp, "Arm", "EnTransformController", 16);
        const f32* pfLeg = Item(sp, "Leg", "EnTransformController", 8);
        ASSERT_NE(pfArm, nullptr);
        ASSERT_NE(pfLeg, nullptr);
        EXPECT_NEAR(pfArm[0], c.m_kArm.m_fW, 1e-6) << c.m_fTime;
        EXPECT_NEAR(pfArm[1], 0.0f, 1e-6) << c.m_fTime;
        EXPECT_NEAR(pfArm[3], c.m_kArm.m_fZ, 1e-6) << c.m_fTime;
        EXPECT_NEAR(pfLeg[0], c.m_fLegX, 1e-6) << c.m_fTime;
        EXPECT_EQ(pfLeg[1], 0.0f);
        if (c.m_fTime == 0.5f) { // the engine's slerp is within its arc correction of the exact midpoint
            EXPECT_NEAR(pfArm[3], std::sin(0.392699082f), 2e-4);
        }
    }
    EXPECT_EQ(m_spManager->GetAppliedPose(), sp->GetPoseBuffer());
}

TEST_F(EnScratchPadTest, AnAllConstantSequenceIsPosedAtActivationWithRecordsOnlyForAlwaysUpdate)
{
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Stand"), 1.0f);
    EnQuatTransform kPose;
    kPose.SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    kPose.SetRotate(PAD_QUARTER_Z);
    auto* pkArm = new EnConstTransformEvaluator(kPose);
    pkArm->SetIDTag(PadTag("Arm", "EnTransformController"));
    spData->AddEvaluator(pkArm);
    auto* pkGlow = new EnConstFloatEvaluator(0.75f);
    pkGlow->SetIDTag(PadTag("Glow", "EnFloatController"));
    spData->AddEvaluator(pkGlow);
    auto* pkAlways = new EnConstFloatEvaluator(0.25f);
    pkAlways->SetIDTag(PadTag("Blink", "EnFloatController"));
    pkAlways->SetFlags(Eval::EVAL_FLAG_ALWAYS_UPDATE);
    spData->AddEvaluator(pkAlways);
    EnPointer<Seq> sp = Play(spData);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS), 1u);
    EXPECT_NE(RecordOf(sp, pkAlways, 0), nullptr);

    // Valid right after activation, before any update.
    const f32* pfT = Item(sp, "Arm", "EnTransformController", 8);
    const f32* pfR = Item(sp, "Arm", "EnTransformController", 16);
    const f32* pfGlow = Item(sp, "Glow", "EnFloatController", 4);
    ASSERT_NE(pfT, nullptr);
    ASSERT_NE(pfR, nullptr);
    ASSERT_NE(pfGlow, nullptr);
    EXPECT_EQ(pfT[2], 3.0f);
    EXPECT_EQ(pfR[3], PAD_QUARTER_Z.m_fZ);
    EXPECT_EQ(*pfGlow, 0.75f);
    EXPECT_EQ(Item(sp, "Arm", "EnTransformController", 4), nullptr) << "no scale part";
    m_spManager->Update(0.5f);
    const f32* pfBlink = Item(sp, "Blink", "EnFloatController", 4);
    ASSERT_NE(pfBlink, nullptr);
    EXPECT_EQ(*pfBlink, 0.25f) << "the always-update record writes its constant";
}

TEST_F(EnScratchPadTest, AStepSegmentRefillsAtItsEndTimeALinearOneDoesNot)
{
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Flash"), 4.0f, EnSequenceData::CLAMP);
    EnFloatEvaluator* pkStep = PadFloatChannel("Step", Key::STEP);
    EnFloatEvaluator* pkLinear = PadFloatChannel("Linear", Key::LINEAR);
    spData->AddEvaluator(pkStep);
    spData->AddEvaluator(pkLinear);
    EnPointer<Seq> sp = Play(spData);
    ASSERT_NE(sp, nullptr);
    m_spManager->Update(0.0f); // the first update starts the key time at 0
    m_spManager->Update(1.0f);
    const EnEvaluatorSPData* pkS = RecordOf(sp, pkStep, 0);
    const EnEvaluatorSPData* pkL = RecordOf(sp, pkLinear, 0);
    ASSERT_NE(pkS, nullptr);
    ASSERT_NE(pkL, nullptr);
    EXPECT_EQ(pkS->m_ucFlags & EnEvaluatorSPData::FLAG_STEP, EnEvaluatorSPData::FLAG_STEP);
    EXPECT_EQ(pkS->m_fEndTime, 2.0f);
    EXPECT_EQ(pkL->m_fEndTime, 2.0f);
    m_spManager->Update(2.0f);
    EXPECT_EQ(pkS->m_fStartTime, 2.0f) << "refilled at exactly its end";
    EXPECT_EQ(pkL->m_fStartTime, 0.0f) << "2.0 is still inside [0, 2]";
    EXPECT_EQ(*Item(sp, "Step", "EnFloatController", 4), 1.0f);
    EXPECT_FLOAT_EQ(*Item(sp, "Linear", "EnFloatController", 4), 1.0f);
}

TEST_F(EnScratchPadTest, TheSameTimeAndLODEvaluateNothingAgainAndCoarserLODsSkipFinerSegments)
{
    EnPointer<EnSequenceData> spData = PadTwoChannelData();
    EnPointer<Seq> sp = Play(spData);
    ASSERT_NE(sp, nullptr);
    EnScratchPad* pkPad = sp->GetScratchPad();
    EnPoseBuffer& kBuffer = *sp->GetPoseBuffer();
    pkPad->Update(0.5f, 0.5f, 0, kBuffer);
    const u32 uPasses = pkPad->GetEvaluationPassCount();
    pkPad->Update(0.5f, 0.5f, 0, kBuffer);
    EXPECT_EQ(pkPad->GetEvaluationPassCount(), uPasses);
    pkPad->Update(0.5f, 0.5f, 1, kBuffer);
    EXPECT_EQ(pkPad->GetEvaluationPassCount(), uPasses + 1) << "another LOD evaluates";

    // The arm's segment is fine to LOD 0 only, the leg's to LOD 2: at LOD 1 only the leg is written.
    for (u32 i = 0; i < 2; ++i) {
        EnEvaluatorSPData* pk = pkPad->GetRecord(i);
        const i16 sLOD = pk->m_pkEvaluator == spData->GetEvaluatorAt(0) ? 0 : 2;
        pk->m_sLOD = sLOD;
        static_cast<EnSegmentHeader*>(pk->m_pvSegment)->m_sLOD = sLOD;
    }
    auto* pfArm = const_cast<f32*>(Item(sp, "Arm", "EnTransformController", 16));
    auto* pfLeg = const_cast<f32*>(Item(sp, "Leg", "EnTransformController", 8));
    pfArm[0] = pfLeg[0] = 99.0f;
    pkPad->Update(1.0f, 1.0f, 1, kBuffer);
    EXPECT_EQ(pfArm[0], 99.0f) << "a LOD-0 segment at LOD 1";
    EXPECT_NEAR(pfLeg[0], 1.0f, 1e-6) << "a LOD-2 segment at LOD 1";
}

TEST_F(EnScratchPadTest, ThreeChannelsSharingFillDataGetOneBlock)
{
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Share"), 1.0f);
    auto* pe = new SharedFillEvaluator;
    spData->AddEvaluator(pe);
    EnPointer<Seq> sp = Play(spData);
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(pe->m_kFills.size(), 3u);
    EXPECT_NE(pe->m_kFills[0], nullptr);
    EXPECT_EQ(pe->m_kFills[1], pe->m_kFills[0]);
    EXPECT_EQ(pe->m_kFills[2], pe->m_kFills[0]);
    EXPECT_EQ(pe->m_kInits, (std::vector<bool>{true, false, false})) << "only the first initialises it";
}

TEST_F(EnScratchPadTest, APooledSequenceReleasesItsRecordsAndIsLaidOutAfreshForItsNextData)
{
    EnPointer<EnSequenceData> spFirst = PadTwoChannelData();
    EnPointer<EnSequenceData> spSecond = new EnSequenceData(EnFixedString("Glow"), 4.0f);
    spSecond->AddEvaluator(PadFloatChannel("Lamp", Key::LINEAR));
    Seq* pk = Play(spFirst);
    ASSERT_NE(pk, nullptr);
    m_spManager->Update(0.0f);
    EXPECT_EQ(pk->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS), 2u);
    pk->Deactivate(0.0f, false, false, true);
    m_spManager->Update(0.5f);
    ASSERT_EQ(m_spManager->GetPoolCount(), 1u) << "retired to the pool";
    EXPECT_EQ(pk->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS), 0u);
    EXPECT_EQ(pk->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP), 0u);
    Seq* pkAgain = Play(spSecond);
    ASSERT_EQ(pkAgain, pk) << "the pooled sequence plays again";
    EXPECT_EQ(pk->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS), 1u);
    EXPECT_EQ(pk->GetScratchPad()->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC), 1u);
    m_spManager->Update(1.0f);
    m_spManager->Update(2.0f);
    const f32* pf = Item(pk, "Lamp", "EnFloatController", 4);
    ASSERT_NE(pf, nullptr);
    EXPECT_FLOAT_EQ(*pf, 0.5f) << "a second after its first update";
}
