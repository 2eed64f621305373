// ZrEsfBuildingDrawing tests: the lounge's building model, loaded from its generated active scene file, drawn with the
// standard material's shaders on the OpenGL device (offscreen) under an ambient light and a sun, from north of its
// front, in each state of the model: closed (the front wall's lit brick), half way through opening (the front wall at
// half alpha over the room), opened (the front wall and the roof gone, the room's carpet lit, the back wall kept),
// inside (the walls back) and closed again. Every expected colour comes from the material and the light, or from the
// two shots the half fade blends.
#include "app/ZrCamera.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrEnAlphaSortProcessor.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrDxt1Mean.h"
#include "tools/esf/ZrEsfArtFixture.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ZrBuildingShots
{
constexpr u32 SHOT_WIDTH = 640;
constexpr u32 SHOT_HEIGHT = 480;
constexpr f32 ROOM_AMBIENT = 0.3f;
constexpr f32 ROOM_SUN = 0.7f;

f32 LitFace(f32 diffuse, f32 texel, f32 nDotL)
{
    return ZrEsfArtFixture::LitUnder(ROOM_AMBIENT, ROOM_SUN, diffuse, texel, nDotL);
}

class BuildingDrawingTest : public ZrEsfArtFixture
{
protected:
    void SetUp() override
    {
        ZrEsfArtFixture::SetUp();
        ZrBuildingConstants::CreateStatic();
    }
    void TearDown() override
    {
        m_spFrame = nullptr;
        m_kCamera = nullptr;
        m_spCamera = nullptr;
        m_spRoot = nullptr;
        m_kModel = nullptr;
        m_kRenderer.Drop();
        ZrEsfArtFixture::TearDown();
    }

    // The lounge's model under the lights, and a frame of it from the eye towards the target.
    bool Build(const EnPoint3& travel, const EnPoint3& eye, const EnPoint3& target)
    {
        m_kModel = new ZrBuildingModel();
        ZrRefPtr<ZrBuildingModel::Descriptor> descriptor(new ZrBuildingModel::Descriptor());
        descriptor->m_kActivePaths.push_back(ZrPath(u"Level\\Playground_Riverside\\Scenes\\Buildings\\Lounge.esf"));
        if (!m_kModel->StreamInit(descriptor.Get(), nullptr) || m_kModel->GetPartCount() != 5)
            return false;
        EnNode* model = m_kModel->GetSceneGraphRoot()
                            ? EnDynamicCast<EnNode>(m_kModel->GetSceneGraphRoot()->GetEngineObject())
                            : nullptr;
        if (!model)
            return false;
        m_spRoot = new EnNode;
        m_spRoot->AttachChild(model);
        AttachLights(m_spRoot, ROOM_AMBIENT, ROOM_SUN, travel);
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(eye);
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 500.0f, false));
        m_spCamera->UpdateWithProcess(*process);
        if (!m_spCamera->LookAtWorldPoint(target, EnPoint3(0.0f, 0.0f, 1.0f)))
            return false;
        m_spCamera->UpdateWithProcess(*process);
        m_kCamera = new ZrCamera(m_spCamera);
        m_kContext.SetCamera(m_kCamera.Get());

        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        EnPointer<En3DRenderView> view =
            new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        // Blended meshes after the opaque ones, back to front, as the game's scene click draws them.
        click->SetProcessor(new ZrEnAlphaSortProcessor(false));
        click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 1.0f));
        click->SetUseRendererBackgroundColor(false);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        step->GetRenderClicks().AddTail(click);
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }

    // One update of the model at the time, its changed materials pushed to the engine tree.
    void At(f32 t)
    {
        m_kContext.SetUpdateTime(t);
        m_kModel->Update(m_kContext);
        m_spRoot->UpdateProperties();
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
        constexpr u32 STEPS = 160;
        ASSERT_EQ(STEPS * STEPS, m_kRenderer.MeanOver(shot, origin, u, v, STEPS, out)) << "the area lies on the screen";
    }
    void PixelAt(const EnPixelData* shot, const EnPoint3& p, f32 out[3])
    {
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(m_kRenderer.Project(p, x, y));
        for (u32 c = 0; c < 3; ++c)
            out[c] = m_kRenderer.Channel(shot, u32(x), u32(y), c);
    }

    EnOffscreenRenderer m_kRenderer;
    ZrRefPtr<ZrBuildingModel> m_kModel;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrUpdateContext m_kContext;
    EnPointer<EnRenderFrame> m_spFrame;
};

TEST_F(BuildingDrawingTest, TheLoungeShowsItsWallsClosedItsRoomOpenAndItsWallsAgainInside)
{
    if (!m_kRenderer.Make(SHOT_WIDTH, SHOT_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // The sun comes from the north-west, high: it lights the front (north) faces and the floor.
    EnPoint3 travel(0.35f, -0.6f, -0.643f);
    travel.Normalize();
    const f32 up = -travel.m_fZ;
    const f32 north = -travel.m_fY;
    // The eye stands north of the front, below the eaves, looking down through the front wall at the carpet.
    const EnPoint3 carpet(-1.5f, -1.5f, 0.03f);
    ASSERT_TRUE(Build(travel, EnPoint3(-1.5f, 16.0f, 4.0f), carpet));

    f32 texel[3] = {}, got[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Environment/Buildings/Brick.dds", texel));
    const f32 brick[3] = {0.72f, 0.36f, 0.26f};
    const f32 rug[3] = {0.20f, 0.45f, 0.60f};
    // The front wall's outer face (y = 5) over one brick period (2 m) each way, above the windows and the door.
    const EnPoint3 wallCorner(-2.7f, 5.0f, 2.8f), wallAcross(2.0f, 0.0f, 0.0f), wallUp(0.0f, 0.0f, 2.0f);

    // Closed: the first update shows the walls and the roof and hides the room.
    At(0.0f);
    ASSERT_EQ(u32(ZrBuildingModel::STATE_CLOSED), m_kModel->GetState());
    EnPointer<EnPixelData> closed(Shoot("lounge_closed"));
    ASSERT_TRUE(closed);
    MeanOver(closed, wallCorner, wallAcross, wallUp, got);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * LitFace(brick[c], texel[c], north), 4.0f) << "closed wall channel " << c;
    f32 closedCarpet[3];
    PixelAt(closed, carpet, closedCarpet);
    EXPECT_GT(std::fabs(closedCarpet[2] - 255.0f * LitFace(rug[2], 1.0f, up)), 20.0f) << "the wall hides the room";

    // Opened: the front wall and the roof have gone; the room's carpet shows at its lit colour, and the back wall's
    // inner face (facing north) behind it in brick.
    m_kModel->SetOpened(true);
    At(1.0f);
    At(1.6f);
    At(1.7f);
    ASSERT_EQ(u32(ZrBuildingModel::STATE_OPENED), m_kModel->GetState());
    EXPECT_EQ(ZrBuildingPart::STATE_HIDDEN, m_kModel->GetWallByName(ZrString8("North"))->GetState());
    EXPECT_EQ(ZrBuildingPart::STATE_VISIBLE, m_kModel->GetWallByName(ZrString8("South"))->GetState());
    EnPointer<EnPixelData> opened(Shoot("lounge_opened"));
    ASSERT_TRUE(opened);
    f32 openCarpet[3];
    PixelAt(opened, carpet, openCarpet);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(openCarpet[c], 255.0f * LitFace(rug[c], 1.0f, up), 4.0f) << "carpet channel " << c;
    MeanOver(opened, EnPoint3(-2.7f, -4.75f, 2.8f), wallAcross, wallUp, got);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * LitFace(brick[c], texel[c], north), 4.0f) << "back wall channel " << c;

    // Half way through a fade the front wall lies at half alpha over the room: each pixel is the mean of the closed
    // and the opened shot's.
    m_kModel->SetOpened(false);
    At(2.0f);
    At(2.6f);
    At(2.7f);
    ASSERT_EQ(u32(ZrBuildingModel::STATE_CLOSED), m_kModel->GetState());
    m_kModel->SetOpened(true);
    At(3.0f);
    At(3.25f);
    ASSERT_EQ(u32(ZrBuildingModel::STATE_OPENING), m_kModel->GetState());
    EnPointer<EnPixelData> half(Shoot("lounge_half_open"));
    ASSERT_TRUE(half);
    f32 halfCarpet[3];
    PixelAt(half, carpet, halfCarpet);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(halfCarpet[c], 0.5f * (closedCarpet[c] + openCarpet[c]), 4.0f) << "half fade channel " << c;

    // Inside: the walls and the roof come back while the room stays shown; from outside it looks closed.
    At(3.7f);
    m_kModel->SetInside(true);
    At(4.0f);
    At(4.6f);
    ASSERT_EQ(u32(ZrBuildingModel::STATE_INSIDE), m_kModel->GetState());
    EXPECT_EQ(ZrBuildingPart::STATE_VISIBLE, m_kModel->GetWallByName(ZrString8("North"))->GetState());
    EnPointer<EnPixelData> inside(Shoot("lounge_inside"));
    ASSERT_TRUE(inside);
    MeanOver(inside, wallCorner, wallAcross, wallUp, got);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * LitFace(brick[c], texel[c], north), 4.0f) << "inside wall channel " << c;
    f32 insideCarpet[3];
    PixelAt(inside, carpet, insideCarpet);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(insideCarpet[c], closedCarpet[c], 4.0f) << "the wall covers the room again, channel " << c;
}
} // namespace ZrBuildingShots
