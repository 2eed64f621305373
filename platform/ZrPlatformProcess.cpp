// ZrPlatformProcess: /proc/self/status for tracers, sysconf for memory, getenv/setenv for the environment.
#include "platform/ZrPlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool ZrPlatformIsDebuggerPresent()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof(line), f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

bool ZrPlatformGetPhysicalPages(u64* totalPages, u64* availablePages, u64* pageSize)
{
    long total = sysconf(_SC_PHYS_PAGES);
    long available = sysconf(_SC_AVPHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    if (total <= 0 || available < 0 || page <= 0)
        return false;
    if (totalPages)
        *totalPages = static_cast<u64>(total);
    if (availablePages)
        *availablePages = static_cast<u64>(available);
    if (pageSize)
        *pageSize = static_cast<u64>(page);
    return true;
}

const char* ZrPlatformGetEnvironment(const char* name)
{
    return name ? std::getenv(name) : nullptr;
}

bool ZrPlatformSetEnvironment(const char* name, const char* value)
{
    if (!name || !value)
        return false;
    return setenv(name, value, 1) == 0;
}
