// EnMemAllocator: the front end's request normalisation and the installed allocator pointer.
#include "engine/main/EnMemAllocator.h"

#include "core/ZrAssert.h"
#include "core/ZrLogger.h"

EnMemAllocator* g_pkEnMemInstalledAllocator = nullptr;

namespace
{
EnMemAllocator* Installed()
{
    ZR_ASSERT(g_pkEnMemInstalledAllocator != nullptr);
    return g_pkEnMemInstalledAllocator;
}

void* Forward(size_t size, size_t alignment, u32 hint, EnMemEventKind kind)
{
    if (size == 0)
        size = 1;
    return Installed()->Allocate(size, alignment, hint, kind, nullptr, -1, nullptr);
}
} // namespace

void EnMemInstallAllocator(EnMemAllocator* allocator)
{
    g_pkEnMemInstalledAllocator = allocator;
}

EnMemAllocator* EnMemGetInstalledAllocator()
{
    return g_pkEnMemInstalledAllocator;
}

void* EnMemNewArray(size_t size, u32 hint)
{
    return Forward(size, EN_MEM_RAW_ALIGNMENT, hint, EN_MEM_EVENT_NEW_ARRAY);
}

void* EnMemMalloc(size_t size, u32 hint)
{
    return Forward(size, EN_MEM_RAW_ALIGNMENT, hint, EN_MEM_EVENT_MALLOC);
}

void* EnMemAlignedMalloc(size_t size, size_t alignment, u32 hint)
{
    return Forward(size, alignment, hint, EN_MEM_EVENT_ALIGNED_MALLOC);
}

void EnMemDeleteArray(void* block)
{
    if (block)
        Installed()->Deallocate(block, EN_MEM_EVENT_DELETE_ARRAY, EN_MEM_SIZE_UNKNOWN);
}

void EnMemFree(void* block)
{
    if (block)
        Installed()->Deallocate(block, EN_MEM_EVENT_FREE, EN_MEM_SIZE_UNKNOWN);
}

void EnMemAlignedFree(void* block)
{
    if (block)
        Installed()->Deallocate(block, EN_MEM_EVENT_ALIGNED_FREE, EN_MEM_SIZE_UNKNOWN);
}

void* EnMemRealloc(void* block, size_t size, u32 hint)
{
    if (!block)
        return EnMemMalloc(size, hint);
    if (size == 0) {
        EnMemFree(block);
        return nullptr;
    }
    size_t alignment = EN_MEM_RAW_ALIGNMENT;
    return Installed()->Reallocate(block, size, alignment, hint, EN_MEM_EVENT_REALLOC, EN_MEM_SIZE_UNKNOWN, nullptr,
                                   -1, nullptr);
}

void* EnMemAlignedRealloc(void* block, size_t size, size_t alignment, u32 hint)
{
    if (!block)
        return EnMemAlignedMalloc(size, alignment, hint);
    if (size == 0) {
        EnMemAlignedFree(block);
        return nullptr;
    }
    return Installed()->Reallocate(block, size, alignment, hint, EN_MEM_EVENT_ALIGNED_REALLOC, EN_MEM_SIZE_UNKNOWN,
                                   nullptr, -1, nullptr);
}

void* EnMemNewOrDie(size_t size, size_t alignment)
{
    void* block = EnMemNew(size, 0, alignment);
    if (!block)
        ZR_LOG_FATAL("EnMemNew: no memory for an object of %zu bytes\n", size);
    return block;
}
