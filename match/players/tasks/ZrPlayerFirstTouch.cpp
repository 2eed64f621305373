// ZrPlayerTasksComponent: the first touch: the reaction to a ball arriving at the player by its height (head, chest
// or thigh, feet), the taking of possession, the states "reacting to quick turn" and "control ball not feet", the
// receiving run and the chase of an endangered pass.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>

namespace
{
// The head band starts this far below the heading limit.
constexpr f32 HEAD_BAND = 0.25f;
// How high a jumping player reaches; the animation data hold no reach of their own.
constexpr f32 JUMP_REACH = 2.6f;
constexpr f32 BALL_FACING = 1.5707964f;
constexpr f32 HEADER_POWER_FACTOR = 1.2f;

f32 RoundedPlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    const auto round = [](f32 v) { return std::ceil(v / 0.01f - 0.5f) * 0.01f; };
    const f32 dx = round(a.m_fX) - round(b.m_fX);
    const f32 dy = round(a.m_fY) - round(b.m_fY);
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

bool ZrPlayerTasksComponent::ReactToArrivingBall()
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer || ball->GetOwnerPlayer() || ball->GetTimeSinceKick() < 0.1f ||
        IsInFsmState(Task(TASK_STUMBLING)))
        return false;
    const ZrVec3& b = ball->GetTranslation();
    const ZrLabel8 locomotion = GetLocomotion();
    const f32 reach = ReachDistance(locomotion);
    const f32 k = StepDisplacement() + reach;
    if (k < RoundedPlaneDistance(GetPlayerBallPoint(), b) &&
        k < ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), b))
        return false;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const bool header = IsHeaderAnimation();
    const bool controls = animation && animation->IsControllingBall();
    const f32 h = b.m_fZ;
    // Read before the touch makes him the toucher.
    const ZrPlayerEntity* lastKicker = ball->GetLastToucher();
    m_uLastBodyPart = 0;
    if (h > g_fPlayerThighCatchBallLimit) {
        if (h > JUMP_REACH + 0.25f)
            return false;
        m_uLastBodyPart = h > g_fPlayerHeadingBallLimit - HEAD_BAND ? 3 : 2;
        if (m_uLastBodyPart == 3) {
            if (header) {
                m_bBallStruck = true;
                m_eFirstTouch = FIRST_TOUCH_HEADER;
                return HeaderTouch(ball->GetSpeed() * HEADER_POWER_FACTOR);
            }
            m_eFirstTouch = FIRST_TOUCH_TAKEN;
            return TakePossession();
        }
        if (IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)) || IsInFsmState(Task(TASK_RECEIVE_THE_BALL))) {
            m_eFirstTouch = FIRST_TOUCH_TAKEN;
            return TakePossession();
        }
        if (controls) {
            m_eFirstTouch = FIRST_TOUCH_RECEIVED;
            ReceiveBall();
        } else if (header) {
            m_eFirstTouch = FIRST_TOUCH_HEADER;
            HeaderTouch(ball->GetSpeed() * HEADER_POWER_FACTOR);
        } else {
            m_eFirstTouch = FIRST_TOUCH_PUSHED;
            TouchBall(locomotion == ZrLabel8("SPRINT")    ? 4.95f
                      : locomotion == ZrLabel8("RUN")     ? 3.75f
                      : locomotion == ZrLabel8("SLOWRUN") ? 3.0f
                                                          : 1.5f);
        }
        // A ball an opponent just played in open play is not yet under control.
        const bool opponentLast = lastKicker && lastKicker->GetTeam() != m_pPlayer->GetTeam();
        if (!(opponentLast && m_pMatchActivity->GetMatchState() == 4))
            ChangeTask(Task(TASK_CONTROL_BALL_NOT_FEET), false);
        return true;
    }
    m_uLastBodyPart = 1;
    if (IsFacingPoint(b, BALL_FACING)) {
        const f32 ahead = locomotion == ZrLabel8("SLOWRUN") ? 1.5f : locomotion == ZrLabel8("RUN") ? 3.0f : reach;
        const ZrVec3& at = m_pPlayer->GetTranslation();
        const ZrVec3 f = m_pPlayer->GetForward();
        const ZrVec3 look(at.m_fX + f.m_fX * ahead, at.m_fY + f.m_fY * ahead, 0.0f);
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const bool inside = m_pMatchActivity->HasPitch() || !pitches ||
                            pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), look, 0.18f);
        if (inside && m_pLastPasser && !m_bSlowApproach && IsInFsmState(Task(TASK_RECEIVE_THE_BALL))) {
            m_eFirstTouch = FIRST_TOUCH_RECEIVE_TOUCH;
            ReceiveTouch();
            return true;
        }
    }
    m_eFirstTouch = FIRST_TOUCH_TAKEN;
    return TakePossession();
}

bool ZrPlayerTasksComponent::TakePossession()
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer || ball->GetOwnerPlayer() == m_pPlayer)
        return false;
    const f32 sinceKick = ball->GetTimeSinceKick();
    const ZrPlayerEntity* last = ball->GetLastToucher();
    const u32 state = m_pMatchActivity->GetMatchState();
    if (last == m_pPlayer && sinceKick < 0.1f)
        return false;
    if (last && last->GetTeam() != m_pPlayer->GetTeam() && state == 4 && sinceKick < 0.2f)
        return false;
    if (ZrPitchUtility::DistanceXY(GetPlayerBallPoint(), ball->GetTranslation()) > StepDisplacement() + 0.8f)
        return false;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    bool given = false;
    if (animation && animation->IsControllingBall()) {
        ReceiveBall();
        given = true;
    } else if (state == 45) {
        ReceiveBall();
        given = true;
    } else if (state == 2 || state == 4) {
        if (ball->GetOwnerPlayer())
            return false;
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
        if (animation && animation->IsKickingBall()) {
            if (ball->GetTranslation().m_fZ >= g_fPlayerFootKickBallLimit)
                return false;
            const bool designated = m_pTeam && m_pTeam->GetReceiver() == m_pPlayer && m_pTeam->IsInPossession();
            if (!designated && sinceKick <= 0.3f && !m_pPlayer->IsGoalkeeper() && sinceKick <= 0.03f * ball->GetSpeed())
                return false;
        } else if (!ai || !(ai->IsInFsmState(Ai(AI_GOING_TO_TAKE_THE_BALL)) ||
                            ai->IsInFsmState(Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT))) ||
                   IsHeaderAnimation()) {
            return false;
        }
        ReceiveBall();
        given = true;
    }
    if (!given)
        return false;
    if (m_pTeam) {
        m_pTeam->SetInPossession(true);
        if (ZrTeamComponent* other = m_pTeam->GetOpponent()) {
            other->SetInPossession(false);
            other->SetReceiver(nullptr);
        }
    }
    ReportMatchAction(m_pPlayer->IsGoalkeeper() ? 17 : 20, false);
    return true;
}

bool ZrPlayerTasksComponent::RunReactingToQuickTurn()
{
    if (m_iQuickTurnFrames > 0)
        --m_iQuickTurnFrames;
    if (m_iQuickTurnFrames == 0)
        GoForBall();
    return true;
}

bool ZrPlayerTasksComponent::ChaseEndangeredPass()
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!ball || !m_pPlayer || !other || !pitches || m_pMatchActivity->GetMatchState() != 4 ||
        !m_pTeam->IsInPossession() || ball->GetOwnerPlayer() || ball->GetTimeSinceKick() <= 0.67f)
        return false;
    const ZrVec3& target = ball->GetPlayerVector();
    const ZrPlayerEntity* o = other->FindNearestPlayer(target, nullptr);
    const ZrPlayerEntity* m = m_pTeam->FindNearestPlayer(target, nullptr);
    if (!o || !m)
        return false;
    const f32 lineX = m_pTeam->GetOwnGoal().m_fX;
    const f32 theirs = ZrPitchUtility::DistanceXY(o->GetTranslation(), target);
    const f32 ours = ZrPitchUtility::DistanceXY(m->GetTranslation(), target);
    const f32 theirLine = std::fabs(o->GetTranslation().m_fX - lineX);
    const f32 myLine = std::fabs(m_pPlayer->GetTranslation().m_fX - lineX);
    const bool endangered = (theirs < 1.1f * ours && theirLine < 1.1f * myLine) ||
                            (!IsFacingPoint(target, 0.5262f) && theirs < 1.25f * ours && theirLine < 1.25f * myLine);
    // Far forward, or in the middle in an attacking mood, the pass is left to run.
    const u32 zone = pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(), target);
    if (zone <= 2 || (zone <= 5 && IsInAttackingMood()))
        return false;
    if (endangered && !IsInFsmState(Task(TASK_RUN_TO_THE_BALL)))
        GoForBall();
    return endangered;
}

bool ZrPlayerTasksComponent::StartReceiving()
{
    using namespace ZrMatchPlayerStates;
    ZrVec3 point;
    f32 time = 0.0f;
    if (IsInFsmState(Task(TASK_FALLING)) || !GetBallTarget(point, time) ||
        !RequestMove(point, u32(m_iSpeedIndex < 0 ? 0 : m_iSpeedIndex), true))
        return false;
    ChangeTask(Task(TASK_RECEIVE_THE_BALL), false);
    return true;
}

bool ZrPlayerTasksComponent::RunControlBallNotFeet()
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || !pitches ||
        !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), 0.0f)) {
        ChooseDefaultTask(false);
        return true;
    }
    if (ball->GetOwnerPlayer() == m_pPlayer) {
        ChangeTask(Task(TASK_CONTROL_BALL), false);
        return true;
    }
    // The AI at rest, or the opponent he marks has won it in the same way or stands off his ball point: over.
    const bool resting = ai->IsInFsmState(Ai(AI_READY_POSE)) ||
                         ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
                         ai->IsInFsmState(ZrPersonAiComponent::WaitState());
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    const ZrPlayerTasksComponent* theirs = marked ? marked->GetTasksComponent() : nullptr;
    bool over = resting || (theirs && ball->GetLastToucher() == marked &&
                            theirs->IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)));
    ZrVec3 mine;
    f32 time = 0.0f;
    if (!over && marked && GetMeetingPoint(mine, time))
        over = ZrPitchUtility::DistanceXY(marked->GetTranslation(), mine) >= 0.8f;
    if (over)
        ChooseDefaultTask(false);
    return true;
}
