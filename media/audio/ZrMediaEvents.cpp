// ZrMediaEvents: the audio and video library's event ids; earlier libraries find them by label. The quit event
// belongs to the application library, which comes first.
#include "media/audio/ZrMediaEvents.h"

ZrEventId g_kEventGuiShowModalWindows("ZR_GUI_SHOW_MODAL_WINDOWS");
ZrEventId g_kEventGuiRemoveModalWindows("ZR_GUI_REMOVE_MODAL_WINDOWS");
