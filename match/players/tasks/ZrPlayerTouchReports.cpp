// ZrPlayerTasksComponent: the AI's reports of a touch of the ball: what a control, a kick, a tackle or a save does to
// the ball, and the kick of a ball the player strikes.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>
#include <vector>

namespace
{
constexpr u32 TOUCH_CONTROL = 0;
constexpr u32 TOUCH_KICK = 1;
constexpr u32 TOUCH_TACKLE = 2;
constexpr u32 TOUCH_SAVE_HIT = 3;
constexpr u32 TOUCH_SAVE_HOLD = 4;
constexpr u32 KICK_TACKLE = 7;

f32 Distance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    const f32 dz = a.m_fZ - b.m_fZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

f32 ZrPlayerTasksComponent::ReachDistance(ZrLabel8 locomotion)
{
    if (locomotion == ZrLabel8("SPRINT"))
        return 1.1f;
    if (locomotion == ZrLabel8("RUN"))
        return 1.0f;
    if (locomotion == ZrLabel8("WALK"))
        return 0.8f;
    return 0.9f;
}

bool ZrPlayerTasksComponent::OnBallTouched(u32 kind, u32 detail)
{
    using namespace ZrMatchPlayerStates;
    m_uLastTouchKind = kind;
    m_uLastTouchDetail = detail;
    ++m_uTouchReports;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return true;
    SetTeamFocusPlayer(m_pPlayer);
    const ZrVec3 point = GetPlayerBallPoint();
    const ZrVec3& b = ball->GetTranslation();
    ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (IsInFsmState(Task(TASK_STUMBLING))) {
        f32 r = StepDisplacement() + 0.5f;
        if (!ZrTeamComponent::SkillCheckAverage(m_pPlayer, 1.0f))
            r *= 0.5f;
        if (Distance(point, b) < r) {
            const u32 speed = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer)
                                  ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer)->GetAnimationSpeedIndex()
                                  : ZrPersonAiComponent::SPEED_NONE;
            TouchBall(speed == 3 ? 4.5f : speed == 2 ? 3.0f : speed == 1 ? 2.5f : 1.5f);
            m_bBallStruck = true;
        }
        return true;
    }
    const bool missedBehind = !owner && ball->IsBehind(point);
    if (IsInFsmState(Task(TASK_MISS_THE_BALL)))
        return missedBehind;
    switch (kind) {
    case TOUCH_CONTROL: {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
        if (pitch == ZrLabel8("BigPitch") && pitches && !pitches->IsInsidePitch(pitch, b, 0.18f))
            return true;
        return ReactToArrivingBall();
    }
    case TOUCH_KICK: {
        if (owner == m_pPlayer) {
            m_bBallStruck = true;
            ExecuteKick(detail, 10.0f);
            return true;
        }
        if (!owner) {
            if (!IsBallInHitReach())
                return missedBehind;
            const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
            if (animation && animation->IsKickingBall()) {
                m_bBallStruck = true;
                if (IsHeaderAnimation())
                    HeaderTouch(ball->GetSpeed() * 1.2f);
                else
                    ExecuteKick(detail, 10.0f);
                return true;
            }
            ReceiveTouch();
            return true;
        }
        if (owner->GetTeam() != m_pPlayer->GetTeam()) {
            // The ball poked off an opponent's feet.
            if (ZrTeamComponent::SkillCheckAverage(m_pPlayer, 1.0f) &&
                !ZrTeamComponent::SkillCheck(m_pPlayer, 6, 1.0f)) {
                ZrPlayerTasksComponent* other = owner->GetTasksComponent();
                const ZrLabel8 gait = other ? other->GetLocomotion() : ZrLabel8();
                ball->SetOwnerPlayer(nullptr);
                if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(owner))
                    ai->SetBallAttachment(ZrLabel8());
                if (other)
                    other->TouchBall(gait == ZrLabel8("SPRINT")    ? 4.95f
                                     : gait == ZrLabel8("RUN")     ? 3.75f
                                     : gait == ZrLabel8("SLOWRUN") ? 3.375f
                                                                   : 3.0f);
            }
            return true;
        }
        return true;
    }
    case TOUCH_TACKLE: {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
        if (ai && (ai->IsInReceiveState() || ai->IsInKickState()))
            return ReactToArrivingBall();
        f32 r = StepDisplacement() + 0.5f;
        if (!ZrTeamComponent::SkillCheckAverage(m_pPlayer, 0.5f))
            r *= 0.5f;
        if (Distance(point, b) >= r)
            return false;
        ReportMatchAction(14, false);
        ReportMatchAction(13, false);
        ExecuteKick(KICK_TACKLE, ZrTeamComponent::SkillCheckAverage(m_pPlayer, 1.0f) ? 10.0f : 2.5f);
        // The decision to go for the ball follows with the loose-ball run.
        return true;
    }
    case TOUCH_SAVE_HIT:
    case TOUCH_SAVE_HOLD:
        return IsSaveOver(kind == TOUCH_SAVE_HOLD);
    default:
        return false;
    }
}

bool ZrPlayerTasksComponent::IsBallInHitReach() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return false;
    const f32 k = StepDisplacement() + ReachDistance(GetLocomotion());
    const ZrVec3& b = ball->GetTranslation();
    return ZrPitchUtility::DistanceXY(GetPlayerBallPoint(), b) <= k ||
           ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), b) <= k;
}

bool ZrPlayerTasksComponent::ExecuteKick(u32 kind, f32 power)
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return false;
    m_uLastKickKind = kind;
    m_fLastKickPower = power;
    ++m_uKicks;
    // The shot's strike is its own.
    if (IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SHOOT)))
        return ExecuteShot();
    // The requested target: the receiver where he will be, else the stored point, else ahead of him.
    ZrVec3 target = m_vTargetPosition;
    if (!m_bTargetIsPosition && m_pTargetPlayer)
        target = m_pTargetPlayer->GetTranslation();
    else if (!m_bTargetIsPosition) {
        const ZrVec3& at = m_pPlayer->GetTranslation();
        const ZrVec3 f = m_pPlayer->GetForward();
        target = ZrVec3(at.m_fX + f.m_fX * power, at.m_fY + f.m_fY * power, 0.0f);
    }
    const bool owned = ball->GetOwnerPlayer() == m_pPlayer;
    if (owned) {
        // From his state and his animation both: a kick from the hands left the animation holding the ball.
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer))
            ai->ReleaseBall();
        ball->SetOwnerPlayer(nullptr);
    }
    ball->SetLastTouchPlayer(m_pPlayer);
    bool kicked = false;
    if (m_bLoftedPass) {
        const f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), target);
        kicked = ZrPassCalculation::KickBallOverHeight(target, this, ZrVec3(0.0f, 0.0f, 0.0f), 1.0f + d / 10.0f, 1.0f,
                                                       false);
    } else {
        kicked = ZrPassCalculation::PassBallFromFeet(this, target, 1.0f, false);
    }
    ReportMatchAction(KickActionKind(kind), false);
    // The kick's common end: the receiver of a pass learns that it has left.
    if (kicked && kind != KICK_TACKLE)
        NotifyPassReceiver();
    return kicked;
}

f32 ZrPlayerTasksComponent::RaceTime(const ZrPlayerEntity& player, const ZrVec3& point, f32 time)
{
    // Turning to the point costs time.
    f32 t = time;
    if (!IsFacingPoint(player, point, 1.0471976f))
        t += 0.2f;
    if (!IsFacingPoint(player, point, 2.0943952f))
        t += 0.4f;
    return t;
}

bool ZrPlayerTasksComponent::IsBallLeftToOthers() const
{
    using namespace ZrMatchPlayerStates;
    if (IsInFsmState(Task(TASK_PROTEST)) || IsInFsmState(Task(TASK_GETTING_UP)) || IsInFsmState(Task(TASK_FALLING)) ||
        IsInFsmState(Task(TASK_WAIT_TACKLED)) || IsInFsmState(Task(TASK_WAIT_TACKLE)) ||
        IsInFsmState(Task(TASK_STUMBLING)))
        return true;
    if (IsInFsmState(Task(TASK_QUICK_HEAD_THE_BALL)) || IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)) ||
        IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)))
        return false;
    if (!m_pPlayer || !m_pTeam || m_iInjuryState != 0 || m_pPlayer->IsGoalkeeper())
        return true;
    std::vector<ZrTeamComponent::Interceptor> list;
    if (!m_pTeam->GetInterceptors(list))
        return true;
    const ZrTeamComponent::Interceptor* own = nullptr;
    for (const ZrTeamComponent::Interceptor& entry : list)
        if (entry.m_pPlayer == m_pPlayer)
            own = &entry;
    if (!own)
        return true;
    const f32 t0 = RaceTime(*m_pPlayer, own->m_kPoint, own->m_fTime);
    const f32 m0 = own->m_fSecond;
    for (const ZrTeamComponent::Interceptor& entry : list) {
        const ZrPlayerEntity* q = entry.m_pPlayer;
        if (!q || q == m_pPlayer || q->IsGoalkeeper())
            continue;
        const ZrPlayerTasksComponent* tasks = q->GetTasksComponent();
        if (tasks && (tasks->IsInFsmState(Task(TASK_QUICK_HEAD_THE_BALL)) ||
                      tasks->IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)) ||
                      tasks->IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL))))
            return true;
        const f32 tq = RaceTime(*q, entry.m_kPoint, entry.m_fTime);
        if ((tq < t0 && entry.m_fSecond <= m0) || (tq == t0 && entry.m_fSecond < m0))
            return true;
    }
    return false;
}

bool ZrPlayerTasksComponent::IsOpponentFirstToBall() const
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || !m_pTeam || m_iInjuryState != 0)
        return false;
    constexpr f32 QUARTER = 0.78539816f;
    constexpr f32 TURN_COST = 0.67f;
    std::vector<ZrTeamComponent::Interceptor> own;
    m_pTeam->GetInterceptors(own);
    const ZrTeamComponent::Interceptor* mine = nullptr;
    for (const ZrTeamComponent::Interceptor& entry : own)
        if (entry.m_pPlayer == m_pPlayer)
            mine = &entry;
    if (!mine)
        return false;
    f32 t0 = mine->m_fTime;
    if (!IsFacingPoint(mine->m_kPoint, QUARTER))
        t0 += TURN_COST;
    const f32 d0 = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), mine->m_kPoint);
    const ZrTeamComponent* other = m_pTeam->GetOpponent();
    std::vector<ZrTeamComponent::Interceptor> theirs;
    if (!other || !other->GetInterceptors(theirs))
        return false;
    for (const ZrTeamComponent::Interceptor& entry : theirs) {
        const ZrPlayerEntity* q = entry.m_pPlayer;
        if (!q)
            continue;
        const u32 line = q->GetLine();
        if (line == 0 || line == ZrPlayerEntity::LINE_BENCH || line == ZrPlayerEntity::LINE_OFF || line == 6)
            continue;
        const ZrPlayerTasksComponent* tasks = q->GetTasksComponent();
        if (tasks && (tasks->IsInFsmState(Task(TASK_GETTING_UP)) || tasks->IsInFsmState(Task(TASK_FALLING))))
            continue;
        const f32 e = ZrPitchUtility::DistanceXY(q->GetTranslation(), entry.m_kPoint);
        if (d0 < TURN_COST * e)
            continue;
        f32 tq = entry.m_fTime;
        if (!IsFacingPoint(*q, entry.m_kPoint, QUARTER))
            tq += TURN_COST;
        if (TURN_COST * d0 > e)
            return true;
        if (t0 - 0.1f >= tq && t0 - m_fTime > 0.33f)
            return true;
    }
    return false;
}
