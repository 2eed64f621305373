// ZrRendererManager tests over the recording renderer: what a frame asks of the renderer and in which order, one
// manager per process, super sampling, resizing, the HUD passes, clicks queued from another thread, screenshots; a
// frame nobody looks at; the background textures a frame finishes first.
#include "app/ZrEngineApplication.h"
#include "app/ZrEsfManager.h"
#include "app/ZrPostProcessingManager.h"
#include "app/ZrRendererManagerRecording.h"
#include "app/ZrRenderingServices.h"
#include "app/ZrTextureManager.h"

#include "core/ZrSettings.h"
#include "engine/main/EnCamera.h"
#include "scene/ZrBakingCanvas.h"
#include "core/ZrThread.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnTestAllocatorScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestSystemStart.h"

#include "tests/ZrRecordingManagerScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

namespace
{
using Call = EnRecordingRenderer::ECall;

class ZrRendererManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = 1280;
        m_kConfig->m_uHeight = 720;
        m_kConfig->m_fAspectRatio = 16.0f / 9.0f;
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrRendererManager::Destroy();
        ZrSettings::SetBoolUnsafe("ZR_RENDERER_MANAGER_SUPER_SAMPLING", false);
        ZrSettings::SetUintUnsafe("ZR_RENDERER_MANAGER_SUPER_SAMPLING_MULTIPLIER", 2);
    }
    // The recording renderer receives the frame, whichever manager kind 1 makes elsewhere.
    ZrRecordingManagerScope m_kRecording;
    ZrRendererManagerRecording* Make()
    {
        EXPECT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
        return static_cast<ZrRendererManagerRecording*>(ZrRendererManager::Get());
    }
    // The calls of the last frame, as codes and bound targets.
    static std::vector<std::pair<Call, const EnRenderTargetGroup*>> Calls(EnRecordingRenderer* renderer)
    {
        std::vector<std::pair<Call, const EnRenderTargetGroup*>> calls;
        for (u32 i = 0; i < renderer->GetRecordCount(); ++i)
            calls.push_back({renderer->GetRecord(i).m_eCall, renderer->GetRecord(i).m_pkTarget});
        return calls;
    }
    // A click into a group of its own, so the frame's records show when it ran.
    static EnViewRenderClick* OwnTargetClick(EnRenderer* renderer, EnRenderTargetGroup** group)
    {
        En2DBuffer* buffer = renderer->CreateRenderTexture(64, 64);
        *group = EnRenderTargetGroup::Create(buffer, renderer);
        EnViewRenderClick* click = new EnViewRenderClick();
        click->SetRenderTargetGroup(*group);
        return click;
    }

    EnTestAllocatorScope m_kEngineAllocator;
    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrRendererManagerTest, FrameRunsThePassesInOrderBetweenBeginEndAndPresent)
{
    ZrRendererManagerRecording* manager = Make();
    ASSERT_NE(manager, nullptr);
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    EnRenderTargetGroup* preGroup = nullptr;
    EnRenderTargetGroup* hudGroup = nullptr;
    // Added in the opposite order of their passes.
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(OwnTargetClick(renderer, &hudGroup));
    manager->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS)->AddClick(OwnTargetClick(renderer, &preGroup));
    EnRenderTargetGroup* screen = renderer->GetDefaultRenderTargetGroup();

    renderer->ClearRecords();
    manager->RenderFrame();
    manager->DisplayFrame();
    const std::vector<std::pair<Call, const EnRenderTargetGroup*>> expected = {
        {EnRecordingRenderer::CALL_BEGIN_FRAME, nullptr},
        {EnRecordingRenderer::CALL_BEGIN_TARGET, preGroup},
        {EnRecordingRenderer::CALL_END_TARGET, preGroup},
        {EnRecordingRenderer::CALL_BEGIN_TARGET, screen}, // the background clear; "Opaque" draws on into it
        {EnRecordingRenderer::CALL_END_TARGET, screen},
        {EnRecordingRenderer::CALL_BEGIN_TARGET, hudGroup},
        {EnRecordingRenderer::CALL_END_TARGET, hudGroup},
        {EnRecordingRenderer::CALL_END_FRAME, nullptr},
        {EnRecordingRenderer::CALL_DISPLAY_FRAME, nullptr},
    };
    EXPECT_EQ(Calls(renderer), expected);
    EXPECT_EQ(renderer->GetRecord(3).m_uValue, EnRenderer::CLEAR_ALL);
    EXPECT_EQ(renderer->GetFrameCount(), 1u);
    // The background clear colours the back buffer with the setting's white.
    EXPECT_EQ(renderer->GetBackBufferColor().m_fR, 1.0f);
}

TEST_F(ZrRendererManagerTest, ClicksSharingTheScreenBindItOnceAndALaterOneClearsOnlyItsViewport)
{
    ZrRendererManagerRecording* manager = Make();
    ASSERT_NE(manager, nullptr);
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    EnViewRenderClick* corner = new EnViewRenderClick();
    corner->SetClearMode(EnRenderer::CLEAR_ZBUFFER);
    corner->SetViewport(EnRectF{0.5f, 1.0f, 1.0f, 0.5f});
    manager->GetRenderPass(ZrRendererManager::PASS_TRANSPARENT)->AddClick(corner);
    EnRenderTargetGroup* screen = renderer->GetDefaultRenderTargetGroup();

    renderer->ClearRecords();
    manager->RenderFrame();
    manager->DisplayFrame();
    u32 binds = 0, clears = 0;
    for (u32 i = 0; i < renderer->GetRecordCount(); ++i) {
        const EnRecordingRenderer::Record& record = renderer->GetRecord(i);
        if (record.m_eCall == EnRecordingRenderer::CALL_BEGIN_TARGET) {
            ++binds;
            EXPECT_EQ(record.m_pkTarget, screen);
            EXPECT_EQ(record.m_uValue, EnRenderer::CLEAR_ALL);
        }
        if (record.m_eCall == EnRecordingRenderer::CALL_CLEAR) {
            ++clears;
            EXPECT_EQ(record.m_pkTarget, screen);
            EXPECT_EQ(record.m_uValue, EnRenderer::CLEAR_ZBUFFER);
            EXPECT_EQ(record.m_kViewport, (EnRectF{0.5f, 1.0f, 1.0f, 0.5f}));
            EXPECT_EQ(record.m_uLockDepth, 1u);
        }
    }
    EXPECT_EQ(binds, 1u);
    EXPECT_EQ(clears, 1u);
    EXPECT_EQ(renderer->GetLockDepth(), 0u);
    EXPECT_EQ(renderer->GetFrameCount(), 1u);
}

// A pass drawing into a target of its own (the effect chain's input): a click put at its front after the target was
// set, and one whose target is the pass's old one, both draw into the pass's target; a click with a target of its
// own keeps it.
TEST_F(ZrRendererManagerTest, EveryClickOfARetargetedPassDrawsIntoItsTarget)
{
    ZrRendererManagerRecording* manager = Make();
    ASSERT_NE(manager, nullptr);
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    ZrRenderPass* pass = manager->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    EnRenderTargetGroup* first = nullptr;
    EnRenderTargetGroup* own = nullptr;
    EnPointer<EnViewRenderClick> keeper = OwnTargetClick(renderer, &own);
    EnPointer<EnViewRenderClick> unused = OwnTargetClick(renderer, &first);
    pass->SetOutputTarget(first);
    EnPointer<EnRenderTargetGroup> second = EnRenderTargetGroup::Create(renderer->CreateRenderTexture(64, 64), renderer);
    EnPointer<EnViewRenderClick> front = new EnViewRenderClick();
    pass->GetRenderClicks().AddHead(front);
    pass->GetRenderClicks().AddHead(keeper);
    // The pass's last click took the first target; the retarget moves it along.
    ASSERT_EQ(pass->GetRenderClicks().GetTailPos()->m_pkElement->GetRenderTargetGroup(), first);
    pass->SetOutputTarget(second);

    renderer->ClearRecords();
    manager->RenderFrame();
    manager->DisplayFrame();
    EXPECT_EQ(front->GetRenderTargetGroup(), second.Get());
    EXPECT_EQ(pass->GetRenderClicks().GetTailPos()->m_pkElement->GetRenderTargetGroup(), second.Get());
    EXPECT_EQ(keeper->GetRenderTargetGroup(), own);
    std::vector<const EnRenderTargetGroup*> bound;
    for (u32 i = 0; i < renderer->GetRecordCount(); ++i)
        if (renderer->GetRecord(i).m_eCall == EnRecordingRenderer::CALL_BEGIN_TARGET)
            bound.push_back(renderer->GetRecord(i).m_pkTarget);
    // The background's screen, then the pass: its own-target click, then the pass's target once for the rest; then
    // the transparent pass, which keeps the screen.
    const std::vector<const EnRenderTargetGroup*> expected = {renderer->GetDefaultRenderTargetGroup(), own,
                                                              second.Get(), renderer->GetDefaultRenderTargetGroup()};
    EXPECT_EQ(bound, expected);
    pass->RemoveClick(front);
    pass->RemoveClick(keeper);
    pass->SetOutputTarget(nullptr);
}

TEST_F(ZrRendererManagerTest, SecondCreateWarnsAndKeepsTheFirst)
{
    ZrRendererManager* first = Make();
    ZrRefPtr<ZrRendererConfigWin32> other(new ZrRendererConfigWin32());
    other->m_eType = ZrRendererConfig::RENDERER_TYPE_DX10;
    other->m_uWidth = 640;
    other->m_uHeight = 480;
    EXPECT_TRUE(ZrRendererManager::Create(other.Get()));
    EXPECT_EQ(ZrRendererManager::Get(), first);
    EXPECT_EQ(first->GetStoredWidth(), 1280u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, "ZrRendererManager has been already created"), 1u);
}

// A scene file read while no renderer ran holds no device buffers: the renderer that starts reads it anew, and what
// is read while it runs stays cached until it goes.
TEST_F(ZrRendererManagerTest, SceneFilesReadBeforeTheRendererStartsAreReadAnewAndKeptWhileItRuns)
{
    const ZrPath path(u"Early/Camera.esf");
    ZrRefPtr<ZrEsf> esf;
    bool inserted = false;
    ZrEsfManager::LoadCached(path, new EnCamera(), esf, inserted);
    ASSERT_TRUE(inserted);
    esf = nullptr;
    Make();
    ZrEsfManager::LoadCached(path, new EnCamera(), esf, inserted);
    EXPECT_TRUE(inserted) << "read anew";
    ZrEsfManager::LoadCached(path, new EnCamera(), esf, inserted);
    EXPECT_FALSE(inserted) << "kept while the renderer runs";
    esf = nullptr;
    ZrRendererManager::Destroy();
    ZrEsfManager::LoadCached(path, new EnCamera(), esf, inserted);
    EXPECT_TRUE(inserted) << "dropped with the renderer";
    esf = nullptr;
    ZrEsfManager::OnRendererDestroyed();
}

TEST_F(ZrRendererManagerTest, TheEffectChainLivesAsLongAsTheManager)
{
    ASSERT_FALSE(ZrPostProcessingManager::IsCreated());
    ZrRendererManager* manager = Make();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(ZrPostProcessingManager::IsCreated());
    // With no effect the frame passes draw as before and the post-process pass stays empty.
    manager->RenderFrame();
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_POST_PROCESS)->GetClickCount(), 0u);
    ZrRendererManager::Destroy();
    EXPECT_FALSE(ZrPostProcessingManager::IsCreated());
}

TEST_F(ZrRendererManagerTest, TheDirect3D10KindThatCannotStartSaysSoAndRunsOnTheDirect3D9Manager)
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX10;
    config->m_uWidth = 640;
    config->m_uHeight = 480;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ASSERT_NE(ZrRendererManager::Get(), nullptr);
    // Without a window the Direct3D 10 manager does not start.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, "Direct3D 10 renderer manager did not start; running "
                                                              "Direct3D 9"),
              1u);
    EXPECT_NE(ZrRendererManager::Get()->GetRenderer(), nullptr);
    ZrRendererManager::Destroy();
}

TEST_F(ZrRendererManagerTest, SuperSamplingRendersAtTheMultipleAndRetargetsTheScreenClicks)
{
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_MANAGER_SUPER_SAMPLING", true);
    ZrRendererManagerRecording* manager = Make();
    ASSERT_TRUE(manager->IsSuperSampling());
    EnRenderTargetGroup* target = manager->GetRenderTargetGroup();
    EXPECT_EQ(target->GetWidth(0), 2560u);
    EXPECT_EQ(target->GetHeight(0), 1440u);
    EXPECT_EQ(manager->GetStoredWidth(), 2560u);
    EXPECT_EQ(manager->GetStoredHeight(), 1440u);
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    renderer->ClearRecords();
    manager->RenderFrame();
    manager->DisplayFrame();
    // The background clears the big target, which is copied down before the present.
    EXPECT_EQ(renderer->GetRecord(1).m_eCall, EnRecordingRenderer::CALL_BEGIN_TARGET);
    EXPECT_EQ(renderer->GetRecord(1).m_pkTarget, target);
    const u32 last = renderer->GetRecordCount() - 1;
    EXPECT_EQ(renderer->GetRecord(last - 1).m_eCall, EnRecordingRenderer::CALL_COPY_SUPER_SAMPLED);
}

TEST_F(ZrRendererManagerTest, SuperSampledTargetTheDeviceRefusesFallsBackToTheScreen)
{
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_MANAGER_SUPER_SAMPLING", true);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_MANAGER_SUPER_SAMPLING_MULTIPLIER", 100);
    ZrRendererManagerRecording* manager = Make();
    EXPECT_FALSE(manager->IsSuperSampling());
    EXPECT_EQ(manager->GetStoredWidth(), 1280u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark,
                                  "could not create the super sampled texture (128000x72000)"),
              1u);
}

TEST_F(ZrRendererManagerTest, ResizeRefusesAZeroSizeAndKeepsTheOld)
{
    ZrRendererManagerRecording* manager = Make();
    struct Row
    {
        u32 m_uWidth, m_uHeight;
        bool m_bAccepted;
        const char* m_pLogged;
    };
    const Row rows[] = {
        {0, 720, false, "Invalid screen size: 0x720"},
        {1024, 0, false, "Invalid screen size: 1024x0"},
        {1280, 720, true, nullptr},
        {1024, 768, true, nullptr},
    };
    for (const Row& r : rows) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        const u32 width = manager->GetStoredWidth();
        EXPECT_EQ(manager->Resize(r.m_uWidth, r.m_uHeight), r.m_bAccepted);
        EXPECT_EQ(manager->GetStoredWidth(), r.m_bAccepted ? r.m_uWidth : width);
        if (r.m_pLogged) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, r.m_pLogged), 1u);
        }
    }
    EXPECT_EQ(m_kConfig->m_uHeight, 768u);
}

TEST_F(ZrRendererManagerTest, DisabledHudPassesLeaveTheFrameButKeepTheirClicks)
{
    ZrRendererManagerRecording* manager = Make();
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    EnRenderTargetGroup* hudGroup = nullptr;
    EnRenderTargetGroup* unfilteredGroup = nullptr;
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(OwnTargetClick(renderer, &hudGroup));
    manager->GetRenderPass(ZrRendererManager::PASS_UNFILTERED)->AddClick(OwnTargetClick(renderer, &unfilteredGroup));
    ZrEngineApplication application;
    EXPECT_TRUE(application.IsHudRenderingEnabled());
    application.EnableHudRendering(false);
    EXPECT_FALSE(application.IsHudRenderingEnabled());

    renderer->ClearRecords();
    manager->RenderFrame();
    for (const auto& call : Calls(renderer)) {
        EXPECT_NE(call.second, hudGroup);
        EXPECT_NE(call.second, unfilteredGroup);
    }
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_HUD)->GetClickCount(), 1u);
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_UNFILTERED)->GetClickCount(), 1u);
    application.ToggleHudRendering();
    EXPECT_TRUE(manager->GetRenderPass(ZrRendererManager::PASS_UNFILTERED)->IsEnabled());
}

namespace
{
// Counts the frames it was run in.
class CountingClick : public EnRenderClick
{
public:
    u32 GetNumObjectsDrawn() const override { return 0; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return 0.0f; }
    void PerformRendering(u32) override { ++m_uRuns; }
    u32 m_uRuns = 0;
};
} // namespace

// A frame nobody looks at begins, ends and is shown, but binds no target and draws no pass; queued clicks still join
// their passes, and a click registered for undrawn frames runs while it is active in an enabled pass.
TEST_F(ZrRendererManagerTest, AnUndrawnFrameDrawsNoPassButRunsTheClicksThatAdvanceTheGame)
{
    ZrRendererManagerRecording* manager = Make();
    ASSERT_NE(manager, nullptr);
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    EnRenderTargetGroup* hudGroup = nullptr;
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(OwnTargetClick(renderer, &hudGroup));
    EnPointer<CountingClick> fade(new CountingClick());
    EnPointer<CountingClick> other(new CountingClick());
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(fade);
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(other);
    manager->AddUndrawnFrameClick(fade);
    EnViewRenderClick* queued = new EnViewRenderClick();
    EnAddRef(queued);
    manager->QueueRenderClick(queued, ZrRendererManager::PASS_POST_PROCESS);

    renderer->ClearRecords();
    manager->RunUndrawnFrame();
    const std::vector<std::pair<Call, const EnRenderTargetGroup*>> expected = {
        {EnRecordingRenderer::CALL_BEGIN_FRAME, nullptr},
        {EnRecordingRenderer::CALL_END_FRAME, nullptr},
        {EnRecordingRenderer::CALL_DISPLAY_FRAME, nullptr},
    };
    EXPECT_EQ(Calls(renderer), expected);
    EXPECT_EQ(fade->m_uRuns, 1u);
    EXPECT_EQ(other->m_uRuns, 0u) << "a click not registered is not run";
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_POST_PROCESS)->GetClickCount(), 1u);
    EXPECT_EQ(manager->GetUndrawnFrameCount(), 1u);

    // A disabled pass or an inactive click runs in no frame; a removed click no longer in undrawn ones.
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->SetEnabled(false);
    manager->RunUndrawnFrame();
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->SetEnabled(true);
    fade->SetActive(false);
    manager->RunUndrawnFrame();
    fade->SetActive(true);
    EXPECT_EQ(fade->m_uRuns, 1u);
    manager->RemoveUndrawnFrameClick(fade);
    manager->RunUndrawnFrame();
    EXPECT_EQ(fade->m_uRuns, 1u);
    manager->RenderFrame();
    manager->DisplayFrame();
    EXPECT_EQ(fade->m_uRuns, 2u) << "a drawn frame runs it as before";
    manager->QueueRemoveRenderClick(queued, ZrRendererManager::PASS_POST_PROCESS);
    manager->ReleaseTasks();
    EnDropRef(queued);
}

// Textures asked for in the background are finished before a frame, drawn or not, runs its passes: what a frame
// shows never depends on how fast the workers were.
TEST_F(ZrRendererManagerTest, AFrameFinishesTheTexturesAskedForInTheBackgroundFirst)
{
    ZrRendererManagerRecording* manager = Make();
    ASSERT_NE(manager, nullptr);
    const bool ownTextures = !ZrTextureManager::Instance();
    ZrTextureManager::Create();
    ZrTextureManager* textures = ZrTextureManager::Instance();
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "undrawn");
        ZrRefPtr<ZrTexture> texture = textures->LoadTextureAsync(ZrPath(u"Textures\\NoSuchPicture"), nullptr, -1);
        ASSERT_TRUE(texture);
        EXPECT_EQ(textures->GetBackgroundLoadCount(), 1u);
        if (drawn) {
            manager->RenderFrame();
            manager->DisplayFrame();
        } else {
            manager->RunUndrawnFrame();
        }
        EXPECT_EQ(textures->GetBackgroundLoadCount(), 0u);
        EXPECT_FALSE(textures->IsTextureCached(ZrPath(u"Textures\\NoSuchPicture"))) << "no file: looked for again";
    }
    if (ownTextures)
        ZrTextureManager::Destroy();
}

TEST_F(ZrRendererManagerTest, ClicksQueuedFromAnotherThreadEnterAtTheNextFrame)
{
    ZrRendererManagerRecording* manager = Make();
    EnViewRenderClick* click = new EnViewRenderClick();
    EnAddRef(click);
    std::thread worker([&] { manager->QueueRenderClick(click, ZrRendererManager::PASS_POST_PROCESS); });
    worker.join();
    ZrRenderPass* pass = manager->GetRenderPass(ZrRendererManager::PASS_POST_PROCESS);
    EXPECT_EQ(pass->GetClickCount(), 0u);
    manager->RenderFrame();
    EXPECT_EQ(pass->GetClickCount(), 1u);
    manager->QueueRemoveRenderClick(click, ZrRendererManager::PASS_POST_PROCESS);
    manager->ReleaseTasks();
    EXPECT_EQ(pass->GetClickCount(), 0u);
    EXPECT_EQ(click->GetRefCount(), 1u);
    EnDropRef(click);
}

// Between screens the clicks that came through the queue leave their passes and the queued ones are dropped; the
// frame's own clicks stay.
TEST_F(ZrRendererManagerTest, ClearingTheRenderObjectsTakesOutWhatTheQueueBroughtIn)
{
    ZrRendererManagerRecording* manager = Make();
    ZrRenderPass* opaque = manager->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    ZrRenderPass* hud = manager->GetRenderPass(ZrRendererManager::PASS_HUD);
    const u32 ownOpaque = opaque->GetClickCount();
    const u32 ownHud = hud->GetClickCount();
    EnViewRenderClick* entered = new EnViewRenderClick();
    EnViewRenderClick* left = new EnViewRenderClick();
    EnViewRenderClick* queued = new EnViewRenderClick();
    for (EnViewRenderClick* click : {entered, left, queued})
        EnAddRef(click);
    manager->QueueRenderClick(entered, ZrRendererManager::PASS_OPAQUE);
    manager->QueueRenderClick(left, ZrRendererManager::PASS_HUD);
    manager->RenderFrame();
    manager->QueueRemoveRenderClick(left, ZrRendererManager::PASS_HUD);
    manager->RenderFrame();
    EXPECT_EQ(manager->GetRegisteredClickCount(), 1u);
    EXPECT_EQ(opaque->GetClickCount(), ownOpaque + 1);
    manager->QueueRenderClick(queued, ZrRendererManager::PASS_HUD);
    EXPECT_EQ(manager->GetQueuedClickCount(), 1u);

    manager->ClearRenderObjects();
    EXPECT_EQ(manager->GetRegisteredClickCount(), 0u);
    EXPECT_EQ(manager->GetQueuedClickCount(), 0u);
    manager->RenderFrame();
    EXPECT_EQ(opaque->GetClickCount(), ownOpaque);
    EXPECT_EQ(hud->GetClickCount(), ownHud);
    for (EnViewRenderClick* click : {entered, left, queued}) {
        EXPECT_EQ(click->GetRefCount(), 1u);
        EnDropRef(click);
    }
}

namespace
{
class ZrScreenshotTest : public ZrTempFolderFixture
{
protected:
    EnTestAllocatorScope m_kEngineAllocator;
    ZrRecordingManagerScope m_kRecording;
};
} // namespace

TEST_F(ZrScreenshotTest, ScreenshotsAreNumberedJpegFilesOfTheRun)
{
    ZrTestStartSystem({RTTI_MODULE_ENGINE});
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 64;
    config->m_uHeight = 48;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrRendererManager::Get()->RenderFrame();
    ZrEngineApplication application;
    ZrString16 path;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(application.TakeScreenShot(&path));
    EXPECT_EQ(std::string(ZrToUtf8(path).CStr()), "./Screenshots/0011.jpg");
    std::ifstream file(Work() / "Screenshots" / "0011.jpg", std::ios::binary);
    ASSERT_TRUE(file.good());
    unsigned char magic[3] = {};
    file.read(reinterpret_cast<char*>(magic), 3);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    ZrRendererManager::Destroy();
}

TEST_F(ZrRendererManagerTest, WindowSizesReachTheRendererOnlyWhenTheyChangeSomething)
{
    struct WindowedApplication : ZrEngineApplication
    {
        void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }
    };
    ZrRendererManagerRecording* manager = Make();
    EnRecordingRenderer* renderer = manager->GetRecordingRenderer();
    ASSERT_TRUE(ZrPlatformVideoStart());
    ZrPlatformFlushEvents();
    WindowedApplication application;
    ZrRefPtr<ZrWindowWin32> window(ZrWindowWin32::CreateMainWindow());
    ZrWindowSettings settings;
    settings.m_uWidth = 1280;
    settings.m_uHeight = 720;
    ASSERT_TRUE(window->Create(settings));
    application.SetWindow(window.Get());
    struct Row
    {
        u32 m_uWidth, m_uHeight;
        bool m_bResets;
    };
    const Row rows[] = {{0, 0, false}, {1280, 720, false}, {800, 600, true}, {800, 600, false}, {0, 0, false}};
    for (const Row& r : rows) {
        renderer->ClearRecords();
        ZrPlatformWindowEvent size;
        size.m_eKind = ZR_WINDOW_EVENT_SIZE;
        size.m_uWidth = r.m_uWidth;
        size.m_uHeight = r.m_uHeight;
        ASSERT_TRUE(ZrPlatformPushWindowEvent(window->GetHandle(), size));
        window->PumpPending();
        const bool reset = renderer->GetRecordCount() == 1 &&
                           renderer->GetRecord(0).m_eCall == EnRecordingRenderer::CALL_RESET_DEVICE;
        EXPECT_EQ(reset, r.m_bResets) << r.m_uWidth << "x" << r.m_uHeight;
    }
    EXPECT_EQ(manager->GetStoredWidth(), 800u);
    application.SetWindow(nullptr);
    window = nullptr;
    ZrPlatformVideoStop();
}

namespace
{
// Records what the materials were given; shadows as the test says.
struct RecordingServices : ZrRenderingServices
{
    bool AreShadowsEnabled() const override { return m_bShadows; }
    void ApplyShadersSubWorkingDirectory(const ZrString8& directory) override
    {
        m_vApplied.push_back(directory.CStr());
    }
    bool m_bShadows = true;
    std::vector<std::string> m_vApplied;
};
} // namespace

TEST_F(ZrRendererManagerTest, MaterialsDirectoryRunsOnTheRenderTasksAndFollowsTheShadows)
{
    ZrRendererManagerRecording* manager = Make();
    RecordingServices services;
    ZrRenderingServices::Install(&services);
    ZrEngineApplication application;
    // Nothing applied yet: nothing to switch.
    application.SetSubWorkingDirectoryForAllMaterials(ZrString8());
    EXPECT_FALSE(application.IsMaterialsWorkflowRunning());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Current shaders working directory not set"), 1u);
    struct Row
    {
        const char* m_pName;
        bool m_bShadows;
        const char* m_pDirectory;
    };
    const Row rows[] = {
        {"/Club/", true, "/Club/"},
        {"", false, "/Club/_noShadow"},
        {"", false, "/Club/_noShadow"},
        {"", true, "/Club/"},
        {"/Match/", false, "/Match/_noShadow"},
    };
    for (const Row& r : rows) {
        services.m_bShadows = r.m_bShadows;
        services.m_vApplied.clear();
        application.SetSubWorkingDirectoryForAllMaterials(ZrString8(r.m_pName));
        EXPECT_TRUE(services.m_vApplied.empty()); // not before the render tasks run
        for (int frame = 0; frame < 100 && application.IsMaterialsWorkflowRunning(); ++frame)
            manager->RenderFrame();
        ASSERT_EQ(services.m_vApplied.size(), 1u) << r.m_pName;
        EXPECT_EQ(services.m_vApplied[0], r.m_pDirectory);
        EXPECT_STREQ(application.GetShadersSubWorkingDirectory().CStr(), r.m_pDirectory);
    }

    // A second request while the first waits cancels it: only the second is applied.
    services.m_vApplied.clear();
    application.SetSubWorkingDirectoryForAllMaterials(ZrString8("/A/"));
    application.SetSubWorkingDirectoryForAllMaterials(ZrString8("/B/"));
    for (int frame = 0; frame < 100 && application.IsMaterialsWorkflowRunning(); ++frame)
        manager->RenderFrame();
    EXPECT_EQ(services.m_vApplied, std::vector<std::string>{"/B/_noShadow"});
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "was already in progress"), 1u);
    ZrRenderingServices::Install(nullptr);
}

TEST_F(ZrRendererManagerTest, AnApplicationDeletedWithItsMaterialsJobQueuedLeavesNoJobToTheRenderTasks)
{
    ZrRendererManagerRecording* manager = Make();
    RecordingServices services;
    ZrRenderingServices::Install(&services);
    {
        ZrEngineApplication application;
        application.SetSubWorkingDirectoryForAllMaterials(ZrString8("/Club/"));
        EXPECT_TRUE(application.IsMaterialsWorkflowRunning());
    }
    // Run on freed memory, the job would crash or apply the directory here.
    for (int frame = 0; frame < 10; ++frame)
        manager->RenderFrame();
    EXPECT_TRUE(services.m_vApplied.empty());
    ZrRenderingServices::Install(nullptr);
}

namespace
{
// A manager whose start fails at its last step, after the 2D canvas was made over its renderer.
class ZrUnfinishedManager : public ZrRendererManagerRecording
{
public:
    static ZrRendererManager* Make() { return new ZrUnfinishedManager(); }

protected:
    bool Finish() override { return false; }
};
} // namespace

// With the scene framework started (its worker threads running) the manager is made and destroyed without a frame;
// a start that fails late takes its 2D canvas with it, so the next manager's canvas draws into the next renderer.
TEST(ZrRendererManagerSceneFrameworkTest, IsMadeAndDestroyedAfterTheSceneFrameworkStarts)
{
    ZrTestStartSceneFramework();
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 640;
    config->m_uHeight = 480;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    EXPECT_TRUE(ZrBakingCanvas::HasInstance());
    ZrRendererManager::Destroy();
    EXPECT_EQ(ZrRendererManager::Get(), nullptr);
    EXPECT_FALSE(ZrBakingCanvas::HasInstance());

    const ZrRendererManager::Factory factory = ZrRendererManager::GetFactory(ZrRendererConfig::RENDERER_TYPE_DX9);
    ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, ZrUnfinishedManager::Make);
    EXPECT_FALSE(ZrRendererManager::Create(config.Get()));
    EXPECT_EQ(ZrRendererManager::Get(), nullptr);
    EXPECT_FALSE(ZrBakingCanvas::HasInstance());
    ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, factory);
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    ASSERT_NE(canvas, nullptr);
    // A pass drawn now reaches the live renderer's records.
    auto* renderer = static_cast<ZrRendererManagerRecording*>(ZrRendererManager::Get())->GetRecordingRenderer();
    renderer->ClearRecords();
    EXPECT_TRUE(canvas->Begin());
    ZrBakingCanvas::TexturedVertex quad[4] = {};
    EXPECT_TRUE(ZrBakingCanvas::DrawTexturedQuad(canvas, nullptr, quad));
    EXPECT_TRUE(canvas->End());
    ASSERT_EQ(renderer->GetRecordCount(), 1u);
    EXPECT_EQ(renderer->GetRecord(0).m_eCall, EnRecordingRenderer::CALL_DRAW_2D);
    ZrRendererManager::Destroy();
}
