// ZrMatchCameraController: the rail, the focal point, the automatic field of view and the two modes.
#include "screens/match/cameras/ZrMatchCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/declarations/ZrMatchPresentationNames.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "world/ZrTaggedVisibility.h"
#include "world/buildings/ZrBuildingConstants.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCameraController, "ZrMatchCameraController",
                             ZrTargetObjectInterpolationCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCameraController, 7, nullptr)

using namespace ZrMatchCameraMath;

namespace
{
constexpr f32 MATCH_CAMERA_PI = 3.14159265f;
constexpr f32 MATCH_CAMERA_EPSILON = 1.1920929e-7f;
// Below this the view is taken as level: the ground distance would be infinite or not a number.
constexpr f32 MATCH_CAMERA_LEVEL_VIEW = 1e-6f;
constexpr u32 MATCH_CAMERA_SEED_MASK = 123459876u;

f32 TriggerValue(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    ZrInputTrigger* trigger = input ? input->FindTriggerByName(ZrString8(name)) : nullptr;
    return trigger ? trigger->GetValue() : 0.0f;
}
} // namespace

ZrMatchCameraPitch ZrMatchCameraPitch::FromPitch(const ZrPitchInfo& pitch)
{
    ZrMatchCameraPitch out;
    out.m_vCentre = pitch.m_akPoints[ZrPitchInfo::POINT_CENTRE];
    out.m_vGoal1 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    out.m_vDirection1 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
    out.m_vGoal2 = pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    out.m_vDirection2 = pitch.GetSidePoint(1, ZrPitchInfo::SIDE_DIRECTION);
    out.m_vAcross = ZrVec3(out.m_vDirection2.m_fY, -out.m_vDirection2.m_fX, 0.0f);
    out.m_fWidth = pitch.m_afDimensions[ZrPitchInfo::WIDTH];
    out.m_fLength = pitch.m_afDimensions[ZrPitchInfo::LENGTH];
    out.m_fMinX = out.m_fMaxX = pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_1].m_fX;
    out.m_fMinY = out.m_fMaxY = pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_1].m_fY;
    for (u32 i = ZrPitchInfo::POINT_CORNER_2; i <= ZrPitchInfo::POINT_CORNER_4; ++i) {
        const ZrVec3& p = pitch.m_akPoints[i];
        out.m_fMinX = std::fmin(out.m_fMinX, p.m_fX);
        out.m_fMaxX = std::fmax(out.m_fMaxX, p.m_fX);
        out.m_fMinY = std::fmin(out.m_fMinY, p.m_fY);
        out.m_fMaxY = std::fmax(out.m_fMaxY, p.m_fY);
    }
    return out;
}

ZrMatchCameraController::ZrMatchCameraController()
    : m_kModes(1, MODE_AUTOMATIC), m_kScrolling(new ZrCameraScrollingHelper()), m_pRandom(new RandomRangeRecord())
{
    m_pRandom->m_iState = static_cast<i32>(g_kRandomizerMatch.Draw() ^ MATCH_CAMERA_SEED_MASK);
}

ZrMatchCameraController::~ZrMatchCameraController() = default;

ZrMatchActivity* ZrMatchCameraController::GetMatchActivity() const
{
    return ZrMatchActivity::FindInLevel(m_pLevel);
}

void ZrMatchCameraController::RefreshPitch()
{
    const ZrMatchActivity* match = GetMatchActivity();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = match && pitches ? pitches->FindPitch(match->GetPitchId()) : nullptr;
    if (pitch)
        m_kPitch = ZrMatchCameraPitch::FromPitch(*pitch);
}

//-----------------------------------------------------------------------------
// Modes, random range, roof
//-----------------------------------------------------------------------------

i32 ZrMatchCameraController::GetMode() const
{
    return m_kModes.empty() ? MODE_AUTOMATIC : m_kModes.back();
}

void ZrMatchCameraController::PushMode(i32 mode)
{
    SyncFocalPoint();
    m_kModes.push_back(mode);
}

void ZrMatchCameraController::PopMode()
{
    SyncFocalPoint();
    if (!m_kModes.empty())
        m_kModes.pop_back();
}

void ZrMatchCameraController::SyncFocalPoint()
{
    if (m_kScrolling && m_kScrolling->IsScrolling())
        m_kScrolling->SetCursor(0.5f, 0.5f);
    ZrCamera* camera = GetCamera();
    if (GetMode() != MODE_AUTOMATIC || !camera)
        return;
    const ZrVec3 eye = camera->GetTranslation();
    const ZrVec3 direction = camera->GetWorldDirection();
    // A level view never meets the ground: the focal point stays (mend of the division by zero).
    if (std::fabs(direction.m_fZ) < MATCH_CAMERA_LEVEL_VIEW)
        return;
    const f32 t = -eye.m_fZ / direction.m_fZ;
    if (!(t > 0.0f))
        return;
    m_vFocalPoint = Add(eye, Scale(direction, t));
    ClampFocalPoint(m_vFocalPoint);
    m_fFieldOfView = ComputeAutomaticFov();
}

f32 ZrMatchCameraController::RandomRange(f32 min, f32 max, bool randomSign)
{
    if (!m_pRandom)
        return 0.0f;
    m_pRandom->m_fMin = min;
    m_pRandom->m_fRange = max - min;
    ZrRandUint generator(m_pRandom->m_iState);
    const f32 r = generator.GetRandomFloat();
    f32 result = r * m_pRandom->m_fRange + min;
    if (randomSign && generator.GetRandomFloat() * 2.0f - 1.0f < 0.0f)
        result = -result;
    m_pRandom->m_iState = static_cast<i32>(generator.m_iState);
    return result;
}

void ZrMatchCameraController::SetStadiumRoofVisible(bool visible)
{
    // The tagged entities and scene objects, as the level's interpreter files them.
    SetTaggedObjectsVisibility(m_pLevel, ZrMatchCameraControllerNames::g_kLabelStadiumRoof, visible,
                               ZrBuildingConstants::GetVisibilityContext());
}

//-----------------------------------------------------------------------------
// Settings of the base
//-----------------------------------------------------------------------------

bool ZrMatchCameraController::IsPositionInterpolationActive() const
{
    return g_bBoolMatchCameraControllerIsPositionInterpolationActive;
}
bool ZrMatchCameraController::IsLookAtInterpolationActive() const
{
    return g_bBoolMatchCameraControllerIsLookAtPointInterpolationActive;
}
bool ZrMatchCameraController::IsFieldOfViewInterpolationActive() const
{
    return g_bBoolMatchCameraControllerIsFieldOfViewInterpolationActive;
}
f32 ZrMatchCameraController::GetTotalPositionInterpolationTime() const
{
    return g_fFloatMatchCameraControllerTotalPositionInterpolationTime;
}
f32 ZrMatchCameraController::GetTotalLookAtInterpolationTime() const
{
    return g_fFloatMatchCameraControllerTotalLookAtPointInterpolationTime;
}
f32 ZrMatchCameraController::GetMinFov() const
{
    return g_fFloatMatchCameraControllerMinFov;
}
f32 ZrMatchCameraController::GetMaxFov() const
{
    return g_fFloatMatchCameraControllerMaxFov;
}
f32 ZrMatchCameraController::GetInitialFov() const
{
    return g_fFloatMatchCameraControllerInitialFov;
}
f32 ZrMatchCameraController::GetGroundHeightToPitchWidth() const
{
    return g_fFloatMatchCameraControllerCameraGroundHeightToPitchWidthPercentage;
}
f32 ZrMatchCameraController::GetGroundDistanceToPitchWidth() const
{
    return g_fFloatMatchCameraControllerCameraGroundDistanceToPitchWidthPercentage;
}
f32 ZrMatchCameraController::GetRailLengthToPitchLength() const
{
    return g_fFloatMatchCameraControllerCameraRailLengthToPitchLengthPercentage;
}

//-----------------------------------------------------------------------------
// Geometry
//-----------------------------------------------------------------------------

void ZrMatchCameraController::GetUserMoveDirection(ZrVec3& out)
{
    out = ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrMatchCameraController::ComputeInitialFocalPoint(ZrVec3& out)
{
    ComputeFocalPointTarget(out);
}

void ZrMatchCameraController::ClampFocalPoint(ZrVec3&) {}

void ZrMatchCameraController::ClampToRail(ZrVec3& position)
{
    const ZrVec3& along = m_kPitch.m_vDirection1;
    const f32 half = m_kPitch.m_fLength * GetRailLengthToPitchLength() * 0.5f;
    const ZrVec3 a = Sub(m_vRailCentre, Scale(along, half));
    const ZrVec3 e = Add(m_vRailCentre, Scale(along, half));
    if (-Sub(position, a).Dot(along) > 0.0f)
        position = a;
    else if (Sub(position, e).Dot(along) > 0.0f)
        position = e;
}

void ZrMatchCameraController::ComputeFocalPointTarget(ZrVec3& out)
{
    ZrSceneObject* target = GetTarget();
    ZrEntity* entity = target ? target->GetEntity() : nullptr;
    if (!entity)
        return;
    const ZrVec3 p = entity->GetTranslation();
    out = ZrVec3(p.m_fX, p.m_fY, 0.0f);
}

void ZrMatchCameraController::UpdateUserFocalPoint(f32 dt)
{
    ZrVec3 d(0.0f, 0.0f, 0.0f);
    GetUserMoveDirection(d);
    const bool moving = std::fabs(d.m_fX) >= MATCH_CAMERA_EPSILON || std::fabs(d.m_fY) >= MATCH_CAMERA_EPSILON ||
                        std::fabs(d.m_fZ) >= MATCH_CAMERA_EPSILON;
    if (moving) {
        m_fDecelerationElapsed = 0.0f;
        m_vUserVelocity = d;
    } else {
        m_fDecelerationElapsed += dt;
        f32 t = m_fDecelerationElapsed / g_fFloatMatchCameraControllerTotalFocalPointDecelerationTime;
        // A deceleration time of 0 stops at once rather than giving not-a-number.
        if (!(t <= 1.0f))
            t = 1.0f;
        if (t < 0.0f)
            t = 0.0f;
        m_vUserVelocity = Scale(m_vUserVelocity, 1.0f - t);
    }
    m_vFocalPoint = Add(m_vFocalPoint, Scale(m_vUserVelocity, dt));
}

void ZrMatchCameraController::ComputePositionTarget(ZrVec3& out)
{
    const ZrVec3& along = m_kPitch.m_vDirection1;
    out = Add(m_vRailCentre, Scale(along, Sub(m_vFocalPoint, m_vRailCentre).Dot(along)));
    ClampToRail(out);
}

f32 ZrMatchCameraController::GetZoomSpeed() const
{
    return TriggerValue("CAMERA_ZOOM") * g_fFloatMatchCameraControllerMaxFieldOfViewSpeed;
}

f32 ZrMatchCameraController::ComputeAutomaticFov()
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return m_fFieldOfView;
    const ZrVec3 direction = camera->GetWorldDirection();
    if (std::fabs(direction.m_fZ) < MATCH_CAMERA_LEVEL_VIEW)
        return m_fFieldOfView;
    const f32 t = -camera->GetTranslation().m_fZ / direction.m_fZ;
    if (!(t > 0.0f))
        return m_fFieldOfView;
    return 2.0f * std::atan(m_fFootprint / t) * 180.0f / MATCH_CAMERA_PI;
}

f32 ZrMatchCameraController::ComputeUserFov(f32 dt)
{
    const f32 max = GetMaxFov();
    if (max == 0.0f)
        return m_fFieldOfView;
    return m_fFieldOfView - (m_fFieldOfView / max) * GetZoomSpeed() * dt;
}

void ZrMatchCameraController::ComputePosition(f32, ZrVec3& out)
{
    ZrCamera* camera = GetCamera();
    const ZrVec3 from = camera ? camera->GetTranslation() : m_vPositionStart;
    out = Lerp(from, m_vPositionTarget, GetPositionProgress());
}

void ZrMatchCameraController::ComputeLookAt(f32, ZrVec3& out)
{
    ZrCamera* camera = GetCamera();
    if (!camera) {
        out = m_vLookAtTarget;
        return;
    }
    const ZrVec3 eye = camera->GetTranslation();
    const f32 distance = Sub(m_vLookAtTarget, eye).Length();
    const ZrVec3 ahead = Add(eye, Scale(camera->GetWorldDirection(), distance));
    out = Lerp(ahead, m_vLookAtTarget, GetLookAtProgress());
}

void ZrMatchCameraController::ApplyFieldOfView(f32 degrees)
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    f32 radians = degrees * MATCH_CAMERA_PI / 180.0f;
    if (std::fabs(radians) < MATCH_CAMERA_EPSILON)
        radians = camera->GetVerticalFov();
    camera->SetVerticalFov(radians);
}

//-----------------------------------------------------------------------------
// Activation and update
//-----------------------------------------------------------------------------

void ZrMatchCameraController::OnActivated()
{
    ZrTargetObjectInterpolationCameraController::OnActivated();
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    RefreshPitch();
    m_fTotalPositionTime = GetTotalPositionInterpolationTime();
    m_fTotalLookAtTime = GetTotalLookAtInterpolationTime();
    m_fSavedFov = camera->GetVerticalFov();
    m_fFieldOfView = GetInitialFov();
    const f32 distance = GetGroundDistanceToPitchWidth() * m_kPitch.m_fWidth;
    const f32 height = GetGroundHeightToPitchWidth() * m_kPitch.m_fWidth;
    const ZrVec3& across = m_kPitch.m_vAcross;
    m_vRailCentre = Add(Sub(m_kPitch.m_vCentre, Scale(across, distance)), ZrVec3(0.0f, 0.0f, height));
    m_vFocalPoint = m_kPitch.m_vCentre;
    ComputeInitialFocalPoint(m_vFocalPoint);
    ZrVec3 p = m_vRailCentre;
    if (IsPositionInterpolationActive()) {
        ComputePositionTarget(p);
        StartPositionInterpolation(p);
    }
    camera->SetTranslation(p);
    ClampFocalPoint(m_vFocalPoint);
    if (IsLookAtInterpolationActive()) {
        StartLookAtInterpolation(m_vFocalPoint);
        if (IsFieldOfViewInterpolationActive()) {
            const ZrVec3 offset(-across.m_fX * distance, -across.m_fY * distance, height);
            m_fFootprint = offset.Length() * std::tan(GetInitialFov() * MATCH_CAMERA_PI / 360.0f);
        }
    }
    camera->LookAt(m_vFocalPoint);
    if (IsLookAtInterpolationActive() && IsFieldOfViewInterpolationActive())
        m_fFieldOfView = ComputeAutomaticFov();
    ApplyFieldOfView(m_fFieldOfView);
}

void ZrMatchCameraController::OnDeactivated()
{
    if (ZrCamera* camera = GetCamera())
        camera->SetVerticalFov(m_fSavedFov);
    if (m_kScrolling && m_kScrolling->IsScrolling())
        m_kScrolling->SetCursor(0.5f, 0.5f);
    ZrTargetObjectInterpolationCameraController::OnDeactivated();
}

void ZrMatchCameraController::Update(ZrUpdateContext& context)
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const f32 dt = context.GetUpdateTimeDelta();
    const i32 mode = GetMode();
    m_fTotalPositionTime = GetTotalPositionInterpolationTime();
    m_fTotalLookAtTime = GetTotalLookAtInterpolationTime();
    if (mode == MODE_AUTOMATIC) {
        ComputeFocalPointTarget(m_vFocalPoint);
    } else {
        if (m_kScrolling)
            m_kScrolling->Update();
        UpdateUserFocalPoint(dt);
    }
    if (IsPositionInterpolationActive()) {
        ZrVec3 p(0.0f, 0.0f, 0.0f);
        ComputePositionTarget(p);
        if (mode == MODE_AUTOMATIC) {
            StartPositionInterpolation(p);
            AdvancePosition(dt);
        } else {
            camera->SetTranslation(p);
        }
    }
    ClampFocalPoint(m_vFocalPoint);
    if (IsLookAtInterpolationActive()) {
        if (mode == MODE_AUTOMATIC) {
            StartLookAtInterpolation(m_vFocalPoint);
            AdvanceLookAt(dt);
        } else {
            camera->LookAt(m_vFocalPoint);
        }
    }
    if (IsFieldOfViewInterpolationActive()) {
        f32 f = mode == MODE_AUTOMATIC ? ComputeAutomaticFov() : ComputeUserFov(dt);
        if (f > GetMaxFov())
            f = GetMaxFov();
        else if (f < GetMinFov())
            f = GetMinFov();
        m_fFieldOfView = f;
        camera->SetVerticalFov(f * MATCH_CAMERA_PI / 180.0f);
    }
}
