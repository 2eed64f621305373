// ZrPlayerAiComponent's saves: the save animation choice (the entries that reach the ball's height on its side,
// ranked by whether the keeper gets there in time and reaches high enough, their standing point and basis, and the
// penalty box that a catch must stand and end in) and the save planner over the ball's records.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "world/ZrEntityTurning.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchPositioning.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The player attribute the tasks read as goalkeeping.
constexpr u32 GOALKEEPING_ATTRIBUTE = 10;
ZrVec3 SaveCross(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}
} // namespace

bool ZrPlayerAiComponent::ChooseSaveAnimation(const std::vector<const ZrIds::BallAnimation*>& entries,
                                              const ZrVec3& savePoint, f32 time, bool boxCheck,
                                              const ZrVec3& approach, ZrBallContactPlan& plan) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner || (approach.m_fX == 0.0f && approach.m_fY == 0.0f && approach.m_fZ == 0.0f))
        return false;
    const ZrVec3 up(0.0f, 0.0f, 1.0f);
    const f32 height = savePoint.m_fZ > 0.0f ? savePoint.m_fZ : 0.0f;
    const ZrVec3 keeper = owner->GetTranslation();
    const ZrVec3 side = SaveCross(up, ZrVec3(-approach.m_fX, -approach.m_fY, -approach.m_fZ));
    const ZrVec3 toBall(savePoint.m_fX - keeper.m_fX, savePoint.m_fY - keeper.m_fY, 0.0f);
    const bool leftSide = side.m_fX * toBall.m_fX + side.m_fY * toBall.m_fY > 0.0f;
    ZrVec3 r = toBall;
    const f32 distance = r.Unitize();
    const ZrPersonAnimationComponent* animation = GetAnimation();
    f32 runSpeed = 0.0f;
    if (animation) {
        runSpeed = animation->GetActionStateSpeed(ZrMatchPlayerNames::g_kLabelRunning, true);
    } else if (const ZrIds* ids = ZrIds::Instance()) {
        const ZrIds::ActionStateInfo* info = ids->FindActionState(ZrMatchPlayerNames::g_kLabelRunning);
        runSpeed = info ? info->m_fSpeedValueWithBall : 0.0f;
    }
    std::vector<const ZrIds::BallAnimation*> candidates;
    for (const ZrIds::BallAnimation* entry : entries) {
        if (!(entry->m_fBallPinZMin <= height))
            continue;
        if (entry->m_bAbsoluteValue || (leftSide ? entry->m_fBallPinY > 0.0f : !(entry->m_fBallPinY > 0.0f)))
            candidates.push_back(entry);
    }
    if (candidates.empty()) {
        ZR_LOG_ERROR("%s", "Empty list in the save animations!\n");
        plan.m_bReachable = false;
        return false;
    }
    const ZrIds::BallAnimation* best = nullptr;
    u32 bestCategory = 0;
    ZrVec3 bestForward(0.0f, 0.0f, 0.0f), bestSide(0.0f, 0.0f, 0.0f), bestStand(0.0f, 0.0f, 0.0f);
    for (const ZrIds::BallAnimation* entry : candidates) {
        const f32 pinX = entry->m_fBallPinX, pinY = entry->m_fBallPinY;
        const bool absolute = entry->m_bAbsoluteValue;
        const bool frontal = absolute || std::fabs(pinY) < pinX + g_fPlayerValidDistanceToTakeBall;
        const bool centred = std::fabs(pinY) < ZrMath::EPSILON;
        const f32 left = time - entry->m_fTimeToTouchBall;
        const f32 budget = left > 0.0f ? left * runSpeed : 0.0f;
        ZrVec3 f;
        if (absolute || frontal)
            f = centred ? r : ZrVec3(-approach.m_fX, -approach.m_fY, 0.0f);
        else
            f = leftSide ? SaveCross(r, up) : SaveCross(up, r);
        const ZrVec3 s = SaveCross(up, f);
        const ZrVec3 stand(savePoint.m_fX - f.m_fX * pinX - s.m_fX * pinY,
                           savePoint.m_fY - f.m_fY * pinX - s.m_fY * pinY, 0.0f);
        f32 dist = 0.0f;
        const ZrVec3 front(savePoint.m_fX - f.m_fX * pinX - keeper.m_fX, savePoint.m_fY - f.m_fY * pinX - keeper.m_fY,
                           -keeper.m_fZ);
        const bool within = front.m_fX * front.m_fX + front.m_fY * front.m_fY + front.m_fZ * front.m_fZ <
                            pinY * pinY;
        if (!((absolute || frontal) && within)) {
            const f32 dx = stand.m_fX - keeper.m_fX, dy = stand.m_fY - keeper.m_fY, dz = -keeper.m_fZ;
            dist = dx * dx + dy * dy + dz * dz;
        }
        const bool high = entry->m_fBallPinZMax > height;
        u32 category = 0;
        if (dist > budget * budget || !(left > 0.0f))
            category = high ? 1u : 3u;
        else
            category = high ? 0u : 2u;
        bool replace = false;
        if (!best) {
            replace = true;
        } else if (category == 0) {
            replace = bestCategory != 0 || std::fabs(pinY) < std::fabs(best->m_fBallPinY);
        } else if (bestCategory == 0) {
            replace = false;
        } else if (category == 1 && bestCategory == 1) {
            replace = std::fabs(pinY) > std::fabs(best->m_fBallPinY);
        } else if (category == 2 && bestCategory == 2) {
            replace = entry->m_fBallPinZMax > best->m_fBallPinZMax;
        } else {
            replace = !absolute &&
                      std::fabs(pinY) * entry->m_fBallPinZMax > std::fabs(best->m_fBallPinY) * best->m_fBallPinZMax;
        }
        if (replace) {
            best = entry;
            bestCategory = category;
            bestForward = f;
            bestSide = s;
            bestStand = stand;
        }
    }
    plan.m_uGroupLabel = best->m_kGroup;
    plan.m_fTouchLeadTime = best->m_fTimeToTouchBall;
    const bool centred = std::fabs(best->m_fBallPinY) < ZrMath::EPSILON;
    const f32 reach = centred ? std::fabs(best->m_fBallPinX) : (best->m_bAbsoluteValue ? 0.0f : std::fabs(best->m_fBallPinY));
    plan.m_uSpeedLabel = distance - reach > 0.0f ? ZrMatchPlayerNames::g_kLabelRunning
                                                 : ZrMatchPlayerNames::g_kLabelStanding;
    plan.m_kOrientation = ZrMat3(bestForward.m_fX, bestSide.m_fX, 0.0f, bestForward.m_fY, bestSide.m_fY, 0.0f, 0.0f,
                                 0.0f, 1.0f);
    plan.m_vStandPoint = bestStand;
    plan.m_eFacingMode = ZrBallContactPlan::FACE_ORIENTATION;
    plan.m_bReachable = true;
    bool boxes = true;
    if (boxCheck) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        // Where the ball ends up after the catch: along the forward axis, or sideways towards its side.
        const f32 after = best->m_fDistanceAfterBallControl;
        ZrVec3 along = (best->m_bAbsoluteValue || centred) ? bestForward : bestSide;
        if (!(best->m_bAbsoluteValue || centred) && !leftSide)
            along = ZrVec3(-along.m_fX, -along.m_fY, 0.0f);
        const ZrVec3 end(savePoint.m_fX + along.m_fX * after, savePoint.m_fY + along.m_fY * after, savePoint.m_fZ);
        boxes = pitches && pitches->IsInsideAnyBox(m_kPitchType, bestStand, 0.05f, false) &&
                pitches->IsInsideAnyBox(m_kPitchType, end, 0.0f, false);
    }
    return bestCategory == 0 && boxes;
}

namespace
{
// The horizontal direction from a to b, unit length unless zero.
ZrVec3 SaveFlatDirection(const ZrVec3& a, const ZrVec3& b)
{
    ZrVec3 d(b.m_fX - a.m_fX, b.m_fY - a.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    if (length > 0.0f) {
        d.m_fX /= length;
        d.m_fY /= length;
    }
    return d;
}

f32 SaveFlatDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX, y = a.m_fY - b.m_fY;
    return std::sqrt(x * x + y * y);
}
} // namespace

bool ZrPlayerAiComponent::PlanSave(const ZrVec3& savePoint, bool normal, ZrLabel8 label, bool forceResult,
                                   ZrBallContactPlan& out) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    const ZrIds* ids = ZrIds::Instance();
    if (!owner || !ball || !ids)
        return false;
    ZrVec3 forward = owner->GetForward();
    forward.m_fZ = 0.0f;
    forward.Unitize();
    const ZrVec3 me = owner->GetTranslation();
    const f32 ahead = g_fGoalkeeperForwardDistanceFromFeetPosition;
    const ZrVec3 front(me.m_fX + forward.m_fX * ahead, me.m_fY + forward.m_fY * ahead, me.m_fZ);
    const f32 now = ball->GetClock();
    const ZrPersonAnimationComponent* animation = GetAnimation();
    const auto speedOf = [&](ZrLabel8 speed) {
        if (animation)
            return animation->GetActionStateSpeed(speed, true);
        const ZrIds::ActionStateInfo* info = ids->FindActionState(speed);
        return info ? info->m_fSpeedValueWithBall : 0.0f;
    };

    // The smother: at the ball, the first entry on its side whose height range holds it.
    if (!normal || ball->GetReachableCount() == 0) {
        const std::vector<ZrIds::BallAnimation>* smothers = ids->FindBallInteractionAnimations(
            ZrMatchPlayerNames::g_kLabelSmothercatchsave, ZrMatchPlayerNames::g_kLabelStanding);
        const ZrVec3 position = ball->GetTranslation();
        const ZrVec3 left(-forward.m_fY, forward.m_fX, 0.0f);
        const bool right = left.m_fX * (position.m_fX - front.m_fX) + left.m_fY * (position.m_fY - front.m_fY) < 0.0f;
        const ZrIds::BallAnimation* chosen = nullptr;
        for (u32 i = 0; smothers && i < smothers->size() && !chosen; ++i) {
            const ZrIds::BallAnimation& entry = (*smothers)[i];
            const bool side = entry.m_bAbsoluteValue || (right ? entry.m_fBallPinY < 0.0f : !(entry.m_fBallPinY < 0.0f));
            if (side && entry.m_fBallPinZMin < position.m_fZ && position.m_fZ < entry.m_fBallPinZMax)
                chosen = &entry;
        }
        if (!chosen) {
            out.Reset();
            return false;
        }
        ZrBallContactPlan plan;
        plan.m_vContactPoint = position;
        plan.m_uTrajectoryIndex = 0;
        plan.m_uActionLabel = ZrMatchPlayerNames::g_kLabelSmothercatchsave;
        plan.m_uSpeedLabel = ZrMatchPlayerNames::g_kLabelRunning;
        plan.m_eFacingMode = ZrBallContactPlan::FACE_CONTACT_POINT;
        plan.m_bReachable = true;
        plan.m_uGroupLabel = chosen->m_kGroup;
        plan.m_fTouchLeadTime = chosen->m_fTimeToTouchBall;
        const ZrVec3 r = SaveFlatDirection(front, position);
        const f32 length = SaveFlatDistance(front, position);
        plan.m_vStandPoint = ZrVec3(position.m_fX - r.m_fX * chosen->m_fBallPinX,
                                    position.m_fY - r.m_fY * chosen->m_fBallPinX, 0.0f);
        f32 travel = length - chosen->m_fBallPinX;
        if (travel < g_fPlayerValidDistanceToTakeBall)
            travel = 0.0f;
        const f32 run = speedOf(ZrMatchPlayerNames::g_kLabelRunning);
        plan.m_fContactTime = now + plan.m_fTouchLeadTime + (travel > 0.0f && run > 0.0f ? travel / run : 0.0f);
        out = plan;
        return true;
    }

    const std::vector<ZrIds::BallAnimation>* list =
        ids->FindBallInteractionAnimations(label, ZrMatchPlayerNames::g_kLabelStanding);
    if (!list || list->empty())
        return false;
    std::vector<const ZrIds::BallAnimation*> entries;
    for (const ZrIds::BallAnimation& entry : *list)
        entries.push_back(&entry);
    const bool punch =
        label == ZrMatchPlayerNames::g_kLabelPunchsave || label == ZrMatchPlayerNames::g_kLabelCrossballpunchsave;
    const bool boxCheck = !punch;
    const auto start = [&](const ZrVec3& contact, f32 time, u32 index) {
        ZrBallContactPlan plan;
        plan.m_vContactPoint = contact;
        plan.m_fContactTime = time;
        plan.m_uTrajectoryIndex = index;
        plan.m_uActionLabel = label;
        plan.m_uSpeedLabel = ZrMatchPlayerNames::g_kLabelStanding;
        plan.m_eFacingMode = ZrBallContactPlan::FACE_CONTACT_POINT;
        plan.m_bReachable = true;
        plan.m_uGroupLabel = ZrMatchPlayerNames::g_kLabelNone;
        plan.m_fTouchLeadTime = 0.0f;
        plan.m_vStandPoint = ZrVec3(contact.m_fX, contact.m_fY, 0.0f);
        return plan;
    };

    // A given save point: met now, facing back along the keeper's forward.
    if (!(savePoint.m_fX == FLT_MAX && savePoint.m_fY == FLT_MAX && savePoint.m_fZ == FLT_MAX)) {
        ZrBallContactPlan plan = start(savePoint, now, 0);
        const bool chosen = ChooseSaveAnimation(entries, savePoint, 0.0f, boxCheck,
                                                ZrVec3(-forward.m_fX, -forward.m_fY, -forward.m_fZ), plan);
        out = plan;
        return forceResult || chosen;
    }

    ZrMotionRecord current;
    u32 currentIndex = 0;
    if (!ball->FindReachableRecordAtTime(now, current, currentIndex))
        return false;
    const u32 count = ball->GetReachableCount();
    const u32 limit = ball->GetFirstBounceIndex();
    const u32 last = limit != 0 && currentIndex <= limit && limit < count ? limit : count - 1;
    ZrMotionRecord end;
    ball->GetMotionRecordAt(last, end);
    const ZrVec3 position = ball->GetTranslation();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();

    // The sweep: the first future record inside a box that a save animation takes.
    const auto sweep = [&](ZrBallContactPlan& result) {
        const ZrVec3 travel = SaveFlatDirection(current.m_kPosition, end.m_kPosition);
        for (u32 i = currentIndex; i <= last; ++i) {
            ZrMotionRecord at;
            if (!ball->GetMotionRecordAt(i, at) || !(at.m_fTime > now))
                continue;
            if (!pitches || !pitches->IsInsideAnyBox(m_kPitchType, at.m_kPosition, 0.0f, false))
                continue;
            ZrBallContactPlan plan = start(at.m_kPosition, at.m_fTime, i);
            if (ChooseSaveAnimation(entries, at.m_kPosition, at.m_fTime - now, boxCheck, travel, plan)) {
                result = plan;
                return true;
            }
        }
        if (!IsBallStopped())
            return false;
        // A ball come to rest is taken where it lies, however long the way there.
        ZrBallContactPlan plan = start(end.m_kPosition, end.m_fTime, last);
        ChooseSaveAnimation(entries, end.m_kPosition, end.m_fTime - now, boxCheck, travel, plan);
        if (!plan.m_uGroupLabel.IsEmpty() && plan.m_uGroupLabel != ZrMatchPlayerNames::g_kLabelNone) {
            const f32 distance = SaveFlatDistance(plan.m_vStandPoint, me);
            const f32 speed = speedOf(plan.m_uSpeedLabel);
            const f32 way = distance < g_fPlayerValidDistanceToTakeBall ? 0.0f
                                                                      : (speed > 0.0f ? distance / speed : FLT_MAX);
            plan.m_fContactTime = std::max(plan.m_fContactTime, now + plan.m_fTouchLeadTime + way);
            plan.m_bReachable = true;
            result = plan;
            return true;
        }
        return false;
    };
    const auto swept = [&]() {
        ZrBallContactPlan plan;
        const bool found = sweep(plan);
        if (found)
            out = plan;
        return found;
    };

    // The crossing: where the line from the ball to the end record passes nearest the keeper's front point.
    const ZrVec3 line(end.m_kPosition.m_fX - position.m_fX, end.m_kPosition.m_fY - position.m_fY, 0.0f);
    const f32 along2 = line.m_fX * line.m_fX + line.m_fY * line.m_fY;
    f32 t = along2 > 0.0f
                ? ((front.m_fX - position.m_fX) * line.m_fX + (front.m_fY - position.m_fY) * line.m_fY) / along2
                : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const ZrVec3 closest(position.m_fX + line.m_fX * t, position.m_fY + line.m_fY * t, 0.0f);
    u32 crossing = currentIndex;
    f32 nearest = FLT_MAX;
    for (u32 i = currentIndex; i <= last; ++i) {
        ZrMotionRecord at;
        if (!ball->GetMotionRecordAt(i, at))
            continue;
        const f32 d = SaveFlatDistance(at.m_kPosition, closest);
        if (d < nearest) {
            nearest = d;
            crossing = i;
        }
    }
    ZrMotionRecord met;
    ball->GetMotionRecordAt(crossing, met);
    const ZrVec3& v = met.m_kLinearVelocity;
    if (std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ) < g_fGoalieMinBallVelocityToConsiderItEasyToSave)
        return swept();
    ZrVec3 from = position;
    if (crossing == last) {
        ZrMotionRecord first;
        if (limit != 0 && limit < crossing && ball->GetMotionRecordAt(limit, first))
            from = first.m_kPosition;
        else if (ball->GetMotionRecordAt(0, first))
            from = first.m_kPosition;
    }
    const ZrVec3 approach = SaveFlatDirection(from, met.m_kPosition);
    ZrBallContactPlan plan = start(met.m_kPosition, met.m_fTime, crossing);
    bool found = ChooseSaveAnimation(entries, met.m_kPosition, met.m_fTime - now, boxCheck, approach, plan);
    if (!found) {
        ZrMotionRecord final;
        ball->GetMotionRecordAt(count - 1, final);
        const bool time = met.m_fTime - now - plan.m_fTouchLeadTime > g_fGoalkeeperReactionTimeToTestLastPointInTrajectory;
        if (time && final.m_fTime > met.m_fTime && pitches &&
            pitches->IsInsideAnySixYardBox(m_kPitchType, final.m_kPosition, 0.15f, true))
            return swept();
        if (boxCheck) {
            const u32 tries = g_uGoalkeeperMaxPointIterationToNotCatchBallInGoal;
            for (u32 back = 1; back < tries && crossing > back && !found; ++back) {
                ZrMotionRecord before;
                if (!ball->GetMotionRecordAt(crossing - back, before))
                    continue;
                ZrBallContactPlan earlier = start(before.m_kPosition, before.m_fTime, crossing - back);
                if (ChooseSaveAnimation(entries, before.m_kPosition, before.m_fTime - now, true, approach, earlier)) {
                    plan = earlier;
                    found = true;
                }
            }
        }
    }
    if (crossing == last && now > end.m_fTime)
        return false;
    out = plan;
    return forceResult || found;
}

bool ZrPlayerAiComponent::RunSave()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball) {
        OnStateFinished(false);
        return true;
    }
    const PersonStateData& data = GetStateData();
    SaveStep(ZrMatchPlayerNames::g_kLabelPunchsave, true, !ball->IsTrajectoryPending(), data.m_fParameter,
             data.m_kTargetPosition);
    return true;
}

bool ZrPlayerAiComponent::RunCrossSave()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball) {
        OnStateFinished(false);
        return true;
    }
    const PersonStateData& data = GetStateData();
    if (GetGameTime() + 0.5f * GetFrameTime() < data.m_fParameter) {
        if (m_kCurrentAction != ZrMatchPlayerNames::g_kLabelReady)
            PlayAction("READY");
        return true;
    }
    SaveStep(data.m_uFlag != 0 ? ZrMatchPlayerNames::g_kLabelCrossballcatchsave
                               : ZrMatchPlayerNames::g_kLabelCrossballpunchsave,
             false, !ball->IsTrajectoryPending(), data.m_fParameter, data.m_kTargetPosition);
    return true;
}

void ZrPlayerAiComponent::SaveStep(ZrLabel8 label, bool normal, bool trajectoryReady, f32 startTime,
                                   const ZrVec3& savePoint)
{
    using namespace ZrMatchPlayerStates;
    const f32 now = GetGameTime();
    const f32 half = 0.5f * GetFrameTime();
    const char* pose = normal ? "READYTOSAVE" : "READY";
    const auto hold = [&]() {
        if (m_kCurrentAction != ZrLabel8(pose))
            PlayAction(pose);
    };
    if (startTime > now + half) {
        hold();
        return;
    }
    // The planner's "normal" means no smother: a cross save plans along the flight as well.
    ZrBallContactPlan& plan = m_kContactPlan;
    if (trajectoryReady && plan.HasAction() && plan.m_bReachable && plan.m_uTrajectoryIndex != 0) {
        if (now >= GetNextPlanTime()) {
            SetNextPlanTime(FLT_MAX);
            if (plan.m_fContactTime - plan.m_fTouchLeadTime - now > g_fPlayerInterceptionPointComputationDelay) {
                ZrBallContactPlan again;
                if (PlanSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), true, plan.m_uActionLabel, false, again)) {
                    plan = again;
                    SetPlanRefresh(true);
                }
            }
        }
    } else if (trajectoryReady) {
        // A punch is first tried as the matching catch, kept while reachable in time and slow enough to hold.
        bool caught = false;
        const bool punchLabel = label == ZrMatchPlayerNames::g_kLabelPunchsave ||
                                label == ZrMatchPlayerNames::g_kLabelCrossballpunchsave;
        if (punchLabel && !(savePoint.m_fX == FLT_MAX && savePoint.m_fY == FLT_MAX && savePoint.m_fZ == FLT_MAX)) {
            // A given save point is punched.
        } else if (punchLabel) {
            const ZrLabel8 catchLabel = label == ZrMatchPlayerNames::g_kLabelPunchsave
                                            ? ZrMatchPlayerNames::g_kLabelCatchsave
                                            : ZrMatchPlayerNames::g_kLabelCrossballcatchsave;
            ZrBallContactPlan held;
            if (PlanSave(savePoint, true, catchLabel, false, held) && held.m_bReachable &&
                held.m_fContactTime - held.m_fTouchLeadTime - now > -half) {
                const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
                ZrMotionRecord record;
                f32 speed = 0.0f;
                if (ball && held.m_uTrajectoryIndex != 0 && ball->GetMotionRecordAt(held.m_uTrajectoryIndex, record))
                    speed = std::sqrt(record.m_kLinearVelocity.m_fX * record.m_kLinearVelocity.m_fX +
                                      record.m_kLinearVelocity.m_fY * record.m_kLinearVelocity.m_fY +
                                      record.m_kLinearVelocity.m_fZ * record.m_kLinearVelocity.m_fZ);
                const f32 limit = ZrMatchPositioning::GetMaxCatchSpeed(
                    ZrTeamComponent::GetPlayingAttribute(GetPlayerEntity(), GOALKEEPING_ATTRIBUTE));
                if (speed < limit) {
                    plan = held;
                    caught = true;
                }
            }
        }
        ZrBallContactPlan fresh;
        if (!caught && PlanSave(savePoint, true, label, true, fresh))
            plan = fresh;
        SetNextPlanTime(FLT_MAX);
    }
    if (!plan.HasAction() || !plan.m_bReachable) {
        SetPlanRefresh(!trajectoryReady);
        hold();
        return;
    }
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (plan.m_fContactTime - now <= half + plan.m_fTouchLeadTime) {
        FaceContact();
        ZrLabel8 animation, side;
        const ZrVec3 aim(FLT_MAX, FLT_MAX, FLT_MAX);
        if (!ChooseKickAnimation(ZrMatchPlayerNames::g_kLabelStanding, plan.m_uActionLabel, plan.m_uGroupLabel, false,
                                 plan.m_vContactPoint, aim, animation, side)) {
            plan.m_bReachable = false;
            return;
        }
        if (!PlayContactAnimation(animation, side)) {
            plan.m_bReachable = false;
            return;
        }
        if (owner && plan.m_eFacingMode != ZrBallContactPlan::FACE_ORIENTATION)
            plan.m_kOrientation = owner->GetRotation();
        if (plan.m_fContactTime - now - plan.m_fTouchLeadTime < -1.5f * GetFrameTime())
            plan.m_fContactTime = now + plan.m_fTouchLeadTime;
        const bool punch = plan.m_uActionLabel == ZrMatchPlayerNames::g_kLabelPunchsave ||
                           plan.m_uActionLabel == ZrMatchPlayerNames::g_kLabelCrossballpunchsave;
        EnterContactState(punch);
        return;
    }
    if (!owner)
        return;
    const ZrVec3 me = owner->GetTranslation();
    const f32 dx = plan.m_vStandPoint.m_fX - me.m_fX, dy = plan.m_vStandPoint.m_fY - me.m_fY;
    if (dx * dx + dy * dy < g_fPlayerValidDistanceToTakeBall * g_fPlayerValidDistanceToTakeBall) {
        hold();
        return;
    }
    const u32 speed = plan.m_uSpeedLabel == ZrMatchPlayerNames::g_kLabelRunning ? 2u : 1u;
    if (!MoveTowards(plan.m_vStandPoint, speed, true))
        SetGait(speed);
}

//-----------------------------------------------------------------------------
// The save requests, the ready-to-save pose and the smother
//-----------------------------------------------------------------------------

using namespace ZrMatchPlayerStates;

namespace
{
const ZrLabel8 kReadyToSave("READYTOSAVE");

// Entered directly: queued while busy, else entered with the queued state dropped.
bool EnterSaveState(ZrPlayerAiComponent& ai, ZrMatchPlayerStates::EAiState state,
                    const ZrPersonAiComponent::PersonStateData& data)
{
    const ZrFsmStateBase& wanted = ZrMatchPlayerStates::Ai(state);
    if (ai.IsCurrentStateLocked()) {
        ai.QueueState(wanted, data);
        return true;
    }
    ai.DropQueuedState();
    ai.EnterStateNow(wanted, data);
    return true;
}
} // namespace

bool ZrPlayerAiComponent::RequestReadyToSavePose(bool force)
{
    return RequestState(Ai(AI_GO_TO_READY_TO_SAVE_POSE), PersonStateData(), force);
}

bool ZrPlayerAiComponent::RequestSave(const ZrVec3& savePoint, f32 startTime)
{
    PersonStateData data;
    data.m_kTargetPosition = savePoint;
    data.m_fParameter = startTime;
    return EnterSaveState(*this, AI_DOING_A_SAVE, data);
}

bool ZrPlayerAiComponent::RequestCrossSave(bool catchIt, f32 startTime)
{
    PersonStateData data;
    data.m_uFlag = catchIt ? 1u : 0u;
    data.m_fParameter = startTime;
    return EnterSaveState(*this, AI_DOING_A_SAVE_FROM_A_CROSS_BALL, data);
}

bool ZrPlayerAiComponent::RequestSmotherSave()
{
    PersonStateData data;
    data.m_uFlag = 1;
    data.m_uSpeedIndex = 2;
    return EnterSaveState(*this, AI_DOING_A_SAVE_SMOTHERING, data);
}

bool ZrPlayerAiComponent::RunReadyToSavePose()
{
    if (HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (m_kCurrentAction == kReadyToSave || m_bTurnRunning) {
        if (m_pBall)
            TurnEntityTowards(this, m_pBall->GetTranslation(), ScaleByFrameTime(g_fMaxMovementRotationLimit));
        return true;
    }
    PlayAction("READYTOSAVE");
    return true;
}

void ZrPlayerAiComponent::SmotherRun()
{
    const ZrVec3& contact = m_kContactPlan.m_vContactPoint;
    const ZrVec3 me = GetOwnerPosition();
    const f32 dx = contact.m_fX - me.m_fX, dy = contact.m_fY - me.m_fY;
    const f32 limit = g_bPlayerUseRotationAnimations ? ScaleByFrameTime(g_fMaxMovementRotationLimit) : 3.14159265f;
    if (dx * dx + dy * dy < g_fSlowRunDistanceOffsetMale * g_fSlowRunDistanceOffsetMale) {
        if (m_kCurrentAction != kReadyToSave)
            PlayAction("READYTOSAVE");
    } else if (m_uAnimationSpeed != 3) {
        PlayAction("SPRINT", 3);
    }
    TurnEntityTowards(this, contact, limit);
}

bool ZrPlayerAiComponent::RunSmother()
{
    ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball) {
        OnStateFinished(false);
        return true;
    }
    const ZrPlayerEntity* attacker = ball->GetOwnerPlayer();
    if (!attacker)
        return true;
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3 f = attacker->GetForward();
    f32 gait = 0.4f;
    if (const ZrPlayerTasksComponent* tasks = attacker->GetTasksComponent())
        tasks->GetGaitFactor(gait);
    ZrVec3 ahead(b.m_fX + f.m_fX * 0.33f * gait, b.m_fY + f.m_fY * 0.33f * gait, b.m_fZ);
    const ZrVec3 me = GetOwnerPosition();
    ZrVec3 towards(me.m_fX - ahead.m_fX, me.m_fY - ahead.m_fY, me.m_fZ - ahead.m_fZ);
    if (towards.Unitize() > 0.0f)
        ahead = ZrVec3(ahead.m_fX + towards.m_fX * 0.33f, ahead.m_fY + towards.m_fY * 0.33f,
                       ahead.m_fZ + towards.m_fZ * 0.33f);
    m_kContactPlan.m_vContactPoint = ahead;
    m_kContactPlan.m_uTrajectoryIndex = 0;
    m_kContactPlan.m_fContactTime = 0.0f;
    m_kContactPlan.m_bReachable = true;
    SetPlanRefresh(true);
    SmotherRun();
    if (!m_kContactPlan.m_bReachable)
        return true;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const bool inBox = pitches && pitches->IsInsideAnyBox(m_kPitchType, me, g_fGoalieIsInBoxIncreasingValue, false);
    const f32 frame = GetFrameTime();
    const ZrPersonAnimationComponent* animation = GetAnimation();
    if (!inBox) {
        const char* name = GetSpeedLabel(m_uAnimationSpeed);
        const ZrLabel8 label(name ? name : "standing");
        f32 speed = 0.0f;
        if (animation) {
            speed = animation->GetActionStateSpeed(label, false);
        } else if (const ZrIds* ids = ZrIds::Instance()) {
            const ZrIds::ActionStateInfo* info = ids->FindActionState(label);
            speed = info ? info->m_fSpeedValue : 0.0f;
        }
        const f32 reach = speed * g_fMatchTacklingTimetotouchballTackle;
        const ZrVec3 advanced(b.m_fX + f.m_fX * reach, b.m_fY + f.m_fY * reach, b.m_fZ + f.m_fZ * reach);
        if (advanced.m_fX != 0.0f || advanced.m_fY != 0.0f || advanced.m_fZ != 0.0f) {
            const f32 slide = GetSlideTackleDistance(ZrMatchPlayerNames::g_kLabelSprinting);
            const f32 ax = advanced.m_fX - me.m_fX, ay = advanced.m_fY - me.m_fY, az = advanced.m_fZ - me.m_fZ;
            if (ax * ax + ay * ay + az * az < slide * slide)
                RequestSlideTackle(advanced, 3);
            return true;
        }
    }
    f32 sprint = 0.0f;
    if (animation) {
        sprint = animation->GetActionStateSpeed(ZrMatchPlayerNames::g_kLabelSprinting, false);
    } else if (const ZrIds* ids = ZrIds::Instance()) {
        const ZrIds::ActionStateInfo* info = ids->FindActionState(ZrMatchPlayerNames::g_kLabelSprinting);
        sprint = info ? info->m_fSpeedValue : 0.0f;
    }
    const f32 cx = ahead.m_fX - me.m_fX, cy = ahead.m_fY - me.m_fY;
    const f32 needed2 = sprint > 0.0f ? (cx * cx + cy * cy) / (sprint * sprint) : FLT_MAX;
    const f32 window = 0.5f * frame + g_fGoalieSmotherSaveTimeLimit;
    if (!(window * window >= needed2))
        return true;
    const ZrVec3& previous = ball->GetPreviousPosition();
    const ZrVec3 step(b.m_fX - previous.m_fX, b.m_fY - previous.m_fY, b.m_fZ - previous.m_fZ);
    const f32 a = GetSignedAngleToPoint(
        ZrVec3(ahead.m_fX + step.m_fX, ahead.m_fY + step.m_fY, ahead.m_fZ + step.m_fZ));
    const ZrLabel8 variant(a > 0.0f ? "left" : "right");
    if (!PlayContactAnimation(ZrMatchPlayerNames::g_kLabelSmothercatchsave, variant)) {
        SetCurrentStateLocked(false);
        return true;
    }
    m_kContactPlan.m_uActionLabel = ZrMatchPlayerNames::g_kLabelSmothercatchsave;
    m_kContactPlan.m_fContactTime = GetGameTime() + g_fGoalieSmotherSaveTimeLimit + frame;
    EnterContactState(false);
    return true;
}
