// ZrBtvScreen: the base of every game screen (club grounds, match, main menu, players presentation). The screen
// switch treats it apart: a switch to a game screen waits frames behind the loading interface. So far it carries the
// save slot the screen continues from and the switch's completion hook.
#pragma once

#include "game/screens/ZrLevelScreen.h"

class ZrBtvScreen : public ZrLevelScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NO_SAVE_SLOT = -1;

    // The save slot the screen loads its game from; NO_SAVE_SLOT for a new game or none.
    i32 m_iSaveSlot = NO_SAVE_SLOT;
};
