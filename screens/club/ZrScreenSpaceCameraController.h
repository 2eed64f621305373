// ZrScreenSpaceCameraController: keeps the followed entity at a chosen point of the screen, at a chosen distance and
// orientation, and moves there smoothly: six smoothers (screen x and y, size, three angles) each follow a cubic that
// reaches a new target after one transition time with the velocity it carried in. The main menu's overlay camera
// frames the kit player with it.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrMat3.h"

class ZrScreenSpaceCameraController : public ZrFollowCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // One smoothed value.
    struct Smoother
    {
        f32 m_fTarget = 0.0f;
        f32 m_fCurrent = 0.0f;
        f32 m_fVelocity = 0.0f;
        f32 m_fAcceleration = 0.0f;
        f32 m_fJerk = 0.0f;
        bool m_bActive = true;

        explicit Smoother(f32 value = 0.0f) : m_fTarget(value), m_fCurrent(value) {}
        // A change below 2^-23 is ignored; otherwise the cubic towards x over t seconds, from the current velocity.
        void SetTarget(f32 x, f32 t);
        // True whenever it was active.
        bool Step(f32 dt);
        void Snap();
    };
    enum ESmoother : u32
    {
        SMOOTHER_SCREEN_X = 0,
        SMOOTHER_SCREEN_Y = 1,
        SMOOTHER_SIZE = 2,
        SMOOTHER_ANGLE_1 = 3,
        SMOOTHER_ANGLE_2 = 4,
        SMOOTHER_ANGLE_3 = 5,
        SMOOTHER_COUNT = 6,
    };

    ZrScreenSpaceCameraController();
    ~ZrScreenSpaceCameraController() override;

    void SetRefresh(bool refresh) { m_bRefresh = refresh; }
    bool NeedsRefresh() const { return m_bRefresh; }

    // Where the target stands on the screen (0..1 of the viewport, y from the top).
    void SetScreenPosition(f32 x, f32 y);
    // The camera's distance for a full-window viewport.
    void SetScale(f32 size);
    // Its three angles (the inverse of FromEulerAngles) become the angle targets.
    void SetOrientation(const ZrMat3& orientation);
    // Every smoothed value jumps to its target at the next placement.
    void Snap();

    void Update(ZrUpdateContext& context) override;
    void Step(f32 dt);

    f32 GetScreenX() const { return m_aSmoothers[SMOOTHER_SCREEN_X].m_fTarget; }
    f32 GetScreenY() const { return m_aSmoothers[SMOOTHER_SCREEN_Y].m_fTarget; }
    f32 GetScale() const { return m_aSmoothers[SMOOTHER_SIZE].m_fTarget; }
    // The orientation last set.
    const ZrMat3& GetOrientation() const { return m_kOrientation; }
    const Smoother& GetSmoother(u32 index) const { return m_aSmoothers[index]; }
    const ZrVec3& GetOffset() const { return m_vOffset; }
    u32 GetSnapCount() const { return m_uSnaps; }

    // Rows (c3 c2, s3 c2, -s2), (s1 s2 c3 - s3 c1, c3 c1 + s1 s3 s2, c2 s1), (s3 s1 + s2 c3 c1, c1 s3 s2 - c3 s1, c2 c1).
    static ZrMat3 FromEulerAngles(f32 a1, f32 a2, f32 a3);
    static f32 GetTransitionTime();

private:
    void Place();

    Smoother m_aSmoothers[SMOOTHER_COUNT];
    ZrMat3 m_kOrientation = ZrMat3::IDENTITY;
    ZrVec3 m_vOffset{0.0f, 0.0f, 0.0f};
    bool m_bRefresh = true;
    u32 m_uSnaps = 0;
};
