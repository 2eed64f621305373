// ZrLevelScreen: the screen that owns one level and presents it through the level's camera. So far the owner of the
// level reference; the camera, the followed entity and the navigation anchor come with the game screens.
#pragma once

#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrRefPtr.h"

class ZrLevelScreen : public ZrScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null before the screen loads its level and after it unloads.
    ZrLevel* GetLevel() const { return m_kLevel.Get(); }

protected:
    ZrRefPtr<ZrLevel> m_kLevel;
};
