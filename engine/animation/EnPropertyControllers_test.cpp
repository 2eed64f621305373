// Property controller tests: the flip index rule, clamped material colours, the light's two colour modes, texture
// transforms made with their defaults, controller IDs, the update flow from an interpolator, the typed bases' pose
// objects, older map indices and the flip controller without a target in a file.
#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
using Key = EnAnimationKey;

class EnPropertyControllerTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;

    // LINEAR point3 keys from a to b over one second.
    static EnPoint3Interpolator* Ramp(const EnPoint3& a, const EnPoint3& b)
    {
        auto* pd = new EnPosData;
        auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0] = {0.0f, a};
        pk[1] = {1.0f, b};
        pd->ReplaceKeys(pk, 2, Key::LINEAR);
        auto* pi = new EnPoint3Interpolator;
        pi->SetData(pd);
        return pi;
    }
};
} // namespace

TEST_F(EnPropertyControllerTest, AFlipValuePlusAHundredthTruncatesAndStaysWithinTheTextures)
{
    EnPointer<EnTexturingProperty> spProperty = new EnTexturingProperty;
    spProperty->SetMap(0, new EnTexturingProperty::Map(nullptr, 0));
    EnPointer<EnFlipController> sp = new EnFlipController;
    EnPointer<EnObject> aspTextures[5];
    for (EnPointer<EnObject>& spTexture : aspTextures) {
        spTexture = new EnNode;
        sp->AddTexture(spTexture);
    }
    sp->SetTarget(spProperty);
    EXPECT_TRUE(sp->IsRequiredTargetType(spProperty));
    EXPECT_FALSE(sp->IsRequiredTargetType(nullptr));
    const struct
    {
        f32 m_fValue;
        u32 m_uIndex;
    } CASES[] = {{2.995f, 3}, {2.98f, 2}, {0.0f, 0}, {9.0f, 4}, {-5.0f, 4}, {-1.01f, 4}, {1e30f, 4}};
    for (const auto& c : CASES) {
        EXPECT_TRUE(sp->UpdateValue(0.0f, c.m_fValue, 0));
        EXPECT_EQ(sp->GetCurrentIndex(), c.m_uIndex) << c.m_fValue;
        EXPECT_EQ(spProperty->GetMap(0)->GetTexture(), aspTextures[c.m_uIndex].Get()) << c.m_fValue;
        EXPECT_EQ(sp->GetTargetValue(), f32(c.m_uIndex));
    }
    // A shader map from 1024 upward; a map that does not exist is left alone.
    spProperty->SetShaderMap(1, new EnTexturingProperty::ShaderMap);
    sp->SetAffectedMap(1025);
    sp->UpdateValue(0.0f, 1.0f, 0);
    EXPECT_EQ(spProperty->GetShaderMap(1)->GetTexture(), aspTextures[1].Get());
    EXPECT_STREQ(sp->GetCtlrID(), "1025");
    sp->SetAffectedMap(7);
    EXPECT_TRUE(sp->UpdateValue(0.0f, 2.0f, 0));
    EXPECT_STREQ(sp->GetCtlrID(), "1025") << "the text is made once";
    EnPointer<EnFlipController> spOther = new EnFlipController;
    spOther->SetAffectedMap(3);
    EXPECT_STREQ(spOther->GetCtlrID(), "3");
    EXPECT_TRUE(spOther->UpdateValue(0.0f, 1.0f, 0)) << "no textures: nothing applied";

    EnPointer<EnBlendInterpolator> spBlend = sp->CreateBlendInterpolator(0, true, 0.0f, 2);
    ASSERT_TRUE(EnDynamicCast<EnBlendFloatInterpolator>(spBlend.Get()));
    EXPECT_TRUE(spBlend->GetOnlyUseHighestWeight());
}

TEST_F(EnPropertyControllerTest, MaterialColoursAreClampedAndLightColoursGoByTheirMode)
{
    EnPointer<EnMaterialProperty> spMaterial = new EnMaterialProperty;
    EnPointer<EnMaterialColorController> sp = new EnMaterialColorController;
    sp->SetTarget(spMaterial);
    const char* const IDS[] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};
    for (u16 u = 0; u < 4; ++u) {
        sp->SetTargetColor(u);
        EXPECT_STREQ(sp->GetCtlrID(), IDS[u]);
    }
    sp->SetTargetColor(EnMaterialColorController::DIFFUSE);
    const u32 uRevision = spMaterial->GetRevision();
    EXPECT_TRUE(sp->UpdateValue(0.0f, EnPoint3(1.5f, -0.2f, 0.5f), 0));
    EXPECT_EQ(spMaterial->GetDiffuseColor(), EnColor(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(spMaterial->GetRevision(), uRevision + 1);
    EXPECT_EQ(sp->GetTargetValue(), EnPoint3(1.0f, 0.0f, 0.5f));
    sp->SetTargetColor(5);
    EXPECT_EQ(sp->GetCtlrID(), nullptr);
    EXPECT_TRUE(sp->UpdateValue(0.0f, EnPoint3(0.2f, 0.2f, 0.2f), 0));
    EXPECT_EQ(spMaterial->GetRevision(), uRevision + 1) << "selectors 4 to 7 change nothing";
    EXPECT_EQ(sp->GetTargetValue(), EnPoint3(0.0f, 0.0f, 0.0f));

    EnPointer<EnPointLight> spLight = new EnPointLight;
    spLight->SetAmbientColor(EnColor(0.3f, 0.3f, 0.3f));
    EnPointer<EnLightColorController> spColor = new EnLightColorController;
    spColor->SetTarget(spLight);
    EXPECT_STREQ(spColor->GetCtlrID(), "Diffuse");
    const u32 uLight = spLight->GetRevision();
    spColor->UpdateValue(0.0f, EnPoint3(0.25f, 2.0f, 0.5f), 0);
    EXPECT_EQ(spLight->GetAmbientColor(), EnColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(spLight->GetDiffuseColor(), EnColor(0.25f, 1.0f, 0.5f));
    EXPECT_EQ(spLight->GetSpecularColor(), EnColor(0.25f, 1.0f, 0.5f));
    EXPECT_EQ(spLight->GetRevision(), uLight + 3);
    spColor->SetTargetColor(1);
    EXPECT_STREQ(spColor->GetCtlrID(), "Ambient");
    spColor->UpdateValue(0.0f, EnPoint3(0.5f, 0.5f, 0.5f), 0);
    EXPECT_EQ(spLight->GetAmbientColor(), EnColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(spLight->GetDiffuseColor(), EnColor(0.0f, 0.0f, 0.0f));

    EnPointer<EnLightDimmerController> spDimmer = new EnLightDimmerController;
    EXPECT_FALSE(spDimmer->IsRequiredTargetType(spMaterial));
    spDimmer->SetTarget(spMaterial);
    EXPECT_TRUE(spDimmer->UpdateValue(0.0f, 0.5f, 0)) << "a target of another class is not written";
    spDimmer->SetTarget(spLight);
    spDimmer->UpdateValue(0.0f, 0.25f, 0);
    EXPECT_EQ(spLight->GetDimmer(), 0.25f);

    EnPointer<EnNode> spNode = new EnNode;
    EnPointer<EnVisController> spVis = new EnVisController;
    spVis->SetTarget(spNode);
    spVis->UpdateValue(0.0f, false, 0);
    EXPECT_TRUE(spNode->GetAppCulled());
    EXPECT_FALSE(spVis->GetTargetValue());
    spVis->UpdateValue(0.0f, true, 0);
    EXPECT_FALSE(spNode->GetAppCulled());
}

TEST_F(EnPropertyControllerTest, ATextureTransformIsMadeWithItsDefaultsAndIdsNameMapAndOperation)
{
    EnPointer<EnTexturingProperty> spProperty = new EnTexturingProperty;
    spProperty->SetMap(0, new EnTexturingProperty::Map(nullptr, 0));
    EnPointer<EnTextureTransformController> spU = new EnTextureTransformController;
    EnPointer<EnTextureTransformController> spV = new EnTextureTransformController;
    spV->SetOperation(EnTextureTransformController::TT_SCALE_V);
    EXPECT_STREQ(spU->GetCtlrID(), "0-0-TT_TRANSLATE_U");
    EXPECT_STREQ(spV->GetCtlrID(), "0-0-TT_SCALE_V");
    EnPointer<EnTextureTransformController> spRotate = new EnTextureTransformController;
    spRotate->SetMap(false, 2);
    spRotate->SetOperation(EnTextureTransformController::TT_ROTATE);
    EXPECT_STREQ(spRotate->GetCtlrID(), "0-2-TT_ROTATE");
    spRotate->SetOperation(9);
    EnPointer<EnTextureTransformController> spNone = new EnTextureTransformController;
    spNone->SetOperation(9);
    EXPECT_EQ(spNone->GetCtlrID(), nullptr);

    spU->SetTarget(spProperty);
    EXPECT_EQ(spU->GetTargetValue(), 0.0f) << "no transform yet";
    ASSERT_EQ(spProperty->GetMap(0)->m_pkTransform, nullptr);
    EXPECT_TRUE(spU->UpdateValue(0.0f, 0.5f, 0));
    const EnTexturingProperty::TextureTransform* pk = spProperty->GetMap(0)->m_pkTransform;
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_afTranslate[0], 0.5f);
    EXPECT_EQ(pk->m_afTranslate[1], 0.0f);
    EXPECT_EQ(pk->m_fRotate, 0.0f);
    EXPECT_EQ(pk->m_afScale[0], 1.0f);
    EXPECT_EQ(pk->m_afScale[1], 1.0f);
    EXPECT_EQ(pk->m_afCenter[0], 0.5f);
    EXPECT_EQ(pk->m_uMethod, 2u);
    spV->SetTarget(spProperty);
    spV->UpdateValue(0.0f, 3.0f, 0);
    EXPECT_EQ(pk->m_afScale[0], 1.0f);
    EXPECT_EQ(pk->m_afScale[1], 3.0f);
    EXPECT_EQ(spV->GetTargetValue(), 3.0f);
    // A map that does not exist is a no-op that answers true.
    spRotate->SetTarget(spProperty);
    EXPECT_TRUE(spRotate->UpdateValue(0.0f, 1.0f, 0));

    // Before 20.2.0.5 a map index above 5 is raised by 2.
    const struct
    {
        u32 m_uVersion, m_uStored, m_uLoaded;
    } CASES[] = {{0x14020004, 6, 8}, {0x14020004, 5, 5}, {0x14020005, 6, 6}};
    for (const auto& c : CASES) {
        EnEsfBuilder kBody;
        kBody.U32(0xFFFFFFFF).U16(0x0048).F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(0xFFFFFFFF);
        kBody.U32(0xFFFFFFFF).U8(0).U32(c.m_uStored).U32(EnTextureTransformController::TT_ROTATE);
        const std::vector<u8> kFile = EnEsfBuilder::File(c.m_uVersion, {{"EnTextureTransformController", kBody.m_kBytes}});
        if (c.m_uVersion == 0x14020004 && c.m_uStored == 6)
            EnWriteFuzzSeed("texture-transform-controller-20.2.0.4", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkLoaded = EnDynamicCast<EnTextureTransformController>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLoaded);
        EXPECT_EQ(pkLoaded->GetMapIndex(), c.m_uLoaded) << std::hex << c.m_uVersion;
        EXPECT_EQ(pkLoaded->GetOperation(), u32(EnTextureTransformController::TT_ROTATE));
    }
}

TEST_F(EnPropertyControllerTest, AnInterpolatorDrivesTheTargetUnlessASequenceControlsTheController)
{
    EnPointer<EnMaterialProperty> spMaterial = new EnMaterialProperty;
    EnPointer<EnMaterialColorController> sp = new EnMaterialColorController;
    sp->SetTargetColor(EnMaterialColorController::DIFFUSE);
    sp->SetTarget(spMaterial);
    sp->SetInterpolator(Ramp(EnPoint3(1, 0, 0), EnPoint3(0, 0, 1)));
    sp->ResetTimeExtrema();
    EXPECT_EQ(sp->GetHiKeyTime(), 1.0f);
    sp->Start(0.0f);
    sp->Update(0.5f);
    EXPECT_EQ(spMaterial->GetDiffuseColor(), EnColor(0.5f, 0.0f, 0.5f));
    sp->SetManagerControlled(true);
    sp->Update(0.75f);
    EXPECT_EQ(spMaterial->GetDiffuseColor(), EnColor(0.5f, 0.0f, 0.5f)) << "a sequence pushes its values instead";
    sp->UpdateValue(0.0f, EnPoint3(0.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(spMaterial->GetDiffuseColor(), EnColor(0.0f, 1.0f, 0.0f));

    EnPointer<EnAlphaController> spAlpha = new EnAlphaController;
    spAlpha->SetTarget(spMaterial);
    spAlpha->ResetTimeExtrema();
    EXPECT_EQ(spAlpha->GetLoKeyTime(), 0.0f) << "no interpolator";
    EXPECT_EQ(spAlpha->GetHiKeyTime(), 0.0f);
    EXPECT_EQ(spAlpha->GetInterpolatorIndex(EnFixedString("anything")), 0u);
    EXPECT_EQ(spAlpha->GetInterpolatorIndex(EnFixedString()), 0u);
    spAlpha->SetInterpolator(new EnFloatInterpolator(0.5f));
    spAlpha->Start(0.0f);
    spAlpha->Update(0.25f);
    EXPECT_EQ(spMaterial->GetAlpha(), 0.5f);
}

TEST_F(EnPropertyControllerTest, TheTypedBasesMakePoseObjectsFromTheTargetsValue)
{
    EnPointer<EnMaterialProperty> spMaterial = new EnMaterialProperty;
    spMaterial->SetAlpha(0.25f);
    EnPointer<EnAlphaController> spAlpha = new EnAlphaController;
    spAlpha->SetTarget(spMaterial);
    EnPointer<EnEvaluator> spEval = spAlpha->CreatePoseEvaluator(0);
    auto* pkConst = EnDynamicCast<EnConstFloatEvaluator>(spEval.Get());
    ASSERT_TRUE(pkConst);
    EXPECT_EQ(pkConst->GetValue(), 0.25f);
    EnPointer<EnInterpolator> spPose = spAlpha->CreatePoseInterpolator(0);
    auto* pkFloat = EnDynamicCast<EnFloatInterpolator>(spPose.Get());
    ASSERT_TRUE(pkFloat);
    EXPECT_EQ(pkFloat->GetPoseValue(), 0.25f);
    spMaterial->SetAlpha(0.75f);
    spAlpha->SynchronizePoseInterpolator(pkFloat, 0);
    EXPECT_EQ(pkFloat->GetPoseValue(), 0.75f);
    EnPointer<EnPoint3Interpolator> spWrong = new EnPoint3Interpolator(EnPoint3(1, 2, 3));
    spAlpha->SynchronizePoseInterpolator(spWrong, 0);
    EXPECT_EQ(spWrong->GetPoseValue(), EnPoint3(1, 2, 3)) << "an interpolator of another type is left alone";
    spAlpha->SynchronizePoseInterpolator(nullptr, 0);
    EXPECT_TRUE(spAlpha->InterpolatorIsCorrectType(pkFloat, 0));
    EXPECT_FALSE(spAlpha->InterpolatorIsCorrectType(spWrong, 0));
    EnPointer<EnBlendInterpolator> spBlend = spAlpha->CreateBlendInterpolator(0, true, 0.0f, 2);
    EXPECT_TRUE(EnDynamicCast<EnBlendFloatInterpolator>(spBlend.Get()));
    EXPECT_FALSE(spBlend->GetOnlyUseHighestWeight());

    EnPointer<EnNode> spNode = new EnNode;
    spNode->SetAppCulled(true);
    EnPointer<EnVisController> spVis = new EnVisController;
    spVis->SetTarget(spNode);
    EnPointer<EnEvaluator> spVisEval = spVis->CreatePoseEvaluator(0);
    auto* pkBool = EnDynamicCast<EnConstBoolEvaluator>(spVisEval.Get());
    ASSERT_TRUE(pkBool);
    EXPECT_EQ(pkBool->GetValue(), 0.0f) << "culled is invisible";
    EXPECT_TRUE(EnDynamicCast<EnBlendBoolInterpolator>(EnPointer<EnBlendInterpolator>(
                                                            spVis->CreateBlendInterpolator(0, false, 0.0f, 2))
                                                            .Get()));

    EnPointer<EnMaterialColorController> spColor = new EnMaterialColorController;
    spColor->SetTarget(spMaterial);
    EnPointer<EnInterpolator> spColorPose = spColor->CreatePoseInterpolator(0);
    auto* pkPoint = EnDynamicCast<EnPoint3Interpolator>(spColorPose.Get());
    ASSERT_TRUE(pkPoint);
    EXPECT_EQ(pkPoint->GetPoseValue(), EnPoint3(0.5f, 0.5f, 0.5f)) << "the default ambient colour";
}

// Links resolve by position: a flip controller without a target still consumes its texture links (mend).
TEST_F(EnPropertyControllerTest, AFlipControllerWithoutATargetLeavesTheNextObjectsLinksInPlace)
{
    EnPointer<EnFlipController> spFlip = new EnFlipController;
    spFlip->AddTexture(new EnNode);
    spFlip->AddTexture(new EnNode);
    EnPointer<EnMaterialProperty> spMaterial = new EnMaterialProperty;
    EnPointer<EnAlphaController> spAlpha = new EnAlphaController;
    spAlpha->SetTarget(spMaterial);
    spAlpha->SetInterpolator(new EnFloatInterpolator(0.5f));
    const std::vector<u8> kFile = EnSaveObjects({spFlip, spAlpha, spMaterial});
    EnWriteFuzzSeed("flip-controller-without-target", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkFlip = EnDynamicCast<EnFlipController>(kStream.GetObjectAt(0));
    auto* pkAlpha = EnDynamicCast<EnAlphaController>(kStream.GetObjectAt(1));
    auto* pkMaterial = EnDynamicCast<EnMaterialProperty>(kStream.GetObjectAt(2));
    ASSERT_TRUE(pkFlip && pkAlpha && pkMaterial);
    EXPECT_EQ(pkFlip->GetTarget(), nullptr);
    EXPECT_EQ(pkFlip->GetTextureCount(), 0u) << "the textures are dropped without a target";
    EXPECT_EQ(pkAlpha->GetTarget(), pkMaterial);
    ASSERT_TRUE(EnDynamicCast<EnFloatInterpolator>(pkAlpha->GetInterpolator()));
    EXPECT_TRUE(pkAlpha->IsEqual(spAlpha));

    // With a target the links are kept (objects that are no textures are dropped to null).
    EnPointer<EnTexturingProperty> spProperty = new EnTexturingProperty;
    spFlip->SetTarget(spProperty);
    spFlip->SetAffectedMap(2);
    const std::vector<u8> kSecond = EnSaveObjects({spFlip, spProperty});
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, kSecond)) << kAgain.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnFlipController>(kAgain.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetTextureCount(), 2u);
    EXPECT_EQ(pkLoaded->GetAffectedMap(), 2u);
    EXPECT_TRUE(pkLoaded->IsEqual(spFlip));

    // A texture count past the bytes left fails the load.
    std::vector<u8> kDamaged = kFile;
    EnBytes kCount; // the interpolator link (none), the map index, the count
    kCount.Put(u32(0xFFFFFFFF)).Put(u32(0)).Put(u32(2));
    auto it = std::search(kDamaged.begin(), kDamaged.end(), kCount.m_k.begin(), kCount.m_k.end());
    ASSERT_NE(it, kDamaged.end());
    const u32 uHuge = 0xFFFF;
    std::memcpy(&*(it + 8), &uHuge, 4);
    EXPECT_NE(EnLoadError(kDamaged), 0u);
}
