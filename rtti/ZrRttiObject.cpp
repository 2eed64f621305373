// ZrRttiObject: allocation of the virtual family through the program's allocator.
#include "rtti/ZrRttiObject.h"

#include "core/ZrAllocator.h"

void* ZrRttiVirtualObject::operator new(size_t size) noexcept
{
    return ZrAllocator::AllocNoFail(size, ZrAllocator::OBJECT_ALIGNMENT);
}

void* ZrRttiVirtualObject::operator new(size_t size, std::align_val_t alignment) noexcept
{
    return ZrAllocator::AllocNoFail(size, static_cast<size_t>(alignment));
}

void ZrRttiVirtualObject::operator delete(void* p) noexcept
{
    ZrAllocator::Free(p);
}

void ZrRttiVirtualObject::operator delete(void* p, std::align_val_t) noexcept
{
    ZrAllocator::Free(p);
}
