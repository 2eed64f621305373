// ZrPlayerTasksComponent: "clear", covering a team-mate's intercept point, the ordered runs, the hold-up and the
// offside trap.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"
#include "platform/ZrTypes.h"

#include <cfloat>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

using namespace ZrMatchPlayerStates;
using namespace ZrPlayerTargetFrames;

namespace
{
// A pass to a point is received when it runs within 22.5 degrees of the receiver's way to the point, below 1.5 m,
// and he faces the point within 60 degrees.
constexpr f32 PASS_ALONG_COS = 0.92387953f;
constexpr f32 PASS_RECEIVE_HEIGHT = 1.5f;
constexpr f32 PASS_RECEIVE_FACING = 1.0471976f;
constexpr f32 COVER_MIN = 1.75f;
constexpr f32 COVER_MAX = 3.5f;
constexpr f32 COVER_SHARE = 0.2f;
constexpr f32 COVER_HANDOVER = 1.5f;
// A clearing player farther than this from where he meets the ball gives it up.
constexpr f32 CLEAR_REACH = 25.0f;
constexpr f32 ORDER_RUN_TURN = 0.3926991f;
constexpr f32 ORDER_RUN_PROBE = 5.0f;
constexpr f32 ORDER_RUN_PROBE_RADIUS = 1.0f;
constexpr f32 ORDER_RUN_SHOT_RANGE = 11.0f;
constexpr f32 ORDER_RUN_NEAR_POINT = 3.0f;
constexpr f32 ORDER_RUN_OFFSIDE_BIAS = -3.0f;
// An ordered runner this near his point has arrived.
constexpr f32 ORDER_RUN_ARRIVED = 2.5f;
constexpr f32 TRAP_BEHIND = 1.5f;
constexpr f32 TRAP_STEP_SLACK = 0.5f;
constexpr f32 TRAP_STEP = 20.0f;
constexpr f32 OUTSIDE_PITCH = 0.18f;

f32 GroundDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt(ZrPitchUtility::SquaredDistanceXY(a, b));
}

bool IsInTask(const ZrPlayerTasksComponent* tasks, std::initializer_list<ETaskState> states)
{
    if (!tasks)
        return false;
    for (ETaskState state : states)
        if (tasks->IsInFsmState(Task(state)))
            return true;
    return false;
}

// The team-mates a cover looks at: those on the ball.
bool IsOnBallForCover(const ZrPlayerTasksComponent* tasks)
{
    return IsInTask(tasks, {TASK_QUICK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_TURN_PASS_THE_BALL,
                            TASK_QUICK_HEAD_THE_BALL, TASK_RECEIVE_THE_BALL, TASK_PASS_THE_BALL, TASK_CLEAR,
                            TASK_ORDER_HOLD, TASK_CONTROL_BALL_NOT_FEET, TASK_CONTROL_BALL, TASK_SHOOT});
}


// The team-mates a clearing player leaves the ball to when they meet it first.
bool IsOnBallForClear(const ZrPlayerTasksComponent* tasks)
{
    return IsInTask(tasks, {TASK_QUICK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_MISS_THE_BALL,
                            TASK_COVER_INTERCEPT_POINT, TASK_QUICK_HEAD_THE_BALL, TASK_PASS_THE_BALL,
                            TASK_RECEIVE_THE_BALL, TASK_SAVE, TASK_SMOTHER_SAVE, TASK_CROSS_SAVE, TASK_CLEAR,
                            TASK_SHOOT});
}

// The opponents who may beat a clearing player to the ball.
bool IsGoingForBallAgainstClear(const ZrPlayerTasksComponent* tasks)
{
    return IsInTask(tasks, {TASK_QUICK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                            TASK_RECEIVE_THE_BALL, TASK_PASS_THE_BALL, TASK_CLEAR, TASK_SHOOT});
}

// The AI has nothing under way: standing ready, running on or waiting.
bool IsAiIdle(const ZrPlayerAiComponent& ai)
{
    return ai.IsInFsmState(Ai(AI_READY_POSE)) || ai.IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
           ai.IsInFsmState(ZrPersonAiComponent::WaitState());
}

// The active player of either side nearest the point, other than the one asking.
bool IsAnyoneNear(const ZrMatchActivity& match, const ZrPlayerEntity* self, const ZrVec3& point, f32 radius)
{
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = match.GetTeamComponent(side);
        const u32 count = team ? team->GetPlayerCount() : 0;
        for (u32 i = 0; i < count; ++i) {
            const ZrPlayerEntity* other = team->GetPlayer(i);
            if (!other || other == self || other->GetLine() > 3)
                continue;
            if (ZrPitchUtility::SquaredDistanceXY(other->GetTranslation(), point) < radius * radius)
                return true;
        }
    }
    return false;
}
} // namespace

//-----------------------------------------------------------------------------
// The orders that start the states
//-----------------------------------------------------------------------------

void ZrPlayerTasksComponent::OrderOffsideTrap()
{
    Give(ORDER_OFFSIDE_TRAP);
    ChangeTask(Task(TASK_ORDER_OFF_SIDE_TRAP), true);
}

void ZrPlayerTasksComponent::SlowDownAndFinish()
{
    ChooseDefaultTask(false);
}

//-----------------------------------------------------------------------------
// Clearing
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::Clear()
{
    m_iSpeedIndex = 3;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ai || !ball || !pitches || !m_pTeam)
        return true;
    // A ball over a line or play stopped leaves nothing to clear.
    if (!pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), 0.18f) ||
        m_pMatchActivity->GetMatchState() != 4) {
        SlowDownAndFinish();
        return true;
    }
    if (IsAiIdle(*ai)) {
        if (!IsDangerClose() || !ClearBall())
            GoForBall();
        return true;
    }
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (owner) {
        // He has it at his feet or in his hands: the clearance his AI carries out goes on.
        if (owner != m_pPlayer || !HoldsBall(m_pPlayer))
            SlowDownAndFinish();
        return true;
    }
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsControllingBall()) {
        StartReceiving();
        return true;
    }
    ZrVec3 meeting;
    f32 time = 0.0f;
    if (GetMeetingPoint(meeting, time)) {
        MoveTo(meeting, false);
        if (meeting.m_fZ < g_fPlayerChestCatchBallLimit) {
            for (u32 i = 0; i < m_pTeam->GetPlayerCount(); ++i) {
                const ZrPlayerEntity* mate = m_pTeam->GetPlayer(i);
                const ZrPlayerTasksComponent* tasks = mate && mate != m_pPlayer ? mate->GetTasksComponent() : nullptr;
                if (!IsOnBallForClear(tasks))
                    continue;
                ZrVec3 theirs;
                f32 theirTime = 0.0f;
                if (tasks->GetMeetingPoint(theirs, theirTime) && theirTime < time && time - m_fTime > 0.3f) {
                    // The team-mate meets it first: a high ball he may still win in the air, else it is his.
                    if (theirs.m_fZ >= g_fPlayerChestCatchBallLimit)
                        OnBallContactPlanned(theirTime);
                    else
                        SlowDownAndFinish();
                    return true;
                }
                if (tasks->IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT))) {
                    SlowDownAndFinish();
                    return true;
                }
            }
        }
        if (const ZrTeamComponent* opponents = m_pTeam->GetOpponent()) {
            for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
                const ZrPlayerEntity* rival = opponents->GetPlayer(i);
                const ZrPlayerTasksComponent* tasks = rival ? rival->GetTasksComponent() : nullptr;
                ZrVec3 theirs;
                f32 theirTime = 0.0f;
                if (IsGoingForBallAgainstClear(tasks) && tasks->GetMeetingPoint(theirs, theirTime) &&
                    theirTime < time) {
                    OnBallContactPlanned(theirTime);
                    return true;
                }
            }
        }
        if (ZrPitchUtility::SquaredDistanceXY(meeting, m_pPlayer->GetTranslation()) > CLEAR_REACH * CLEAR_REACH) {
            SlowDownAndFinish();
            return true;
        }
    }
    // Without a contact under way there is no clearance; a waiting AI with one strikes it now.
    if (!ai->IsContactPlanValid()) {
        SlowDownAndFinish();
        return true;
    }
    if (ai->IsInFsmState(ZrPersonAiComponent::WaitState()))
        ClearBall();
    return true;
}

//-----------------------------------------------------------------------------
// Covering an intercept point
//-----------------------------------------------------------------------------

f32 ZrPlayerTasksComponent::ComputeCoverDistance(bool nearOwnGoal, f32 meetingToOwnGoal, f32 playerToMeeting)
{
    f32 c = nearOwnGoal ? COVER_MIN : COVER_SHARE * meetingToOwnGoal;
    c = std::min(c, playerToMeeting);
    c = std::min(c, COVER_MAX);
    return std::max(c, COVER_MIN);
}

void ZrPlayerTasksComponent::OnBallContactPlanned(f32 time)
{
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!ai)
        return;
    const ZrBallContactPlan& plan = ai->GetContactPlan();
    if (!plan.m_vContactPoint.IsSet() || plan.m_fContactTime < 0.0f)
        return;
    const bool header = plan.m_uActionLabel == ZrLabel8("jump_head") || plan.m_uActionLabel == ZrLabel8("head");
    if (header || m_bPassOrdered) {
        if (!IsInFsmState(Task(TASK_MISS_THE_BALL))) {
            m_fMissBallEndTime = time;
            ChangeTask(Task(TASK_MISS_THE_BALL), false);
        }
        return;
    }
    if (!IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)))
        ChangeTask(Task(TASK_COVER_INTERCEPT_POINT), false);
}

bool ZrPlayerTasksComponent::CoverInterceptPoint()
{
    m_pCoveredTeamMate = nullptr;
    TargetFrame frame;
    if (!MakeFrame(*this, frame)) {
        SlowDownAndFinish();
        return true;
    }
    if (frame.m_uState != 4 && frame.m_uState != 45) {
        SlowDownAndFinish();
        return true;
    }
    // A team still flagged in possession loses it.
    if (m_pTeam->IsInPossession()) {
        m_pTeam->SetInPossession(false);
        m_pTeam->SetReceiver(nullptr);
        if (ZrTeamComponent* opponent = m_pTeam->GetOpponent())
            opponent->SetInPossession(true);
    }
    // Only against the opponent nearest the move target, with the ball free or his, and a pass on its way.
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
    const ZrPlayerEntity* nearest = nullptr;
    f32 best = FLT_MAX;
    const u32 opponentCount = opponents ? opponents->GetPlayerCount() : 0;
    for (u32 i = 0; i < opponentCount; ++i) {
        const ZrPlayerEntity* other = opponents->GetPlayer(i);
        if (!other || other->GetLine() > 3)
            continue;
        const f32 d = ZrPitchUtility::SquaredDistanceXY(other->GetTranslation(), m_vMoveTarget);
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    if ((owner && owner != nearest) || !m_bPassIncoming) {
        SlowDownAndFinish();
        return true;
    }
    // The first team-mate on the ball who is at least as near his meeting point as the player is covered.
    const ZrVec3 position = m_pPlayer->GetTranslation();
    ZrPlayerEntity* covered = nullptr;
    ZrVec3 meeting;
    f32 meetingTime = 0.0f;
    const u32 count = m_pTeam->GetPlayerCount();
    for (u32 i = 0; i < count && !covered; ++i) {
        ZrPlayerEntity* mate = m_pTeam->GetPlayer(i);
        if (!mate || mate == m_pPlayer || mate->GetLine() > 3)
            continue;
        const ZrPlayerTasksComponent* tasks = mate->GetTasksComponent();
        if (!IsOnBallForCover(tasks))
            continue;
        ZrVec3 point;
        f32 time = 0.0f;
        // His meeting point, else his entry in the side's race (a ball lying still has no flight to meet).
        if (!tasks->GetBallTarget(point, time))
            return true;
        if (ZrPitchUtility::SquaredDistanceXY(mate->GetTranslation(), point) <=
            ZrPitchUtility::SquaredDistanceXY(position, point)) {
            covered = mate;
            meeting = point;
            meetingTime = time;
        }
    }
    if (!covered) {
        SlowDownAndFinish();
        return true;
    }
    m_pCoveredTeamMate = covered;
    const f32 a = GroundDistance(position, covered->GetTranslation());
    const f32 b = GroundDistance(position, meeting);
    const ZrVec3& ownGoal = m_pTeam->GetOwnGoal();
    const f32 toGoal = GroundDistance(meeting, ownGoal);
    const ZrVec3 u = toGoal > 0.0f ? ZrVec3((ownGoal.m_fX - meeting.m_fX) / toGoal,
                                            (ownGoal.m_fY - meeting.m_fY) / toGoal, 0.0f)
                                   : ZrVec3(0.0f, 0.0f, 0.0f);
    const u32 zone = frame.Zone(meeting);
    const f32 c = ComputeCoverDistance(zone == 6 || zone == 7, toGoal, b);
    if (!IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)))
        ChangeTask(Task(TASK_COVER_INTERCEPT_POINT), false);
    ZrVec3 target(meeting.m_fX + c * u.m_fX, meeting.m_fY + c * u.m_fY, 0.0f);
    frame.Clamp(target, 1.0f);
    // A point along his own facing wins when he is nearer it.
    const ZrVec3 forward = m_pPlayer->GetForward();
    const ZrVec3 ahead(meeting.m_fX + c * forward.m_fX, meeting.m_fY + c * forward.m_fY, 0.0f);
    if (ZrPitchUtility::SquaredDistanceXY(position, ahead) < ZrPitchUtility::SquaredDistanceXY(position, target))
        target = ahead;
    MoveTo(target, false);
    m_iSpeedIndex = b > a ? 3 : 2;
    if (GroundDistance(position, m_vMoveTarget) < COVER_HANDOVER && IsStandingStill(ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer))) {
        OnBallContactPlanned(meetingTime);
        return true;
    }
    // The defence-mode follow of the execution layer is not built: he runs to the cover point.
    RequestMove(m_vMoveTarget, u32(m_iSpeedIndex), true);
    return true;
}

//-----------------------------------------------------------------------------
// Waiting for a pass
//-----------------------------------------------------------------------------

void ZrPlayerTasksComponent::WaitForPass(const ZrVec3& point, bool ownBall)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.IsBallFree())
        return;
    if (IsInTask(this, {TASK_PROTEST, TASK_CLAIM, TASK_FALLING, TASK_GETTING_UP, TASK_STUMBLING,
                        TASK_QUICK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_MISS_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                        TASK_RECEIVE_THE_BALL, TASK_CLEAR, TASK_SHOOT, TASK_SAVE, TASK_SMOTHER_SAVE,
                        TASK_CROSS_SAVE}))
        return;
    m_vBallPoint = point;
    m_bBallPointOwn = ownBall;
    const ZrVec3 position = m_pPlayer->GetTranslation();
    if (GroundDistance(position, point) >= 0.8f && GroundDistance(point, frame.Ball()) >= 8.0f && m_iSpeedIndex > 0) {
        ZrVec3 inside(point.m_fX, point.m_fY, 0.0f);
        frame.Clamp(inside, 0.0f);
        MoveTo(inside, false);
        MoveToTarget(inside, IsFacingPoint(inside, 0.7853982f) ? inside : frame.Ball());
    } else if (IsMovingToTarget()) {
        RequestReadyPoseOrWait();
    }
    ChangeTask(Task(TASK_WAIT_RECEIVE), false);
}

void ZrPlayerTasksComponent::NotifyPassReceiver()
{
    TargetFrame frame;
    if (!m_pTargetPlayer || m_pTargetPlayer == m_pPlayer || !MakeFrame(*this, frame))
        return;
    ZrPlayerTasksComponent* receiver = GetTasksOfPlayer(m_pTargetPlayer, false);
    if (!receiver)
        return;
    receiver->m_pLastPasser = m_pPlayer;
    m_pTeam->SetLastPasser(m_pPlayer);
    bool receive = m_pMatchActivity->GetPreviousState() == 29 || !m_bTargetIsPosition;
    if (!receive) {
        // The ball's way: from where it lies towards the point it was kicked at.
        const ZrVec3& target = m_vTargetPosition;
        const ZrVec3 from = frame.Ball();
        const ZrVec3& aim = frame.m_pBall->GetPlayerVector();
        const ZrVec3& r = m_pTargetPlayer->GetTranslation();
        const f32 bx = aim.m_fX - from.m_fX;
        const f32 by = aim.m_fY - from.m_fY;
        const f32 rx = target.m_fX - r.m_fX;
        const f32 ry = target.m_fY - r.m_fY;
        const f32 lengths = std::sqrt((bx * bx + by * by) * (rx * rx + ry * ry));
        const bool along = lengths > 0.0f && (bx * rx + by * ry) >= PASS_ALONG_COS * lengths;
        receive = along && target.m_fZ < PASS_RECEIVE_HEIGHT && receiver->IsFacingPoint(target, PASS_RECEIVE_FACING);
    }
    if (receive)
        receiver->StartReceiving();
    else
        receiver->GoForBall();
    m_pTeam->StopSupportRuns();
}

bool ZrPlayerTasksComponent::WaitPass()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !m_pPlayer || !m_pTeam || !pitches) {
        ChooseDefaultTask(false);
        return true;
    }
    if (!ball->GetOwnerPlayer() && IsTimerSet(TIMER_WAIT) && m_pTeam->IsInPossession())
        return true;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsKickingBall())
        return true;
    ZrVec3 goal(m_pTeam->GetAttackedGoal().m_fX, m_pPlayer->GetTranslation().m_fY, 0.0f);
    pitches->MoveInside(m_pMatchActivity->GetPitchId(), goal, 1.0f);
    MoveTo(goal, false);
    SlowDownAndFinish();
    return true;
}

bool ZrPlayerTasksComponent::WaitReceive()
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame)) {
        ChooseDefaultTask(false);
        return true;
    }
    const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
    const ZrPlayerTasksComponent* ownerTasks = owner ? owner->GetTasksComponent() : nullptr;
    if (frame.m_uState != 4 || (owner && (!ownerTasks || ownerTasks->IsPassToFeet()))) {
        ChooseDefaultTask(false);
        return true;
    }
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (IsTurningOrTurnAction() ||
        (ai && (ai->GetCurrentAction() == ZrLabel8("STUMBLE") || ai->GetCurrentAction() == ZrLabel8("STUMBLEBACKWARD"))))
        return true;
    const ZrVec3& attacked = m_pTeam->GetAttackedGoal();
    ZrVec3 p = m_vBallPoint;
    if (!m_bBallPointOwn) {
        if (frame.Zone(m_vBallPoint) == 0)
            p = attacked;
        else
            frame.SetLength(p, frame.Length(attacked));
    }
    const ZrVec3 position = m_pPlayer->GetTranslation();
    const ZrVec3 ball = frame.Ball();
    const f32 d1 = GroundDistance(position, m_vBallPoint);
    const f32 d2 = GroundDistance(ball, p);
    if (!(d1 >= 3.0f && d1 >= 0.2f * d2)) {
        ChooseDefaultTask(false);
        return true;
    }
    if (d2 < 5.0f)
        p = AtDistanceFrom(ball, p, 5.0f);
    p.m_fZ = 0.0f;
    frame.Clamp(p, 1.0f);
    MoveTo(p, false);
    if (!owner) {
        if (!GetBallPlayer(m_pTeam) && frame.m_pBall->GetTimeSinceKick() > 0.1f) {
            if (!GoForLooseBall())
                SlowDownAndFinish();
            return true;
        }
    } else {
        if (!IsInTask(ownerTasks, {TASK_PASS_THE_BALL, TASK_WAIT_PASS, TASK_ORDER_PASS_THE_BALL,
                                   TASK_QUICK_PASS_THE_BALL}))
            SlowDownAndFinish();
        if (ownerTasks->GetTeam() != m_pTeam)
            SlowDownAndFinish();
    }
    m_iSpeedIndex = 2;
    MoveToTarget(m_vMoveTarget, m_vMoveTarget);
    return true;
}

//-----------------------------------------------------------------------------
// Ordered runs
//-----------------------------------------------------------------------------

u32 ZrPlayerTasksComponent::GetOrderRunSpeed(const ZrVec3& point) const
{
    if (!m_pPlayer)
        return 2;
    const ZrVec3 ground(point.m_fX, point.m_fY, 0.0f);
    if (!(std::fabs(GetPlaneAngleToPoint(*m_pPlayer, ground)) < ORDER_RUN_TURN - 1.1920929e-7f))
        return 2;
    const ZrVec3 from = m_pPlayer->GetTranslation();
    const f32 distance = GroundDistance(from, ground);
    if (distance > 0.0f && m_pMatchActivity) {
        const f32 step = std::min(distance, ORDER_RUN_PROBE) / distance;
        const ZrVec3 probe(from.m_fX + (ground.m_fX - from.m_fX) * step, from.m_fY + (ground.m_fY - from.m_fY) * step,
                           0.0f);
        if (IsAnyoneNear(*m_pMatchActivity, m_pPlayer, probe, ORDER_RUN_PROBE_RADIUS))
            return 2;
    }
    return 3;
}

bool ZrPlayerTasksComponent::UpdateOrderRun()
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4) {
        ChooseDefaultTask(false);
        m_bRunOrder = false;
        return true;
    }
    if (IsInFsmState(Task(TASK_FALLING)))
        return true;
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!ai) {
        ChooseDefaultTask(false);
        m_bRunOrder = false;
        return true;
    }
    const ZrVec3 position = m_pPlayer->GetTranslation();
    if (HoldsBall(m_pPlayer)) {
        if (!m_bRunOrder) {
            ChooseDefaultTask(false);
            return true;
        }
        // A shot on the way: near the goal or the run's end.
        const bool inRange = GroundDistance(position, m_pTeam->GetAttackedGoal()) < ORDER_RUN_SHOT_RANGE ||
                             GroundDistance(position, m_vRunPoint) < ORDER_RUN_NEAR_POINT;
        if (inRange && IsClearToShoot(false) && TryShot()) {
            m_bRunOrder = false;
            return true;
        }
        // Held at his point with the ball he would stand there for good, and the whole match with him.
        if (GroundDistance(position, m_vRunPoint) < ORDER_RUN_ARRIVED) {
            m_bRunOrder = false;
            ChooseDefaultTask(false);
            return true;
        }
        RequestMove(m_vRunPoint, GetOrderRunSpeed(m_vRunPoint), true);
        return true;
    }
    // Without the ball: a free ball kicked a while ago is chased by the first interceptor or the pass's receiver.
    const ZrBallEntity* ball = frame.m_pBall;
    if (!ball->GetOwnerPlayer() && ball->GetTimeSinceKick() > 0.1f) {
        std::vector<ZrTeamComponent::Interceptor> interceptors;
        if (!m_bRunOrder && m_pTeam->GetInterceptors(interceptors) && interceptors.front().m_pPlayer == m_pPlayer)
            return GoForBall();
    }
    if (!frame.IsWellInside(position, -OUTSIDE_PITCH)) {
        ChooseDefaultTask(false);
        m_bRunOrder = false;
        return true;
    }
    if (ball->GetOwnerPlayer() && m_pTeam->IsOffsideTarget(m_pPlayer, position, ORDER_RUN_OFFSIDE_BIAS) &&
        !m_pTeam->IsCounterAttackOrdered()) {
        ChooseDefaultTask(false);
        m_bRunOrder = false;
        return true;
    }
    if (!MoveTo(m_vRunPoint, false) || !IsMovingToTarget())
        RequestMove(m_vMoveTarget, 3, true);
    return true;
}

void ZrPlayerTasksComponent::ReactToOrderRunFinished()
{
    if (!m_pPlayer)
        return;
    if (m_pTeam && HoldsBall(m_pPlayer) && !m_pTeam->IsInPossession()) {
        m_pTeam->SetInPossession(true);
        if (ZrTeamComponent* opponent = m_pTeam->GetOpponent())
            opponent->SetInPossession(false);
    }
    // Still on his way: the move goes on.
    if (GroundDistance(m_pPlayer->GetTranslation(), m_vRunPoint) >= ORDER_RUN_ARRIVED)
        return;
    ChooseDefaultTask(false);
    m_bRunOrder = false;
}

//-----------------------------------------------------------------------------
// The offside trap
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::IsOffsideTrapOn() const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4 || m_pTeam->IsInPossession())
        return false;
    // Settled: the ordered state keeps the trap running (the test's other task, "marking", is the default the order
    // left).
    if (!IsInFsmState(Task(TASK_ORDER_OFF_SIDE_TRAP)) && !IsInFsmState(Task(TASK_MARKING)))
        return false;
    const ZrVec3 position = m_pPlayer->GetTranslation();
    const u32 zone = frame.Zone(position);
    if (zone < 4 || zone > 7)
        return false;
    const ZrTeamComponent* opponent = m_pTeam->GetOpponent();
    const ZrPlayerEntity* advanced = opponent ? opponent->GetMostAdvancedPlayer() : nullptr;
    if (!advanced)
        return false;
    const f32 a = frame.Length(advanced->GetTranslation()) + frame.AttackSign();
    const f32 ownLine = frame.Length(m_pTeam->GetOwnGoal());
    const f32 dA = std::fabs(a - ownLine);
    const f32 dP = frame.Depth(position);
    const f32 m = m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD);
    return dP - TRAP_BEHIND <= dA && dA <= dP + std::fabs(m - a);
}

bool ZrPlayerTasksComponent::UpdateOffsideTrap()
{
    if (!IsOffsideTrapOn()) {
        ChooseDefaultTask(false);
        return true;
    }
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    const ZrPlayerEntity* advanced = m_pTeam->GetOpponent()->GetMostAdvancedPlayer();
    const f32 a = frame.Length(advanced->GetTranslation()) + frame.AttackSign();
    const ZrVec3 position = m_pPlayer->GetTranslation();
    ZrVec3 line = position;
    frame.SetLength(line, a);
    if (frame.Depth(line) > frame.Depth(position) + TRAP_STEP_SLACK) {
        ZrVec3 target = position;
        frame.SetLength(target, frame.Length(position) + frame.AttackSign() * TRAP_STEP);
        target.m_fZ = 0.0f;
        if (!MoveTo(target, false))
            RequestMove(m_vMoveTarget, 2, true);
    }
    return true;
}

bool ZrPlayerTasksComponent::OrderHold()
{
    // Only a hold-up order keeps the ball held up; without one (the on-ball decisions that found nothing) the
    // default task decides again, else nothing would ever end the state and the match would stand still.
    if (m_kLastOrder.m_eKind != ORDER_HOLD_UP_BALL)
        ChooseDefaultTask(false);
    return true;
}
