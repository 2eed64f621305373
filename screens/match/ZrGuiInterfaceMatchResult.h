// ZrGuiInterfaceMatchResult: the result of a calendar match shown on its own, when the match has no HUD; its closed
// list is called when the user leaves it.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiInterface.h"

class ZrGuiInterfaceMatchResult : public ZrGuiInterface
{
public:
    explicit ZrGuiInterfaceMatchResult(u32 calendarMatch) : m_uMatch(calendarMatch) {}
    u32 GetMatch() const { return m_uMatch; }

    ZrDelegateList m_kClosed;

private:
    u32 m_uMatch;
};
