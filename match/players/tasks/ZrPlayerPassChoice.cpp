// ZrPlayerTasksComponent: the pass choice: the kick point, the cross-pitch test, the choice between a low and a
// lofted pass to the feet or to a point, after control or first time, and the thirteen pass requests.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>

namespace
{
constexpr f32 KICK_POINT_DISTANCE = 3.0f;
// Beyond it a pass is long (unless its kind is 7) and always lofted.
constexpr f32 LONG_PASS_DISTANCE = 32.0f;
constexpr f32 LOFTED_LONG_KIND_DISTANCE = 25.0f;
constexpr f32 LOFTED_SHORT_DISTANCE = 18.0f;
constexpr u32 KIND_SHORT_ALWAYS = 7;
constexpr u32 KIND_LONG_ALWAYS = 12;
constexpr f32 BACK_HEEL_ANGLE = 2.0943952f;
constexpr f32 BACK_HEEL_DISTANCE = 5.0f;
constexpr f32 PI_8 = 0.39269908f;
constexpr f32 PI_4 = 0.78539816f;
constexpr f32 PI_3 = 1.0471976f;
// The speed index of the quick-pass follow-up.
constexpr i32 QUICK_PASS_SPEED = 2;
// The point of a pass to the feet is the receiver's own.
const ZrVec3 NO_POINT(0.0f, 0.0f, 0.0f);

// 3 m from the point towards the target, on the ground.
ZrVec3 Toward(const ZrVec3& from, const ZrVec3& to, f32 distance)
{
    ZrVec3 d(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    if (length <= 0.0f)
        return ZrVec3(from.m_fX, from.m_fY, 0.0f);
    return ZrVec3(from.m_fX + d.m_fX / length * distance, from.m_fY + d.m_fY / length * distance, 0.0f);
}
} // namespace

void ZrPlayerTasksComponent::ExpectPass(ZrPlayerEntity* passer, const ZrVec3& point, bool toPoint)
{
    m_pLastPasser = passer;
    // The side remembers its latest passer for the pass ratings.
    if (m_pTeam)
        m_pTeam->SetLastPasser(passer);
    m_vIncomingPassPoint = point;
    m_bIncomingPassToPoint = toPoint;
}

ZrVec3 ZrPlayerTasksComponent::KickDirectionPoint() const
{
    if (!m_pPlayer)
        return m_vTargetPosition;
    const ZrVec3 q = !m_bTargetIsPosition && m_pTargetPlayer ? m_pTargetPlayer->GetTranslation() : m_vTargetPosition;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    if (ZrTeamComponent::IsHoldingBall(m_pPlayer))
        return Toward(at, q, KICK_POINT_DISTANCE);
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrVec3 r = ball ? ball->GetTranslation() : at;
    if (ai && ai->GetContactPlan().m_vContactPoint.IsSet())
        r = ai->GetContactPlan().m_vContactPoint;
    if (ZrPitchUtility::SquaredDistanceXY(at, q) > 1.1f * ZrPitchUtility::SquaredDistanceXY(at, r))
        return Toward(r, q, KICK_POINT_DISTANCE);
    return m_vTargetPosition;
}

bool ZrPlayerTasksComponent::IsCrossPitchPass() const
{
    if (!m_pPlayer)
        return false;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const auto across = [&at](const ZrVec3& q) {
        return 0.5f * std::fabs(q.m_fY - at.m_fY) > std::fabs(q.m_fX - at.m_fX);
    };
    constexpr u32 DEFENDER = 1;
    if (m_pPlayer->GetLine() == DEFENDER) {
        const ZrVec3 q = m_pTargetPlayer ? m_pTargetPlayer->GetTranslation() : m_vTargetPosition;
        if (across(q))
            return true;
    }
    return m_pTargetPlayer && m_pTargetPlayer->GetLine() == DEFENDER && across(m_pTargetPlayer->GetTranslation());
}

bool ZrPlayerTasksComponent::ChoosePass(bool ordered)
{
    using namespace ZrMatchPlayerStates;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)))
        return false;
    const bool toPoint = m_bTargetIsPosition;
    if (!toPoint && !m_pTargetPlayer)
        return false;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrVec3 closest;
    const bool near = ball && ball->GetClosestReachablePosition(at, closest) &&
                      ZrPitchUtility::SquaredDistanceXY(at, closest) < 1.0f;
    const ZrBallContactPlan& plan = ai->GetContactPlan();
    const f32 t = plan.m_fContactTime >= 0.0f ? plan.m_fContactTime : m_fTime + 1.0f;
    ZrVec3 k = m_bPassOrdered ? m_vTargetPosition : KickDirectionPoint();
    const bool holds = ZrTeamComponent::IsHoldingBall(m_pPlayer);
    // The target itself: the point, or the receiver where he stands.
    const ZrVec3 target = toPoint || !m_pTargetPlayer ? m_vTargetPosition : m_pTargetPlayer->GetTranslation();

    // A back-heel to a close target behind him.
    if (holds && std::fabs(GetPlaneAngleToPoint(*m_pPlayer, target)) > BACK_HEEL_ANGLE &&
        ZrPitchUtility::DistanceXY(at, target) < BACK_HEEL_DISTANCE)
        return toPoint ? PassLowToPoint(k, ordered) : PassLowToPlayer(ordered);

    f32 d = 0.0f;
    bool marked = false;
    const ZrPlayerTasksComponent* receiver = m_pTargetPlayer ? m_pTargetPlayer->GetTasksComponent() : nullptr;
    if (toPoint && receiver && receiver->IsFacingPoint(m_vTargetPosition, PI_3)) {
        d = ZrPitchUtility::DistanceXY(at, m_pTargetPlayer->GetTranslation());
        marked = IsOpponentNearPoint(m_pTargetPlayer->GetTranslation(), 0.3f * d);
    } else if (toPoint) {
        d = ZrPitchUtility::DistanceXY(at, m_vTargetPosition);
        marked = IsOpponentNearPoint(m_vTargetPosition, 0.3f * d);
    } else {
        d = ZrPitchUtility::DistanceXY(at, m_pTargetPlayer->GetTranslation());
        marked = IsOpponentNearPoint(m_pTargetPlayer->GetTranslation(), 0.3f * d);
    }
    const bool cross = IsCrossPitchPass();
    const bool longKind =
        (d > LONG_PASS_DISTANCE && m_uPassKind != KIND_SHORT_ALWAYS) || m_uPassKind == KIND_LONG_ALWAYS;

    if (holds) {
        const f32 goalX = m_pTeam ? m_pTeam->GetAttackedGoal().m_fX : 0.0f;
        const bool backward = std::fabs(target.m_fX - goalX) > std::fabs(at.m_fX - goalX);
        if (ai->GetCurrentAction() == ZrLabel8("SPRINT") && !m_bPassOrdered &&
            !IsFacingPoint(target, d > 10.0f ? PI_4 : PI_8))
            return false;
        if (d > LONG_PASS_DISTANCE)
            k = target;
        if (!cross && longKind) {
            if (!IsOpponentClosingIn(1.0f) && m_iSpeedIndex <= 1)
                k = target;
            const bool lofted =
                (m_uPassKind == KIND_LONG_ALWAYS && d > LOFTED_LONG_KIND_DISTANCE) || marked || d >= LONG_PASS_DISTANCE;
            if (lofted)
                return toPoint ? PassLoftedToPoint(k, ordered) : PassLoftedToPlayer(ordered);
            return toPoint ? PassLowToPoint(k, ordered) : PassLowToPlayerAnyway(ordered);
        }
        // A short pass: always low to the kick point on a training pitch.
        if (IsOnTrainingPitch())
            return PassLowToPoint(k, ordered);
        const ZrVec3 receiving = toPoint ? m_vTargetPosition : m_pTargetPlayer->GetTranslation();
        const bool blocked = (m_pTeam && m_pTeam->IsPassLaneBlocked(m_pPlayer, receiving, 0.5f, d)) ||
                             (receiver && receiver->IsOpponentClosingIn(1.0f));
        if (blocked && d >= LOFTED_SHORT_DISTANCE && !backward)
            return toPoint ? PassLoftedToPoint(k, ordered) : PassLoftedToPlayer(ordered);
        return toPoint ? PassLowToPoint(k, ordered) : PassLowToPlayerAnyway(ordered);
    }

    // A first-time pass of a ball still coming.
    if (t > m_fTime + 0.3f && d < LONG_PASS_DISTANCE)
        k = target;
    marked = IsOpponentNearPoint(target, 0.2f * d);
    d = ZrPitchUtility::DistanceXY(at, target);
    const bool longNow =
        (d > LONG_PASS_DISTANCE && m_uPassKind != KIND_SHORT_ALWAYS) || m_uPassKind == KIND_LONG_ALWAYS;
    const bool lofted = !cross && longNow && (marked || d >= LONG_PASS_DISTANCE);
    const bool controlled = IsInFsmState(Task(TASK_RUN_TO_THE_BALL)) ||
                            IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)) || !near ||
                            (ball && ball->GetOwnerPlayer()) || m_bPassOrdered;
    if (toPoint) {
        if (controlled)
            return lofted ? PassLoftedToPointQuickState(k, ordered) : PassLowToPointQuickState(k, ordered);
        return lofted ? PassFirstTimeLoftedToPoint(k, ordered) : PassFirstTimeLowToPoint(k, ordered);
    }
    if (controlled)
        return lofted ? PassLoftedToPlayerQuickState(ordered) : PassLowToPlayerQuickState(ordered);
    return lofted ? PassFirstTimeLoftedToPlayer(ordered) : PassFirstTimeLowToPlayer(ordered);
}

bool ZrPlayerTasksComponent::RequestPass(const char* name, bool guarded, bool firstTime, bool lofted, bool toPlayer,
                                         const ZrVec3& point, bool quickState, bool ordered)
{
    using namespace ZrMatchPlayerStates;
    if (guarded && m_bAttackGoalOrder)
        return false;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || (toPlayer && !m_pTargetPlayer))
        return false;
    // A first-time kick waits for the ball at its meeting point; a controlled one runs on at the speed index. The
    // kind (0 low, 1 lofted) comes back in the touch report.
    const u32 speed = firstTime ? 13u : u32(m_iSpeedIndex < 0 ? 0 : m_iSpeedIndex);
    const ZrVec3 aim = toPlayer ? m_pTargetPlayer->GetTranslation() : point;
    if (!ai->RequestKick(firstTime, toPlayer ? m_pTargetPlayer : nullptr, aim, speed, lofted ? 1u : 0u))
        return false;
    m_pLastPassRequest = name;
    m_vLastPassRequestPoint = aim;
    // This pass's strike is still to come.
    m_bBallStruck = false;
    m_bLoftedPass = lofted;
    if (m_pTargetPlayer && m_pTargetPlayer != m_pPlayer) {
        if (ZrPlayerTasksComponent* receiver = m_pTargetPlayer->GetTasksComponent()) {
            receiver->ExpectPass(m_pPlayer, toPlayer ? m_pTargetPlayer->GetTranslation() : point, !toPlayer);
            // He waits for it at his own place, or moves to receive it at the pass's point.
            receiver->WaitForPass(toPlayer ? m_pTargetPlayer->GetTranslation() : m_vTargetPosition, !toPlayer);
        }
    }
    if (quickState) {
        m_bBallStruck = false;
        m_iSpeedIndex = QUICK_PASS_SPEED;
        ChangeTask(Task(TASK_QUICK_PASS_THE_BALL), ordered);
        return true;
    }
    ChangeTask(Task(TASK_PASS_THE_BALL), ordered);
    return true;
}

bool ZrPlayerTasksComponent::PassLowToPlayer(bool ordered)
{
    return RequestPass("PassLowToPlayer", true, false, false, true, NO_POINT, false, ordered);
}
bool ZrPlayerTasksComponent::PassLowToPlayerQuickState(bool ordered)
{
    return RequestPass("PassLowToPlayerQuickState", true, false, false, true, NO_POINT, true, ordered);
}
bool ZrPlayerTasksComponent::PassLowToPlayerAnyway(bool ordered)
{
    return RequestPass("PassLowToPlayerAnyway", false, false, false, true, NO_POINT, false, ordered);
}
bool ZrPlayerTasksComponent::PassLoftedToPlayer(bool ordered)
{
    return RequestPass("PassLoftedToPlayer", false, false, true, true, NO_POINT, false, ordered);
}
bool ZrPlayerTasksComponent::PassLoftedToPlayerQuickState(bool ordered)
{
    return RequestPass("PassLoftedToPlayerQuickState", true, false, true, true, NO_POINT, true, ordered);
}
bool ZrPlayerTasksComponent::PassFirstTimeLowToPlayer(bool ordered)
{
    return RequestPass("PassFirstTimeLowToPlayer", true, true, false, true, NO_POINT, true, ordered);
}
bool ZrPlayerTasksComponent::PassFirstTimeLoftedToPlayer(bool ordered)
{
    return RequestPass("PassFirstTimeLoftedToPlayer", true, true, true, true, NO_POINT, true, ordered);
}
bool ZrPlayerTasksComponent::PassLowToPoint(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassLowToPoint", false, false, false, false, point, false, ordered);
}
bool ZrPlayerTasksComponent::PassLowToPointQuickState(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassLowToPointQuickState", true, false, false, false, point, true, ordered);
}
bool ZrPlayerTasksComponent::PassLoftedToPoint(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassLoftedToPoint", false, false, true, false, point, false, ordered);
}
bool ZrPlayerTasksComponent::PassLoftedToPointQuickState(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassLoftedToPointQuickState", true, false, true, false, point, true, ordered);
}
bool ZrPlayerTasksComponent::PassFirstTimeLowToPoint(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassFirstTimeLowToPoint", true, true, false, false, point, true, ordered);
}
bool ZrPlayerTasksComponent::PassFirstTimeLoftedToPoint(const ZrVec3& point, bool ordered)
{
    return RequestPass("PassFirstTimeLoftedToPoint", true, true, true, false, point, true, ordered);
}
