// ZrVirtualMemory: reserve/commit over mmap and mprotect.
#include "platform/ZrVirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

void* ZrPlatformReserveMemory(u64 size)
{
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool ZrPlatformCommitMemory(void* address, u64 size)
{
    return mprotect(address, size, PROT_READ | PROT_WRITE) == 0;
}

void ZrPlatformDiscardMemory(void* address, u64 size)
{
    madvise(address, size, MADV_DONTNEED);
}

void ZrPlatformReleaseMemory(void* address, u64 size)
{
    munmap(address, size);
}

u32 ZrPlatformPageSize()
{
    return static_cast<u32>(sysconf(_SC_PAGESIZE));
}
