// ZrManagerSubscription: how the career managers join and leave an event; nothing while no events manager runs
// (a manager built in a test without one).
#pragma once

#include "rtti/ZrEventsManager.h"

inline void ZrSetManagerSubscription(void* object, const ZrEventId* id, ZrEventHandler handler, bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    if (on)
        events->Subscribe(id, ZrEventDelegate{object, handler});
    else
        events->Unsubscribe(id, ZrEventDelegate{object, handler});
}
