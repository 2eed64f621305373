// The statistics screen's live portrait on the renderer manager's devices: once another club's player's portrait
// object is loaded its render click stands in the pre-process pass and every frame draws the scene's camera view
// into the picture's texture; a change of the scene shows in the texture at the next frame. Direct3D 9 on the OpenGL
// device (read back and compared) and on the recording device (the draws counted), Direct3D 10 on the OpenGL device.
// A walking player's own portrait scene loads through the renderer manager and is drawn the same way. The HUD's
// overlay draws the portrait only while it is shown. With workers (the interfaces' workers mode) the portrait object
// and the walking player's scene load on one; otherwise at once.
// The pictures are saved under BTV_FLASH_SHOT_DIR when set.
#include "screens/match/ZrPlayerStatsPortrait.h"

#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrXmlDocManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrPortraitScene.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashMovie.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestPng.h"
#include "tests/ZrTestPortraitClub.h"
#include "tests/ZrTestServiceScope.h"
#include "world/ZrPortraitComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr u32 SIZE = 64;

class PlayerStatsPortraitDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        m_kPortrait.Shutdown();
        ZrGuiInterface::SetLoadJobsOnWorkers(false);
        ZrEsfManager::OnRendererDestroyed();
        ZrBakeDeviceFixture::TearDown();
    }
    // A camera 5 m before the red kit, looking at it.
    void WritePortraitObject()
    {
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "ShirtKits.esf", Work() / "ShirtKits.esf",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Portrait.xml",
                  ZrTestPortraitSceneXml("PortraitCamera", "Portrait_${playerRowId}", "Kit0"));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // One frame of the manager: the portrait brought up to date first, as the panel's update does.
    void Frame()
    {
        ASSERT_TRUE(m_kPortrait.Update(0.04f));
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
    }
    // The texture read back (4 bytes a texel: BGRA, RGBA on Direct3D 10), saved as a PNG when asked.
    std::vector<u8> ReadTexture(const char* shot)
    {
        std::vector<u8> texels;
        EnRenderer* renderer = EnRenderer::GetRenderer();
        EnPointer<EnPixelData> pixels(renderer ? renderer->TakeScreenShot(nullptr, m_kPortrait.GetRenderTarget())
                                               : nullptr);
        if (!pixels || pixels->GetBytesPerPixel() != 4)
            return texels;
        texels.assign(pixels->GetPixels(), pixels->GetPixels() + size_t(pixels->GetWidth()) * pixels->GetHeight() * 4);
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR")) {
            const bool bgra = EnDynamicCast<EnD3D10Renderer>(renderer) == nullptr;
            std::vector<u8> rgba(texels.size());
            for (size_t i = 0; i + 3 < texels.size(); i += 4) {
                rgba[i] = texels[i + (bgra ? 2 : 0)], rgba[i + 1] = texels[i + 1], rgba[i + 2] = texels[i + (bgra ? 0 : 2)];
                rgba[i + 3] = 255;
            }
            ZrTestPng::Write(std::string(dir) + "/" + shot, pixels->GetWidth(), pixels->GetHeight(), rgba);
        }
        return texels;
    }
    // Texels something was drawn on: the click clears to transparent black.
    static u32 Drawn(const std::vector<u8>& texels)
    {
        u32 drawn = 0;
        for (size_t i = 0; i + 3 < texels.size(); i += 4)
            if (texels[i] > 8 || texels[i + 1] > 8 || texels[i + 2] > 8)
                ++drawn;
        return drawn;
    }
    // The mean texel position of what was drawn (x, y).
    static std::pair<f32, f32> Centre(const std::vector<u8>& texels)
    {
        f64 x = 0, y = 0;
        u32 n = 0;
        for (u32 i = 0; i < SIZE * SIZE; ++i) {
            const u8* t = &texels[size_t(i) * 4];
            if (t[0] > 8 || t[1] > 8 || t[2] > 8) {
                x += i % SIZE, y += i / SIZE, ++n;
            }
        }
        return n ? std::make_pair(f32(x / n), f32(y / n)) : std::make_pair(-1.0f, -1.0f);
    }
    // The draws the device recorded so far.
    static u32 DeviceDraws()
    {
        if (auto* d3d10 = EnDynamicCast<EnD3D10Renderer>(EnRenderer::GetRenderer()))
            return ZrD3D10CountCalls(d3d10->GetD3DDevice(), ZR_D3D10_CALL_DRAW);
        EnDX9Renderer* dx9 = EnDynamicCast<EnDX9Renderer>(EnRenderer::GetRenderer());
        return dx9 ? ZrD3D9CountCalls(dx9->GetD3DDevice(), ZR_D3D9_CALL_DRAW) : 0;
    }

    // A walking player's entity: his portrait component over the scene file "Character\Player\Walking\Portrait.xml"
    // and his player data component.
    struct Walker
    {
        ZrRefPtr<ZrEntity> m_kEntity{new ZrEntity()};
        ZrRefPtr<ZrPortraitComponent> m_kComponent{new ZrPortraitComponent()};
        ZrRefPtr<ZrPortraitScene> m_kScene{
            new ZrPortraitScene(ZrPath(u"Character\\Player\\Walking\\Portrait.xml"), nullptr)};
        ZrRefPtr<ZrPlayerDataComponent> m_kData{new ZrPlayerDataComponent()};

        bool Make(u32 player)
        {
            m_kComponent->SetPortraitScene(m_kScene.Get());
            m_kData->SetPlayerData(ZrPlayerData(player));
            return m_kEntity->AttachComponent(m_kComponent.Get()) && m_kEntity->AttachComponent(m_kData.Get());
        }
        void Drop()
        {
            m_kEntity->DetachComponent(m_kData.Get());
            m_kEntity->DetachComponent(m_kComponent.Get());
        }
    };

    ZrPlayerStatsPortrait m_kPortrait;
};
} // namespace

// Each device: the loaded portrait's click joins the pre-process pass and draws at every frame (one count and the
// kit's draws a frame); on OpenGL the kit fills a good share of the texture, and moving the kit across the
// camera's view shows in the next frame's texture (the drawn texels' centre moves with it); taken out
// of the frames, the click draws no more.
TEST_F(PlayerStatsPortraitDrawnTest, EveryFrameDrawsTheLivePortraitAndAChangedSceneShowsAtTheNextFrame)
{
    struct Row
    {
        const char* m_pcName;
        bool m_bGL;
        ZrRendererConfig::ERendererType m_eType;
    };
    const Row rows[] = {{"dx9_gl", true, ZrRendererConfig::RENDERER_TYPE_DX9},
                        {"dx9_recording", false, ZrRendererConfig::RENDERER_TYPE_DX9},
                        {"dx10_gl", true, ZrRendererConfig::RENDERER_TYPE_DX10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pcName);
        if (!Start(row.m_bGL, row.m_eType)) {
            if (row.m_bGL)
                GTEST_SKIP() << "no video for the OpenGL device";
            FAIL() << "the renderer manager did not start";
        }
        const bool d3d10 = EnDynamicCast<EnD3D10Renderer>(EnRenderer::GetRenderer()) != nullptr;
        ASSERT_EQ(d3d10, row.m_eType == ZrRendererConfig::RENDERER_TYPE_DX10) << "the row's renderer runs";
        ZrStartObjectModelForTests();
        WritePortraitObject();
        ASSERT_TRUE(m_kPortrait.CreateTexture(SIZE, SIZE, EnRenderer::GetRenderer()));
        m_kPortrait.SetPlayer(nullptr, 0x2A, nullptr);
        ASSERT_TRUE(m_kPortrait.WaitLoad());
        ASSERT_TRUE(m_kPortrait.IsLoadedObjectHeld());
        ASSERT_EQ(m_kPortrait.GetSceneObjects().size(), 0u) << "nothing is prepared before the first update";

        const u32 drawsBefore = DeviceDraws(), countBefore = m_kPortrait.GetDrawCount();
        Frame();
        EXPECT_TRUE(m_kPortrait.IsClickInFrame());
        EXPECT_EQ(m_kPortrait.GetDrawCount(), countBefore + 1);
        ASSERT_EQ(m_kPortrait.GetSceneObjects().size(), 1u);
        const u32 firstDraws = DeviceDraws() - drawsBefore;
        EXPECT_GT(firstDraws, 0u) << "the kit is drawn";
        const std::vector<u8> whole = ReadTexture((std::string("portrait_") + row.m_pcName + "_whole.png").c_str());
        ASSERT_EQ(whole.size(), size_t(SIZE) * SIZE * 4);

        // The kit moved 1 m across the view (about 13 texels at 5 m): the next frame shows it so.
        ZrSceneGraphNode* root = m_kPortrait.GetSceneObjects()[0]->GetSceneGraphRoot();
        ASSERT_TRUE(root);
        const ZrVec3 at = root->GetLocalTranslation();
        root->SetLocalTranslation(ZrVec3(at.GetX(), at.GetY() + 1.0f, at.GetZ() + 1.0f));
        const u32 drawsMoved = DeviceDraws();
        Frame();
        EXPECT_EQ(m_kPortrait.GetDrawCount(), countBefore + 2);
        EXPECT_EQ(DeviceDraws() - drawsMoved, firstDraws) << "the next frame draws the kit again";
        const std::vector<u8> moved = ReadTexture((std::string("portrait_") + row.m_pcName + "_moved.png").c_str());
        ASSERT_EQ(moved.size(), whole.size());
        if (row.m_bGL) {
            const u32 before = Drawn(whole), after = Drawn(moved);
            EXPECT_GT(before * 10, SIZE * SIZE) << before << " texels drawn";
            EXPECT_GT(after, 0u);
            const auto [x0, y0] = Centre(whole);
            const auto [x1, y1] = Centre(moved);
            EXPECT_GT(std::abs(x1 - x0) + std::abs(y1 - y0), 6.0f)
                << "the drawn kit's centre moved from " << x0 << "," << y0 << " to " << x1 << "," << y1;
        } else {
            EXPECT_EQ(Drawn(moved), 0u) << "the recording device only clears";
        }

        // Hidden: the click leaves the frames.
        m_kPortrait.Pause();
        EXPECT_FALSE(m_kPortrait.IsClickInFrame());
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
        EXPECT_EQ(m_kPortrait.GetDrawCount(), countBefore + 2);
        m_kPortrait.Shutdown();
        ZrEsfManager::OnRendererDestroyed();
        Stop();
    }
}

// A player who walks the club world: his entity's portrait scene is the picture's. It loads at the first update
// through the renderer manager (nothing is loaded for his record), his component takes his player and updates the
// scene each frame, and the frame's click draws it: the blue kit of his scene at the texture's centre, not the red
// portrait object's, and no texel of red. Let go of, his component's use ends and the click leaves the frames.
TEST_F(PlayerStatsPortraitDrawnTest, AWalkingPlayersOwnPortraitSceneIsDrawnIntoThePicture)
{
    ZrTestPortraitClub club;
    club.Start();
    const u32 player = club.Make(1)[0];
    if (!Start(true)) {
        club.Stop();
        GTEST_SKIP() << "no video for the OpenGL device";
    }
    ZrStartObjectModelForTests();
    WritePortraitObject();
    WriteFile(Work() / "Character" / "Player" / "Walking" / "Portrait.xml",
              ZrTestPortraitSceneXml("WalkingCamera", "WalkingPortrait", "Kit1"));
    ZrXmlDocManager::GetInstance()->FlushCache();
    Walker made;
    ASSERT_TRUE(made.Make(player));
    ZrEntity* walker = made.m_kEntity.Get();
    ZrPortraitComponent* component = made.m_kComponent.Get();
    ZrPortraitScene* scene = made.m_kScene.Get();
    ASSERT_TRUE(m_kPortrait.CreateTexture(SIZE, SIZE, EnRenderer::GetRenderer()));

    m_kPortrait.SetPlayer(nullptr, player, walker);
    EXPECT_EQ(m_kPortrait.GetComponent(), component);
    EXPECT_EQ(component->GetUseCount(), 1u);
    EXPECT_EQ(scene->GetLoadedScene(), nullptr) << "loaded at its first update";
    Frame();
    EXPECT_NE(scene->GetLoadedScene(), nullptr);
    EXPECT_EQ(m_kPortrait.GetLoad(), nullptr) << "nothing loaded for his record";
    EXPECT_EQ(m_kPortrait.GetLoadCount(), 0u);
    EXPECT_EQ(m_kPortrait.GetCamera(), scene->GetCamera());
    EXPECT_EQ(component->GetPlayer().GetRecord(), player);
    EXPECT_GE(component->GetSceneUpdateCount(), 2u) << "at the choice and at the update";
    EXPECT_TRUE(m_kPortrait.IsClickInFrame());
    EXPECT_EQ(m_kPortrait.GetDrawCount(), 1u);
    const std::vector<u8> texels = ReadTexture("portrait_walking_player.png");
    ASSERT_EQ(texels.size(), size_t(SIZE) * SIZE * 4);
    const u8* centre = &texels[(size_t(SIZE / 2) * SIZE + SIZE / 2) * 4];
    EXPECT_GT(centre[0], 200) << "blue";
    EXPECT_LT(centre[2], 40) << "not red";
    u32 blue = 0, red = 0;
    for (size_t i = 0; i + 3 < texels.size(); i += 4) {
        blue += texels[i] > 200 && texels[i + 2] < 40;
        red += texels[i + 2] > 200 && texels[i] < 40;
    }
    EXPECT_GT(blue * 10, SIZE * SIZE) << blue << " blue texels";
    EXPECT_EQ(red, 0u);

    m_kPortrait.LetGo();
    EXPECT_EQ(component->GetUseCount(), 0u);
    EXPECT_FALSE(m_kPortrait.IsClickInFrame());
    made.Drop();
    m_kPortrait.Shutdown();
    ZrEsfManager::OnRendererDestroyed();
    Stop();
    club.Stop();
}

// The HUD's overlay over its bundled layout with the renderer manager: shown on another club's player, its update
// puts the portrait's click into the frames and each frame draws it; hidden, the click leaves the frames at once and
// the frames draw no portrait; shown again, the next update brings it back.
TEST_F(PlayerStatsPortraitDrawnTest, TheOverlaysPortraitIsDrawnOnlyWhileTheOverlayIsShown)
{
    ZrTestPortraitClub club;
    club.Start();
    club.Make(1);
    const u32 stranger = club.AddStranger();
    if (!Start(true)) {
        club.Stop();
        GTEST_SKIP() << "no video for the OpenGL device";
    }
    ZrStartObjectModelForTests();
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrTestWriteGuiFonts(Work());
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    WritePortraitObject();
    const std::string source = BTV_GAMEDATA_SOURCE_DIR;
    for (const char* file : {"Flash/Gui/GuiPlayerStats2d.xml", "Flash/GuiPlayerStats2d.gfx", "Flash/ZrTheme.gfx"})
        WriteFile(Work() / file, ReadFile(source + "/" + file));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrFlashManager::Destroy();
    ASSERT_TRUE(ZrFlashManager::Create(EnRenderer::GetRenderer()));
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    {
        ZrRefPtr<ZrGuiInterfacePlayerStats2d> stats(new ZrGuiInterfacePlayerStats2d());
        stats->Prepare();
        ZrGuiManager::Get()->OpenInterface(stats.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ASSERT_TRUE(stats->IsLoaded());
        const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
        ASSERT_NE(portrait.GetTexture(), nullptr);
        stats->SetVisible(true);
        stats->SetPlayer(stranger);
        ASSERT_TRUE(stats->WaitForPortrait());
        stats->Update();
        EXPECT_TRUE(portrait.IsClickInFrame());
        for (u32 frame = 1; frame <= 2; ++frame) {
            ZrRendererManager::Get()->RenderFrame();
            ZrRendererManager::Get()->DisplayFrame();
            EXPECT_EQ(portrait.GetDrawCount(), frame);
        }
        ZrFxNodeInfo loading;
        ASSERT_TRUE(stats->GetPanelMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView->GetNodeInfo(
            "PlayerStatistics.PlayerPanelLoading", loading));
        EXPECT_FALSE(loading.m_bVisible) << "the picture shows the portrait";

        stats->SetVisible(false);
        EXPECT_FALSE(portrait.IsClickInFrame()) << "hidden: out of the frames at once";
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
        stats->Update();
        EXPECT_FALSE(portrait.IsClickInFrame()) << "and not brought back while hidden";
        EXPECT_EQ(portrait.GetDrawCount(), 2u);

        stats->SetVisible(true);
        stats->Update();
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
        EXPECT_EQ(portrait.GetDrawCount(), 3u);
        ZrGuiManager::Get()->CloseInterface(stats.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
    ZrGuiManager::Destroy();
    ZrFlashManager::Destroy();
    ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
    ZrEsfManager::OnRendererDestroyed();
    Stop();
    club.Stop();
}

// With the task system's workers the portrait object (the kit's scene file) loads on a worker while the main thread
// polls; once it has ended the main thread takes the scene and the frames draw it (the recording device: the kit's
// draws at each frame). The ThreadSanitizer build runs this load.
TEST_F(PlayerStatsPortraitDrawnTest, OnTheWorkersThePortraitObjectLoadsAndTheMainThreadDrawsIt)
{
    // The workers join the system the devices started (its thread hooks in place first), and the thread system
    // stays the system's.
    ASSERT_TRUE(Start(false));
    ZrTestWorkersScope workers;
    ASSERT_TRUE(workers.Start());
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    ZrStartObjectModelForTests();
    WritePortraitObject();
    ASSERT_TRUE(m_kPortrait.CreateTexture(SIZE, SIZE, EnRenderer::GetRenderer()));
    m_kPortrait.SetPlayer(nullptr, 0x2C, nullptr);
    ASSERT_NE(m_kPortrait.GetLoad(), nullptr);
    // Until the worker reports the end (a bound against a hang, not a time); nothing is drawn meanwhile.
    for (u32 i = 0; i < 100000000 && !m_kPortrait.PollLoad(); ++i) {
        EXPECT_FALSE(m_kPortrait.Update(0.04f));
        std::this_thread::yield();
    }
    ASSERT_TRUE(m_kPortrait.IsLoadedObjectHeld());
    ASSERT_TRUE(m_kPortrait.GetLoad()->IsLoaded());
    const u32 draws = DeviceDraws();
    Frame();
    EXPECT_EQ(m_kPortrait.GetDrawCount(), 1u);
    EXPECT_GT(DeviceDraws(), draws) << "the kit is drawn";
    m_kPortrait.Shutdown();
    ZrEsfManager::OnRendererDestroyed();
    Stop();
}

// A walking player with workers: his entity's scene file loads on a worker (his kit's row id among its values) while
// his component keeps updating on the main thread; nothing shows meanwhile and his scene stays unloaded; once the
// load has ended the main thread's next update takes the scene, and the frame draws it. Nothing is loaded for his
// record. In the inline mode (workers running, the interfaces not on them) the file is read at the choice and
// taken at the first update.
TEST_F(PlayerStatsPortraitDrawnTest, OnTheWorkersAWalkingPlayersSceneLoadsAndTheMainThreadTakesIt)
{
    ZrTestPortraitClub club;
    club.Start();
    const u32 player = club.Make(1)[0];
    ASSERT_TRUE(Start(false));
    ZrTestWorkersScope workers;
    ASSERT_TRUE(workers.Start());
    ZrStartObjectModelForTests();
    WritePortraitObject();
    WriteFile(Work() / "Character" / "Player" / "Walking" / "Portrait.xml",
              ZrTestPortraitSceneXml("WalkingCamera", "WalkingPortrait_${playerRowId}", "Kit1"));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(m_kPortrait.CreateTexture(SIZE, SIZE, EnRenderer::GetRenderer()));
    for (const bool onWorkers : {true, false}) {
        SCOPED_TRACE(onWorkers ? "workers" : "inline");
        ZrGuiInterface::SetLoadJobsOnWorkers(onWorkers);
        Walker made;
        ASSERT_TRUE(made.Make(player));
        ZrEntity* walker = made.m_kEntity.Get();
        ZrPortraitComponent* component = made.m_kComponent.Get();
        ZrPortraitScene* scene = made.m_kScene.Get();

        m_kPortrait.SetPlayer(nullptr, player, walker);
        ASSERT_NE(m_kPortrait.GetSceneLoad(), nullptr);
        EXPECT_EQ(m_kPortrait.GetSceneLoadCount(), onWorkers ? 1u : 2u);
        u32 updates = 0;
        // Until the main thread has taken the scene (a bound against a hang, not a time).
        while (updates < 100000000 && !scene->GetLoadedScene()) {
            const bool drawn = m_kPortrait.Update(0.04f);
            ++updates;
            EXPECT_EQ(drawn, scene->GetLoadedScene() != nullptr);
            if (!scene->GetLoadedScene())
                std::this_thread::yield();
        }
        ASSERT_NE(scene->GetLoadedScene(), nullptr);
        if (!onWorkers) {
            EXPECT_EQ(updates, 1u) << "read at the choice, taken at the first update";
        }
        EXPECT_EQ(m_kPortrait.GetSceneLoad(), nullptr) << "the load is let go of once taken";
        EXPECT_EQ(m_kPortrait.GetLoad(), nullptr) << "nothing loaded for his record";
        EXPECT_EQ(m_kPortrait.GetLoadCount(), 0u);
        EXPECT_GE(component->GetSceneUpdateCount(), updates + 1) << "his component updated at every update";
        EXPECT_EQ(component->GetPlayer().GetRecord(), player);
        ASSERT_EQ(scene->GetEntities().size(), 2u) << "the camera and his kit";
        ZrString8 kit("WalkingPortrait_");
        kit.Append(ZrToUtf8(ZrPlayerStatsPortrait::PlayerRowId(player)).CStr());
        EXPECT_TRUE(scene->GetEntities()[0]->GetName() == kit || scene->GetEntities()[1]->GetName() == kit)
            << "his row id among the file's values";
        const u32 draws = DeviceDraws(), count = m_kPortrait.GetDrawCount();
        Frame();
        EXPECT_EQ(m_kPortrait.GetDrawCount(), count + 1);
        EXPECT_GT(DeviceDraws(), draws) << "the kit is drawn";
        m_kPortrait.LetGo();
        EXPECT_EQ(component->GetUseCount(), 0u);
        made.Drop();
    }
    m_kPortrait.Shutdown();
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
    ZrEsfManager::OnRendererDestroyed();
    Stop();
    club.Stop();
}
