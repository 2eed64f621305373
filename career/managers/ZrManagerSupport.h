// ZrManagerSupport: what the career managers share: joining and leaving an event (nothing while no events manager
// runs, as for a manager built in a test without one), and the list of player entities they work on, taken from
// the level's game director.
#pragma once

#include "core/ZrRefPtr.h"
#include "rtti/ZrEventsManager.h"

#include <vector>

class ZrComponentsTarget;
class ZrDirector;
class ZrGameTimer;
class ZrLevel;
struct ZrDelegate;
class ZrPlayerBaseEntity;

using ZrPlayerEntityList = std::vector<ZrRefPtr<ZrPlayerBaseEntity>>;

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

// Subscribes or unsubscribes the two events every day manager hears: the players loaded and the end of a
// training-ground day. Leaving applies the requests, since the delegates name an object about to go.
void ZrSetDayManagerSubscriptions(void* object, ZrEventHandler onPlayersLoaded, ZrEventHandler onEndOfDay, bool on);
// Appends the player unless the list holds him; false for null.
bool ZrAddPlayerOnce(ZrPlayerEntityList& list, ZrPlayerBaseEntity* player);
bool ZrHasPlayer(const ZrPlayerEntityList& list, const ZrPlayerBaseEntity* player);
// Appends, once each, the active entities of the group "Players" of the level's game director that are player
// entities; nothing without a director.
void ZrCollectLevelPlayers(const ZrLevel* level, ZrPlayerEntityList& list);
// The level's game director, whose groups a planner broadcast reaches; null without one.
ZrDirector* ZrFindLevelGameDirector(const ZrComponentsTarget* level);
// Adds or removes a delegate (object, deactivated entity, unused) of the level's game director's entity
// deactivations; false when the level has no game director.
bool ZrSetEntityDeactivationDelegate(const ZrComponentsTarget* level, const ZrDelegate& delegate, bool on);
// The game timer of the level's time management; null without one (a test level, a level before its clock).
ZrGameTimer* ZrFindLevelGameTimer(const ZrLevel* level);
