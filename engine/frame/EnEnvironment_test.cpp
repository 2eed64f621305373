// EnEnvironment and EnSkyRenderView tests: the members and where they hang, the sky click and its callback (fog
// colour from the atmosphere in the camera's heading, the clear colour), the sky view's camera from the origin, and
// a frame that draws the dome through the sky view only.
#include "engine/frame/EnEnvironment.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnSkyDome.h"
#include "engine/frame/EnSkyRenderView.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using R = EnRecordingRenderer;

// A camera looking along (cos p cos h, cos p sin h, sin p): heading h and pitch p in degrees.
EnMatrix3 Look(f32 fHeading, f32 fPitch)
{
    const f32 h = fHeading * EnAtmosphere::PI / 180.0f, p = fPitch * EnAtmosphere::PI / 180.0f;
    const EnPoint3 kLook(std::cos(p) * std::cos(h), std::cos(p) * std::sin(h), std::sin(p));
    const EnPoint3 kRight(std::sin(h), -std::cos(h), 0.0f);
    const EnPoint3 kUp(-std::sin(p) * std::cos(h), -std::sin(p) * std::sin(h), std::cos(p));
    EnMatrix3 k;
    k.FromColumns(kLook, kUp, kRight);
    return k;
}

// The base culling against the camera's frustum; visible objects enter the view's list.
class FrustumCuller : public EnCullingProcess
{
public:
    FrustumCuller() : EnCullingProcess(nullptr) {}
    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override
    {
        DoCulling(pkCamera, pkScene, pkVisible);
    }
    void PreProcess() override {}
    void PostProcess() override {}
};

class EnEnvironmentTest : public testing::Test
{
protected:
    EnEnvironmentTest()
    {
        m_spEnvironment->CreateAtmosphere();
        m_spEnvironment->SetSky(m_spDome);
        m_spEnvironment->CreateDefaultFogProperty();
        m_spSun->SetRotate(Look(180.0f, -20.0f));
        m_spEnvironment->SetSunLight(m_spSun);
        m_spCamera->SetRotate(Look(0.0f, 30.0f));
        m_spCamera->SetTranslate(EnPoint3(5.0f, -7.0f, 3.0f));
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f, false));
        Pass(m_spEnvironment);
        Pass(m_spCamera);
    }
    void Pass(EnAVObject* pk) { pk->UpdateWithProcess(m_kProcess); }
    u32 Count(R::ECall eCall) const
    {
        u32 n = 0;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            n += m_spRenderer->GetRecord(i).m_eCall == eCall;
        return n;
    }

    EnTestMaterialScope m_kScope;
    EnPointer<R> m_spRenderer{new R(64, 32)};
    EnUpdateProcess m_kProcess;
    EnPointer<EnEnvironment> m_spEnvironment{new EnEnvironment};
    EnPointer<EnSkyDome> m_spDome{new EnSkyDome};
    EnPointer<EnDirectionalLight> m_spSun{new EnDirectionalLight};
    EnPointer<EnCamera> m_spCamera{new EnCamera};
};
} // namespace

TEST_F(EnEnvironmentTest, MembersHangWhereTheyAreUpdatedOrDrawn)
{
    EnEnvironment* pk = m_spEnvironment;
    EXPECT_TRUE(pk->GetAppCulled());
    EXPECT_TRUE(pk->GetFogFromAtmosphere());
    EXPECT_TRUE(pk->GetClearWithFog());
    ASSERT_NE(pk->GetInnerNode(), nullptr);
    EXPECT_EQ(pk->GetAt(0), pk->GetInnerNode());
    EXPECT_EQ(pk->GetAtmosphere()->GetParent(), pk);
    EXPECT_EQ(m_spDome->GetParent(), pk->GetInnerNode());
    EXPECT_EQ(m_spSun->GetParent(), pk->GetInnerNode());
    EXPECT_EQ(m_spDome->GetSunLight(), m_spSun.Get());
    EnFogProperty* pkFog = pk->GetFogProperty();
    ASSERT_NE(pkFog, nullptr);
    EXPECT_EQ(pk->GetProperty(EnProperty::FOG), pkFog);
    EXPECT_FALSE(pkFog->GetFog());
    EXPECT_EQ(pkFog->GetDepth(), 1.0f);
    // A new fog property replaces the node's.
    EnPointer<EnFogProperty> spOther(new EnFogProperty);
    pk->SetFogProperty(spOther);
    EXPECT_EQ(pk->GetFogProperty(), spOther.Get());
    EXPECT_EQ(pk->GetProperty(EnProperty::FOG), spOther.Get());
    u32 uFogs = 0;
    for (auto* pkPos = pk->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        uFogs += pkPos->m_pkElement->Type() == EnProperty::FOG;
    EXPECT_EQ(uFogs, 1u);
}

TEST_F(EnEnvironmentTest, TheCallbackColoursTheFogAtTheHorizonInTheCameraHeading)
{
    EnPointer<EnViewRenderClick> spClick(m_spEnvironment->CreateSkyRenderClick(m_spCamera));
    EXPECT_EQ(spClick->GetClearMode(), u32(EnRenderer::CLEAR_ALL));
    EXPECT_FALSE(spClick->GetUseRendererBackgroundColor());
    ASSERT_EQ(spClick->GetViews().GetCount(), 1u);
    auto* pkView = static_cast<EnSkyRenderView*>(spClick->GetViews().GetHeadPos()->m_pkElement);
    EXPECT_EQ(pkView->GetRTTI(), &EnClassRecords::EnSkyRenderView);
    EXPECT_TRUE(pkView->HasScene(m_spEnvironment->GetInnerNode()));
    EXPECT_TRUE(pkView->UsesCameraViewport());

    EXPECT_TRUE(EnEnvironment::SkyCallback(spClick, pkView));
    EnColor kExpected;
    m_spEnvironment->GetAtmosphere()->ComputeColor(kExpected, EnPoint3(1.0f, 0.0f, 0.0f),
                                                   m_spSun->GetRotate() * EnPoint3(1.0f, 0.0f, 0.0f), false);
    const EnColor kFog = m_spEnvironment->GetFogProperty()->GetFogColor();
    EXPECT_NEAR(kFog.m_fR, kExpected.m_fR, 1e-6f);
    EXPECT_NEAR(kFog.m_fG, kExpected.m_fG, 1e-6f);
    EXPECT_NEAR(kFog.m_fB, kExpected.m_fB, 1e-6f);
    EXPECT_GT(kFog.m_fB, 0.0f);
    EXPECT_EQ(spClick->GetBackgroundColor(), EnColorA(kFog.m_fR, kFog.m_fG, kFog.m_fB, 1.0f));
    EXPECT_FALSE(spClick->GetUseRendererBackgroundColor());

    // Only the heading counts: other pitches give the same colour; another heading another one.
    for (f32 fPitch : {-45.0f, 0.0f, 60.0f}) {
        m_spCamera->SetRotate(Look(0.0f, fPitch));
        EnEnvironment::SkyCallback(spClick, pkView);
        EXPECT_EQ(m_spEnvironment->GetFogProperty()->GetFogColor(), kFog) << fPitch;
    }
    m_spCamera->SetRotate(Look(180.0f, 10.0f));
    EnEnvironment::SkyCallback(spClick, pkView);
    EXPECT_NE(m_spEnvironment->GetFogProperty()->GetFogColor(), kFog);
    // Straight up the heading is all but gone (the rotation's float cosine is not quite 0): the colour stays finite.
    m_spCamera->SetRotate(Look(0.0f, 90.0f));
    EnEnvironment::SkyCallback(spClick, pkView);
    const EnColor kAfter = m_spEnvironment->GetFogProperty()->GetFogColor();
    EXPECT_TRUE(std::isfinite(kAfter.m_fR) && std::isfinite(kAfter.m_fG) && std::isfinite(kAfter.m_fB));
}

TEST_F(EnEnvironmentTest, WithBothFlagsOffTheClickOnlyClearsWithTheRendererColour)
{
    EnPointer<EnViewRenderClick> spClick(m_spEnvironment->CreateSkyRenderClick(m_spCamera));
    m_spEnvironment->SetFogFromAtmosphere(false);
    m_spEnvironment->SetClearWithFog(false);
    m_spEnvironment->GetFogProperty()->SetFogColor(EnColor(0.25f, 0.5f, 0.75f));
    const EnColorA kBackground = spClick->GetBackgroundColor();
    EXPECT_TRUE(EnEnvironment::SkyCallback(spClick, spClick->GetViews().GetHeadPos()->m_pkElement));
    EXPECT_EQ(m_spEnvironment->GetFogProperty()->GetFogColor(), EnColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(spClick->GetBackgroundColor(), kBackground);
    EXPECT_TRUE(spClick->GetUseRendererBackgroundColor());
}

TEST_F(EnEnvironmentTest, TheSkyViewSetsTheCameraAtTheOriginAndRestoresIt)
{
    EnPointer<EnSkyRenderView> spView(new EnSkyRenderView(m_spEnvironment, m_spCamera, nullptr, false));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    const EnPoint3 kBefore = m_spCamera->GetWorldTranslate();
    ASSERT_EQ(kBefore, EnPoint3(5.0f, -7.0f, 3.0f));
    const EnRectF kPort{0.0f, 1.0f, 1.0f, 0.0f};
    spView->SetCameraData(&kPort);
    EXPECT_EQ(m_spCamera->GetWorldTranslate(), kBefore);
    EnPoint3 kLocation, kDirection, kUp, kRight;
    EnFrustum kFrustum;
    EnRectF kViewport;
    m_spRenderer->GetCameraData(kLocation, kDirection, kUp, kRight, kFrustum, kViewport);
    EXPECT_EQ(kLocation, EnPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kDirection, m_spCamera->GetWorldDirection());
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    m_spRenderer->EndFrame();
}

TEST_F(EnEnvironmentTest, AFrameDrawsTheDomeOnceThroughTheSkyViewBeforeTheScene)
{
    // The scene: the environment and one object under a root its camera culls.
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->AttachChild(m_spEnvironment);
    EnPointer<EnMesh> spObject(new EnMesh);
    spObject->SetModelBound(EnBound(EnPoint3(0, 0, 0), 1.0f));
    // In front of the camera, so that the scene's culling keeps it.
    spObject->SetTranslate(m_spCamera->GetWorldTranslate() + m_spCamera->GetWorldDirection() * 10.0f);
    spRoot->AttachChild(spObject);
    Pass(spRoot);
    EnMesh* pkDome = m_spDome->GetMesh();
    ASSERT_NE(pkDome, nullptr);

    EnPointer<FrustumCuller> spCuller(new FrustumCuller);
    EnPointer<En3DRenderView> spSceneView(new En3DRenderView(m_spCamera, spCuller));
    spSceneView->AppendScene(spRoot);
    const std::vector<EnRenderObject*>& kScene = spSceneView->GetPVGeometry(0xFFFFFFFFu);
    EXPECT_EQ(std::count(kScene.begin(), kScene.end(), pkDome), 0);
    EXPECT_EQ(std::count(kScene.begin(), kScene.end(), spObject.Get()), 1);

    EnPointer<EnViewRenderClick> spSky(m_spEnvironment->CreateSkyRenderClick(m_spCamera));
    EnPointer<EnViewRenderClick> spSceneClick(new EnViewRenderClick);
    spSceneClick->AppendView(spSceneView);
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(spSky);
    spStep->GetRenderClicks().AddTail(spSceneClick);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    spFrame->Draw();

    u32 uDome = 0, uFirstDome = 0xFFFFFFFFu, uLastScene = 0;
    for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i) {
        const R::Record& k = m_spRenderer->GetRecord(i);
        if (k.m_eCall != R::CALL_RENDER_IMMEDIATE && k.m_eCall != R::CALL_RENDER_MESH)
            continue;
        if (k.m_pkObject == pkDome) {
            ++uDome;
            uFirstDome = std::min(uFirstDome, i);
        } else if (k.m_pkObject == spObject.Get()) {
            uLastScene = i;
        }
    }
    EXPECT_EQ(uDome, 1u);
    EXPECT_LT(uFirstDome, uLastScene);
    EXPECT_GE(Count(R::CALL_SET_CAMERA), 2u);
}
