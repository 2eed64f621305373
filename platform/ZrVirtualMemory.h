// ZrVirtualMemory: reserve address ranges without memory behind them and commit pages on demand.
#pragma once

#include "core/ZrTypes.h"

// Reserves size bytes of address space, inaccessible until committed; null on failure.
void* ZrPlatformReserveMemory(u64 size);
// Makes [address, address + size) readable and writable; both page-aligned.
bool ZrPlatformCommitMemory(void* address, u64 size);
// Returns the pages of a committed range to the system; the range stays reserved and readable (as zeros).
void ZrPlatformDiscardMemory(void* address, u64 size);
// Gives a reserved range back entirely.
void ZrPlatformReleaseMemory(void* address, u64 size);
u32 ZrPlatformPageSize();
