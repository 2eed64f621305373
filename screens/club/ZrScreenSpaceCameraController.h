// ZrScreenSpaceCameraController: keeps the followed entity at a chosen point of the screen, at a chosen distance and
// orientation; the main menu's overlay camera frames the kit player with it. Least form: the recompute flag, which
// asks the next update to place the camera again (after the lens or the display changed), and the framing values
// the kit editor's pages set (screen position, depth, orientation, jumps); the smoothing comes with the screens.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrMat3.h"

class ZrScreenSpaceCameraController : public ZrFollowCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrScreenSpaceCameraController();
    ~ZrScreenSpaceCameraController() override;

    void SetRefresh(bool refresh) { m_bRefresh = refresh; }
    bool NeedsRefresh() const { return m_bRefresh; }

    // Where the target stands on the screen (fractions), how far, and the camera's orientation.
    void SetScreenPosition(f32 x, f32 y)
    {
        m_fScreenX = x;
        m_fScreenY = y;
    }
    void SetDepth(f32 depth) { m_fDepth = depth; }
    void SetOrientation(const ZrMat3& orientation) { m_kOrientation = orientation; }
    // Every smoothed value jumps to its target at the next placement.
    void Snap() { ++m_uSnaps; }
    f32 GetScreenX() const { return m_fScreenX; }
    f32 GetScreenY() const { return m_fScreenY; }
    f32 GetDepth() const { return m_fDepth; }
    const ZrMat3& GetOrientation() const { return m_kOrientation; }
    u32 GetSnapCount() const { return m_uSnaps; }

private:
    bool m_bRefresh = true;
    f32 m_fScreenX = 0.5f;
    f32 m_fScreenY = 0.5f;
    f32 m_fDepth = 0.0f;
    ZrMat3 m_kOrientation = ZrMat3::IDENTITY;
    u32 m_uSnaps = 0;
};
