// ZrPlatformProcess: /proc/self/status for tracers, sysconf for memory, getrusage for page faults, getenv/setenv for
// the environment.
#include "platform/ZrPlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

u64 ZrPlatformGetPageFaultCount()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<u64>(usage.ru_minflt) + static_cast<u64>(usage.ru_majflt);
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

namespace
{
// The folder of the lock files: the session's runtime folder, else the user's cache folder (made when missing).
std::string InstanceLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    std::string folder;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        folder = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return "/tmp";
        folder = std::string(home) + "/.cache";
    }
    mkdir(folder.c_str(), 0700);
    return folder;
}
} // namespace

u32 ZrPlatformAcquireInstanceLock(const char* name, i64* handle)
{
    *handle = -1;
    const std::string path = InstanceLockFolder() + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return ZR_INSTANCE_LOCK_FAILED;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? ZR_INSTANCE_LOCK_HELD : ZR_INSTANCE_LOCK_FAILED;
    }
    *handle = fd;
    return ZR_INSTANCE_LOCK_ACQUIRED;
}

void ZrPlatformReleaseInstanceLock(i64 handle)
{
    if (handle >= 0)
        close(static_cast<int>(handle));
}
