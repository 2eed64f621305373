// ZrVehicleAiComponent: the vehicle's state records, driving along its path, turning, wheels and engine sound.
#include "ai/ZrVehicleAiComponent.h"

#include "ai/ZrVehicleEntity.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "scene/ZrModel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrVehicleDataComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr f32 VEHICLE_EPSILON = 1.1920929e-7f;
constexpr f32 VEHICLE_PI = 3.14159265358979f;
constexpr f32 QUARTER_TURN = 1.5708f;

// The gear profile shared by every vehicle: kind (0 rising, 1 falling), from, to, milliseconds. Step 0's from is
// the vehicle's idle rpm.
struct GearStep
{
    u32 m_uKind;
    f32 m_fFrom;
    f32 m_fTo;
    f32 m_fMilliseconds;
};
constexpr GearStep GEAR_PROFILE[ZrVehicleAiComponent::EngineSound::STEP_COUNT] = {
    {0, 0.0f, 0.95f, 3000.0f}, {1, 0.95f, 0.4f, 1000.0f}, {0, 0.5f, 0.9f, 4500.0f}, {1, 0.95f, 0.4f, 1000.0f},
    {0, 0.5f, 0.92f, 7000.0f}, {1, 0.95f, 0.4f, 1000.0f}, {0, 0.5f, 0.95f, 8000.0f},
};

ZrVec3 VehicleNormalised(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, v.m_fZ / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}

f32 VehicleDot(const ZrVec3& a, const ZrVec3& b) { return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ; }

ZrVec3 VehicleCross(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}

ZrVec3 VehicleSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

ZrMat3 AxisAngle(f32 angle, const ZrVec3& axis)
{
    ZrMat3 m;
    m.FromAxisAngle(angle, axis);
    return m;
}

// The half turn about z (the identity when reversing).
ZrMat3 HalfTurn(bool reverse)
{
    return reverse ? ZrMat3::IDENTITY : ZrMat3(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

void BuildVehicleAi(ZrRttiGenericClass* type)
{
    using C = ZrVehicleAiComponent;
    ZrRttiRegisterMethod<C, &C::GoCruisingTo>(type, "GoCruisingTo");
    ZrRttiRegisterMethod<C, &C::GoToPoint>(type, "GoToPoint");
    ZrRttiRegisterMethod<C, &C::GoToObject>(type, "GoToObject");
    ZrRttiRegisterMethod<C, &C::GoToTargetVolume>(type, "GoToTargetVolume");
    ZrRttiRegisterMethod<C, &C::IsAtPosition>(type, "IsAtPosition");
    ZrRttiRegisterMethod<C, &C::ResetWheelsOrientation>(type, "ResetWheelsOrientation");
    ZrRttiRegisterMethod<C, &C::SetCarState>(type, "SetCarState");
    ZrRttiRegisterMethod<C, &C::GetCarState>(type, "GetCarState");
    ZrRttiRegisterMethod<C, &C::SetReverse>(type, "SetReverse");
    ZrRttiRegisterMethod<C, &C::GetReverse>(type, "GetReverse");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVehicleAiComponent, "ZrVehicleAiComponent", ZrMobileAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVehicleAiComponent, 6, BuildVehicleAi)

//-----------------------------------------------------------------------------
// The engine sound
//-----------------------------------------------------------------------------

f32 ZrVehicleAiComponent::EngineSound::IdleRpmOfType(ZrLabel8 type)
{
    if (type == ZrLabel8("Car2_Bus"))
        return 0.385f;
    if (type == ZrLabel8("Car4_Truck"))
        return 0.322f;
    if (type == ZrLabel8("Car9") || type == ZrLabel8("Car10"))
        return 0.495f;
    return 0.303f;
}

void ZrVehicleAiComponent::EngineSound::StartTimer(f32 now, f32 milliseconds)
{
    m_bTimer = true;
    m_fTimerStart = now;
    m_fTimerLength = milliseconds / 1000.0f;
}

f32 ZrVehicleAiComponent::EngineSound::Progress(f32 now) const
{
    if (!m_bTimer || m_fTimerLength <= 0.0f)
        return 1.0f;
    return std::min(std::max((now - m_fTimerStart) / m_fTimerLength, 0.0f), 1.0f);
}

f32 ZrVehicleAiComponent::EngineSound::Advance(f32 now)
{
    if (m_uState == ACCELERATING) {
        if (m_uKind == 2 || HasElapsed(now)) {
            if (m_uStep >= STEP_COUNT) {
                // Past the last gear the rpm holds at its target.
                m_fFrom = m_fTo;
            } else {
                const GearStep& step = GEAR_PROFILE[m_uStep];
                m_fFrom = m_uStep == 0 ? m_fIdle : step.m_fFrom;
                m_fTo = step.m_fTo;
                m_uKind = step.m_uKind;
                StartTimer(now, step.m_fMilliseconds);
                ++m_uStep;
            }
        }
        const f32 p = Progress(now);
        const f32 c = m_uKind == 1 ? 1.0f - std::cos(p * QUARTER_TURN) : std::sin(p * QUARTER_TURN);
        m_fRpm = m_uStep >= STEP_COUNT && m_fFrom == m_fTo ? m_fTo : m_fFrom + c * (m_fTo - m_fFrom);
        return m_fRpm;
    }
    if (m_uState == DECELERATING) {
        const f32 rpm = m_fFrom + std::sin(Progress(now) * QUARTER_TURN) * (m_fTo - m_fFrom);
        if (HasElapsed(now))
            m_uState = IDLE;
        return rpm;
    }
    return m_fIdle;
}

void ZrVehicleAiComponent::EngineSound::Accelerate()
{
    if (m_uState == ACCELERATING)
        return;
    m_uState = ACCELERATING;
    m_uStep = 0;
}

void ZrVehicleAiComponent::EngineSound::Decelerate(f32 now)
{
    if (m_uState != ACCELERATING)
        return;
    m_fFrom = m_fRpm;
    m_fTo = m_fIdle;
    m_uState = DECELERATING;
    StartTimer(now, 2000.0f);
}

//-----------------------------------------------------------------------------
// The component
//-----------------------------------------------------------------------------

ZrVehicleAiComponent::ZrVehicleAiComponent()
{
    SetStateRecords(&m_kCurrent, &m_kPrevious, &m_kNext);
    ResetToState(&WaitState(), 0.0f, 0.0f);
}

ZrVehicleAiComponent::~ZrVehicleAiComponent() = default;

void ZrVehicleAiComponent::Update(ZrUpdateContext& context)
{
    // This update's own step moves the vehicle: the same steps give the same drive.
    m_fFrameTime = context.GetUpdateTimeDelta();
    ZrMobileAiComponent::Update(context);
    if (m_pEngine)
        m_pEngine->Advance(GetClock());
}

bool ZrVehicleAiComponent::OnTargetAttach()
{
    ResetToWait();
    if (!ZrMobileAiComponent::OnTargetAttach())
        return false;
    ZrEntity* entity = GetOwnerEntity();
    m_pFrontLeftAxle = entity ? entity->GetSceneGraphNode(ZrString8("FrontLeft_Axle")) : nullptr;
    m_pFrontRightAxle = entity ? entity->GetSceneGraphNode(ZrString8("FrontRight_Axle")) : nullptr;
    m_pRearAxle = entity ? entity->GetSceneGraphNode(ZrString8("Rear_Axle")) : nullptr;
    if (!m_pFrontLeftAxle)
        ZR_LOG_WARNING("Missing Front Left Dummy on Vehicle\n");
    if (!m_pFrontRightAxle)
        ZR_LOG_WARNING("Missing Front Right Dummy on Vehicle\n");
    if (!m_pRearAxle)
        ZR_LOG_WARNING("Missing Rear Dummy on Vehicle\n");
    if (entity) {
        const ZrVec3 left = entity->GetLeft();
        m_kLastDirection = ZrVec3(-left.m_fX, -left.m_fY, -left.m_fZ);
    }
    m_pData = ZrVehicleDataComponent::FindIn(GetOwner());
    m_pEngine.reset(new EngineSound());
    if (ZrVehicleEntity* vehicle = ZrVehicleEntity::DynamicCast(entity))
        m_pEngine->SetIdleRpm(EngineSound::IdleRpmOfType(vehicle->GetVehicleType()));
    return true;
}

bool ZrVehicleAiComponent::OnTargetDetach(bool bulk)
{
    m_pEngine.reset();
    m_pData = nullptr;
    m_pFrontLeftAxle = m_pFrontRightAxle = m_pRearAxle = nullptr;
    return ZrMobileAiComponent::OnTargetDetach(bulk);
}

f32 ZrVehicleAiComponent::GetCruiseSpeed() const
{
    const bool broken = m_pData && m_pData->GetIsBroken();
    return broken ? g_fGameVehicleCruiseSpeedBroken : g_fGameVehicleCruiseSpeed;
}

//-----------------------------------------------------------------------------
// The state machine
//-----------------------------------------------------------------------------

void ZrVehicleAiComponent::FillRecord(VehicleStateData& record, const std::vector<ZrPathNode::Point>* path,
                                      u32 speedName)
{
    if (path && !path->empty()) {
        record.m_kPath = *path;
        record.m_kDestination = path->back().m_vPosition;
    } else {
        record.m_kPath.clear();
    }
    record.m_uFlag = u8(speedName);
}

void ZrVehicleAiComponent::SetCurrent(const ZrFsmStateBase& state, const std::vector<ZrPathNode::Point>* path,
                                      u32 speedName)
{
    m_kPrevious = m_kCurrent;
    EnterState(&state, GetClock());
    FillRecord(m_kCurrent, path, speedName);
    UpdateEngineSound();
}

void ZrVehicleAiComponent::SetNext(const ZrFsmStateBase* state, const std::vector<ZrPathNode::Point>* path,
                                   u32 speedName)
{
    FillRecord(m_kNext, path, speedName);
    RequestNextFsmState(state);
}

void ZrVehicleAiComponent::RequestState(const ZrFsmStateBase& state, bool force)
{
    if (force || !IsBusy()) {
        SetCurrent(state, nullptr, STOP);
        ClearNext();
        return;
    }
    if (HasNextFsmState())
        ApplyNextState();
    SetNext(&state, nullptr, STOP);
}

void ZrVehicleAiComponent::ApplyNextState()
{
    const ZrFsmStateBase* next = GetNextFsmState();
    if (!next)
        return;
    EnterState(next, GetClock());
    m_kPrevious = m_kCurrent;
    m_kCurrent = m_kNext;
    ClearNext();
}

bool ZrVehicleAiComponent::GoWait(bool force)
{
    RequestState(WaitState(), force);
    return true;
}

void ZrVehicleAiComponent::ResetToWait()
{
    SetCurrent(WaitState(), nullptr, STOP);
    ClearNext();
}

bool ZrVehicleAiComponent::StartPath(const std::vector<ZrPathNode::Point>& path, u32 speedName, bool force)
{
    if (!force && IsBusy()) {
        if (HasNextFsmState()) {
            // Mended: the request is dropped, and its caller now hears so.
            ApplyNextState();
            return false;
        }
        SetNext(&FollowPathState(), &path, speedName);
        return true;
    }
    SetCurrent(FollowPathState(), &path, speedName);
    ClearNext();
    return true;
}

bool ZrVehicleAiComponent::GoCruisingTo(const ZrVec3& point, bool usePathSearch, bool force, i32 pathMode)
{
    return GoToPoint(point, usePathSearch, force, STOP, pathMode);
}

bool ZrVehicleAiComponent::GoToPoint(const ZrVec3& point, bool usePathSearch, bool force, u32 speedName,
                                     i32 pathMode)
{
    m_kScratchPoints.clear();
    ComputePathToPoint(m_kScratchPoints, point, usePathSearch, pathMode);
    if (!WasTargetReached() || m_kScratchPoints.empty())
        return false;
    const ZrEntity* entity = GetOwnerEntity();
    if (entity)
        RotateTowardsPoint(entity->GetTranslation(), m_kScratchPoints.front().m_vPosition, 0.0f);
    const std::vector<ZrPathNode::Point> path = m_kScratchPoints;
    return StartPath(path, speedName, force);
}

bool ZrVehicleAiComponent::GoToObject(ZrObject* object, bool usePathSearch, bool force, u32 speedName, i32 pathMode)
{
    ZrVec3 position;
    ZrMat3 rotation;
    if (!GetObjectTransform(object, position, rotation))
        return false;
    return GoToPoint(position, usePathSearch, force, speedName, pathMode);
}

bool ZrVehicleAiComponent::GoToTargetVolume(ZrTargetVolume* volume, bool usePathSearch, bool reserve, bool unused,
                                            bool force, u32 speedName, i32 pathMode)
{
    (void)unused;
    ZrVec3 point;
    if (!GetPointInTargetVolume(point, volume, reserve))
        return false;
    return GoToPoint(point, usePathSearch, force, speedName, pathMode);
}

bool ZrVehicleAiComponent::IsAtPosition(const ZrVec3& point, u32 speedName, f32 distance) const
{
    return IsNearPoint(point, GetArrivalTolerance(speedName) + distance);
}

bool ZrVehicleAiComponent::IsAtEndOfCurrentPath(f32 distance) const
{
    const VehicleStateData& record = IsWaiting() ? m_kPrevious : m_kCurrent;
    return IsAtPosition(record.m_kDestination, record.m_uFlag, distance);
}

void ZrVehicleAiComponent::OnPathFinished(bool keepState)
{
    ZrMobileAiComponent::OnPathFinished(keepState);
    if (keepState)
        return;
    if (HasNextFsmState())
        ApplyNextState();
    else
        GoWait(true);
}

//-----------------------------------------------------------------------------
// Driving
//-----------------------------------------------------------------------------

void ZrVehicleAiComponent::SetCarState(u32 state)
{
    m_eCarState = state;
    if (state == CAR_STATE_PARKED)
        UpdateEngineSound();
}

void ZrVehicleAiComponent::SetMoving(bool moving)
{
    if (moving && m_eCarState != CAR_STATE_PARKED)
        m_eCarState = CAR_STATE_CRUISE;
    if (m_pEngine) {
        if (moving)
            m_pEngine->Accelerate();
        else
            m_pEngine->Decelerate(GetClock());
    }
    m_kCurrent.m_uFlag = moving ? 1 : 0;
    UpdateEngineSound();
}

void ZrVehicleAiComponent::UpdateEngineSound()
{
    const ZrComponentsTarget* owner = GetOwner();
    if (!owner)
        return;
    auto* sound = static_cast<ZrSoundComponent*>(owner->GetComponentByRtti(ZrSoundComponent::GetStaticRtti()));
    if (!sound) {
        // Once: a car without sound drives all the same.
        if (m_bSoundWarned)
            return;
        m_bSoundWarned = true;
        const ZrEntity* entity = GetOwnerEntity();
        ZR_LOG_WARNING("%s cannot find a %s in %s\n", entity ? entity->GetDebugName().CStr() : "-",
                       ZrSoundComponent::GetStaticRtti()->GetName(), owner->GetRtti()->GetName());
        return;
    }
    ZrDesignerEventSimplePlayer* engine = sound->GetPlayerByName(ZrLabel8("engine"));
    if (!engine)
        return;
    if (m_eCarState == CAR_STATE_PARKED) {
        engine->Stop();
        m_bEngineSoundOn = false;
    } else {
        if (!engine->IsPlaying())
            engine->Play();
        m_bEngineSoundOn = true;
    }
}

bool ZrVehicleAiComponent::UpdateFollowPath()
{
    std::vector<ZrPathNode::Point>& path = m_kCurrent.m_kPath;
    if (path.empty()) {
        SetMoving(false);
        OnPathFinished(false);
        return true;
    }
    const ZrEntity* entity = GetOwnerEntity();
    const ZrSceneGraphNode* root = entity ? entity->GetSceneGraphRoot() : nullptr;
    const f32 r = root ? root->GetWorldBoundingSphere().GetRadius() : 0.0f;
    const f32 r2 = r * r;
    const bool blocked = IsPathBlocked(g_fGameVehicleaicomponentLookaheadWalk + r2,
                                       r2 + g_fGameVehicleaicomponentLookbackWalk);
    if (blocked) {
        SetMoving(false);
        m_fBlockedSince = GetClock();
    } else {
        SetMoving(GetClock() - m_fBlockedSince >= g_fGameVehicleaicomponentNumSecondsToWait);
    }
    while (!path.empty() && MoveAlongPath())
        path.erase(path.begin());
    m_fDistanceMoved = 0.0f;
    return true;
}

bool ZrVehicleAiComponent::MoveAlongPath()
{
    ZrEntity* entity = GetOwnerEntity();
    std::vector<ZrPathNode::Point>& path = m_kCurrent.m_kPath;
    if (!entity || path.empty())
        return false;
    const f32 cruise = GetCruiseSpeed();
    // Per step, not scaled by time.
    if (m_kCurrent.m_uFlag != 0)
        m_fSpeed = std::min(m_fSpeed + g_fGameVehicleAcceleration, cruise);
    else
        m_fSpeed = std::max(m_fSpeed - g_fGameVehicleAcceleration, 0.0f);
    f32 d = m_fFrameTime * m_fSpeed - m_fDistanceMoved;
    if (d < VEHICLE_EPSILON)
        return false;
    const ZrVec3 target = path.front().m_vPosition;
    const ZrVec3 from = entity->GetTranslation();
    const ZrVec3 toTarget = VehicleSub(target, from);
    const f32 length = std::sqrt(VehicleDot(toTarget, toTarget));
    const ZrVec3 u = VehicleNormalised(toTarget);
    ZrVec3 to(from.m_fX + u.m_fX * d, from.m_fY + u.m_fY * d, from.m_fZ + u.m_fZ * d);
    const f32 tolerance = GetArrivalTolerance(m_kCurrent.m_uFlag);
    const ZrVec3 beyond = VehicleSub(to, target);
    const bool reached = tolerance * tolerance >= VehicleDot(beyond, beyond) ||
                         VehicleDot(beyond, VehicleSub(from, target)) < 0.0f;
    if (reached && d > length) {
        to = target;
        d = length;
    }
    m_fDistanceMoved += d;
    const f32 full = m_fFrameTime * m_fSpeed;
    const f32 used = full != 0.0f ? m_fFrameTime * d / full : m_fFrameTime;
    entity->SetTranslation(to);
    AdvanceTurn(used);
    TurnWheels(u, used);
    m_kLastDirection = u;
    if (!reached)
        return false;
    StartTurn(from, path.size() >= 3 ? path[2].m_vPosition : target);
    return true;
}

//-----------------------------------------------------------------------------
// Turning and wheels
//-----------------------------------------------------------------------------

ZrMat3 ZrVehicleAiComponent::VehicleRotation(const ZrVec3& direction) const
{
    ZrVec3 r = VehicleNormalised(direction);
    r.m_fZ = -r.m_fZ;
    // The side axis lies level, across r; the up axis is the one of h x r that points up.
    ZrVec3 h = VehicleNormalised(ZrVec3(-r.m_fY, r.m_fX, 0.0f));
    if (h.m_fX == 0.0f && h.m_fY == 0.0f)
        h = ZrVec3(1.0f, 0.0f, 0.0f);
    ZrVec3 c = VehicleNormalised(VehicleCross(h, r));
    if (c.m_fZ < 0.0f) {
        c = ZrVec3(-c.m_fX, -c.m_fY, -c.m_fZ);
        h = ZrVec3(-h.m_fX, -h.m_fY, -h.m_fZ);
    }
    // Mended: the first column is r x c, so the rotation keeps its handedness (a mirrored car otherwise).
    const ZrVec3 a = VehicleCross(r, c);
    return ZrMat3(a.m_fX, r.m_fX, c.m_fX, a.m_fY, r.m_fY, c.m_fY, a.m_fZ, r.m_fZ, c.m_fZ);
}

void ZrVehicleAiComponent::StartTurn(const ZrVec3& from, const ZrVec3& to)
{
    const ZrEntity* entity = GetOwnerEntity();
    if (!entity)
        return;
    const ZrMat3 target = VehicleRotation(VehicleSub(to, from));
    const ZrMat3 h = HalfTurn(m_bReverse);
    m_kTurnStart = ZrQuaternion::FromMatrix(h.Multiply(entity->GetRotation()));
    m_kTurnTarget = ZrQuaternion::FromMatrix(target);
    m_kTurnStart.Normalize();
    m_kTurnTarget.Normalize();
    m_fTurnDot = m_kTurnStart.Dot(m_kTurnTarget);
    m_fTurnProgress = 0.0f;
}

void ZrVehicleAiComponent::AdvanceTurn(f32 seconds)
{
    ZrEntity* entity = GetOwnerEntity();
    if (!entity)
        return;
    m_fTurnProgress = std::min(std::max(m_fTurnProgress + g_fVehicleaicomponentSlerprate * seconds, 0.0f), 1.0f);
    ZrQuaternion q = m_kTurnTarget;
    if (m_fTurnDot >= 0.0f)
        ZrQuaternion::Interpolate(m_kTurnStart, m_kTurnTarget, m_fTurnProgress, q);
    ZrMat3 m;
    q.ToMat3(m);
    entity->SetRotation(HalfTurn(m_bReverse).Multiply(m));
}

void ZrVehicleAiComponent::RotateTowardsPoint(const ZrVec3& from, const ZrVec3& to, f32 yawDegrees)
{
    ZrMobileAiComponent::RotateTowardsPoint(from, to, yawDegrees);
    StartTurn(from, to);
    m_fTurnProgress = 1.0f;
    AdvanceTurn(0.0f);
}

void ZrVehicleAiComponent::RotateToDirection(const ZrVec3& direction, f32 yawDegrees)
{
    ZrMobileAiComponent::RotateToDirection(direction, yawDegrees);
    if (ZrEntity* entity = GetOwnerEntity())
        entity->SetRotation(VehicleRotation(ZrVec3(-direction.m_fX, -direction.m_fY, -direction.m_fZ)));
}

void ZrVehicleAiComponent::ResetWheelsOrientation()
{
    if (m_pFrontLeftAxle)
        m_pFrontLeftAxle->SetLocalRotation(ZrMat3::IDENTITY);
    if (m_pFrontRightAxle)
        m_pFrontRightAxle->SetLocalRotation(AxisAngle(VEHICLE_PI, ZrVec3(0.0f, 0.0f, 1.0f)));
}

void ZrVehicleAiComponent::TurnWheels(const ZrVec3& u, f32 seconds)
{
    const ZrEntity* entity = GetOwnerEntity();
    if (!entity || !m_pFrontLeftAxle || !m_pFrontRightAxle || !m_pRearAxle)
        return;
    const ZrVec3 left = entity->GetLeft();
    const ZrVec3 travel(-left.m_fX, -left.m_fY, -left.m_fZ);
    f32 steer = ZrMath::SafeAcos(VehicleDot(travel, u));
    if (!(std::fabs(steer) < VEHICLE_PI * 0.5f))
        steer = 0.0f;
    if (VehicleDot(entity->GetForward(), u) <= 0.0f)
        steer = -steer;
    // The factor is degrees of roll per metre driven.
    const f32 roll = g_fGameVehicleMaxSpeed * seconds * m_fSpeed * 0.017453293f;
    const ZrVec3 x(1.0f, 0.0f, 0.0f), minusX(-1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    const ZrMat3 rear = m_pRearAxle->GetLocalRotation();
    ZrMat3 rearT;
    rear.GetTransposed(rearT);
    const ZrMat3 steering = AxisAngle(steer, z);
    m_pFrontLeftAxle->SetLocalRotation(AxisAngle(roll, x).Multiply(steering).Multiply(rear));
    m_pFrontRightAxle->SetLocalRotation(
        AxisAngle(roll, minusX).Multiply(AxisAngle(-VEHICLE_PI, z)).Multiply(steering).Multiply(rearT));
    m_pRearAxle->SetLocalRotation(rear.Multiply(AxisAngle(roll, x)));
}
