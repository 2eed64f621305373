// ZrAllocator: provisional front end over the C heap until the pools and partitions land.
#include "core/ZrAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

void* ZrAllocator::Alloc(u32 size, u32 alignment)
{
    if (alignment < 16)
        alignment = 16;
    if (size == 0)
        size = 1;
    size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}

void ZrAllocator::Free(void* p)
{
    std::free(p);
}

void* ZrAllocator::Realloc(void* p, u32 size, u32 alignment)
{
    if (!p)
        return size ? Alloc(size, alignment) : nullptr;
    if (size == 0) {
        Free(p);
        return nullptr;
    }
    void* q = Alloc(size, alignment);
    if (q) {
        size_t old = malloc_usable_size(p);
        std::memcpy(q, p, old < size ? old : size);
    }
    Free(p);
    return q;
}
