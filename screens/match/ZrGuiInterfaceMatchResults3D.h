// ZrGuiInterfaceMatchResults3D: the 3D results screen of one calendar match, opened from the competitions screen.
// Least form: it keeps its level and the CalendarMatches row, loads at once and draws nothing.
#pragma once

#include "db/ZrDbRowRef.h"
#include "gui/ZrGui3dInterface.h"

class ZrGuiInterfaceMatchResults3D : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGuiInterfaceMatchResults3D(ZrLevel* level, const ZrDbRowRef& match);

    // Loaded with nothing to show.
    bool Initialise() override;
    const ZrDbRowRef& GetMatch() const { return m_kMatch; }

private:
    ZrDbRowRef m_kMatch;
};
