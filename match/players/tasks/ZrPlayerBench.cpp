// ZrPlayerTasksComponent: the bench and the warm-up, and the reactions to a goal: a substitute is seated on his
// side's bench, sits and stays there ("sit on bench", "is on bench"), now and then stands up to warm up along the
// second touch line in nine runs ("stand up for warm up", "start warm up", "warm up", "stop warm up") and sits down
// again; players celebrate ("celebrating") or despair ("desperate") until the moment passes.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "world/ZrEntityTurning.h"

#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr i32 STAGE_SIT_ACCEPTED = 98;
constexpr i32 STAGE_WALKING_TO_SEAT = 99;
constexpr i32 STAGE_WARM_UP_OVER = 101;
constexpr f32 WARM_UP_ARRIVED = 1.5f;
constexpr f32 WARM_UP_BACK = 0.25f;
constexpr f32 WARM_UP_LINE_OFFSET = 2.0f;
constexpr f32 BENCH_FULL_TURN = 3.1415927f;
// The speed index of each warm-up run, 1 to 9.
constexpr u32 WARM_UP_SPEEDS[9] = {1, 8, 2, 2, 12, 9, 6, 2, 1};

} // namespace

f32 ZrPlayerTasksComponent::SecondTouchLineValue(const ZrMatchActivity& match)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(match.GetPitchId()) : nullptr;
    if (!pitch)
        return 0.0f;
    const ZrLabel8 id = match.GetPitchId();
    const f32 half = pitch->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
    return match.HasPitch() ? pitches->GetPitchCenterX(id) - half : pitches->GetPitchCenterY(id) - half;
}

void ZrPlayerTasksComponent::OnAiStateFinished()
{
    ++m_uAiFinishedReports;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    // The state that ended, to know whether a reaction has already moved the AI on.
    const ZrFsmStateBase* finished = ai ? ai->GetCurrentFsmState() : nullptr;
    const f32 entered = ai ? ai->GetTimeEntered() : 0.0f;
    if (ai && ai->IsInFsmState(Ai(AI_DOING_A_SLIDE_TACKLE)))
        RequestReadyPoseOrWait();
    const ZrLabel8 action = ai ? ai->GetCurrentAction() : ZrLabel8();
    if (action == ZrLabel8("JUMP") || action == ZrLabel8("BOUNCEBALL")) {
        FinishAiStateCommonly(finished, entered);
        return;
    }
    if (ReactToAiStateFinished())
        FinishAiStateCommonly(finished, entered);
}

void ZrPlayerTasksComponent::FinishAiStateCommonly(const ZrFsmStateBase* finished, f32 entered)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    // A reaction that gave the AI another state is not undone; a finished state left as it is would run again
    // and again, holding the player where it ended.
    if (!ai || ai->GetCurrentFsmState() != finished || ai->GetTimeEntered() != entered)
        return;
    if (!ai->EnterQueuedState())
        ai->RequestContinue();
}

bool ZrPlayerTasksComponent::ReactToAiStateFinished()
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (IsInFsmState(Task(TASK_IS_ON_BENCH)) || IsInFsmState(Task(TASK_SUBBED_OFF)) ||
        IsInFsmState(Task(TASK_SUB_CANCELLED))) {
        ++m_iBenchStage;
    } else if (IsInFsmState(Task(TASK_SIT_ON_BENCH))) {
        ++m_iBenchStage;
        AfterSitDown();
    } else if (IsInFsmState(Task(TASK_STANDING_UP))) {
        ChangeTask(Task(TASK_START_WARM_UP), false);
    } else if (IsInFsmState(Task(TASK_ATTACK)) || IsInFsmState(Task(TASK_MARKING))) {
        // His run to a place is his task's own to follow.
        if (ai && ai->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)))
            return false;
    } else if (IsInFsmState(Task(TASK_READY_TO_DO_KICKOFF))) {
        // His walk behind the ball is over: the kick-off, once the officials have it ready.
        if (m_pMatchActivity && m_pMatchActivity->GetMatchState() == 2 && m_pMatchActivity->IsTeamsReadyForKickOff())
            StrikeKickOff();
        return false;
    } else if (IsInFsmState(Task(TASK_PASS_THE_BALL))) {
        // The ball is in play once the restart's pass has gone, unless the keeper still holds it at a state 6.
        ZrMatchActivity* match = m_pMatchActivity;
        const u32 s = match ? match->GetMatchState() : 4u;
        const bool inHands = ai && ai->GetBallAttachment() == ZrLabel8("ball_in_hands");
        if (s == 6 && inHands)
            return false;
        if (s == 45 || s == 3 || s == 6)
            match->SetMatchState(4);
        return AfterOwnPass();
    } else if (IsInFsmState(Task(TASK_CLEAR))) {
        if (m_bBallStruck)
            ChooseDefaultTask(false);
    } else if (IsInFsmState(Task(TASK_HOLD_BALL))) {
        ChooseDefaultTask(false);
    } else if (IsInFsmState(Task(TASK_READY_TO_DO_RESTART))) {
        // The walk to the spot is over: he waits there.
        ChangeTask(Task(TASK_READY_TO_DO_RESTART_SECOND), false);
        return false;
    } else if (IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL))) {
        // A quick pass never struck (or cut short by an offside) is given up.
        if (!m_bBallStruck || (m_pMatchActivity && m_pMatchActivity->GetPreviousState() == 12)) {
            ChooseDefaultTask(false);
            return false;
        }
        return AfterOwnPass();
    } else if (IsInFsmState(Task(TASK_DESPERATE))) {
        ChooseDefaultTask(false);
    } else if (IsInFsmState(Task(TASK_CELEBRATING))) {
        if (m_pMatchActivity && m_pMatchActivity->GetMatchState() == 23)
            m_pMatchActivity->SetMatchState(m_pMatchActivity->GetPreviousState());
        ChooseDefaultTask(false);
    } else if (IsInFsmState(Task(TASK_ORDER_RUN))) {
        ReactToOrderRunFinished();
    } else if (IsInFsmState(Task(TASK_DRIBBLE_BALL)) || IsInFsmState(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH)) ||
               IsInFsmState(Task(TASK_WAIT_PASS)) || IsInFsmState(Task(TASK_AWAY_FROM_THE_BALL))) {
        return false;
    }
    return true;
}

bool ZrPlayerTasksComponent::AfterOwnPass()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (match && match->GetPreviousState() == 32 && match->GetMatchState() != 4)
        match->SetMatchState(4);
    // Left in the pass's task he would hold up play for ever: the ball may come back to him or lie free by him.
    if (m_pPlayer && HoldsBall(m_pPlayer)) {
        ChooseDefaultTask(false);
        return false;
    }
    if (m_pTargetPlayer != m_pPlayer) {
        ClearOrders();
        ArmTimer(TIMER_WAIT, g_fGameMatchWaitTime);
        ChangeTask(Task(TASK_WAIT_PASS), false);
        return true;
    }
    // A pass to himself: his default task chases the ball as his side's loose ball.
    ChooseDefaultTask(false);
    return false;
}

void ZrPlayerTasksComponent::ReserveBenchSeat(bool home)
{
    if (!m_pMatchActivity)
        return;
    ZrVec3 seat;
    const i32 index = m_pMatchActivity->GetFreeBenchSeat(home, &seat);
    if (index < 0)
        return;
    m_iBenchSeatIndex = index;
    m_vBenchSeatPosition = seat;
    m_pMatchActivity->SetBenchSeatTaken(u32(index), home, true);
}

void ZrPlayerTasksComponent::ReleaseBenchSeat()
{
    if (!m_pMatchActivity || !m_pPlayer)
        return;
    const bool home = m_pPlayer->GetTeam() == 0;
    if (m_iBenchSeatIndex >= 0 && m_iBenchSeatIndex <= 9 &&
        !m_pMatchActivity->IsBenchSeatFree(u32(m_iBenchSeatIndex), home)) {
        m_pMatchActivity->SetBenchSeatTaken(u32(m_iBenchSeatIndex), home, false);
        m_iBenchSeatIndex = -1;
    }
}

void ZrPlayerTasksComponent::SetMoveTargetY(f32 y)
{
    m_vPreviousMoveTarget = m_vMoveTarget;
    if (std::fabs(m_vMoveTarget.m_fY - y) > 0.5f) {
        m_bMoveTargetReached = false;
        m_fMoveTargetMark = 0.0f;
        m_vMoveTarget.m_fY = y;
    }
}

ZrVec3 ZrPlayerTasksComponent::BenchFacing() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const f32 centre = pitches && m_pMatchActivity ? pitches->GetPitchCenterY(m_pMatchActivity->GetPitchId()) : 0.0f;
    return ZrVec3(0.0f, m_vBenchSeatPosition.m_fY - centre < 0.0f ? -1.0f : 1.0f, 0.0f);
}

bool ZrPlayerTasksComponent::PlaceOnBench()
{
    if (!m_pPlayer)
        return true;
    const bool home = m_pPlayer->GetTeam() == 0;
    // A seat kept from before the seats were all freed is his again.
    if (m_iBenchSeatIndex >= 0 && m_pMatchActivity && m_pMatchActivity->IsBenchSeatFree(u32(m_iBenchSeatIndex), home))
        m_pMatchActivity->SetBenchSeatTaken(u32(m_iBenchSeatIndex), home, true);
    if (m_iBenchSeatIndex < 0)
        ReserveBenchSeat(home);
    if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer))
        ai->RequestState(ZrPersonAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData(), true);
    m_pPlayer->SetTranslation(m_vBenchSeatPosition);
    // He faces away from the pitch along the width, as he sits.
    const ZrVec3 d = BenchFacing();
    TurnEntityTowards(this,
                      ZrVec3(m_vBenchSeatPosition.m_fX + d.m_fX, m_vBenchSeatPosition.m_fY + d.m_fY, 0.0f),
                      BENCH_FULL_TURN);
    ChangeTask(Task(TASK_SIT_ON_BENCH), false);
    m_iBenchStage = 0;
    return true;
}

void ZrPlayerTasksComponent::StartWarmUp(bool)
{
    m_bWarmUpRunning = false;
    m_iWarmUpStep = 0;
    ReleaseBenchSeat();
    ChangeTask(Task(TASK_STAND_UP_FOR_WARM_UP), false);
}

void ZrPlayerTasksComponent::OrderWarmUp()
{
    Give(ORDER_WARM_UP);
    if (IsInFsmState(Task(TASK_IS_ON_BENCH)))
        StartWarmUp(true);
}

i32 ZrPlayerTasksComponent::SitDownWarmUpStep(i32 step)
{
    switch (step) {
    case 3:
    case 5:
    case 7:
        return 8;
    case 8:
    case 9:
        return step;
    default:
        return 7;
    }
}

void ZrPlayerTasksComponent::OrderSitDown()
{
    Give(ORDER_SIT_DOWN);
    if (IsInFsmState(Task(TASK_WARM_UP)))
        m_iWarmUpStep = SitDownWarmUpStep(m_iWarmUpStep);
}

bool ZrPlayerTasksComponent::ShouldStartBenchWarmUp()
{
    if (!m_pMatchActivity)
        return false;
    const u32 minute = m_pMatchActivity->GetMatchTime() / 60;
    u32 divisor = 0;
    if (minute == 20 || minute == 55)
        divisor = 1800;
    else if (minute == 30 || minute == 75)
        divisor = 1500;
    if (divisor == 0)
        return false;
    m_iRandomState = ZrRandNext(m_iRandomState);
    return u32(m_iRandomState) % divisor == 0;
}

bool ZrPlayerTasksComponent::RunSitOnBench()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    const ZrVec3 d = BenchFacing();
    TurnEntityTowards(this, ZrVec3(m_pPlayer->GetTranslation().m_fX + d.m_fX, m_pPlayer->GetTranslation().m_fY + d.m_fY,
                                   0.0f),
                      BENCH_FULL_TURN);
    if (!ai->RunAnimation(ZrLabel8("SITDOWN"), ZrLabel8(), false))
        return false;
    AfterSitDown();
    return true;
}

void ZrPlayerTasksComponent::AfterSitDown()
{
    const ZrFsmStateBase* previous = GetPreviousFsmState();
    const bool back = previous == &Task(TASK_IS_ON_BENCH) || previous == &Task(TASK_SUB_CANCELLED) ||
                      previous == &Task(TASK_STOP_WARM_UP);
    ChangeTask(Task(back ? TASK_IS_ON_BENCH : TASK_OFF), false);
    m_iBenchStage = STAGE_SIT_ACCEPTED;
}

bool ZrPlayerTasksComponent::RunIsOnBench()
{
    ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!pitch || !ai)
        return true;
    // Sent onto the pitch: he goes off the bench for it (and may change again below).
    if (ZrPitchUtility::IsInsidePitch(*pitch, m_vMoveTarget, 0.18f))
        ChangeTask(Task(TASK_SUB_OFF), false);
    const u32 state = match->GetMatchState();
    if (state == 43 || state == 44) {
        if (!ai->DoStandUp(true))
            return false;
        ReleaseBenchSeat();
        return true;
    }
    const bool home = m_pPlayer->GetTeam() == 0;
    if (m_iBenchSeatIndex < 0)
        ReserveBenchSeat(home);
    const bool waiting = ai->IsInFsmState(ZrPersonAiComponent::WaitState());
    const bool continuing = ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION));
    if ((waiting || continuing) && (m_iBenchStage < STAGE_WALKING_TO_SEAT ||
                                    (waiting && m_iBenchStage == STAGE_WALKING_TO_SEAT)) &&
        ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vBenchSeatPosition) > 0.25f) {
        const ZrVec3 at = m_pPlayer->GetTranslation();
        if (!RequestGoToPosition(ZrVec3(at.m_fX, m_vBenchSeatPosition.m_fY, m_vBenchSeatPosition.m_fZ), 1, true))
            return false;
        if (!ai->MoveToPoint(m_vBenchSeatPosition, BenchFacing(), false, false, 1, 0))
            return false;
        m_iBenchStage = STAGE_WALKING_TO_SEAT;
    }
    if (m_iBenchStage == STAGE_WARM_UP_OVER) {
        m_iBenchStage = 0;
        ChangeTask(Task(TASK_SIT_ON_BENCH), false);
        return true;
    }
    if (ShouldStartBenchWarmUp())
        StartWarmUp(false);
    return true;
}

bool ZrPlayerTasksComponent::RunStandUpForWarmUp()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !ai->DoStandUp(true))
        return false;
    // The stand-up's end (the AI's) moves him on; until the AI reports ends, he starts at once.
    ChangeTask(Task(TASK_START_WARM_UP), false);
    return true;
}

void ZrPlayerTasksComponent::WalkToWarmUpLine(u32 speed)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!pitch || !m_pPlayer)
        return;
    SetMoveTargetY(SecondTouchLineValue(*m_pMatchActivity) + WARM_UP_LINE_OFFSET);
    RequestMove(m_vMoveTarget, speed, true);
}

bool ZrPlayerTasksComponent::RunStartWarmUp()
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!pitch || !m_pPlayer)
        return true;
    if (!m_bWarmUpRunning) {
        m_bWarmUpRunning = true;
        m_vWarmUpStart = m_pPlayer->GetTranslation();
        MoveTo(WarmUpGoalLine(), false);
        WalkToWarmUpLine(1);
    }
    if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) < WARM_UP_ARRIVED) {
        m_bWarmUpRunning = false;
        RequestReadyPoseOrWait();
        ChangeTask(Task(TASK_WARM_UP), false);
    }
    return true;
}

ZrVec3 ZrPlayerTasksComponent::WarmUpGoalLine() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!pitch || !m_pPlayer)
        return m_vMoveTarget;
    const ZrLabel8 id = m_pMatchActivity->GetPitchId();
    const f32 half = pitch->m_afDimensions[ZrPitchInfo::LENGTH] * 0.5f;
    const f32 sign = m_pPlayer->GetTeam() == 0 ? -1.0f : 1.0f;
    if (m_pMatchActivity->HasPitch())
        return ZrVec3(pitches->GetPitchCenterX(id), pitches->GetPitchCenterY(id) + sign * half, 0.0f);
    return ZrVec3(pitches->GetPitchCenterX(id) + sign * half, pitches->GetPitchCenterY(id), 0.0f);
}

f32 ZrPlayerTasksComponent::WarmUpRunOffset(u32 step, bool home)
{
    const bool odd = (step & 1u) != 0;
    return (home == odd ? 1.0f : -1.0f) * g_fWarmUpRunningDistance;
}

bool ZrPlayerTasksComponent::RunWarmUp()
{
    if (!m_pPlayer)
        return true;
    if (!m_bWarmUpRunning) {
        m_bWarmUpRunning = true;
        m_iWarmUpStep = 0;
        MoveTo(WarmUpGoalLine(), false);
        WalkToWarmUpLine(1);
    }
    if (!(ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) < WARM_UP_ARRIVED) ||
        IsTurningOrTurnAction())
        return true;
    ++m_iWarmUpStep;
    if (m_iWarmUpStep >= 10) {
        m_bWarmUpRunning = false;
        m_iWarmUpStep = 0;
        ChangeTask(Task(TASK_STOP_WARM_UP), false);
        return true;
    }
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const ZrVec3 target(at.m_fX + WarmUpRunOffset(u32(m_iWarmUpStep), m_pPlayer->GetTeam() == 0), at.m_fY, 0.0f);
    MoveTo(target, true);
    RequestMove(target, WARM_UP_SPEEDS[m_iWarmUpStep - 1], true);
    return true;
}

bool ZrPlayerTasksComponent::RunStopWarmUp()
{
    if (!m_pPlayer)
        return true;
    if (!m_bWarmUpRunning) {
        m_bWarmUpRunning = true;
        MoveTo(m_vWarmUpStart, false);
        WalkToWarmUpLine(0);
    }
    if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) < WARM_UP_BACK) {
        m_bWarmUpRunning = false;
        RequestReadyPoseOrWait();
        // Back where he started: the warm-up line lies inside the pitch, and a bench player's target there would
        // send him off the bench for good.
        MoveTo(m_vWarmUpStart, true);
        m_iBenchStage = STAGE_WARM_UP_OVER;
        ChangeTask(Task(TASK_IS_ON_BENCH), false);
    }
    return true;
}

bool ZrPlayerTasksComponent::RunCelebrating()
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!pitch || !m_pPlayer)
        return true;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const bool standing = animation && animation->IsStanding();
    if (ZrPitchUtility::IsInsidePitch(*pitch, m_pPlayer->GetTranslation(), 0.18f)) {
        if (standing)
            ChooseDefaultTask(false);
        return true;
    }
    if (!standing)
        RequestReadyPoseOrWait();
    ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::RunDesperate()
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    static const ZrLabel8 s_kDesperate("DESPERATE");
    if (!ai || ai->GetCurrentAction() != s_kDesperate)
        ChooseDefaultTask(false);
    return true;
}
