// ZrGuiClassIndex: the fixed class index of the GUI module's reflected types (module 6); a type id is the module base
// plus index << 8, so an index never changes once given.
#pragma once

#include "core/ZrTypes.h"

enum EGuiClassIndex : u32
{
    CLASS_INDEX_ZrGui2dInterface = 72,
    CLASS_INDEX_ZrGuiManager = 74,
    CLASS_INDEX_ZrGuiInterface = 76,
    // The widgets and 3D interfaces of the dialogue scenes.
    CLASS_INDEX_ZrGuiWidget = 80,
    CLASS_INDEX_ZrFlashMovie = 81,
    CLASS_INDEX_ZrGui3dInterface = 82,
    // The mouse and joypad cursors.
    CLASS_INDEX_ZrGuiCursor = 83,
    CLASS_INDEX_ZrGuiCursorJoypad = 84,
};
