// Root motion tests: the start transform of a root moving one metre a cycle, the accumulated translation going on
// past each wrap, the identity and zero delta of the first step, no rotation record, a repeated update's delta, and
// a missing scale at time 0.
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnNode.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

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
