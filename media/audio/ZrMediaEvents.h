// ZrMediaEvents: the static event ids the audio and video library reacts to.
#pragma once

#include "rtti/ZrEventId.h"

// Posted, with no parameter, when the application must quit (the store client shutting down posts it too); the
// application library defines it beside the application that handles it.
extern ZrEventId g_kEventApplicationQuit; // "ZR_APPLICATION_QUIT_EVENT"

// Posted when the interface shows its modal windows and when it removes them; the audio director ducks the effects
// meanwhile. The GUI manager defines and posts them.
extern ZrEventId g_kEventGuiShowModalWindows;   // "ZR_GUI_SHOW_MODAL_WINDOWS"
extern ZrEventId g_kEventGuiRemoveModalWindows; // "ZR_GUI_REMOVE_MODAL_WINDOWS"
