// ZrFadeComponent tests: a fade-out's alpha, its last step and the hiding after it, a fade-in mirrored in the middle
// of a fade-out, the fading answers, the blending switched on for the fade only, and the warnings of collection.
#include "screens/club/ZrFadeComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class FadeComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrFadeComponent::CreateStatic();
        ASSERT_NE(ZrFadeComponent::GetVisibilityContext(), 0u);
        m_kModel = new ZrModel();
        ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor());
        ASSERT_TRUE(m_kModel->StreamInit(descriptor.Get(), nullptr));
        // An opaque mesh and one that blends already.
        for (u32 i = 0; i < 2; ++i) {
            EnMesh* engine = new EnMesh;
            engine->SetName(i == 0 ? "Wall" : "Window");
            m_aMeshes[i] = new ZrMesh(engine, false, false);
            ZrMaterial* material = m_aMeshes[i]->GetMaterial();
            material->SetAlpha(i == 0 ? 0.8f : 0.5f);
            material->SetAlphaBlendingEnabled(i == 1);
            ASSERT_TRUE(m_kModel->AttachMesh(m_aMeshes[i].Get(), nullptr, false));
        }
        m_kEntity = new ZrEntity();
        ASSERT_TRUE(m_kEntity->SetSceneObject(m_kModel.Get()));
        m_kFade = new ZrFadeComponent();
        ASSERT_TRUE(m_kEntity->AttachComponent(m_kFade.Get()));
        ASSERT_EQ(m_kFade->GetCollectedCount(), 2u);
    }
    void TearDown() override { m_kEntity->DetachAllComponents(false); }
    f32 Alpha(u32 i) const { return m_aMeshes[i]->GetMaterial()->GetAlpha(); }
    bool HiddenInContext(u32 i) const
    {
        const u8 visible = ZrSceneGraphNode::VisibilityFromFlags(m_aMeshes[i]->GetEngineObject()->GetFlags());
        return (visible & ZrFadeComponent::GetVisibilityContext()) == 0;
    }

    ZrRefPtr<ZrModel> m_kModel;
    ZrRefPtr<ZrMesh> m_aMeshes[2];
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<ZrFadeComponent> m_kFade;
};

constexpr f32 FADE_TOLERANCE = 1e-5f;
} // namespace

TEST_F(FadeComponentTest, AFadeOutHalvesTheAlphaHalfwayReachesZeroAtItsEndAndHidesAtTheNextUpdate)
{
    m_kFade->FadeOut(2.0f);
    EXPECT_TRUE(m_kFade->IsFading());
    m_kFade->Step(10.0f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::FADEOUT));
    // The opaque mesh blends while it fades.
    EXPECT_TRUE(m_aMeshes[0]->GetMaterial()->IsAlphaBlendingEnabled());
    m_kFade->Step(11.0f);
    EXPECT_NEAR(Alpha(0), 0.4f, FADE_TOLERANCE);
    EXPECT_NEAR(Alpha(1), 0.25f, FADE_TOLERANCE);
    m_kFade->Step(12.0f);
    EXPECT_NEAR(Alpha(0), 0.0f, FADE_TOLERANCE);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::FADEOUT));
    EXPECT_TRUE(m_kFade->IsVisible());
    EXPECT_FALSE(HiddenInContext(0));
    m_kFade->Step(12.04f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::HIDDEN));
    EXPECT_FALSE(m_kFade->IsVisible());
    EXPECT_TRUE(HiddenInContext(0));
    EXPECT_TRUE(HiddenInContext(1));
    EXPECT_EQ(Alpha(1), 0.0f);
    // A fade-out request while hidden is dropped.
    m_kFade->FadeOut(1.0f);
    EXPECT_FALSE(m_kFade->IsFading());
    m_kFade->Step(13.0f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::HIDDEN));
}

TEST_F(FadeComponentTest, AFadeInDuringAFadeOutMirrorsTheWindowAndGoesOnFromTheOpacityReached)
{
    m_kFade->FadeOut(2.0f);
    m_kFade->Step(10.0f);
    m_kFade->Step(11.5f);
    EXPECT_NEAR(Alpha(0), 0.25f * 0.8f, FADE_TOLERANCE);
    m_kFade->FadeIn(2.0f);
    m_kFade->Step(11.5f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::FADEIN));
    EXPECT_NEAR(m_kFade->GetStart(), 11.0f, FADE_TOLERANCE);
    EXPECT_NEAR(m_kFade->GetEnd(), 13.0f, FADE_TOLERANCE);
    m_kFade->Step(11.5f);
    EXPECT_NEAR(Alpha(0), 0.25f * 0.8f, FADE_TOLERANCE);
    m_kFade->Step(12.0f);
    EXPECT_NEAR(Alpha(0), 0.5f * 0.8f, FADE_TOLERANCE);
    // Done: the base alpha back and the opaque mesh no longer blending; the blending one keeps blending.
    m_kFade->Step(13.5f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::VISIBLE));
    EXPECT_NEAR(Alpha(0), 0.8f, FADE_TOLERANCE);
    EXPECT_FALSE(m_aMeshes[0]->GetMaterial()->IsAlphaBlendingEnabled());
    EXPECT_TRUE(m_aMeshes[1]->GetMaterial()->IsAlphaBlendingEnabled());
}

TEST_F(FadeComponentTest, AHiddenModelFadesBackInAndShowsItsMeshesAgain)
{
    m_kFade->FadeOut(1.0f);
    m_kFade->Step(0.0f);
    m_kFade->Step(1.5f);
    ASSERT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::HIDDEN));
    // A fade-in request while visible is dropped; while hidden it starts.
    m_kFade->FadeIn(1.0f);
    EXPECT_TRUE(m_kFade->IsFading());
    m_kFade->Step(2.0f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::FADEIN));
    EXPECT_FALSE(HiddenInContext(0));
    m_kFade->Step(2.25f);
    EXPECT_NEAR(Alpha(1), 0.125f, FADE_TOLERANCE);
    m_kFade->Step(3.5f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::VISIBLE));
    m_kFade->FadeIn(1.0f);
    EXPECT_FALSE(m_kFade->IsFading());
    m_kFade->Step(4.0f);
    EXPECT_EQ(m_kFade->GetState(), u32(ZrFadeComponent::VISIBLE));
}

TEST_F(FadeComponentTest, BlendingAndApplyModesItCannotFadeAreReportedAndStillCollected)
{
    ZrMaterial* material = m_aMeshes[1]->GetMaterial();
    material->SetSrcBlendFunc(ZrMaterial::BLEND_ONE);
    material->SetTextureApplyMode(ZrMaterial::APPLY_REPLACE);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_kFade->OnSceneObjectChanged(m_kModel.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "uses an unsupported blending mode"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "uses an unsupported texture apply mode"), 1u);
    EXPECT_EQ(m_kFade->GetCollectedCount(), 2u);
    // Without a model there is nothing to fade.
    ASSERT_TRUE(m_kFade->OnSceneObjectChanged(nullptr));
    EXPECT_EQ(m_kFade->GetCollectedCount(), 0u);
}

TEST(FadeContextTest, TheFadeAndBuildingContextsAreInTheInterfaceMask)
{
    ZrFadeComponent::CreateStatic();
    const u8 context = ZrFadeComponent::GetVisibilityContext();
    ASSERT_NE(context, 0u);
    EXPECT_EQ(ZrNodeVisibility::GetInterfaceMask() & context, context);
    EXPECT_EQ(ZrNodeVisibility::GetCameraMask() & context, context);
    // Once per process.
    ZrFadeComponent::CreateStatic();
    EXPECT_EQ(ZrFadeComponent::GetVisibilityContext(), context);
}
