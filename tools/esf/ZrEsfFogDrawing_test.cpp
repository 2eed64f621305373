// ZrEsfFogDrawing tests: the lounge's building model, loaded from its generated active scene file and drawn with the
// standard material's shaders on the OpenGL device (offscreen) from far north of its front through a long lens, once
// without fog and once with the fog property of a fog controller at depth 0.25 (camera near 1, far 1001: fog from 751
// to 1001): the front wall, 876 units away, is its fog-free colour blended half way toward the fog colour by the linear
// fog formula f = (end - z) / (end - start).
#include "app/ZrCamera.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnUpdateProcess.h"
#include "render/ZrCullingProcess.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/EnOffscreenRenderer.h"
#include "tools/esf/ZrEsfArtFixture.h"
#include "world/ZrFogController.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr u32 SHOT_WIDTH = 640;
constexpr u32 SHOT_HEIGHT = 480;
constexpr f32 NEAR_PLANE = 1.0f;
constexpr f32 FAR_PLANE = 1001.0f;

class FogDrawingTest : public ZrEsfArtFixture
{
protected:
    void SetUp() override
    {
        ZrEsfArtFixture::SetUp();
        ZrBuildingConstants::CreateStatic();
    }
    void TearDown() override
    {
        m_kFog = nullptr;
        m_spFrame = nullptr;
        m_kCamera = nullptr;
        m_spCamera = nullptr;
        m_spRoot = nullptr;
        m_kModel = nullptr;
        m_kRenderer.Drop();
        ZrEsfArtFixture::TearDown();
    }

    // The closed lounge under an ambient light and a sun, seen from the eye towards the target.
    bool Build(const EnPoint3& eye, const EnPoint3& target)
    {
        m_kModel = new ZrBuildingModel();
        ZrRefPtr<ZrBuildingModel::Descriptor> descriptor(new ZrBuildingModel::Descriptor());
        descriptor->m_kActivePaths.push_back(ZrPath(u"Level\\Playground_Riverside\\Scenes\\Buildings\\Lounge.esf"));
        if (!m_kModel->StreamInit(descriptor.Get(), nullptr))
            return false;
        EnNode* model = m_kModel->GetSceneGraphRoot()
                            ? EnDynamicCast<EnNode>(m_kModel->GetSceneGraphRoot()->GetEngineObject())
                            : nullptr;
        if (!model)
            return false;
        m_spRoot = new EnNode;
        m_spRoot->AttachChild(model);
        EnPoint3 travel(0.35f, -0.6f, -0.643f);
        travel.Normalize();
        AttachLights(m_spRoot, 0.3f, 0.7f, travel);
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        // A long lens: the wall 876 units away fills a good part of the picture.
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(eye);
        m_spCamera->SetViewFrustum(EnFrustum(-0.012f, 0.012f, 0.009f, -0.009f, NEAR_PLANE, FAR_PLANE, false));
        m_spCamera->UpdateWithProcess(*process);
        if (!m_spCamera->LookAtWorldPoint(target, EnPoint3(0.0f, 0.0f, 1.0f)))
            return false;
        m_spCamera->UpdateWithProcess(*process);
        m_kCamera = new ZrCamera(m_spCamera);

        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        EnPointer<En3DRenderView> view =
            new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 1.0f));
        click->SetUseRendererBackgroundColor(false);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        step->GetRenderClicks().AddTail(click);
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }

    EnPixelData* Shoot(const char* name)
    {
        m_spFrame->Draw();
        EnPixelData* shot = m_kRenderer.Get()->TakeScreenShot(nullptr, nullptr);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        m_spFrame->Display();
        return shot;
    }

    // The mean of each channel over a grid of points of a parallelogram (every point on the screen).
    void MeanOver(const EnPixelData* shot, const EnPoint3& origin, const EnPoint3& u, const EnPoint3& v, f32 out[3])
    {
        constexpr u32 STEPS = 40;
        ASSERT_EQ(STEPS * STEPS, m_kRenderer.MeanOver(shot, origin, u, v, STEPS, out)) << "the area lies on the screen";
    }

    EnOffscreenRenderer m_kRenderer;
    ZrRefPtr<ZrBuildingModel> m_kModel;
    ZrRefPtr<ZrFogController> m_kFog;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    ZrRefPtr<ZrCamera> m_kCamera;
    EnPointer<EnRenderFrame> m_spFrame;
};
} // namespace

TEST_F(FogDrawingTest, AFarWallIsItsFogFreeColourBlendedTowardTheFogColourByTheLinearFogFormula)
{
    if (!m_kRenderer.Make(SHOT_WIDTH, SHOT_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // The front wall's outer face (y = 5), one brick period each way above the windows and the door, seen square on
    // from 876 units north at its own height.
    const EnPoint3 corner(-2.7f, 5.0f, 2.8f), across(2.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 2.0f);
    const EnPoint3 centre(-1.7f, 5.0f, 3.8f);
    const f32 distance = 876.0f;
    ASSERT_TRUE(Build(EnPoint3(centre.m_fX, centre.m_fY + distance, centre.m_fZ), centre));
    m_kModel->SetOpened(false);

    EnPointer<EnPixelData> clear(Shoot("fog_off"));
    ASSERT_TRUE(clear);
    f32 plain[3] = {};
    MeanOver(clear, corner, across, up, plain);
    EXPECT_GT(plain[0] + plain[1] + plain[2], 60.0f) << "the lit wall, not the black background";

    // The controller's fog on the model's scene root, as its level would put it there.
    m_kFog = new ZrFogController();
    ZrRefPtr<ZrFogController::Descriptor> descriptor(new ZrFogController::Descriptor());
    descriptor->m_bEnabled = true;
    descriptor->m_bLinearFogFunction = true;
    descriptor->m_strNotFogTag = ZrString8("NoFog");
    ASSERT_TRUE(m_kFog->StreamInit(descriptor.Get(), nullptr));
    m_kFog->SetCamera(m_kCamera.Get());
    m_kFog->SetDepth(0.25f);
    const ZrColor fogColour(0.25f, 0.55f, 0.90f);
    m_kFog->SetColor(fogColour);
    m_kFog->ApplyTo(m_kModel.Get());
    EnAVObject* root = m_kModel->GetSceneGraphRoot()->GetEngineObject();
    ASSERT_EQ(root->GetProperty(EnProperty::FOG), m_kFog->GetFogProperty());
    m_spRoot->UpdateProperties();

    EnPointer<EnPixelData> fogged(Shoot("fog_on"));
    ASSERT_TRUE(fogged);
    f32 got[3] = {};
    MeanOver(fogged, corner, across, up, got);
    // The fog runs from far - 0.25 (far - near) = 751 to the far plane; the wall's view depth is the distance.
    const f32 start = FAR_PLANE - 0.25f * (FAR_PLANE - NEAR_PLANE), end = FAR_PLANE;
    const f32 f = (end - distance) / (end - start);
    ASSERT_NEAR(f, 0.5f, 1e-6f);
    const f32 fog[3] = {fogColour.GetR(), fogColour.GetG(), fogColour.GetB()};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], f * plain[c] + (1.0f - f) * 255.0f * fog[c], 4.0f) << "channel " << c;
}
