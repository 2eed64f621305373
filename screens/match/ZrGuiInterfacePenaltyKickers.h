// ZrGuiInterfacePenaltyKickers: the user's choice of the shoot-out's kickers for one team; its done list is called
// once the kickers are chosen.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiInterface.h"

class ZrGuiInterfacePenaltyKickers : public ZrGuiInterface
{
public:
    explicit ZrGuiInterfacePenaltyKickers(u32 team) : m_uTeam(team) {}
    u32 GetTeam() const { return m_uTeam; }

    ZrDelegateList m_kDone;

private:
    u32 m_uTeam;
};
