// ZrPlatformMemory: page size and whole reservations of read-write virtual memory for the allocator's partitions.
#pragma once

#include "platform/ZrTypes.h"

// The system page size, read once.
u32 ZrPlatformGetPageSize();
// Reserves and commits bytes (a multiple of the page size) of zeroed read-write memory; null when refused.
// topDown is a placement hint for large reservations; systems without such a hint ignore it.
void* ZrPlatformReserveMemory(size_t bytes, bool topDown);
// Gives back a whole reservation made by ZrPlatformReserveMemory.
void ZrPlatformReleaseMemory(void* memory, size_t bytes);
// Hands the free pages of the C heap back to the system. The heap keeps what a burst of large short-lived blocks
// freed (a bake's boards and textures) as the process's own memory; after such a burst, this gives it back.
void ZrPlatformReturnFreeHeapPages();
// Caps the C heap's arenas (the heap otherwise gives each new thread one of its own, up to eight per processor, and
// keeps what each freed). Called before the threads start; 0 leaves the system's default.
void ZrPlatformLimitHeapArenas(u32 count);

// Large pages: 2 MB on the systems this runs on. A first touch of fresh memory costs a fault per page, which on a
// busy or virtualised machine takes longer than the work written into the page; a large page costs one per 2 MB.
constexpr size_t ZR_LARGE_PAGE_BYTES = size_t(2) << 20;
// Zeroed read-write memory of bytes (a multiple of ZR_LARGE_PAGE_BYTES), aligned to ZR_LARGE_PAGE_BYTES and backed by
// large pages where the system grants them (ordinary pages otherwise); null when refused.
void* ZrPlatformReserveLargePages(size_t bytes);
// Gives back a block of ZrPlatformReserveLargePages, with its size.
void ZrPlatformReleaseLargePages(void* memory, size_t bytes);

// Under the leak checker: checks for leaks now and not again at exit; nothing otherwise. The allocators give their
// partitions back at shutdown while objects they hold may still be held by singletons, so a check after that would
// count what those objects own as leaked.
void ZrPlatformCheckLeaksNow();
