// ZrMediaEvents: the audio and video library's event ids; earlier libraries find them by label.
#include "media/ZrMediaEvents.h"

ZrEventId g_kEventApplicationQuit("ZR_APPLICATION_QUIT_EVENT");
