// ZrPlatformEngine: posix_memalign heap, <cpuid.h>, sched affinity counts and setpriority on thread ids.
#include "platform/ZrPlatformEngine.h"

#include "platform/ZrPlatformThread.h"

#include <cpuid.h>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

namespace
{
size_t FixAlignment(size_t alignment)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // posix_memalign wants a power of two; round up.
    size_t power = sizeof(void*);
    while (power < alignment)
        power <<= 1;
    return power;
}
} // namespace

void* ZrPlatformAlignedAlloc(size_t size, size_t alignment)
{
    void* block = nullptr;
    if (posix_memalign(&block, FixAlignment(alignment), size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void ZrPlatformAlignedFree(void* block)
{
    std::free(block);
}

void* ZrPlatformAlignedRealloc(void* block, size_t size, size_t alignment)
{
    if (!block)
        return ZrPlatformAlignedAlloc(size, alignment);
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    void* moved = ZrPlatformAlignedAlloc(size, alignment);
    if (!moved)
        return nullptr;
    size_t old = malloc_usable_size(block);
    std::memcpy(moved, block, old < size ? old : size);
    std::free(block);
    return moved;
}

bool ZrPlatformCpuid(u32 leaf, u32 subleaf, u32 registers[4])
{
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
    u32 highest = __get_cpuid_max(leaf & 0x80000000u, nullptr);
    if (highest == 0 || leaf > highest)
        return false;
    __cpuid_count(leaf, subleaf, registers[0], registers[1], registers[2], registers[3]);
    return true;
}

u32 ZrPlatformGetProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<u32>(count) : 1;
}

bool ZrPlatformSetCurrentThreadAffinityMask(u32 mask)
{
    if (mask == 0)
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (u32 i = 0; i < 32; ++i)
        if (mask & (1u << i))
            CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

bool ZrPlatformThreadSetNice(ZrPlatformThread* thread, i32 nice)
{
    if (!thread || !thread->m_bCreated)
        return false;
    // A new thread writes its id first thing, before it waits at its gate.
    i32 id;
    while ((id = thread->m_iSystemId.load(std::memory_order_acquire)) == 0)
        sched_yield();
    return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) == 0;
}
