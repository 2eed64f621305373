// ZrMediaEvents: the static event ids of the audio and video library.
#pragma once

#include "rtti/ZrEventId.h"

// Posted, with no parameter, when the application must quit (the store client shutting down posts it too).
extern ZrEventId g_kEventApplicationQuit; // "ZR_APPLICATION_QUIT_EVENT"
