// ZrPlatformMemory: virtual memory over mmap/munmap (large pages by madvise), page size from sysconf.
#include "platform/ZrPlatformMemory.h"

#include "platform/ZrSanitizer.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#if ZR_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
// The allocators keep the program's objects in these mappings, which the leak checker does not scan by itself: a
// container held by such an object would count as leaked while its owner lives.
void WatchForLeakChecks(void* memory, size_t bytes)
{
#if ZR_ASAN
    __lsan_register_root_region(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

void UnwatchForLeakChecks(void* memory, size_t bytes)
{
#if ZR_ASAN
    __lsan_unregister_root_region(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}
} // namespace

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
    if (p == MAP_FAILED)
        return nullptr;
    WatchForLeakChecks(p, bytes);
    return p;
}

void ZrPlatformReleaseMemory(void* memory, size_t bytes)
{
    if (!memory || !bytes)
        return;
    UnwatchForLeakChecks(memory, bytes);
    munmap(memory, bytes);
}

void ZrPlatformReturnFreeHeapPages()
{
    malloc_trim(0);
}

void ZrPlatformLimitHeapArenas(u32 count)
{
    if (count != 0)
        mallopt(M_ARENA_MAX, static_cast<int>(count));
}

void* ZrPlatformReserveLargePages(size_t bytes)
{
    if (bytes == 0 || bytes % ZR_LARGE_PAGE_BYTES != 0)
        return nullptr;
    // Mapped with one large page to spare, so that an aligned block lies inside; the spare ends go back at once.
    const size_t mapped = bytes + ZR_LARGE_PAGE_BYTES;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + ZR_LARGE_PAGE_BYTES - 1) & ~uintptr_t(ZR_LARGE_PAGE_BYTES - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    if (aligned + bytes < start + mapped)
        munmap(reinterpret_cast<void*>(aligned + bytes), start + mapped - aligned - bytes);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    // Only advice: where large pages are off or short, the block keeps ordinary pages.
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    WatchForLeakChecks(block, bytes);
    return block;
}

void ZrPlatformReleaseLargePages(void* memory, size_t bytes)
{
    if (!memory || !bytes)
        return;
    UnwatchForLeakChecks(memory, bytes);
    munmap(memory, bytes);
}

void ZrPlatformCheckLeaksNow()
{
#if ZR_ASAN
    __lsan_do_leak_check();
#endif
}
