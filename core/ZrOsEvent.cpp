// ZrOsEvent: forwards to the platform's event table; empty handles are answered here.
#include "core/ZrOsEvent.h"

#include "platform/ZrPlatformEvent.h"

u32 ZrOsEventCreate()
{
    return ZrPlatformEventCreate();
}

void ZrOsEventClose(u32 handle)
{
    if (handle)
        ZrPlatformEventClose(handle);
}

bool ZrOsEventWait(u32 handle, u32 milliseconds)
{
    return handle && ZrPlatformEventWait(handle, milliseconds);
}

void ZrOsEventSet(u32 handle)
{
    if (handle)
        ZrPlatformEventSet(handle);
}

void ZrOsEventReset(u32 handle)
{
    if (handle)
        ZrPlatformEventReset(handle);
}
