// ZrMediaEvents: the static event ids the audio and video library reacts to.
#pragma once

#include "rtti/ZrEventId.h"

// Posted, with no parameter, when the application must quit (the store client shutting down posts it too); the
// application library defines it beside the application that handles it.
extern ZrEventId g_kEventApplicationQuit; // "ZR_APPLICATION_QUIT_EVENT"
