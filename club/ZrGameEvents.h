// ZrGameEvents: the game layer's event identifiers ("ZR_GAME_..."), declared once so that posters and subscribers
// share one object per event.
#pragma once

#include "rtti/ZrEventId.h"

// The day cycle: a day starts as a match day or a playground day and ends the same way.
extern ZrEventId g_kEventGameStartOfMatchDay;      // "ZR_GAME_START_OF_MATCH_DAY"
extern ZrEventId g_kEventGameStartOfPlaygroundDay; // "ZR_GAME_START_OF_PLAYGROUND_DAY"
extern ZrEventId g_kEventGameEndOfMatchDay;        // "ZR_GAME_END_OF_MATCH_DAY"
extern ZrEventId g_kEventGameEndOfPlaygroundDay;   // "ZR_GAME_END_OF_PLAYGROUND_DAY"
