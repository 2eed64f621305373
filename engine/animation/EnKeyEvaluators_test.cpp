// Key-based and constant evaluator tests: channel bytes from keys and pose values, collapse, what a channel asks of
// the scratch pad, a record's segment kept inside its interval and refilled past it, the bool timeline's pulse and
// streams.
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
using Key = EnAnimationKey;
using Eval = EnEvaluator;

template <class K>
K* EvalKeys(u32 content, u32 type, u32 count)
{
    return static_cast<K*>(Key::GetCell(content, type).m_pfnNewArray(count));
}

EnFloatData* EvalFloatData(std::initializer_list<std::pair<f32, f32>> kKeys, u32 eType = Key::LINEAR)
{
    auto* pd = new EnFloatData;
    EnFloatKey* pk = EvalKeys<EnFloatKey>(Key::FLOAT_KEY, eType, u32(kKeys.size()));
    u32 i = 0;
    for (const auto& [fTime, fValue] : kKeys)
        pk[i].m_fTime = fTime, pk[i++].m_fValue = fValue;
    pd->ReplaceKeys(pk, u32(kKeys.size()), eType);
    return pd;
}

EnBoolData* EvalBoolData(std::initializer_list<std::pair<f32, u8>> kKeys)
{
    auto* pd = new EnBoolData;
    EnBoolKey* pk = EvalKeys<EnBoolKey>(Key::BOOL_KEY, Key::STEP, u32(kKeys.size()));
    u32 i = 0;
    for (const auto& [fTime, uValue] : kKeys)
        pk[i].m_fTime = fTime, pk[i++].m_uValue = uValue;
    pd->ReplaceKeys(pk, u32(kKeys.size()), Key::STEP);
    return pd;
}

// A record with room for its segment and fill data, as a scratch pad lays them out.
struct RecordRoom
{
    EnEvaluatorSPData m_kRecord;
    EnRotationSquadSegment m_kSegment; // the largest keyed segment
    EnTimelineFillData m_kFill;
    RecordRoom()
    {
        m_kRecord.m_pvSegment = &m_kSegment;
        m_kRecord.m_pvFillData = &m_kFill;
    }
};

class EnKeyEvaluatorTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnKeyEvaluatorTest, ChannelBytesFollowKeysAndValidPoseParts)
{
    EnPointer<EnPosData> spOne = new EnPosData;
    EnPosKey* pkPos = EvalKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 1);
    pkPos[0] = {0.0f, {1.0f, 2.0f, 3.0f}};
    spOne->ReplaceKeys(pkPos, 1, Key::LINEAR);
    EnPointer<EnPoint3Evaluator> spPoint = new EnPoint3Evaluator(spOne);
    EXPECT_EQ(spPoint->GetChannelType(0), 0x44) << "one key is posed";
    f32 af[3] = {};
    ASSERT_TRUE(spPoint->GetChannelPosedValue(0, af));
    EXPECT_EQ(af[0], 1.0f);
    EXPECT_EQ(af[2], 3.0f);
    u32 uFill = 9, uBlock = 0;
    bool bShared = true;
    EnBSplineBasisData* pkBasis = nullptr;
    EXPECT_FALSE(spPoint->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis))
        << "a posed channel takes no record unless forced";
    ASSERT_TRUE(spPoint->GetChannelScratchPadInfo(0, true, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uFill, 0u);
    EXPECT_EQ(uBlock, u32(EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC));

    EnPointer<EnRotData> spEuler = new EnRotData;
    EnRotKey* pkEuler = EvalKeys<EnRotKey>(Key::ROTATION_KEY, Key::EULER, 1);
    spEuler->ReplaceKeys(pkEuler, 1, Key::EULER);
    EXPECT_EQ(EnPointer<EnQuaternionEvaluator>(new EnQuaternionEvaluator(spEuler))->GetChannelType(0), 5)
        << "an Euler key is never posed";

    // Scale keys only, a valid translation, no rotation.
    EnQuatTransform kPose;
    kPose.SetTranslate(EnPoint3(1.0f, 0.0f, 0.0f));
    EnPointer<EnTransformEvaluator> spTransform = new EnTransformEvaluator(kPose);
    EnFloatKey* pkScale = EvalKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
    pkScale[0] = {0.0f, 1.0f};
    pkScale[1] = {1.0f, 2.0f};
    spTransform->SetScaleKeys(pkScale, 2, Key::LINEAR);
    EXPECT_EQ(spTransform->GetChannelType(0), 0x44);
    EXPECT_EQ(spTransform->GetChannelType(1), 0);
    EXPECT_EQ(spTransform->GetChannelType(2), 3);
    EXPECT_EQ(spTransform->GetFlags(), Eval::EVAL_FLAG_TRANSFORM);
    EXPECT_EQ(EnPointer<EnTransformEvaluator>(new EnTransformEvaluator)->GetChannelType(0), 0);

    EnPointer<EnConstFloatEvaluator> spInvalid = new EnConstFloatEvaluator(-FLT_MAX);
    EXPECT_EQ(spInvalid->GetChannelType(0), 0);
    EXPECT_FALSE(spInvalid->GetChannelScratchPadInfo(0, true, nullptr, uFill, bShared, uBlock, pkBasis))
        << "no channel even when forced";
    EnPointer<EnConstTransformEvaluator> spConst = new EnConstTransformEvaluator(kPose);
    EXPECT_EQ(spConst->GetChannelType(0), 0x44);
    EXPECT_EQ(spConst->GetChannelType(1), 0);
    EXPECT_EQ(spConst->GetChannelType(2), 0);
}

TEST_F(EnKeyEvaluatorTest, CollapseLeavesOneKeyOfTheConstantValue)
{
    EnPointer<EnFloatEvaluator> spFloat = new EnFloatEvaluator(EvalFloatData({{0.0f, 2.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}}));
    EXPECT_EQ(spFloat->GetChannelType(0), 3);
    spFloat->Collapse();
    ASSERT_EQ(spFloat->GetKeyCount(0), 1u);
    EXPECT_EQ(spFloat->GetKeyType(0), u32(Key::LINEAR));
    const auto* pk = static_cast<const EnFloatKey*>(spFloat->GetKeyArray(0));
    EXPECT_EQ(pk->m_fTime, 0.0f);
    EXPECT_EQ(pk->m_fValue, 2.0f);
    EXPECT_EQ(spFloat->GetChannelType(0), 0x43);

    EnPointer<EnBoolEvaluator> spBool = new EnBoolEvaluator(EvalBoolData({{0.0f, 1}, {2.0f, 1}}));
    spBool->Collapse();
    ASSERT_EQ(spBool->GetKeyCount(0), 1u);
    EXPECT_EQ(spBool->GetKeyType(0), u32(Key::STEP));
    EXPECT_EQ(spBool->GetChannelType(0), 0x42);

    EnPointer<EnFloatEvaluator> spVarying = new EnFloatEvaluator(EvalFloatData({{0.0f, 1.0f}, {1.0f, 2.0f}}));
    spVarying->Collapse();
    EXPECT_EQ(spVarying->GetKeyCount(0), 2u) << "varying keys stay";
}

TEST_F(EnKeyEvaluatorTest, ARecordKeepsItsSegmentInsideItsIntervalAndRefillsPastIt)
{
    EnPointer<EnFloatEvaluator> sp = new EnFloatEvaluator(EvalFloatData({{0.0f, 0.0f}, {2.0f, 4.0f}, {4.0f, 0.0f}}));
    RecordRoom k;
    u32 uFill = 0, uBlock = 0;
    bool bShared = true;
    EnBSplineBasisData* pkBasis = nullptr;
    ASSERT_TRUE(sp->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uBlock, u32(EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC));
    EXPECT_EQ(uFill, u32(sizeof(EnKeyedFillData)));
    EXPECT_FALSE(bShared);
    ASSERT_TRUE(sp->InitChannelScratchPadData(0, &k.m_kRecord, nullptr, true, nullptr, EnPoseBufferHandle(4, 7)));
    EXPECT_EQ(k.m_kSegment.m_usOutputIndex, 7u) << "the handle's index";
    EXPECT_FALSE(k.m_kRecord.Contains(0.0f)) << "empty until the first fill";

    f32 f = 0.0f;
    ASSERT_TRUE(sp->UpdateChannel(1.0f, 0, &k.m_kRecord, &f));
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_EQ(k.m_kRecord.m_fStartTime, 0.0f);
    EXPECT_EQ(k.m_kRecord.m_fEndTime, 2.0f);
    // Inside the interval the segment answers without a search: a changed segment shows it was not refilled.
    auto& kSeg = *reinterpret_cast<EnFloatCubicSegment*>(&k.m_kSegment);
    kSeg.m_afCoef[0] += 100.0f;
    ASSERT_TRUE(sp->UpdateChannel(1.5f, 0, &k.m_kRecord, &f));
    EXPECT_FLOAT_EQ(f, 103.0f);
    ASSERT_TRUE(sp->UpdateChannel(3.0f, 0, &k.m_kRecord, &f));
    EXPECT_FLOAT_EQ(f, 2.0f) << "past the end it refills";
    EXPECT_EQ(k.m_kRecord.m_fStartTime, 2.0f);
    EXPECT_EQ(k.m_kRecord.m_fEndTime, 4.0f);
}

TEST_F(EnKeyEvaluatorTest, TheBoolTimelineReportsAPassedKeyForOneFill)
{
    EnPointer<EnBoolTimelineEvaluator> sp = new EnBoolTimelineEvaluator(EvalBoolData({{0.0f, 0}, {1.0f, 1}, {1.1f, 0}}));
    RecordRoom k;
    u32 uFill = 0, uBlock = 0;
    bool bShared = false;
    EnBSplineBasisData* pkBasis = nullptr;
    ASSERT_TRUE(sp->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uFill, u32(sizeof(EnTimelineFillData)));
    ASSERT_TRUE(sp->InitChannelScratchPadData(0, &k.m_kRecord, nullptr, true, nullptr, EnPoseBufferHandle(2, 0)));
    f32 f = -1.0f;
    ASSERT_TRUE(sp->UpdateChannel(0.5f, 0, &k.m_kRecord, &f));
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(sp->UpdateChannel(1.5f, 0, &k.m_kRecord, &f));
    EXPECT_EQ(f, 1.0f) << "the true key passed between the fills";
    EXPECT_EQ(k.m_kRecord.m_fStartTime, 1.5f);
    EXPECT_EQ(k.m_kRecord.m_fEndTime, 1.5f);
    ASSERT_TRUE(sp->UpdateChannel(2.0f, 0, &k.m_kRecord, &f));
    EXPECT_EQ(f, 0.0f);
}

TEST_F(EnKeyEvaluatorTest, EvaluatorsSaveAndLoadWithTheirDataAndValues)
{
    EnQuatTransform kPose;
    kPose.SetRotate(EnQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EnPointer<EnTransformEvaluator> spT = new EnTransformEvaluator(kPose);
    EnPosKey* pkPos = EvalKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 2);
    pkPos[0] = {0.0f, {0.0f, 0.0f, 0.0f}};
    pkPos[1] = {1.0f, {1.0f, 2.0f, 3.0f}};
    spT->SetPosKeys(pkPos, 2, Key::LINEAR);
    EnPointer<EnFloatEvaluator> spF = new EnFloatEvaluator(EvalFloatData({{0.0f, 1.0f}, {1.0f, 2.0f}}));
    EnPointer<EnConstColorEvaluator> spC = new EnConstColorEvaluator(EnColorA(0.25f, 0.5f, 0.75f, 1.0f));
    EnPointer<EnConstBoolEvaluator> spB = new EnConstBoolEvaluator(1.0f);
    const std::vector<u8> kFile = EnSaveObjects({spT, spF, spC, spB});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("transform-float-const-evaluators", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    ASSERT_EQ(kStream.GetObjectCount(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EnObject* pkOriginal = i == 0 ? static_cast<EnObject*>(spT) : i == 1 ? static_cast<EnObject*>(spF)
                               : i == 2                                   ? static_cast<EnObject*>(spC)
                                                                          : static_cast<EnObject*>(spB);
        EnObject* pkLoaded = kStream.GetObjectAt(i);
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetRTTI(), pkOriginal->GetRTTI());
        EXPECT_TRUE(pkLoaded->IsEqual(pkOriginal)) << i;
    }
    auto* pkT = static_cast<EnTransformEvaluator*>(kStream.GetObjectAt(0));
    EXPECT_EQ(pkT->GetChannelType(0), 4);
    EXPECT_EQ(pkT->GetChannelType(1), 0x45);
    EXPECT_EQ(pkT->GetKeyCount(0), 2u);

    EnPointer<EnObject> spClone = spT->Clone();
    EXPECT_TRUE(spClone->IsEqual(spT));
    EXPECT_EQ(static_cast<EnTransformEvaluator*>(spClone.Get())->GetTransformData(), spT->GetTransformData())
        << "the data is shared";
}

TEST_F(EnKeyEvaluatorTest, AnEulerChannelRebuildsItsRotationFromItsAxesAtEveryNewTime)
{
    EnEulerRotKey* pkEuler = EvalKeys<EnEulerRotKey>(Key::ROTATION_KEY, Key::EULER, 1);
    EnFloatKey* pkZ = EvalKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
    pkZ[0] = {0.0f, 0.0f};
    pkZ[1] = {2.0f, 1.0f};
    const u32 auiCounts[3] = {0, 0, 2};
    EnFloatKey* const apk[3] = {nullptr, nullptr, pkZ};
    const u32 aeTypes[3] = {0, 0, Key::LINEAR};
    Key::SetEulerChannels(*pkEuler, auiCounts, apk, aeTypes);
    EnPointer<EnRotData> spData = new EnRotData;
    spData->ReplaceKeys(pkEuler, 1, Key::EULER);
    EnPointer<EnQuaternionEvaluator> sp = new EnQuaternionEvaluator(spData);
    u32 uFill = 0, uBlock = 0;
    bool bShared = true;
    EnBSplineBasisData* pkBasis = nullptr;
    ASSERT_TRUE(sp->GetChannelScratchPadInfo(0, false, nullptr, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uFill, u32(sizeof(EnEulerFillData)));
    EXPECT_EQ(uBlock, u32(EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP));
    EnEvaluatorSPData kRecord;
    EnRotationSlerpSegment kSegment;
    EnEulerFillData kFill;
    kRecord.m_pvSegment = &kSegment;
    kRecord.m_pvFillData = &kFill;
    ASSERT_TRUE(sp->InitChannelScratchPadData(0, &kRecord, nullptr, true, nullptr, EnPoseBufferHandle(16, 0)));
    f32 af[4] = {};
    for (f32 t : {0.5f, 1.0f}) {
        ASSERT_TRUE(sp->UpdateChannel(t, 0, &kRecord, af));
        const EnQuaternion q = Key::EulerToQuaternion(0.0f, 0.0f, 0.5f * t);
        EXPECT_NEAR(af[0], q.m_fW, 1e-6) << t;
        EXPECT_NEAR(af[3], q.m_fZ, 1e-6) << t;
        EXPECT_EQ(kRecord.m_fStartTime, t) << "valid at this time only";
        EXPECT_EQ(kRecord.m_fEndTime, t);
    }
    EXPECT_EQ(kFill.m_afEndTime[2], 2.0f) << "the axis keeps its segment";
    EXPECT_EQ(kFill.m_afEndTime[0], -FLT_MAX) << "an axis without keys is never searched";
}
