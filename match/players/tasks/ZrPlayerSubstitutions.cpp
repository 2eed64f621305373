// ZrPlayerTasksComponent: substitutions and players leaving: the substitute waits by the halfway line ("sub on
// soon"), the outgoing player walks to the touch line ("sub off") and on to the bench ("subbed off"), then the
// substitute comes on ("sub on") and the stoppage ends once no other exchange runs; a withdrawn substitute goes back
// to the bench ("Sub Cancelled"); a player who has left the pitch ("off") is put beside it.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrEventsManager.h"
#include "world/ZrEntityTurning.h"

#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
// Where players who leave the pitch for good are put.
const ZrVec3 OFF_PITCH_POINT(10.0f, 50.0f, 0.0f);
constexpr i32 STAGE_TO_SEAT = 98;
constexpr i32 STAGE_WALKING = 99;
constexpr i32 STAGE_SEATED = 101;
constexpr f32 EXIT_ARRIVED = 5.0f;
constexpr f32 HALF_QUARTER_TURN = 0.7853982f;
// A sent-off player waiting for his card faces the referee within an eighth of a half turn, turning this much a
// tick.
constexpr f32 SENT_OFF_FACING = 0.3926991f;
constexpr f32 SENT_OFF_TURN_STEP = 0.35f;

// Open play and the goalkeeper's ball: the ball is in play.
bool IsPlaySuspended(const ZrMatchActivity& match)
{
    const u32 state = match.GetMatchState();
    return state != 4 && state != 6 && state != 45;
}

} // namespace

void ZrPlayerTasksComponent::PrepareSubOn(ZrPlayerEntity* toReplace, u32 pair)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ai || !m_pMatchActivity || !pitches)
        return;
    // A substitute already up (or never seated) is not refused.
    ai->DoStandUp(true);
    const ZrLabel8 id = m_pMatchActivity->GetPitchId();
    const f32 s = m_pPlayer->GetTeam() == 0 ? -1.0f : 1.0f;
    const f32 w = SecondTouchLineValue(*m_pMatchActivity);
    MoveTo(ZrVec3(pitches->GetPitchCenterX(id) + s * (g_fSubonDistance + f32(pair) * g_fSubonDistance), w + 1.0f, 0.0f),
           false);
    if (m_iBenchSeatIndex >= 0)
        m_pMatchActivity->SetBenchSeatTaken(u32(m_iBenchSeatIndex), m_pPlayer->GetTeam() == 0, false);
    m_iBenchSeatIndex = -1;
    m_pPlayerToReplace = toReplace;
    m_bNoReplacedLogged = false;
    ChangeTask(Task(TASK_SUB_ON_SOON), false);
}

void ZrPlayerTasksComponent::StartSubOff(ZrPlayerEntity* substitute)
{
    u32 count = 0;
    u32 index = 0;
    if (m_pTeam && m_pTeam->FindInWall(m_pPlayer, count, index))
        m_pTeam->ClearWall();
    ChangeTask(Task(TASK_SUB_OFF), false);
    m_pSubstitute = substitute;
    ArmTimer(TIMER_SUB_DELAY, g_fGameMatchSubdelayTime);
}

void ZrPlayerTasksComponent::CancelSubstitution()
{
    m_iBenchStage = STAGE_TO_SEAT;
    ChangeTask(Task(TASK_SUB_CANCELLED), false);
}

void ZrPlayerTasksComponent::StartSubOn(const ZrVec3& point)
{
    ChangeTask(Task(TASK_SUB_ON), false);
    m_fEnterPitchTime = m_fTime;
    MoveTo(point, false);
    RequestMove(m_vMoveTarget, 1, true);
}

bool ZrPlayerTasksComponent::RunSubOnSoon()
{
    if (!m_pPlayerToReplace) {
        // Once, then back to the bench: a substitute waiting for nobody would hold the stoppage for good.
        if (!m_bNoReplacedLogged) {
            m_bNoReplacedLogged = true;
            ZR_LOG_ERROR("%s", "no to be subbed player saved! Please report this to a developer.\n");
        }
        CancelSubstitution();
        return true;
    }
    ZrPlayerTasksComponent* replaced = m_pPlayerToReplace->GetTasksComponent();
    if (replaced && m_pMatchActivity && IsPlaySuspended(*m_pMatchActivity) &&
        !replaced->IsInFsmState(Task(TASK_SUB_OFF)) && !replaced->IsInFsmState(Task(TASK_SUBBED_OFF)) &&
        !replaced->IsInFsmState(Task(TASK_OFF)))
        replaced->StartSubOff(m_pPlayer);
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (ai && pitches && m_pMatchActivity) {
        const ZrLabel8 id = m_pMatchActivity->GetPitchId();
        const f32 dx = pitches->GetPitchCenterX(id) - m_vMoveTarget.m_fX;
        const f32 dy = pitches->GetPitchCenterY(id) - m_vMoveTarget.m_fY;
        const f32 length = std::sqrt(dx * dx + dy * dy);
        const ZrVec3 facing = length > 0.0f ? ZrVec3(dx / length, dy / length, 0.0f) : ZrVec3(1.0f, 0.0f, 0.0f);
        if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) > 0.25f)
            ai->MoveToPoint(m_vMoveTarget, facing, false, false, 0, 0);
    }
    return true;
}

i32 ZrPlayerTasksComponent::SubOffSpeedIndex(f32 distance, bool facing, bool fallPending)
{
    if (distance > 18.0f && facing && !fallPending)
        return 3;
    if (distance > 8.0f && !fallPending)
        return 2;
    return distance > EXIT_ARRIVED ? 1 : -1;
}

bool ZrPlayerTasksComponent::RunSubOff()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ZrMatchActivity* match = m_pMatchActivity;
    if (!ai || !pitches || !match)
        return true;
    const ZrLabel8 held = ai->GetBallAttachment();
    if (held == BallLabel() || held == BallInHandsLabel()) {
        ai->ReleaseBallAndContinue();
        return true;
    }
    const bool hurt = m_iInjuryLevel == 3;
    m_pPlayer->SetLine(hurt ? 6u : ZrPlayerEntity::LINE_OFF);
    const ZrLabel8 id = match->GetPitchId();
    const ZrVec3 exit = hurt ? OFF_PITCH_POINT
                             : ZrVec3(pitches->GetPitchCenterX(id), SecondTouchLineValue(*match) + 1.0f, 0.0f);
    MoveTo(exit, false);
    const f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget);
    if (IsTimerSet(TIMER_SUB_DELAY))
        return true;
    // Only an exchange stops play: its substitute's arrival ends the stoppage. A player going off with nobody to
    // come on (a substitute sent back off the bench) would hold it for good.
    const bool exchange = m_pSubstitute != nullptr;
    if (exchange && !IsPlaySuspended(*match) && match->GetMatchState() != 21)
        match->ChangeMatchStateChecked(21);
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsFalling() && !animation->IsStanding())
        RequestReadyPoseOrWait();
    const bool facing = std::fabs(ai->GetSignedAngleToPoint(m_vMoveTarget)) - HALF_QUARTER_TURN <= -1.1920929e-7f;
    const bool fallPending = IsTimerSet(TIMER_FALL_PENDING);
    const i32 speed = SubOffSpeedIndex(d, facing, fallPending);
    if (speed >= 0) {
        RequestMove(m_vMoveTarget, u32(speed), true);
        return true;
    }
    if (exchange && !IsPlaySuspended(*match) && match->GetMatchState() != 21)
        match->ChangeMatchStateChecked(21);
    RequestMove(m_vMoveTarget, 0, true);
    m_iBenchStage = STAGE_TO_SEAT;
    ChangeTask(Task(fallPending || hurt ? TASK_OFF : TASK_SUBBED_OFF), false);
    ZrPlayerTasksComponent* substitute = m_pSubstitute ? m_pSubstitute->GetTasksComponent() : nullptr;
    if (substitute) {
        substitute->StartSubOn(ZrVec3(pitches->GetPitchCenterX(id), pitches->GetPitchCenterY(id), 0.0f));
        substitute->SetCollisionBodyActive(true);
    }
    SetCollisionBodyActive(false);
    // The side keeps its own choice of takers (the user's formation or its own), as at a sending-off.
    if (m_pTeam)
        m_pTeam->SelectSetPieceTakers(m_pTeam->AreTakersFromSettings());
    return true;
}

bool ZrPlayerTasksComponent::RunSubOn()
{
    if (!(m_fTime - m_fEnterPitchTime > g_fGameMatchEnterthepitchTime))
        return true;
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match)
        return true;
    // The substitute takes the place of the player he replaced.
    if (m_pPlayerToReplace && m_pPlayer && m_pPlayer->GetLine() > ZrPlayerEntity::LINE_ATTACKER) {
        const u32 line = m_pPlayerToReplace->GetLine() <= ZrPlayerEntity::LINE_ATTACKER
                             ? m_pPlayerToReplace->GetLine()
                             : ZrPlayerEntity::GetLineOfPositionRole(m_pPlayerToReplace->GetRole());
        m_pPlayer->SetRole(m_pPlayerToReplace->GetRole());
        m_pPlayer->SetLine(line);
    }
    ChooseDefaultTask(false);
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = match->GetTeamComponent(side);
        for (u32 i = 0; team && i < team->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* other = team->GetPlayer(i);
            const ZrPlayerTasksComponent* tasks = other && other != m_pPlayer ? other->GetTasksComponent() : nullptr;
            if (tasks && (tasks->IsInFsmState(Task(TASK_SUB_ON_SOON)) || tasks->IsInFsmState(Task(TASK_SUB_OFF))))
                return true;
        }
    }
    m_pPlayerToReplace = nullptr;
    match->RegisterSubstitutionDone();
    ReportMatchAction(41, false);
    return true;
}

bool ZrPlayerTasksComponent::RunSubbedOff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match || !m_pPlayer)
        return true;
    if (m_iInjuryLevel == 3) {
        ChangeTask(Task(TASK_OFF), false);
        return true;
    }
    const bool first = m_pPlayer->GetTeam() == 0;
    if (m_iBenchStage == STAGE_TO_SEAT) {
        ZrVec3 seat = OFF_PITCH_POINT;
        m_iBenchSeatIndex = match->GetFreeBenchSeat(first, &seat);
        if (m_iBenchSeatIndex >= 0) {
            match->SetBenchSeatTaken(u32(m_iBenchSeatIndex), first, true);
            m_vBenchSeatPosition = seat;
        } else {
            seat = m_vBenchSeatPosition;
        }
        MoveTo(seat, true);
        RequestMove(seat, 1, true);
        m_iBenchStage = STAGE_WALKING;
        return true;
    }
    // Seated once he reached the seat (the AI's end of state moves the stage on as well).
    if (m_iBenchStage == STAGE_WALKING &&
        ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) <= 0.5f)
        m_iBenchStage = STAGE_SEATED;
    if (m_iBenchStage >= STAGE_SEATED) {
        m_iBenchStage = 0;
        m_pPlayer->SetLine(ZrPlayerEntity::LINE_OFF);
        ChangeTask(Task(TASK_SIT_ON_BENCH), false);
    }
    return true;
}

bool ZrPlayerTasksComponent::RunSubCancelled()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match || !m_pPlayer)
        return true;
    const bool first = m_pPlayer->GetTeam() == 0;
    if (m_iBenchStage == STAGE_TO_SEAT) {
        ZrVec3 seat = m_vBenchSeatPosition;
        const i32 free = match->GetFreeBenchSeat(first, &seat);
        if (free >= 0) {
            m_iBenchSeatIndex = free;
            m_vBenchSeatPosition = seat;
        }
        MoveTo(seat, true);
        RequestMove(seat, 1, true);
        m_iBenchStage = STAGE_WALKING;
        return true;
    }
    if (m_iBenchStage == STAGE_WALKING &&
        ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) <= 0.5f)
        m_iBenchStage = STAGE_SEATED;
    if (m_iBenchStage >= STAGE_SEATED) {
        if (m_iBenchSeatIndex >= 0)
            match->SetBenchSeatTaken(u32(m_iBenchSeatIndex), first, true);
        m_iBenchStage = 0;
        m_pPlayerToReplace = nullptr;
        ChangeTask(Task(TASK_SIT_ON_BENCH), false);
        return true;
    }
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (ai && (ai->IsInFsmState(Ai(AI_READY_POSE)) || ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
               ai->IsInFsmState(ZrPersonAiComponent::WaitState())))
        CancelSubstitution();
    return true;
}

bool ZrPlayerTasksComponent::RunOff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
    if (!pitch || !m_pPlayer)
        return true;
    if (!ZrPitchUtility::IsInsidePitch(*pitch, m_pPlayer->GetTranslation(), 0.18f)) {
        MoveTo(OFF_PITCH_POINT, false);
        m_pPlayer->SetTranslation(m_vMoveTarget);
        RequestReadyPoseOrWait();
        ChangeTask(NullTaskState(), false);
        return true;
    }
    if (match->GetMatchState() == 0 && m_pPlayer->GetTranslation().m_fY < 0.0f) {
        m_pPlayer->SetTranslation(OFF_PITCH_POINT);
        RequestReadyPoseOrWait();
        return true;
    }
    // Off the pitch towards the fixed point.
    MoveTo(OFF_PITCH_POINT, false);
    RequestMove(m_vMoveTarget, 1, true);
    return true;
}

bool ZrPlayerTasksComponent::RunSentOff()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!m_pPlayer || !m_pMatchActivity)
        return true;
    // The card is still being shown: he stands for it.
    if (IsTimerSet(TIMER_WAIT_CARD)) {
        if (ai && !IsStandingStill(ai)) {
            RequestReadyPoseOrWait();
        } else if (const ZrEntity* referee = m_pMatchActivity->GetReferee()) {
            // Standing, he turns to the referee.
            const ZrVec3 at = referee->GetTranslation();
            if (std::fabs(GetSignedAngleToPoint(m_pPlayer, at)) > SENT_OFF_FACING)
                TurnEntityTowards(this, at, SENT_OFF_TURN_STEP);
        }
        return true;
    }
    m_pPlayer->SetLine(ZrPlayerEntity::LINE_OFF);
    // His user command ends with him.
    QueueObjectEvent(m_pPlayer);
    m_bUserCommandActive = false;
    SetMarkAssignment(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    if (IsCollisionBodyActive())
        SetCollisionBodyActive(false);
    MoveTo(OFF_PITCH_POINT, false);
    if (m_pTeam) {
        if (m_pTeam->GetRestartTaker() == m_pPlayer)
            m_pTeam->SetRestartTaker(nullptr);
        if (m_pTeam->GetReceiver() == m_pPlayer)
            m_pTeam->SetReceiver(nullptr);
        // His side's set pieces go to those still on the pitch, the user's formation choices kept (its red-card
        // handler has just applied them).
        m_pTeam->SelectSetPieceTakers(m_pTeam->AreTakersFromSettings());
    }
    if (ai)
        ai->RunAnimation("PROTESTWITHREFEREE", ZrLabel8(), true);
    ChangeTask(Task(TASK_PROTEST), false);
    // The user chooses how his side plays on with ten (the user's side is the one whose takers follow his choices).
    if (m_pTeam && m_pTeam->AreTakersFromSettings())
        m_pMatchActivity->RequestTacticalEditor();
    return true;
}
