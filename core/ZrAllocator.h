// ZrAllocator: the program's allocator; every own object and buffer comes from here, never from malloc.
#pragma once

#include "core/ZrTypes.h"

class ZrAllocator
{
public:
    // Alignment is a power of two; 1 and 2 act as 4. Size 0 counts as 1.
    static void* Alloc(u32 size, u32 alignment = 4);
    // Null is ignored.
    static void Free(void* p);
    // Null allocates; size 0 frees and returns null.
    static void* Realloc(void* p, u32 size, u32 alignment = 4);
};
