// ZrTestMain: GoogleTest entry shared by every test binary; prints the logger's rings when a test fails.
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
void PrintSink(const void* bytes, u32 count, void*)
{
    std::fwrite(bytes, 1, count, stderr);
}

// The logger writes only to its rings; without this a failing test would say nothing of what was logged.
class ZrRingPrinter : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (!info.result()->Failed() || !ZrLogger::s_pSingleton)
            return;
        std::fprintf(stderr, "--- logger rings (errors, then warnings) ---\n");
        ZrLogger::DumpRing(ZrLogger::s_pSingleton, ZrLogger::ERROR, PrintSink, nullptr);
        ZrLogger::DumpRing(ZrLogger::s_pSingleton, ZrLogger::WARNING, PrintSink, nullptr);
        std::fprintf(stderr, "--- end of rings ---\n");
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Tests never show a window or a message box, display or not: SDL's driver that shows nothing.
    ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
    // ctest gives a unit test one slot: the software renderer draws on the test's own thread, with no threads of its
    // own, which may write into a frame's fence after the test's thread has freed it.
    if (!ZrPlatformGetEnvironment("LP_NUM_THREADS"))
        ZrPlatformSetEnvironment("LP_NUM_THREADS", "0");
    // Earlier tests of one process leave threads running (the core's workers, timers): a forked death-test child
    // could wait for a lock or a join that no copied thread will ever give. The child runs the binary afresh.
    // Fixtures whose child must see the parent's set-up (the crash tests) ask for the fast style themselves.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A movie's draw list handed over again unbuilt is built afresh and compared: a change that did not count fails.
    ZrPlatformSetEnvironment("BTV_FX_CHECK_LIST_REUSE", "1");
    // The device tests read what an OpenGL device was asked, as they read the recording device's calls.
    ZrD3D9SetGLCallRecording(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ZrRingPrinter);
    int result = RUN_ALL_TESTS();
    // What the tests leave to the singletons is still reachable here; the shutdown below gives the partitions back.
    ZrPlatformCheckLeaksNow();
    // Tests that start the system leave it running for the rest of the process, as the program does until its
    // end; stop it as the program does, before the static destructors take down the reflection descriptors that
    // its worker threads (script collection tasks) still use.
    ZrSystem::Shutdown(true);
    return result;
}
