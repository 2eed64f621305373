// Sequences driving controllers other than transforms: a float channel reaches an alpha controller on the object's
// material, a point3 channel the material colour controller of its controller ID, a colour channel a colour
// extra-data controller; each bound controller becomes manager controlled and ignores its own interpolator.
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnExtraDataControllers.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
using Key = EnAnimationKey;


EnEvaluator::IDTag TargetTag(const char* pcProperty, const char* pcType, const char* pcCtlrID)
{
    return EnEvaluator::IDTag(EnFixedString("Box"), EnFixedString(pcProperty), EnFixedString(pcType),
                              EnFixedString(pcCtlrID), EnFixedString());
}
} // namespace

TEST(EnSequenceControllerTargetsTest, FloatPointAndColourChannelsReachTheControllersTheyName)
{
    EnTestEngineScope kEngine;
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->SetName(EnFixedString("Body"));
    auto* pkBox = new EnNode;
    pkBox->SetName(EnFixedString("Box"));
    spRoot->AttachChild(pkBox);
    auto* pkMaterial = new EnMaterialProperty;
    pkBox->AddProperty(pkMaterial);
    EnPointer<EnAlphaController> spAlpha = new EnAlphaController;
    spAlpha->SetTarget(pkMaterial);
    spAlpha->SetInterpolator(new EnFloatInterpolator(0.9f));
    EnPointer<EnMaterialColorController> spAmbient = new EnMaterialColorController;
    spAmbient->SetTarget(pkMaterial); // AMB: not the one the channel names
    EnPointer<EnMaterialColorController> spDiffuse = new EnMaterialColorController;
    spDiffuse->SetTargetColor(EnMaterialColorController::DIFFUSE);
    spDiffuse->SetTarget(pkMaterial);
    auto* pkTint = new EnColorExtraData;
    pkBox->AddExtraData(EnFixedString("Tint"), pkTint);
    EnPointer<EnColorExtraDataController> spTint = new EnColorExtraDataController;
    spTint->SetExtraDataName(EnFixedString("Tint"));
    spTint->SetTarget(pkBox);

    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Fade"), 1.0f, EnSequenceData::CLAMP);
    auto* pdAlpha = new EnFloatData;
    auto* pkAlphaKeys = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pkAlphaKeys[0] = {0.0f, 1.0f};
    pkAlphaKeys[1] = {1.0f, 0.0f};
    pdAlpha->ReplaceKeys(pkAlphaKeys, 2, Key::LINEAR);
    auto* peAlpha = new EnFloatEvaluator(pdAlpha);
    peAlpha->SetIDTag(TargetTag("EnMaterialProperty", "EnAlphaController", nullptr));
    spData->AddEvaluator(peAlpha);
    auto* pdColor = new EnPosData;
    auto* pkColorKeys = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
    pkColorKeys[0] = {0.0f, {1.0f, 0.0f, 0.0f}};
    pkColorKeys[1] = {1.0f, {0.0f, 0.0f, 1.0f}};
    pdColor->ReplaceKeys(pkColorKeys, 2, Key::LINEAR);
    auto* peColor = new EnPoint3Evaluator(pdColor);
    peColor->SetIDTag(TargetTag("EnMaterialProperty", "EnMaterialColorController", "DIFF"));
    spData->AddEvaluator(peColor);
    auto* pdTint = new EnColorData;
    auto* pkTintKeys = static_cast<EnColorKey*>(Key::GetCell(Key::COLOR_KEY, Key::LINEAR).m_pfnNewArray(2));
    pkTintKeys[0].m_fTime = 0.0f, pkTintKeys[0].m_kColor = EnColorA(0.0f, 1.0f, 0.0f, 1.0f);
    pkTintKeys[1].m_fTime = 1.0f, pkTintKeys[1].m_kColor = EnColorA(0.0f, 0.0f, 1.0f, 0.0f);
    pdTint->ReplaceKeys(pkTintKeys, 2, Key::LINEAR);
    auto* peTint = new EnColorEvaluator(pdTint);
    peTint->SetIDTag(TargetTag(nullptr, "EnColorExtraDataController", "Tint"));
    spData->AddEvaluator(peTint);

    EnPointer<EnControllerManager> spManager = new EnControllerManager(spRoot, false);
    ASSERT_TRUE(spManager->AddSequenceData(spData));
    EnPointer<EnControllerSequence> sp = spManager->ActivateSequence(
        spData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY, EnControllerSequence::UNSET, false, false);
    ASSERT_NE(sp, nullptr);
    spManager->Update(0.0f);
    spManager->Update(0.5f);
    EXPECT_TRUE(spAlpha->IsManagerControlled());
    EXPECT_TRUE(spDiffuse->IsManagerControlled());
    EXPECT_FALSE(spAmbient->IsManagerControlled()) << "its controller ID is not the channel's";
    EXPECT_TRUE(spTint->IsManagerControlled());
    EXPECT_NEAR(pkMaterial->GetAlpha(), 0.5f, 1e-6f);
    EXPECT_NEAR(pkMaterial->GetDiffuseColor().m_fR, 0.5f, 1e-6f);
    EXPECT_NEAR(pkMaterial->GetDiffuseColor().m_fB, 0.5f, 1e-6f);
    EXPECT_EQ(pkMaterial->GetAmbientColor(), EnColor(0.5f, 0.5f, 0.5f)) << "untouched";
    EXPECT_NEAR(pkTint->GetValue().m_fG, 0.5f, 1e-6f);
    EXPECT_NEAR(pkTint->GetValue().m_fA, 0.5f, 1e-6f);

    // Its own interpolator no longer writes the alpha.
    spAlpha->Start(0.0f);
    spAlpha->Update(0.75f);
    EXPECT_NEAR(pkMaterial->GetAlpha(), 0.5f, 1e-6f);
    spManager->Update(1.0f);
    EXPECT_NEAR(pkMaterial->GetAlpha(), 0.0f, 1e-6f);
}
