// B-spline evaluator tests: channel bytes from handles, poses and equal points, what each channel asks of a
// scratch pad, the span copy of a fill, playback through a controller manager against the interpolators of the same
// curves, and stream records.
#include "engine/animation/EnBSplineEvaluators.h"
#include "engine/animation/EnBSplineInterpolators.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Eval = EnEvaluator;
using Pad = EnScratchPad;

// Ten control points of each channel: translation (k, 2k, 3k) at handle 0, a rotation turning about z at 30,
// scale k + 1 at 70, a colour (k, 0, 1 - k / 9, 1) at 80 and five equal floats at 120. Compact: ten rising values
// at 0, then ten equal ones at 10.
class EnBSplineEvaluatorTest : public testing::Test
{
protected:
    static constexpr u32 N = 10;
    EnBSplineEvaluatorTest()
    {
        f32* pf = new f32[130];
        for (u32 k = 0; k < N; ++k) {
            pf[k * 3 + 0] = f32(k), pf[k * 3 + 1] = f32(2 * k), pf[k * 3 + 2] = f32(3 * k);
            f32* pq = pf + 30 + k * 4;
            pq[0] = std::cos(0.15f * f32(k)), pq[1] = pq[2] = 0.0f, pq[3] = std::sin(0.15f * f32(k));
            pf[70 + k] = f32(k + 1);
            f32* pc = pf + 80 + k * 4;
            pc[0] = f32(k) / 9.0f, pc[1] = 0.0f, pc[2] = 1.0f - f32(k) / 9.0f, pc[3] = 1.0f;
            pf[120 + k] = 2.5f;
        }
        m_spData->SetControlPoints(pf, 130);
        i16* pi = new i16[2 * N];
        for (u32 k = 0; k < N; ++k)
            pi[k] = i16(-32767 + i32(k) * 7000), pi[N + k] = 16384;
        m_spData->SetCompactControlPoints(pi, 2 * N);
        m_spBasis->GetBasis().SetQuantity(i32(N));
        m_spRoot->SetName(EnFixedString("Body"));
    }
    static Eval::IDTag Tag(const char* pcObject, const char* pcCtlrType)
    {
        return Eval::IDTag(EnFixedString(pcObject), EnFixedString(), EnFixedString(pcCtlrType), EnFixedString(),
                           EnFixedString());
    }
    EnControllerSequence* Play(EnSequenceData* pkData)
    {
        EXPECT_TRUE(m_spManager->AddSequenceData(pkData));
        return m_spManager->ActivateSequence(pkData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                             EnControllerSequence::UNSET, false, false);
    }
    const f32* Item(EnControllerSequence* pk, const char* pcObject, const char* pcCtlrType, u16 uType) const
    {
        const EnPoseBinding::BindInfo* pkInfo = m_spManager->GetPoseBinding()->GetBindInfo(Tag(pcObject, pcCtlrType));
        return pkInfo ? static_cast<const f32*>(pk->GetPoseBuffer()->GetValidItem(pkInfo->GetPBHandle(uType)))
                      : nullptr;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnBSplineData> m_spData = new EnBSplineData;
    EnPointer<EnBSplineBasisData> m_spBasis = new EnBSplineBasisData;
    EnPointer<EnNode> m_spRoot = new EnNode;
    EnPointer<EnControllerManager> m_spManager = new EnControllerManager(m_spRoot, false);
};
} // namespace

TEST_F(EnBSplineEvaluatorTest, ChannelBytesComeFromPointsPosesAndEqualPoints)
{
    EnPointer<EnBSplineTransformEvaluator> spT = new EnBSplineTransformEvaluator(m_spData, m_spBasis);
    EXPECT_EQ(spT->GetFlags(), Eval::EVAL_FLAG_TRANSFORM);
    EXPECT_EQ(spT->GetChannelType(0), 0u) << "no points and no pose";
    spT->SetControlHandle(30, 1);
    spT->SetControlHandle(0, 0);
    EXPECT_EQ(spT->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3);
    EXPECT_EQ(spT->GetChannelType(1), Eval::EVAL_CHANNEL_ROTATION);
    // A pose replaces the spline channel when data is present.
    spT->SetTranslate(EnPoint3(1, 2, 3));
    EXPECT_EQ(spT->GetControlHandle(0), EnBSplineEvaluator::INVALID_HANDLE);
    EXPECT_EQ(spT->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3 | Eval::EVAL_CHANNEL_POSED);
    EXPECT_EQ(spT->GetChannelType(2), 0u);
    f32 af[4] = {};
    EXPECT_TRUE(spT->GetChannelPosedValue(0, af));
    EXPECT_EQ(af[2], 3.0f);
    EXPECT_FALSE(spT->GetChannelPosedValue(1, af)) << "an animated channel has no posed value";

    const struct
    {
        EnBSplineEvaluator* m_pk;
        u32 m_uHandle;
        u8 m_uByte;
    } CASES[] = {
        {new EnBSplineFloatEvaluator(m_spData, m_spBasis), 70, Eval::EVAL_CHANNEL_FLOAT},
        {new EnBSplineFloatEvaluator(m_spData, m_spBasis), 120, Eval::EVAL_CHANNEL_FLOAT | Eval::EVAL_CHANNEL_POSED},
        {new EnBSplineColorEvaluator(m_spData, m_spBasis), 80, Eval::EVAL_CHANNEL_COLOR},
        {new EnBSplinePoint3Evaluator(m_spData, m_spBasis), 0, Eval::EVAL_CHANNEL_POINT3},
        {new EnBSplineCompFloatEvaluator(m_spData, m_spBasis), 0, Eval::EVAL_CHANNEL_FLOAT},
        {new EnBSplineCompFloatEvaluator(m_spData, m_spBasis), 10,
         Eval::EVAL_CHANNEL_FLOAT | Eval::EVAL_CHANNEL_POSED},
        {new EnBSplineFloatEvaluator(m_spData, m_spBasis), EnBSplineEvaluator::INVALID_HANDLE, 0},
    };
    for (const auto& c : CASES) {
        EnPointer<EnBSplineEvaluator> sp = c.m_pk;
        EXPECT_EQ(sp->GetChannelType(0), 0u) << "no handle yet";
        sp->SetControlHandle(c.m_uHandle, 0);
        EXPECT_EQ(sp->GetChannelType(0), c.m_uByte) << c.m_uHandle;
    }
    EnPointer<EnBSplineCompFloatEvaluator> spComp = new EnBSplineCompFloatEvaluator(m_spData, m_spBasis);
    spComp->SetControlHandle(10, 0);
    spComp->SetOffset(1.0f, 0);
    spComp->SetHalfRange(2.0f, 0);
    f32 f = 0.0f;
    ASSERT_TRUE(spComp->GetChannelPosedValue(0, &f));
    EXPECT_NEAR(f, EnBSplineData::Decode(16384, 1.0f, 2.0f), 1e-6f) << "the compact posed value is decoded";
    EXPECT_EQ(spComp->GetAllocatedSize(0), 20u);
    EXPECT_EQ(spComp->GetOffset(1), FLT_MAX);
}

TEST_F(EnBSplineEvaluatorTest, AnEqualPointsChannelGetsNoRecordUnlessForcedAndAnimatedOnesTheirBlocks)
{
    EnPointer<EnBSplineFloatEvaluator> spPosed = new EnBSplineFloatEvaluator(m_spData, m_spBasis);
    spPosed->SetControlHandle(120, 0);
    u32 uFill = 7, uBlock = 0;
    bool bShared = true;
    EnBSplineBasisData* pkBasis = nullptr;
    EXPECT_FALSE(spPosed->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis));
    ASSERT_TRUE(spPosed->GetChannelScratchPadInfo(0, true, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uFill, 0u);
    EXPECT_EQ(uBlock, u32(Pad::SCRATCH_BLOCK_FLOAT_CUBIC));
    EXPECT_EQ(pkBasis, nullptr);
    EXPECT_FALSE(bShared);

    EnPointer<EnBSplineTransformEvaluator> spT = new EnBSplineTransformEvaluator(m_spData, m_spBasis);
    spT->SetControlHandle(0, 0);
    spT->SetControlHandle(30, 1);
    spT->SetControlHandle(70, 2);
    const u32 BLOCKS[3] = {Pad::SCRATCH_BLOCK_POINT3_BSPLINE, Pad::SCRATCH_BLOCK_ROTATION_BSPLINE,
                           Pad::SCRATCH_BLOCK_FLOAT_BSPLINE};
    for (u32 c = 0; c < 3; ++c) {
        ASSERT_TRUE(spT->GetChannelScratchPadInfo(c, false, nullptr, uFill, bShared, uBlock, pkBasis)) << c;
        EXPECT_EQ(uBlock, BLOCKS[c]);
        EXPECT_EQ(uFill, u32(sizeof(EnBSplineFillData)));
        EXPECT_EQ(pkBasis, m_spBasis.Get());
    }
    EXPECT_FALSE(spT->GetChannelScratchPadInfo(3, false, nullptr, uFill, bShared, uBlock, pkBasis));
    EnPointer<EnBSplineCompColorEvaluator> spColor = new EnBSplineCompColorEvaluator(m_spData, m_spBasis);
    spColor->SetControlHandle(0, 0);
    ASSERT_TRUE(spColor->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uBlock, u32(Pad::SCRATCH_BLOCK_COLOR_BSPLINE));
    EXPECT_EQ(uFill, u32(sizeof(EnBSplineCompFillData)));

    EXPECT_EQ(spT->GetSequenceEvaluator(0.0f, 1.0f), nullptr);
    f32 fBegin = -1.0f, fEnd = -1.0f;
    spT->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f) << "a never-set range";
    EXPECT_EQ(fEnd, 0.0f);
    spT->SetTimeRange(0.5f, 2.0f);
    spT->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.5f);
    EXPECT_EQ(fEnd, 2.0f);
}

TEST_F(EnBSplineEvaluatorTest, TheFirstFillCopiesTheSpanAndASecondInTheSameSpanCopiesNothing)
{
    EnPointer<EnBSplineFloatEvaluator> sp = new EnBSplineFloatEvaluator(m_spData, m_spBasis);
    sp->SetControlHandle(70, 0);
    sp->SetTimeRange(0.0f, 7.0f); // n - 3 = 7 spans of one second each
    EnPointer<EnBSplineBasisData> spCopy = static_cast<EnBSplineBasisData*>(m_spBasis->Clone());
    EnFloatBSplineSegment kSegment;
    EnBSplineFillData kFill;
    EnEvaluatorSPData kRecord;
    kRecord.m_pvSegment = &kSegment;
    kRecord.m_pvFillData = &kFill;
    ASSERT_TRUE(sp->InitChannelScratchPadData(0, &kRecord, spCopy, true, nullptr, EnPoseBufferHandle(4, 3)));
    EXPECT_EQ(kSegment.m_usOutputIndex, 3u);
    EXPECT_EQ(kSegment.m_pkBasisData, spCopy.Get());
    EXPECT_EQ(kFill.m_iLastMin, EnBSplineFillData::NO_SPAN);
    EXPECT_EQ(kFill.m_uiHandle, 70u);
    EXPECT_FLOAT_EQ(kFill.m_fInvDeltaTime, 1.0f / 7.0f);
    ASSERT_NE(kRecord.m_pfnFill, nullptr);

    f32 f = 0.0f;
    ASSERT_TRUE(sp->UpdateChannel(2.25f, 0, &kRecord, &f));
    EXPECT_EQ(kFill.m_iLastMin, 2);
    EXPECT_EQ(kSegment.m_afSource[0], 3.0f) << "points 2 to 5 of the scale channel";
    EXPECT_EQ(kSegment.m_afSource[3], 6.0f);
    EXPECT_EQ(kRecord.m_fStartTime, 2.25f);
    EXPECT_EQ(kRecord.m_fEndTime, 2.25f);
    f32 fExpected = 0.0f;
    EnPointer<EnBSplineFloatInterpolator> spI = new EnBSplineFloatInterpolator(m_spData, m_spBasis);
    spI->SetControlHandle(70, 0);
    spI->SetTimeRange(0.0f, 7.0f);
    ASSERT_TRUE(spI->Update(2.25f, nullptr, fExpected));
    EXPECT_NEAR(f, fExpected, 1e-6f);

    // A second fill in the same span copies nothing (the changed source stays) but still takes the new time.
    kSegment.m_afSource[0] = -100.0f;
    ASSERT_TRUE(kRecord.m_pfnFill(2.75f, &kRecord));
    EXPECT_EQ(kSegment.m_afSource[0], -100.0f);
    EXPECT_EQ(kRecord.m_fStartTime, 2.75f);
    EXPECT_EQ(kRecord.m_fEndTime, 2.75f);
    ASSERT_TRUE(kRecord.m_pfnFill(3.5f, &kRecord));
    EXPECT_EQ(kFill.m_iLastMin, 3);
    EXPECT_EQ(kSegment.m_afSource[0], 4.0f);

    // The end time gives point n - 1; times outside the range the nearest span.
    ASSERT_TRUE(sp->UpdateChannel(7.0f, 0, &kRecord, &f));
    EXPECT_FLOAT_EQ(f, 10.0f);
    ASSERT_TRUE(sp->UpdateChannel(30.0f, 0, &kRecord, &f));
    EXPECT_FLOAT_EQ(f, 10.0f);
    ASSERT_TRUE(sp->UpdateChannel(-4.0f, 0, &kRecord, &f));
    EXPECT_FLOAT_EQ(f, 1.0f);

    // A handle whose span lies past the points fails the fill.
    sp->SetControlHandle(125, 0);
    ASSERT_TRUE(sp->InitChannelScratchPadData(0, &kRecord, spCopy, true, nullptr, EnPoseBufferHandle(4, 3)));
    kRecord.m_fStartTime = FLT_MAX, kRecord.m_fEndTime = -FLT_MAX;
    EXPECT_FALSE(sp->UpdateChannel(6.5f, 0, &kRecord, &f));
}

TEST_F(EnBSplineEvaluatorTest, ASequencePlaysTheSameCurvesAsTheInterpolatorsThroughTheScratchPad)
{
    EnPointer<EnSequenceData> spSeq = new EnSequenceData(EnFixedString("Curve"), 2.0f, EnSequenceData::CLAMP);
    auto* pkArm = new EnBSplineTransformEvaluator(m_spData, m_spBasis);
    pkArm->SetIDTag(Tag("Arm", "EnTransformController"));
    pkArm->SetTimeRange(0.0f, 2.0f);
    pkArm->SetControlHandle(0, 0);
    pkArm->SetControlHandle(30, 1);
    pkArm->SetScale(1.5f);
    spSeq->AddEvaluator(pkArm);
    auto* pkGlow = new EnBSplineCompFloatEvaluator(m_spData, m_spBasis);
    pkGlow->SetIDTag(Tag("Lamp", "EnFloatController"));
    pkGlow->SetTimeRange(0.0f, 2.0f);
    pkGlow->SetControlHandle(0, 0);
    pkGlow->SetOffset(1.0f, 0);
    pkGlow->SetHalfRange(2.0f, 0);
    spSeq->AddEvaluator(pkGlow);
    auto* pkTint = new EnBSplineColorEvaluator(m_spData, m_spBasis);
    pkTint->SetIDTag(Tag("Lamp", "EnColorController"));
    pkTint->SetTimeRange(0.0f, 2.0f);
    pkTint->SetControlHandle(80, 0);
    spSeq->AddEvaluator(pkTint);

    EnPointer<EnControllerSequence> sp = Play(spSeq);
    ASSERT_NE(sp, nullptr);
    Pad* pkPad = sp->GetScratchPad();
    ASSERT_NE(pkPad, nullptr);
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_RECORDS), 4u) << "the posed scale needs no record";
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_POINT3_BSPLINE), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_ROTATION_BSPLINE), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_FLOAT_BSPLINE), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_COLOR_BSPLINE), 1u);
    EXPECT_EQ(pkPad->GetBlockCount(Pad::SCRATCH_BLOCK_BASIS_DATA), 1u) << "one copy of the shared basis";
    const f32* pfScale = Item(sp, "Arm", "EnTransformController", 4);
    ASSERT_NE(pfScale, nullptr) << "posed at activation";
    EXPECT_EQ(*pfScale, 1.5f);

    // The interpolators over the same curves, on a basis of their own.
    EnPointer<EnBSplineBasisData> spOwn = static_cast<EnBSplineBasisData*>(m_spBasis->Clone());
    EnPointer<EnBSplineTransformInterpolator> spArm = new EnBSplineTransformInterpolator(m_spData, spOwn);
    spArm->SetTimeRange(0.0f, 2.0f);
    spArm->SetControlHandle(0, 0);
    spArm->SetControlHandle(30, 1);
    EnPointer<EnBSplineCompFloatInterpolator> spGlow = new EnBSplineCompFloatInterpolator(m_spData, spOwn);
    spGlow->SetTimeRange(0.0f, 2.0f);
    spGlow->SetControlHandle(0, 0);
    spGlow->SetOffset(1.0f, 0);
    spGlow->SetHalfRange(2.0f, 0);
    EnPointer<EnBSplineColorInterpolator> spTint = new EnBSplineColorInterpolator(m_spData, spOwn);
    spTint->SetTimeRange(0.0f, 2.0f);
    spTint->SetControlHandle(80, 0);
    for (f32 t : {0.0f, 0.3f, 0.3f, 1.0f, 1.7f, 2.0f}) {
        m_spManager->Update(t);
        EnQuatTransform kArm;
        ASSERT_TRUE(spArm->Update(t, nullptr, kArm));
        f32 fGlow = 0.0f;
        spGlow->Update(t, nullptr, fGlow);
        EnColorA kTint;
        spTint->Update(t, nullptr, kTint);
        const f32* pfT = Item(sp, "Arm", "EnTransformController", 8);
        const f32* pfR = Item(sp, "Arm", "EnTransformController", 16);
        const f32* pfG = Item(sp, "Lamp", "EnFloatController", 4);
        const f32* pfC = Item(sp, "Lamp", "EnColorController", 1);
        ASSERT_TRUE(pfT && pfR && pfG && pfC) << t;
        EXPECT_NEAR(pfT[0], kArm.GetTranslate().m_fX, 1e-5f) << t;
        EXPECT_NEAR(pfT[2], kArm.GetTranslate().m_fZ, 1e-5f) << t;
        EXPECT_NEAR(pfR[0], kArm.GetRotate().m_fW, 1e-6f) << t;
        EXPECT_NEAR(pfR[3], kArm.GetRotate().m_fZ, 1e-6f) << t;
        EXPECT_NEAR(*pfG, fGlow, 1e-6f) << t;
        EXPECT_NEAR(pfC[0], kTint.m_fR, 1e-6f) << t;
        EXPECT_NEAR(pfC[2], kTint.m_fB, 1e-6f) << t;
        EXPECT_NEAR(pfC[3], 1.0f, 1e-6f) << t;
    }
    const f32* pfT = Item(sp, "Arm", "EnTransformController", 8);
    EXPECT_FLOAT_EQ(pfT[0], 9.0f) << "the end time gives the last point";
    EXPECT_FLOAT_EQ(pfT[1], 18.0f);
}

TEST_F(EnBSplineEvaluatorTest, EachClassSavesAndLoadsItsRecordAndClonesShareOneBasis)
{
    EnPointer<EnBSplineCompTransformEvaluator> spT = new EnBSplineCompTransformEvaluator(m_spData, m_spBasis);
    spT->SetTimeRange(0.25f, 1.25f);
    spT->SetControlHandle(0, 2);
    spT->SetOffset(1.5f, 2);
    spT->SetHalfRange(0.5f, 2);
    spT->SetTranslate(EnPoint3(1, 2, 3));
    spT->SetIDTag(Tag("Arm", "EnTransformController"));
    EnPointer<EnBSplinePoint3Evaluator> spP = new EnBSplinePoint3Evaluator(m_spData, m_spBasis);
    spP->SetControlHandle(0, 0);
    EnPointer<EnBSplineCompColorEvaluator> spC = new EnBSplineCompColorEvaluator(m_spData, m_spBasis);
    spC->SetControlHandle(4, 0);
    spC->SetOffset(0.5f, 0);
    EnPointer<EnBSplineFloatEvaluator> spF = new EnBSplineFloatEvaluator(nullptr, nullptr);
    const std::vector<u8> kFile = EnSaveObjects({spT, spP, spC, spF});
    EnWriteFuzzSeed("bspline-evaluators", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    ASSERT_EQ(kStream.GetObjectCount(), 4u);
    EnObject* apk[4] = {spT, spP, spC, spF};
    for (u32 i = 0; i < 4; ++i) {
        EnObject* pk = kStream.GetObjectAt(i);
        ASSERT_TRUE(pk) << i;
        EXPECT_EQ(pk->GetRTTI(), apk[i]->GetRTTI()) << i;
        EXPECT_TRUE(pk->IsEqual(apk[i])) << i;
    }
    auto* pkT = static_cast<EnBSplineCompTransformEvaluator*>(kStream.GetObjectAt(0));
    EXPECT_EQ(pkT->GetHalfRange(2), 0.5f);
    EXPECT_EQ(pkT->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3 | Eval::EVAL_CHANNEL_POSED);
    EXPECT_EQ(pkT->GetChannelType(2), Eval::EVAL_CHANNEL_FLOAT);
    // The transform's record: the pose as eight floats, the three handles, then the three scale pairs.
    EnBytes kRun;
    for (f32 f : {1.0f, 2.0f, 3.0f, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX})
        kRun.Put(f);
    kRun.Put(u32(0xFFFF)).Put(u32(0xFFFF)).Put(u32(0));
    for (f32 f : {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, 1.5f, 0.5f})
        kRun.Put(f);
    EXPECT_TRUE(EnContainsBytes(kFile, kRun));
    spT->SetHalfRange(0.75f, 2);
    EXPECT_FALSE(pkT->IsEqual(spT));

    EnCloningProcess kProcess;
    EnPointer<EnBSplineTransformEvaluator> spA = static_cast<EnBSplineTransformEvaluator*>(spT->CreateClone(kProcess));
    EnPointer<EnBSplinePoint3Evaluator> spB = static_cast<EnBSplinePoint3Evaluator*>(spP->CreateClone(kProcess));
    EXPECT_NE(spA->GetBasisData(), m_spBasis.Get());
    EXPECT_EQ(spA->GetData(), m_spData.Get()) << "the data is shared";
    EXPECT_EQ(spB->GetBasisData(), spA->GetBasisData()) << "clones made together share one basis";
    EXPECT_EQ(spB->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3);
}
