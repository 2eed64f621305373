// ZrTreesLevelComponent_test: the trees' start-up job on the renderer's queue: updates skip the manager until it
// has run; detaching cancels a pending job, clears the camera and releases the graphics.
#include "render/trees/ZrTreesLevelComponent.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnCamera.h"
#include "render/trees/ZrTreesManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ZrTreesLevelComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (!ZrThreadSystem::IsRunning()) {
            ASSERT_TRUE(ZrThreadSystem::Start());
            m_bOwnThreads = true;
        }
        if (!ZrTaskScheduler::Get()) {
            ASSERT_TRUE(ZrTaskScheduler::Start());
            m_bOwnScheduler = true;
        }
        m_kFiles.Set(u"trees.xml", "<params/>");
        ZrTreesManager::CreateInstance();
        m_pManager = ZrTreesManager::GetInstance();
    }
    void TearDown() override
    {
        ZrTreesManager::DestroyInstance();
        if (m_bOwnScheduler)
            ZrTaskScheduler::Shutdown();
        if (m_bOwnThreads)
            ZrThreadSystem::Shutdown();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    ZrRefPtr<ZrTreesLevelComponent> Attach(ZrLevel* level)
    {
        ZrRefPtr<ZrTreesLevelComponent> component(new ZrTreesLevelComponent());
        ZrRefPtr<ZrTreesLevelComponent::Descriptor> descriptor(new ZrTreesLevelComponent::Descriptor());
        descriptor->m_kConfigPath = ZrPath(u"trees.xml");
        EXPECT_TRUE(component->StreamInit(descriptor.Get(), nullptr));
        EXPECT_TRUE(m_pManager->IsConfigurationLoaded());
        EXPECT_TRUE(level->AttachComponent(component.Get()));
        return component;
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager* m_pManager = nullptr;
    bool m_bOwnThreads = false, m_bOwnScheduler = false;
};
} // namespace

TEST_F(ZrTreesLevelComponentTest, UpdatesReachTheManagerOnlyOnceTheStartupJobHasRun)
{
    EnOffscreenRenderer recording;
    if (!recording.Make(320, 240, false))
        GTEST_SKIP() << "no video";
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrTreesLevelComponent> component = Attach(level.Get());
    ZrTaskWorkflow* startup = component->GetStartupWorkflow();
    ASSERT_NE(startup, nullptr);
    ZrUpdateContext context;
    // Nothing runs the renderer's queue yet: the step skips the manager.
    component->Update(context);
    EXPECT_EQ(m_pManager->GetLevel(), nullptr);
    EXPECT_FALSE(m_pManager->IsGraphicsInitialised());

    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    while (startup->GetState() != ZrTaskWorkflow::STATE_DONE)
        if (!scheduler->RunTasks(render, 1))
            ZrSleep(1);
    scheduler->DestroyJobSlot(render);
    EXPECT_TRUE(m_pManager->IsGraphicsInitialised());
    component->Update(context);
    EXPECT_EQ(component->GetStartupWorkflow(), nullptr);
    EXPECT_EQ(m_pManager->GetLevel(), level.Get());

    EnPointer<EnCamera> camera = new EnCamera;
    m_pManager->SetCamera(camera);
    ASSERT_TRUE(level->DetachComponent(component.Get()));
    EXPECT_EQ(m_pManager->GetCamera(), nullptr);
    EXPECT_FALSE(m_pManager->IsGraphicsInitialised());
    EXPECT_EQ(m_pManager->GetLevel(), nullptr);
}

TEST_F(ZrTreesLevelComponentTest, DetachingCancelsAPendingStartupJob)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrTreesLevelComponent> component = Attach(level.Get());
    ASSERT_NE(component->GetStartupWorkflow(), nullptr);
    ASSERT_TRUE(level->DetachComponent(component.Get()));
    EXPECT_EQ(component->GetStartupWorkflow(), nullptr);
    // The job never ran: the trees stay without graphics.
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    scheduler->RunTasks(render, 1);
    scheduler->DestroyJobSlot(render);
    EXPECT_FALSE(m_pManager->IsGraphicsInitialised());
}
