// Conversion tests of older sequences' interpolators: referenced particle-emission and flip channels, renamed and
// unchanged controller types, posed transforms as constants, keyed transforms on their own copy of the keys, and
// B-spline channels on the same control points.
#include "engine/animation/EnBSplineEvaluators.h"
#include "engine/animation/EnBSplineInterpolators.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnLookAtEvaluator.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnSequenceData.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
using Key = EnAnimationKey;
using Eval = EnEvaluator;

Eval::IDTag ConversionTag(const char* pcType, const char* pcID)
{
    return Eval::IDTag(EnFixedString("Emitter"), EnFixedString(), EnFixedString(pcType), EnFixedString(),
                       EnFixedString(pcID));
}

// Float keys 0 at 0 and 1 at 1.
EnFloatInterpolator* KeyedFloat()
{
    auto* pd = new EnFloatData;
    auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0] = {0.0f, 0.0f};
    pk[1] = {1.0f, 1.0f};
    pd->ReplaceKeys(pk, 2, Key::LINEAR);
    return new EnFloatInterpolator(pd);
}

class EnSequenceConversionTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnSequenceConversionTest, ControllerTypesAreRenamedExactlyAndEmissionAndFlipChannelsBecomeReferenced)
{
    const struct
    {
        const char* m_pcType;
        const char* m_pcID;
        const char* m_pcConverted;
        bool m_bReferenced;
    } CASES[] = {
        {"EnPSysEmitterCtlr", "BirthRate", "EnPSEmitParticlesCtlr", true},
        {"EnPSysEmitterCtlr", "EmitterActive", "EnPSEmitParticlesCtlr", true},
        {"EnPSysEmitterCtlr", "Speed", "EnPSEmitParticlesCtlr", false},
        {"EnFlipController", "anything", "EnFlipController", true},
        {"EnGeomMorpherController", "Smile", "EnMorphWeightsController", false},
        {"EnPSysInitialRotSpeedVarCtlr", nullptr, "EnPSEmitterRotSpeedVarCtlr", false},
        {"enflipcontroller", "x", "enflipcontroller", false},
        {"EnPSysemitterCtlr", "BirthRate", "EnPSysemitterCtlr", false},
        {"EnAlphaController", nullptr, "EnAlphaController", false},
    };
    for (const auto& c : CASES) {
        EnPointer<EnInterpolator> spI = KeyedFloat();
        EnPointer<EnEvaluator> sp = EnSequenceData::ConvertOlderInterpolator(spI, ConversionTag(c.m_pcType, c.m_pcID), true);
        ASSERT_TRUE(EnDynamicCast<EnFloatEvaluator>(sp.Get())) << c.m_pcType;
        EXPECT_STREQ(sp->GetIDTag().GetString(2).GetString(), c.m_pcConverted) << c.m_pcType;
        EXPECT_STREQ(sp->GetIDTag().GetString(0).GetString(), "Emitter");
        EXPECT_EQ((sp->GetFlags() & Eval::EVAL_FLAG_REFERENCED) != 0, c.m_bReferenced) << c.m_pcType << c.m_pcID;
        EXPECT_EQ(sp->GetIDTag(), Eval::IDTag(EnFixedString("Emitter"), EnFixedString(), EnFixedString(c.m_pcConverted),
                                              EnFixedString(), EnFixedString(c.m_pcID)))
            << "the buckets follow the converted strings";
    }
    EnPointer<EnInterpolator> spPosed = new EnFloatInterpolator(0.5f);
    EnPointer<EnEvaluator> sp = EnSequenceData::ConvertOlderInterpolator(spPosed, ConversionTag("EnAlphaController", nullptr), true);
    auto* pkConst = EnDynamicCast<EnConstFloatEvaluator>(sp.Get());
    ASSERT_TRUE(pkConst);
    EXPECT_EQ(pkConst->GetValue(), 0.5f);
    EnPointer<EnInterpolator> spLookAt = new EnLookAtInterpolator;
    EXPECT_TRUE(EnDynamicCast<EnLookAtEvaluator>(
        EnSequenceData::ConvertOlderInterpolator(spLookAt, ConversionTag("EnTransformController", nullptr), true).Get()))
        << "a look-at channel plays through its own evaluator";
    EnPointer<EnInterpolator> spEmpty = new EnFloatInterpolator(static_cast<EnFloatData*>(nullptr));
    EXPECT_EQ(EnSequenceData::ConvertOlderInterpolator(spEmpty, ConversionTag("x", nullptr), false), nullptr)
        << "no keys and no pose: no evaluator";
}

TEST_F(EnSequenceConversionTest, TransformsBecomeConstantsKeyedEvaluatorsOnCopiedKeysOrBSplineEvaluators)
{
    EnQuatTransform kPose;
    kPose.SetTranslate(EnPoint3(1, 2, 3));
    kPose.SetScale(2.0f);
    EnQuatTransform kAll = kPose;
    kAll.SetRotate(EnQuaternion());
    EnPointer<EnTransformInterpolator> spPosed = new EnTransformInterpolator(kAll);
    EnPointer<EnEvaluator> sp = EnSequenceData::ConvertOlderInterpolator(spPosed, ConversionTag("EnTransformController", nullptr), true);
    auto* pkConst = EnDynamicCast<EnConstTransformEvaluator>(sp.Get());
    ASSERT_TRUE(pkConst) << "every channel posed: a constant";
    EXPECT_EQ(pkConst->GetValue().GetTranslate(), EnPoint3(1, 2, 3));
    EXPECT_EQ(pkConst->GetValue().GetScale(), 2.0f);

    auto* pkRot = static_cast<EnRotKey*>(Key::GetCell(Key::ROTATION_KEY, Key::LINEAR).m_pfnNewArray(2));
    pkRot[0].m_fTime = 0.0f, pkRot[0].m_kQuat = EnQuaternion();
    pkRot[1].m_fTime = 1.0f, pkRot[1].m_kQuat = EnQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    EnPointer<EnTransformData> spData = new EnTransformData;
    spData->ReplaceRotKeys(pkRot, 2, Key::LINEAR);
    EnPointer<EnTransformInterpolator> spKeyed = new EnTransformInterpolator(kPose);
    spKeyed->SetTransformData(spData);
    sp = EnSequenceData::ConvertOlderInterpolator(spKeyed, ConversionTag("EnTransformController", nullptr), false);
    auto* pkEval = EnDynamicCast<EnTransformEvaluator>(sp.Get());
    ASSERT_TRUE(pkEval);
    EXPECT_EQ(pkEval->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3 | Eval::EVAL_CHANNEL_POSED);
    EXPECT_EQ(pkEval->GetChannelType(1), Eval::EVAL_CHANNEL_ROTATION);
    EXPECT_EQ(pkEval->GetChannelType(2), Eval::EVAL_CHANNEL_FLOAT | Eval::EVAL_CHANNEL_POSED);
    ASSERT_EQ(pkEval->GetKeyCount(1), 2u);
    EXPECT_NE(pkEval->GetKeyArray(1), static_cast<void*>(pkRot)) << "its own copy of the keys";
    EXPECT_EQ(static_cast<EnRotKey*>(pkEval->GetKeyArray(1))[1].m_kQuat, pkRot[1].m_kQuat);

    EnPointer<EnBSplineData> spPoints = new EnBSplineData;
    f32* pf = new f32[40];
    for (u32 i = 0; i < 40; ++i)
        pf[i] = f32(i % 4 == 0);
    spPoints->SetControlPoints(pf, 40);
    EnPointer<EnBSplineBasisData> spBasis = new EnBSplineBasisData;
    spBasis->GetBasis().SetQuantity(10);
    EnPointer<EnBSplineCompTransformInterpolator> spSpline = new EnBSplineCompTransformInterpolator(spPoints, spBasis);
    spSpline->SetControlHandle(0, 1);
    spSpline->SetOffset(0.5f, 1);
    spSpline->SetPoseTranslate(EnPoint3(4, 5, 6));
    spSpline->SetTimeRange(0.5f, 2.5f);
    sp = EnSequenceData::ConvertOlderInterpolator(spSpline, ConversionTag("EnTransformController", nullptr), true);
    auto* pkSpline = EnDynamicCast<EnBSplineCompTransformEvaluator>(sp.Get());
    ASSERT_TRUE(pkSpline);
    EXPECT_EQ(pkSpline->GetData(), spPoints.Get());
    EXPECT_EQ(pkSpline->GetControlHandle(1), 0u);
    EXPECT_EQ(pkSpline->GetOffset(1), 0.5f);
    EXPECT_EQ(pkSpline->GetStartTime(), 0.5f);
    EXPECT_EQ(pkSpline->GetEndTime(), 2.5f);
    EXPECT_EQ(pkSpline->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3 | Eval::EVAL_CHANNEL_POSED);
    EXPECT_EQ(pkSpline->GetPoseValue().GetTranslate(), EnPoint3(4, 5, 6));
    EXPECT_EQ(pkSpline->GetChannelType(1), Eval::EVAL_CHANNEL_ROTATION);
    EXPECT_EQ(pkSpline->GetChannelType(2), 0u);
}
