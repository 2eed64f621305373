// ZrMatchCameraController: the base of the eight match cameras: a camera on a rail beside the pitch whose look-at
// point (the focal point) follows the target or the user's input, whose field of view keeps the same ground width in
// view, in an automatic mode (0) or a user mode (1). The subclasses give the geometry through the virtual operations.
// Positions are world metres, z up; settings give degrees, the camera takes radians.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"
#include "screens/match/cameras/ZrMatchCameraMath.h"

#include <memory>
#include <vector>

class ZrCameraScrollingHelper;
class ZrLevel;
class ZrMatchActivity;
struct ZrPitchInfo;

// The pitch quantities the cameras are placed by.
struct ZrMatchCameraPitch
{
    // From a pitch record: C its centre, G1/G2 the goal-line centres, L/R the directions into the pitch from them,
    // S = R x up, W and Lp its width and length, the bounds from its corners.
    static ZrMatchCameraPitch FromPitch(const ZrPitchInfo& pitch);

    ZrVec3 m_vCentre{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vGoal1{-52.5f, 0.0f, 0.0f};
    ZrVec3 m_vDirection1{1.0f, 0.0f, 0.0f};
    ZrVec3 m_vGoal2{52.5f, 0.0f, 0.0f};
    ZrVec3 m_vDirection2{-1.0f, 0.0f, 0.0f};
    ZrVec3 m_vAcross{0.0f, 1.0f, 0.0f};
    f32 m_fWidth = 68.0f;
    f32 m_fLength = 105.0f;
    f32 m_fMinX = -52.5f;
    f32 m_fMaxX = 52.5f;
    f32 m_fMinY = -34.0f;
    f32 m_fMaxY = 34.0f;
};

class ZrMatchCameraController : public ZrTargetObjectInterpolationCameraController
{
public:
    static constexpr i32 MODE_AUTOMATIC = 0;
    static constexpr i32 MODE_USER = 1;

    // Takes its random range's seed from one draw of RANDOMIZER_MATCH (main thread).
    ZrMatchCameraController();
    ~ZrMatchCameraController() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The level whose match activity and pitch the camera reads; the manager sets it. Not owned.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrLevel* GetLevel() const { return m_pLevel; }
    // The pitch the camera frames; at activation it is read again from the level's match activity when one has a
    // known pitch.
    void SetPitch(const ZrMatchCameraPitch& pitch) { m_kPitch = pitch; }
    const ZrMatchCameraPitch& GetPitch() const { return m_kPitch; }

    // Top of the mode stack, automatic when empty.
    i32 GetMode() const;
    void PushMode(i32 mode);
    void PopMode();
    // In automatic mode the focal point becomes the view ray's ground point and the field of view follows.
    void SyncFocalPoint();
    // r x (max - min) + min from the private generator; a second draw gives the sign when asked.
    f32 RandomRange(f32 min, f32 max, bool randomSign);
    // The visibility of the level's objects tagged "StadiumRoof".
    void SetStadiumRoofVisible(bool visible);

    void Update(ZrUpdateContext& context) override;
    void OnActivated() override;
    void OnDeactivated() override;

    const ZrVec3& GetFocalPoint() const { return m_vFocalPoint; }
    void SetFocalPoint(const ZrVec3& point) { m_vFocalPoint = point; }
    const ZrVec3& GetRailCentre() const { return m_vRailCentre; }
    const ZrVec3& GetUserVelocity() const { return m_vUserVelocity; }
    f32 GetFieldOfView() const { return m_fFieldOfView; }
    f32 GetFootprint() const { return m_fFootprint; }
    ZrCameraScrollingHelper* GetScrollingHelper() const { return m_kScrolling.Get(); }
    // The first match activity of the level; null without one.
    ZrMatchActivity* GetMatchActivity() const;

    virtual bool IsPositionInterpolationActive() const;
    virtual bool IsLookAtInterpolationActive() const;
    virtual bool IsFieldOfViewInterpolationActive() const;
    virtual f32 GetTotalPositionInterpolationTime() const;
    virtual f32 GetTotalLookAtInterpolationTime() const;
    virtual f32 GetMinFov() const;
    virtual f32 GetMaxFov() const;
    virtual f32 GetInitialFov() const;
    virtual f32 GetGroundHeightToPitchWidth() const;
    virtual f32 GetGroundDistanceToPitchWidth() const;
    virtual f32 GetRailLengthToPitchLength() const;
    virtual void GetUserMoveDirection(ZrVec3& out);
    virtual void ComputeInitialFocalPoint(ZrVec3& out);
    virtual void ClampFocalPoint(ZrVec3& point);
    virtual void ClampToRail(ZrVec3& position);
    virtual void ComputeFocalPointTarget(ZrVec3& out);
    virtual void UpdateUserFocalPoint(f32 dt);
    virtual void ComputePositionTarget(ZrVec3& out);
    virtual f32 GetZoomSpeed() const;
    // 2 atan(footprint / t) in degrees, t the distance along the view to the ground; the field of view as it was
    // when the view is (nearly) level or the ground lies behind.
    virtual f32 ComputeAutomaticFov();
    virtual f32 ComputeUserFov(f32 dt);

protected:
    void ComputePosition(f32 dt, ZrVec3& out) override;
    void ComputeLookAt(f32 dt, ZrVec3& out) override;
    // The camera's field of view from degrees; a (nearly) zero value keeps the camera's own.
    void ApplyFieldOfView(f32 degrees);
    // Reads the pitch of the level's match activity when it has a known one.
    void RefreshPitch();

    std::vector<i32> m_kModes;
    ZrRefPtr<ZrCameraScrollingHelper> m_kScrolling;
    ZrVec3 m_vUserVelocity{0.0f, 0.0f, 0.0f};
    f32 m_fDecelerationElapsed = 0.0f;
    ZrVec3 m_vFocalPoint{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vRailCentre{0.0f, 0.0f, 0.0f};
    f32 m_fSavedFov = 0.0f;
    f32 m_fFieldOfView = 0.0f;
    f32 m_fFootprint = 0.0f;
    struct RandomRangeRecord
    {
        f32 m_fMin = 0.0f;
        f32 m_fRange = 0.0f;
        i32 m_iState = 0;
    };
    std::unique_ptr<RandomRangeRecord> m_pRandom;
    ZrLevel* m_pLevel = nullptr;
    ZrMatchCameraPitch m_kPitch;
};
