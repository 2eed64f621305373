// ZrPhaseDirector: the director of a level's day phases; so far the type of a game day, which the loading interface
// and the save-game header read.
#pragma once

#include "core/ZrTypes.h"

class ZrPhaseDirector
{
public:
    enum DayType : u32
    {
        DAYTYPE_PLAYGROUND = 0,
        DAYTYPE_MATCH = 1,
    };
};
