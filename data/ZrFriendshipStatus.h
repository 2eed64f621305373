// ZrFriendshipStatus: the five statuses a friendship value falls into, with their tunable thresholds and localisable texts.
#pragma once

#include "core/ZrString.h"

class ZrEventId;

class ZrFriendshipStatus
{
public:
    enum EStatus : u32
    {
        STATUS_FRIENDS = 0,
        STATUS_LIKE = 1,
        STATUS_NEUTRAL = 2,
        STATUS_DISLIKE = 3,
        STATUS_ENEMY = 4,
    };

    // The first status whose threshold the value reaches (a value on a threshold takes the higher status); a value
    // below every threshold, or not a number, is an enemy. The thresholds are read at each call.
    static u32 FromValue(f32 value);
    // The current text of a status; any other number has the unknown status's text.
    static ZrString16 GetText(u32 status);
    // The settings key of that text.
    static const char* GetTextKey(u32 status);
};

// Posted after every change of a friendship between two players.
extern ZrEventId g_kEventSimulationPersonDataEventChanged; // "ZR_SIMULATION_PERSONDATAEVENTCHANGED"
