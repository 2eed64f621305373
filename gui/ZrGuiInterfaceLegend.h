// ZrGuiInterfaceLegend: the legend of a game screen's level (what the icons and colours of the screen mean), opened by
// the interface manager and shown or hidden from then on. Its movie comes with the Flash player; headless it is an
// interface with its level.
#pragma once

#include "gui/ZrGui2dInterface.h"

class ZrLevel;

class ZrGuiInterfaceLegend : public ZrGui2dInterface
{
public:
    explicit ZrGuiInterfaceLegend(ZrLevel* level) : m_pLevel(level) {}
    ZrLevel* GetLevel() const { return m_pLevel; }

private:
    // The screen that owns the level closes the legend before the level goes.
    ZrLevel* m_pLevel;
};
