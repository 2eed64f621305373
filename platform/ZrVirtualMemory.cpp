// ZrVirtualMemory: reserve/commit over mmap and mprotect.
#include "platform/ZrVirtualMemory.h"

#include <sys/mman.h>

void* ZrPlatformReserveAddressRange(u64 size)
{
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool ZrPlatformCommitPages(void* address, u64 size)
{
    return mprotect(address, size, PROT_READ | PROT_WRITE) == 0;
}

void ZrPlatformDiscardPages(void* address, u64 size)
{
    madvise(address, size, MADV_DONTNEED);
}

void ZrPlatformReleaseAddressRange(void* address, u64 size)
{
    munmap(address, size);
}
