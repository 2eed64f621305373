// Look-at evaluator tests: channel types from the sub-evaluators, records found through the palette that play the
// interpolator's rule with keyed sub-evaluators, the axis without a matrix, the conversion and the stream record.
#include "engine/animation/EnLookAtEvaluator.h"

#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Eval = EnEvaluator;
using Key = EnAnimationKey;

EnFloatData* FloatKeys(f32 f0, f32 f1)
{
    auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0].m_fTime = 0.0f, pk[0].m_fValue = f0;
    pk[1].m_fTime = 1.0f, pk[1].m_fValue = f1;
    auto* pkData = new EnFloatData;
    pkData->ReplaceKeys(pk, 2, Key::LINEAR);
    return pkData;
}

EnPosData* PointKeys(const EnPoint3& k0, const EnPoint3& k1)
{
    auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0].m_fTime = 0.0f, pk[0].m_kValue = k0;
    pk[1].m_fTime = 1.0f, pk[1].m_kValue = k1;
    auto* pkData = new EnPosData;
    pkData->ReplaceKeys(pk, 2, Key::LINEAR);
    return pkData;
}

struct EnLookAtEvaluatorTest : ::testing::Test
{
    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spRoot = Named("Root");
    EnPointer<EnNode> m_spTarget = Named("Target");
    EnPointer<EnNode> m_spDriven = Named("Driven");
    EnPointer<EnDefaultAVObjectPalette> m_spPalette = new EnDefaultAVObjectPalette;

    static EnNode* Named(const char* pc)
    {
        auto* pk = new EnNode;
        pk->SetName(EnFixedString(pc));
        return pk;
    }
    EnLookAtEvaluatorTest()
    {
        m_spRoot->AttachChild(m_spTarget);
        m_spRoot->AttachChild(m_spDriven);
        m_spPalette->SetAVObject("Target", m_spTarget);
        m_spPalette->SetAVObject("Driven", m_spDriven);
        m_spTarget->SetTranslate(EnPoint3(0, 0, 5));
        m_spDriven->SetTranslate(EnPoint3(1, 2, 0));
        m_spDriven->SetScale(3.0f);
        m_spRoot->Update(0.0f);
    }
    static EnPointer<EnLookAtEvaluator> LookAt(u16 uFlags)
    {
        EnPointer<EnLookAtEvaluator> sp = new EnLookAtEvaluator;
        sp->SetLookAtFlags(uFlags);
        sp->SetLookAtObjectName(EnFixedString("Target"));
        sp->SetDrivenObjectName(EnFixedString("Driven"));
        return sp;
    }

    // The three channels' records of one evaluator over one shared fill data, as a scratch pad lays them out.
    struct Records
    {
        std::vector<u64> m_kFill;
        alignas(16) u8 m_aaSegments[3][128] = {};
        EnEvaluatorSPData m_akRecord[3];
        bool m_abMade[3] = {false, false, false};
        const EnEvaluator* m_pkEvaluator = nullptr;

        bool Make(const EnEvaluator& e, EnAVObjectPalette* pkPalette)
        {
            m_pkEvaluator = &e;
            void* pvShared = nullptr;
            for (u32 c = 0; c < 3; ++c) {
                u32 uFill = 0, uBlock = 0;
                bool bShared = false;
                EnBSplineBasisData* pkBasis = nullptr;
                if (!e.GetChannelScratchPadInfo(c, false, pkPalette, uFill, bShared, uBlock, pkBasis))
                    continue;
                EXPECT_TRUE(bShared);
                if (!pvShared) {
                    m_kFill.assign(uFill / 8 + 1, 0);
                    pvShared = m_kFill.data();
                }
                EnEvaluatorSPData& r = m_akRecord[c];
                r.m_pkEvaluator = const_cast<EnEvaluator*>(&e);
                r.m_ucChannel = u8(c);
                r.m_pvFillData = pvShared;
                r.m_pvSegment = m_aaSegments[c];
                const bool bFirst = !m_abMade[0] && !m_abMade[1];
                if (!e.InitChannelScratchPadData(c, &r, nullptr, bFirst, pkPalette, EnPoseBufferHandle(8, u16(c))))
                    return false;
                m_abMade[c] = true;
            }
            return m_abMade[1];
        }
        ~Records()
        {
            for (u32 c = 0; c < 3; ++c)
                if (m_abMade[c])
                    m_pkEvaluator->ShutdownChannelScratchPadData(c, &m_akRecord[c]);
        }
    };
};

void ExpectNear(const f32* pf, const EnPoint3& k, const char* pc)
{
    EXPECT_NEAR(pf[0], k.m_fX, 1e-5f) << pc;
    EXPECT_NEAR(pf[1], k.m_fY, 1e-5f) << pc;
    EXPECT_NEAR(pf[2], k.m_fZ, 1e-5f) << pc;
}
} // namespace

TEST_F(EnLookAtEvaluatorTest, ChannelTypesFollowTheTranslationAndScaleSubEvaluators)
{
    EnPointer<EnLookAtEvaluator> sp = LookAt(0);
    EXPECT_EQ(sp->GetChannelType(0), Eval::EVAL_CHANNEL_NONE);
    EXPECT_EQ(sp->GetChannelType(1), Eval::EVAL_CHANNEL_ROTATION);
    EXPECT_EQ(sp->GetChannelType(2), Eval::EVAL_CHANNEL_NONE) << "no scale sub-evaluator: channel 2 is none";
    EXPECT_EQ(sp->GetFlags() & (Eval::EVAL_FLAG_TRANSFORM | Eval::EVAL_FLAG_ALWAYS_UPDATE | Eval::EVAL_FLAG_SHUTDOWN),
              Eval::EVAL_FLAG_TRANSFORM | Eval::EVAL_FLAG_ALWAYS_UPDATE | Eval::EVAL_FLAG_SHUTDOWN);
    sp->SetTranslateEvaluator(new EnConstPoint3Evaluator(EnPoint3(4, 5, 6)));
    sp->SetScaleEvaluator(new EnFloatEvaluator(FloatKeys(1.0f, 2.0f)));
    EXPECT_EQ(sp->GetChannelType(0), Eval::EVAL_CHANNEL_POINT3 | Eval::EVAL_CHANNEL_POSED);
    EXPECT_EQ(sp->GetChannelType(2), Eval::EVAL_CHANNEL_FLOAT);
    f32 af[3] = {};
    ASSERT_TRUE(sp->GetChannelPosedValue(0, af));
    ExpectNear(af, EnPoint3(4, 5, 6), "posed translation");
    EXPECT_FALSE(sp->GetChannelPosedValue(2, af)) << "a keyed scale is not posed";

    // Without both names in the palette there is no record.
    u32 uFill = 0, uBlock = 0;
    bool bShared = false;
    EnBSplineBasisData* pkBasis = nullptr;
    EXPECT_TRUE(sp->GetChannelScratchPadInfo(1, false, m_spPalette, uFill, bShared, uBlock, pkBasis));
    EXPECT_EQ(uBlock, u32(EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP));
    EXPECT_GT(uFill, 0u);
    sp->SetLookAtObjectName(EnFixedString("Nobody"));
    EXPECT_FALSE(sp->GetChannelScratchPadInfo(1, false, m_spPalette, uFill, bShared, uBlock, pkBasis));
    sp->SetLookAtObjectName(EnFixedString());
    EXPECT_FALSE(sp->GetChannelScratchPadInfo(1, false, m_spPalette, uFill, bShared, uBlock, pkBasis));
}

TEST_F(EnLookAtEvaluatorTest, RecordsPlayTheInterpolatorsRuleWithKeyedSubEvaluators)
{
    const u16 FLAGS = u16(EnLookAtInterpolator::AXIS_Z << EnLookAtInterpolator::LOOKAT_AXIS_SHIFT);
    // Without sub-evaluators: the driven object's own translation and scale; a target straight above turns z to -d.
    {
        EnPointer<EnLookAtEvaluator> sp = LookAt(FLAGS);
        m_spDriven->SetTranslate(EnPoint3(0, 0, 0));
        Records k;
        ASSERT_TRUE(k.Make(*sp, m_spPalette));
        f32 af[4] = {};
        ASSERT_TRUE(sp->UpdateChannel(0.5f, 1, &k.m_akRecord[1], af));
        EnQuaternion q(af[0], af[1], af[2], af[3]);
        const EnPoint3 kZ = q.ToRotation() * EnPoint3(0, 0, 1);
        ExpectNear(&kZ.m_fX, EnPoint3(0, 0, -1), "z maps to -d");
        EXPECT_EQ(k.m_akRecord[1].m_fStartTime, 0.5f);
        EXPECT_EQ(k.m_akRecord[1].m_fEndTime, 0.5f);
        m_spDriven->SetTranslate(EnPoint3(1, 2, 0));
    }
    // Keyed translation, roll and scale: the same values as the interpolator on the same keys.
    EnPointer<EnLookAtEvaluator> sp = LookAt(FLAGS);
    sp->SetTranslateEvaluator(new EnPoint3Evaluator(PointKeys(EnPoint3(-2, 0, 0), EnPoint3(2, 1, 0))));
    sp->SetRollEvaluator(new EnFloatEvaluator(FloatKeys(0.0f, 1.5f)));
    sp->SetScaleEvaluator(new EnFloatEvaluator(FloatKeys(1.0f, 2.0f)));
    EnPointer<EnLookAtInterpolator> spI = new EnLookAtInterpolator;
    spI->SetFlags(FLAGS);
    spI->SetLookAt(m_spTarget);
    auto* pkTranslate = new EnPoint3Interpolator;
    pkTranslate->SetData(PointKeys(EnPoint3(-2, 0, 0), EnPoint3(2, 1, 0)));
    spI->SetSubInterpolator(0, pkTranslate);
    spI->SetSubInterpolator(1, new EnFloatInterpolator(FloatKeys(0.0f, 1.5f)));
    spI->SetSubInterpolator(2, new EnFloatInterpolator(FloatKeys(1.0f, 2.0f)));
    const u32 uTargetRefs = m_spTarget->GetRefCount();
    {
        Records k;
        ASSERT_TRUE(k.Make(*sp, m_spPalette));
        EXPECT_EQ(m_spTarget->GetRefCount(), uTargetRefs + 1) << "the records hold the objects they found";
        for (f32 t : {0.0f, 0.25f, 0.8f, 1.0f}) {
            SCOPED_TRACE(t);
            EnQuatTransform kExpected;
            ASSERT_TRUE(spI->Update(t, m_spDriven, kExpected));
            f32 afPos[3] = {}, afRot[4] = {}, fScale = 0.0f;
            ASSERT_TRUE(sp->UpdateChannel(t, 0, &k.m_akRecord[0], afPos));
            ASSERT_TRUE(sp->UpdateChannel(t, 1, &k.m_akRecord[1], afRot));
            ASSERT_TRUE(sp->UpdateChannel(t, 2, &k.m_akRecord[2], &fScale));
            ExpectNear(afPos, kExpected.GetTranslate(), "translation");
            const EnQuaternion& q = kExpected.GetRotate();
            const f32 fSign = q.m_fW * afRot[0] + q.m_fX * afRot[1] + q.m_fY * afRot[2] + q.m_fZ * afRot[3] < 0 ? -1 : 1;
            EXPECT_NEAR(afRot[0] * fSign, q.m_fW, 1e-5f);
            EXPECT_NEAR(afRot[1] * fSign, q.m_fX, 1e-5f);
            EXPECT_NEAR(afRot[2] * fSign, q.m_fY, 1e-5f);
            EXPECT_NEAR(afRot[3] * fSign, q.m_fZ, 1e-5f);
            EXPECT_NEAR(fScale, kExpected.GetScale(), 1e-6f);
        }
    }
    EXPECT_EQ(m_spTarget->GetRefCount(), uTargetRefs) << "shut down once, the records let go";

    // The axis value 3 builds no matrix: no rotation.
    EnPointer<EnLookAtEvaluator> spNoAxis = LookAt(u16(3 << EnLookAtInterpolator::LOOKAT_AXIS_SHIFT));
    Records k;
    ASSERT_TRUE(k.Make(*spNoAxis, m_spPalette));
    f32 af[4] = {};
    EXPECT_FALSE(spNoAxis->UpdateChannel(0.5f, 1, &k.m_akRecord[1], af));
}

TEST_F(EnLookAtEvaluatorTest, AnOlderLookAtChannelConvertsWithItsSubEvaluatorsAndTheRecordLoadsBack)
{
    EnPointer<EnLookAtInterpolator> spI = new EnLookAtInterpolator;
    spI->SetFlags(u16(EnLookAtInterpolator::LOOKAT_FLIP | (EnLookAtInterpolator::AXIS_Y << 1) | 0x0100));
    spI->SetLookAt(m_spTarget);
    spI->StoreLookAtName();
    spI->SetSubInterpolator(1, new EnFloatInterpolator(FloatKeys(0.0f, 1.0f)));
    spI->SetSubInterpolator(2, new EnFloatInterpolator(2.0f));
    const EnEvaluator::IDTag kTag(EnFixedString("Driven"), EnFixedString(), EnFixedString("EnTransformController"),
                                  EnFixedString(), EnFixedString());
    EnPointer<EnEvaluator> sp = EnSequenceData::ConvertOlderInterpolator(spI, kTag, true);
    auto* pk = EnDynamicCast<EnLookAtEvaluator>(sp.Get());
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetLookAtFlags(), u16(EnLookAtInterpolator::LOOKAT_FLIP | (EnLookAtInterpolator::AXIS_Y << 1)))
        << "flag bits 0 to 2 only";
    EXPECT_STREQ(pk->GetLookAtObjectName().GetString(), "Target");
    EXPECT_STREQ(pk->GetDrivenObjectName().GetString(), "Driven");
    EXPECT_TRUE(EnDynamicCast<EnFloatEvaluator>(pk->GetSubEvaluator(1)));
    EXPECT_TRUE(EnDynamicCast<EnConstFloatEvaluator>(pk->GetSubEvaluator(2)));
    EXPECT_EQ(pk->GetSubEvaluator(0), nullptr);
    EXPECT_EQ(pk->GetChannelType(2), Eval::EVAL_CHANNEL_FLOAT | Eval::EVAL_CHANNEL_POSED);
    EXPECT_STREQ(pk->GetIDTag().GetString(0).GetString(), "Driven");

    const std::vector<u8> kFile = EnSaveObjects({pk});
    EnWriteFuzzSeed("lookat-evaluator", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(pk->IsEqual(kStream.GetObjectAt(0)));
    EnPointer<EnObject> spClone = pk->Clone();
    EXPECT_TRUE(pk->IsEqual(spClone));

    // A sub-interpolator that converts to nothing leaves the whole channel without an evaluator.
    auto* pkEmpty = new EnPoint3Interpolator;
    pkEmpty->SetData(nullptr);
    spI->SetSubInterpolator(0, pkEmpty);
    EXPECT_EQ(EnSequenceData::ConvertOlderInterpolator(spI, kTag, true), nullptr);
}
