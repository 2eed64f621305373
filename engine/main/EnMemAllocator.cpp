// EnMemAllocator: the front end's request normalisation and the installed allocator pointer.
#include "engine/main/EnMemAllocator.h"

#include "core/ZrAssert.h"
#include "core/ZrLogger.h"

namespace
{
EnMemAllocator* s_pkInstalled = nullptr;

EnMemAllocator* Installed()
{
    ZR_ASSERT(s_pkInstalled != nullptr);
    return s_pkInstalled;
}

size_t RoundUp(size_t size, size_t alignment)
{
    return (size + alignment - 1) / alignment * alignment;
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
    s_pkInstalled = allocator;
}

EnMemAllocator* EnMemGetInstalledAllocator()
{
    return s_pkInstalled;
}

void* EnMemNew(size_t size, u32 hint, size_t alignment)
{
    if (alignment < EN_MEM_OBJECT_ALIGNMENT)
        alignment = EN_MEM_OBJECT_ALIGNMENT;
    return Forward(RoundUp(size == 0 ? 1 : size, alignment), alignment, hint | EN_MEM_HINT_SIZE_KNOWN,
                   EN_MEM_EVENT_NEW);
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

void EnMemDelete(void* block, size_t size, size_t alignment)
{
    if (!block)
        return;
    if (alignment < EN_MEM_OBJECT_ALIGNMENT)
        alignment = EN_MEM_OBJECT_ALIGNMENT;
    Installed()->Deallocate(block, EN_MEM_EVENT_DELETE, RoundUp(size == 0 ? 1 : size, alignment));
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
