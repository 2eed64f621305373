// ZrEnvironmentManager tests: the cache key of a probe, a level whose maps are all cached (applied while the
// workflow is built, no task), and a capture run through the task system's thread kinds: forced updates, six faces
// rendered into the captured passes, the map written to the cache, read back and handed to the consumer on a worker.
#include "app/ZrEnvironmentManager.h"

#include "app/ZrLevel.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "io/ZrTempFolderFixture.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "render/environment/ZrAtmosphere.h"
#include "scene/ZrCachedResourceManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestAtmosphere.h"
#include "tests/ZrTestDdsPicture.h"
#include "tests/ZrSceneTestSupport.h"

#include "tests/ZrRecordingManagerScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class RecordingConsumer : public ZrEnvironmentManager::Consumer
{
public:
    void SetEnvironmentMap(EnTexture* map) override
    {
        if (map)
            m_iMaps.fetch_add(1);
    }
    std::atomic<i32> m_iMaps{0};
};

// Counts the level's updates.
class UpdateCounter : public ZrComponent
{
public:
    void Update(ZrUpdateContext&) override { ++m_uUpdates; }
    u32 m_uUpdates = 0;
};

std::string Utf8(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}

class EnvironmentManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrTempFolderFixture::SetUp();
        StartManager();
    }
    // A fresh manager on a fresh level, as a run starts them; the output directory is also the first place looked in.
    void StartManager()
    {
        ZrEnvironmentManager::DestroyStatic();
        ZrEnvironmentManager::CreateStatic();
        ASSERT_TRUE(ZrEnvironmentManager::SetOutputDirectory(ZrPath(u"cubes")));
        m_kLevel = new ZrLevel();
        m_kManager = new ZrEnvironmentManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        ZrTextureBakerManager::Destroy();
        ZrTextureUtils::Destroy();
        ZrRendererManager::Destroy();
        ZrSettings::SetUint("ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT", ZrSettings::RIGHTS_CONFIG, 4);
        ZrEnvironmentManager::DestroyStatic();
        ZrEnvironmentManager::CreateStatic();
        ZrTempFolderFixture::TearDown();
    }

    // A small renderer on the recording device, with the bake manager the export goes through.
    static bool StartExportRenderer()
    {
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        config->m_uWidth = 320;
        config->m_uHeight = 180;
        config->m_fAspectRatio = 16.0f / 9.0f;
        if (!ZrRendererManager::Create(config.Get()))
            return false;
        ZrTextureUtils::Create();
        ZrTextureBakerManager::Create();
        return true;
    }

    // The workflow submitted and its main-thread and renderer tasks run here until it is done. The read-backs and
    // hand-overs run on workers, which a loaded machine may start late: pumped until done, not for a count of rounds.
    static bool RunToTheEnd(ZrTaskWorkflow* workflow)
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        const bool submitted = scheduler->SubmitWorkflow(workflow);
        while (submitted && workflow->GetUnfinishedCount() > 0) {
            const bool ranMain = scheduler->RunTasks(main, 1);
            const bool ranRender = scheduler->RunTasks(render, 1);
            if (!ranMain && !ranRender)
                ZrSleep(1);
        }
        scheduler->DestroyJobSlot(main);
        scheduler->DestroyJobSlot(render);
        return submitted;
    }

    static ZrRefPtr<ZrEnvironmentProbe> Probe(f32 x, f32 y, u32 size)
    {
        ZrRefPtr<ZrEnvironmentProbe> probe(new ZrEnvironmentProbe());
        probe->m_vPosition = ZrVec3(x, y, 2.0f);
        probe->m_uSize = size;
        probe->m_fNear = 0.5f;
        probe->m_fFar = 100.0f;
        return probe;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrEnvironmentManager> m_kManager;
};
} // namespace

TEST_F(EnvironmentManagerTest, KeysNameThePositionSizeDistancesVersionRevisionAndParameters)
{
    m_kManager->SetVersion(ZrString8("v2"));
    m_kManager->SetRevision(3);
    ZrEnvironmentManager::Map plain(m_kManager.Get(), Probe(1.0f, 2.0f, 64).Get(), nullptr, {});
    // Floats are filled with six significant digits.
    EXPECT_EQ(Utf8(plain.GetKey()), "X=1.00000 Y=2.00000 Size=64 Near=0.500000 Far=100.000 Version=v2 Rev=3");
    ZrEnvironmentManager::Map glow(m_kManager.Get(), Probe(1.0f, 2.0f, 64).Get(), nullptr,
                                   {{ZrString8("Glow"), 0.25f}});
    ZrEnvironmentManager::Map dim(m_kManager.Get(), Probe(1.0f, 2.0f, 64).Get(), nullptr, {{ZrString8("Glow"), 0.5f}});
    EXPECT_EQ(Utf8(glow.GetKey()), Utf8(plain.GetKey()) + " \"Glow\"=0.250000");
    EXPECT_NE(Utf8(glow.GetKey()), Utf8(dim.GetKey()));
    const std::string before = Utf8(plain.GetKey());
    m_kManager->SetRevision(4);
    EXPECT_NE(Utf8(plain.GetKey()), before);
}

// Every map found in the cache goes to its consumer while the workflow is built; no task is added.
TEST_F(EnvironmentManagerTest, ALevelWhoseMapsAreAllCachedAddsNoTask)
{
    ZrRefPtr<ZrEnvironmentProbe> probe = Probe(4.0f, 5.0f, 8);
    const std::string name = ZrToUtf8(ZrEnvironmentManager::GetCache()->GetNaming().GetFileName(
        ZrEnvironmentManager::Map(m_kManager.Get(), probe.Get(), nullptr, {}).GetKey())).CStr();
    ASSERT_TRUE(ZrTestSaveDds(Work() / "cubes" / name, 8, 8, 6, nullptr));
    ZrRefPtr<RecordingConsumer> consumer(new RecordingConsumer());
    m_kManager->AddEnvironmentMap(probe.Get(), consumer.Get());

    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    EXPECT_FALSE(m_kManager->BuildUpdateWorkflow({workflow, nullptr, nullptr}));
    EXPECT_EQ(workflow->GetTaskCount(), 0u);
    EXPECT_EQ(consumer->m_iMaps.load(), 1);
    EXPECT_EQ(m_kManager->GetEnvironmentMapCount(), 0u);
    workflow->Release();
}

// A map not in the cache is rendered: the workflow's tasks run on their thread kinds (main thread and renderer here,
// the consumer's hand-over on a worker); the map lands in the cache as a DXT1 cube, so the next level and the next
// run find it there. With no forced updates the level is updated only once per face.
TEST_F(EnvironmentManagerTest, AnUncachedMapIsCapturedWrittenReadBackAndApplied)
{
    ZrRecordingManagerScope recording;
    ASSERT_TRUE(StartExportRenderer());
    ASSERT_NE(ZrTextureBakerManager::Get(), nullptr);
    ZrSettings::SetUint("ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT", ZrSettings::RIGHTS_CONFIG, 0);
    ZrRefPtr<UpdateCounter> counter(new UpdateCounter());
    ASSERT_TRUE(m_kLevel->AttachComponent(counter.Get()));
    ZrRefPtr<RecordingConsumer> consumer(new RecordingConsumer());
    ZrRefPtr<ZrEnvironmentProbe> probe = Probe(-3.0f, 7.0f, 4);
    m_kManager->AddEnvironmentMap(probe.Get(), consumer.Get());

    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    ASSERT_TRUE(m_kManager->BuildUpdateWorkflow({workflow, nullptr, nullptr}));
    // Forced updates, begin, end and clear, then render, export, read-back and apply of the one map.
    ASSERT_EQ(workflow->GetTaskCount(), 8u);
    const u32 masks[] = {ZrTask::AFFINITY_MAIN_THREAD, ZrTask::AFFINITY_RENDERER, ZrTask::AFFINITY_RENDERER,
                         ZrTask::AFFINITY_MAIN_THREAD, ZrTask::AFFINITY_RENDERER, ZrTask::AFFINITY_RENDERER,
                         ZrTask::AFFINITY_WORKERS, ZrTask::AFFINITY_WORKERS};
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(workflow->GetTask(i)->GetAffinityMask(), masks[i]) << i;
    // The end of the capture waits for the hand-over; the clear waits for the end.
    EXPECT_EQ(workflow->GetTask(2)->GetDependency(0), workflow->GetTask(7));
    EXPECT_EQ(workflow->GetTask(3)->GetDependency(0), workflow->GetTask(2));

    ASSERT_TRUE(RunToTheEnd(workflow));
    workflow->Release();

    EXPECT_EQ(consumer->m_iMaps.load(), 1);
    EXPECT_EQ(counter->m_uUpdates, ZrEnvironmentManager::FACE_COUNT);
    EXPECT_EQ(m_kManager->GetEnvironmentMapCount(), 0u);
    EXPECT_FALSE(m_kLevel->IsRendering());
    EXPECT_EQ(m_kLevel->GetOverrideCamera(), nullptr);

    ZrRefPtr<RecordingConsumer> next(new RecordingConsumer());
    m_kManager->AddEnvironmentMap(probe.Get(), next.Get());
    ZrTaskWorkflow* again = ZrTaskWorkflow::Create();
    EXPECT_FALSE(m_kManager->BuildUpdateWorkflow({again, nullptr, nullptr}));
    EXPECT_EQ(next->m_iMaps.load(), 1);
    again->Release();

    // The cache holds a DXT1 cube map, which the next run's manager takes without rendering.
    const std::string name = ZrToUtf8(ZrEnvironmentManager::GetCache()->GetNaming().GetFileName(
        ZrEnvironmentManager::Map(m_kManager.Get(), probe.Get(), nullptr, {}).GetKey())).CStr();
    const std::string file = ReadFile(Work() / "cubes" / name);
    ASSERT_EQ(file.size(), 128u + 6u * 8u);
    EXPECT_EQ(file.substr(84, 4), "DXT1");
    u32 caps2 = 0;
    std::memcpy(&caps2, file.data() + 112, 4);
    EXPECT_EQ(caps2, 0xFE00u);
    m_kLevel->DetachAll();
    StartManager();
    ASSERT_FALSE(HasFatalFailure());
    ZrRefPtr<RecordingConsumer> restarted(new RecordingConsumer());
    m_kManager->AddEnvironmentMap(probe.Get(), restarted.Get());
    ZrTaskWorkflow* after = ZrTaskWorkflow::Create();
    EXPECT_FALSE(m_kManager->BuildUpdateWorkflow({after, nullptr, nullptr}));
    EXPECT_EQ(after->GetTaskCount(), 0u);
    EXPECT_EQ(restarted->m_iMaps.load(), 1);
    after->Release();
}

// Several uncached maps: their read-backs and hand-overs run on workers at the same time while the main thread and
// the renderer slot run their own tasks; every consumer gets its map once. The threaded run for TSan.
TEST_F(EnvironmentManagerTest, SeveralMapsAreReadBackAndHandedOverOnWorkersTogether)
{
    ZrRecordingManagerScope recording;
    ASSERT_TRUE(StartExportRenderer());
    ZrSettings::SetUint("ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT", ZrSettings::RIGHTS_CONFIG, 0);
    constexpr u32 MAPS = 4;
    std::vector<ZrRefPtr<RecordingConsumer>> consumers;
    std::vector<ZrRefPtr<ZrEnvironmentProbe>> probes;
    for (u32 i = 0; i < MAPS; ++i) {
        consumers.emplace_back(new RecordingConsumer());
        probes.push_back(Probe(-3.0f + 2.0f * static_cast<f32>(i), 7.0f, 4));
        m_kManager->AddEnvironmentMap(probes.back().Get(), consumers.back().Get());
    }
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    ASSERT_TRUE(m_kManager->BuildUpdateWorkflow({workflow, nullptr, nullptr}));
    ASSERT_EQ(workflow->GetTaskCount(), 4u + 4u * MAPS);
    ASSERT_TRUE(RunToTheEnd(workflow));
    workflow->Release();
    for (u32 i = 0; i < MAPS; ++i)
        EXPECT_EQ(consumers[i]->m_iMaps.load(), 1) << i;
    EXPECT_EQ(m_kManager->GetEnvironmentMapCount(), 0u);
    EXPECT_FALSE(m_kLevel->IsRendering());
}

// A capture switches the level's atmosphere's two fog switches off while the faces draw and gives each back as it
// was, whatever it was.
TEST_F(EnvironmentManagerTest, ACaptureClearsTheAtmospheresTwoFlagsAndGivesThemBack)
{
    ZrRefPtr<ZrAtmosphereLevelComponent> component = ZrTestMakeAtmosphereComponent();
    ASSERT_TRUE(component);
    ZrAtmosphere* atmosphere = component->GetAtmosphere();
    ASSERT_TRUE(m_kLevel->AttachComponent(component.Get()));
    const struct
    {
        bool m_bFog, m_bClear;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        atmosphere->SetFogFromAtmosphere(c.m_bFog);
        atmosphere->SetClearWithFog(c.m_bClear);
        m_kManager->BeginCapture();
        EXPECT_FALSE(atmosphere->GetFogFromAtmosphere());
        EXPECT_FALSE(atmosphere->GetClearWithFog());
        m_kManager->EndCapture();
        EXPECT_EQ(atmosphere->GetFogFromAtmosphere(), c.m_bFog);
        EXPECT_EQ(atmosphere->GetClearWithFog(), c.m_bClear);
    }
}
