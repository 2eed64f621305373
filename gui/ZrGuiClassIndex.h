// ZrGuiClassIndex: the fixed class index of the GUI module's reflected types (module 6); a type id is the module base
// plus index << 8, so an index never changes once given.
#pragma once

#include "core/ZrTypes.h"

enum EGuiClassIndex : u32
{
    // The Flash movies and values.
    CLASS_INDEX_ZrFlashMovie = 12,
    CLASS_INDEX_ZrFlashOverlayMovie = 13,
    CLASS_INDEX_ZrFlashRenderedTexture = 14,
    CLASS_INDEX_ZrFlashValue = 15,
    CLASS_INDEX_ZrFlashMovie3D = 105,
    CLASS_INDEX_ZrGui2dInterface = 72,
    CLASS_INDEX_ZrGuiManager = 74,
    CLASS_INDEX_ZrGuiInterface = 76,
    // The widgets and 3D interfaces of the dialogue scenes.
    CLASS_INDEX_ZrGuiWidget = 80,
    CLASS_INDEX_ZrGui3dInterface = 82,
    // The mouse and joypad cursors.
    CLASS_INDEX_ZrGuiCursor = 83,
    CLASS_INDEX_ZrGuiCursorJoypad = 84,
};
