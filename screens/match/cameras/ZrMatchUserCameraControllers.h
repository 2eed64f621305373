// The four match cameras the user picks (kinds 1 to 4): a high camera looking along the pitch that trails the focal
// point (broadcast vertical), a rail camera along the side line that always looks straight across (broadcast
// horizontal), a dolly that slides along the side line without turning or zooming (far horizontal), and a fixed high
// camera beside the pitch that pans and zooms (broadcast, the default).
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "screens/match/cameras/ZrMatchCameraController.h"

class ZrTeamComponent;

class ZrMatchBroadcastVerticalCameraController : public ZrMatchCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override;
    bool IsLookAtInterpolationActive() const override;
    bool IsFieldOfViewInterpolationActive() const override;
    f32 GetTotalPositionInterpolationTime() const override;
    f32 GetTotalLookAtInterpolationTime() const override;
    f32 GetMinFov() const override;
    f32 GetMaxFov() const override;
    f32 GetInitialFov() const override;
    f32 GetGroundHeightToPitchWidth() const override;
    f32 GetGroundDistanceToPitchWidth() const override;
    f32 GetRailLengthToPitchLength() const override;
    void GetUserMoveDirection(ZrVec3& out) override;
    // Inside the pitch's length and width bounds.
    void ClampFocalPoint(ZrVec3& point) override;
    // Trails the focal point by half a pitch width on the goal's line, high above the pitch.
    void ComputePositionTarget(ZrVec3& out) override;
    void OnActivated() override;
    void OnDeactivated() override;

    // The user team's side flag, inverted at a period's end; not set without a user team.
    bool IsFlipped() const;
    ZrTeamComponent* GetUserTeam() const { return m_pUserTeam; }

protected:
    f32 GetLookAtThreshold() const override;

private:
    ZrTeamComponent* m_pUserTeam = nullptr;
};

class ZrMatchBroadcastHorizontalCameraController : public ZrMatchCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override;
    bool IsLookAtInterpolationActive() const override;
    bool IsFieldOfViewInterpolationActive() const override;
    f32 GetTotalPositionInterpolationTime() const override;
    f32 GetTotalLookAtInterpolationTime() const override;
    f32 GetMinFov() const override;
    f32 GetMaxFov() const override;
    f32 GetInitialFov() const override;
    f32 GetGroundHeightToPitchWidth() const override;
    f32 GetGroundDistanceToPitchWidth() const override;
    f32 GetRailLengthToPitchLength() const override;
    void GetUserMoveDirection(ZrVec3& out) override;
    // Straight across from the camera, within the band of the look-at zone.
    void ClampFocalPoint(ZrVec3& point) override;
    void OnActivated() override;
    void OnDeactivated() override;

protected:
    f32 GetLookAtThreshold() const override;
};

class ZrMatchFarHorizontalCameraController : public ZrMatchCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return true; }
    bool IsLookAtInterpolationActive() const override { return false; }
    bool IsFieldOfViewInterpolationActive() const override { return false; }
    f32 GetTotalPositionInterpolationTime() const override;
    f32 GetInitialFov() const override;
    f32 GetGroundHeightToPitchWidth() const override;
    f32 GetGroundDistanceToPitchWidth() const override;
    f32 GetRailLengthToPitchLength() const override;
    void GetUserMoveDirection(ZrVec3& out) override;
    // The view's lower edge on the near edge of a band 1.05 pitch widths wide.
    void ComputeInitialFocalPoint(ZrVec3& out) override;
    // Within the rail's length.
    void ClampFocalPoint(ZrVec3& point) override;
    void OnActivated() override;
};

class ZrMatchBroadcastCameraController : public ZrMatchCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return false; }
    bool IsLookAtInterpolationActive() const override { return true; }
    bool IsFieldOfViewInterpolationActive() const override;
    f32 GetTotalLookAtInterpolationTime() const override;
    f32 GetMinFov() const override;
    f32 GetMaxFov() const override;
    f32 GetInitialFov() const override;
    f32 GetGroundHeightToPitchWidth() const override;
    f32 GetGroundDistanceToPitchWidth() const override;
    void GetUserMoveDirection(ZrVec3& out) override;
    // Inside the ellipse about the near side line's look-at point, never on the camera's side of it.
    void ClampFocalPoint(ZrVec3& point) override;
    void OnActivated() override;
};
