// ZrPlatformMemory: virtual memory over mmap/munmap, page size from sysconf.
#include "platform/ZrPlatformMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

u32 ZrPlatformGetPageSize()
{
    static std::atomic<u32> s_uPageSize{0};
    u32 size = s_uPageSize.load(std::memory_order_relaxed);
    if (size == 0) {
        long n = sysconf(_SC_PAGESIZE);
        size = n > 0 ? static_cast<u32>(n) : 4096u;
        s_uPageSize.store(size, std::memory_order_relaxed);
    }
    return size;
}

void* ZrPlatformReserveMemory(size_t bytes, bool)
{
    if (bytes == 0)
        return nullptr;
    // Linux places mappings top-down already; pages are committed on first touch.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void ZrPlatformReleaseMemory(void* memory, size_t bytes)
{
    if (memory && bytes)
        munmap(memory, bytes);
}
