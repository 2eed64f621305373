// ZrGuiInterfacePreMatch: the menu before a match (tactics, play, simulate). Its choice list is called with the
// choice 1, 2 or 3; headless nobody chooses, so it never calls.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiInterface.h"

class ZrGuiInterfacePreMatch : public ZrGuiInterface
{
public:
    static constexpr u32 CHOICE_TACTICS = 1;
    static constexpr u32 CHOICE_PLAY = 2;
    static constexpr u32 CHOICE_SIMULATE = 3;

    // Whether a person can choose here: the least form shows no menu, so nobody can.
    virtual bool CanChoose() const { return false; }

    ZrDelegateList m_kChoice;
};
