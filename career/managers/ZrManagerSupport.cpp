// ZrManagerSupport: the day managers' subscriptions and their players from the game director.
#include "career/managers/ZrManagerSupport.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/settings/ZrCareerIds.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"

#include <algorithm>

void ZrSetDayManagerSubscriptions(void* object, ZrEventHandler onPlayersLoaded, ZrEventHandler onEndOfDay, bool on)
{
    ZrSetManagerSubscription(object, &g_kEventGamePlayersLoaded, onPlayersLoaded, on);
    ZrSetManagerSubscription(object, &g_kEventGameEndOfPlaygroundDay, onEndOfDay, on);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!on && events)
        events->ApplyPendingSubscriptions();
}

bool ZrHasPlayer(const ZrPlayerEntityList& list, const ZrPlayerBaseEntity* player)
{
    return std::any_of(list.begin(), list.end(), [&](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; });
}

bool ZrAddPlayerOnce(ZrPlayerEntityList& list, ZrPlayerBaseEntity* player)
{
    if (!player)
        return false;
    if (!ZrHasPlayer(list, player))
        list.emplace_back(player);
    return true;
}

void ZrCollectLevelPlayers(const ZrLevel* level, ZrPlayerEntityList& list)
{
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    if (!director)
        return;
    std::vector<ZrEntity*> entities;
    director->GetEntitiesByGroup(g_kLabelPlayers, entities);
    for (ZrEntity* entity : entities)
        ZrAddPlayerOnce(list, ZrPlayerBaseEntity::DynamicCast(entity));
}

ZrDirector* ZrFindLevelGameDirector(const ZrComponentsTarget* level)
{
    return level ? ZrGameDirector::FindInLevel(level) : nullptr;
}

ZrGameTimer* ZrFindLevelGameTimer(const ZrLevel* level)
{
    const auto* clock = level ? static_cast<ZrTimeManagementComponent*>(
                                    level->GetComponentByRtti(ZrTimeManagementComponent::GetStaticRtti()))
                              : nullptr;
    return clock ? clock->GetGameTimer() : nullptr;
}

bool ZrSetEntityDeactivationDelegate(const ZrComponentsTarget* level, const ZrDelegate& delegate, bool on)
{
    ZrGameDirector* director = level ? ZrGameDirector::FindInLevel(level) : nullptr;
    if (!director)
        return false;
    if (on)
        director->m_kOnEntityDeactivated.Add(delegate);
    else
        director->m_kOnEntityDeactivated.Remove(delegate);
    return true;
}
