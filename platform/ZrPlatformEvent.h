// ZrPlatformEvent: manual-reset kernel events named by a 32-bit handle, the sleeping half of the own locks.
#pragma once

#include "platform/ZrTypes.h"

// Handles are 1-based indices into one process table; 0 is never a valid handle.
constexpr u32 ZR_PLATFORM_WAIT_FOREVER = 0xFFFFFFFFu;

// A new event, not signalled. 0 when the table is full.
u32 ZrPlatformEventCreate();
// Gives the handle back to the table; no thread may still wait on it.
void ZrPlatformEventClose(u32 handle);
// Signals the event and wakes every waiter. False for an unknown handle.
bool ZrPlatformEventSet(u32 handle);
bool ZrPlatformEventReset(u32 handle);
// True once the event is signalled, false after timeoutMs (0 only tests) or for an unknown handle.
bool ZrPlatformEventWait(u32 handle, u32 timeoutMs);
// Number of events currently open, for leak checks in tests.
u32 ZrPlatformEventGetOpenCount();
