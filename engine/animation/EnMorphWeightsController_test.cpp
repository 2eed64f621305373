// Morph weights controller tests: batches of pushed weights written at their last index in either direction, the
// base target's weight, names matched without case, meshes refused for a stream of another size, the update from
// the interpolators, pose objects and the stream record.
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnMorphWeightsController.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestMeshScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EnMorphWeightsControllerTest : public testing::Test
{
protected:
    // A mesh with a weights stream of the given size (all 0) and a morph modifier of three targets.
    static EnPointer<EnMesh> Mesh(u32 uWeights)
    {
        EnPointer<EnMesh> spMesh = new EnMesh;
        const std::vector<f32> kWeights(uWeights, 0.0f);
        spMesh->AddStream(EnFixedString("MORPHWEIGHTS"), 0,
                          EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, 1, false), uWeights, 0x05,
                          EnDataStream::USAGE_USER, kWeights.data(), true);
        spMesh->AddModifierAt(0, new EnMorphMeshModifier(3), false);
        return spMesh;
    }
    static std::vector<f32> Weights(EnMesh* pk)
    {
        EnDataStream* pkStream = pk->FindStreamBySemantic(EnFixedString("MORPHWEIGHTS"), 0)->GetDataStream();
        const auto* pf = static_cast<const f32*>(pkStream->Lock(EnDataStream::LOCK_READ));
        std::vector<f32> k(pf, pf + pkStream->GetCount());
        pkStream->Unlock(EnDataStream::LOCK_READ);
        return k;
    }
    static EnMorphMeshModifier* Modifier(EnMesh* pk)
    {
        return static_cast<EnMorphMeshModifier*>(pk->GetModifierByType(&EnClassRecords::EnMorphMeshModifier));
    }

    EnTestEngineScope m_kEngine;
    EnTestMeshScope m_kMesh;
};
} // namespace

TEST_F(EnMorphWeightsControllerTest, PushedWeightsAreWrittenAtTheLastIndexOfTheirBatchInEitherOrder)
{
    EnPointer<EnMesh> spMesh = Mesh(3);
    EnPointer<EnMorphWeightsController> sp = new EnMorphWeightsController(3);
    sp->SetTarget(spMesh);
    ASSERT_EQ(sp->GetTarget(), spMesh.Get());
    EXPECT_TRUE(sp->HasRequiredTargetType());
    Modifier(spMesh)->SetFlags(0);

    EXPECT_TRUE(sp->UpdateValue(1.0f, 0.25f, 0));
    EXPECT_TRUE(sp->UpdateValue(1.0f, 0.5f, 1));
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{0, 0, 0})) << "nothing before the batch's last push";
    EXPECT_FALSE(Modifier(spMesh)->GetFlags() & EnMorphMeshModifier::NEEDS_UPDATE);
    EXPECT_TRUE(sp->UpdateValue(1.0f, 0.75f, 2));
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(Modifier(spMesh)->GetFlags() & EnMorphMeshModifier::NEEDS_UPDATE);

    sp->UpdateValue(2.0f, 0.1f, 2);
    sp->UpdateValue(2.0f, 0.2f, 1);
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{0.25f, 0.5f, 0.75f}));
    sp->UpdateValue(2.0f, 0.3f, 0);
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{0.3f, 0.2f, 0.1f}));

    // With the base-target bit weight 0 is always 1.
    Modifier(spMesh)->SetFlags(EnMorphMeshModifier::RELATIVE_TARGETS);
    sp->UpdateValue(3.0f, 0.0f, 0);
    sp->UpdateValue(3.0f, 0.4f, 1);
    sp->UpdateValue(3.0f, 0.6f, 2);
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{1.0f, 0.4f, 0.6f}));
    EXPECT_TRUE(sp->UpdateValue(3.0f, 0.6f, 7)) << "an index past the targets writes nothing";
}

TEST_F(EnMorphWeightsControllerTest, NamesMatchWithoutCaseAndAMeshOfAnotherWeightCountIsRefused)
{
    EnPointer<EnMorphWeightsController> sp = new EnMorphWeightsController(3);
    sp->SetTargetName(0, EnFixedString("Base"));
    sp->SetTargetName(1, EnFixedString("Smile"));
    sp->SetTargetName(2, EnFixedString("Blink"));
    EXPECT_EQ(sp->GetInterpolatorIndex(EnFixedString("smile")), 1u);
    EXPECT_EQ(sp->GetInterpolatorIndex(EnFixedString("BLINK")), 2u);
    EXPECT_EQ(sp->GetInterpolatorIndex(EnFixedString("Blinks")), EnInterpController::INVALID_INDEX);
    EXPECT_EQ(sp->GetInterpolatorIndex(EnFixedString()), EnInterpController::INVALID_INDEX);
    EXPECT_STREQ(sp->GetInterpolatorID(1), "Smile");
    EXPECT_EQ(sp->GetInterpolatorID(5), nullptr);
    EXPECT_EQ(sp->GetInterpolatorCount(), 3u);

    EnPointer<EnMesh> spWrong = Mesh(2);
    sp->SetTarget(spWrong);
    EXPECT_EQ(sp->GetTarget(), nullptr) << "two weights for three targets";
    EnPointer<EnNode> spNode = new EnNode;
    sp->SetTarget(spNode);
    EXPECT_EQ(sp->GetTarget(), nullptr) << "not a mesh";
    EXPECT_FALSE(sp->HasRequiredTargetType());
}

TEST_F(EnMorphWeightsControllerTest, TheInterpolatorsWriteTheWeightsAndPoseObjectsReadThem)
{
    EnPointer<EnMesh> spMesh = Mesh(3);
    Modifier(spMesh)->SetFlags(0);
    EnPointer<EnMorphWeightsController> sp = new EnMorphWeightsController(3);
    sp->SetInterpolator(new EnFloatInterpolator(0.5f), 1);
    sp->SetInterpolator(new EnFloatInterpolator(0.75f), 2);
    sp->SetTarget(spMesh);
    sp->ResetTimeExtrema();
    sp->Start(0.0f);
    sp->Update(0.5f);
    EXPECT_EQ(Weights(spMesh), (std::vector<f32>{0.0f, 0.5f, 0.75f})) << "no interpolator leaves weight 0";
    EnPointer<EnInterpolator> spPose = sp->CreatePoseInterpolator(2);
    auto* pk = EnDynamicCast<EnFloatInterpolator>(spPose.Get());
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetPoseValue(), 0.75f);
    EXPECT_TRUE(sp->InterpolatorIsCorrectType(pk, 0));

    sp->SetManagerControlled(true);
    sp->SetInterpolator(new EnFloatInterpolator(0.1f), 1);
    sp->Update(1.0f);
    EXPECT_EQ(Weights(spMesh)[1], 0.5f) << "a sequence pushes instead";

    sp->SetTargetName(1, EnFixedString("Smile"));
    sp->SetTarget(nullptr);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnWriteFuzzSeed("morph-weights-controller", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnMorphWeightsController>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(sp));
    EXPECT_EQ(pkLoaded->GetTargetCount(), 3u);
    EXPECT_STREQ(pkLoaded->GetInterpolatorID(1), "Smile");
    EXPECT_EQ(pkLoaded->GetInterpolator(0), nullptr);
    EXPECT_TRUE(EnDynamicCast<EnFloatInterpolator>(pkLoaded->GetInterpolator(2)));
}
