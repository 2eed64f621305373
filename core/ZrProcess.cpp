// ZrProcess: process exit and the process-exiting flag.
#include "core/ZrProcess.h"

#include "platform/ZrPlatform.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bExiting{false};
}

void ZrProcess::Exit(i32 code)
{
    s_bExiting.store(true);
    ZrPlatformExitProcess(code);
}

bool ZrProcess::IsExiting()
{
    return s_bExiting.load();
}

void ZrProcess::SetExiting()
{
    s_bExiting.store(true);
}
