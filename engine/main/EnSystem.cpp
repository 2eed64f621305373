// EnSystem: start-up state, the counter at 10 MHz over the platform's monotonic clock, and the default handlers.
#include "engine/main/EnSystem.h"

#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnObjectArena.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/main/EnStream.h"
#include "platform/ZrPlatformTime.h"

#include <cstdio>
#include <cstdlib>

namespace
{
EnStartupOptions* s_pkOptions = nullptr;
bool s_bOwnsOptions = false;
bool s_bSystemStarted = false;
u32 s_uHolds = 0;
EnHostDescription* s_pkHost = nullptr;
EnAssertHandler s_pfnAssert = EnDefaultAssertHandler;
EnMessageHandler s_pfnMessage = EnDefaultMessageBox;
} // namespace

EnStartupOptions::EnStartupOptions(EnMemAllocator* allocator) : m_pkAllocator(allocator), m_bOwnsAllocator(false)
{
}

// The options exist before any engine allocator, so they and the default allocator come from the C++ heap.
EnStartupOptions::EnStartupOptions() : m_pkAllocator(new EnBlockPoolAllocator), m_bOwnsAllocator(true)
{
}

EnStartupOptions::~EnStartupOptions()
{
    if (m_bOwnsAllocator)
        delete m_pkAllocator;
}

void EnEngineStartup(EnStartupOptions* options)
{
    if (EnStaticDataManager::IsEngineStarted()) {
        ZR_LOG_ERROR("EnEngineStartup: the engine is already started\n");
        return;
    }
    s_bOwnsOptions = options == nullptr;
    s_pkOptions = options ? options : new EnStartupOptions;
    EnEngineStartSystem();
    EnStaticDataManager::SetEngineStarted(true);
    EnStaticDataManager::StartLibraries();
}

void EnEngineShutdown()
{
    if (!EnStaticDataManager::IsEngineStarted())
        return;
    if (s_uHolds > 0) {
        --s_uHolds;
        return;
    }
    EnStaticDataManager::StopLibraries();
    EnEngineStopSystem();
    if (s_bOwnsOptions)
        delete s_pkOptions;
    s_pkOptions = nullptr;
    s_bOwnsOptions = false;
    EnStaticDataManager::SetEngineStarted(false);
}

bool EnIsEngineStarted()
{
    return EnStaticDataManager::IsEngineStarted();
}

bool EnEngineHold()
{
    if (!EnStaticDataManager::IsEngineStarted())
        return false;
    ++s_uHolds;
    return true;
}

void EnEngineAdoptOptions()
{
    if (EnStaticDataManager::IsEngineStarted())
        s_bOwnsOptions = true;
}

void EnEngineStartSystem()
{
    if (s_bSystemStarted || !s_pkOptions)
        return;
    s_bSystemStarted = true;
    EnMemInstallAllocator(s_pkOptions->m_pkAllocator);
    s_pkOptions->m_pkAllocator->Initialize();
    s_pkHost = EnNew<EnHostDescription>();
    if (s_pkHost)
        s_pkHost->Build(EnHostProbe::Live(), static_cast<f32>(EN_PERFORMANCE_FREQUENCY));
}

void EnEngineStopSystem()
{
    if (!s_bSystemStarted)
        return;
    EnDelete(s_pkHost);
    s_pkHost = nullptr;
    EnObjectArena::ReleaseCache();
    EnStream::ReleaseWorkCache();
    EnMemGetInstalledAllocator()->Shutdown();
    EnMemInstallAllocator(nullptr);
    s_bSystemStarted = false;
}

const EnStartupOptions* EnGetStartupOptions()
{
    return s_pkOptions;
}

const EnHostDescription* EnGetHostDescription()
{
    return s_pkHost;
}

u64 EnGetPerformanceCounter64()
{
    u64 nanoseconds = 0;
    ZrPlatformQueryPerformanceCounter(&nanoseconds);
    return nanoseconds / (1000000000 / EN_PERFORMANCE_FREQUENCY);
}

u32 EnGetPerformanceCounter()
{
    return static_cast<u32>(EnGetPerformanceCounter64());
}

f32 EnGetElapsedSeconds()
{
    static const u64 s_uStart = EnGetPerformanceCounter64();
    const u64 elapsed = EnGetPerformanceCounter64() - s_uStart;
    return static_cast<f32>(static_cast<f64>(elapsed) / static_cast<f64>(EN_PERFORMANCE_FREQUENCY));
}

void EnFormatAssertText(char* buffer, u32 size, const char* expression, const char* file, const char* function,
                        i32 line)
{
    std::snprintf(buffer, size, "\nAssert Failed: %s\n\nFile: %s\nLine: %d\nFunction: %s\n",
                  expression ? expression : "", file ? file : "", line, function ? function : "");
}

bool EnDefaultAssertHandler(const char* expression, const char* file, const char* function, i32 line)
{
    char text[512];
    EnFormatAssertText(text, sizeof(text), expression, file, function, line);
    std::fputs(text, stderr);
    // Without a window the answer is always "abort".
    std::fflush(stderr);
    std::exit(1);
}

i32 EnDefaultMessageBox(const char* text, const char* caption)
{
    std::fprintf(stderr, "%s\n-----\n\n%s\n", caption ? caption : "", text ? text : "");
    return 0;
}

void EnSetAssertHandler(EnAssertHandler handler)
{
    s_pfnAssert = handler ? handler : EnDefaultAssertHandler;
}

void EnSetMessageHandler(EnMessageHandler handler)
{
    s_pfnMessage = handler ? handler : EnDefaultMessageBox;
}

EnAssertHandler EnGetAssertHandler()
{
    return s_pfnAssert;
}

EnMessageHandler EnGetMessageHandler()
{
    return s_pfnMessage;
}

bool EnAssertFailed(const char* expression, const char* file, const char* function, i32 line)
{
    return s_pfnAssert(expression, file, function, line);
}

i32 EnMessageBox(const char* text, const char* caption)
{
    return s_pfnMessage(text, caption);
}

void EnOutputDebugString(const char*, ...)
{
}
