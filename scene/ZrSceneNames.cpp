// ZrSceneNames: the engine's event ids, each joining the event-id table during static initialisation.
#include "scene/ZrSceneNames.h"

#include "rtti/ZrEventId.h"

ZrEventId g_kEventEngineCursorInBorder("ZR_ENGINE_CURSOR_IN_BORDER");
ZrEventId g_kEventEngineCursorLeftBorder("ZR_ENGINE_CURSOR_LEFT_BORDER");
ZrEventId g_kEventEngineLevelLoaded("ZR_ENGINE_LEVEL_LOADED");
ZrEventId g_kEventEngineMatchReplayLoopRestart("ZR_ENGINE_MATCH_REPLAY_LOOP_RESTART");
