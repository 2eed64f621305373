// ZrPlatformMemory: page size and whole reservations of read-write virtual memory for the allocator's partitions.
#pragma once

#include "core/ZrTypes.h"

// The system page size, read once.
u32 ZrPlatformGetPageSize();
// Reserves and commits bytes (a multiple of the page size) of zeroed read-write memory; null when refused.
// topDown is a placement hint for large reservations; systems without such a hint ignore it.
void* ZrPlatformReserveMemory(size_t bytes, bool topDown);
// Gives back a whole reservation made by ZrPlatformReserveMemory.
void ZrPlatformReleaseMemory(void* memory, size_t bytes);
