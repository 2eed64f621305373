// ZrEngineMemoryAdapter: engine requests forwarded to ZrAllocator.
#include "engine/main/ZrEngineMemoryAdapter.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

namespace
{
// ZrAllocator takes 32-bit sizes; a larger engine request is refused like any over-large one.
bool Fits(size_t size)
{
    if (size <= ZrAllocator::MAX_ALLOC)
        return true;
    ZR_LOG_ERROR("ZrEngineMemoryAdapter: refused a request of %zu bytes\n", size);
    return false;
}
} // namespace

ZrEngineMemoryAdapter::~ZrEngineMemoryAdapter()
{
    if (EnMemGetInstalledAllocator() == this)
        ZR_LOG_ERROR("ZrEngineMemoryAdapter: destroyed while it is the engine's installed allocator\n");
}

void* ZrEngineMemoryAdapter::Allocate(size_t& size, size_t& alignment, u32, EnMemEventKind, const char*, i32,
                                      const char*)
{
    if (!Fits(size))
        return nullptr;
    return ZrAllocator::Alloc(static_cast<u32>(size), static_cast<u32>(alignment));
}

void ZrEngineMemoryAdapter::Deallocate(void* block, EnMemEventKind, size_t)
{
    ZrAllocator::Free(block);
}

void* ZrEngineMemoryAdapter::Reallocate(void* block, size_t& size, size_t& alignment, u32, EnMemEventKind, size_t,
                                        const char*, i32, const char*)
{
    if (!Fits(size))
        return nullptr;
    return ZrAllocator::Realloc(block, static_cast<u32>(size), static_cast<u32>(alignment));
}
