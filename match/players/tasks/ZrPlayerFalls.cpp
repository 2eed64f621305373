// ZrPlayerTasksComponent: falls, stumbles and fouls: "jump", "stumbling", "falling", "getting up" (a seriously
// injured player walks off for good) and "fouling" (the card decision after a foul).
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 FALL_TIME_RATE = 5.0f;
constexpr f32 VICTIM_FACING = 2.0943952f;
constexpr u32 FOULS_BEFORE_CARD = 3;
constexpr u32 CARD_STATE = 17;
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
        TouchBall(power);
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

bool ZrPlayerTasksComponent::RunGettingUp()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    if (!ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) &&
        !ai->IsInFsmState(ZrPersonAiComponent::WaitState()) && !ai->IsInFsmState(Ai(AI_READY_POSE)))
        return true;
    if (m_iIncidentState == 3) {
        // A lasting injury: he walks off for good.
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
    m_pMatchActivity->RegisterCard(m_pPlayer, yellow ? 1 : 2);
    ArmTimer(TIMER_WAIT_CARD, g_fGameMatchWaitcardTime);
    m_iMatchScore -= 5;
    m_pMatchActivity->ChangeMatchStateChecked(CARD_STATE);
    ChangeTask(Task(TASK_WAIT_FOR_CARD), false);
    return true;
}
