// ZrPlatformFailure: std::terminate and the pure-virtual-call hook of the C++ runtime both end in the handler.
#include "platform/ZrPlatformFailure.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace
{
std::atomic<ZrPlatformFailureHandler> s_pHandler{nullptr};
std::terminate_handler s_pPreviousTerminate = nullptr;

[[noreturn]] void OnTerminate()
{
    if (ZrPlatformFailureHandler handler = s_pHandler.load())
        handler();
    std::abort();
}
} // namespace

// The runtime calls this for a pure virtual call; its own version prints and terminates.
extern "C" void __cxa_pure_virtual()
{
    if (ZrPlatformFailureHandler handler = s_pHandler.load())
        handler();
    std::abort();
}

void ZrPlatformSetFailureHandler(ZrPlatformFailureHandler handler)
{
    ZrPlatformFailureHandler previous = s_pHandler.exchange(handler);
    if (handler && !previous)
        s_pPreviousTerminate = std::set_terminate(OnTerminate);
    else if (!handler && previous)
        std::set_terminate(s_pPreviousTerminate);
}

ZrPlatformFailureHandler ZrPlatformGetFailureHandler()
{
    return s_pHandler.load();
}

namespace
{
void WriteAll(int descriptor, const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t n = write(descriptor, text, length);
        if (n <= 0)
            break;
        text += n;
        length -= size_t(n);
    }
}
} // namespace

void ZrPlatformWriteStdout(const char* text)
{
    if (!text)
        return;
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, text);
}

void ZrPlatformDebugOutput(const char* text)
{
    if (!text)
        return;
    std::fflush(stderr);
    WriteAll(STDERR_FILENO, text);
}
