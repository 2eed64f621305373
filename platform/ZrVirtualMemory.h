// ZrVirtualMemory: address ranges reserved without memory behind them, whose pages are committed on demand.
#pragma once

#include "platform/ZrTypes.h"

// Reserves size bytes of address space, inaccessible until committed; null on failure.
void* ZrPlatformReserveAddressRange(u64 size);
// Makes [address, address + size) readable and writable; both page-aligned.
bool ZrPlatformCommitPages(void* address, u64 size);
// Returns committed pages to the system; they stay accessible and read as zeros.
void ZrPlatformDiscardPages(void* address, u64 size);
// Gives a reserved range back entirely.
void ZrPlatformReleaseAddressRange(void* address, u64 size);
