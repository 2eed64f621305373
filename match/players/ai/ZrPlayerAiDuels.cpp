// ZrPlayerAiComponent's duel states, in least form: the marker in "doing a tackle-challenge" carries out at the touch
// the outcome the match's duel component decided (the ball won, the foul, the defender beaten or falling); the carrier
// in "doing a dribbling" keeps the duel's dribble check running. The bodies' moves (the approach, the tackle and trick
// animations, the alignments) are not built: root motion does not move a match player yet.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "app/ZrEntity.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>

using namespace ZrMatchPlayerStates;

namespace
{
// A duel ends this long after its tackle time.
constexpr f32 kDuelExpireAfterTackle = 3.0f;

ZrTackleDribblingComponent* DuelOf(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks ? ZrTackleDribblingComponent::FindInActivity(tasks->GetMatchActivity()) : nullptr;
}
} // namespace

bool ZrPlayerAiComponent::RequestTackleChallenge(ZrEntity* opponent, bool force)
{
    if (!opponent)
        return false;
    PersonStateData data;
    data.m_pTargetEntity = opponent;
    return RequestState(Ai(AI_DOING_A_TACKLE_CHALLENGE), data, force);
}

bool ZrPlayerAiComponent::RequestDribble(ZrEntity* opponent, bool force, const ZrVec3& position)
{
    PersonStateData data;
    data.m_pTargetEntity = opponent;
    data.m_kTargetPosition = position;
    data.m_uSpeedIndex = 1;
    return RequestState(Ai(AI_DOING_A_DRIBBLING), data, force);
}

bool ZrPlayerAiComponent::RunAnimation(const char* label, ZrLabel8 followUp, bool flag)
{
    if (!label || !*label)
        return false;
    (void)flag;
    m_kAnimationFollowUp = followUp;
    ZrPersonAiComponent::RunAnimation(ZrLabel8(label), followUp);
    return PlayAction(label);
}

void ZrPlayerAiComponent::ReleaseBallAndContinue()
{
    ZrPlayerEntity* me = GetPlayerEntity();
    ZrBallEntity* ball = m_pBall ? ZrRttiKindCast<ZrBallEntity>(m_pBall) : nullptr;
    if (ball && me && ball->GetOwnerPlayer() == me)
        ball->SetOwnerPlayer(nullptr);
    SetBallAttachment(ZrLabel8());
    SetCurrentStateLocked(false);
    RequestContinue();
}

void ZrPlayerAiComponent::EndDuelState()
{
    SetCurrentStateLocked(false);
    RequestContinue();
}

bool ZrPlayerAiComponent::RunTackleChallenge()
{
    if (!IsInMatch()) {
        OnStateFinished(false);
        return true;
    }
    ZrPlayerEntity* me = GetPlayerEntity();
    ZrTackleDribblingComponent* duel = DuelOf(me);
    const ZrPlayerEntity* opponent =
        GetStateData().m_pTargetEntity ? ZrPlayerEntity::DynamicCast(GetStateData().m_pTargetEntity) : nullptr;
    const ZrPlayerAiComponent* other = ZrPlayerEntity::GetPlayerAiComponent(opponent);
    const bool holds = other && other->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
    const bool dribbling = other && other->IsInFsmState(Ai(AI_DOING_A_DRIBBLING));
    if (!duel || duel->GetDefender(false) != me || (!holds && !dribbling)) {
        EndDuelState();
        return true;
    }
    const ZrTackleDribblingComponent::Meeting* meeting = duel->GetMeetingPoint();
    if (!duel->IsDuelActive()) {
        EndDuelState();
        return true;
    }
    const f32 now = GetGameTime();
    if (!meeting || meeting->m_iTackleNow == 0)
        return true;
    if (meeting->m_fTime + kDuelExpireAfterTackle < now) {
        duel->EndDuel();
        EndDuelState();
        return true;
    }
    if (now + 0.5f * GetFrameTime() < meeting->m_fTime)
        return true;
    // The touch: the decided outcome carried out once.
    const i32 outcome = meeting->m_iOutcome;
    m_iLastDuelOutcome = outcome;
    ZrPlayerTasksComponent* tasks = me->GetTasksComponent();
    switch (outcome) {
    case ZrTackleDribblingComponent::OUTCOME_BALL_WON:
    case ZrTackleDribblingComponent::OUTCOME_DEFENDER_RUNS_ON:
        ResolveTackleChallenge();
        break;
    case ZrTackleDribblingComponent::OUTCOME_FOUL:
        duel->NudgeBallFoul();
        break;
    case ZrTackleDribblingComponent::OUTCOME_DEFENDER_FALLS:
        if (tasks)
            tasks->ReportMatchAction(21, false);
        duel->NudgeBallFall();
        break;
    default:
        if (tasks)
            tasks->ReportMatchAction(21, false);
        break;
    }
    duel->EndDuel();
    EndDuelState();
    return true;
}

bool ZrPlayerAiComponent::RunDribbling()
{
    if (!IsInMatch()) {
        OnStateFinished(false);
        return true;
    }
    ZrPlayerEntity* me = GetPlayerEntity();
    ZrTackleDribblingComponent* duel = DuelOf(me);
    // Outside a duel a busy carrier goes on, an idle one waits.
    if (!duel || duel->GetAttacker(false) != me) {
        if (IsCurrentStateLocked())
            EndDuelState();
        return true;
    }
    duel->GetTrickRecord();
    if (!duel->IsDuelActive() || GetGameTime() - GetTimeEntered() > g_fMatchTacklingDribblingTimeout) {
        duel->EndDuel();
        EndDuelState();
    }
    return true;
}
