// ZrPlayerTasksComponent: standing tackles and dribbling duels: "wait tackle" settles the contact of a standing tackle
// (the poke, the carrier's escape, his fall or stumble, the foul roll), "wait dribbling" and "wait tackle-challenge
// (match)" watch the duel's two execution states until the duel is over.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "data/ZrMatchTypes.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 TACKLE_POKE_FACING = 1.3962634f;
constexpr f32 TACKLE_CHALLENGE_FACING = 1.1780972f;
constexpr f32 TACKLE_OUTSIDE_PITCH = 0.18f;
constexpr f32 TACKLE_POKE_POWER = 10.0f;
constexpr u32 TACKLE_ACTION_CODE = 13;

bool IsStandingTackleAction(ZrLabel8 action)
{
    return action == ZrLabel8("TACKLE") || action == ZrLabel8("DEFENSIVETACKLE") ||
           action == ZrLabel8("DEFENSIVETORUNTACKLE");
}

bool HoldsBallAtFeet(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    return ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
}

// The foul roll's margin by the carrier's line; in the tackler's own box always 2.5.
f32 FoulMargin(u32 carrierLine, bool inOwnBox)
{
    if (inOwnBox)
        return 2.5f;
    switch (carrierLine) {
    case ZrMatchTypes::GOAL:
        return 0.1f;
    case ZrMatchTypes::DEFENDER:
        return 0.5f;
    case ZrMatchTypes::MIDFIELDER:
        return 1.5f;
    case ZrMatchTypes::ATTACKER:
        return 2.0f;
    default:
        return 1.0f;
    }
}
} // namespace

bool ZrPlayerTasksComponent::StartFall(ZrPlayerEntity* player, bool backward)
{
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!ai || !tasks)
        return false;
    ai->RunAnimation(backward ? "FALLBACKWARDINJURED" : "FALLFORWARDINJURED", ZrLabel8(), true);
    tasks->ChangeTask(Task(TASK_FALLING), false);
    return true;
}

void ZrPlayerTasksComponent::CommitFoul(ZrPlayerEntity* victim)
{
    if (ZrPlayerTasksComponent* fouled = victim ? victim->GetTasksComponent() : nullptr) {
        ++fouled->m_uFoulsSuffered;
        fouled->m_bFouled = true;
    }
    if (m_pMatchActivity && m_pPlayer) {
        m_pMatchActivity->RegisterFoul(m_pPlayer, m_pPlayer->GetTranslation());
        m_pMatchActivity->BlowWhistle();
    }
    ChangeTask(Task(TASK_FOULING), false);
    m_iMatchScore -= 1;
    m_pFoulVictim = victim;
}

bool ZrPlayerTasksComponent::IsDribbleLeavingPitch() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!m_pPlayer || !m_pMatchActivity || !pitches || !HoldsBallAtFeet(m_pPlayer))
        return false;
    ZrVec3 direction = m_pPlayer->GetForward();
    if (IsTurningOrTurnAction()) {
        const ZrVec3& at = m_pPlayer->GetTranslation();
        const ZrVec3 way(m_vMoveTarget.m_fX - at.m_fX, m_vMoveTarget.m_fY - at.m_fY, 0.0f);
        const f32 length = way.Length();
        if (length > 0.0f)
            direction = ZrVec3(way.m_fX / length, way.m_fY / length, 0.0f);
    }
    const f32 ahead = g_fMatchTacklingLookaheaddistanceBallpotentiallyoffpitch;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const ZrVec3 probe(at.m_fX + direction.m_fX * ahead, at.m_fY + direction.m_fY * ahead, 0.0f);
    return !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), probe, 0.0f);
}

bool ZrPlayerTasksComponent::WaitTackle()
{
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    ZrPlayerEntity* carrier = other ? GetBallPlayer(other) : nullptr;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!m_pPlayer || !ai || !ball || !pitches)
        return true;
    // The carrier is held by a plain pointer for this update only: every way out drops it.
    const bool outside =
        !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), m_pPlayer->GetTranslation(), TACKLE_OUTSIDE_PITCH);
    if (!carrier || outside) {
        if (!IsStandingTackleAction(ai->GetCurrentAction()))
            ChooseDefaultTask(false);
        return true;
    }
    if (!ZrTeamComponent::SkillCheckAverage(m_pPlayer, 1.0f))
        return true;
    ZrPlayerTasksComponent* carrierTasks = carrier->GetTasksComponent();
    ZrPlayerAiComponent* carrierAi = ZrPlayerEntity::GetPlayerAiComponent(carrier);
    if (!carrierTasks || !carrierAi)
        return true;
    if (carrierTasks->IsBusyWithUninterruptibleAction() && ZrTeamComponent::SkillCheck(carrier, 17, 1.0f))
        return true;
    const ZrLabel8 action = ai->GetCurrentAction();
    if (action == ZrLabel8("STUMBLE") || action == ZrLabel8("STUMBLEBACKWARD") || IsTurningOrTurnAction())
        return true;

    // The gait-matched speed: the tackler keeps pace with the gait of the label.
    const auto matchGait = [this](ZrLabel8 gait) {
        if (gait == ZrLabel8("SPRINT"))
            SetSpeedIndex(2);
        else if (gait == ZrLabel8("RUN"))
            SetSpeedIndex(1);
        else if (gait == ZrLabel8("SLOWRUN"))
            SetSpeedIndex(0);
        else if (gait == ZrLabel8("WALK"))
            RequestReadyPoseOrWait();
    };
    const f32 ballSpeed = ball->GetSpeed();
    const ZrVec3 ballPoint = carrierAi->GetBallPoint();
    f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ballPoint);
    if (!ZrTeamComponent::SkillCheck(m_pPlayer, 8, 0.5f))
        d *= 1.6f;
    // The poke from the carrier's ball point.
    if ((IsFacingPoint(ballPoint, TACKLE_POKE_FACING) && d < 1.1f) || d < 0.3f) {
        const ZrLabel8 carrierGait = carrierAi->GetCurrentAction();
        if (HoldsBallAtFeet(carrier)) {
            carrierAi->ReleaseBallAndContinue();
            ExecuteKick(7, TACKLE_POKE_POWER);
        }
        matchGait(carrierGait);
        return true;
    }
    if (ai->IsInFsmState(Ai(AI_READY_POSE)) || ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
        ai->IsInFsmState(ZrPersonAiComponent::WaitState())) {
        ChooseDefaultTask(false);
        return true;
    }
    // The carrier's escape: facing the tackler he escapes less often.
    const f32 escape = carrierTasks->IsFacingPassTarget(m_pPlayer->GetTranslation()) ? 0.33f : 0.66f;
    if (ZrTeamComponent::SkillCheck(carrier, 0, escape)) {
        if (d <= 1.5f || d >= 5.0f)
            ChooseDefaultTask(false);
        return true;
    }
    // The challenge.
    if (!IsFacingPoint(carrier->GetTranslation(), TACKLE_CHALLENGE_FACING)) {
        ChooseDefaultTask(false);
        return true;
    }
    f32 b = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    if (ZrTeamComponent::SkillCheck(carrier, 17, 1.0f))
        b *= 1.6f;
    if (b >= 0.8f)
        return true;
    if (b >= 0.25f && !IsFacingPoint(ball->GetTranslation(), TACKLE_CHALLENGE_FACING))
        return true;
    const auto bookkeeping = [this, other] {
        if (m_pTeam)
            m_pTeam->UpdatePossession(m_pPlayer);
        if (other)
            other->UpdatePossession(nullptr);
    };
    if (!HoldsBallAtFeet(carrier)) {
        matchGait(action);
        ExecuteKick(7, TACKLE_POKE_POWER);
        bookkeeping();
        ReportMatchAction(TACKLE_ACTION_CODE, false);
        return true;
    }
    // The contact with the ball at his feet.
    const bool header = IsHeaderAnimation();
    const ZrLabel8 carrierGait = carrierAi->GetCurrentAction();
    carrierAi->ReleaseBallAndContinue();
    ExecuteKick(7, TACKLE_POKE_POWER);
    if (!ZrTeamComponent::SkillCheck(carrier, 0, 1.0f)) {
        StartFall(carrier, header);
    } else {
        matchGait(carrierGait);
        const bool quick = carrierTasks->IsInFsmState(Task(TASK_STUMBLING)) ||
                           carrierTasks->IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)) ||
                           carrierTasks->IsInFsmState(Task(TASK_QUICK_HEAD_THE_BALL)) ||
                           carrierAi->GetBallAttachment() == BallInHandsLabel();
        if (!quick) {
            carrierAi->RunAnimation("STUMBLE", ZrLabel8(), true);
            carrierTasks->ChangeTask(Task(TASK_STUMBLING), false);
        }
        ReportMatchAction(TACKLE_ACTION_CODE, false);
    }
    // The foul roll: a careful tackler fouls less the more the carrier's line matters.
    const bool ownBox = pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(),
                                              m_pPlayer->GetTranslation()) == 7;
    if (!ZrTeamComponent::SkillCheckAverage(m_pPlayer, FoulMargin(carrier->GetLine(), ownBox)))
        CommitFoul(carrier);
    if (header) {
        HeaderTouch(1.2f * ballSpeed);
    } else {
        ExecuteKick(7, TACKLE_POKE_POWER);
        bookkeeping();
        ReportMatchAction(TACKLE_ACTION_CODE, false);
    }
    return true;
}

bool ZrPlayerTasksComponent::IsDuelDefender() const
{
    const ZrTackleDribblingComponent* duel =
        m_pMatchActivity ? ZrTackleDribblingComponent::FindInActivity(m_pMatchActivity) : nullptr;
    return duel && m_pPlayer && duel->IsDuelActive() && duel->GetDefender(false) == m_pPlayer;
}

bool ZrPlayerTasksComponent::IsDuelAttacker() const
{
    const ZrTackleDribblingComponent* duel =
        m_pMatchActivity ? ZrTackleDribblingComponent::FindInActivity(m_pMatchActivity) : nullptr;
    return duel && m_pPlayer && duel->IsDuelActive() && duel->GetAttacker(false) == m_pPlayer;
}

// The duel's entries for the match: the exercises name their pair themselves; in open play the duel tracks the
// carrier and the marker his tasks name, and that marker challenges when the duel's danger test says so.
bool ZrPlayerTasksComponent::TryChallengeCarrier()
{
    if (!m_pMatchActivity || !m_pPlayer || !m_pTeam || m_pMatchActivity->GetMatchState() != 4)
        return false;
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    ZrPlayerEntity* carrier = ball ? ball->GetOwnerPlayer() : nullptr;
    ZrPlayerTasksComponent* carrierTasks = carrier ? carrier->GetTasksComponent() : nullptr;
    if (!carrierTasks || carrierTasks->GetTeam() == m_pTeam || carrierTasks->GetMarkedBy() != m_pPlayer ||
        !HoldsBallAtFeet(carrier))
        return false;
    ZrTackleDribblingComponent* duel = ZrTackleDribblingComponent::FindInActivity(m_pMatchActivity);
    if (!duel || duel->IsDuelActive() || duel->GetDefender(true) != m_pPlayer || duel->GetAttacker(true) != carrier)
        return false;
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!ai)
        return false;
    // The team's danger is how dangerous its marking rates the carrier (the ratio the duel's thresholds read).
    if (const ZrTeamMarkingComponent* marking =
            ZrTeamMarkingComponent::FindInActivity(m_pMatchActivity, m_pTeam->GetSide()))
        m_pTeam->SetDangerValue(marking->GetScore(carrier));
    if (!duel->ShouldChallenge())
        return false;
    if (!duel->StartDuel(false))
        return false;
    if (!ai->RequestTackleChallenge(carrier, true)) {
        duel->EndDuel();
        return false;
    }
    ChangeTask(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH), false);
    return true;
}

bool ZrPlayerTasksComponent::TryDribbleAgainstChallenger(const ZrVec3& lookAhead)
{
    // A dribble whose ball would leave the pitch stops at its first wait: begun again at each decision, a carrier
    // facing the line would take it there for good and never pass or turn.
    if (!IsDuelAttacker() || IsDribbleLeavingPitch())
        return false;
    const ZrTackleDribblingComponent* duel = ZrTackleDribblingComponent::FindInActivity(m_pMatchActivity);
    ZrPlayerEntity* defender = duel ? duel->GetDefender(false) : nullptr;
    const ZrPlayerAiComponent* defenderAi = defender ? ZrPlayerEntity::GetPlayerAiComponent(defender) : nullptr;
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!ai || !defenderAi || !defenderAi->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)) ||
        !ai->RequestDribble(defender, false, lookAhead))
        return false;
    // A dribble queued behind a held body (a kick under way) would start only where it ends, and "wait dribbling"
    // decides nothing meanwhile: a carrier who ran on so took the ball over the goal line without a pass or a shot.
    if (!ai->IsInFsmState(Ai(AI_DOING_A_DRIBBLING))) {
        ai->DropQueuedState();
        return false;
    }
    m_vMoveTarget = lookAhead;
    ChangeTask(Task(TASK_WAIT_DRIBBLING), false);
    return true;
}

bool ZrPlayerTasksComponent::WaitDribbling()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!m_pMatchActivity || !ai || m_pMatchActivity->GetMatchState() != 4) {
        ChooseDefaultTask(false);
        return true;
    }
    const auto fall = [this] {
        EndAttackGoalOrder();
        ChangeTask(Task(TASK_FALLING), false);
    };
    const bool falling = IsTimerSet(TIMER_FALL_PENDING);
    if (ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION))) {
        if (!HoldsBallAtFeet(m_pPlayer))
            EndAttackGoalOrder();
        if (falling)
            fall();
        else
            ChooseDefaultTask(false);
        return true;
    }
    if (!ai->IsInFsmState(Ai(AI_DOING_A_DRIBBLING)))
        return true;
    if (falling) {
        fall();
        return true;
    }
    // The exercises' hooks, the clear shot and the clearance on the way come with their own states.
    const ZrPersonAiComponent::PersonStateData& data = ai->GetStateData();
    if (IsDribbleLeavingPitch() && !ai->IsWithinArrivalDistance(data.m_kTargetPosition, data.m_uSpeedIndex)) {
        EndAttackGoalOrder();
        ai->RequestContinue();
        ChooseDefaultTask(false);
    }
    return true;
}

bool ZrPlayerTasksComponent::WaitTackleChallenge()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!m_pMatchActivity || !ai || m_pMatchActivity->GetMatchState() != 4) {
        EndMarkOrder();
        ChooseDefaultTask(false);
        return true;
    }
    if (ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) || ai->IsInFsmState(Ai(AI_READY_POSE))) {
        EndMarkOrder();
        ChooseDefaultTask(false);
        const ZrBallEntity* ball = m_pMatchActivity->GetBall();
        if (ball && !ball->GetOwnerPlayer())
            GoForBall();
        return true;
    }
    if (ai->IsInFsmState(Ai(AI_DOING_A_SLIDE_TACKLE)) && ai->GetCurrentAction() != ZrLabel8("SLIDINGTACKLE")) {
        EndMarkOrder();
        RequestReadyPoseOrWait();
        ChooseDefaultTask(false);
        return true;
    }
    // The exercise's block shot, foul record and challenge come with the training exercises. In the match the duel
    // started in open play is the challenge that acts: the marker waits while it runs, then goes back to his task.
    if (ai->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE))) {
        if (IsDuelDefender())
            return true;
        EndMarkOrder();
        ChooseDefaultTask(false);
    }
    return true;
}
