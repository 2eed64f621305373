// ZrScreen tests, with the engine application's screen list: the state machine and its refusals, loading in the
// background and attaching in start order, the screen's own clock, and detaching during a pass.
#include "app/ZrEngineApplication.h"

#include "app/ZrPostProcessingManager.h"
#include "render/ZrPostProcessingEffect.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

namespace
{
std::string s_strLog;
} // namespace

// Loads in the background when asked to: Load leaves it LOADING until the test says it is done.
class ZrTestScreen : public ZrScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrTestScreen(const char* name = "", bool background = false) : m_bBackground(background)
    {
        m_strName = ZrString8(name);
    }
    bool Load(ZrTaskContext* context) override { return m_bBackground ? true : ZrScreen::Load(context); }
    void Update(ZrUpdateContext& context) override
    {
        s_strLog += m_strName.CStr();
        s_strLog += " ";
        m_fSeenTime = context.GetUpdateTime();
        if (m_pDetachOther)
            ZrEngineApplication::Instance()->DetachScreen(m_pDetachOther);
        ZrScreen::Update(context);
    }
    bool m_bBackground;
    f32 m_fSeenTime = -1.0f;
    ZrScreen* m_pDetachOther = nullptr;
};

namespace
{

class ZrQuitRecordingApplication : public ZrEngineApplication
{
public:
    void OnQuitRequested(ZrScreen* screen) override { m_pQuitFrom = screen; }
    ZrScreen* m_pQuitFrom = nullptr;
};

class ZrScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTestStartSystem({RTTI_MODULE_GAME});
        m_pApp = new ZrQuitRecordingApplication();
        s_strLog.clear();
    }
    void TearDown() override
    {
        m_pApp->DetachAllScreens();
        delete m_pApp;
    }
    ZrQuitRecordingApplication* m_pApp = nullptr;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestScreen, "ZrTestScreen", ZrScreen, RTTI_MODULE_GAME, 940, 6, nullptr)

TEST_F(ZrScreenTest, StatesAndTheirRefusals)
{
    ZrRefPtr<ZrTestScreen> screen(new ZrTestScreen("Menu"));
    EXPECT_EQ(screen->GetUpdateCount(), 1u);
    EXPECT_EQ(screen->GetState(), ZrScreen::CREATED);
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADED);
    ASSERT_TRUE(screen->StartRunning());
    EXPECT_EQ(screen->GetState(), ZrScreen::RUNNING);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(screen->BeginLoad(nullptr));
    EXPECT_FALSE(screen->StartRunning());
    EXPECT_EQ(screen->GetState(), ZrScreen::RUNNING);
    const std::string name = screen->GetDebugName().CStr();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot load " + name + ": unexpected screen state"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot attach " + name + ": unexpected screen state"), 1u);

    ASSERT_TRUE(screen->BeginUnload(false));
    EXPECT_EQ(screen->GetState(), ZrScreen::UNLOADED);
}

TEST_F(ZrScreenTest, ScreensLoadedInOneFrameAttachInStartOrder)
{
    ZrRefPtr<ZrTestScreen> first(new ZrTestScreen("First", true));
    ZrRefPtr<ZrTestScreen> second(new ZrTestScreen("Second", true));
    // The later load gets the lower priority, so the update order alone would put it first.
    ASSERT_TRUE(m_pApp->StartLoadingScreen(first.Get(), 5));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(second.Get(), 1));
    m_pApp->RunFrame();
    EXPECT_TRUE(m_pApp->HasLoadingScreens());
    EXPECT_EQ(s_strLog, "");

    second->SetState(ZrScreen::LOADED);
    first->SetState(ZrScreen::LOADED);
    m_pApp->RunFrame();
    EXPECT_FALSE(m_pApp->HasLoadingScreens());
    EXPECT_EQ(first->GetState(), ZrScreen::RUNNING);
    EXPECT_EQ(second->GetState(), ZrScreen::RUNNING);
    // Both attached in the frame they loaded, and ran in it in priority order.
    EXPECT_EQ(s_strLog, "Second First ");
    u32 priority = 0;
    EXPECT_TRUE(m_pApp->GetScreenPriority(first.Get(), &priority));
    EXPECT_EQ(priority, 5u);
}

TEST_F(ZrScreenTest, AttachOrderFollowsLoadStart)
{
    // Attach order is observable through Initialize, which attaching runs.
    struct OrderScreen : ZrTestScreen
    {
        using ZrTestScreen::ZrTestScreen;
        bool Initialize() override
        {
            s_strLog += std::string("init:") + m_strName.CStr() + " ";
            return true;
        }
    };
    ZrRefPtr<OrderScreen> a(new OrderScreen("A", true));
    ZrRefPtr<OrderScreen> b(new OrderScreen("B", true));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(a.Get(), 9));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(b.Get(), 0));
    b->SetState(ZrScreen::LOADED);
    a->SetState(ZrScreen::LOADED);
    m_pApp->UpdateLoadingScreens();
    EXPECT_EQ(s_strLog, "init:A init:B ");
}

TEST_F(ZrScreenTest, FailedLoadIsDroppedAndAsksToLeave)
{
    ZrRefPtr<ZrTestScreen> screen(new ZrTestScreen("Broken", true));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(screen.Get(), 0));
    screen->SetState(ZrScreen::FAILED);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pApp->UpdateLoadingScreens();
    EXPECT_FALSE(m_pApp->HasLoadingScreens());
    EXPECT_EQ(m_pApp->m_pQuitFrom, screen.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot load ZrTestScreen"), 1u);
    EXPECT_EQ(m_pApp->GetScreens().CountLive(), 0u);
}

TEST_F(ZrScreenTest, FirstStepOfAScreenRunsOnItsOwnClock)
{
    ZrRefPtr<ZrTestScreen> screen(new ZrTestScreen("Clock"));
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_TRUE(screen->StartRunning());
    ZrUpdateContext context;
    context.SetUpdateTime(100.0f);
    context.SetUpdateTimeDelta(0.04f);
    screen->UpdateStep(context);
    EXPECT_FLOAT_EQ(screen->GetScreenTime(), 0.04f);
    EXPECT_FLOAT_EQ(screen->m_fSeenTime, 0.04f);
    EXPECT_FLOAT_EQ(context.GetUpdateTime(), 100.0f);
    EXPECT_EQ(screen->GetUpdateCount(), 2u);
}

TEST_F(ZrScreenTest, AttachTwiceAndDetachDuringThePass)
{
    ZrRefPtr<ZrTestScreen> first(new ZrTestScreen("First"));
    ZrRefPtr<ZrTestScreen> second(new ZrTestScreen("Second"));
    for (ZrTestScreen* s : {first.Get(), second.Get()})
        ASSERT_TRUE(s->BeginLoad(nullptr));
    ASSERT_TRUE(m_pApp->AttachScreen(first.Get(), 1));
    ASSERT_TRUE(m_pApp->AttachScreen(second.Get(), 2));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pApp->AttachScreen(first.Get(), 3));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot attach " + std::string(first->GetDebugName().CStr()) + " to the application"),
              1u);

    first->m_pDetachOther = second.Get();
    ZrUpdateContext context;
    m_pApp->UpdateScreens(context);
    EXPECT_EQ(s_strLog, "First ");
    EXPECT_EQ(second->GetState(), ZrScreen::UNLOADED);
    EXPECT_EQ(m_pApp->GetScreens().CountLive(), 1u);
}

TEST_F(ZrScreenTest, ACompletedSwitchClearsTheEffectsTargetsOnceAndAFailedOneDoesNot)
{
    struct CountingEffect : ZrPostProcessingEffect
    {
        void Invalidate(bool full) override
        {
            m_kCalls.push_back(full);
            ZrPostProcessingEffect::Invalidate(full);
        }
        EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override { return output; }
        std::vector<bool> m_kCalls;
    };
    ZrPostProcessingManager::Create();
    ZrRefPtr<CountingEffect> effect(new CountingEffect());
    ZrPostProcessingManager::Get()->AddEffect(effect.Get());
    ZrRefPtr<ZrTestScreen> loaded(new ZrTestScreen("Loaded", true));
    ZrRefPtr<ZrTestScreen> broken(new ZrTestScreen("Broken", true));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(loaded.Get(), 1));
    ASSERT_TRUE(m_pApp->StartLoadingScreen(broken.Get(), 2));
    m_pApp->UpdateLoadingScreens();
    EXPECT_TRUE(effect->m_kCalls.empty());
    broken->SetState(ZrScreen::FAILED);
    loaded->SetState(ZrScreen::LOADED);
    m_pApp->UpdateLoadingScreens();
    EXPECT_EQ(effect->m_kCalls, std::vector<bool>{false});
    ZrPostProcessingManager::Destroy();
}
