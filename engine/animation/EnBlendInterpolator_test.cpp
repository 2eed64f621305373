// Blend interpolator tests: normalised weights by priority, ease and threshold, removal to a single entry, the bool
// and transform blends and the array's growth.
#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

TEST(EnBlendInterpolatorTest, NormalisedWeightsOfTwoEntries)
{
    EnTestEngineScope kEngine;
    const struct
    {
        f32 m_fWeightP, m_fEaseP;
        i8 m_cPriorityP;
        f32 m_fWeightQ, m_fEaseQ;
        i8 m_cPriorityQ;
        f32 m_fThreshold, m_fP, m_fQ;
    } cases[] = {
        {1, 1, 0, 3, 1, 0, 0.0f, 0.25f, 0.75f},
        {1, 0.5f, 1, 1, 1, 0, 0.0f, 1.0f / 3, 2.0f / 3},
        {1, 1, 0, 3, 1, 0, 0.3f, 0.0f, 1.0f},
        {1, 1, 2, 1, 1, 0, 0.0f, 1.0f, 0.0f},
        {0, 1, 0, 0, 1, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EnPointer<EnBlendFloatInterpolator> sp = new EnBlendFloatInterpolator(false, c.m_fThreshold);
        const u8 p = sp->AddInterpInfo(new EnFloatInterpolator(2.0f), c.m_fWeightP, c.m_cPriorityP, c.m_fEaseP);
        const u8 q = sp->AddInterpInfo(new EnFloatInterpolator(6.0f), c.m_fWeightQ, c.m_cPriorityQ, c.m_fEaseQ);
        sp->ComputeNormalizedWeights();
        EXPECT_FLOAT_EQ(sp->GetNormalizedWeight(p), c.m_fP) << c.m_fWeightQ << " " << c.m_fThreshold;
        EXPECT_FLOAT_EQ(sp->GetNormalizedWeight(q), c.m_fQ) << c.m_fWeightQ << " " << c.m_fThreshold;
    }
}

TEST(EnBlendInterpolatorTest, BlendsRemovalAndGrowth)
{
    EnTestEngineScope kEngine;
    EnPointer<EnBlendFloatInterpolator> sp = new EnBlendFloatInterpolator(false);
    EXPECT_EQ(sp->GetArraySize(), 2u);
    sp->AddInterpInfo(new EnFloatInterpolator(2.0f), 1.0f);
    const u8 q = sp->AddInterpInfo(new EnFloatInterpolator(6.0f), 3.0f);
    f32 f = 0;
    ASSERT_TRUE(sp->Update(0.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 5.0f);
    // A third entry grows the array from 2 to 4.
    const u8 r = sp->AddInterpInfo(new EnFloatInterpolator(1.0f), 1.0f);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(sp->GetArraySize(), 4u);
    EXPECT_EQ(sp->GetSingleIdx(), EnBlendInterpolator::INVALID_INDEX);
    sp->RemoveInterpInfo(r);
    sp->RemoveInterpInfo(q);
    // The remaining one passes through unchanged.
    EXPECT_EQ(sp->GetInterpCount(), 1u);
    EXPECT_EQ(sp->GetSingleIdx(), 0u);
    ASSERT_TRUE(sp->Update(1.0f, nullptr, f));
    EXPECT_EQ(f, 2.0f);
    sp->RemoveInterpInfo(0);
    EXPECT_FALSE(sp->Update(2.0f, nullptr, f));

    // Bool: true (0.5) with false (0.5) is true.
    EnPointer<EnBlendBoolInterpolator> spBool = new EnBlendBoolInterpolator(false);
    spBool->AddInterpInfo(new EnBoolInterpolator(true), 0.5f);
    spBool->AddInterpInfo(new EnBoolInterpolator(false), 0.5f);
    bool b = false;
    ASSERT_TRUE(spBool->Update(0.0f, nullptr, b));
    EXPECT_TRUE(b);

    // Transform: a scale from one child alone is used alone.
    EnQuatTransform kA, kB;
    kA.SetTranslate(EnPoint3(2, 0, 0));
    kA.SetScale(3.0f);
    kB.SetTranslate(EnPoint3(4, 0, 0));
    EnPointer<EnBlendTransformInterpolator> spT = new EnBlendTransformInterpolator(false);
    spT->AddInterpInfo(new EnTransformInterpolator(kA), 1.0f);
    spT->AddInterpInfo(new EnTransformInterpolator(kB), 1.0f);
    EnQuatTransform k;
    ASSERT_TRUE(spT->Update(0.0f, nullptr, k));
    EXPECT_EQ(k.GetTranslate(), EnPoint3(3, 0, 0));
    EXPECT_EQ(k.GetScale(), 3.0f);
    EXPECT_FALSE(k.IsRotateValid());

    // Saved and loaded, entries and all.
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spT}))) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(spT->IsEqual(kStream.GetObjectAt(0)));
}

// Blend interpolators whose children lead back to one of them (only a damaged file) would be updated, compared and
// cloned without end: the load fails as damaged.
TEST(EnBlendInterpolatorTest, ChildrenThatLeadBackFailTheLoad)
{
    EnTestEngineScope kEngine;
    EnPointer<EnBlendFloatInterpolator> spOuter = new EnBlendFloatInterpolator(false);
    EnPointer<EnBlendFloatInterpolator> spInner = new EnBlendFloatInterpolator(false);
    spOuter->AddInterpInfo(new EnFloatInterpolator(2.0f), 1.0f);
    const u8 uInner = spOuter->AddInterpInfo(spInner, 1.0f);
    spInner->AddInterpInfo(new EnFloatInterpolator(3.0f), 1.0f);
    const u8 uLoop = spInner->AddInterpInfo(spOuter, 1.0f);
    const std::vector<u8> kFile = EnSaveObjects({spOuter});
    spInner->RemoveInterpInfo(uLoop);
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("blend-interpolator-loop", kFile);
    std::string kReason;
    EXPECT_NE(EnLoadError(kFile, &kReason), 0u);
    EXPECT_NE(kReason.find("lead back to itself"), std::string::npos) << kReason;

    // Without the loop the same two load and blend.
    const std::vector<u8> kSound = EnSaveObjects({spOuter});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kSound)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnBlendFloatInterpolator>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(spOuter));
    EXPECT_TRUE(EnDynamicCast<EnBlendFloatInterpolator>(pkLoaded->GetInterpolator(uInner)));
}
