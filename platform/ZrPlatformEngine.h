// ZrPlatformEngine: the services the engine layer's system helpers need of the OS: an aligned heap, the processor's
// identification leaves, the process's processor count and per-thread scheduling priority.
#pragma once

#include "platform/ZrTypes.h"

struct ZrPlatformThread;

// Aligned heap of the C runtime (posix_memalign). Alignment below the pointer size acts as the pointer size; a size
// of 0 counts as 1. Null when refused.
void* ZrPlatformAlignedAlloc(size_t size, size_t alignment);
// Null is ignored.
void ZrPlatformAlignedFree(void* block);
// Null allocates; size 0 frees and answers null. The contents move to a new block with the requested alignment; on
// refusal the old block stays valid and null is answered.
void* ZrPlatformAlignedRealloc(void* block, size_t size, size_t alignment);

// Registers of one processor identification leaf: eax, ebx, ecx, edx. False (all zero) when the processor has no
// such leaf or no identification instruction.
bool ZrPlatformCpuid(u32 leaf, u32 subleaf, u32 registers[4]);

// Processors the process may run on (all of its affinity mask, not only the low 32); at least 1.
u32 ZrPlatformGetProcessorCount();

// Sets the calling thread's affinity mask (low 32 processors); false when refused or empty.
bool ZrPlatformSetCurrentThreadAffinityMask(u32 mask);

// Scheduling niceness of one thread (-20 .. 19, lower runs first). False when the OS refuses (EPERM for raising the
// priority without the right) or the thread is gone.
bool ZrPlatformThreadSetNice(ZrPlatformThread* thread, i32 nice);
