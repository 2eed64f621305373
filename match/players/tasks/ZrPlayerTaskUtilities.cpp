// ZrPlayerTasksComponent: the task utilities: the movement target, the move requests to the AI component, the
// ready pose or wait, the action log's kind of a kick and the on-target test of an action's end point, the gait
// factor.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>

namespace
{
constexpr f32 QUARTER_TURN_HALF = 0.78539816f;
} // namespace

bool ZrPlayerTasksComponent::MoveTo(const ZrVec3& point, bool force)
{
    const f32 dx = m_vMoveTarget.m_fX - point.m_fX;
    const f32 dy = m_vMoveTarget.m_fY - point.m_fY;
    const f32 dz = m_vMoveTarget.m_fZ - point.m_fZ;
    const f32 d2 = dx * dx + dy * dy + dz * dz;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const bool inside = m_pPlayer && m_pMatchActivity && pitches &&
                        pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), m_pPlayer->GetTranslation(), 0.18f);
    if (d2 <= 0.25f && !force && inside)
        return true;
    m_vPreviousMoveTarget = m_vMoveTarget;
    m_bMoveTargetReached = false;
    m_fMoveTargetMark = 0.0f;
    m_vMoveTarget = ZrVec3(point.m_fX, point.m_fY, 0.0f);
    return false;
}

bool ZrPlayerTasksComponent::RequestMove(const ZrVec3& point, u32 speedIndex, bool setTarget)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    u32 s = speedIndex;
    const f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), point);
    // A walk or a slow run that changes nothing is skipped, unless he must turn for it or runs on an order.
    if (s < 3 && !(std::fabs(ai->GetSignedAngleToPoint(point)) <= QUARTER_TURN_HALF) && !m_bRunOrder && d < 0.5f)
        return false;
    const bool slowRun = s <= 0;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const bool standing = ai->GetAnimationSpeedIndex() >= ZrPersonAiComponent::SPEED_NONE;
    if (s == 3 && (standing || (animation && animation->IsControllingBall())))
        s = 2;
    static const ZrLabel8 s_kSprint("SPRINT");
    if (ai->GetCurrentAction() == s_kSprint && ai->GetBallAttachment() == BallLabel() && s < 2)
        s = 2;
    const ZrVec3 ground(point.m_fX, point.m_fY, 0.0f);
    const ZrLabel8 held = ai->GetBallAttachment();
    const bool holds = held == BallLabel() || held == BallInHandsLabel();
    if (m_iInjuryState != 0 && !holds) {
        if (m_pPlayer->GetMode() == ZrPlayerEntity::MODE_TRAINING) {
            m_pPlayer->SetTranslation(m_vMoveTarget);
            RequestReadyPoseOrWait();
            return false;
        }
        if (!ai->RequestInjuredGoTo(ground, slowRun, m_bInjuryPlainWalk, setTarget))
            return false;
        if (setTarget)
            MoveTo(ground, false);
        return true;
    }
    const bool requested = RequestGoToPosition(ground, s, setTarget);
    if (requested && setTarget)
        MoveTo(ground, false);
    return requested;
}

bool ZrPlayerTasksComponent::RequestTakeBall(u32 speedIndex, const ZrVec3& point)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity || m_pMatchActivity->GetMatchState() == 21)
        return false;
    if (const ZrBallEntity* ball = m_pMatchActivity->GetBall())
        m_vBallReference = ball->GetTranslation();
    return ai->RequestTakeBall(point, speedIndex);
}

bool ZrPlayerTasksComponent::RequestTakeBallAndStop(bool force, u32 speedIndex, const ZrVec3& point)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity || m_pMatchActivity->GetMatchState() == 21)
        return false;
    if (const ZrBallEntity* ball = m_pMatchActivity->GetBall())
        m_vBallReference = ball->GetTranslation();
    return ai->RequestTakeBallAndStop(force, point, speedIndex);
}

bool ZrPlayerTasksComponent::RequestBallRun(const ZrVec3& point, u32 speedIndex, bool careful)
{
    const ZrVec3 ground(point.m_fX, point.m_fY, 0.0f);
    const bool taken = careful ? RequestTakeBallAndStop(false, speedIndex, ground) : RequestTakeBall(speedIndex, ground);
    if (taken)
        MoveTo(ground, false);
    return taken;
}

bool ZrPlayerTasksComponent::RequestGoToPosition(const ZrVec3& point, u32 speedIndex, bool force)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    // A turn with the ball at his feet is not cut short.
    if (ai->GetBallAttachment() == BallLabel() && ai->IsTurnAnimationRunning())
        return false;
    m_fLastGoToTime = m_fTime;
    return ai->RequestGoToPosition(ZrVec3(point.m_fX, point.m_fY, 0.0f), speedIndex, force);
}

bool ZrPlayerTasksComponent::RequestReadyPoseOrWait()
{
    using namespace ZrMatchPlayerStates;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const bool free = ball && !ball->GetOwnerPlayer();
    if ((free && (ai->IsInReceiveState() || ai->IsInKickState())) || ai->IsInFsmState(Ai(AI_DOING_A_SAVE)) ||
        ai->IsInFsmState(Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL)) || ai->IsInFsmState(Ai(AI_DOING_A_SAVE_SMOTHERING)))
        return false;
    if (ball)
        m_vBallReference = ball->GetTranslation();
    if (m_pMatchActivity && m_pMatchActivity->GetMatchState() != 4)
        return ai->RequestState(ZrPersonAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData(), true);
    return ai->RequestReadyPose();
}

u32 ZrPlayerTasksComponent::KickActionKind(u32 kickKind) const
{
    using namespace ZrMatchPlayerStates;
    const u32 s = m_pMatchActivity ? m_pMatchActivity->GetMatchState() : 4;
    const u32 p = m_pMatchActivity ? m_pMatchActivity->GetPreviousState() : 4;
    // The restart states' kinds; the previous state decides in the shoot-out's two states.
    auto byState = [s, p](u32 otherPrevious, u32 otherState, u32 previous26) -> u32 {
        if (s == 31 || s == 32) {
            switch (p) {
            case 25: return 27;
            case 26: return previous26;
            case 27: return 30;
            case 28: return 25;
            case 29: return 29;
            default: return otherPrevious;
            }
        }
        switch (s) {
        case 24:
        case 26: return 5;
        case 28: return 25;
        case 27: return 30;
        case 29: return 29;
        case 25: return 27;
        default: return otherState;
        }
    };
    if (kickKind <= 2) {
        if (m_uPassKind == 3 || m_uPassKind == 4)
            return 6;
        if (IsInFsmState(Task(TASK_CLEAR)))
            return 9;
        return byState(3, 3, 3);
    }
    if (kickKind == 3) {
        const ZrFsmStateBase* shoot = &Task(TASK_SHOOT);
        if (GetCurrentFsmState() == shoot || GetPreviousFsmState() == shoot)
            // The activity's shot tests grow with the shooting states: a plain shot meanwhile.
            return s == 25 ? 27 : 0;
        return byState(63, 18, 63);
    }
    return 63;
}

bool ZrPlayerTasksComponent::IsEndPointOnTarget(const ZrVec3& end) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!pitch)
        return false;
    const ZrVec3& centre = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    return !ZrPitchUtility::IsInsidePitch(*pitch, end, -0.1f) && std::fabs(centre.m_fY - end.m_fY) < 3.47f &&
           end.m_fZ < 2.26f;
}

bool ZrPlayerTasksComponent::GetGaitFactor(f32& out) const
{
    out = 0.4f;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    static const f32 FACTORS[] = {0.5f, 1.0f, 2.0f, 3.3f};
    const u32 speed = ai->GetAnimationSpeedIndex();
    if (speed < 4) {
        out = FACTORS[speed];
        return true;
    }
    if (speed == ZrPersonAiComponent::SPEED_NONE) {
        out = 0.2f;
        return true;
    }
    return false;
}

bool ZrPlayerTasksComponent::AllowsWhistle() const
{
    using namespace ZrMatchPlayerStates;
    constexpr u32 OWN_HALF_FIRST_ZONE = 4;
    static const ETaskState KEEPING[] = {TASK_HOLD_BALL,        TASK_HOLDING_BALL,          TASK_DRIBBLE_BALL,
                                         TASK_CONTROL_BALL,     TASK_CONTROL_BALL_NOT_FEET, TASK_RECEIVE_THE_BALL,
                                         TASK_TURN_TO_RECEIVER, TASK_TURN_TO_POINT,         TASK_IS_IN_GOAL};
    // He keeps the ball (it is his, and he is neither striking it nor in a duel for it) in his own half: his side is
    // not on the attack.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!pitches || !ball || !m_pTeam || ball->GetOwnerPlayer() != m_pPlayer)
        return false;
    bool keeping = false;
    for (ETaskState task : KEEPING)
        keeping = keeping || IsInFsmState(Task(task));
    return keeping && pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(),
                                            ball->GetTranslation()) >= OWN_HALF_FIRST_ZONE;
}

void ZrPlayerTasksComponent::ReportMatchAction(u32 kind, bool onTarget)
{
    if (!m_pMatchActivity || !m_pPlayer || m_pMatchActivity->HasPitch())
        return;
    ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(m_pMatchActivity->GetLevel());
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    if (!log || !ball)
        return;
    // The log's action keeps where it started: the ball.
    const ZrVec3& start = ball->GetTranslation();
    log->AddAction(ZrMatchAction(m_pPlayer, m_pMatchActivity->GetMatchClock(), kind, ZrVec2(start.m_fX, start.m_fY),
                                 onTarget));
}
