// ZrPlayerAiComponent's duel states, in least form: the marker in "doing a tackle-challenge" carries out at the touch
// the outcome the match's duel component decided (the ball won, the foul, the defender beaten or falling); the carrier
// in "doing a dribbling" keeps the duel's dribble check running and runs on with the ball towards his dribble point. Before a tackle is due the marker approaches: in the
// carrier's way he stands there facing him (the crouched movement's blends are not built), else he runs after a point
// ahead of him. The tackle and trick animations and the alignments are not built.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "world/ZrEntityTurning.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
// A duel ends this long after its tackle time.
constexpr f32 kDuelExpireAfterTackle = 3.0f;
constexpr f32 DUEL_PI = 3.14159265f;
// The dribbler is at his point within this, and then carries on this far along his facing.
constexpr f32 kDribbleArrivalDistance = 0.5f;
constexpr f32 kDribbleCarryOn = 3.0f;

// Whether the entity is a player whose AI runs the state.
bool InDuelState(ZrEntity* entity, EAiState state)
{
    const ZrPlayerEntity* player = entity ? ZrRttiKindCast<ZrPlayerEntity>(entity) : nullptr;
    const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    return ai && ai->IsInFsmState(Ai(state));
}

ZrTackleDribblingComponent* DuelOf(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks ? ZrTackleDribblingComponent::FindInActivity(tasks->GetMatchActivity()) : nullptr;
}
} // namespace

// A duel's two requests are entered at once unless the body is busy (a run or a move gives way to them): taken by
// the interruption rule, a carrier's dribble waited behind his run and the marker's challenge was never met.
bool ZrPlayerAiComponent::RequestTackleChallenge(ZrEntity* opponent, bool force)
{
    if (!opponent || (!force && !InDuelState(opponent, AI_DOING_A_DRIBBLING)))
        return false;
    PersonStateData data;
    data.m_pTargetEntity = opponent;
    return RequestDirect(AI_DOING_A_TACKLE_CHALLENGE, data);
}

bool ZrPlayerAiComponent::RequestDribble(ZrEntity* opponent, bool force, const ZrVec3& position)
{
    if (!force && (!opponent || !InDuelState(opponent, AI_DOING_A_TACKLE_CHALLENGE)))
        return false;
    PersonStateData data;
    data.m_pTargetEntity = opponent;
    data.m_kTargetPosition = position;
    data.m_uSpeedIndex = 1;
    return RequestDirect(AI_DOING_A_DRIBBLING, data);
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

void ZrPlayerAiComponent::ReleaseBall()
{
    ZrPlayerEntity* me = GetPlayerEntity();
    ZrBallEntity* ball = m_pBall ? ZrRttiKindCast<ZrBallEntity>(m_pBall) : nullptr;
    if (ball && me && ball->GetOwnerPlayer() == me)
        ball->SetOwnerPlayer(nullptr);
    SetBallAttachment(ZrLabel8());
    if (ZrPersonAnimationComponent* animation = GetAnimation()) {
        const ZrLabel8 held = animation->GetObjectLabel();
        if (held == ZrPlayerTasksComponent::BallLabel() || held == ZrPlayerTasksComponent::BallInHandsLabel())
            animation->SetWithBall(false);
    }
}

void ZrPlayerAiComponent::ReleaseBallAndContinue()
{
    ReleaseBall();
    SetCurrentStateLocked(false);
    RequestContinue();
}

void ZrPlayerAiComponent::EndBallContact(bool touched)
{
    m_bContactRunning = false;
    m_bContactArmed = false;
    m_bContactDone = touched;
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
    if (!meeting || meeting->m_iTackleNow == 0) {
        // No tackle due yet: a busy challenger is done, a free one goes after the carrier.
        if (IsCurrentStateLocked()) {
            EndDuelState();
            return true;
        }
        const bool pointSet = meeting && meeting->m_vPosition.m_fX != ZrTackleDribblingComponent::UNSET;
        ApproachDuel(*opponent, pointSet ? &meeting->m_vPosition : nullptr);
        return true;
    }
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

void ZrPlayerAiComponent::ApproachDuel(const ZrPlayerEntity& opponent, const ZrVec3* tacklePoint)
{
    const ZrVec3 o = opponent.GetTranslation();
    const ZrVec3 f = opponent.GetForward();
    const ZrVec3 ahead(f.m_fX, f.m_fY, 0.0f);
    const ZrVec3 chase = tacklePoint ? *tacklePoint
                                     : ZrVec3(o.m_fX + ahead.m_fX * g_fMatchTacklingTackledistanceAverage,
                                              o.m_fY + ahead.m_fY * g_fMatchTacklingTackledistanceAverage, o.m_fZ);
    ZrVec3 d(chase.m_fX - o.m_fX, chase.m_fY - o.m_fY, 0.0f);
    if (d.Length() < FLT_EPSILON)
        d = ahead;
    d.Unitize();
    const ZrVec3 p = GetOwnerPosition();
    // The challenger seen from the chase point, against the carrier's facing.
    ZrVec3 seen(p.m_fX - chase.m_fX, p.m_fY - chase.m_fY, 0.0f);
    const f32 seenLength = seen.Length();
    const f32 cosine = seenLength > FLT_EPSILON
                           ? (seen.m_fX * ahead.m_fX + seen.m_fY * ahead.m_fY) / (seenLength * ahead.Length())
                           : 1.0f;
    const f32 limit = m_kCurrentAction == ZrLabel8("DEFENSIVEMOVEMENT") ? DUEL_PI / 2.0f : DUEL_PI / 4.0f;
    const f32 angle = std::acos(cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine));
    if (angle < limit) {
        // In front: he stands in the carrier's way, at the point past the chase point, facing the carrier.
        const ZrVec3 block(chase.m_fX + d.m_fX * g_fMatchTacklingTackledistanceAverage,
                           chase.m_fY + d.m_fY * g_fMatchTacklingTackledistanceAverage, p.m_fZ);
        const bool near = seenLength <= g_fMatchTacklingMaxdistancefromtargetCrouchmovement;
        if (near || MoveTowards(block, 2, false)) {
            TurnEntityTowards(this, o, ScaleByFrameTime(g_fMaxMovementRotationLimit));
            if (m_uAnimationSpeed != SPEED_NONE && !m_bTurnRunning)
                PlayAction("STANCE");
            return;
        }
        SetGait(2);
        return;
    }
    // Behind or beside: a point ahead of the carrier on the challenger's side, pushed far along his way to it.
    const ZrVec3 left(-d.m_fY, d.m_fX, 0.0f);
    const f32 side = (p.m_fX - o.m_fX) * left.m_fX + (p.m_fY - o.m_fY) * left.m_fY >= 0.0f
                         ? g_fMatchTacklingChaseattackerSideoffset
                         : -g_fMatchTacklingChaseattackerSideoffset;
    const ZrVec3 near(chase.m_fX + d.m_fX * g_fMatchTacklingChaseattackerForwardoffset + left.m_fX * side,
                      chase.m_fY + d.m_fY * g_fMatchTacklingChaseattackerForwardoffset + left.m_fY * side, p.m_fZ);
    const ZrVec3 target(p.m_fX + 20.0f * (near.m_fX - p.m_fX), p.m_fY + 20.0f * (near.m_fY - p.m_fY), p.m_fZ);
    const u32 speed = std::fabs(GetSignedAngleToPoint(near)) <= DUEL_PI / 4.0f ? 3u : 2u;
    MoveTowards(target, speed, false);
    SetGait(speed);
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
    const ZrTackleDribblingComponent::Trick* trick = duel->GetTrickRecord();
    if (!duel->IsDuelActive() || GetGameTime() - GetTimeEntered() > g_fMatchTacklingDribblingTimeout) {
        duel->EndDuel();
        EndDuelState();
        return true;
    }
    if (trick)
        StepDribble(trick->m_iKind, trick->m_fTime, trick->m_vTarget);
    else
        StepDribble(ZrTackleDribblingComponent::KIND_NONE, ZrTackleDribblingComponent::UNSET,
                    ZrVec3(ZrTackleDribblingComponent::UNSET, ZrTackleDribblingComponent::UNSET,
                           ZrTackleDribblingComponent::UNSET));
    return true;
}

void ZrPlayerAiComponent::StepDribble(i32 kind, f32 trickTime, const ZrVec3& trickPoint)
{
    // The carrier goes on with the ball while the duel lasts: the defender's tackle is decided only while he moves.
    // The trick animations' own phase is not played here; a trick's point is run to like a dribble's.
    if (!HasBallAtFeet())
        return;
    const PersonStateData& data = GetStateData();
    const f32 now = GetGameTime();
    ZrVec3 target = data.m_kTargetPosition;
    u32 speed = data.m_uSpeedIndex == 2 ? 2u : 1u;
    if (kind == ZrTackleDribblingComponent::KIND_RUN)
        speed = 2;
    const bool due = trickTime != ZrTackleDribblingComponent::UNSET && now + 0.5f * GetFrameTime() >= trickTime;
    if (due && trickPoint.m_fX != ZrTackleDribblingComponent::UNSET) {
        target = trickPoint;
        speed = 2;
    }
    const ZrVec3 me = GetOwnerPosition();
    const bool unset = !(std::fabs(target.m_fX) < 1.0e6f) || !(std::fabs(target.m_fY) < 1.0e6f);
    const f32 dx = target.m_fX - me.m_fX, dy = target.m_fY - me.m_fY;
    // Without a point, or once at it, he carries on the way he faces.
    if (unset || dx * dx + dy * dy < kDribbleArrivalDistance * kDribbleArrivalDistance) {
        const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
        const ZrVec3 f = owner ? owner->GetForward() : ZrVec3(1.0f, 0.0f, 0.0f);
        target = ZrVec3(me.m_fX + f.m_fX * kDribbleCarryOn, me.m_fY + f.m_fY * kDribbleCarryOn, me.m_fZ);
    }
    target.m_fZ = me.m_fZ;
    if (!MoveTowards(target, speed, false))
        SetGait(speed);
}
