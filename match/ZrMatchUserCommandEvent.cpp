// ZrMatchUserCommandEvent: posting the user-command event at the top of the events queue.
#include "match/ZrMatchUserCommandEvent.h"

#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"

#include <climits>

void QueueUserCommandOnEvent(ZrRttiVirtualObject* object)
{
    ZrEventsManager* manager = ZrEventsManager::Instance();
    if (!manager) {
        ZR_LOG_ERROR("QueueUserCommandOnEvent: no events manager\n");
        return;
    }
    // The message holds its own handle on the object; the queue copies it.
    ZrEventMessage message(&g_kEventGameMatchUserCommandOn, object);
    message.m_iPriority = INT_MAX;
    if (!manager->PostMessage(message))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
}
