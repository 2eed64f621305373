// ZrPlayerMoveToTarget: how an off-ball player goes to his target: whether he moves at all (a start/keep hysteresis),
// with which gait and in which style (forwards, sideways, backwards), when he has arrived, stops and faces the ball,
// and the two throttles that keep his execution layer from being re-targeted every tick.
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "world/ZrEntityTurning.h"

#include <algorithm>
#include <cmath>

using namespace ZrPlayerTargetFrames;

namespace
{
constexpr f32 HALF_TURN = 3.14159265f;
constexpr f32 DEG_30 = 0.5235988f;
constexpr f32 DEG_45 = 0.7853982f;
constexpr f32 DEG_60 = 1.0471976f;
constexpr f32 DEG_80 = 1.3962634f;
constexpr f32 DEG_10 = 0.17453292f;
constexpr f32 DEG_120 = 2.0943952f;
// Both throttles: the next move after an arrival and the next facing change.
constexpr f32 REPLAN_DELAY = 0.19f;

f32 Wrap(f32 angle)
{
    while (angle > HALF_TURN)
        angle -= 2.0f * HALF_TURN;
    while (angle < -HALF_TURN)
        angle += 2.0f * HALF_TURN;
    return angle;
}

// The sideways gaits to the left and to the right, hashed once.
const ZrLabel8 (&SideGaits(bool left))[3]
{
    static const ZrLabel8 s_akLeft[3] = {ZrLabel8("WALKSIDELEFT"), ZrLabel8("SLOWRUNSIDELEFT"), ZrLabel8("RUNSIDELEFT")};
    static const ZrLabel8 s_akRight[3] = {ZrLabel8("WALKSIDERIGHT"), ZrLabel8("SLOWRUNSIDERIGHT"),
                                          ZrLabel8("RUNSIDERIGHT")};
    return left ? s_akLeft : s_akRight;
}

bool IsSideGait(ZrLabel8 label, bool left)
{
    for (const ZrLabel8& gait : SideGaits(left))
        if (label == gait)
            return true;
    return false;
}

// The marked opponent, projected along his facing by his gait factor times k, is nearer the own goal than the player.
bool IsThreat(const TargetFrame& frame, const ZrPlayerEntity& player, f32 k)
{
    const ZrPlayerMarkingComponent* marking = player.GetMarkingComponent();
    const ZrPlayerEntity* opponent = marking ? marking->GetMarkedAttacker() : nullptr;
    if (!opponent || frame.m_uState != 4)
        return false;
    f32 factor = 0.4f;
    if (const ZrPlayerTasksComponent* tasks = opponent->GetTasksComponent())
        tasks->GetGaitFactor(factor);
    const ZrVec3 at = opponent->GetTranslation();
    const ZrVec3 forward = opponent->GetForward();
    const ZrVec3 ahead(at.m_fX + forward.m_fX * factor * k, at.m_fY + forward.m_fY * factor * k, 0.0f);
    const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
    return ZrPitchUtility::DistanceXY(ahead, goal) < ZrPitchUtility::DistanceXY(player.GetTranslation(), goal);
}
} // namespace

// No gait plays, or the execution layer is in none of its going states (a "wait" keeps the label of the last gait).
bool ZrPlayerTasksComponent::IsStandingStill(const ZrPlayerAiComponent* ai)
{
    using namespace ZrMatchPlayerStates;
    if (!ai || ai->GetAnimationSpeedIndex() >= ZrPersonAiComponent::SPEED_NONE)
        return true;
    for (EAiState state : {AI_GOING_TO_A_POSITION, AI_GOING_TO_A_POINT_USING_A_TARGET_TO_FACE,
                           AI_GOING_TO_IN_DEFENSE_MODE, AI_GK_GOTO_USING_TARGET, AI_GOING_TO_A_POSITION_INJURED})
        if (ai->IsInFsmState(Ai(state)))
            return false;
    return true;
}

f32 ZrPlayerTasksComponent::GetMovementAngleToPoint(const ZrVec3& point) const
{
    if (!m_pPlayer)
        return 0.0f;
    const f32 angle = GetSignedAngleToPoint(m_pPlayer, point);
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrLabel8 gait = ai ? ai->GetCurrentAction() : ZrLabel8();
    if (IsSideGait(gait, true))
        return Wrap(angle - DEG_30);
    if (IsSideGait(gait, false))
        return Wrap(angle + DEG_30);
    return angle;
}

bool ZrPlayerTasksComponent::ShouldMoveToTarget(const ZrVec3& target, ZrVec3& lookAt)
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)))
        return true;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const bool standing = IsStandingStill(ai);
    if (m_bMoveTargetReached) {
        if (standing)
            m_bMoving = false;
    } else {
        const ZrVec3 at = m_pPlayer->GetTranslation();
        const f32 d = ZrPitchUtility::DistanceXY(at, target);
        const f32 a = std::fabs(frame.Length(at) - frame.Length(frame.Ball()));
        const f32 m = ZrPitchUtility::DistanceXY(target, lookAt);
        const bool goalkeeper = m_pPlayer->GetLine() == 0;
        const bool defender = m_pPlayer->GetLine() == LINE_DEFENDER;
        // Starting needs the larger distances; a player who moves keeps moving down to the smaller ones.
        const auto starts = [&](f32 limit, f32 k) {
            if (goalkeeper)
                return frame.m_uState != 4 && d > 0.8f && frame.Zone(at) != 7;
            if (!(d > 0.8f))
                return false;
            return IsThreat(frame, *m_pPlayer, k) || frame.m_uState < 4 ||
                   (d - 0.4f * a > limit && m > (limit == 8.0f ? 14.0f : 5.0f) && !defender) || d > limit;
        };
        m_bMoving = m_bMoving ? starts(5.0f, 2.0f) : starts(8.0f, 1.0f);
    }
    const ZrTeamComponent* opponents = frame.m_pTeam->GetOpponent();
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    if (opponents && marking && marking->GetMarkedAttacker() &&
        GetBallPlayer(opponents) == marking->GetMarkedAttacker())
        m_bMoving = false;
    if (m_bMoving || m_iInjuryState != 0)
        lookAt = target;
    return true;
}

bool ZrPlayerTasksComponent::MoveToTarget(const ZrVec3& target, const ZrVec3& lookAtPoint)
{
    using namespace ZrMatchPlayerStates;
    if (m_fTime < m_fMoveTargetMark)
        return true;
    TargetFrame frame;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!MakeFrame(*this, frame) || !ai || IsTurningOrTurnAction())
        return true;
    static const ZrLabel8 s_kSliding("SLIDINGTACKLE");
    if (ai->GetCurrentAction() == s_kSliding)
        return true;
    const ZrVec3 ground(target.m_fX, target.m_fY, 0.0f);
    MoveTo(ground, false);
    const ZrVec3 goal = m_vMoveTarget;
    ZrVec3 lookAt = lookAtPoint;
    ShouldMoveToTarget(goal, lookAt);

    // A look-at point that swaps sides or swings far changes the facing at most every 0.19 s.
    const f32 lookAngle = GetMovementAngleToPoint(lookAt);
    if ((lookAngle < 0.0f) != (m_fLookAngle < 0.0f) || std::fabs(lookAngle - m_fLookAngle) > DEG_60) {
        if (m_fTime < m_fRunReplanTime)
            return true;
        m_fRunReplanTime = m_fTime + REPLAN_DELAY;
    }
    m_vLookAt = lookAt;
    m_fLookAngle = lookAngle;

    const ZrVec3 at = m_pPlayer->GetTranslation();
    const ZrVec3 ball = frame.Ball();
    if (frame.m_uState == 4 && frame.Zone(at) == 7)
        lookAt = ball;
    if (ZrPitchUtility::DistanceXY(lookAt, at) < 0.25f) {
        const ZrVec3 forward = m_pPlayer->GetForward();
        lookAt = ZrVec3(at.m_fX + forward.m_fX * 10.0f, at.m_fY + forward.m_fY * 10.0f, 0.0f);
    }
    const bool standing = IsStandingStill(ai);
    const f32 distance = ZrPitchUtility::DistanceXY(at, goal);
    // Settled: standing within the execution layer's own arrival radius of the kind he last asked for counts too;
    // without it a player who backs or steps sideways to his target stands where that layer stopped him (0.4 m for a
    // walk, 0.8 m for a slow run) short of the 0.3 m, asking for moves that end at once.
    const bool arrived = ((IsFacingPoint(goal, DEG_80) && distance < 1.1f) || distance < 0.3f ||
                          (standing && ai->IsWithinArrivalDistance(goal, m_uLastMoveKind))) &&
                         !IsTargetForbidden();
    const auto faceBall = [&](f32 within) {
        if (!IsFacingPoint(ball, within) && ZrPitchUtility::DistanceXY(ball, at) > 1.0f)
            TurnEntityTowards(ai, ball, DEG_30);
    };

    // At a penalty the others only stop on arrival and face the ball.
    if (frame.m_uState == 25 && !(m_pTeam->IsRestartTaker(m_pPlayer)) && m_pPlayer->GetLine() != 0) {
        const u32 zone = frame.Zone(ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f));
        if (zone != 7 && zone != 0) {
            if (arrived && !standing && !ai->IsInFsmState(Ai(AI_GOING_TO_A_POINT_USING_A_TARGET_TO_FACE)))
                RequestReadyPoseOrWait();
            else if (standing)
                faceBall(DEG_30);
            if (arrived)
                return true;
        }
    }

    if (arrived) {
        m_bMoveTargetReached = true;
        m_fMoveTargetMark = m_fTime + REPLAN_DELAY;
        if (!standing && !ai->IsInFsmState(Ai(AI_GOING_TO_A_POINT_USING_A_TARGET_TO_FACE)) &&
            !ai->IsInFsmState(Ai(AI_GOING_TO_IN_DEFENSE_MODE)))
            RequestReadyPoseOrWait();
        else if (standing)
            faceBall(DEG_10);
        return true;
    }
    m_bMoveTargetReached = false;

    i32 u = ChooseMoveGait(goal);
    // The current gait is kept when it is higher.
    const ZrLabel8 action = ai->GetCurrentAction();
    const u32 playing = ai->GetAnimationSpeedIndex();
    static const ZrLabel8 s_kSprint("SPRINT");
    static const ZrLabel8 s_kRun("RUN");
    static const ZrLabel8 s_kSlowRun("SLOWRUN");
    if (action == s_kSprint && playing == 3)
        u = std::max(u, 3);
    else if (action == s_kRun && playing == 2)
        u = std::max(u, 2);
    else if (action == s_kSlowRun && playing == 1)
        u = std::max(u, 1);

    // The kind: the gait index by the lower of u and the speed level, the style by the angle to the target.
    const i32 level = std::min(u, m_iSpeedIndex);
    const u32 g = level > 1 ? 2u : level > 0 ? 1u : 0u;
    const f32 angle = GetMovementAngleToPoint(goal);
    const f32 lookDistance = ZrPitchUtility::DistanceXY(lookAt, at);
    u32 kind = g;
    // A near look-at point he is already moving past keeps the forward kinds; otherwise the sideways and backward
    // kinds keep the look-at point faced.
    if (!standing && distance > 3.0f && lookDistance < 3.0f && lookDistance < ZrPitchUtility::DistanceXY(lookAt, goal))
        kind = g;
    else if (std::fabs(angle) > DEG_120)
        kind = 7 + g;
    else if (std::fabs(angle) <= DEG_30)
        kind = m_iSpeedIndex > 2 && u > 1 && IsFacingPoint(lookAt, DEG_45) ? 3u : g;
    else
        kind = angle <= 0.0f ? 4 + g : 10 + g;
    if (RequestMove(goal, kind, true)) {
        ++m_uMoveRequests;
        m_uLastMoveKind = kind;
    }
    return true;
}
