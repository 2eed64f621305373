// ZrPlayersPresentationOverlay: the interface over the players presentation (the player's motto, the moves and the
// slide show's buttons). Least form: headless no movie exists; it belongs to the presentation's level.
#pragma once

#include "gui/ZrGui2dInterface.h"

class ZrLevel;

class ZrPlayersPresentationOverlay : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrPlayersPresentationOverlay(ZrLevel* level = nullptr) : m_pLevel(level) {}
    ZrLevel* GetLevel() const { return m_pLevel; }

private:
    // The screen that owns the level closes the overlay before the level goes.
    ZrLevel* m_pLevel;
};
