// ZrPlayerTasksComponent: falls, stumbles and fouls: "jump", "stumbling", "falling", "getting up" (a seriously
// injured player walks off for good), "fouling" (the card decision after a foul), the card's states ("wait for
// card", "getting a card", "protest") and "wait tackled".
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "world/ZrEntityTurning.h"

#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 FALL_TIME_RATE = 5.0f;
constexpr f32 VICTIM_FACING = 2.0943952f;
constexpr u32 FOULS_BEFORE_CARD = 3;
constexpr u32 CARD_STATE = 17;
// He waits this far from the pitch's reference point, towards the referee.
constexpr f32 CARD_WAIT_OFFSET = 2.0f;
constexpr f32 CARD_WAIT_REACHED = 1.1f;
constexpr f32 REFEREE_FACING = 0.3926991f;
constexpr f32 REFEREE_TURN = 0.5235988f;

// The referee's position; the player's own without a referee.
ZrVec3 RefereePosition(const ZrMatchActivity& match, const ZrPlayerEntity& player)
{
    const ZrEntity* referee = match.GetReferee();
    return referee ? referee->GetTranslation() : player.GetTranslation();
}
} // namespace

f32 ZrPlayerTasksComponent::StumblePushPower(ZrLabel8 gait)
{
    return gait == ZrLabel8("SPRINT")    ? 4.95f
           : gait == ZrLabel8("RUN")     ? 3.75f
           : gait == ZrLabel8("SLOWRUN") ? 3.375f
                                         : 3.0f;
}

bool ZrPlayerTasksComponent::RunJump()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    if (ai->GetCurrentAction() == ZrLabel8("JUMP"))
        ChooseDefaultTask(false);
    else
        ai->RunAnimation("JUMP", ZrLabel8(), true);
    return true;
}

bool ZrPlayerTasksComponent::RunStumbling()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    if (ai->GetBallAttachment() == BallLabel()) {
        // The ball runs on ahead of the stumble, harder the faster he went.
        const f32 power = StumblePushPower(ai->GetCurrentAction());
        ai->ReleaseBallAndContinue();
        StumblePush(power);
    }
    const ZrLabel8 action = ai->GetCurrentAction();
    if (action != ZrLabel8("STUMBLE") && action != ZrLabel8("STUMBLEBACKWARD"))
        ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::RunFalling()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ai || !m_pTeam)
        return true;
    if (m_pTeam->GetReceiver() == m_pPlayer)
        m_pTeam->SetReceiver(nullptr);
    ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const ZrLabel8 held = ai->GetBallAttachment();
    if (held == BallLabel() || held == BallInHandsLabel()) {
        if (ball && ball->GetOwnerPlayer() == m_pPlayer)
            ball->SetOwnerPlayer(nullptr);
        ai->SetBallAttachment(ZrLabel8());
        if (animation)
            animation->SetWithBall(false);
    }
    const bool standing = animation ? animation->IsStanding() : IsStandingStill(ai);
    if (IsTimerSet(TIMER_FALL_PENDING)) {
        const bool down = animation ? animation->IsFalling() || animation->IsBusy()
                                    : ai->GetCurrentAction() == ZrLabel8("FALLFORWARDINJURED");
        if (!down)
            ai->RunAnimation("FALLFORWARDINJURED", ZrLabel8(), true);
        m_fFallTime += m_fDeltaTime * FALL_TIME_RATE;
        const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
        const bool ours = owner && owner->GetTasksComponent() && owner->GetTasksComponent()->GetTeam() == m_pTeam;
        if ((ours && m_pMatchActivity->GetMatchState() == 4) || standing)
            ClearTimer(TIMER_FALL_PENDING);
        return true;
    }
    if (standing || RequestReadyPoseOrWait())
        ChangeTask(Task(TASK_GETTING_UP), false);
    return true;
}

void ZrPlayerTasksComponent::LeaveMatch()
{
    if (!m_pPlayer)
        return;
    // Left the pitch hurt.
    m_pPlayer->SetLine(LINE_LEFT_HURT);
    if (!m_pTeam)
        return;
    m_pTeam->SelectSetPieceTakers(m_pTeam->AreTakersFromSettings());
    const ZrTeamComponent* opponent = m_pTeam->GetOpponent();
    if (opponent && m_pMatchActivity)
        if (ZrTeamMarkingComponent* marking = ZrTeamMarkingComponent::FindInActivity(m_pMatchActivity,
                                                                                      opponent->GetSide()))
            marking->Prepare();
}

bool ZrPlayerTasksComponent::RunGettingUp()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    if (!ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) &&
        !ai->IsInFsmState(ZrPersonAiComponent::WaitState()) && !ai->IsInFsmState(Ai(AI_READY_POSE)))
        return true;
    if (m_iIncidentState == 3) {
        // A lasting injury: he walks off for good; the user chooses how his side plays on without him.
        LeaveMatch();
        if (m_pTeam && m_pMatchActivity && m_pTeam->AreTakersFromSettings())
            m_pMatchActivity->RequestTacticalEditor();
        MoveTo(OffPitchPoint(), false);
        RequestMove(OffPitchPoint(), 0, true);
        ChangeTask(Task(TASK_OFF), false);
        return true;
    }
    ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::RunFouling()
{
    if (!m_pPlayer || !m_pTeam || !m_pMatchActivity)
        return true;
    ++m_uFoulsCommitted;
    const bool passed = ZrTeamComponent::SkillCheckAverage(m_pPlayer, 2.1f);
    const ZrPlayerEntity* nearest = m_pTeam->FindNearestPlayer(m_pPlayer->GetTranslation(), m_pPlayer);
    const ZrVec3& goal = m_pTeam->GetOwnGoal();
    const bool lastMan = !nearest || nearest->IsGoalkeeper() ||
                         ZrPitchUtility::DistanceXY(nearest->GetTranslation(), goal) >
                             1.1f * ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), goal);
    const bool serious = !passed || (m_pTeam->GetSecondLastDefender() == m_pPlayer && lastMan);
    if (m_uFoulsCommitted <= FOULS_BEFORE_CARD && !serious) {
        ChooseDefaultTask(false);
        return true;
    }
    bool yellow = true;
    if (m_pFoulVictim) {
        if (lastMan && !ZrTeamComponent::SkillCheck(m_pPlayer, 13, 5.0f))
            yellow = false;
        if (!IsFacingPoint(*m_pFoulVictim, m_pPlayer->GetTranslation(), VICTIM_FACING) &&
            !ZrTeamComponent::SkillCheck(m_pPlayer, 14, 2.5f))
            yellow = false;
        m_pFoulVictim = nullptr;
    }
    TakeCardForFoul(yellow);
    return true;
}

void ZrPlayerTasksComponent::TakeCardForFoul(bool yellow)
{
    if (!m_pPlayer || !m_pMatchActivity)
        return;
    m_pMatchActivity->RegisterCard(m_pPlayer, yellow ? 1 : 2);
    ArmTimer(TIMER_WAIT_CARD, g_fGameMatchWaitcardTime);
    m_iMatchScore -= 5;
    m_pMatchActivity->ChangeMatchStateChecked(CARD_STATE);
    ChangeTask(Task(TASK_WAIT_FOR_CARD), false);
}

void ZrPlayerTasksComponent::ReactToFirstCard()
{
    ArmTimer(TIMER_WAIT_CARD, g_fGameMatchWaitcardTime);
    if (!IsInFsmState(Task(TASK_WAIT_FOR_CARD)))
        ChangeTask(Task(TASK_WAIT_FOR_CARD), false);
}

bool ZrPlayerTasksComponent::RunWaitForCard()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity || IsTurningOrTurnAction())
        return true;
    if (!IsTimerSet(TIMER_WAIT_CARD))
        ArmTimer(TIMER_WAIT_CARD, g_fGameMatchWaitcardTime);
    // The pitch's reference point for the card wait is its centre: he waits by it, on the referee's side, and the
    // referee comes to him there.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = ZrLabel8("BigPitch");
    const ZrVec3 reference = pitches ? ZrVec3(pitches->GetPitchCenterX(pitch), pitches->GetPitchCenterY(pitch), 0.0f)
                                     : ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 referee = RefereePosition(*m_pMatchActivity, *m_pPlayer);
    const f32 dx = referee.m_fX - reference.m_fX;
    const f32 dy = referee.m_fY - reference.m_fY;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    const ZrVec3 target = length > 0.0f ? ZrVec3(reference.m_fX + dx / length * CARD_WAIT_OFFSET,
                                                 reference.m_fY + dy / length * CARD_WAIT_OFFSET, 0.0f)
                                        : reference;
    MoveTo(target, false);
    if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) >= CARD_WAIT_REACHED) {
        ArmTimer(TIMER_WAIT_CARD, g_fGameMatchWaitcardTime);
        RequestMove(m_vMoveTarget, 0, true);
        return true;
    }
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (!(animation ? animation->IsStanding() : IsStandingStill(ai)))
        RequestReadyPoseOrWait();
    if (!IsFacingPoint(referee, REFEREE_FACING))
        TurnEntityTowards(ai, referee, REFEREE_TURN);
    return true;
}

bool ZrPlayerTasksComponent::RunGettingACard()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity || IsTurningOrTurnAction())
        return true;
    if (!IsTimerSet(TIMER_WAIT_CARD)) {
        if (ai->RunAnimation("PROTESTWITHREFEREE", ZrLabel8(), true)) {
            ChangeTask(Task(TASK_PROTEST), false);
            return true;
        }
        ChooseDefaultTask(false);
    }
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (!(animation ? animation->IsStanding() : IsStandingStill(ai)))
        RequestReadyPoseOrWait();
    const ZrVec3 referee = RefereePosition(*m_pMatchActivity, *m_pPlayer);
    if (!IsFacingPoint(referee, REFEREE_FACING))
        RotateEntityAboutUpClamped(ai, ai->GetSignedAngleToPoint(referee), REFEREE_TURN);
    return true;
}

bool ZrPlayerTasksComponent::RunProtest()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity)
        return true;
    if (m_pPlayer->GetLine() != ZrPlayerEntity::LINE_OFF) {
        // The end of the protest gesture ends the state: he plays on.
        if (ai->GetCurrentAction() != ZrLabel8("PROTESTWITHREFEREE"))
            ChooseDefaultTask(false);
        return true;
    }
    if (!ai->IsInFsmState(Ai(AI_READY_POSE)) && !ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) &&
        !ai->IsInFsmState(ZrPersonAiComponent::WaitState()))
        return true;
    // A sent-off player walks to the touch line at the halfway line.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    if (pitches)
        RequestMove(ZrVec3(pitches->GetPitchCenterX(pitch), pitches->GetPitchFloatH(pitch), 0.0f), 0, false);
    ChangeTask(Task(TASK_OFF), false);
    return true;
}

bool ZrPlayerTasksComponent::RunWaitTackled()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    if (!IsTimerSet(TIMER_WAIT) || (owner && owner != m_pPlayer))
        ChooseDefaultTask(false);
    return true;
}
