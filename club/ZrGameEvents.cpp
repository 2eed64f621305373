// ZrGameEvents: the game layer's event identifiers ("ZR_GAME_..."), declared once so that posters and subscribers
// share one object per event.
#include "club/ZrGameEvents.h"

ZrEventId g_kEventGameStartOfMatchDay("ZR_GAME_START_OF_MATCH_DAY");
ZrEventId g_kEventGameStartOfPlaygroundDay("ZR_GAME_START_OF_PLAYGROUND_DAY");
ZrEventId g_kEventGameEndOfMatchDay("ZR_GAME_END_OF_MATCH_DAY");
ZrEventId g_kEventGameEndOfPlaygroundDay("ZR_GAME_END_OF_PLAYGROUND_DAY");
