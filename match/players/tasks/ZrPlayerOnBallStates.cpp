// ZrPlayerTasksComponent: the on-ball states built so far: "control ball" (the possession taken, then the decision),
// "turn pass the ball" (the turn before a pass, then the decision at once), "pass the ball" (the pass carried out),
// "hold ball" (the goalkeeper faces the pitch first) and the run on after the ball has left him.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/ZrBallEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "platform/ZrTypes.h"

#include <cmath>

namespace
{
// He passes without turning once he faces the target within 80 degrees.
constexpr f32 TURN_PASS_FACING = 1.3962634f;
constexpr f32 RUN_ON_DISTANCE = 5.0f;
// A pass from the hands is aimed within 30 degrees, a throw-in within 10.
constexpr f32 PASS_HANDS_FACING = 0.5235988f;
constexpr f32 PASS_THROW_FACING = 0.17453293f;
} // namespace

bool ZrPlayerTasksComponent::RunControlBall()
{
    if (!m_pPlayer || !m_pMatchActivity)
        return true;
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    if (!ball || ball->GetOwnerPlayer() != m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    EndMarkOrder();
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state != 4 && state != 45)
        return true;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsControllingBall()) {
        // Still taking the ball: about to run it off the pitch he turns to the attacked goal line level with him.
        const ZrVec3 forward = m_pPlayer->GetForward();
        const f32 norm = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
        const ZrVec3 at = ball->GetTranslation();
        const ZrVec3 ahead = norm > 0.0f ? ZrVec3(at.m_fX + forward.m_fX / norm * 2.5f,
                                                  at.m_fY + forward.m_fY / norm * 2.5f, 0.0f)
                                         : at;
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        if (m_pTeam && pitches && !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ahead, 0.18f)) {
            const ZrVec3& goal = m_pTeam->GetAttackedGoal();
            const ZrVec3 me = m_pPlayer->GetTranslation();
            const ZrVec3 line = m_pMatchActivity->IsPitchRotated() ? ZrVec3(me.m_fX, goal.m_fY, 0.0f)
                                                                   : ZrVec3(goal.m_fX, me.m_fY, 0.0f);
            TurnTowardsPoint(line);
        }
        return true;
    }
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (ai && ai->GetCurrentAction() == ZrLabel8("JUMP"))
        return true;
    if (!ai || (ai->GetBallAttachment() != BallLabel() && ai->GetBallAttachment() != BallInHandsLabel())) {
        ChooseDefaultTask(false);
        return true;
    }
    if (m_pTeam && !m_pTeam->IsInPossession()) {
        if (ZrTeamComponent* opponent = m_pTeam->GetOpponent()) {
            opponent->SetInPossession(false);
            opponent->SetReceiver(nullptr);
        }
        m_pTeam->SetInPossession(true);
    }
    if (m_bKeepPossession)
        DecideAfterControl();
    else
        DecideWithBall();
    return true;
}

bool ZrPlayerTasksComponent::RunTurnPassTheBall()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || IsBusyTurning())
        return true;
    ZrVec3 target = m_vTargetPosition;
    const bool ordered = m_bOrderPassToTarget || m_bPassOrdered;
    if (m_pTargetPlayer && (!m_bTargetIsPosition || !ordered))
        target = ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
    else if (!m_bTargetIsPosition)
        return true;
    if (!IsFacingPoint(target, TURN_PASS_FACING)) {
        const ZrVec3 previous = m_vMoveTarget;
        if (RequestMove(target, 1, false)) {
            m_vPreviousMoveTarget = previous;
            m_vMoveTarget = ZrVec3(target.m_fX, target.m_fY, 0.0f);
        }
        return true;
    }
    ChangeTask(Task(TASK_CONTROL_BALL), false);
    DecideWithBall();
    return true;
}

bool ZrPlayerTasksComponent::IsPassPending() const
{
    if (m_bPassOrdered || m_bOrderPassToTarget || IsBusyWithUninterruptibleAction())
        return true;
    if (!m_pMatchActivity || m_pMatchActivity->GetMatchState() != 4)
        return true;
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return ball && pitches && pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), 0.18f);
}

bool ZrPlayerTasksComponent::RunPassTheBall()
{
    using namespace ZrMatchPlayerStates;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ai || !ball || !pitches)
        return true;
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const u32 state = m_pMatchActivity->GetMatchState();
    const bool idle = ai->IsInFsmState(Ai(AI_READY_POSE)) ||
                      ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
                      ai->IsInFsmState(ZrPersonAiComponent::WaitState());
    ZrVec3 target = m_vTargetPosition;
    if (m_pTargetPlayer && !m_bTargetIsPosition)
        target = ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
    if (!ball->GetOwnerPlayer()) {
        // The keeper's throw or kick has left his hands: the hold of play is over, which his own task ends.
        if (state == 6) {
            ChooseDefaultTask(false);
            return true;
        }
        if (!IsPassPending()) {
            // The ball went where no pass can reach it: his AI plans afresh for his own game.
            if (!ai->IsInFsmState(Ai(AI_HITTING_THE_BALL)) && !ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)))
                ai->SetNextPlanTime(0.0f);
            ChooseDefaultTask(false);
            return true;
        }
    } else {
        if (state == 29 && pitches->IsInsidePitch(pitch, m_pPlayer->GetTranslation(), 0.18f)) {
            // The thrower stands a metre beyond the touch line on his side of the pitch.
            ZrVec3 at = m_pPlayer->GetTranslation();
            const f32 lineHigh = std::fmax(pitches->GetPitchFloatG(pitch), pitches->GetPitchFloatH(pitch));
            const f32 lineLow = std::fmin(pitches->GetPitchFloatG(pitch), pitches->GetPitchFloatH(pitch));
            at.m_fY = at.m_fY > pitches->GetPitchCenterY(pitch) ? lineHigh + 1.0f : lineLow - 1.0f;
            m_pPlayer->SetTranslation(at);
        }
        // A throw from the hands is aimed before it starts; a turn asked for later would stop it.
        if (idle && ai->GetBallAttachment() == BallInHandsLabel() &&
            ai->GetCurrentAction() != ZrLabel8("HANDLONGPASS") && !IsFacingPoint(target, PASS_HANDS_FACING))
            TurnTowardsPoint(target);
        if (!HoldsBall(m_pPlayer)) {
            RunOnAfterLosingBall();
            ChooseDefaultTask(false);
            return true;
        }
        if (!m_bPassOrdered && TryShot())
            return true;
    }
    if (ai->GetCurrentAction() == ZrLabel8("DRIBBLINGTRICK"))
        return true;
    if (state == 10 && !pitches->IsInsidePitch(pitch, ball->GetTranslation(), 0.18f)) {
        ChooseDefaultTask(false);
        return true;
    }
    const bool holds = HoldsBall(m_pPlayer);
    if (state == 29 || state == 32) {
        pitches->MoveInside(pitch, m_vTargetPosition, 2.0f);
        if (!holds) {
            if ((ai->IsInFsmState(Ai(AI_READY_POSE)) || ai->IsInFsmState(ZrPersonAiComponent::WaitState())) &&
                ai->IsPlanRefresh())
                ChoosePass(false);
            return true;
        }
        if (state == 29 && idle && !IsFacingPoint(target, PASS_THROW_FACING))
            TurnTowardsPoint(target);
    }
    // While he holds the ball his kick is still to come: nothing here may cut across it (a keeper holds play until
    // the ball leaves his hands).
    if (holds)
        return true;
    // His AI is busy on a plan it refreshes.
    if (AllowsBallAction(GetLocomotion()) || (!idle && ai->IsPlanRefresh()))
        return true;
    if (ai->IsPlanRefresh()) {
        ChoosePass(false);
        return true;
    }
    RequestMove(m_vMoveTarget, 3, false);
    GoForBall();
    return true;
}

bool ZrPlayerTasksComponent::RunDribbleBall()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return true;
    if (!ball->GetOwnerPlayer()) {
        // The loose-ball run of a pass coming to him comes with the receiving states.
        if (ball->IsBallTargetValid())
            RequestMove(ball->GetBallTargetPosition(), 2, false);
        return true;
    }
    // While he carries it nothing is decided; only the duel the match's marker starts is taken at once.
    if (ball->GetOwnerPlayer() == m_pPlayer && m_pMatchActivity->GetMatchState() == 4)
        TryDribbleAgainstChallenger(GetLookAheadPoint());
    return true;
}

bool ZrPlayerTasksComponent::RunHoldBall()
{
    if (!m_pMatchActivity || m_pMatchActivity->GetMatchState() != 4) {
        ChooseDefaultTask(false);
        return true;
    }
    ReportMatchAction(11, false);
    if (m_pPlayer && m_pPlayer->IsGoalkeeper()) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
        if (pitch) {
            const ZrVec3& centre = pitch->m_akPoints[ZrPitchInfo::POINT_CENTRE];
            if (!IsFacingPassTarget(centre)) {
                RequestMove(centre, 0, false);
                return true;
            }
        }
    }
    DecideWithBall();
    return true;
}

bool ZrPlayerTasksComponent::RunOnAfterLosingBall()
{
    if (!m_pPlayer || IsStumbling() || IsHeaderAnimation())
        return false;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && (animation->IsSavingBall() || animation->IsFalling() || animation->IsKickingBall()))
        return false;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!ai)
        return false;
    const ZrLabel8 held = ai->GetBallAttachment();
    if (held == BallLabel() || held == BallInHandsLabel())
        return false;
    // The AI keeps one locomotion: the upper body's is read from it.
    const ZrLabel8 locomotion = ai->GetCurrentAction();
    i32 mode = -1;
    if (locomotion == ZrLabel8("SPRINT"))
        mode = 3;
    else if (locomotion == ZrLabel8("RUN"))
        mode = 2;
    else if (locomotion == ZrLabel8("SLOWRUN"))
        mode = 1;
    else if (locomotion == ZrLabel8("WALK"))
        mode = 0;
    if (mode < 0) {
        RequestReadyPoseOrWait();
        return false;
    }
    const ZrVec3 forward = m_pPlayer->GetForward();
    const f32 norm = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
    if (!(norm > 0.0f))
        return false;
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const ZrVec3 point(at.m_fX + forward.m_fX / norm * RUN_ON_DISTANCE, at.m_fY + forward.m_fY / norm * RUN_ON_DISTANCE,
                       0.0f);
    if (!RequestMove(point, u32(mode), false))
        return false;
    m_vPreviousMoveTarget = m_vMoveTarget;
    m_vMoveTarget = point;
    return true;
}
