// ZrOsEvent: thin wrappers of the operating system's manual-reset events, the lowest level under the wait events.
#pragma once

#include "platform/ZrTypes.h"

// A new unnamed manual-reset event, not signalled; 0 when none can be made.
u32 ZrOsEventCreate();
// An empty handle (0) is ignored by every call.
void ZrOsEventClose(u32 handle);
// True when signalled within the time; false for an empty handle or a time-out.
bool ZrOsEventWait(u32 handle, u32 milliseconds);
void ZrOsEventSet(u32 handle);
void ZrOsEventReset(u32 handle);
