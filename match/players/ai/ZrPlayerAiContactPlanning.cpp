// ZrPlayerAiComponent's ball contact planning: the walk over the ball's reachable records, each tested against the
// ball-data entries of the action for height, the ball's incoming direction and the time to reach the standing
// point; the immediate plan at a still or stopped ball; the plan's validity against the ball's records.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrMath.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr f32 kLargest = 3.4028235e38f;
constexpr f32 kDegree = 0.017453292f;
constexpr f32 kTwoPi = 6.2831855f;

f32 PlanDot2(const ZrVec3& a, const ZrVec3& b)
{
    return a.m_fX * b.m_fX + a.m_fY * b.m_fY;
}

// The horizontal part, unit length unless zero.
ZrVec3 PlanFlat(const ZrVec3& v)
{
    ZrVec3 out(v.m_fX, v.m_fY, 0.0f);
    const f32 length = std::sqrt(out.m_fX * out.m_fX + out.m_fY * out.m_fY);
    if (length > 0.0f) {
        out.m_fX /= length;
        out.m_fY /= length;
    }
    return out;
}

bool IsZero(const ZrVec3& v)
{
    return v.m_fX == 0.0f && v.m_fY == 0.0f && v.m_fZ == 0.0f;
}

f32 PlanSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX, y = a.m_fY - b.m_fY, z = a.m_fZ - b.m_fZ;
    return x * x + y * y + z * z;
}

// Up x forward: the left of a facing.
ZrVec3 LeftOf(const ZrVec3& t)
{
    return ZrVec3(-t.m_fY, t.m_fX, 0.0f);
}

ZrMat3 Basis(const ZrVec3& t)
{
    const ZrVec3 s = LeftOf(t);
    return ZrMat3(t.m_fX, s.m_fX, 0.0f, t.m_fY, s.m_fY, 0.0f, t.m_fZ, s.m_fZ, 1.0f);
}

// Whether the way the ball comes from (against its travel) lies within the entry's input cone in the basis, or,
// for a ball coming at the player and an entry taking it from straight ahead, within the opposite cone.
bool FitsCone(const ZrIds::BallAnimation& entry, const ZrVec3& t, const ZrVec3& u, bool comingToPlayer)
{
    const ZrVec3 s = LeftOf(t);
    ZrVec3 axis(t.m_fX * entry.m_kBallInput.m_fX + s.m_fX * entry.m_kBallInput.m_fY,
                t.m_fY * entry.m_kBallInput.m_fX + s.m_fY * entry.m_kBallInput.m_fY, 0.0f);
    axis = PlanFlat(axis);
    const ZrVec3 from(-u.m_fX, -u.m_fY, 0.0f);
    const f32 limit = std::cos(0.5f * entry.m_fInputConeAngle * kDegree);
    if (PlanDot2(from, axis) >= limit)
        return true;
    return comingToPlayer && std::fabs(entry.m_kBallInput.m_fX - 1.0f) < ZrMath::EPSILON && -PlanDot2(from, axis) >= limit;
}
} // namespace

bool ZrPlayerAiComponent::TestContactCandidates(const std::vector<const ZrIds::BallAnimation*>& candidates,
                                                const ZrVec3& ballDirection, const ZrVec3& position,
                                                const ZrVec3& facing, f32 time, f32 speed, bool waiting,
                                                ZrBallContactPlan& out, f32& pinDistance) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!owner || !ball)
        return false;
    const ZrVec3 me = owner->GetTranslation();
    const ZrVec3 forward = owner->GetForward();
    const ZrVec3& u = ballDirection;
    const bool staticBall = IsZero(u);
    const ZrVec3 ground(position.m_fX, position.m_fY, 0.0f);
    const ZrVec3 ballNow = ball->GetTranslation();
    const bool comingToPlayer =
        !staticBall && PlanDot2(u, ZrVec3(ballNow.m_fX - me.m_fX, ballNow.m_fY - me.m_fY, 0.0f)) < 0.0f;
    ZrVec3 t;
    if (waiting)
        t = ZrVec3(-u.m_fX, -u.m_fY, 0.0f);
    else if (!IsZero(facing))
        t = PlanFlat(facing);
    else {
        t = PlanFlat(ZrVec3(ground.m_fX - me.m_fX, ground.m_fY - me.m_fY, 0.0f));
        if (IsZero(t))
            t = PlanFlat(forward);
    }
    const ZrIds::BallAnimation* chosen = nullptr;
    for (const ZrIds::BallAnimation* entry : candidates) {
        if (!(entry->m_fBallPinZMin <= position.m_fZ && position.m_fZ <= entry->m_fBallPinZMax))
            continue;
        bool fits = false;
        if (entry->m_fInputConeAngle * kDegree >= kTwoPi)
            fits = true;
        else if (waiting || staticBall)
            fits = std::fabs(entry->m_kBallInput.m_fY) < ZrMath::EPSILON &&
                   (!staticBall || entry->m_kSideOrFoot == ZrMatchPlayerNames::g_kLabelForceToFaceBall);
        else
            fits = FitsCone(*entry, t, u, comingToPlayer);
        if (fits) {
            chosen = entry;
            break;
        }
    }
    if (!chosen)
        return false;
    const f32 now = ball->GetClock();
    const bool limited = time != kLargest;
    const bool forceFace = chosen->m_kSideOrFoot == ZrMatchPlayerNames::g_kLabelForceToFaceBall;
    const f32 valid = g_fPlayerValidDistanceToTakeBall;
    const ZrVec3 toGround(ground.m_fX - me.m_fX, ground.m_fY - me.m_fY, 0.0f);
    f32 budget = kLargest;
    if (limited) {
        budget = time - now;
        if (PlanDot2(toGround, toGround) < valid * valid)
            budget += g_fPlayerInterceptionPointBallDirectedToPlayerOffset;
        if ((waiting || forceFace) && PlanDot2(toGround, u) > 0.0f)
            budget -= g_fPlayerInterceptionPointTimeToTurnOffset;
        budget -= chosen->m_fTimeToTouchBall;
        if (budget < 0.0f)
            return false;
    }
    if (forceFace)
        t = ZrVec3(-u.m_fX, -u.m_fY, 0.0f);
    const ZrVec3 stand(ground.m_fX - t.m_fX * chosen->m_fBallPinX, ground.m_fY - t.m_fY * chosen->m_fBallPinX, 0.0f);
    const ZrVec3 toStand(stand.m_fX - me.m_fX, stand.m_fY - me.m_fY, 0.0f);
    const f32 standDistance = PlanDot2(toStand, toStand) + me.m_fZ * me.m_fZ;
    const bool atOnce = standDistance < valid * valid && (staticBall || PlanDot2(forward, toGround) >= 0.0f);
    if (!atOnce) {
        if (limited && PlanDot2(forward, toStand) < 0.0f) {
            budget -= g_fPlayerInterceptionPointTimeToTurn180Offset;
            if (budget < 0.0f)
                return false;
        }
        const f32 reach = limited ? budget * speed : kLargest;
        if (!(standDistance < reach * reach) && reach != kLargest)
            return false;
        if (limited && !(chosen->m_fTimeToTouchBall < time - now))
            return false;
    }
    out.m_fContactTime = time;
    out.m_vContactPoint = position;
    out.m_uGroupLabel = chosen->m_kGroup;
    out.m_fTouchLeadTime = chosen->m_fTimeToTouchBall;
    out.m_vStandPoint = stand;
    out.m_kOrientation = Basis(t);
    out.m_eFacingMode = ZrBallContactPlan::FACE_ORIENTATION;
    pinDistance = chosen->m_fBallPinX;
    return true;
}

bool ZrPlayerAiComponent::ComputeContactPlan(bool waiting, ZrLabel8 action, u32 speedIndex, u32 approachSpeedIndex,
                                             const ZrVec3& direction, bool allowHigh, ZrBallContactPlan& out) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    const ZrIds* ids = ZrIds::Instance();
    if (!owner || !ball || ball->GetOwnerPlayer() || !ids)
        return false;
    const bool excludeHead = !allowHigh;
    const bool excludeChest = !waiting && !allowHigh;
    const bool searchAll = waiting && !allowHigh;
    const ZrPersonAnimationComponent* animation = GetAnimation();
    const auto speedOf = [&](u32 index) {
        const char* name = GetSpeedLabel(index);
        const ZrLabel8 label(name ? name : "standing");
        if (animation)
            return animation->GetActionStateSpeed(label, true);
        const ZrIds::ActionStateInfo* info = ids->FindActionState(label);
        return info ? info->m_fSpeedValueWithBall : 0.0f;
    };
    const char* approachName = GetSpeedLabel(approachSpeedIndex);
    const ZrLabel8 approach(approachName ? approachName : "standing");
    const f32 speed = speedOf(speedIndex);
    const std::vector<ZrIds::BallAnimation>* list = ids->FindBallInteractionAnimations(action, approach);
    if (!list)
        list = ids->FindBallInteractionAnimations(action, ZrMatchPlayerNames::g_kLabelStanding);
    if (!list)
        return false;
    std::vector<const ZrIds::BallAnimation*> candidates;
    for (const ZrIds::BallAnimation& entry : *list) {
        if (entry.m_bUsedJustWithBall || entry.m_bSkipInPointComputation)
            continue;
        if (excludeChest && entry.m_kGroup == ZrMatchPlayerNames::g_kLabelChest)
            continue;
        if (excludeHead && (entry.m_kGroup == ZrMatchPlayerNames::g_kLabelHead ||
                            entry.m_kGroup == ZrMatchPlayerNames::g_kLabelJumpHead))
            continue;
        candidates.push_back(&entry);
    }
    if (candidates.empty())
        return false;
    const ZrVec3 me = owner->GetTranslation();
    const f32 now = ball->GetClock();
    const f32 valid = g_fPlayerValidDistanceToTakeBall;
    const bool busy = animation && animation->IsBusy();
    const u32 count = ball->GetReachableCount();

    // The immediate plan at a point: a ball without records, or one come to rest.
    const auto immediate = [&](const ZrVec3& point, f32 time, u32 index, bool stopped) {
        ZrVec3 facing = direction;
        bool towardsBall = false;
        if (IsZero(facing)) {
            facing = PlanFlat(ZrVec3(point.m_fX - me.m_fX, point.m_fY - me.m_fY, 0.0f));
            towardsBall = !IsZero(facing);
            if (!towardsBall)
                facing = PlanFlat(owner->GetForward());
        }
        const f32 runSpeed = approachSpeedIndex == SPEED_NONE ? speedOf(2) : speed;
        ZrBallContactPlan plan = out;
        f32 pin = 0.0f;
        if (!TestContactCandidates(candidates, ZrVec3(0.0f, 0.0f, 0.0f), point, facing, kLargest, runSpeed, false,
                                   plan, pin))
            return false;
        plan.m_vStandPoint.m_fZ = 0.0f;
        const ZrVec3 toStand(plan.m_vStandPoint.m_fX - me.m_fX, plan.m_vStandPoint.m_fY - me.m_fY, 0.0f);
        f32 travel = std::sqrt(PlanDot2(toStand, toStand));
        if (towardsBall)
            travel -= pin;
        const f32 travelTime = travel < valid ? 0.0f : (runSpeed > 0.0f ? travel / runSpeed : kLargest);
        const f32 candidate = now + travelTime + candidates.front()->m_fTimeToTouchBall;
        out = plan;
        out.m_fContactTime = time;
        out.m_uTrajectoryIndex = index;
        if (candidate < time) {
            out.m_fContactTime = candidate;
            out.m_uTrajectoryIndex = stopped ? index : 0;
        }
        out.m_uActionLabel = action;
        out.m_uSpeedLabel = approach;
        out.m_bReachable = !busy;
        return true;
    };

    if (count == 0) {
        ZrBallContactPlan plan;
        plan.m_fContactTime = kLargest;
        out = plan;
        return immediate(ball->GetTranslation(), kLargest, 0, false);
    }
    ZrMotionRecord record;
    u32 current = 0;
    if (!ball->FindReachableRecordAtTime(now, record, current))
        return false;
    u32 last = count - 1;
    const u32 limit = ball->GetFirstBounceIndex();
    if (limit != 0 && current <= limit)
        last = limit;
    ZrMotionRecord lastRecord;
    ball->GetMotionRecordAt(last, lastRecord);
    ZrVec3 u = last >= current
                   ? PlanFlat(ZrVec3(lastRecord.m_kPosition.m_fX - record.m_kPosition.m_fX,
                                 lastRecord.m_kPosition.m_fY - record.m_kPosition.m_fY, 0.0f))
                   : PlanFlat(ZrVec3(record.m_kPosition.m_fX - ball->GetTranslation().m_fX,
                                 record.m_kPosition.m_fY - ball->GetTranslation().m_fY, 0.0f));
    ZrVec3 facing(0.0f, 0.0f, 0.0f);
    if (waiting)
        facing = ZrVec3(-u.m_fX, -u.m_fY, 0.0f);
    else if (!IsZero(direction))
        facing = direction;
    bool found = false;
    f32 best = kLargest;
    ZrBallContactPlan kept;
    u32 keptIndex = 0;
    // Bounds over every candidate, so that a record no candidate can take is passed over before the full test:
    // its height in no range, too little time for the quickest touch even with the extra time, or a standing
    // point beyond any run (never within the distance that takes the ball at once).
    f32 lowest = kLargest, highest = -kLargest, quickest = kLargest, longestPin = 0.0f;
    for (const ZrIds::BallAnimation* entry : candidates) {
        lowest = std::min(lowest, entry->m_fBallPinZMin);
        highest = std::max(highest, entry->m_fBallPinZMax);
        quickest = std::min(quickest, entry->m_fTimeToTouchBall);
        longestPin = std::max(longestPin, std::fabs(entry->m_fBallPinX));
    }
    const f32 extra = std::max(0.0f, g_fPlayerInterceptionPointBallDirectedToPlayerOffset);
    for (u32 i = current; i <= last; ++i) {
        ZrMotionRecord at;
        if (!ball->GetMotionRecordAt(i, at) || !(at.m_fTime > now))
            continue;
        const ZrVec3& p = at.m_kPosition;
        if (p.m_fZ < lowest || p.m_fZ > highest)
            continue;
        const f32 budget = at.m_fTime - now + extra - quickest;
        if (budget < 0.0f)
            continue;
        const f32 dx = p.m_fX - me.m_fX, dy = p.m_fY - me.m_fY;
        const f32 gap = std::sqrt(dx * dx + dy * dy) - longestPin;
        if (gap >= valid && gap > budget * speed)
            continue;
        ZrBallContactPlan plan;
        f32 pin = 0.0f;
        if (!TestContactCandidates(candidates, u, at.m_kPosition, facing, at.m_fTime, speed, waiting, plan, pin))
            continue;
        const f32 distance = PlanSquaredDistance(plan.m_vStandPoint, me);
        if (distance < best) {
            best = distance;
            kept = plan;
            keptIndex = i;
            found = true;
        }
        if (!searchAll)
            break;
    }
    if (found) {
        out = kept;
        out.m_uTrajectoryIndex = keptIndex;
        out.m_uActionLabel = action;
        out.m_uSpeedLabel = approach;
        out.m_vStandPoint.m_fZ = 0.0f;
        const ZrVec3 toStand(out.m_vStandPoint.m_fX - me.m_fX, out.m_vStandPoint.m_fY - me.m_fY, 0.0f);
        out.m_bReachable = PlanDot2(toStand, toStand) < valid * valid || !busy;
        return true;
    }
    if (!IsBallStopped())
        return false;
    ZrBallContactPlan plan;
    out = plan;
    return immediate(lastRecord.m_kPosition, lastRecord.m_fTime, last, true);
}

bool ZrPlayerAiComponent::IsBallStopped() const
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball || ball->GetReachableCount() == 0 || ball->GetTrajectoryCount() == 0)
        return false;
    ZrMotionRecord current;
    u32 index = 0;
    if (!ball->FindReachableRecordAtTime(ball->GetClock(), current, index))
        return false;
    const u32 limit = ball->GetFirstBounceIndex() != 0 ? ball->GetFirstBounceIndex() : ball->GetReachableCount() - 1;
    ZrMotionRecord reachable, simulated;
    ball->GetMotionRecordAt(ball->GetReachableCount() - 1, reachable);
    ball->GetTrajectoryRecordAt(ball->GetTrajectoryCount() - 1, simulated);
    return index >= limit && std::fabs(reachable.m_fTime - simulated.m_fTime) < ZrMath::EPSILON &&
           IsZero(simulated.m_kLinearVelocity);
}

bool ZrPlayerAiComponent::IsContactPlanStillValid(const ZrBallContactPlan& plan) const
{
    if (!plan.HasAction())
        return false;
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball || ball->GetReachableCount() == 0)
        return plan.m_uTrajectoryIndex == 0;
    ZrMotionRecord record;
    const bool found = ball->GetMotionRecordAt(plan.m_uTrajectoryIndex, record) ||
                       ball->GetTrajectoryRecordAt(plan.m_uTrajectoryIndex, record);
    if (found && std::fabs(record.m_fTime - plan.m_fContactTime) < ZrMath::EPSILON)
        return true;
    return ball->GetTrajectoryCount() > 0 && plan.m_uTrajectoryIndex == ball->GetTrajectoryCount() - 1;
}
