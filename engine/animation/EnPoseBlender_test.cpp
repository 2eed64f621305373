// EnPoseBlender tests: shares by priority and ease and by weight within a priority, quaternions of opposite sign,
// opaque colours, the referenced item of the larger share, one weighted sequence passing its own buffer, and items
// below the current level of detail.
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBlender.h"
#include "engine/animation/EnPoseBuffer.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Eval = EnEvaluator;
enum : u32
{
    BLEND_COLOR,
    BLEND_BOOL,
    BLEND_FLOAT,
    BLEND_POINT3,
    BLEND_ROTATION,
    BLEND_REFERENCED
};

class EnPoseBlenderTest : public testing::Test
{
protected:
    EnPoseBlenderTest()
    {
        const EnPointer<EnEvaluator> aEvaluators[] = {
            new EnTagEvaluator("Glow", "EnColorController", Eval::EVAL_CHANNEL_COLOR, 0, 0, 0),
            new EnTagEvaluator("FaceA", "EnFloatController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
            new EnTagEvaluator("FaceB", "EnFloatController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
            new EnTagEvaluator("FaceC", "EnFloatController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
            new EnTagEvaluator("Tip", "EnPoint3Controller", Eval::EVAL_CHANNEL_POINT3, 0, 0, 0),
            new EnTagEvaluator("Spine", "EnRotController", Eval::EVAL_CHANNEL_ROTATION, 0, 0, 0),
            new EnTagEvaluator("Emitter", "EnEmitterController", Eval::EVAL_CHANNEL_FLOAT, 0, 0,
                               Eval::EVAL_FLAG_REFERENCED),
        };
        std::vector<const EnEvaluator*> kRaw;
        for (const auto& sp : aEvaluators)
            kRaw.push_back(sp);
        m_spBinding = new EnPoseBinding;
        m_spBinding->AddBindings(kRaw.data(), u32(kRaw.size()));
        m_kBlender.Init(nullptr, m_spBinding);
    }

    // A sequence of the priority and weight at the ease spinner, with its own buffer and nothing valid.
    EnPointer<EnControllerSequence> Sequence(i32 iPriority, f32 fWeight, f32 fEase)
    {
        EnPointer<EnControllerSequence> sp = new EnControllerSequence(new EnSequenceData(EnFixedString("S"), 1.0f));
        EXPECT_TRUE(sp->Activate(iPriority, fWeight, fEase < 1.0f ? 1.0f : 0.0f, nullptr,
                                 EnControllerSequence::UNSET, false, false));
        sp->Update(0.0f, 0, false);
        if (fEase < 1.0f)
            sp->Update(fEase, 0, false);
        EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), fEase);
        sp->SetPoseBuffer(new EnPoseBuffer(m_spBinding));
        return sp;
    }
    static void Set(EnControllerSequence& k, u32 uType, u16 uIndex, std::initializer_list<f32> kValues)
    {
        EnPoseBuffer& b = *k.GetPoseBuffer();
        f32* pf = static_cast<f32*>(b.GetItems(uType)) + size_t(uIndex) * kValues.size();
        for (f32 f : kValues)
            *pf++ = f;
        b.SetValid(EnPoseBufferHandle(u16(1u << uType), uIndex), true);
    }
    static void SetReferenced(EnControllerSequence& k, uintptr_t u)
    {
        EnPoseBuffer& b = *k.GetPoseBuffer();
        auto* pk = static_cast<EnPoseBuffer::ReferencedItem*>(b.GetItems(BLEND_REFERENCED));
        for (void*& pv : pk->m_apvPointers)
            pv = reinterpret_cast<void*>(u);
        b.SetValid(EnPoseBufferHandle(u16(1u << BLEND_REFERENCED), 0), true);
    }
    static u32 Share(EnControllerSequence& k, u32 uType, u16 uIndex)
    {
        const EnPoseBuffer& b = *k.GetPoseBuffer();
        return b.GetFlags()[b.GetStart(uType) + uIndex];
    }
    static const f32* Value(EnPoseBuffer* pk, u32 uType, u16 uIndex)
    {
        return static_cast<const f32*>(pk->GetValidItem(EnPoseBufferHandle(u16(1u << uType), uIndex)));
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnPoseBinding> m_spBinding;
    EnPoseBlender m_kBlender;
};

constexpr u32 BLEND_VALID = EnPoseBuffer::VALID_FLAG;
constexpr u32 BLEND_EXCLUDED = BLEND_VALID | EnPoseBlender::EXCLUDED;
} // namespace

TEST_F(EnPoseBlenderTest, AnEasingHigherPriorityTakesItsEaseAndTheLowerTheRemainder)
{
    ASSERT_EQ(m_spBinding->GetCount(BLEND_FLOAT), 3u);
    EnPointer<EnControllerSequence> a = Sequence(1, 1.0f, 0.25f), b = Sequence(0, 1.0f, 1.0f);
    const f32 q[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (EnControllerSequence* pk : {a.Get(), b.Get()}) {
        const f32 s = pk == a ? 1.0f : -1.0f; // q and -q
        Set(*pk, BLEND_COLOR, 0, {pk == a ? 1.0f : 0.0f, 0.0f, pk == a ? 0.0f : 1.0f, 1.0f});
        for (u16 i = 0; i < 3; ++i)
            Set(*pk, BLEND_FLOAT, i, {pk == a ? 1.0f : 3.0f});
        Set(*pk, BLEND_ROTATION, 0, {s * q[0], s * q[1], s * q[2], s * q[3]});
        SetReferenced(*pk, pk == a ? 0x10 : 0x20);
    }
    Set(*a, BLEND_POINT3, 0, {1.0f, 2.0f, 3.0f});
    EnControllerSequence* const apk[] = {a, b};
    EnPoseBuffer* pkResult = nullptr;
    EnControllerSequence* pkControlling = a;
    ASSERT_TRUE(m_kBlender.Blend(apk, 2, 0, pkResult, pkControlling));
    EXPECT_EQ(pkResult, m_kBlender.GetResultBuffer());
    EXPECT_EQ(pkControlling, nullptr);
    for (u16 i = 0; i < 3; ++i) {
        EXPECT_EQ(Share(*a, BLEND_FLOAT, i), BLEND_VALID | (EnPoseBlender::ONE / 4)) << i;
        EXPECT_EQ(Share(*b, BLEND_FLOAT, i), BLEND_VALID | (EnPoseBlender::ONE / 4 * 3)) << i;
        ASSERT_NE(Value(pkResult, BLEND_FLOAT, i), nullptr);
        EXPECT_FLOAT_EQ(*Value(pkResult, BLEND_FLOAT, i), 2.5f);
    }
    const f32* pfColor = Value(pkResult, BLEND_COLOR, 0);
    ASSERT_NE(pfColor, nullptr);
    EXPECT_FLOAT_EQ(pfColor[0], 0.25f);
    EXPECT_FLOAT_EQ(pfColor[2], 0.75f);
    EXPECT_FLOAT_EQ(pfColor[3], 1.0f) << "two opaque colours stay opaque";
    const f32* pfRot = Value(pkResult, BLEND_ROTATION, 0);
    ASSERT_NE(pfRot, nullptr);
    for (u32 c = 0; c < 4; ++c)
        EXPECT_NEAR(pfRot[c], 0.5f, 1e-6f) << "q and -q blend to q";
    // Only the first sequence holds the point: all of it is the first's.
    EXPECT_EQ(Share(*a, BLEND_POINT3, 0), BLEND_VALID | EnPoseBlender::ONE);
    const f32* pfPoint = Value(pkResult, BLEND_POINT3, 0);
    ASSERT_NE(pfPoint, nullptr);
    EXPECT_EQ(pfPoint[2], 3.0f);
    const auto* pkRef = static_cast<const EnPoseBuffer::ReferencedItem*>(
        pkResult->GetValidItem(EnPoseBufferHandle(u16(1u << BLEND_REFERENCED), 0)));
    ASSERT_NE(pkRef, nullptr);
    EXPECT_EQ(pkRef->m_apvPointers[0], reinterpret_cast<void*>(0x20)) << "the larger share's";
    EXPECT_EQ(Value(pkResult, BLEND_BOOL, 0), nullptr);
}

TEST_F(EnPoseBlenderTest, EqualPrioritiesShareByWeightAndAFullyEasedTopHidesTheLower)
{
    EnPointer<EnControllerSequence> a = Sequence(2, 1.0f, 1.0f), b = Sequence(2, 3.0f, 1.0f),
                                    c = Sequence(1, 1.0f, 1.0f);
    for (EnControllerSequence* pk : {a.Get(), b.Get(), c.Get()})
        Set(*pk, BLEND_FLOAT, 0, {1.0f});
    EnControllerSequence* const apk[] = {a, b, c};
    EnPoseBuffer* pkResult = nullptr;
    EnControllerSequence* pkControlling = nullptr;
    ASSERT_TRUE(m_kBlender.Blend(apk, 3, 0, pkResult, pkControlling));
    EXPECT_EQ(Share(*a, BLEND_FLOAT, 0), BLEND_VALID | (EnPoseBlender::ONE / 4));
    EXPECT_EQ(Share(*b, BLEND_FLOAT, 0), BLEND_VALID | (EnPoseBlender::ONE / 4 * 3));
    EXPECT_EQ(Share(*c, BLEND_FLOAT, 0), BLEND_EXCLUDED);
    EXPECT_FLOAT_EQ(*Value(pkResult, BLEND_FLOAT, 0), 1.0f);
}

TEST_F(EnPoseBlenderTest, OneWeightedSequencePassesItsOwnBufferAndNoneFails)
{
    EnPointer<EnControllerSequence> a = Sequence(3, 1.0f, 1.0f), b = Sequence(1, 1.0f, 1.0f);
    Set(*a, BLEND_FLOAT, 0, {1.0f});
    Set(*b, BLEND_FLOAT, 0, {2.0f});
    EnControllerSequence* const apk[] = {a, b};
    EnPoseBuffer* pkResult = nullptr;
    EnControllerSequence* pkControlling = nullptr;
    ASSERT_TRUE(m_kBlender.Blend(apk, 2, 0, pkResult, pkControlling));
    EXPECT_EQ(pkResult, a->GetPoseBuffer());
    EXPECT_EQ(pkControlling, a.Get());

    // Every item is of level 0: at level 1 nothing is blended.
    EXPECT_FALSE(m_kBlender.Blend(apk, 2, 1, pkResult, pkControlling));
    EXPECT_EQ(pkResult, nullptr);
    EXPECT_EQ(Share(*a, BLEND_FLOAT, 0), BLEND_EXCLUDED);
    EXPECT_EQ(Share(*b, BLEND_FLOAT, 0), BLEND_EXCLUDED);

    EnPointer<EnControllerSequence> spEmpty = Sequence(0, 1.0f, 1.0f);
    EnControllerSequence* const apkEmpty[] = {spEmpty, spEmpty};
    EXPECT_FALSE(m_kBlender.Blend(apkEmpty, 2, 0, pkResult, pkControlling));
    EXPECT_FALSE(m_kBlender.Blend(nullptr, 2, 0, pkResult, pkControlling));
}
