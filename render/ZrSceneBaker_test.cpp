// ZrSceneBaker tests: requests drawn on the OpenGL device (the clear colour's alpha by format), the DXT size
// round-up with its one warning (the recording device's target bind, clear and read-back recorded), render steps in
// request order, loads and renders at most two requests ahead, the export flag, a scene that fails to load and the
// states it leaves, the shared target, the last target let go when idle, and the default exporter.
#include "render/ZrSceneBaker.h"

#include "core/ZrPerfTimer.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "scene/ZrTextureLayer.h"
#include "rtti/ZrTaskContext.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestBakeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace
{
std::mutex s_kOrderLock;
std::vector<int> s_kRenderOrder;
// The alpha of the colour each render cleared to, in render order.
std::vector<f32> s_kClearAlpha;

// A click that only clears its target, noting the order in which requests render and the colour they clear to.
class OrderClick : public EnViewRenderClick
{
public:
    explicit OrderClick(int id) : m_iId(id) {}
    void PerformRendering(u32 frameId) override
    {
        {
            std::lock_guard<std::mutex> guard(s_kOrderLock);
            s_kRenderOrder.push_back(m_iId);
            s_kClearAlpha.push_back(GetBackgroundColor().m_fA);
        }
        EnViewRenderClick::PerformRendering(frameId);
    }
    int m_iId;
};

class ClearScene : public ZrSceneBaker::Scene
{
public:
    ClearScene(int id, bool loads) : m_iId(id), m_bLoads(loads) {}
    bool LoadScene() override { return m_bLoads; }
    bool UpdateScene() override { return true; }
    EnPointer<EnViewRenderClick> CreateViewRenderClick() override
    {
        EnPointer<EnViewRenderClick> click(new OrderClick(m_iId));
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        return click;
    }
    int m_iId;
    bool m_bLoads;
};

class KeepExporter : public ZrSceneBaker::Exporter
{
public:
    bool ExportTexture(EnPixelData* pixels) override
    {
        m_spPixels = pixels;
        ++m_uCalls;
        return true;
    }
    EnPointer<EnPixelData> m_spPixels;
    u32 m_uCalls = 0;
};

class ZrSceneBakerTest : public ZrBakeDeviceFixture
{
protected:
    bool StartBaker(bool gl)
    {
        if (!Start(gl))
            return false;
        s_kRenderOrder.clear();
        s_kClearAlpha.clear();
        ZrSceneBaker::Destroy();
        return ZrSceneBaker::Create();
    }
    void TearDown() override
    {
        ZrSceneBaker::Destroy();
        m_kBakes.Reset();
        ZrBakeDeviceFixture::TearDown();
    }
    ZrTaskContext* Context() { return m_kBakes.Context(); }
    void RunBakes() { m_kBakes.RunBakes(); }
    static ZrBakingOptions Options(u32 w, u32 h, ZrBakingOptions::Format format, f32 alpha)
    {
        ZrBakingOptions options;
        options.SetSize(w, h);
        options.SetFormat(format);
        options.SetBackgroundColor(0.0f, 1.0f, 0.0f, alpha);
        return options;
    }
    ZrTestBakeQueue m_kBakes;
};
} // namespace

TEST_F(ZrSceneBakerTest, TheClearColourKeepsItsAlphaOnlyForFormatsWithAlpha)
{
    if (!StartBaker(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    ZrRefPtr<KeepExporter> rgb(new KeepExporter), rgba(new KeepExporter);
    ZrRefPtr<ClearScene> scene(new ClearScene(1, true)), other(new ClearScene(2, true));
    ZrRefPtr<ZrTexture> first = baker->Request(Options(16, 16, ZrBakingOptions::FORMAT_RGB, 0.5f), scene.Get(),
                                               rgb.Get(), Context());
    ZrRefPtr<ZrTexture> second = baker->Request(Options(16, 16, ZrBakingOptions::FORMAT_RGBA, 0.5f), other.Get(),
                                                rgba.Get(), Context());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ZrSceneBaker::GetBakeState(first.Get()), ZrSceneBaker::STATE_BAKING);
    RunBakes();
    EXPECT_EQ(ZrSceneBaker::GetBakeState(first.Get()), ZrSceneBaker::STATE_DONE);
    EXPECT_EQ(ZrSceneBaker::GetBakeState(second.Get()), ZrSceneBaker::STATE_DONE);
    // The clicks cleared to alpha 1 for the format without alpha, to the background's 0.5 for RGBA.
    ASSERT_EQ(s_kClearAlpha.size(), 2u);
    EXPECT_EQ(s_kClearAlpha[0], 1.0f);
    EXPECT_EQ(s_kClearAlpha[1], 0.5f);
    ASSERT_TRUE(rgb->m_spPixels && rgba->m_spPixels);
    EXPECT_TRUE(rgb->m_spPixels->GetPixelFormat() == EnPixelFormat::RGB24);
    EXPECT_TRUE(rgba->m_spPixels->GetPixelFormat() == EnPixelFormat::RGBA32);
    const u8* opaque = rgb->m_spPixels->GetPixels(0, 0) + (8 * 16 + 8) * 3;
    EXPECT_EQ(opaque[0], 0);
    EXPECT_EQ(opaque[1], 255);
    const u8* half = rgba->m_spPixels->GetPixels(0, 0) + (8 * 16 + 8) * 4;
    EXPECT_EQ(half[1], 255);
    EXPECT_NEAR(half[3], 128, 1);
    // Render steps in request order.
    ASSERT_EQ(s_kRenderOrder.size(), 2u);
    EXPECT_EQ(s_kRenderOrder[0], 1);
    EXPECT_EQ(s_kRenderOrder[1], 2);
    EXPECT_EQ(first->GetEnTexture()->GetWidth(), 16u);
}

TEST_F(ZrSceneBakerTest, DxtSizesRiseToMultiplesOfFourWithOneWarning)
{
    ASSERT_TRUE(StartBaker(false));
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ZrD3D9ClearCalls(device);
    ZrRefPtr<KeepExporter> exporter(new KeepExporter);
    ZrRefPtr<ClearScene> scene(new ClearScene(1, true));
    ZrRefPtr<ZrTexture> texture = ZrSceneBaker::Get()->Request(
        Options(50, 70, ZrBakingOptions::FORMAT_DXT1C, 1.0f), scene.Get(), exporter.Get(), Context());
    ASSERT_TRUE(texture);
    RunBakes();
    // The recording device recorded the bake: its target bound, cleared and read back at the rounded size.
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
    u32 binds = 0, clears = 0, readBacks = 0;
    for (const ZrD3D9CallRecord& c : calls) {
        binds += c.m_eCall == ZR_D3D9_CALL_SET_RENDER_TARGET;
        clears += c.m_eCall == ZR_D3D9_CALL_CLEAR;
        readBacks += c.m_eCall == ZR_D3D9_CALL_GET_RENDER_TARGET_DATA && c.m_uA == 52 && c.m_uB == 72;
    }
    EXPECT_GE(binds, 1u);
    EXPECT_GE(clears, 1u);
    EXPECT_EQ(readBacks, 1u);
    EXPECT_EQ(CountLogged(ZrLogger::WARNING,
                          "Portrait target is 50x70. Increased resolution to 52x72 for better DXT compression.\n"),
              1);
    ASSERT_TRUE(exporter->m_spPixels);
    EXPECT_EQ(exporter->m_spPixels->GetWidth(0), 52u);
    EXPECT_EQ(exporter->m_spPixels->GetHeight(0), 72u);
    EXPECT_TRUE(exporter->m_spPixels->GetPixelFormat() == EnPixelFormat::DXT1);

    // With skipped mipmaps the round-up applies to the effective size once.
    ZrSettings::SetUintUnsafe("ZR_BAKER_SKIPPED_MIPMAPS", 1);
    ZrRefPtr<KeepExporter> half(new KeepExporter);
    ASSERT_TRUE(ZrSceneBaker::Get()->Request(Options(50, 70, ZrBakingOptions::FORMAT_DXT5, 1.0f), scene.Get(),
                                             half.Get(), Context()));
    RunBakes();
    ZrSettings::SetUintUnsafe("ZR_BAKER_SKIPPED_MIPMAPS", 0);
    ASSERT_TRUE(half->m_spPixels);
    EXPECT_EQ(half->m_spPixels->GetWidth(0), 28u);
    EXPECT_EQ(half->m_spPixels->GetHeight(0), 36u);
}

namespace
{
// What had ended when each request loaded and rendered: a load may run only once the render two requests before it
// has, a render once the export two before it has.
std::atomic<u32> s_uRenders{0}, s_uExports{0};
std::vector<u32> s_kRendersAtLoad, s_kExportsAtRender;

class CountingClick : public EnViewRenderClick
{
public:
    explicit CountingClick(u32 id) : m_uId(id) {}
    void PerformRendering(u32 frameId) override
    {
        s_kExportsAtRender[m_uId] = s_uExports.load();
        EnViewRenderClick::PerformRendering(frameId);
        ++s_uRenders;
    }
    u32 m_uId;
};

class CountingScene : public ZrSceneBaker::Scene
{
public:
    explicit CountingScene(u32 id) : m_uId(id) {}
    bool LoadScene() override
    {
        s_kRendersAtLoad[m_uId] = s_uRenders.load();
        return true;
    }
    bool UpdateScene() override { return true; }
    EnPointer<EnViewRenderClick> CreateViewRenderClick() override { return new CountingClick(m_uId); }
    u32 m_uId;
};

class CountingExporter : public ZrSceneBaker::Exporter
{
public:
    bool ExportTexture(EnPixelData*) override
    {
        ++s_uExports;
        return true;
    }
};
} // namespace

TEST_F(ZrSceneBakerTest, ManyRequestsAtOnceKeepAtMostTwoScenesAndTwoPicturesWaiting)
{
    ASSERT_TRUE(StartBaker(false));
    constexpr u32 COUNT = 8;
    s_uRenders = 0;
    s_uExports = 0;
    s_kRendersAtLoad.assign(COUNT, 0);
    s_kExportsAtRender.assign(COUNT, 0);
    ZrRefPtr<CountingExporter> exporter(new CountingExporter);
    std::vector<ZrRefPtr<ZrTexture>> textures;
    for (u32 i = 0; i < COUNT; ++i) {
        ZrRefPtr<CountingScene> scene(new CountingScene(i));
        textures.push_back(ZrSceneBaker::Get()->Request(Options(64, 64, ZrBakingOptions::FORMAT_DXT1C, 1.0f),
                                                        scene.Get(), exporter.Get(), Context()));
    }
    RunBakes();
    EXPECT_EQ(s_uExports.load(), COUNT);
    for (u32 i = 0; i < COUNT; ++i) {
        EXPECT_EQ(ZrSceneBaker::GetBakeState(textures[i].Get()), ZrSceneBaker::STATE_DONE) << i;
        const u32 before = i >= ZrSceneBaker::MAX_AHEAD ? i - ZrSceneBaker::MAX_AHEAD + 1 : 0;
        EXPECT_GE(s_kRendersAtLoad[i], before) << i;
        EXPECT_GE(s_kExportsAtRender[i], before) << i;
    }
}

TEST_F(ZrSceneBakerTest, ExportOffWritesNothingAndTheDefaultExporterSaves)
{
    ASSERT_TRUE(StartBaker(false));
    ZrRefPtr<ClearScene> scene(new ClearScene(1, true));
    ZrRefPtr<ZrSceneBakerDefaultExporter> off(new ZrSceneBakerDefaultExporter(ZrPath(u"off.dds")));
    ZrBakingOptions options = Options(8, 8, ZrBakingOptions::FORMAT_DXT5, 1.0f);
    options.SetExportEnabled(false);
    ASSERT_TRUE(ZrSceneBaker::Get()->Request(options, scene.Get(), off.Get(), Context()));
    ZrRefPtr<ZrSceneBakerDefaultExporter> on(new ZrSceneBakerDefaultExporter(ZrPath(u"on.dds")));
    options.SetExportEnabled(true);
    ZrRefPtr<ZrTexture> saved = ZrSceneBaker::Get()->Request(options, scene.Get(), on.Get(), Context());
    RunBakes();
    EXPECT_FALSE(std::filesystem::exists(Work() / "off.dds"));
    const std::string file = ReadFile(Work() / "on.dds");
    ASSERT_EQ(file.size(), 128u + 2 * 2 * 16);
    EXPECT_EQ(file.substr(84, 4), "DXT5");
}

TEST_F(ZrSceneBakerTest, AFailedLoadKeepsThePlaceholderUntilCleanedUpThenIsGone)
{
    ASSERT_TRUE(StartBaker(false));
    ZrRefPtr<ClearScene> broken(new ClearScene(1, false));
    ZrRefPtr<KeepExporter> exporter(new KeepExporter);
    ZrRefPtr<ZrTexture> texture = ZrSceneBaker::Get()->Request(Options(16, 16, ZrBakingOptions::FORMAT_DXT1C, 1.0f),
                                                              broken.Get(), exporter.Get(), Context());
    ASSERT_TRUE(texture);
    RunBakes();
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrSceneBaker::InternalRequest::DoLoad: ZrSceneBaker::Request::LoadScene "
                                           "failure\n"),
              1);
    EXPECT_EQ(exporter->m_uCalls, 0u);
    EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_BAKING);
    EXPECT_EQ(texture->GetWidth(), 16u); // the placeholder
    EXPECT_EQ(ZrSceneBaker::Get()->GetRequestCount(), 1u);
    ZrSceneBaker::Get()->DestroyFinishedRequests();
    EXPECT_EQ(ZrSceneBaker::Get()->GetRequestCount(), 0u);
    EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_GONE);
    // A texture that never had a request answers done.
    ZrRefPtr<ZrTexture> plain(new ZrTexture());
    EXPECT_EQ(ZrSceneBaker::GetBakeState(plain.Get()), ZrSceneBaker::STATE_DONE);
}

TEST_F(ZrSceneBakerTest, ASharedTargetServesEveryRenderUntilDisabled)
{
    ASSERT_TRUE(StartBaker(false));
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    ASSERT_TRUE(baker->EnableSharedTargetGroup(32, 32, Context()));
    // Refused while the target's own work is pending.
    EXPECT_FALSE(baker->EnableSharedTargetGroup(32, 32, Context()));
    ZrRefPtr<ClearScene> scene(new ClearScene(1, true));
    ZrRefPtr<KeepExporter> exporter(new KeepExporter);
    ASSERT_TRUE(baker->Request(Options(32, 32, ZrBakingOptions::FORMAT_RGBA, 1.0f), scene.Get(), exporter.Get(),
                               Context()));
    RunBakes();
    EXPECT_TRUE(baker->HasSharedTarget());
    ASSERT_TRUE(exporter->m_spPixels);
    EXPECT_EQ(exporter->m_spPixels->GetWidth(0), 32u);
    ASSERT_TRUE(baker->DisableSharedTargetGroup(Context()));
    RunBakes();
    EXPECT_FALSE(baker->HasSharedTarget());
    EXPECT_FALSE(baker->DisableSharedTargetGroup(Context()));
}

// The last render's target stays for the next request (the OpenGL device must not draw into a freed one); once no
// request is left, the baker lets it go, with its surfaces' bytes.
TEST_F(ZrSceneBakerTest, TheLastRendersTargetGoesOnceNoRequestIsLeft)
{
    ASSERT_TRUE(StartBaker(false));
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    ZrRefPtr<ClearScene> scene(new ClearScene(1, true));
    ZrRefPtr<KeepExporter> exporter(new KeepExporter);
    ASSERT_TRUE(baker->Request(Options(64, 64, ZrBakingOptions::FORMAT_RGBA, 1.0f), scene.Get(), exporter.Get(),
                               Context()));
    RunBakes();
    ASSERT_TRUE(exporter->m_spPixels);
    // The baked picture's texture and the target's.
    const u32 kept = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE);
    EXPECT_EQ(kept, 2u);
    baker->ReleaseIdleTarget();
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), kept - 1);
    // A new request draws into a target of its own again.
    ZrRefPtr<KeepExporter> again(new KeepExporter);
    ASSERT_TRUE(baker->Request(Options(64, 64, ZrBakingOptions::FORMAT_RGBA, 1.0f), scene.Get(), again.Get(),
                               Context()));
    RunBakes();
    ASSERT_TRUE(again->m_spPixels);
    EXPECT_EQ(again->m_spPixels->GetWidth(0), 64u);
}

namespace
{
// A scene whose load waits on work of the main thread, as a movie's texture made on the device's thread does.
class MainThreadScene : public ClearScene
{
public:
    MainThreadScene() : ClearScene(3, true) {}
    bool LoadScene() override
    {
        m_bStarted.store(true);
        ZrTask* task = ZrTask::Create();
        ZrTaskWorkflow* workflow = task ? ZrTaskWorkflow::CreateWithTask(task) : nullptr;
        if (task) {
            task->SetJob(&m_kJob);
            task->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
        }
        if (workflow && ZrTaskScheduler::Get()->SubmitWorkflow(workflow))
            workflow->Wait();
        if (workflow)
            workflow->Release();
        if (task)
            task->Release();
        return m_bMainRan.load();
    }
    void RunOnMain() { m_bMainRan.store(true); }
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bMainRan{false};
    ZrTaskMemberJob<MainThreadScene> m_kJob{this, &MainThreadScene::RunOnMain};
};
} // namespace

namespace
{
// A layer whose bake waits for a task of the main thread: the test lets the bake go on when it wants.
class HeldLayer : public ZrDefaultTextureLayer
{
public:
    void LoadResources(ZrTaskContext* context) override
    {
        ZrTaskWorkflow* workflow = context ? context->GetCurrentWorkflow() : nullptr;
        ZrTask* render = context ? context->GetCurrentTask() : nullptr;
        ZrTask* hold = workflow && render ? ZrTask::Create() : nullptr;
        if (!hold)
            return;
        hold->SetJob(&m_kJob);
        hold->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
        workflow->AddTask(hold);
        render->AddDependency(hold);
        hold->Release();
        m_bHeld.store(true);
    }
    void Let() { m_bLet.store(true); }
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bLet{false};
    ZrTaskMemberJob<HeldLayer> m_kJob{this, &HeldLayer::Let};
};

// A scene whose load starts a red bake; its click notes the baked texture as the picture's draw finds it.
class BakingScene : public ClearScene
{
public:
    BakingScene() : ClearScene(4, true)
    {
        m_kLayer.Reset(new HeldLayer());
        m_kLayer->SetColor(ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f));
    }
    bool LoadScene() override
    {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker());
        baker->SetSize(8, 8);
        baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        baker->AddLayer(m_kLayer.Get());
        m_kLoader = ZrBakedTextureLoader::Create(baker.Get());
        m_kTexture = m_kLoader->GenerateTexture(nullptr);
        return m_kTexture && m_kLayer->m_bHeld.load();
    }
    EnPointer<EnViewRenderClick> CreateViewRenderClick() override
    {
        EnPointer<EnViewRenderClick> click(new NotingClick(this));
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        return click;
    }
    class NotingClick : public EnViewRenderClick
    {
    public:
        explicit NotingClick(BakingScene* scene) : m_pScene(scene) {}
        void PerformRendering(u32 frameId) override
        {
            ZrTexture* texture = m_pScene->m_kTexture.Get();
            m_pScene->m_uDrawnWidth = texture ? texture->GetWidth() : 0;
            m_pScene->m_uQueuedAtDraw = ZrTextureManager::Instance()->GetQueuedUpdateCount();
            m_pScene->m_bDrawn.store(true);
            EnViewRenderClick::PerformRendering(frameId);
        }
        BakingScene* m_pScene;
    };
    ZrRefPtr<HeldLayer> m_kLayer;
    ZrRefPtr<ZrBakedTextureLoader> m_kLoader;
    ZrRefPtr<ZrTexture> m_kTexture;
    std::atomic<bool> m_bDrawn{false};
    u32 m_uDrawnWidth = 0;
    u32 m_uQueuedAtDraw = 0;
};

// A scene that notes that its load began: loads run one at a time, so the load before it is over.
class StartingScene : public ClearScene
{
public:
    StartingScene() : ClearScene(5, true) {}
    bool LoadScene() override
    {
        m_bStarted.store(true);
        return true;
    }
    std::atomic<bool> m_bStarted{false};
};
} // namespace

// A scene's load begins a bake its picture shows: the picture is drawn with the baked texels, handed to the device,
// however long the bake takes, never with the bake's transparent placeholder.
TEST_F(ZrSceneBakerTest, APictureWaitsForTheBakesItsSceneBeganAndDrawsThemBaked)
{
    if (!StartBaker(false))
        GTEST_SKIP() << "no recording device";
    ZrString16 folder;
    folder.FromUtf8((Work() / "Cache").c_str());
    ASSERT_TRUE(ZrTextureBakerManager::Get()->SetOutputDirectory(ZrPath(folder)));
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    ZrRefPtr<BakingScene> scene(new BakingScene());
    ZrRefPtr<StartingScene> next(new StartingScene());
    ZrRefPtr<KeepExporter> first(new KeepExporter), second(new KeepExporter);
    ASSERT_TRUE(baker->Request(Options(16, 16, ZrBakingOptions::FORMAT_RGBA, 1.0f), scene.Get(), first.Get(),
                               Context()));
    ASSERT_TRUE(baker->Request(Options(16, 16, ZrBakingOptions::FORMAT_RGBA, 1.0f), next.Get(), second.Get(),
                               Context()));
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    bool drawnBeforeTheBake = false;
    for (u32 round = 0; round < 100000 && !Context()->IsDone(); ++round) {
        if (scheduler->RunTasks(render, 1))
            continue;
        // The first load is over once the second began: only then does the held bake go on.
        if (next->m_bStarted.load() && !scene->m_kLayer->m_bLet.load()) {
            drawnBeforeTheBake = scene->m_bDrawn.load();
            scheduler->RunTasks(main, 1);
            continue;
        }
        ZrSleep(1);
    }
    scheduler->DestroyJobSlot(main);
    scheduler->DestroyJobSlot(render);
    ASSERT_TRUE(Context()->IsDone());
    ASSERT_TRUE(scene->m_kLayer->m_bLet.load());
    EXPECT_FALSE(drawnBeforeTheBake) << "the picture was drawn while its bake waited";
    ASSERT_TRUE(scene->m_bDrawn.load());
    EXPECT_EQ(scene->m_uDrawnWidth, 8u) << "the draw found the bake's placeholder";
    EXPECT_EQ(scene->m_uQueuedAtDraw, 0u) << "the baked texels were not yet handed to the device";
}

// The baker goes (the game's shutdown, after its own main-thread tasks stopped) while a request's load waits on the
// main thread: the baker runs that work while it lets the request go, instead of both waiting on each other.
TEST_F(ZrSceneBakerTest, GoingWhileALoadWaitsOnTheMainThreadRunsThatWorkAndEnds)
{
    if (!StartBaker(false))
        GTEST_SKIP() << "no recording device";
    ZrRefPtr<MainThreadScene> scene(new MainThreadScene());
    ZrRefPtr<KeepExporter> exporter(new KeepExporter);
    ZrRefPtr<ZrTexture> texture = ZrSceneBaker::Get()->Request(Options(16, 16, ZrBakingOptions::FORMAT_RGBA, 1.0f),
                                                               scene.Get(), exporter.Get(), nullptr);
    ASSERT_TRUE(texture);
    for (u32 i = 0; i < 10000 && !scene->m_bStarted.load(); ++i)
        ZrSleep(1);
    ASSERT_TRUE(scene->m_bStarted.load()) << "the load never started on a worker";
    ZrSceneBaker::Destroy();
    EXPECT_TRUE(scene->m_bMainRan.load());
    EXPECT_NE(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_BAKING);
}
