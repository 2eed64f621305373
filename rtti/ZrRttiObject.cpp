// ZrRttiObject: allocation of the virtual family through the program's allocator.
#include "rtti/ZrRttiObject.h"

#include "core/ZrAllocator.h"

void* ZrRttiVirtualObject::operator new(size_t size) noexcept
{
    if (size > 0xFFFFFFFFu)
        return nullptr;
    return ZrAllocator::Alloc(static_cast<u32>(size), 16);
}

void ZrRttiVirtualObject::operator delete(void* p) noexcept
{
    ZrAllocator::Free(p);
}
