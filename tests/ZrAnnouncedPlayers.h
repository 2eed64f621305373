// ZrAnnouncedPlayers: the players the player factory announces one by one, kept in their order, for tests that make
// players through the factory's tasks (OnSingle subscribed to g_kEventGameSinglePlayerLoaded with the value).
#pragma once

#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventMessage.h"

#include <vector>

struct ZrAnnouncedPlayers
{
    static void OnSingle(void* self, const ZrEventMessage& message)
    {
        // The data is seen as its most-derived class: the set-ups' object file makes player entities.
        if (void* data = message.GetData())
            static_cast<ZrAnnouncedPlayers*>(self)->m_aPlayers.emplace_back(static_cast<ZrPlayerEntity*>(data));
    }
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_aPlayers;
};
