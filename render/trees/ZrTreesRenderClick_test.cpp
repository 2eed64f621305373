// ZrTreesRenderClick_test: the tree clicks in the renderer manager's passes (recording device), and a forest of
// three broad trees drawn through the clicks on the OpenGL device (offscreen, 640 × 480) with the sun and ambient
// light: the trunk under the lighting formula, a leaf card's cut corner, nothing beyond billboard end.
#include "render/trees/ZrTreesRenderClick.h"

#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnCamera.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrShadowManager.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesRenderClickShadows.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestTreeShaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr u32 CLICK_SHOT_WIDTH = 640, CLICK_SHOT_HEIGHT = 480;
// The painted bark texel (gamedata/Art/TreeTextures.xml).
const f32 CLICK_BARK[3] = {110, 78, 46};

const char* NameAt(ZrRenderPass* pass, bool head)
{
    auto* node = head ? pass->GetRenderClicks().GetHeadPos() : pass->GetRenderClicks().GetTailPos();
    return node ? node->m_pkElement->GetName() : "";
}

class ZrTreesRenderClickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrTestStartSceneFramework();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"trees.xml", "<params><quality quality=\"0\"><v name=\"ZR_TREES_SETTING_LOD_SCALE\" "
                                   "value=\"1\"/></quality></params>");
        ZrTreesManager::CreateInstance();
        m_pManager = ZrTreesManager::GetInstance();
    }
    void TearDown() override
    {
        ZrTreesManager::DestroyInstance();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager* m_pManager = nullptr;
};
} // namespace

TEST_F(ZrTreesRenderClickTest, TheClicksOpenTheOpaquePassAndFrameTheTransparentOne)
{
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 320;
    config->m_uHeight = 240;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* opaque = renderer->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    ZrRenderPass* transparent = renderer->GetRenderPass(ZrRendererManager::PASS_TRANSPARENT);
    const u32 opaqueBefore = opaque->GetClickCount(), transparentBefore = transparent->GetClickCount();

    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    EXPECT_STREQ(NameAt(opaque, true), "ZrTreesRenderClick");
    EXPECT_STREQ(NameAt(transparent, true), "ZrTreesRenderGrassClick");
    EXPECT_STREQ(NameAt(transparent, false), "ZrTreesRenderTransparentClick");
    EXPECT_EQ(m_pManager->GetTreesClick()->GetKind(), ZrTreesRenderClick::KIND_TREES);
    EXPECT_TRUE(m_pManager->GetTreesClick()->GetRTTI()->IsKindOf(&EnClassRecords::EnRenderClick));

    // A second load while one is loaded does nothing: the same clicks stay, once each.
    ZrTreesRenderClick* first = m_pManager->GetTreesClick();
    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    EXPECT_EQ(m_pManager->GetTreesClick(), first);
    EXPECT_EQ(opaque->GetClickCount(), opaqueBefore + 1);
    EXPECT_EQ(transparent->GetClickCount(), transparentBefore + 2);

    // The recording manager's renderer is not Direct3D 9: no graphics, and the lock stays free.
    EXPECT_FALSE(m_pManager->InitGraphics());
    EXPECT_FALSE(m_pManager->IsGraphicsInitialised());
    // A frame draws the clicks, which draw nothing without graphics.
    renderer->RenderFrame();
    EXPECT_EQ(m_pManager->GetFrame(), 0u);
    // The level goes: its release finds no graphics but still lets the configuration go, so the next level (on
    // this renderer or another) loads again and places new clicks in place of these.
    EXPECT_FALSE(m_pManager->ReleaseGraphics());
    EXPECT_FALSE(m_pManager->IsConfigurationLoaded());
    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    EXPECT_NE(m_pManager->GetTreesClick(), first);
    EXPECT_STREQ(NameAt(opaque, true), "ZrTreesRenderClick");
    EXPECT_EQ(opaque->GetClickCount(), opaqueBefore + 1);
    EXPECT_EQ(transparent->GetClickCount(), transparentBefore + 2);
    ZrTreesManager::DestroyInstance();
    EXPECT_EQ(opaque->GetClickCount(), opaqueBefore);
    ZrRendererManager::Destroy();
}

TEST_F(ZrTreesRenderClickTest, InitGraphicsNeedsADirect3D9Renderer)
{
    // No renderer at all.
    EXPECT_FALSE(m_pManager->InitGraphics());
    EXPECT_FALSE(m_pManager->IsGraphicsInitialised());
    // The lock is free again: a release answers at once.
    EXPECT_FALSE(m_pManager->ReleaseGraphics());
}

TEST_F(ZrTreesRenderClickTest, SamplersAndTheShadowClickStatesWithoutSplits)
{
    // The Direct3D 9 renderer on the recording device.
    EnOffscreenRenderer recording;
    if (!recording.Make(320, 240, false))
        GTEST_SKIP() << "no video";
    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    ASSERT_TRUE(m_pManager->InitGraphics());
    EXPECT_TRUE(m_pManager->GetRenderState()->IsBound());
    EXPECT_EQ(ZrTreeKit::GetRenderStateInterface(), m_pManager->GetRenderState());
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetViewFrustum(EnFrustum(-1, 1, 0.75f, -0.75f, 1, 2000, false));
    camera->UpdateWorldData();
    m_pManager->SetCamera(camera);
    EnDX9RenderStateCache* cache = m_pManager->GetRenderState()->GetCache();
    EnPointer<ZrTreesRenderClick> shadows = new ZrTreesRenderClick(ZrTreesRenderClick::KIND_SHADOWS);
    cache->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    m_pManager->Render(shadows, false);
    EXPECT_EQ(m_pManager->GetFrame(), 1u);
    // Anisotropy 0: linear filtering on samplers 0 to 5; the shadow map's sampler 6 by point at the border.
    for (u32 s = 0; s < 6; ++s) {
        EXPECT_EQ(cache->GetSamplerState(s, D3DSAMP_MINFILTER), u32(D3DTEXF_LINEAR)) << s;
        EXPECT_EQ(cache->GetSamplerState(s, D3DSAMP_MIPFILTER), u32(D3DTEXF_LINEAR)) << s;
        EXPECT_EQ(cache->GetSamplerState(s, D3DSAMP_ADDRESSU), u32(D3DTADDRESS_WRAP)) << s;
    }
    EXPECT_EQ(cache->GetSamplerState(6, D3DSAMP_MINFILTER), u32(D3DTEXF_POINT));
    EXPECT_EQ(cache->GetSamplerState(6, D3DSAMP_MIPFILTER), u32(D3DTEXF_NONE));
    EXPECT_EQ(cache->GetSamplerState(6, D3DSAMP_ADDRESSU), u32(D3DTADDRESS_BORDER));
    // The depth state was set for the shadow casters and restored with the device reset.
    EXPECT_EQ(cache->GetRenderState(D3DRS_ZFUNC), u32(D3DCMP_ALWAYS));
    EXPECT_EQ(shadows->GetNumObjectsDrawn(), 0u);
    EXPECT_TRUE(m_pManager->ReleaseGraphics());
    EXPECT_FALSE(m_pManager->ReleaseGraphics());
    EXPECT_EQ(ZrTreeKit::GetRenderStateInterface(), nullptr);
    EXPECT_EQ(ZrTreeKit::GetDevice(), nullptr);
}

TEST_F(ZrTreesRenderClickTest, AForestDrawnThroughTheClicksShowsTrunkLeafCutAndNoFarTree)
{
    EnOffscreenRenderer gl;
    if (!gl.Make(CLICK_SHOT_WIDTH, CLICK_SHOT_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // The broad tree and its painted textures beside a forest file of three of them (the third at 1,600 m).
    const std::string dir = ::testing::TempDir() + "ZrTreesClickForest/";
    std::system(("mkdir -p '" + dir + "'").c_str());
    for (const char* name : {"Broad.srt", "BroadBark.dds", "BroadLeaf.dds", "BroadBillboard.dds"}) {
        const std::string bytes = ZrTestReadFileBytes(std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    {
        FILE* f = std::fopen((dir + "Three.stf").c_str(), "wb");
        std::fputs("Broad.srt\n3\n20 0 0 0 1\n30 -6 0 0 1\n1600 100 0 0 1\n", f);
        std::fclose(f);
    }

    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    ASSERT_TRUE(m_pManager->InitGraphics());
    ZrString16 forestPath;
    forestPath.FromUtf8((dir + "Three.stf").c_str());
    // The forest takes "Tree.hlsl" from the shipped shader folder (the installed loader's folder is the game's).
    ZrTreeKit::CShaderLoader* installed = ZrTreeKit::GetShaderLoader();
    ZrTestShippedTreeShaders shipped;
    ZrTreeKit::SetShaderLoader(&shipped);
    ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
    ASSERT_TRUE(forest->LoadForestFile(ZrPath(forestPath)));
    ZrTreeKit::SetShaderLoader(installed);
    EXPECT_TRUE(forest->AreShadersLoaded());
    ASSERT_EQ(m_pManager->GetForestCount(), 1u);
    ASSERT_EQ(forest->GetTreeModelCount(), 1u);
    const ZrTreeKit::CCore* tree = forest->GetTreeModel(0)->GetKitTree();

    const f32 ambient[3] = {0.3f, 0.3f, 0.35f}, diffuse[3] = {0.8f, 0.8f, 0.7f};
    const f32 sun[3] = {0.6f, 0.0f, -0.8f}; // travelling away from the camera and down
    m_pManager->UpdateLightMaterial(ambient, diffuse, nullptr, sun);
    // Linear fog from 10 to 60 m of view depth towards a pale grey.
    const f32 fogColour[3] = {0.9f, 0.9f, 0.8f};
    m_pManager->SetFogStart(10.0f);
    m_pManager->SetFogEnd(60.0f);
    m_pManager->SetFogColour(fogColour);

    // At (0, 0, 2) looking along +x, z up: the rotation's columns are direction, up and right.
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetTranslate(EnPoint3(0, 0, 2));
    camera->SetRotate(EnMatrix3(1, 0, 0, 0, 0, -1, 0, 1, 0));
    camera->SetViewFrustum(EnFrustum(-1, 1, 0.75f, -0.75f, 1, 2000, false));
    camera->UpdateWorldData();
    m_pManager->SetCamera(camera);

    EnDX9Renderer* renderer = gl.Get();
    const EnColorA sky(0x40 / 255.0f, 0x60 / 255.0f, 0xA0 / 255.0f, 1.0f);
    renderer->SetBackgroundColor(sky);
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
    m_pManager->GetTreesClick()->Render(1);
    m_pManager->GetGrassClick()->Render(1);
    m_pManager->GetTransparentClick()->Render(1);
    EnPointer<EnPixelData> shot = renderer->TakeScreenShot(nullptr, nullptr);
    if (const char* shots = std::getenv("BTV_TREES_SHOT_DIR"))
        renderer->SaveScreenShot((std::string(shots) + "/ZrTreesRenderClick.png").c_str(), 1);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    renderer->DisplayFrame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(m_pManager->GetFrame(), 3u);
    // Two trees within billboard end; branches and leaf cards of the one model, no billboard.
    EXPECT_EQ(forest->GetMainCull().GetInstanceCount(), 2u);
    EXPECT_EQ(forest->GetDrawCallCount(), 2u);
    EXPECT_EQ(forest->GetTransparentInstanceCount(), 0);

    const ZrTreeKit::CView& view = forest->GetMainView();
    auto project = [&](f32 px, f32 py, f32 pz, u32& x, u32& y) {
        const f32* m = view.GetComposite().m;
        f32 c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = px * m[k] + py * m[4 + k] + pz * m[8 + k] + m[12 + k];
        x = u32((c[0] / c[3] * 0.5f + 0.5f) * CLICK_SHOT_WIDTH);
        y = u32((0.5f - c[1] / c[3] * 0.5f) * CLICK_SHOT_HEIGHT);
    };
    auto channel = [&](u32 x, u32 y, u32 c) { return int(gl.Channel(shot, x, y, c)); };
    const int skyRgb[3] = {0x40, 0x60, 0xA0};

    // The nearest trunk's lower half: the face turned to the camera (normal (-1, 0, tilt)) under the formula
    // colour = bark × (ambient + diffuse × max(0, N·L)), L against the sun's travel, then the fog:
    // colour × f + fog × (1 - f) with f = (60 - d) / 50 at the view depth d.
    const ZrTreeKit::SModel& m = tree->GetModel();
    const f32 tilt = (m.m_fTrunkBottomRadius - m.m_fTrunkTopRadius) / m.m_fTrunkHeight;
    const f32 nl = std::max(0.0f, (-1 * -sun[0] + tilt * -sun[2]) / std::sqrt(1 + tilt * tilt));
    u32 x, y;
    const f32 depth = 20 - m.m_fTrunkBottomRadius;
    const f32 f = (60.0f - depth) / 50.0f;
    project(depth, 0, m.m_fTrunkHeight * 0.25f, x, y);
    for (u32 k = 0; k < 3; ++k) {
        const f32 lit = std::min(1.0f, ambient[k] + diffuse[k] * nl);
        const f32 drawn = std::round(CLICK_BARK[k] * std::lround(lit * 255) / 255.0f);
        const int expected = int(std::lround(drawn * f + fogColour[k] * 255.0f * (1.0f - f)));
        EXPECT_NEAR(channel(x, y, k), expected, 4) << "channel " << k << " at " << x << ", " << y;
    }
    // A leaf card's corner texel is cut away (alpha test, mode 0): the sky shows there. The corner taken is one no
    // other card of the two visible trees (nor a trunk) covers (cards are camera-facing quads, as the kit builds them).
    const f32* vm = view.GetView().m;
    const f32 right[3] = {vm[0], vm[4], vm[8]}, up[3] = {vm[1], vm[5], vm[9]};
    auto screen = [&](const f32* p, f32& sx, f32& sy) {
        const f32* c = view.GetComposite().m;
        f32 q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = p[0] * c[k] + p[1] * c[4 + k] + p[2] * c[8 + k] + c[12 + k];
        sx = (q[0] / q[3] * 0.5f + 0.5f) * CLICK_SHOT_WIDTH;
        sy = (0.5f - q[1] / q[3] * 0.5f) * CLICK_SHOT_HEIGHT;
    };
    // A world point of a card at (a, b) in its own half-size units.
    auto cardPoint = [&](const ZrTreeKit::SLeafCard& card, f32 baseX, f32 baseY, f32 a, f32 b, f32* out) {
        const f32 ca = std::cos(card.m_fAngle), sa = std::sin(card.m_fAngle);
        for (int k = 0; k < 3; ++k) {
            const f32 r = (right[k] * ca + up[k] * sa) * card.m_fHalfWidth;
            const f32 u = (-right[k] * sa + up[k] * ca) * card.m_fHalfHeight;
            const f32 centre = k == 0 ? baseX + card.m_vCentre.x : k == 1 ? baseY + card.m_vCentre.y : card.m_vCentre.z;
            out[k] = centre + r * a + u * b;
        }
    };
    auto covered = [&](f32 sx, f32 sy, const ZrTreeKit::SLeafCard* except) {
        const f32 bases[2][2] = {{20, 0}, {30, -6}};
        for (const auto& base : bases)
            for (const ZrTreeKit::SLeafCard& card : m.m_aLeafCards) {
                if (&card == except && base[0] == 20)
                    continue;
                f32 corners[4][2];
                const f32 ab[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int i = 0; i < 4; ++i) {
                    f32 p[3];
                    cardPoint(card, base[0], base[1], ab[i][0], ab[i][1], p);
                    screen(p, corners[i][0], corners[i][1]);
                }
                int sign = 0;
                bool inside = true;
                for (int i = 0; i < 4 && inside; ++i) {
                    const f32* a = corners[i];
                    const f32* b = corners[(i + 1) % 4];
                    const f32 cross = (b[0] - a[0]) * (sy - a[1]) - (b[1] - a[1]) * (sx - a[0]);
                    const int s2 = cross > 0 ? 1 : -1;
                    inside = sign == 0 || s2 == sign;
                    sign = s2;
                }
                if (inside)
                    return true;
            }
        return false;
    };
    bool checkedCorner = false;
    for (const ZrTreeKit::SLeafCard& card : m.m_aLeafCards) {
        f32 p[3], sx, sy;
        cardPoint(card, 20, 0, 0.95f, 0.95f, p);
        screen(p, sx, sy);
        if (p[2] < m.m_fTrunkHeight * 1.05f) // where the trunk may stand behind
            continue;
        if (covered(sx, sy, &card) || covered(sx - 2, sy - 2, &card) || covered(sx + 2, sy + 2, &card))
            continue;
        for (u32 k = 0; k < 3; ++k)
            EXPECT_EQ(channel(u32(sx), u32(sy), k), skyRgb[k]) << "corner " << sx << ", " << sy;
        cardPoint(card, 20, 0, 0, 0, p);
        screen(p, sx, sy);
        EXPECT_GT(channel(u32(sx), u32(sy), 1), channel(u32(sx), u32(sy), 0) + 20) << "leaf at " << sx << ", " << sy;
        checkedCorner = true;
        break;
    }
    EXPECT_TRUE(checkedCorner);
    // Where the tree at 1,600 m would stand: only sky.
    project(1600, 100, 3, x, y);
    for (u32 k = 0; k < 3; ++k)
        EXPECT_EQ(channel(x, y, k), skyRgb[k]);

    // A steady frame (the same view) makes no kit allocation.
    struct Counting : ZrTreeKit::CAllocator
    {
        void* Alloc(size_t size) override
        {
            ++m_uAllocations;
            return m_pPrevious ? m_pPrevious->Alloc(size) : std::malloc(size);
        }
        void Free(void* block) override { m_pPrevious ? m_pPrevious->Free(block) : std::free(block); }
        ZrTreeKit::CAllocator* m_pPrevious = nullptr;
        u32 m_uAllocations = 0;
    } counting;
    counting.m_pPrevious = ZrTreeKit::GetAllocator();
    ZrTreeKit::SetAllocator(&counting);
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
    m_pManager->GetTreesClick()->Render(2);
    m_pManager->GetGrassClick()->Render(2);
    m_pManager->GetTransparentClick()->Render(2);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    renderer->DisplayFrame();
    ZrTreeKit::SetAllocator(counting.m_pPrevious);
    EXPECT_EQ(counting.m_uAllocations, 0u);
    EXPECT_EQ(forest->GetDrawCallCount(), 2u);

    m_pManager->ReleaseGraphics();
    EXPECT_EQ(m_pManager->GetForestCount(), 0u);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(ZrTreesRenderClickTest, TheTreesShadowGeneratorIsActiveWhileTheGraphicsLiveAndThePreviousOneReturns)
{
    ZrStartSceneForTests();
    ZrRendererManager::Destroy();
    ZrD3D9ResetHooks();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::ShutdownDirect3D();
    ASSERT_TRUE(ZrShadowManager::Create());
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 640;
    config->m_uHeight = 480;
    config->m_fAspectRatio = 4.0f / 3.0f;
    config->m_kShadersPath = ZrPath(u"NoShadersHere");
    config->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1");
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(engine && engine->GetActiveShadowClickGenerator());
    const std::string before = engine->GetActiveShadowClickGenerator()->GetName().GetString();

    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    ASSERT_NE(ZrTreesRenderClickShadows::GetInstance(), nullptr);
    EXPECT_STREQ(engine->GetActiveShadowClickGenerator()->GetName().GetString(), "ZrTreesRenderClickShadowGenerator");
    EXPECT_TRUE(engine->GetActiveShadowClickGenerator()->GetRTTI()->IsKindOf(&ZrEnShadowClickGenerator::ms_RTTI));
    EXPECT_EQ(m_pManager->GetPreviousShadowClickGenerator(), before);
    ASSERT_NE(m_pManager->GetShadowSplits(), nullptr);
    EXPECT_STREQ(m_pManager->GetShadowSplits()->GetName(), "ZrTreesRenderClickShadows");
    EXPECT_EQ(m_pManager->GetShadowSplits()->GetKind(), ZrTreesRenderClick::KIND_SHADOWS);

    ASSERT_TRUE(m_pManager->InitGraphics());
    ZrRenderPass* opaque = ZrRendererManager::Get()->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    EXPECT_STREQ(NameAt(opaque, true), "ZrTreesRenderClick");
    EXPECT_TRUE(m_pManager->ReleaseGraphics());
    EXPECT_STRNE(NameAt(opaque, true), "ZrTreesRenderClick");
    EXPECT_EQ(engine->GetActiveShadowClickGenerator()->GetName().GetString(), before);
    // Without shadows the trees take no shadow map: none is recorded and none drawn.
    m_pManager->SetShadowMap(nullptr);
    EXPECT_EQ(m_pManager->GetShadowMap(), nullptr);
    EXPECT_EQ(m_pManager->GetRenderInfo().m_iShadowMapCount, 0);
    ZrTreesManager::DestroyInstance();
    ZrRendererManager::Destroy();
    ZrShadowManager::Destroy();
    EnDX9Renderer::ShutdownDirect3D();
}
