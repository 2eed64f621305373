// ZrEngineApplication tests: the frame's time measurement, step choice and sub-steps driven by an injected counter,
// the time-scale triggers, and the frame-rate metrics.
#include "app/ZrEngineApplication.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputManager.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManagerRecording.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include "core/ZrAllocator.h"
#include "core/ZrSettings.h"
#include "core/ZrWallClock.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrPlatformInput.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{
u64 s_uNow = 0;
bool FakeCounter(u64* counter)
{
    *counter = s_uNow;
    return true;
}

// Records every update step the frame runs; a scale to set in the first one's update, when given.
class ZrTestEngineApplication : public ZrEngineApplication
{
public:
    void PreUpdate(ZrUpdateContext& context) override
    {
        m_vSteps.push_back(context.GetRealTimeDelta());
        m_vGameSteps.push_back(context.GetUpdateTimeDelta());
        if (m_fScaleInFirstStep > 0.0f && m_vSteps.size() == 1)
            SetTimeScale(m_fScaleInFirstStep);
    }
    std::vector<f32> m_vSteps;     // unscaled, as the real clock takes them
    std::vector<f32> m_vGameSteps; // scaled by the game clock
    f32 m_fScaleInFirstStep = 0.0f;
};

ZrEventId s_kEventScaleChange("ZR_TEST_APPLICATION_SCALE_CHANGE");
// A screen's message handler that raises the game clock's scale, as the match's start does.
struct ScaleOnMessage
{
    ZrEngineApplication* m_pApp;
    f32 m_fScale;
    static void OnEvent(void* object, const ZrEventMessage&)
    {
        auto* self = static_cast<ScaleOnMessage*>(object);
        self->m_pApp->SetTimeScale(self->m_fScale);
    }
};

class ZrEngineApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrWallClock::SetCounterSource(FakeCounter);
        s_uNow = 1000000000ull;
        m_pApp = new ZrTestEngineApplication();
        m_pApp->RunFrame(); // starts the frame timer
        m_pApp->m_vSteps.clear();
    }
    void TearDown() override
    {
        delete m_pApp;
        ZrWallClock::SetCounterSource(nullptr);
    }
    // One frame after seconds of real time.
    void Frame(f64 seconds)
    {
        s_uNow += static_cast<u64>(seconds * 1e9 + 0.5);
        m_pApp->m_vSteps.clear();
        m_pApp->m_vGameSteps.clear();
        m_pApp->RunFrame();
    }

    ZrTestEngineApplication* m_pApp = nullptr;
};
} // namespace

TEST_F(ZrEngineApplicationTest, LongFrameIsCutToTheLimitAndRunsInOneSubStep)
{
    Frame(0.3);
    EXPECT_FLOAT_EQ(m_pApp->GetLastFrameTime(), 0.2f);
    ASSERT_EQ(m_pApp->m_vSteps.size(), 1u);
    EXPECT_NEAR(m_pApp->m_vSteps[0], 0.2f, 1e-6f);
}

TEST_F(ZrEngineApplicationTest, ScaleAboveOneStepsByTheRingMeanInEqualSubSteps)
{
    for (int i = 0; i < 4; ++i)
        Frame(0.05);
    m_pApp->SetTimeScale(5.0f);
    // A slow frame does not multiply into many sub-steps: the ring's mean decides.
    Frame(0.19);
    EXPECT_FLOAT_EQ(m_pApp->GetLastStepTime(), (0.001f + 4 * 0.05f) / 5.0f);
    m_pApp->SetTimeScale(1.0f);
    for (int i = 0; i < 100; ++i)
        Frame(0.05);
    m_pApp->SetTimeScale(5.0f);
    Frame(0.19);
    ASSERT_EQ(m_pApp->m_vSteps.size(), 2u);
    EXPECT_NEAR(m_pApp->m_vSteps[0], 0.025f, 1e-6f);
    EXPECT_NEAR(m_pApp->m_vSteps[1], 0.025f, 1e-6f);
    EXPECT_NEAR(m_pApp->m_vGameSteps[0], 0.125f, 1e-6f);
    EXPECT_NEAR(m_pApp->m_vGameSteps[1], 0.125f, 1e-6f);
}

TEST_F(ZrEngineApplicationTest, FixedStepModeIgnoresTheRealTime)
{
    m_pApp->SetFixedTimeStep(0.04f);
    m_pApp->EnableFixedTimeStepMode(true);
    for (f64 real : {0.001, 0.1, 0.5}) {
        Frame(real);
        ASSERT_EQ(m_pApp->m_vSteps.size(), 1u) << real;
        EXPECT_NEAR(m_pApp->m_vSteps[0], 0.04f, 1e-6f) << real;
    }
    m_pApp->SetTimeScale(10.0f);
    const f32 before = m_pApp->GetUpdateTime();
    Frame(0.5);
    // 0.4 s of scaled time at most 0.2 s a sub-step.
    ASSERT_EQ(m_pApp->m_vSteps.size(), 2u);
    EXPECT_NEAR(m_pApp->m_vSteps[0], 0.02f, 1e-6f);
    EXPECT_NEAR(m_pApp->GetUpdateTime() - before, 0.4f, 1e-5f);
}

// A scale changed after the frame counted its sub-steps (by a message dispatched before its step, or in a step's
// update) divides the frame's time left again: no later game step grows past the sub-step limit (0.2 s), and the
// frame's real time stays whole. Fixed steps of 0.04 s.
TEST_F(ZrEngineApplicationTest, AScaleChangedWithinAFrameKeepsEveryGameStepWithinTheLimit)
{
    struct Case
    {
        f32 m_fFrom;       // the scale the frame starts with
        f32 m_fTo;         // the scale set within it
        bool m_bByMessage; // before the first step by a queued message, else in the first step's update
        u32 m_uSteps;      // the frame's sub-steps
        f32 m_fGameTime;   // the frame's game time
    };
    const Case cases[] = {
        {1.0f, 16.0f, true, 4u, 0.64f},   // the match's raised clock: 0.64 s in four steps, not one
        {1.0f, 40.0f, true, 8u, 1.6f},    // 1.6 s in eight steps of 0.2 s
        {10.0f, 40.0f, false, 5u, 1.0f},  // 0.2 s taken, then 0.02 s of real time at 40 in four steps
        {10.0f, 1.0f, false, 2u, 0.22f},  // lowered: the step left shrinks
        {1.0f, 1.0f, true, 1u, 0.04f},    // unchanged
    };
    m_pApp->SetFixedTimeStep(0.04f);
    m_pApp->EnableFixedTimeStepMode(true);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    for (const Case& c : cases) {
        m_pApp->SetTimeScale(c.m_fFrom);
        ScaleOnMessage handler{m_pApp, c.m_fTo};
        const ZrEventDelegate delegate{&handler, &ScaleOnMessage::OnEvent};
        if (c.m_bByMessage) {
            events->Subscribe(&s_kEventScaleChange, delegate);
            events->ApplyPendingSubscriptions();
            ASSERT_TRUE(events->PostMessage(ZrEventMessage(&s_kEventScaleChange, nullptr)));
        } else {
            m_pApp->m_fScaleInFirstStep = c.m_fTo;
        }
        const f32 before = m_pApp->GetUpdateTime();
        Frame(0.04);
        m_pApp->m_fScaleInFirstStep = 0.0f;
        if (c.m_bByMessage) {
            events->Unsubscribe(&s_kEventScaleChange, delegate);
            events->ApplyPendingSubscriptions();
        }
        EXPECT_EQ(m_pApp->m_vGameSteps.size(), c.m_uSteps) << c.m_fFrom << " to " << c.m_fTo;
        for (f32 step : m_pApp->m_vGameSteps)
            EXPECT_LE(step, 0.2f + 1e-5f) << c.m_fFrom << " to " << c.m_fTo;
        f32 real = 0.0f;
        for (f32 step : m_pApp->m_vSteps)
            real += step;
        EXPECT_NEAR(real, 0.04f, 1e-5f) << c.m_fFrom << " to " << c.m_fTo;
        EXPECT_NEAR(m_pApp->GetUpdateTime() - before, c.m_fGameTime, 1e-4f) << c.m_fFrom << " to " << c.m_fTo;
    }
    m_pApp->SetTimeScale(1.0f);
}

TEST_F(ZrEngineApplicationTest, NoStepRunsBackwardsOrEmpty)
{
    // A counter that steps back reads as a huge interval: the frame is the longest, never negative.
    s_uNow -= 5000;
    m_pApp->RunFrame();
    EXPECT_FLOAT_EQ(m_pApp->GetLastFrameTime(), 0.2f);
    // Nothing elapsed: the shortest frame, never zero.
    m_pApp->RunFrame();
    EXPECT_FLOAT_EQ(m_pApp->GetLastFrameTime(), 0.001f);
    EXPECT_FALSE(m_pApp->SetFixedTimeStep(-0.04f));
    EXPECT_FALSE(m_pApp->SetFixedTimeStep(0.0f));
    // A scale of zero still runs one step (no division by a zero count).
    m_pApp->SetTimeScale(0.0f);
    Frame(0.05);
    ASSERT_EQ(m_pApp->m_vSteps.size(), 1u);
    EXPECT_NEAR(m_pApp->m_vSteps[0], 0.05f, 1e-6f);
    EXPECT_EQ(m_pApp->m_vGameSteps[0], 0.0f);
}

TEST_F(ZrEngineApplicationTest, TimeMultiplierTriggers)
{
    struct Row
    {
        f32 m_fFrom;
        ZrEngineApplication::ETimeMultiplierTrigger m_eTrigger;
        f32 m_fExpected;
    };
    const Row rows[] = {
        {1.0f, ZrEngineApplication::TIME_MULTIPLIER_ADD, 1.1f},
        {1.0f, ZrEngineApplication::TIME_MULTIPLIER_SUB, 0.9f},
        {0.01f, ZrEngineApplication::TIME_MULTIPLIER_SUB, 0.01f},
        {99.95f, ZrEngineApplication::TIME_MULTIPLIER_ADD, 100.0f},
        {100.0f, ZrEngineApplication::TIME_MULTIPLIER_ADD, 100.0f},
        {7.0f, ZrEngineApplication::TIME_MULTIPLIER_RESET, 1.0f},
        {0.05f, ZrEngineApplication::TIME_MULTIPLIER_ADD, 0.06f},
    };
    for (const Row& r : rows) {
        m_pApp->SetTimeScale(r.m_fFrom);
        m_pApp->HandleTimeMultiplierTrigger(r.m_eTrigger);
        EXPECT_NEAR(m_pApp->GetTimeScale(), r.m_fExpected, 1e-5f) << r.m_fFrom << " trigger " << r.m_eTrigger;
    }
}

TEST_F(ZrEngineApplicationTest, FrameRateMetrics)
{
    ZrTestEngineApplication fresh;
    EXPECT_EQ(fresh.GetMinFrameRate(), FLT_MAX);
    EXPECT_EQ(fresh.GetMaxFrameRate(), -FLT_MAX);
    for (f64 dt : {0.1, 0.05, 0.1})
        Frame(dt);
    EXPECT_FLOAT_EQ(m_pApp->GetFrameRate(), 10.0f);
    EXPECT_FLOAT_EQ(m_pApp->GetMaxFrameRate(), 1000.0f); // the first frame of the fixture
    EXPECT_FLOAT_EQ(m_pApp->GetMinFrameRate(), 10.0f);
    EXPECT_FLOAT_EQ(m_pApp->GetMaxFrameRateInLatestFrames(), 1000.0f);
    for (int i = 0; i < 100; ++i)
        Frame(0.04);
    // The first frames have left the queue of the latest 100.
    EXPECT_FLOAT_EQ(m_pApp->GetMaxFrameRateInLatestFrames(), 25.0f);
    EXPECT_NEAR(m_pApp->GetAverageFrameRateInLatestFrames(), 25.0f, 1e-3f);
    EXPECT_NEAR(m_pApp->GetLastSecondFrameRate(), 25.0f, 0.5f);
}

TEST_F(ZrEngineApplicationTest, SteadyFramesAllocateNothing)
{
    // A screen with components makes the passes do real work.
    ZrRefPtr<ZrScreen> screen(new ZrScreen());
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_TRUE(m_pApp->AttachScreen(screen.Get(), 0));
    for (int i = 0; i < 10; ++i)
        Frame(0.016);
    m_pApp->SetTimeScale(3.0f);
    for (int i = 0; i < 10; ++i)
        Frame(0.016);
    const u64 before = ZrAllocator::GetThreadAllocationCount();
    for (int i = 0; i < 200; ++i)
        Frame(i % 2 ? 0.016 : 0.3);
    EXPECT_EQ(ZrAllocator::GetThreadAllocationCount() - before, 0u);
    // The count sees this thread's requests.
    ZrAllocator::Free(ZrAllocator::Alloc(24));
    EXPECT_EQ(ZrAllocator::GetThreadAllocationCount() - before, 1u);
    m_pApp->DetachAllScreens();
}

TEST(ZrEngineApplicationJobWorkersTest, OnlyDecimalCountsUpToThePoolsMostAreTaken)
{
    const struct
    {
        const char* m_pText;
        bool m_bTaken;
        u32 m_uCount;
    } cases[] = {{"0", true, 0},      {"2", true, 2},       {"64", true, 64},   {"007", true, 7},
                 {"65", false, 0},    {"4294967297", false, 0}, {"", false, 0}, {"-1", false, 0},
                 {"+2", false, 0},    {"2x", false, 0},     {" 2", false, 0},   {"abc", false, 0}};
    for (const auto& c : cases) {
        u32 count = 99;
        EXPECT_EQ(ZrEngineApplication::ParseJobWorkerCount(c.m_pText, &count), c.m_bTaken) << c.m_pText;
        EXPECT_EQ(count, c.m_bTaken ? c.m_uCount : 99u) << c.m_pText;
    }
    u32 count = 99;
    EXPECT_FALSE(ZrEngineApplication::ParseJobWorkerCount(nullptr, &count));
    EXPECT_EQ(count, 99u);
}

TEST(ZrApplicationReflectionTest, ScriptNamesAreRegisteredAndCallable)
{
    ZrTestStartSceneFramework();
    struct Row
    {
        ZrRttiGenericClass* m_pType;
        const char* m_pMethod;
    };
    const Row rows[] = {
        {ZrEngineApplication::GetStaticRtti(), "GetDeltaTime"},
        {ZrEngineApplication::GetStaticRtti(), "ToggleHudRendering"},
        {ZrEngineApplication::GetStaticRtti(), "GetScreenByRtti"},
        {ZrEngineApplication::GetStaticRtti(), "TakeScreenShot"},
        {ZrApplication::GetStaticRtti(), "ReloadSettings"},
        {ZrScreen::GetStaticRtti(), "GetScreenState"},
        {ZrScreen::GetStaticRtti(), "IsLogicPaused"},
        {ZrGameTimer::GetStaticRtti(), "GetCurrentDayStart"},
        {ZrGameTimer::GetStaticRtti(), "IsEndOfSeason"},
    };
    for (const Row& r : rows)
        EXPECT_GE(ZrRttiClass::FindMethodIndex(r.m_pType->m_uMethodCount, r.m_pType->m_pMethods, r.m_pMethod), 0)
            << r.m_pMethod;

    // Called through the descriptor, as a script does.
    ZrRefPtr<ZrScreen> screen(new ZrScreen());
    screen->BeginLoad(nullptr);
    ZrRttiGenericClass* type = ZrScreen::GetStaticRtti();
    const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetScreenState");
    ASSERT_GE(index, 0);
    ZrRttiArg result;
    type->m_pMethods[index].m_pThunk(&result, screen.Get(), nullptr);
    EXPECT_EQ(result.GetType(), ZrRttiType<ZrScreen::ScreenState>::Get());
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&result), ZrScreen::LOADED);
    EXPECT_GE(static_cast<ZrRttiEnumeratorType*>(ZrRttiType<ZrScreen::ScreenState>::Get())
                  ->FindEnumeratorConstantIndexByName("LOADED"),
              0);
    const auto* factor = static_cast<ZrRttiEnumeratorType*>(ZrRttiType<ZrGameTimer::EGameTimeFactor>::Get());
    EXPECT_GE(factor->FindEnumeratorConstantIndexByName("GAME_TIME_FACTOR_MATCH_SLOW_MOTION"), 0);
}

namespace
{
// A device that cannot start full screen, as a driver without the display mode would.
class ZrWindowedOnlyManager : public ZrRendererManagerRecording
{
public:
    static ZrRendererManager* Make() { return new ZrWindowedOnlyManager(); }

protected:
    EnRenderer* CreateRenderer(ZrRendererConfigWin32* config) override
    {
        return config->m_bFullscreen ? nullptr : ZrRendererManagerRecording::CreateRenderer(config);
    }
};

// An application's start saves the renderer configuration that worked into the settings, for the next start: a test
// that starts one puts the process's renderer settings back when it ends, for the later tests of the process.
class KeptRendererSettings
{
public:
    KeptRendererSettings() : m_kConfig(new ZrRendererConfigWin32()) { m_kConfig->Load(false); }
    ~KeptRendererSettings() { m_kConfig->Save(); }

private:
    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
};

// A start writes its caches and settings: each test gets its own working folder and data home.
class ZrEngineApplicationStartTest : public ZrTempFolderFixture
{
};
} // namespace

TEST_F(ZrEngineApplicationStartTest, FullScreenRendererFailureFallsBackToADefaultWindowOnce)
{
    ZrTestStartSceneFramework();
    KeptRendererSettings kept;
    const bool fullscreen = ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN");
    const u32 width = ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH");
    const u32 height = ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT");
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", true);
    const ZrRendererManager::Factory factory = ZrRendererManager::GetFactory(ZrRendererConfig::RENDERER_TYPE_DX9);
    ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, ZrWindowedOnlyManager::Make);

    ZrEngineApplication* application = new ZrEngineApplication();
    ASSERT_TRUE(application->Initialize());
    ZrRendererConfigWin32* config = application->GetRendererConfig();
    EXPECT_FALSE(config->m_bFullscreen);
    EXPECT_EQ(config->m_uWidth, 800u);
    EXPECT_EQ(config->m_uHeight, 600u);
    EXPECT_FALSE(application->GetWindow()->IsFullscreen());
    u32 clientWidth = 0, clientHeight = 0;
    ASSERT_TRUE(application->GetWindow()->GetClientSize(&clientWidth, &clientHeight));
    EXPECT_EQ(clientWidth, 800u);
    ASSERT_NE(ZrRendererManager::Get(), nullptr);
    // The configuration that worked is saved for the next start.
    EXPECT_FALSE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN"));
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH"), 800u);

    application->RunFrame();
    application->Shutdown();
    delete application;
    EXPECT_EQ(ZrRendererManager::Get(), nullptr);
    ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, factory);
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", fullscreen);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH", width);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT", height);
    // The shutdown closed the events manager's queue for good; later tests of this process get a fresh one.
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(ZrEngineApplicationStartTest, ATimeScaleTriggerActsInTheFrameItIsPressed)
{
    ZrTestStartSceneFramework();
    KeptRendererSettings kept;
    ZrEngineApplication* application = new ZrEngineApplication();
    ASSERT_TRUE(application->Initialize());
    ZrInputManager* input = ZrInputManager::Instance();
    ASSERT_NE(input, nullptr);
    const char xml[] = "<t><trigger name=\"ENGINE_APPLICATION_TIME_MULTIPLIER_ADD\" channel=\"INPUT_EVENTS\">"
                       "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_NUMPADPLUS\"/></trigger></t>";
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), sizeof(xml) - 1, &line);
    ASSERT_TRUE(root);
    ASSERT_TRUE(input->LoadConfigFromRoot(*root, 0xFFFF, false, true));
    application->RunFrame();
    EXPECT_FLOAT_EQ(application->GetTimeScale(), 1.0f);
    ASSERT_TRUE(ZrPlatformPushKey(78, true)); // numeric pad plus, pressed once
    application->RunFrame();
    EXPECT_NEAR(application->GetTimeScale(), 1.1f, 1e-5f);
    // Held, it is no longer pressed.
    application->RunFrame();
    EXPECT_NEAR(application->GetTimeScale(), 1.1f, 1e-5f);
    application->Shutdown();
    delete application;
    EXPECT_EQ(ZrInputManager::Instance(), nullptr);
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(ZrEngineApplicationStartTest, TheBakeCacheLivesUnderTheInstallationDriveNotTheStartFolder)
{
    ZrTestStartSceneFramework();
    KeptRendererSettings kept;
    ZrEngineApplication* application = new ZrEngineApplication();
    ASSERT_TRUE(application->Initialize());
    ZrTextureBakerManager* baker = ZrTextureBakerManager::Get();
    ASSERT_NE(baker, nullptr);
    const std::u16string output = Text(baker->GetOutputDirectory());
    const std::u16string data = Program(Data());
    EXPECT_EQ(output.compare(0, data.size(), data), 0) << ZrToUtf8(baker->GetOutputDirectory()).CStr();
    const std::u16string tail = u"\\Cache\\Baker\\";
    ASSERT_GE(output.size(), tail.size());
    EXPECT_EQ(output.compare(output.size() - tail.size(), tail.size(), tail), 0);
    std::string native = ZrToUtf8(baker->GetOutputDirectory()).CStr();
    std::replace(native.begin(), native.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(native) / "BakerCacheInfo.txt")) << native;
    EXPECT_FALSE(std::filesystem::exists(Work() / "Cache"));
    application->Shutdown();
    delete application;
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(ZrEngineApplicationStartTest, ABakeCacheSettingWithADriveOrFromTheRootIsKept)
{
    ZrTestStartSceneFramework();
    const ZrString16 before = ZrSettings::GetString16Unsafe("ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY");
    const std::u16string absolute = Program(m_kRoot / "own") + u"\\";
    const struct
    {
        std::u16string m_strSetting;
        std::u16string m_strFolder;
    } cases[] = {{u"cache:\\Baker", u"cache:\\Baker"}, {absolute, absolute}};
    for (const auto& c : cases) {
        ZrSettings::SetString16Unsafe("ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY", ZrString16(c.m_strSetting.c_str()));
        EXPECT_EQ(Text(ZrEngineApplication::GetBakeCacheFolder()), c.m_strFolder);
    }
    ZrSettings::SetString16Unsafe("ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY", before);
}
