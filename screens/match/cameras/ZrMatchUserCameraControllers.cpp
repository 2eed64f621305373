// The four user match cameras: their settings, inputs, focal-point clamps and rails.
#include "screens/match/cameras/ZrMatchUserCameraControllers.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"

#include <cmath>

namespace
{
constexpr u16 MATCH_CAMERA_FLAGS = 7;
constexpr f32 USER_CAMERA_PI = 3.14159265f;
constexpr f32 USER_CAMERA_EPSILON = 1.1920929e-7f;

ZR_SETTING_BOOL(s_bVerticalPosition, "ZR_BOOL_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_IS_POSITION_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(s_bVerticalLookAt,
                "ZR_BOOL_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_IS_LOOK_AT_POINT_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(s_bVerticalFov,
                "ZR_BOOL_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_IS_FIELD_OF_VIEW_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(s_fVerticalDeadZone, "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_LOOK_AT_POINT_DEAD_ZONE_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fVerticalPositionTime,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fVerticalLookAtTime,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_TOTAL_LOOK_AT_POINT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fVerticalMinFov, "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_MIN_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 14.5f);
ZR_SETTING_FLOAT(s_fVerticalMaxFov, "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_MAX_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(s_fVerticalInitialFov, "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_INITIAL_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(s_fVerticalHeight,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_CAMERA_GROUND_HEIGHT_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_FLOAT(s_fVerticalDistance,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_CAMERA_GROUND_DISTANCE_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(s_fVerticalRail,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_CAMERA_RAIL_LENGTH_TO_PITCH_LENGTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.3f);
ZR_SETTING_FLOAT(s_fVerticalTrail,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_DISTANCE_TO_LOOK_AT_POINT_PITCH_WIDTH_PERCENTAGE_BASED",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fVerticalLateral,
                 "ZR_FLOAT_MATCH_BROADCAST_VERTICAL_CAMERA_CONTROLLER_DISTANCE_TO_LOOK_AT_POINT_HORIZONTAL_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.2f);

ZR_SETTING_BOOL(s_bRailPosition, "ZR_BOOL_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_IS_POSITION_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(s_bRailLookAt, "ZR_BOOL_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_IS_LOOK_AT_POINT_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(s_bRailFov, "ZR_BOOL_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_IS_FIELD_OF_VIEW_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(s_fRailDeadZone, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_LOOK_AT_POINT_DEAD_ZONE_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fRailPositionTime, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fRailLookAtTime,
                 "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_TOTAL_LOOK_AT_POINT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fRailMinFov, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_MIN_FOV", ZrSettings::CATEGORY_TUNABLE,
                 14.5f);
ZR_SETTING_FLOAT(s_fRailMaxFov, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_MAX_FOV", ZrSettings::CATEGORY_TUNABLE,
                 34.5f);
ZR_SETTING_FLOAT(s_fRailInitialFov, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_INITIAL_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(s_fRailHeight,
                 "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_CAMERA_GROUND_HEIGHT_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fRailDistance,
                 "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_CAMERA_GROUND_DISTANCE_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(s_fRailRail,
                 "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_CAMERA_RAIL_LENGTH_TO_PITCH_LENGTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(s_fRailZone, "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_LOOK_AT_ZONE_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);

ZR_SETTING_FLOAT(s_fFarPositionTime, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fFarInitialFov, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_INITIAL_FOV", ZrSettings::CATEGORY_TUNABLE,
                 34.5f);
ZR_SETTING_FLOAT(s_fFarHeight, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_CAMERA_GROUND_HEIGHT_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fFarDistance, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_CAMERA_GROUND_DISTANCE_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(s_fFarRail, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_CAMERA_RAIL_LENGTH_TO_PITCH_LENGTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(s_fFarViewable, "ZR_FLOAT_MATCH_RAIL_CAMERA_CONTROLLER_VIEWABLE_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.05f);

ZR_SETTING_BOOL(s_bBroadcastFov, "ZR_BOOL_MATCH_BROADCAST_CAMERA_CONTROLLER_IS_FIELD_OF_VIEW_INTERPOLATION_ACTIVE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(s_fBroadcastLookAtTime, "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_TOTAL_LOOK_AT_POINT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fBroadcastMinFov, "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_MIN_FOV", ZrSettings::CATEGORY_TUNABLE,
                 14.5f);
ZR_SETTING_FLOAT(s_fBroadcastMaxFov, "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_MAX_FOV", ZrSettings::CATEGORY_TUNABLE,
                 34.5f);
ZR_SETTING_FLOAT(s_fBroadcastInitialFov, "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_INITIAL_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(s_fBroadcastHeight,
                 "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_CAMERA_GROUND_HEIGHT_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fBroadcastDistance,
                 "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_CAMERA_GROUND_DISTANCE_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(s_fBroadcastNearSide,
                 "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_NEAR_SIDE_LINE_LOOK_AT_ZONE_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(s_fBroadcastEllipseX,
                 "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_LOOK_AT_ZONE_ELLIPSE_X_EXTENT_PITCH_LENGTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(s_fBroadcastEllipseY,
                 "ZR_FLOAT_MATCH_BROADCAST_CAMERA_CONTROLLER_LOOK_AT_ZONE_ELLIPSE_Y_EXTENT_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);

f32 UserTrigger(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    ZrInputTrigger* trigger = input ? input->FindTriggerByName(ZrString8(name)) : nullptr;
    return trigger ? trigger->GetValue() : 0.0f;
}

bool IsUserCameraMove(const ZrVec3& d)
{
    return std::fabs(d.m_fX) >= USER_CAMERA_EPSILON || std::fabs(d.m_fY) >= USER_CAMERA_EPSILON ||
           std::fabs(d.m_fZ) >= USER_CAMERA_EPSILON;
}

// The edge-scroll direction; false when the cursor is at no edge.
bool UserCameraEdgeDirection(const ZrCameraScrollingHelper* scrolling, f32& hx, f32& hy)
{
    hx = hy = 0.0f;
    if (!scrolling || !scrolling->IsScrolling())
        return false;
    scrolling->GetScrollSpeed(hx, hy);
    return true;
}

void SetUserCameraMargins(ZrCameraScrollingHelper* scrolling)
{
    if (!scrolling)
        return;
    scrolling->SetHorizontalMargin(g_fFloatMatchCameraControllerMarginScreenPercentage);
    scrolling->SetVerticalMargin(g_fFloatMatchCameraControllerMarginScreenPercentage);
}

// p + dir ((F - p) . dir)
ZrVec3 ProjectOnCameraLine(const ZrVec3& point, const ZrVec3& origin, const ZrVec3& direction)
{
    using namespace ZrMatchCameraMath;
    return Add(origin, Scale(direction, Sub(point, origin).Dot(direction)));
}

bool IsCameraPeriodEndState(u32 state)
{
    return state == 34 || state == 35 || state == 36 || state == 43;
}
} // namespace

using namespace ZrMatchCameraMath;

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchBroadcastVerticalCameraController, "ZrMatchBroadcastVerticalCameraController",
                             ZrMatchCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchBroadcastVerticalCameraController, MATCH_CAMERA_FLAGS,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchBroadcastHorizontalCameraController, "ZrMatchBroadcastHorizontalCameraController",
                             ZrMatchCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchBroadcastHorizontalCameraController, MATCH_CAMERA_FLAGS,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchFarHorizontalCameraController, "ZrMatchFarHorizontalCameraController",
                             ZrMatchCameraController, RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchFarHorizontalCameraController,
                             MATCH_CAMERA_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchBroadcastCameraController, "ZrMatchBroadcastCameraController",
                             ZrMatchCameraController, RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchBroadcastCameraController,
                             MATCH_CAMERA_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Broadcast vertical (1)
//-----------------------------------------------------------------------------

bool ZrMatchBroadcastVerticalCameraController::IsPositionInterpolationActive() const { return s_bVerticalPosition; }
bool ZrMatchBroadcastVerticalCameraController::IsLookAtInterpolationActive() const { return s_bVerticalLookAt; }
bool ZrMatchBroadcastVerticalCameraController::IsFieldOfViewInterpolationActive() const { return s_bVerticalFov; }
f32 ZrMatchBroadcastVerticalCameraController::GetTotalPositionInterpolationTime() const
{
    return s_fVerticalPositionTime;
}
f32 ZrMatchBroadcastVerticalCameraController::GetTotalLookAtInterpolationTime() const { return s_fVerticalLookAtTime; }
f32 ZrMatchBroadcastVerticalCameraController::GetMinFov() const { return s_fVerticalMinFov; }
f32 ZrMatchBroadcastVerticalCameraController::GetMaxFov() const { return s_fVerticalMaxFov; }
f32 ZrMatchBroadcastVerticalCameraController::GetInitialFov() const { return s_fVerticalInitialFov; }
f32 ZrMatchBroadcastVerticalCameraController::GetGroundHeightToPitchWidth() const { return s_fVerticalHeight; }
f32 ZrMatchBroadcastVerticalCameraController::GetGroundDistanceToPitchWidth() const { return s_fVerticalDistance; }
f32 ZrMatchBroadcastVerticalCameraController::GetRailLengthToPitchLength() const { return s_fVerticalRail; }
f32 ZrMatchBroadcastVerticalCameraController::GetLookAtThreshold() const { return s_fVerticalDeadZone; }

bool ZrMatchBroadcastVerticalCameraController::IsFlipped() const
{
    bool flip = m_pUserTeam && m_pUserTeam->GetSideFlag();
    const ZrMatchActivity* match = GetMatchActivity();
    if (match && IsCameraPeriodEndState(match->GetMatchState()))
        flip = !flip;
    return flip;
}

void ZrMatchBroadcastVerticalCameraController::GetUserMoveDirection(ZrVec3& out)
{
    f32 hx = 0.0f;
    f32 hy = 0.0f;
    if (UserCameraEdgeDirection(GetScrollingHelper(), hx, hy)) {
        out = ZrVec3(hy, hx, 0.0f);
        if (m_pUserTeam && m_pUserTeam->GetSideFlag())
            out = ZrVec3(-hy, -hx, 0.0f);
    } else {
        out = ZrVec3(UserTrigger("CAMERA_VERTICAL_MOVEMENT"), -UserTrigger("CAMERA_HORIZONTAL_MOVEMENT"), 0.0f);
    }
    if (IsUserCameraMove(out))
        out = Scale(out, g_fFloatMatchCameraControllerMaxFocalPointSpeed);
}

void ZrMatchBroadcastVerticalCameraController::ClampFocalPoint(ZrVec3& point)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    point.m_fX = std::fmin(std::fmax(point.m_fX, pitch.m_fMinX), pitch.m_fMaxX);
    point.m_fY = std::fmin(std::fmax(point.m_fY, pitch.m_fMinY), pitch.m_fMaxY);
}

void ZrMatchBroadcastVerticalCameraController::ComputePositionTarget(ZrVec3& out)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    const bool flip = IsFlipped();
    const ZrVec3& goal = flip ? pitch.m_vGoal1 : pitch.m_vGoal2;
    const f32 a = flip ? pitch.m_vDirection1.m_fX : pitch.m_vDirection2.m_fX;
    const f32 distance = s_fVerticalTrail * pitch.m_fWidth * a;
    const f32 k = s_fVerticalLateral;
    const f32 h = s_fVerticalHeight * pitch.m_fWidth;
    const ZrVec3 lateral = Scale(pitch.m_vAcross, Sub(m_vFocalPoint, goal).Dot(pitch.m_vAcross));
    out = ZrVec3(m_vFocalPoint.m_fX - distance + k * lateral.m_fX, goal.m_fY + k * lateral.m_fY, h + k * lateral.m_fZ);
}

void ZrMatchBroadcastVerticalCameraController::OnActivated()
{
    SetUserCameraMargins(GetScrollingHelper());
    const ZrMatchActivity* match = GetMatchActivity();
    m_pUserTeam = match ? match->GetUserTeam() : nullptr;
    SetStadiumRoofVisible(false);
    ZrMatchCameraController::OnActivated();
}

void ZrMatchBroadcastVerticalCameraController::OnDeactivated()
{
    SetStadiumRoofVisible(true);
    m_pUserTeam = nullptr;
    ZrMatchCameraController::OnDeactivated();
}

//-----------------------------------------------------------------------------
// Broadcast horizontal (2)
//-----------------------------------------------------------------------------

bool ZrMatchBroadcastHorizontalCameraController::IsPositionInterpolationActive() const { return s_bRailPosition; }
bool ZrMatchBroadcastHorizontalCameraController::IsLookAtInterpolationActive() const { return s_bRailLookAt; }
bool ZrMatchBroadcastHorizontalCameraController::IsFieldOfViewInterpolationActive() const { return s_bRailFov; }
f32 ZrMatchBroadcastHorizontalCameraController::GetTotalPositionInterpolationTime() const { return s_fRailPositionTime; }
f32 ZrMatchBroadcastHorizontalCameraController::GetTotalLookAtInterpolationTime() const { return s_fRailLookAtTime; }
f32 ZrMatchBroadcastHorizontalCameraController::GetMinFov() const { return s_fRailMinFov; }
f32 ZrMatchBroadcastHorizontalCameraController::GetMaxFov() const { return s_fRailMaxFov; }
f32 ZrMatchBroadcastHorizontalCameraController::GetInitialFov() const { return s_fRailInitialFov; }
f32 ZrMatchBroadcastHorizontalCameraController::GetGroundHeightToPitchWidth() const { return s_fRailHeight; }
f32 ZrMatchBroadcastHorizontalCameraController::GetGroundDistanceToPitchWidth() const { return s_fRailDistance; }
f32 ZrMatchBroadcastHorizontalCameraController::GetRailLengthToPitchLength() const { return s_fRailRail; }
f32 ZrMatchBroadcastHorizontalCameraController::GetLookAtThreshold() const { return s_fRailDeadZone; }

void ZrMatchBroadcastHorizontalCameraController::GetUserMoveDirection(ZrVec3& out)
{
    f32 hx = 0.0f;
    f32 hy = 0.0f;
    if (UserCameraEdgeDirection(GetScrollingHelper(), hx, hy))
        out = ZrVec3(hx, -hy, 0.0f);
    else
        out = ZrVec3(UserTrigger("CAMERA_HORIZONTAL_MOVEMENT"), UserTrigger("CAMERA_VERTICAL_MOVEMENT"), 0.0f);
    if (IsUserCameraMove(out))
        out = Scale(out, g_fFloatMatchCameraControllerMaxFocalPointSpeed);
}

void ZrMatchBroadcastHorizontalCameraController::ClampFocalPoint(ZrVec3& point)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    const ZrVec3& across = pitch.m_vAcross;
    ZrCamera* camera = GetCamera();
    if (camera) {
        ZrVec3 k = camera->GetTranslation();
        k.m_fZ = 0.0f;
        point = ProjectOnCameraLine(point, k, across);
    }
    const f32 band = 0.5f * s_fRailZone * pitch.m_fWidth;
    const ZrVec3 far = Add(pitch.m_vCentre, Scale(across, band));
    const ZrVec3 near = Sub(pitch.m_vCentre, Scale(across, band));
    if (Sub(point, far).Dot(across) > 0.0f)
        point = ProjectOnCameraLine(point, far, pitch.m_vDirection1);
    else if (-Sub(point, near).Dot(across) > 0.0f)
        point = ProjectOnCameraLine(point, near, pitch.m_vDirection1);
}

void ZrMatchBroadcastHorizontalCameraController::OnActivated()
{
    SetUserCameraMargins(GetScrollingHelper());
    SetStadiumRoofVisible(false);
    ZrMatchCameraController::OnActivated();
}

void ZrMatchBroadcastHorizontalCameraController::OnDeactivated()
{
    SetStadiumRoofVisible(true);
    ZrMatchCameraController::OnDeactivated();
}

//-----------------------------------------------------------------------------
// Far horizontal (3)
//-----------------------------------------------------------------------------

f32 ZrMatchFarHorizontalCameraController::GetTotalPositionInterpolationTime() const { return s_fFarPositionTime; }
f32 ZrMatchFarHorizontalCameraController::GetInitialFov() const { return s_fFarInitialFov; }
f32 ZrMatchFarHorizontalCameraController::GetGroundHeightToPitchWidth() const { return s_fFarHeight; }
f32 ZrMatchFarHorizontalCameraController::GetGroundDistanceToPitchWidth() const { return s_fFarDistance; }
f32 ZrMatchFarHorizontalCameraController::GetRailLengthToPitchLength() const { return s_fFarRail; }

void ZrMatchFarHorizontalCameraController::GetUserMoveDirection(ZrVec3& out)
{
    const f32 speed = g_fFloatMatchCameraControllerMaxFocalPointSpeed;
    f32 hx = 0.0f;
    f32 hy = 0.0f;
    if (UserCameraEdgeDirection(GetScrollingHelper(), hx, hy))
        out = Scale(GetPitch().m_vDirection1, hx * speed);
    else
        out = ZrVec3(UserTrigger("CAMERA_HORIZONTAL_MOVEMENT") * speed, 0.0f, 0.0f);
}

void ZrMatchFarHorizontalCameraController::ComputeInitialFocalPoint(ZrVec3& out)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    ZrMatchCameraController::ComputeFocalPointTarget(out);
    out = ProjectOnCameraLine(out, m_vRailCentre, pitch.m_vDirection1);
    const f32 dist = GetGroundDistanceToPitchWidth() * pitch.m_fWidth;
    const f32 h = GetGroundHeightToPitchWidth() * pitch.m_fWidth;
    const f32 v = s_fFarViewable * pitch.m_fWidth;
    if (h == 0.0f)
        return;
    const f32 angle = std::atan((dist - v / 2.0f) / h) + GetInitialFov() * USER_CAMERA_PI / 360.0f;
    const f32 offset = std::tan(angle) * h;
    out.m_fX += pitch.m_vAcross.m_fX * offset;
    out.m_fY += pitch.m_vAcross.m_fY * offset;
    out.m_fZ = 0.0f;
}

void ZrMatchFarHorizontalCameraController::ClampFocalPoint(ZrVec3& point)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    const ZrVec3& along = pitch.m_vDirection1;
    const f32 half = 0.5f * pitch.m_fLength * GetRailLengthToPitchLength();
    const ZrVec3 first = Sub(pitch.m_vCentre, Scale(along, half));
    const ZrVec3 second = Add(pitch.m_vCentre, Scale(along, half));
    if (-Sub(point, first).Dot(along) > 0.0f)
        point = ProjectOnCameraLine(point, first, pitch.m_vAcross);
    else if (Sub(point, second).Dot(along) > 0.0f)
        point = ProjectOnCameraLine(point, second, pitch.m_vAcross);
}

void ZrMatchFarHorizontalCameraController::OnActivated()
{
    if (ZrCameraScrollingHelper* scrolling = GetScrollingHelper())
        scrolling->SetHorizontalMargin(g_fFloatMatchCameraControllerMarginScreenPercentage);
    ZrMatchCameraController::OnActivated();
}

//-----------------------------------------------------------------------------
// Broadcast (4)
//-----------------------------------------------------------------------------

bool ZrMatchBroadcastCameraController::IsFieldOfViewInterpolationActive() const { return s_bBroadcastFov; }
f32 ZrMatchBroadcastCameraController::GetTotalLookAtInterpolationTime() const { return s_fBroadcastLookAtTime; }
f32 ZrMatchBroadcastCameraController::GetMinFov() const { return s_fBroadcastMinFov; }
f32 ZrMatchBroadcastCameraController::GetMaxFov() const { return s_fBroadcastMaxFov; }
f32 ZrMatchBroadcastCameraController::GetInitialFov() const { return s_fBroadcastInitialFov; }
f32 ZrMatchBroadcastCameraController::GetGroundHeightToPitchWidth() const { return s_fBroadcastHeight; }
f32 ZrMatchBroadcastCameraController::GetGroundDistanceToPitchWidth() const { return s_fBroadcastDistance; }

void ZrMatchBroadcastCameraController::GetUserMoveDirection(ZrVec3& out)
{
    f32 hx = 0.0f;
    f32 hy = 0.0f;
    if (UserCameraEdgeDirection(GetScrollingHelper(), hx, hy)) {
        f32 x = 0.5f;
        f32 y = 0.5f;
        if (ZrInputManager* input = ZrInputManager::Instance())
            input->GetScreenSpaceCursorPos(&x, &y);
        out = ZrVec3(2.0f * x - 1.0f, 1.0f - 2.0f * y, 0.0f);
    } else {
        out = ZrVec3(UserTrigger("CAMERA_HORIZONTAL_MOVEMENT"), UserTrigger("CAMERA_VERTICAL_MOVEMENT"), 0.0f);
    }
    if (!IsUserCameraMove(out))
        return;
    out = Scale(out, g_fFloatMatchCameraControllerMaxFocalPointSpeed);
    ZrCamera* camera = GetCamera();
    const f32 a = camera ? GetPitch().m_vDirection1.Dot(camera->GetWorldDirection()) : 0.0f;
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    // Row vector times the matrix with rows (c, s, 0), (-s, c, 0), (0, 0, 1).
    out = ZrVec3(out.m_fX * c - out.m_fY * s, out.m_fX * s + out.m_fY * c, out.m_fZ);
}

void ZrMatchBroadcastCameraController::ClampFocalPoint(ZrVec3& point)
{
    const ZrMatchCameraPitch& pitch = GetPitch();
    const ZrVec3& across = pitch.m_vAcross;
    const ZrVec3 e = Sub(pitch.m_vCentre, Scale(across, s_fBroadcastNearSide * pitch.m_fWidth));
    ZrVec3 u(point.m_fX - e.m_fX, point.m_fY - e.m_fY, 0.0f);
    const f32 len = u.Length();
    // A point exactly on the ellipse's centre has no direction: it stays there (mend of 0 / 0).
    if (len > 0.0f) {
        u = Scale(u, 1.0f / len);
        const f32 a = s_fBroadcastEllipseX * pitch.m_fLength;
        const f32 b = s_fBroadcastEllipseY * pitch.m_fWidth;
        const f32 denominator = b * b * u.m_fX * u.m_fX + a * a * u.m_fY * u.m_fY;
        const f32 k = denominator > 0.0f ? std::sqrt(a * a * b * b / denominator) : 0.0f;
        point = Add(e, Scale(u, std::fmin(k, len)));
    } else {
        point = e;
    }
    if (-Sub(point, e).Dot(across) > 0.0f)
        point = ProjectOnCameraLine(point, e, pitch.m_vDirection1);
}

void ZrMatchBroadcastCameraController::OnActivated()
{
    SetUserCameraMargins(GetScrollingHelper());
    ZrMatchCameraController::OnActivated();
}
