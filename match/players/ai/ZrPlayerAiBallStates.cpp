// ZrPlayerAiComponent's receiving and kick states: the checks that end them (no ball, a ball already held, a kick
// without a target), the approach over the contact plan and the start of the contact state; the free kick's
// run-up choice.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrPlayerData.h"
#include "data/ZrRowWrappers.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrEntityTurning.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
bool IsSet(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}
} // namespace

const char* ZrPlayerAiComponent::ChooseFreeKickVariant(i32 mode, bool rightFoot)
{
    switch (mode) {
    case 0:
        return rightFoot ? "short_run_up_right_foot" : "short_run_up_left_foot";
    case 1:
        return rightFoot ? "medium_run_up_right_foot" : "medium_run_up_left_foot";
    case 2:
        return rightFoot ? "long_run_up_right_foot" : "long_run_up_left_foot";
    default:
        return "short_run_up_right_foot";
    }
}

bool ZrPlayerAiComponent::RunReceiving()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball || HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (m_fStateTimer != FLT_MAX)
        m_fStateTimer += GetFrameTime();
    const ZrFsmStateBase* state = GetCurrentFsmState();
    const PersonStateData& data = GetStateData();
    u32 speed = data.m_uSpeedIndex;
    u32 approach = data.m_uSpeedIndex;
    const bool waiting = state == &Ai(AI_WAITING_THE_BALL);
    if (waiting) {
        speed = 2;
        approach = SPEED_NONE;
    } else if (state == &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT)) {
        approach = SPEED_NONE;
    }
    const ZrVec3 direction = IsSet(data.m_kTargetPosition) ? data.m_kTargetPosition : ZrVec3(0.0f, 0.0f, 0.0f);
    ApproachBall(ZrMatchPlayerNames::g_kLabelBallControl, waiting, true, speed, approach,
                 !ball->IsTrajectoryPending(), direction, ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    return true;
}

bool ZrPlayerAiComponent::RunKicking()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball) {
        OnStateFinished(false);
        return true;
    }
    const PersonStateData& data = GetStateData();
    ZrVec3 target = data.m_kTargetPosition;
    if (!IsSet(target) && data.m_pTargetEntity)
        target = data.m_pTargetEntity->GetTranslation();
    if (!IsSet(target)) {
        ZR_LOG_ERROR("%s", "No valid target set in kick ball requests!\n");
        OnStateFinished(false);
        return true;
    }
    if (HasBallAtFeet() || HasBallInHands()) {
        // From where he stands, unless a chest control still runs.
        const ZrPersonAnimationComponent* component = GetAnimation();
        if (component && component->IsActive() && component->IsControllingBallChest())
            return true;
        const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
        if (!owner)
            return true;
        const char* speedName = GetSpeedLabel(m_uAnimationSpeed);
        const ZrLabel8 speed(speedName ? speedName : "standing");
        SetPlanDirect(ZrMatchPlayerNames::g_kLabelBallKick, ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX),
                      ZrLabel8(HasBallInHands() ? "hand" : "foot"), speed, owner->GetRotation());
        ZrLabel8 animation, side;
        if (!ChooseKickAnimation(speed, ZrMatchPlayerNames::g_kLabelBallKick, m_kContactPlan.m_uGroupLabel, true,
                                 GetBallPoint(), target, animation, side)) {
            // No kick reaches the target from his facing: he turns to it with the ball until one does (else he
            // would stand on the ball for ever).
            TurnEntityTowards(this, target, ScaleByFrameTime(g_fMaxMovementRotationLimit));
            return true;
        }
        if (PlayContactAnimation(animation, side))
            EnterContactState(true);
        return true;
    }
    const ZrFsmStateBase* state = GetCurrentFsmState();
    const bool waiting =
        state == &Ai(AI_WAITING_THE_BALL_AND_PASSING_IT) || state == &Ai(AI_WAITING_THE_BALL_AND_DOING_A_SHOT);
    ApproachBall(ZrMatchPlayerNames::g_kLabelBallKick, waiting, false, waiting ? 2u : data.m_uSpeedIndex,
                 waiting ? u32(SPEED_NONE) : data.m_uSpeedIndex, !ball->IsTrajectoryPending(),
                 ZrVec3(0.0f, 0.0f, 0.0f), target);
    return true;
}

void ZrPlayerAiComponent::ApproachBall(ZrLabel8 action, bool waiting, bool receiving, u32 speedIndex,
                                       u32 approachSpeedIndex, bool trajectoryReady, const ZrVec3& direction,
                                       const ZrVec3& target)
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball)
        return;
    // A stale prediction: nothing moves until the new one is taken.
    if (!trajectoryReady) {
        SetPlanRefresh(true);
        return;
    }
    const f32 now = GetGameTime();
    if (!IsContactPlanStillValid(m_kContactPlan))
        m_kContactPlan.Reset();
    // Head and chest allowed until the tasks keep their run urgency and training its high-balls flag.
    const bool allowHigh = true;
    const f32 delay = g_fPlayerInterceptionPointComputationDelay;
    bool fresh = false;
    u32 moveSpeed = speedIndex;
    if (HasReachablePlan() && m_kContactPlan.m_uTrajectoryIndex != 0) {
        const bool nearAhead = GetSignedAngleToPoint(m_kContactPlan.m_vContactPoint) < 0.3926991f;
        const u32 planSpeed = FindSpeedIndex(m_kContactPlan.m_uSpeedLabel);
        // The plan's speed is its approach's: a changed approach asks for a new one.
        if (planSpeed != approachSpeedIndex || (nearAhead && IsLocomotionActive() && now >= GetNextPlanTime())) {
            if (m_kContactPlan.m_fContactTime - now - m_kContactPlan.m_fTouchLeadTime > delay) {
                SetNextPlanTime(now + delay);
                ZrBallContactPlan plan;
                if (ComputeContactPlan(waiting, action, speedIndex, approachSpeedIndex, direction, allowHigh, plan)) {
                    if (IsWithinArrivalDistance(m_kContactPlan.m_vStandPoint, moveSpeed) &&
                        plan.m_uTrajectoryIndex >= m_kContactPlan.m_uTrajectoryIndex) {
                        SetNextPlanTime(FLT_MAX);
                    } else {
                        m_kContactPlan = plan;
                        m_bContactArmed = true;
                        fresh = true;
                        SetPlanRefresh(true);
                    }
                }
            } else {
                SetNextPlanTime(FLT_MAX);
            }
        } else if (planSpeed != SPEED_NONE && planSpeed != speedIndex) {
            moveSpeed = planSpeed;
        }
    } else {
        fresh = ComputeContactPlan(waiting, action, speedIndex, approachSpeedIndex, direction, allowHigh,
                                   m_kContactPlan);
        SetNextPlanTime(now + delay);
        m_bContactArmed = fresh;
        if (!fresh) {
            m_kContactPlan.Reset();
            SetPlanRefresh(false);
            // No plan: towards where the flight becomes reachable, else where it ends; a ball without a flight
            // ends where it lies.
            ZrMotionRecord record;
            u32 current = 0;
            const u32 limit = ball->GetFirstBounceIndex();
            const bool known = ball->FindReachableRecordAtTime(now, record, current);
            const bool ahead = known && limit > current && ball->GetMotionRecordAt(limit, record);
            const u32 count = ball->GetReachableCount();
            if (ahead || (count != 0 && ball->GetMotionRecordAt(count - 1, record)) || count == 0) {
                const ZrVec3 at = ahead || count != 0 ? record.m_kPosition : ball->GetTranslation();
                const ZrVec3 point(at.m_fX, at.m_fY, 0.0f);
                if (!MoveTowards(point, speedIndex, false))
                    SetGait(speedIndex);
            }
            return;
        }
    }
    if (!m_kContactPlan.HasAction())
        return;
    const bool due = m_kContactPlan.m_fContactTime - now <= 0.5f * GetFrameTime() + m_kContactPlan.m_fTouchLeadTime;
    if (m_kContactPlan.m_bReachable && due) {
        FaceContact();
        ZrVec3 aim = target;
        if (!IsSet(aim) && (direction.m_fX != 0.0f || direction.m_fY != 0.0f || direction.m_fZ != 0.0f))
            aim = ZrVec3(m_kContactPlan.m_vContactPoint.m_fX + direction.m_fX,
                         m_kContactPlan.m_vContactPoint.m_fY + direction.m_fY,
                         m_kContactPlan.m_vContactPoint.m_fZ + direction.m_fZ);
        ZrLabel8 animation, side;
        if (!ChooseKickAnimation(m_kContactPlan.m_uSpeedLabel, m_kContactPlan.m_uActionLabel,
                                 m_kContactPlan.m_uGroupLabel, false, m_kContactPlan.m_vContactPoint, aim, animation,
                                 side) ||
            !PlayContactAnimation(animation, side)) {
            m_kContactPlan.m_bReachable = false;
            return;
        }
        const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
        // In open play the tasks follow the kick: their movement target far along it.
        ZrPlayerTasksComponent* tasks = IsInMatch() ? GetPlayerEntity()->GetTasksComponent() : nullptr;
        const ZrMatchActivity* match = tasks ? tasks->GetMatchActivity() : nullptr;
        if (owner && match && match->GetMatchState() == 4 && IsSet(aim)) {
            const ZrVec3 p = owner->GetTranslation();
            tasks->MoveTo(ZrVec3(p.m_fX + 20.0f * (aim.m_fX - p.m_fX), p.m_fY + 20.0f * (aim.m_fY - p.m_fY), 0.0f),
                          true);
        }
        if (owner && m_kContactPlan.m_eFacingMode != ZrBallContactPlan::FACE_ORIENTATION)
            m_kContactPlan.m_kOrientation = owner->GetRotation();
        m_fReadyStartTime = -FLT_MAX;
        EnterContactState(!receiving);
        return;
    }
    // A fresh plan met from standing does not start a gait in its first update.
    if (fresh && IsStanding() && m_kContactPlan.m_uTrajectoryIndex != 0)
        moveSpeed = SPEED_NONE;
    if (!MoveTowards(m_kContactPlan.m_vStandPoint, moveSpeed, m_kContactPlan.m_bReachable)) {
        SetGait(moveSpeed);
        return;
    }
    // Arrived too early: the ready pose, a slide onto the standing point by the contact's start, facing the ball.
    if (m_kCurrentAction != ZrMatchPlayerNames::g_kLabelReady && !m_bTurnRunning) {
        PlayAction(HasBallAtFeet() || HasBallInHands() ? "STANCE" : "READY");
        m_fReadyStartTime = now;
    }
    ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner)
        return;
    if (m_kContactPlan.m_bReachable && m_fReadyStartTime != -FLT_MAX) {
        const f32 span = m_kContactPlan.m_fContactTime - m_kContactPlan.m_fTouchLeadTime - m_fReadyStartTime;
        f32 share = std::fabs(span) < 1.1920929e-7f ? 1.0f : (now - m_fReadyStartTime) / span;
        share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
        const ZrVec3 p = owner->GetTranslation();
        const ZrVec3& s = m_kContactPlan.m_vStandPoint;
        owner->SetTranslation(
            ZrVec3(p.m_fX + (s.m_fX - p.m_fX) * share, p.m_fY + (s.m_fY - p.m_fY) * share, p.m_fZ));
    }
    // Turned in place: a quarter turn animation for a wide angle, else at once.
    const f32 a = GetSignedAngleToPoint(m_kContactPlan.m_vContactPoint);
    const f32 threshold = g_fMidMovementRotationLimit + g_fMinMovementRotationLimit;
    // Without a playing animation nothing would end the turn: then at once.
    const ZrPersonAnimationComponent* component = GetAnimation();
    const bool animated = component && component->IsActive();
    if (animated && g_bPlayerUseRotationAnimations && std::fabs(a) >= threshold && std::fabs(a) > 0.3926991f) {
        if (!m_bTurnRunning)
            PlayTurn(a > 0.0f ? "TURN90LEFT" : "TURN90RIGHT");
    } else if (!m_bTurnRunning) {
        TurnEntityTowards(this, m_kContactPlan.m_vContactPoint, 3.14159265f);
    }
}

namespace
{
constexpr f32 kDegreeToRadian = 0.017453292f;
constexpr f32 kLargestDistance = 3.4028235e38f;

// A player whose data give the left foot as his preferred one.
bool LeftFooted(const ZrEntity* owner)
{
    const ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(const_cast<ZrEntity*>(owner));
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data && !data->GetPlayerData().IsNull() &&
           data->GetPlayerData().GetPreferredFoot() == ZrPlayersDataTypes::LEFT_FOOT;
}

// The entry's direction (x forward, y left) in the owner's basis.
ZrVec3 InBasis(const ZrVec3& local, const ZrVec3& forward)
{
    const ZrVec3 left(-forward.m_fY, forward.m_fX, 0.0f);
    return ZrVec3(forward.m_fX * local.m_fX + left.m_fX * local.m_fY, forward.m_fY * local.m_fX + left.m_fY * local.m_fY,
                  0.0f);
}

// The point lies within the cone of the full opening around the axis from the apex, on the pitch plane.
bool InCone(const ZrVec3& apex, const ZrVec3& axis, f32 openingDegrees, const ZrVec3& point)
{
    if (openingDegrees >= 360.0f)
        return true;
    ZrVec3 to(point.m_fX - apex.m_fX, point.m_fY - apex.m_fY, 0.0f);
    ZrVec3 a(axis.m_fX, axis.m_fY, 0.0f);
    const f32 lt = std::sqrt(to.m_fX * to.m_fX + to.m_fY * to.m_fY);
    const f32 la = std::sqrt(a.m_fX * a.m_fX + a.m_fY * a.m_fY);
    if (lt == 0.0f || la == 0.0f)
        return true;
    const f32 cosine = (to.m_fX * a.m_fX + to.m_fY * a.m_fY) / (lt * la);
    return cosine >= std::cos(0.5f * openingDegrees * kDegreeToRadian);
}
} // namespace

bool ZrPlayerAiComponent::FindBallDataEntry(ZrLabel8 action, ZrLabel8 speed, ZrLabel8 animation, ZrLabel8 side,
                                            ZrIds::BallAnimation& out)
{
    const ZrIds* ids = ZrIds::Instance();
    const std::vector<ZrIds::BallAnimation>* list = ids ? ids->FindBallInteractionAnimations(action, speed) : nullptr;
    if (!list)
        return false;
    const ZrLabel8 generic("generic");
    for (const ZrIds::BallAnimation& entry : *list) {
        if (entry.m_kName != animation)
            continue;
        if (entry.m_kSideOrFoot == ZrMatchPlayerNames::g_kLabelUseFavouriteFoot || entry.m_kSideOrFoot == side ||
            (entry.m_kSideOrFoot == ZrMatchPlayerNames::g_kLabelNone && side == generic)) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool ZrPlayerAiComponent::ChooseKickAnimation(ZrLabel8 speed, ZrLabel8 action, ZrLabel8 group, bool fromFeet,
                                              const ZrVec3& contact, const ZrVec3& target, ZrLabel8& animation,
                                              ZrLabel8& side) const
{
    const ZrIds* ids = ZrIds::Instance();
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!ids || !owner || speed.IsEmpty() || speed == ZrMatchPlayerNames::g_kLabelNone)
        return false;
    const std::vector<ZrIds::BallAnimation>* list = ids->FindBallInteractionAnimations(action, speed);
    if (!list)
        list = ids->FindBallInteractionAnimations(action, ZrMatchPlayerNames::g_kLabelStanding);
    if (!list)
        return false;
    ZrVec3 forward = owner->GetForward();
    forward.m_fZ = 0.0f;
    forward.Unitize();
    const ZrVec3 aim =
        IsSet(target) ? target : ZrVec3(contact.m_fX + forward.m_fX, contact.m_fY + forward.m_fY, contact.m_fZ);
    // Where the flight came from: its first record, else (no cone test) the ball.
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    ZrMotionRecord first;
    const bool fromRecord = ball && ball->GetTrajectoryRecordAt(0, first);
    const ZrVec3 incoming = fromRecord ? first.m_kPosition : (ball ? ball->GetTranslation() : contact);
    const bool testInput = !fromFeet && fromRecord;
    const ZrIds::BallAnimation* chosen = nullptr;
    const ZrIds::BallAnimation* fallback = nullptr;
    f32 best = kLargestDistance;
    const f32 dx = aim.m_fX - contact.m_fX, dy = aim.m_fY - contact.m_fY, dz = aim.m_fZ - contact.m_fZ;
    const f32 distance = dx * dx + dy * dy + dz * dz;
    for (const ZrIds::BallAnimation& entry : *list) {
        if (entry.m_kGroup != group || entry.m_kSideOrFoot == ZrMatchPlayerNames::g_kLabelForceToFaceBall)
            continue;
        if (entry.m_bUsedJustWithBall && !fromFeet)
            continue;
        bool inputFits = true;
        if (testInput && !InCone(contact, InBasis(entry.m_kBallInput, forward), entry.m_fInputConeAngle, incoming)) {
            if (chosen)
                continue;
            inputFits = false;
        }
        if (!InCone(contact, InBasis(entry.m_kBallOutput, forward), entry.m_fOutputConeAngle, aim))
            continue;
        if (!inputFits) {
            fallback = &entry;
            continue;
        }
        const f32 reach = entry.m_fTargetDistance;
        if (distance < reach * reach && reach < best) {
            chosen = &entry;
            best = reach;
        } else if (best == kLargestDistance) {
            chosen = &entry;
        }
    }
    if (!chosen)
        chosen = fallback;
    if (!chosen)
        return false;
    animation = chosen->m_kName;
    side = chosen->m_kSideOrFoot;
    if (side == ZrMatchPlayerNames::g_kLabelUseFavouriteFoot)
        side = LeftFooted(owner) ? ZrMatchPlayerNames::g_kLabelLeft : ZrMatchPlayerNames::g_kLabelRight;
    return true;
}
