// ZrScreenSpaceCameraController: keeps the followed entity at a chosen point of the screen, at a chosen distance and
// orientation; the main menu's overlay camera frames the kit player with it. Least form: the recompute flag, which
// asks the next update to place the camera again (after the lens or the display changed).
#pragma once

#include "app/ZrCameraController.h"

class ZrScreenSpaceCameraController : public ZrFollowCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrScreenSpaceCameraController();
    ~ZrScreenSpaceCameraController() override;

    void SetRefresh(bool refresh) { m_bRefresh = refresh; }
    bool NeedsRefresh() const { return m_bRefresh; }

private:
    bool m_bRefresh = true;
};
