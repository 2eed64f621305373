// ZrLockersRoomChairs: the chair search of the lockers room. A chair is a level object tagged "SitIn" with the
// room "LockersRoom"; taking one makes it the person's under the ownership identifier "CurrentSit" without end,
// so that a second search passes it by until the ownership is removed.
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

class ZrEntity;
class ZrLevel;
class ZrObject;

class ZrLockersRoomChairs
{
public:
    static const ZrLabel8 ROOM;       // "LockersRoom"
    static const ZrLabel8 SIT_IN;     // "SitIn"
    static const ZrLabel8 OWNERSHIP;  // "CurrentSit"

    explicit ZrLockersRoomChairs(ZrLevel* level) : m_pLevel(level) {}

    // The free chair nearest the person, now his; null (one log line without the level's ownership manager or a
    // person) when none is free.
    ZrObject* TakeFreeChair(ZrEntity* person) const;
    // Gives the person's chair back; false without the level's ownership manager.
    bool ReleaseChair(ZrEntity* person) const;

private:
    ZrLevel* m_pLevel; // not counted: the search lives within one call of the level's
};
