// ZrMediaEvents: the audio and video library's event ids; earlier libraries find them by label. The quit event
// belongs to the application library and the modal-window events to the GUI manager, which come first.
#include "media/audio/ZrMediaEvents.h"
