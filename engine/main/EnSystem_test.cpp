// EnSystem_test: engine start-up with and without options, host detection over injected identification leaves,
// thread suspension and cancellation, the log registry, the timer and the default assertion text.
#include "engine/main/EnSystem.h"

#include "core/ZrLogger.h"

#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnLogRegistry.h"
#include "engine/main/EnStaticDataManager.h"
#include "platform/ZrPlatformTime.h"
#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace
{
class EnCountingAllocator : public EnBlockPoolAllocator
{
public:
    ~EnCountingAllocator() override { ++s_uDestroyed; }
    void Initialize() override { ++m_uInitialized; }
    void Shutdown() override { ++m_uShutdown; }

    u32 m_uInitialized = 0;
    u32 m_uShutdown = 0;
    static u32 s_uDestroyed;
};
u32 EnCountingAllocator::s_uDestroyed = 0;

// The engine is a process-wide state: these tests run only when nothing else started it.
class EnEngineStartupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (EnIsEngineStarted() || EnMemGetInstalledAllocator())
            GTEST_SKIP() << "the engine runs already";
    }
};
} // namespace

TEST_F(EnEngineStartupTest, WithoutOptionsTheEngineOwnsTheDefaultAllocator)
{
    const u32 live = EnBlockPoolAllocator::GetLiveCount();
    EnEngineStartup();
    EXPECT_EQ(EnBlockPoolAllocator::GetLiveCount(), live + 1);
    ASSERT_TRUE(EnIsEngineStarted());
    EnMemAllocator* installed = EnMemGetInstalledAllocator();
    EXPECT_NE(dynamic_cast<EnBlockPoolAllocator*>(installed), nullptr);
    ASSERT_NE(EnGetHostDescription(), nullptr);
    EXPECT_GE(EnGetHostDescription()->m_uLogicalProcessors, 1u);
    EXPECT_EQ(EnGetHostDescription()->m_fCounterFrequency, 1e7f);
    EnEngineShutdown();
    EXPECT_FALSE(EnIsEngineStarted());
    EXPECT_EQ(EnMemGetInstalledAllocator(), nullptr);
    EXPECT_EQ(EnGetStartupOptions(), nullptr);
    EXPECT_EQ(EnBlockPoolAllocator::GetLiveCount(), live);
}

TEST_F(EnEngineStartupTest, TheGamesAllocatorIsLeftAlone)
{
    EnCountingAllocator* game = new EnCountingAllocator;
    EnStartupOptions options(game);
    const u32 destroyed = EnCountingAllocator::s_uDestroyed;
    EnEngineStartup(&options);
    EXPECT_EQ(EnMemGetInstalledAllocator(), game);
    EXPECT_EQ(game->m_uInitialized, 1u);
    // A second start-up of the system layer does nothing.
    EnEngineStartSystem();
    EXPECT_EQ(game->m_uInitialized, 1u);
    EnEngineShutdown();
    EXPECT_EQ(game->m_uShutdown, 1u);
    EXPECT_EQ(EnCountingAllocator::s_uDestroyed, destroyed);
    delete game;

    // Owned options destroy theirs.
    {
        EnStartupOptions owned;
        EXPECT_TRUE(owned.m_bOwnsAllocator);
        EXPECT_TRUE(owned.m_bParallelExecution);
    }
}

// A part that holds a running engine keeps it past its starter's shutdown: the engine stops with its last user, in
// either order of the two, and nothing is held while it is stopped.
TEST_F(EnEngineStartupTest, AHeldEngineStopsWithItsLastUser)
{
    EXPECT_FALSE(EnEngineHold());
    EnEngineStartup();
    ASSERT_TRUE(EnEngineHold());
    EnEngineShutdown(); // the starter's
    EXPECT_TRUE(EnIsEngineStarted());
    EXPECT_NE(EnMemGetInstalledAllocator(), nullptr);
    EnEngineShutdown(); // the holder's
    EXPECT_FALSE(EnIsEngineStarted());
    EXPECT_EQ(EnMemGetInstalledAllocator(), nullptr);
    EXPECT_FALSE(EnEngineHold());
    EnEngineStartup();
    EnEngineShutdown();
    EXPECT_FALSE(EnIsEngineStarted());
}

//-----------------------------------------------------------------------------
// Host description over a table of identification leaves
//-----------------------------------------------------------------------------

namespace
{
struct FakeHost
{
    std::map<std::pair<u32, u32>, std::array<u32, 4>> m_kLeaves;
    u32 m_uProcessMask = 1;
    u32 m_uPinned = 0;
    u32 m_uApicOf[32] = {};
    u32 m_uPins = 0;

    static bool Cpuid(void* context, u32 leaf, u32 subleaf, u32 r[4])
    {
        FakeHost* host = static_cast<FakeHost*>(context);
        auto found = host->m_kLeaves.find({leaf, leaf == 4 ? subleaf : 0});
        if (found == host->m_kLeaves.end()) {
            r[0] = r[1] = r[2] = r[3] = 0;
            return false;
        }
        std::memcpy(r, found->second.data(), 16);
        if (leaf == 1 && host->m_uPinned != 0 && (host->m_uPinned & (host->m_uPinned - 1)) == 0)
            r[1] = (r[1] & 0x00FFFFFFu) | host->m_uApicOf[__builtin_ctz(host->m_uPinned)] << 24;
        return true;
    }
    static bool Pin(void* context, u32 mask)
    {
        FakeHost* host = static_cast<FakeHost*>(context);
        ++host->m_uPins;
        if ((mask & ~host->m_uProcessMask) != 0)
            return false;
        host->m_uPinned = mask;
        return true;
    }
    static void Yield(void*) {}

    EnHostProbe Probe(u32 systemCount)
    {
        return EnHostProbe{Cpuid, Pin, Yield, this, m_uProcessMask, true, systemCount};
    }

    // A processor of the given signature; vendor Intel, hyper-threading bit as given.
    void Set(u32 signature, bool intel, bool hyperThreading, u32 logicalPerPackage, u32 coresPerPackage, u32 features)
    {
        u32 ebx, ecx, edx;
        std::memcpy(&ebx, intel ? "Genu" : "Auth", 4);
        std::memcpy(&edx, intel ? "ineI" : "enti", 4);
        std::memcpy(&ecx, intel ? "ntel" : "cAMD", 4);
        m_kLeaves[{0, 0}] = {4, ebx, ecx, edx};
        m_kLeaves[{1, 0}] = {signature, logicalPerPackage << 16, 0, features | (hyperThreading ? 1u << 28 : 0)};
        m_kLeaves[{4, 0}] = {((coresPerPackage - 1) << 26) | 0x21, 0, 0, 0};
        m_kLeaves[{4, 1}] = {0x22, 0, 0, 0};
        m_kLeaves[{4, 2}] = {0x43, 0, 0, 0};
    }
};

constexpr u32 CORE2 = 0x000006F6;   // family 6, model 15
constexpr u32 NEHALEM = 0x000106A5; // family 6, extended model 1
constexpr u32 SSE_MMX_SSE2 = (1u << 25) | (1u << 23) | (1u << 26);
} // namespace

TEST(EnHostDescription, TopologyFromIdentificationLeaves)
{
    struct Case
    {
        const char* m_pcWhat;
        u32 m_uSignature;
        bool m_bIntel;
        bool m_bHyperThreading;
        u32 m_uLogicalPerPackage;
        u32 m_uCoresPerPackage;
        u32 m_uProcessMask;
        u32 m_auApic[8];
        u32 m_uResult;
        u32 m_uPackages, m_uCores, m_uLogical, m_uWorkers;
    };
    const Case cases[] = {
        {"single core", CORE2, true, false, 1, 1, 0x1, {0}, 0, 1, 1, 1, 0},
        {"4 cores, 8 threads", NEHALEM, true, true, 16, 8, 0xFF, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 1, 4, 8, 5},
        {"2 packages of 2 cores", CORE2, true, true, 2, 2, 0xF, {0, 1, 2, 3}, 0, 2, 4, 4, 3},
        // Without Intel's counts every APIC id bit names a package.
        {"other vendor", CORE2, false, true, 8, 4, 0x3, {0, 1}, 0, 2, 2, 2, 1},
        // Processors 0 and 2 only: pinning to processor 1 is refused.
        {"gap in the mask", CORE2, true, false, 1, 1, 0x5, {0, 0, 2}, 3, 1, 6, 6, 5},
        {"unknown family", 0x00000F48 | (1u << 20), true, false, 1, 1, 0x1, {0}, 2, 1, 6, 6, 5},
        {"family 6 model 8", 0x00000686, true, false, 1, 1, 0x1, {0}, 2, 1, 6, 6, 5},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Set(c.m_uSignature, c.m_bIntel, c.m_bHyperThreading, c.m_uLogicalPerPackage, c.m_uCoresPerPackage,
                 SSE_MMX_SSE2);
        host.m_uProcessMask = c.m_uProcessMask;
        std::memcpy(host.m_uApicOf, c.m_auApic, sizeof(c.m_auApic));
        EnHostDescription probeOnly;
        EXPECT_EQ(probeOnly.DetectTopology(host.Probe(6)), c.m_uResult) << c.m_pcWhat;
        EnHostDescription description;
        description.Build(host.Probe(6), 1e7f);
        EXPECT_EQ(description.m_uPackages, c.m_uPackages) << c.m_pcWhat;
        EXPECT_EQ(description.m_uCores, c.m_uCores) << c.m_pcWhat;
        EXPECT_EQ(description.m_uLogicalProcessors, c.m_uLogical) << c.m_pcWhat;
        EXPECT_EQ(description.GetDefaultWorkerCount(), c.m_uWorkers) << c.m_pcWhat;
        // Feature flags come from leaf 1 whether or not the detection succeeded.
        EXPECT_TRUE(description.m_bSSE && description.m_bMMX && description.m_bSSE2) << c.m_pcWhat;
        EXPECT_EQ(description.m_uRendererId, 5u);
        // The thread ends pinned to the whole process mask again (when pinning worked).
        if (c.m_uResult == 0) {
            EXPECT_EQ(host.m_uPinned, c.m_uProcessMask) << c.m_pcWhat;
        }
    }
}

TEST(EnHostDescription, NoIdentificationLeaves)
{
    FakeHost host;
    EnHostDescription description;
    EXPECT_EQ(description.DetectTopology(host.Probe(3)), EnHostDescription::DETECT_NO_IDENTIFICATION);
    description.Build(host.Probe(3), 1e7f);
    EXPECT_EQ(description.m_uCores, 3u);
    EXPECT_FALSE(description.m_bSSE);
}

TEST(EnHostDescription, LiveProbeCountsTheProcessMask)
{
    EnHostProbe probe = EnHostProbe::Live();
    EnHostDescription description;
    description.Build(probe, 1e7f);
    EXPECT_GE(description.m_uLogicalProcessors, 1u);
    EXPECT_GE(probe.m_uSystemProcessorCount, 1u);
    // x86-64 always has SSE2.
    EXPECT_TRUE(description.m_bSSE2);
}

//-----------------------------------------------------------------------------
// Threads
//-----------------------------------------------------------------------------

namespace
{
class CountingProcedure : public EnOsThreadProcedure
{
public:
    u32 ThreadProcedure(EnOsThread* thread) override
    {
        m_pkSeen = EnOsThread::GetCurrent();
        m_bMatched = m_pkSeen == thread;
        ++m_uRuns;
        return 42;
    }
    std::atomic<u32> m_uRuns{0};
    EnOsThread* m_pkSeen = nullptr;
    bool m_bMatched = false;
};

class EnOsThreadTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
    EnTestAllocatorScope m_kAllocator;
};
} // namespace

TEST_F(EnOsThreadTest, RunsAfterResumeAndReportsItsResult)
{
    CountingProcedure procedure;
    EnOsThread* thread = EnOsThread::Create(&procedure);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetStatus(), EnOsThread::STATUS_SUSPENDED);
    EXPECT_EQ(thread->GetPriority(), EnOsThread::PRIORITY_NORMAL);
    EXPECT_EQ(thread->Resume(), 1);
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_EQ(thread->GetStatus(), EnOsThread::STATUS_COMPLETE);
    EXPECT_EQ(thread->GetReturnValue(), 42u);
    EXPECT_EQ(procedure.m_uRuns.load(), 1u);
    EXPECT_TRUE(procedure.m_bMatched);
    EXPECT_EQ(EnOsThread::GetCurrent(), nullptr);
    delete thread;
}

TEST_F(EnOsThreadTest, AThreadThatFinishedBeforeTheWaitIsStillWaitedFor)
{
    CountingProcedure procedure;
    EnOsThread* thread = EnOsThread::Create(&procedure);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->Resume(), 1);
    while (thread->GetStatus() != EnOsThread::STATUS_COMPLETE)
        std::this_thread::yield();
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_EQ(thread->GetReturnValue(), 42u);
    delete thread;
}

TEST_F(EnOsThreadTest, SuspendedTwiceAndResumedOnceStaysSuspended)
{
    CountingProcedure procedure;
    EnOsThread* thread = EnOsThread::Create(&procedure);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->Suspend(), 1);
    EXPECT_EQ(thread->Resume(), 2);
    EXPECT_EQ(thread->GetStatus(), EnOsThread::STATUS_SUSPENDED);
    // Waiting for a thread that never ran answers at once.
    EXPECT_FALSE(thread->WaitForCompletion());
    EXPECT_EQ(procedure.m_uRuns.load(), 0u);
    EXPECT_EQ(thread->Resume(), 1);
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_EQ(procedure.m_uRuns.load(), 1u);
    // A running or finished thread is never suspended.
    EXPECT_EQ(thread->Suspend(), -1);
    delete thread;
}

TEST_F(EnOsThreadTest, DestroyingANeverResumedThreadSkipsItsProcedure)
{
    CountingProcedure procedure;
    EnOsThread* thread = EnOsThread::Create(&procedure);
    ASSERT_NE(thread, nullptr);
    thread->Suspend();
    delete thread;
    EXPECT_EQ(procedure.m_uRuns.load(), 0u);
}

TEST_F(EnOsThreadTest, PriorityNameAndAffinity)
{
    CountingProcedure procedure;
    EnOsThread* thread = EnOsThread::Create(&procedure);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->SetPriority(EnOsThread::PRIORITY_NORMAL));
    EXPECT_FALSE(thread->SetPriority(7));
    // Lowering is always allowed.
    EXPECT_TRUE(thread->SetPriority(EnOsThread::PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(thread->GetPriority(), EnOsThread::PRIORITY_BELOW_NORMAL);
    thread->SetName("EnWorker");
    EXPECT_STREQ(thread->GetName(), "EnWorker");
    thread->SetName("");
    EXPECT_EQ(thread->GetName(), nullptr);
    const u32 process = thread->GetAffinityMask();
    EXPECT_NE(process, 0u);
    EXPECT_TRUE(thread->SetAffinity(EnAffinity{-1, ~0u}));
    EXPECT_EQ(thread->GetAffinityMask(), process);
    EXPECT_FALSE(thread->SetAffinity(EnAffinity{-1, 0}));
    EXPECT_EQ(EnOsThread::Create(nullptr), nullptr);
    thread->Resume();
    delete thread;
    EXPECT_EQ(procedure.m_uRuns.load(), 1u);
}

//-----------------------------------------------------------------------------
// Log registry, timer, handlers
//-----------------------------------------------------------------------------

TEST(EnLogRegistry, SixteenSlotsThenRefusal)
{
    EnLogRegistry::Clear();
    std::string received;
    auto sink = [](u32 channel, const char* text, void* context) {
        *static_cast<std::string*>(context) += std::to_string(channel) + ":" + text;
    };
    for (i32 i = 0; i < 16; ++i)
        EXPECT_EQ(EnLogRegistry::AddCallbackLog(sink, &received), i);
    EXPECT_EQ(EnLogRegistry::AddCallbackLog(sink, &received), -1);
    EXPECT_EQ(EnLogRegistry::GetLogCount(), 16u);
    EnLogRegistry::RemoveLog(3);
    EXPECT_EQ(EnLogRegistry::AddCallbackLog(sink, &received), 3);

    EXPECT_FALSE(EnLogRegistry::Log(5, "unbound"));
    EXPECT_TRUE(EnLogRegistry::BindChannel(5, 3));
    EXPECT_TRUE(EnLogRegistry::Log(5, "hello"));
    EXPECT_EQ(received, "5:hello");
    EXPECT_FALSE(EnLogRegistry::BindChannel(32, 0));
    EnLogRegistry::Clear();
    EXPECT_EQ(EnLogRegistry::GetLogCount(), 0u);
}

TEST(EnSystemTimer, CounterRunsAtTenMegahertz)
{
    const u64 a = EnGetPerformanceCounter64();
    const f32 first = EnGetElapsedSeconds();
    ZrPlatformSleep(20);
    const u64 b = EnGetPerformanceCounter64();
    const f32 second = EnGetElapsedSeconds();
    EXPECT_GE(b - a, 150000u);     // at least 15 ms in 100 ns ticks
    EXPECT_LT(b - a, 100000000u);  // and not seconds
    EXPECT_GT(second, first);
}

TEST(EnSystemHandlers, DefaultsAndReplacement)
{
    char text[512];
    EnFormatAssertText(text, sizeof(text), "x != 0", "EnNode.cpp", "EnNode::Update", 17);
    EXPECT_STREQ(text, "\nAssert Failed: x != 0\n\nFile: EnNode.cpp\nLine: 17\nFunction: EnNode::Update\n");

    static std::string s_kCaught;
    EnSetAssertHandler([](const char* expression, const char*, const char*, i32) {
        s_kCaught = expression;
        return false;
    });
    EXPECT_FALSE(EnAssertFailed("a == b", "f", "g", 1));
    EXPECT_EQ(s_kCaught, "a == b");
    EnSetAssertHandler(nullptr);
    EXPECT_EQ(EnGetAssertHandler(), &EnDefaultAssertHandler);
    EnSetMessageHandler(nullptr);
    EXPECT_EQ(EnGetMessageHandler(), &EnDefaultMessageBox);
}

TEST(EnSystemHandlersDeathTest, DefaultAssertAbortsWithExitCodeOne)
{
    EXPECT_EXIT(EnAssertFailed("broken", "EnFile.cpp", "EnFile::Read", 3), testing::ExitedWithCode(1),
                "Assert Failed: broken");
}
