// ZrPlayerAiComponent's planned ball contact and kick targets: the contact's copies and its step along the ball's
// flight, the kick states' target point or player, the armed tackle and kick contacts, the tackler's side of a
// finished challenge, and the training hooks the animations' script keys call.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
bool ContactPointIsSet(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}

const ZrVec3 kContactUnsetPoint(FLT_MAX, FLT_MAX, FLT_MAX);

bool ContactIsTargetKickState(const ZrFsmStateBase* state)
{
    return state == &Ai(AI_WAITING_THE_BALL_AND_PASSING_IT) || state == &Ai(AI_PASSING_THE_BALL) ||
           state == &Ai(AI_WAITING_THE_BALL_AND_DOING_A_SHOT) || state == &Ai(AI_DOING_A_SHOT);
}
} // namespace

ZrVec3& ZrPlayerAiComponent::GetRoundedPosition(ZrVec3& out) const
{
    out = ZrPlayerEntity::GetRoundedPosition(GetPlayerEntity());
    if (!GetPlayerEntity()) {
        const ZrVec3 p = GetOwnerPosition();
        const auto round = [](f32 v) { return f32(std::ceil(f64(v) / 0.01 - 0.5) * 0.01); };
        out = ZrVec3(round(p.m_fX), round(p.m_fY), round(p.m_fZ));
    }
    return out;
}

f32 ZrPlayerAiComponent::GetAngleToBall() const
{
    if (!m_pBall)
        return 0.0f;
    f32 angle = GetSignedAngleToPoint(m_pBall->GetTranslation());
    constexpr f32 PI = 3.14159265f;
    while (angle > PI)
        angle -= 2.0f * PI;
    while (angle < -PI)
        angle += 2.0f * PI;
    return angle;
}

bool ZrPlayerAiComponent::GetContactPoint(ZrVec3& point, f32& time) const
{
    if (!ContactPointIsSet(m_kContactPlan.m_vContactPoint))
        return false;
    point = m_kContactPlan.m_vContactPoint;
    time = m_kContactPlan.m_fContactTime;
    return true;
}

bool ZrPlayerAiComponent::GetBallContact(ZrBallContact& out) const
{
    if (!ContactPointIsSet(m_kContactPlan.m_vContactPoint))
        return false;
    out = m_kContactPlan;
    return true;
}

bool ZrPlayerAiComponent::AdvanceContactAlongTrajectory()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball)
        return false;
    const u32 n = ball->GetTrajectoryCount();
    const u32 i = m_kContactPlan.m_uTrajectoryIndex;
    if (n <= 3 || i == 0 || i > n - 2 || !IsContactPending())
        return false;
    if (IsContactAnimationRunning(false, false) || IsContactAnimationRunning(true, false))
        return false;
    ZrMotionRecord next;
    if (!ball->GetTrajectoryRecordAt(i + 2, next))
        return false;
    const ZrVec3 delta(next.m_kPosition.m_fX - m_kContactPlan.m_vContactPoint.m_fX,
                       next.m_kPosition.m_fY - m_kContactPlan.m_vContactPoint.m_fY,
                       next.m_kPosition.m_fZ - m_kContactPlan.m_vContactPoint.m_fZ);
    m_kContactPlan.m_vContactPoint = next.m_kPosition;
    m_kContactPlan.m_uTrajectoryIndex = i + 2;
    // Standing on the ball's target already he keeps it.
    const ZrVec3 me = GetOwnerPosition();
    ZrVec3& target = m_kContactPlan.m_vStandPoint;
    const f32 dx = target.m_fX - me.m_fX, dy = target.m_fY - me.m_fY, dz = target.m_fZ - me.m_fZ;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > g_fPlayerFootCatchBallLimit) {
        target = ZrVec3(target.m_fX + delta.m_fX, target.m_fY + delta.m_fY, 0.0f);
    }
    m_kContactPlan.m_fContactTime = next.m_fTime;
    m_fStateTimer = FLT_MAX;
    return true;
}

bool ZrPlayerAiComponent::SetReceiveTarget(const ZrVec3& point)
{
    const ZrFsmStateBase* state = GetCurrentFsmState();
    if (state != &Ai(AI_WAITING_THE_BALL) && state != &Ai(AI_GOING_TO_TAKE_THE_BALL) &&
        state != &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT))
        return false;
    GetStateData().m_kTargetPosition = point;
    m_fStateTimer = 0.0f;
    return true;
}

bool ZrPlayerAiComponent::SetTargetPoint(const ZrVec3& point)
{
    if (!ContactIsTargetKickState(GetCurrentFsmState()))
        return false;
    GetStateData().m_kTargetPosition = point;
    GetStateData().m_pTargetEntity = nullptr;
    return true;
}

bool ZrPlayerAiComponent::SetTargetPass(ZrEntity* player)
{
    if (!player) {
        ZR_LOG_ERROR("%s", "No valid target set in SetTargetPass!\n");
        return false;
    }
    if (!ContactIsTargetKickState(GetCurrentFsmState()))
        return false;
    GetStateData().m_kTargetPosition = kContactUnsetPoint;
    GetStateData().m_pTargetEntity = player;
    return true;
}

bool ZrPlayerAiComponent::GetTargetPoint(ZrVec3& out) const
{
    const ZrFsmStateBase* state = GetCurrentFsmState();
    if (!ContactIsTargetKickState(state) && state != &Ai(AI_HITTING_THE_BALL))
        return false;
    if (!ContactPointIsSet(GetStateData().m_kTargetPosition))
        return false;
    out = GetStateData().m_kTargetPosition;
    return true;
}

void ZrPlayerAiComponent::SetTackleContact(const ZrVec3& point, f32 time, u32 trajectoryIndex)
{
    m_kContactPlan.m_vContactPoint = point;
    m_kContactPlan.m_uTrajectoryIndex = trajectoryIndex;
    m_kContactPlan.m_fContactTime = time;
    m_kContactPlan.m_bReachable = true;
    m_bContactArmed = true;
    m_bContactDone = false;
}

void ZrPlayerAiComponent::SetKickContact(ZrLabel8 action, const ZrVec3& point, ZrLabel8 bodyPart, u32 sideWord,
                                         const ZrMat3& orientation)
{
    m_kContactPlan.m_uActionLabel = action;
    m_kContactPlan.m_uGroupLabel = bodyPart;
    m_kContactPlan.m_uSideWord = sideWord;
    m_kContactPlan.m_kOrientation = orientation;
    m_kContactPlan.m_vContactPoint = point;
    m_kContactPlan.m_vStandPoint = kContactUnsetPoint;
    m_kContactPlan.m_uTrajectoryIndex = 0;
    m_kContactPlan.m_bReachable = true;
    m_kContactPlan.m_fContactTime = -1.0f;
    m_kContactPlan.m_fTouchLeadTime = -1.0f;
    m_kContactPlan.m_eFacingMode = 0;
    m_bContactArmed = true;
    m_bContactDone = false;
}

void ZrPlayerAiComponent::ResolveTackleChallenge()
{
    ZrPlayerEntity* me = GetPlayerEntity();
    ZrPlayerTasksComponent* tasks = me ? me->GetTasksComponent() : nullptr;
    ZrMatchActivity* match = tasks ? tasks->GetMatchActivity() : nullptr;
    ZrEntity* target = GetStateData().m_pTargetEntity;
    const ZrPlayerEntity* carrier = target ? ZrPlayerEntity::DynamicCast(target) : nullptr;
    // Both were read unchecked: without a match or a player as target nothing is logged or nudged.
    if (!match || !carrier)
        return;
    ZrTackleDribblingComponent* duel = ZrTackleDribblingComponent::FindInActivity(match);
    if (!duel)
        return;
    const ZrVec3 point = duel->GetMeetingRecord().m_vPosition;
    tasks->ReportMatchAction(12, false);
    m_fTackleTimer = 0.0f;
    duel->NudgeBallByOutcome();
    const ZrVec3 c = carrier->GetTranslation();
    const f32 dx = point.m_fX - c.m_fX, dy = point.m_fY - c.m_fY, dz = point.m_fZ - c.m_fZ;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.9f)
        ZR_LOG_ERROR("%s", "Error: Tackle is too distant from the ball carrier\n");
}

void ZrPlayerAiComponent::TrainingTaskCallback()
{
    if (GetPlayerEntity() && GetPlayerEntity()->GetTrainingTasksComponent())
        ++m_uTrainingCallbacks;
}

void ZrPlayerAiComponent::RunAnimationOnTrainingObjectCallback()
{
    RunSpecialAnimationOnTrainingObjectCallback(ZrLabel8());
}

void ZrPlayerAiComponent::RunSpecialAnimationOnTrainingObjectCallback(const ZrLabel8& animation)
{
    if (!GetPlayerEntity() || !GetPlayerEntity()->GetTrainingTasksComponent())
        return;
    m_kTrainingObjectAnimation = animation.IsEmpty() ? ZrLabel8("generic_sequence") : animation;
    ++m_uTrainingCallbacks;
}
