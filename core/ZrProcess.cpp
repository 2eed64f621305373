// ZrProcess: process exit, the process-exiting flag, debugger test and physical memory figures.
#include "core/ZrProcess.h"

#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformProcess.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bExiting{false};
std::atomic<u32> s_uTotalPhysicalMemory{0};
} // namespace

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

void ZrProcess::ClearExiting()
{
    s_bExiting.store(false);
}

bool ZrProcess::IsDebuggerPresent()
{
    return ZrPlatformIsDebuggerPresent();
}

u32 ZrProcess::ClampMemorySize(u64 pages, u64 pageSize)
{
    if (pageSize != 0 && pages > 0xFFFFFFFFull / pageSize)
        return 0xFFFFFFFFu;
    u64 bytes = pages * pageSize;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(bytes);
}

u32 ZrProcess::GetAvailablePhysicalMemory()
{
    u64 available = 0, pageSize = 0;
    if (!ZrPlatformGetPhysicalPages(nullptr, &available, &pageSize))
        return 0;
    return ClampMemorySize(available, pageSize);
}

void ZrProcess::UpdateTotalPhysicalMemory()
{
    u64 total = 0, pageSize = 0;
    if (!ZrPlatformGetPhysicalPages(&total, nullptr, &pageSize)) {
        s_uTotalPhysicalMemory.store(0);
        return;
    }
    s_uTotalPhysicalMemory.store(ClampMemorySize(total, pageSize));
}

u32 ZrProcess::GetTotalPhysicalMemory()
{
    return s_uTotalPhysicalMemory.load();
}
