// ZrSystem tests: module order and list, repeated starts, the start stamp, step order, identity and message box.
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrSemaphore.h"
#include "core/ZrSystem.h"
#include "core/ZrThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> g_vEvents;

class ZrTestModule : public ZrLibraryModule
{
public:
    ZrTestModule(const char* name, std::vector<ZrLibraryModule*> dependencies)
        : m_pName(name), m_vDependencies(std::move(dependencies))
    {
    }
    void StartDependencies() override
    {
        for (ZrLibraryModule* module : m_vDependencies)
            ZrLibraryModule::Start(module);
    }
    void StartUp() override { g_vEvents.push_back(std::string("up ") + m_pName); }
    void ShutDown() override { g_vEvents.push_back(std::string("down ") + m_pName); }

    const char* m_pName;
    std::vector<ZrLibraryModule*> m_vDependencies;
};

void NoExitFlag()
{
}

// Keeps the process-exiting flag clear: it would make later thread joins in this binary return at once.
class ZrSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_vEvents.clear();
        m_pExitStep = ZrCoreLibraryModule::GetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_PROCESS_EXITING);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_PROCESS_EXITING, NoExitFlag);
    }
    void TearDown() override
    {
        ZrCoreLibraryModule::SetStepObserver(nullptr, nullptr);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_PROCESS_EXITING, m_pExitStep);
        ZrLogger::Create();
    }
    ZrCoreLibraryModule::StepFunction m_pExitStep = nullptr;
};

std::vector<ZrLibraryModule*> ModuleList()
{
    std::vector<ZrLibraryModule*> list;
    for (ZrLibraryModule* m = ZrLibraryModule::GetListHead(); m; m = m->m_pNext)
        list.push_back(m);
    return list;
}
} // namespace

TEST_F(ZrSystemTest, ModuleListHoldsRootFirstAndCoreLast)
{
    ZrLibraryModule* core = ZrCoreLibraryModule::Get();
    ZrTestModule engine("engine", {core});
    ZrTestModule gui("gui", {core, &engine});
    ZrTestModule root("root", {&engine, &gui});

    ZrStartOptions options;
    options.m_pRootModule = &root;
    EXPECT_TRUE(ZrSystem::Start(options));
    EXPECT_EQ(ZrSystem::GetState(), ZrSystem::STATE_RUNNING);

    std::vector<ZrLibraryModule*> expected = {&root, &gui, &engine, core};
    EXPECT_EQ(ModuleList(), expected);
    for (ZrLibraryModule* m : expected)
        EXPECT_EQ(m->m_uState, LIFE_STATE_RUNNING);
    // The core module started once although three modules need it.
    std::vector<std::string> ups = {"up engine", "up gui", "up root"};
    EXPECT_EQ(g_vEvents, ups);

    g_vEvents.clear();
    EXPECT_FALSE(ZrSystem::Shutdown(false)); // a failed run keeps its failure
    std::vector<std::string> downs = {"down root", "down gui", "down engine"};
    EXPECT_EQ(g_vEvents, downs);
    EXPECT_EQ(ZrLibraryModule::GetListHead(), nullptr);
    EXPECT_EQ(ZrSystem::GetState(), ZrSystem::STATE_STOPPED);
    for (ZrLibraryModule* m : expected) {
        EXPECT_EQ(m->m_uState, LIFE_STATE_STOPPED);
        EXPECT_EQ(m->m_pNext, nullptr);
    }
}

TEST_F(ZrSystemTest, StartingTwiceDoesNothing)
{
    ZrTestModule root("root", {ZrCoreLibraryModule::Get()});
    ZrTestModule other("other", {ZrCoreLibraryModule::Get()});
    ZrStartOptions options;
    options.m_pRootModule = &root;
    ASSERT_TRUE(ZrSystem::Start(options));
    std::u16string stamp = ZrSystem::GetStartStamp();

    ZrStartOptions second;
    second.m_pRootModule = &other;
    second.m_uMainScratchStackSize = 1;
    EXPECT_TRUE(ZrSystem::Start(second));
    EXPECT_EQ(ZrSystem::GetOptions().m_pRootModule, &root);
    EXPECT_EQ(ZrSystem::GetOptions().m_uMainScratchStackSize, 65536u);
    EXPECT_EQ(other.m_uState, LIFE_STATE_CONSTRUCTED);
    EXPECT_EQ(ModuleList().size(), 2u);
    EXPECT_EQ(std::u16string(ZrSystem::GetStartStamp()), stamp);

    // Starting a running module directly does nothing either.
    ZrLibraryModule::Start(&root);
    ZrLibraryModule::Start(nullptr);
    EXPECT_EQ(ModuleList().size(), 2u);
    EXPECT_EQ(std::count(g_vEvents.begin(), g_vEvents.end(), "up root"), 1);

    EXPECT_TRUE(ZrSystem::Shutdown(true));
    EXPECT_TRUE(ZrSystem::Shutdown(true)); // a second shutdown finds nothing to do
}

TEST_F(ZrSystemTest, DependencyCycleStartsEachModuleOnce)
{
    ZrTestModule a("a", {});
    ZrTestModule b("b", {&a});
    a.m_vDependencies.push_back(&b);
    ZrLibraryModule::Start(&a);
    std::vector<ZrLibraryModule*> expected = {&a, &b};
    EXPECT_EQ(ModuleList(), expected);
    ZrLibraryModule::ShutdownAll();
    EXPECT_EQ(ZrLibraryModule::GetListHead(), nullptr);
}

TEST_F(ZrSystemTest, StartStampHasItsFixedForm)
{
    struct Row
    {
        u32 y, mo, d, h, mi, s;
        const char16_t* expected;
    };
    const Row rows[] = {
        {2013, 3, 5, 7, 8, 9, u"20130305-070809"},
        {1999, 12, 31, 23, 59, 59, u"19991231-235959"},
        {2026, 1, 1, 0, 0, 0, u"20260101-000000"},
    };
    for (const Row& r : rows) {
        char16_t out[ZrSystem::START_STAMP_LENGTH + 1];
        ZrSystem::FormatStartStamp(r.y, r.mo, r.d, r.h, r.mi, r.s, out);
        EXPECT_EQ(std::u16string(out), std::u16string(r.expected));
    }

    ZrTestModule root("root", {ZrCoreLibraryModule::Get()});
    ZrStartOptions options;
    options.m_pRootModule = &root;
    ZrSystem::Start(options);
    std::u16string stamp = ZrSystem::GetStartStamp();
    ZrSystem::Shutdown(true);
    ASSERT_EQ(stamp.size(), 15u);
    for (size_t i = 0; i < stamp.size(); ++i) {
        if (i == 8)
            EXPECT_EQ(stamp[i], u'-');
        else
            EXPECT_TRUE(stamp[i] >= u'0' && stamp[i] <= u'9') << i;
    }
    EXPECT_GE(stamp.substr(0, 4), u"2020");
}

TEST_F(ZrSystemTest, CoreStepsRunInTheirOrder)
{
    std::vector<std::pair<bool, u32>> steps;
    ZrCoreLibraryModule::SetStepObserver(
        [](bool starting, u32 step, void* context) {
            static_cast<std::vector<std::pair<bool, u32>>*>(context)->push_back({starting, step});
        },
        &steps);
    ZrTestModule root("root", {ZrCoreLibraryModule::Get()});
    ZrStartOptions options;
    options.m_pRootModule = &root;
    ZrSystem::Start(options);
    EXPECT_NE(ZrLogger::s_pSingleton, nullptr);
    ZrSystem::Shutdown(true);
    EXPECT_EQ(ZrLogger::s_pSingleton, nullptr);

    // Every step that exists ran once, the start-up steps ascending, then the shutdown steps ascending.
    std::vector<std::pair<bool, u32>> expected;
    for (u32 i = 0; i < ZrCoreLibraryModule::START_STEP_COUNT; ++i)
        if (ZrCoreLibraryModule::GetStartStep(static_cast<ZrCoreLibraryModule::EStartStep>(i)))
            expected.push_back({true, i});
    for (u32 i = 0; i < ZrCoreLibraryModule::SHUTDOWN_STEP_COUNT; ++i)
        if (ZrCoreLibraryModule::GetShutdownStep(static_cast<ZrCoreLibraryModule::EShutdownStep>(i)))
            expected.push_back({false, i});
    EXPECT_EQ(steps, expected);

    // The services of this folder are among them.
    auto has = [&](bool starting, u32 step) {
        return std::find(steps.begin(), steps.end(), std::make_pair(starting, step)) != steps.end();
    };
    EXPECT_TRUE(has(true, ZrCoreLibraryModule::START_LOGGER));
    EXPECT_TRUE(has(false, ZrCoreLibraryModule::SHUTDOWN_LOGGER));
    EXPECT_TRUE(has(false, ZrCoreLibraryModule::SHUTDOWN_PROCESS_EXITING));
}

TEST(ZrProductIdentityTest, PlaceholdersThenIdentity)
{
    // This binary never sets the identity before this test.
    const ZrProductIdentity& id = ZrGetProductIdentity();
    EXPECT_STREQ(id.m_pExecutableName, "PROJECT");
    EXPECT_STREQ(id.m_pBranchTag, "BASELINE");
    EXPECT_NE(std::string(id.m_pCrashReportKey).size(), ZrProductIdentity::CRASH_REPORT_KEY_LENGTH);
    EXPECT_EQ(id.m_uBuildNumber, 0u);
    EXPECT_EQ(id.m_uRevision, 0u);

    struct Row
    {
        const char* value; // null: unset
        bool accepted;
    };
    const Row rows[] = {
        {nullptr, false},
        {"0123456789ABCDEF", true},
        {"short", false},
        {"0123456789ABCDEF0", false},
        {"", false},
    };
    for (const Row& r : rows) {
        if (r.value)
            setenv("BTV_CRASH_REPORT_KEY", r.value, 1);
        else
            unsetenv("BTV_CRASH_REPORT_KEY");
        ZrSetProductIdentity();
        EXPECT_STREQ(id.m_pExecutableName, "Btv.exe");
        EXPECT_STREQ(id.m_pBranchTag, "BTV-01-00-07");
        EXPECT_EQ(id.m_uBuildNumber, 1u);
        EXPECT_EQ(id.m_uRevision, 26906u);
        if (r.accepted)
            EXPECT_STREQ(id.m_pCrashReportKey, r.value);
        else
            EXPECT_NE(std::string(id.m_pCrashReportKey).size(), ZrProductIdentity::CRASH_REPORT_KEY_LENGTH)
                << (r.value ? r.value : "unset");
    }
    unsetenv("BTV_CRASH_REPORT_KEY");
}

TEST(ZrSystemMessageBoxTest, WritesUtf8ToStderr)
{
    struct Row
    {
        const char16_t* text;
        const char* expected;
    };
    const Row rows[] = {
        {u"Cannot load application settings", "Application message: Cannot load application settings\n"},
        {u"caf\u00e9 \u20ac \U0001F600\n", "Application message: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"},
        {u"", "Application message: \n"},
    };
    for (const Row& r : rows) {
        testing::internal::CaptureStderr();
        ZrSystem::ShowMessageBox(r.text, nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.expected);
    }
    // A long text is written whole.
    std::u16string longText(1000, u'\u00e9');
    testing::internal::CaptureStderr();
    ZrSystem::ShowMessageBox(longText.c_str(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr().size(), 21u + 2000u + 1u);
}

TEST(ZrSystemMessageBoxTest, FatalLogShowsTheMessageAndEnds)
{
    EXPECT_EXIT(
        {
            ZrLogger::s_pErrorCallback = ZrSystem::ShowMessageBox;
            ZrLogger::s_pErrorUserData = nullptr;
            ZrLogger::Create();
            ZR_LOG_FATAL("Cannot initialize the application");
        },
        testing::ExitedWithCode(1), "Application message: Cannot initialize the application");
}

namespace
{
class ZrBlockedThread : public ZrThread
{
public:
    ZrBlockedThread() : ZrThread("blocked", 0) {}
    void Run() override { m_kGo.Acquire(); }
    ZrSemaphore m_kGo;
};

// Runs in a child process: the first shutdown sets the exiting flag, the second start must clear it, or joins of the
// restarted system (the task scheduler's among them) would return before their threads have ended.
void RunStartAgainAfterShutdown()
{
    ZrStartOptions options;
    options.m_pRootModule = ZrCoreLibraryModule::Get();
    for (u32 round = 0; round < 3; ++round) {
        ZrSystem::Start(options);
        if (ZrProcess::IsExiting())
            std::_Exit(10 + round);
        ZrBlockedThread* thread = new ZrBlockedThread;
        thread->AddRef();
        if (!thread->Start())
            std::_Exit(20 + round);
        if (thread->TryJoin(0))
            std::_Exit(30 + round); // the thread still waits for its go: a join must not say it ended
        thread->m_kGo.Release(1);
        if (!thread->Join())
            std::_Exit(40 + round);
        thread->Release();
        ZrSystem::Shutdown(true);
        if (!ZrProcess::IsExiting())
            std::_Exit(50 + round);
    }
    std::_Exit(0);
}
} // namespace

TEST(ZrSystemRestartTest, StartingAgainClearsTheExitingFlag)
{
    EXPECT_EXIT(RunStartAgainAfterShutdown(), testing::ExitedWithCode(0), "");
}
