// ZrAppScreensClassIndex: the fixed class index of every reflected type of the application-screens module (module 9:
// the game's application and its screens); a type id is 9 << 24 | index << 8. The indices are the classes' numbers,
// not positions: the numbers between them stay free.
#pragma once

#include "platform/ZrTypes.h"

enum EAppScreensClassIndex : u32
{
    CLASS_INDEX_ZrPlaygroundTestScreen = 5,
    CLASS_INDEX_ZrBtvApp = 6,
    CLASS_INDEX_ZrMatchTestScreen = 8,
    CLASS_INDEX_ZrBtvScreen = 15,
    CLASS_INDEX_ZrBtvProgress = 23,
    CLASS_INDEX_ZrBtvWelcome = 24,
    CLASS_INDEX_ZrBtvGoodbye = 49,
    CLASS_INDEX_ZrMainMenuTestScreen = 55,
    CLASS_INDEX_ZrPresentationScreen = 59,
    CLASS_INDEX_ZrBtvScreen_Playground = 60,
    // The level screen has no number of its own in the module's table; it takes the first one after it.
    CLASS_INDEX_ZrLevelScreen = 61,
};
