// ZrPlayersLoadedCounter: counts the player factory's two announcements for tests: each player loaded, and how many
// had been announced when the whole set was (with that event's priority).
#pragma once

#include "match/ZrGameEvents.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrEventsManager.h"

#include <vector>

struct ZrPlayersLoadedCounter
{
    static void OnSingle(void* self, const ZrEventMessage&)
    {
        ++static_cast<ZrPlayersLoadedCounter*>(self)->m_uSingles;
    }
    static void OnAll(void* self, const ZrEventMessage& message)
    {
        auto* counter = static_cast<ZrPlayersLoadedCounter*>(self);
        counter->m_kSinglesAtEachAll.push_back(counter->m_uSingles);
        counter->m_iPriority = message.GetPriority();
    }
    void Subscribe(bool on)
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        if (on) {
            events->Subscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{this, &OnSingle});
            events->Subscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnAll});
        } else {
            events->Unsubscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{this, &OnSingle});
            events->Unsubscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnAll});
        }
        events->ApplyPendingSubscriptions();
    }
    u32 m_uSingles = 0;
    std::vector<u32> m_kSinglesAtEachAll;
    i32 m_iPriority = 0;
};
