// ZrTreesShadowPipeline_test: a tree's shadow through the whole split-shadow pipeline on the OpenGL device
// (offscreen, 640 x 480): the level's sun (the level reader's corpus level, four split slices) in the game's shadow
// manager, the trees' split-shadow click generator drawing a forest's tree into the sun's split maps beside the
// scene's casters, and the lit scene's ground receiving it through the standard material.
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrShadowManager.h"
#include "render/trees/ZrTreesForest.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesRenderClickShadows.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestShadowManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestTreeShaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr u32 WIDTH = 640, HEIGHT = 480;

class ZrTreesShadowPipelineTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        for (const char* name : {"LitBoxes.esf", "LitBoxesBase.dds"})
            std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / name, Work() / name);
        std::filesystem::copy_file(std::filesystem::path(BTV_TESTDATA_DIR) / "../fuzz/ZrLevel/shadows",
                                   Work() / "shadows.xml");
        ZrEsfManager::Create();
        ZrD3D9ResetHooks();
    }
    void TearDown() override
    {
        ZrEsfManager::Destroy();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrTempFolderFixture::TearDown();
    }
};

// Draws this frame's shadow clicks (when asked) and then the scene click; the frame's pixels (B, G, R, A).
EnPointer<EnPixelData> Shoot(EnDX9Renderer* renderer, EnRenderClick* scene, bool shadows, const char* name)
{
    EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
    if (shadows) {
        EnShadowManager::ClickList& clicks = EnShadowManager::GetShadowManager()->GetShadowRenderClicks();
        for (auto* pos = clicks.GetHeadPos(); pos; pos = pos->m_pkNext)
            step->GetRenderClicks().AddTail(pos->m_pkElement);
    }
    step->GetRenderClicks().AddTail(scene);
    EnPointer<EnRenderFrame> frame = new EnRenderFrame;
    frame->AppendRenderStep(step);
    frame->Draw();
    EnPointer<EnPixelData> shot(renderer->TakeScreenShot(nullptr, nullptr));
    if (const char* dir = std::getenv("BTV_TREES_SHOT_DIR"))
        renderer->SaveScreenShot((std::string(dir) + "/" + name).c_str(), 1);
    frame->Display();
    return shot;
}
} // namespace

TEST_F(ZrTreesShadowPipelineTest, TheLevelSunsSplitMapsTakeATreesShadowThatTheGroundReceives)
{
    ASSERT_TRUE(EnTestRestartShadowManager());
    EnOffscreenRenderer gl;
    if (!gl.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnDX9Renderer* renderer = gl.Get();
    ASSERT_TRUE(ZrShadowManager::Create());
    EnShadowManager* shadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(shadows && shadows->GetRendererShadowSupport());

    // The lit scene: its ground (material 0.5) under its ambient light 0.2; the scene's own sun is left out.
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(u"LitBoxes.esf"));
    ASSERT_TRUE(esf && esf->GetObjectCount() == 1);
    EnPointer<EnNode> root = EnDynamicCast<EnNode>(esf->GetObjectAt(0));
    ASSERT_TRUE(root);
    auto* sceneSun = EnDynamicCast<EnDirectionalLight>(root->GetObjectByName(EnFixedString("Sun")));
    ASSERT_TRUE(sceneSun);
    sceneSun->DetachAffectedNode(root);

    // The level's sun, with its split shadows, lights the scene and casts into the game's shadow manager.
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"shadows.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* light = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Sun")));
    ASSERT_TRUE(light && light->GetShadowGenerator());
    auto* sun = EnDynamicCast<EnLight>(light->GetEngineEffect());
    ASSERT_TRUE(sun);
    // Straight enough down that the tree's shadow falls on the ground beside it.
    const EnPoint3 travel = EnPoint3(0.25f, 0.1f, -1.0f) * (1.0f / std::sqrt(0.25f * 0.25f + 0.1f * 0.1f + 1.0f));
    EnPoint3 side = EnPoint3(0.0f, 0.0f, 1.0f).Cross(travel);
    side.Normalize();
    const EnPoint3 up = travel.Cross(side);
    EnMatrix3 rotation;
    rotation.FromColumns(travel, up, side);
    sun->SetRotate(rotation);
    sun->SetDiffuseColor(EnColor(0.7f, 0.7f, 0.7f));
    sun->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    sun->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    root->AttachChild(sun);
    sun->AttachAffectedNode(root);
    // The ground casts nothing (as the level's generator says of its own ground).
    auto* ground = EnDynamicCast<EnNode>(root->GetObjectByName(EnFixedString("Ground")));
    ASSERT_TRUE(ground);
    ASSERT_TRUE(light->GetShadowGenerator()->GetEngineGenerator()->AttachUnaffectedCasterNode(ground));
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    root->UpdateWithProcess(*process);
    root->UpdateProperties();
    root->UpdateEffects();

    // The camera at (0, -7, 3) looking along +y and down, z up (the rotation's columns are direction, up, right).
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetTranslate(EnPoint3(0.0f, -7.0f, 3.0f));
    const f32 c = std::cos(0.3f), s = std::sin(0.3f);
    camera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, c, s, 0.0f, -s, c, 0.0f));
    camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 50.0f, false));
    EnPointer<EnUpdateProcess> cameraProcess = new EnUpdateProcess;
    camera->UpdateWithProcess(*cameraProcess);
    EnPointer<En3DRenderView> view = new En3DRenderView(camera);
    view->AppendScene(root);
    EnPointer<EnViewRenderClick> sceneClick = new EnViewRenderClick;
    sceneClick->AppendView(view);
    sceneClick->SetClearMode(EnRenderer::CLEAR_ALL);
    sceneClick->SetUseRendererBackgroundColor(false);
    sceneClick->SetBackgroundColor(EnColorA(0.25f, 0.5f, 0.75f, 1.0f));
    shadows->SetSceneCamera(camera);

    // The trees: one broad tree at a quarter of its size behind the boxes, its crown 1.75 m up.
    const std::string dir = (Work() / "Forest").string() + "/";
    std::filesystem::create_directories(dir);
    for (const char* name : {"Broad.srt", "BroadBark.dds", "BroadLeaf.dds", "BroadBillboard.dds"}) {
        const std::string bytes = ZrTestReadFileBytes(std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const f32 treeX = -1.44f, treeY = 1.82f, scale = 0.25f;
    {
        FILE* f = std::fopen((dir + "One.stf").c_str(), "wb");
        std::fprintf(f, "Broad.srt\n1\n%g %g 0 0 %g\n", treeX, treeY, scale);
        std::fclose(f);
    }
    ZrMemoryXmlFiles files;
    files.Set(u"trees.xml", "<params><quality quality=\"0\"><v name=\"ZR_TREES_SETTING_LOD_SCALE\" "
                            "value=\"1\"/></quality></params>");
    ZrTreesManager::CreateInstance();
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    manager->LoadConfiguration(ZrPath(u"trees.xml"));
    ASSERT_TRUE(manager->InitGraphics());
    // The trees' click generator in place of the game's, as the trees make it while they are shown.
    // Held by the trees' instance slot, which the trees manager's end releases.
    auto* treesShadows = new ZrTreesRenderClickShadows(new ZrEnPSSMConfiguration());
    treesShadows->IncRefCount();
    ZrTreesRenderClickShadows::SetInstance(treesShadows);
    ASSERT_TRUE(ZrShadowManager::Get()->RegisterClickGenerator(treesShadows));
    ASSERT_TRUE(shadows->SetActiveShadowClickGenerator(EnFixedString(ZrTreesRenderClickShadows::CLICK_GENERATOR_NAME)));
    ZrString16 forestPath;
    forestPath.FromUtf8((dir + "One.stf").c_str());
    ZrTreeKit::CShaderLoader* installed = ZrTreeKit::GetShaderLoader();
    ZrTestShippedTreeShaders shipped;
    ZrTreeKit::SetShaderLoader(&shipped);
    ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
    // The shipped shaders stay installed: the forest loads them again when the shadow map comes.
    ASSERT_TRUE(forest->LoadForestFile(ZrPath(forestPath)));
    manager->SetCamera(camera);

    EnPointer<EnPixelData> lit = Shoot(renderer, sceneClick, false, "ZrTreesPipelineLit.png");
    ASSERT_TRUE(ZrShadowManager::Get()->AddShadowGenerator(light->GetShadowGenerator()));
    root->UpdateEffects();
    EnPointer<EnPixelData> shadowed;
    // The trees cull their split views once the slices exist: the second frame holds the tree.
    for (u32 frame = 0; frame < 2; ++frame)
        shadowed = Shoot(renderer, sceneClick, true, "ZrTreesPipelineShadowed.png");
    // Every slice's cull holds the tree; its shaders came back with the shadow map.
    for (u32 j = 0; j < 4; ++j)
        EXPECT_EQ(forest->GetSplitCull(j).GetInstanceCount(), 1u) << j;
    EXPECT_TRUE(forest->AreShadersLoaded());
    EXPECT_EQ(treesShadows->GetSliceCount(), 4u);
    EXPECT_EQ(treesShadows->GetClick()->GetSplitCount(), 4u);
    EXPECT_EQ(manager->GetShadowMap(), light->GetShadowGenerator()->GetEngineGenerator()->GetShadowMap(0));

    ASSERT_TRUE(lit && shadowed);
    auto channel = [&](const EnPixelData* shot, const EnPoint3& at, u32 k) {
        f32 fx = -1.0f, fy = -1.0f;
        gl.Project(at, fx, fy);
        EXPECT_TRUE(fx >= 0.0f && fx < f32(WIDTH) && fy >= 0.0f && fy < f32(HEIGHT)) << at.m_fX << ", " << at.m_fY;
        const u32 x = std::min(u32(std::max(fx, 0.0f)), WIDTH - 1), y = std::min(u32(std::max(fy, 0.0f)), HEIGHT - 1);
        return int(shot->GetPixels()[(size_t(y) * WIDTH + x) * 4 + 2 - k]);
    };
    // The ground's colours: material 0.5 under the ambient 0.2 alone, and with the sun's 0.7 at N.L = -travel.z.
    auto byte = [](f32 v) { return int(std::lround(std::min(1.0f, v) * 255.0f)); };
    const f32 ambient = std::floor(0.2f * 255.0f) / 255.0f;
    const int groundShadowed = byte(0.5f * ambient), groundLit = byte(0.5f * ambient + 0.5f * 0.7f * -travel.m_fZ);
    // The crown's middle (1.75 m up) traced along the sun onto the ground (seen between the red and the green box),
    // and a ground point 2.2 m beside it (seen right of the green box).
    const f32 crown = 7.0f * scale, t = crown / -travel.m_fZ;
    const EnPoint3 under(treeX + travel.m_fX * t, treeY + travel.m_fY * t, 0.0f);
    const EnPoint3 beside(under.m_fX + 2.2f, under.m_fY, 0.0f);
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_NEAR(channel(lit, under, k), groundLit, 3) << "under the crown without shadows, channel " << k;
        EXPECT_NEAR(channel(lit, beside, k), groundLit, 3) << "beside without shadows, channel " << k;
        EXPECT_NEAR(channel(shadowed, under, k), groundShadowed, 3) << "in the tree's shadow, channel " << k;
        EXPECT_NEAR(channel(shadowed, beside, k), groundLit, 3) << "beside the tree's shadow, channel " << k;
    }

    ZrShadowManager::Get()->RemoveShadowGenerator(light->GetShadowGenerator());
    shadows->SetSceneCamera(nullptr);
    ZrTreeKit::SetShaderLoader(installed);
    forest = nullptr;
    // The shadow map's targets belong to this renderer's device: the trees let go of them with their graphics.
    EXPECT_NE(treesShadows->GetClick()->GetRenderTargetGroup(), nullptr);
    manager->ReleaseGraphics();
    EXPECT_EQ(treesShadows->GetClick()->GetRenderTargetGroup(), nullptr);
    ZrTreesManager::DestroyInstance();
    sun->DetachAffectedNode(root);
    root->DetachChild(sun);
    stream.GetScene()->Clear();
    // The engine's manager was there before the game's: it stays for the next tests.
    ZrShadowManager::Destroy();
    EXPECT_NE(EnShadowManager::GetShadowManager(), nullptr);
}
