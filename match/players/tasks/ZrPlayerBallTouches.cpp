// ZrPlayerTasksComponent: touching the ball: the push-touch that moves a free ball ahead of the player, the receiving
// touch of a player who meets a pass, the header struck at its contact event, the close of a restart after its kick,
// and the small animation tests of ball contacts.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerTuningSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr f32 PUSH_SPEED_FLOOR = 6.0f;
constexpr f32 PUSH_POWER_FACTOR = 1.5f;
constexpr f32 HALVING_SPEED_HIGH = 10.0f;
constexpr f32 HALVING_SPEED_LOW = 4.0f;
constexpr f32 TOUCH_FACING = 0.5236f;
constexpr f32 HEADER_EVENT_LEAD = 0.1f;
constexpr f32 HEADER_FACING = 1.3116f;
constexpr f32 NO_TIME = -3.4028235e38f;

ZrVec3 Unit(const ZrVec3& from, const ZrVec3& to)
{
    ZrVec3 d(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    if (length <= 0.0f)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    return ZrVec3(d.m_fX / length, d.m_fY / length, 0.0f);
}

ZrVec3 Flat(const ZrVec3& v)
{
    return Unit(ZrVec3(0.0f, 0.0f, 0.0f), v);
}
} // namespace

f32 ZrPlayerTasksComponent::PushTouchPower(f32 power, f32 ballSpeed)
{
    const f32 s = std::max(ballSpeed, PUSH_SPEED_FLOOR);
    f32 p = std::min(power, PUSH_POWER_FACTOR * s);
    // A slow ball is touched on gently.
    if (ballSpeed < HALVING_SPEED_HIGH)
        p *= 0.5f;
    if (ballSpeed < HALVING_SPEED_LOW)
        p *= 0.5f;
    return p;
}

f32 ZrPlayerTasksComponent::ReceiveTouchPower(ZrLabel8 locomotion, bool behindBall)
{
    if (locomotion == ZrLabel8("SPRINT"))
        return behindBall ? 1.5f : 12.0f;
    if (locomotion == ZrLabel8("RUN"))
        return behindBall ? 0.75f : 7.5f;
    if (locomotion == ZrLabel8("SLOWRUN"))
        return behindBall ? 0.495f : 4.95f;
    return 1.5f;
}

bool ZrPlayerTasksComponent::IsHeaderContactDue(f32 eventTime, f32 now)
{
    return eventTime <= NO_TIME || now >= eventTime - HEADER_EVENT_LEAD;
}

f32 ZrPlayerTasksComponent::ClearingHeaderHeight(i32 draw, f32 distance, f32 ballHeight)
{
    const f32 r = f32((draw % 40) - 20) / 40.0f;
    return r + distance / 25.0f + 0.2f + ballHeight;
}

bool ZrPlayerTasksComponent::IsHeaderAnimation() const
{
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    return animation && animation->IsKickingBallHead();
}

bool ZrPlayerTasksComponent::IsJumpAction() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    return ai && ai->GetCurrentAction() == ZrLabel8("JUMP");
}

bool ZrPlayerTasksComponent::IsStumbling() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    return action == ZrLabel8("STUMBLE") || action == ZrLabel8("STUMBLEBACKWARD");
}

ZrLabel8 ZrPlayerTasksComponent::GetLocomotion() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    return ai ? ai->GetCurrentAction() : ZrLabel8();
}

bool ZrPlayerTasksComponent::AllowsBallAction(ZrLabel8 target) const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || ai->GetBallAttachment() != ZrLabel8("ball"))
        return false;
    const ZrLabel8 current = ai->GetCurrentAction();
    const bool plain = current == ZrLabel8("STANCE") || current == ZrLabel8("WALK") ||
                       current == ZrLabel8("SLOWRUN") || current == ZrLabel8("SPRINT");
    if (target == ZrLabel8("RUN"))
        return plain;
    if (target == ZrLabel8("SPRINT"))
        return plain && current != ZrLabel8("SPRINT");
    if (plain && current != target)
        return true;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    return !animation || !animation->IsBusy();
}

f32 ZrPlayerTasksComponent::TouchPassReach() const
{
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (animation && ai && animation->IsControllingBallChest()) {
        const u32 speed = ai->GetAnimationSpeedIndex();
        if (speed == ZrPersonAiComponent::SPEED_NONE)
            return 1.5f;
        if (speed == 0)
            return 3.0f;
    }
    return 5.0f;
}

f32 ZrPlayerTasksComponent::ClearanceTouchPower() const
{
    const f32 power = m_iSpeedIndex <= 1 ? 15.0f : m_iSpeedIndex == 2 ? 20.0f : 25.0f;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    return ball && ball->GetTranslation().m_fZ > g_fPlayerFootCatchBallLimit ? power / 2.5f : power;
}

ZrVec3 ZrPlayerTasksComponent::GetPlayerBallPoint() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    ZrVec3 point = m_pPlayer ? m_pPlayer->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    if (ai)
        ai->GetBallPoint(point);
    return point;
}

void ZrPlayerTasksComponent::ReceiveBall()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return;
    ball->SetOwnerPlayer(m_pPlayer);
    if (ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(m_pPlayer))
        animation->SetWithBall(true);
    if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer))
        ai->SetBallAttachment(ZrLabel8("ball"));
}

bool ZrPlayerTasksComponent::TouchBall(f32 power)
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai)
        return false;
    if (IsHeaderAnimation()) {
        m_bBallStruck = true;
        return HeaderTouch(power);
    }
    if (IsStumbling())
        return false;
    return PushBallOn(power, false);
}

bool ZrPlayerTasksComponent::StumblePush(f32 power)
{
    // The stumble's own push comes after the ball is let go, with the stumble already running: the refusal of a
    // stumbling player's touches does not hold it back.
    return PushBallOn(power, true);
}

bool ZrPlayerTasksComponent::PushBallOn(f32 power, bool stumble)
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || ball->GetTimeSinceKick() < 0.05f)
        return false;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const f32 sampled = ball->GetTranslation().m_fZ;
    const f32 height = sampled > 0.5f ? sampled - 0.2f : 0.25f;
    const f32 speed = ball->GetSpeed();

    // Towards the attacked goal's middle near it, else straight up the pitch; his facing when that is not ahead.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const bool side = m_pTeam ? m_pTeam->GetSideFlag() : false;
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    const u32 zone = pitches ? pitches->GetPitchZone(pitch, side, ahead) : 4;
    const ZrVec3 goal = m_pTeam ? m_pTeam->GetAttackedGoal() : ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 reference(goal.m_fX, zone <= 2 ? goal.m_fY : at.m_fY, 0.0f);
    const ZrVec3 forward = Flat(m_pPlayer->GetForward());
    const ZrVec3 direction = IsFacingPoint(reference, TOUCH_FACING) ? Unit(at, reference) : forward;
    const f32 p = PushTouchPower(power, speed);
    ZrVec3 target(at.m_fX + direction.m_fX * p, at.m_fY + direction.m_fY * p, height);

    f32 g = 0.4f;
    GetGaitFactor(g);
    if (zone == 7) {
        // In the own box he keeps the ball close, his own receiver.
        target = ZrVec3(at.m_fX + forward.m_fX * g, at.m_fY + forward.m_fY * g, height);
        if (m_pTeam)
            m_pTeam->SetReceiver(m_pPlayer);
    }
    m_vTargetPosition = target;
    m_bTargetIsPosition = true;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsControllingBall() && !IsFacingPoint(ball->GetTranslation(), TOUCH_FACING))
        ball->Teleport(ZrVec3(at.m_fX + forward.m_fX * 0.2f, at.m_fY + forward.m_fY * 0.2f, ball->GetRadius()));
    const bool control = p < 1.0f;

    // Play resumes after a kick's transitional state.
    if (m_pMatchActivity->GetPreviousState() == 32 && m_pMatchActivity->GetMatchState() != 4)
        m_pMatchActivity->SetMatchState(4);
    ball->SetLastTouchPlayer(m_pPlayer);
    if (!stumble) {
        ai->RequestGoToPosition(ZrVec3(target.m_fX, target.m_fY, 0.0f), 2, true);
        MoveTo(target, true);
    }
    ++m_uTouchCount;
    ZrPassCalculation::PassBallFromFeet(this, target, 1.0f, false);
    if (m_pMatchActivity->GetMatchState() == 4 && m_pTeam) {
        m_pTeam->SetInPossession(true);
        if (ZrTeamComponent* other = m_pTeam->GetOpponent()) {
            other->SetInPossession(false);
            other->SetReceiver(nullptr);
        }
    }
    ReportMatchAction(20, false);
    if (stumble)
        return true;
    if (control)
        ChangeTask(Task(TASK_CONTROL_BALL_NOT_FEET), false);
    else
        ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::ReceiveTouch()
{
    using namespace ZrMatchPlayerStates;
    if (IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)))
        return false;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer)
        return false;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const bool controls = animation && animation->IsControllingBall();
    const ZrLabel8 locomotion = GetLocomotion();
    ZrPlayerEntity* last = ball->GetLastToucher();
    const ZrPlayerTasksComponent* lastTasks = last ? last->GetTasksComponent() : nullptr;
    if (last && last != m_pPlayer && last->GetTeam() != m_pPlayer->GetTeam() && lastTasks &&
        lastTasks->IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET))) {
        // A contested ball: the opponent's control against his.
        if (ZrTeamComponent::SkillCheck(last, 0, 1.0f)) {
            const bool exempt = IsInFsmState(Task(TASK_STUMBLING)) || IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)) ||
                                IsInFsmState(Task(TASK_QUICK_HEAD_THE_BALL));
            const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
            if (!exempt && !(ai && ai->GetBallAttachment() == ZrLabel8("ball_in_hands")))
                ChangeTask(Task(TASK_STUMBLING), false);
        } else if (controls) {
            ReceiveBall();
        } else {
            const f32 power = locomotion == ZrLabel8("RUN")       ? 0.75f
                              : locomotion == ZrLabel8("SLOWRUN") ? 0.495f
                                                                  : 1.5f;
            TouchBall(power);
        }
        return false;
    }
    const ZrVec3 point = GetPlayerBallPoint();
    const ZrVec3& b = ball->GetTranslation();
    const f32 d = std::sqrt((point.m_fX - b.m_fX) * (point.m_fX - b.m_fX) +
                            (point.m_fY - b.m_fY) * (point.m_fY - b.m_fY) +
                            (point.m_fZ - b.m_fZ) * (point.m_fZ - b.m_fZ));
    const bool behind = ball->IsBehind(m_pPlayer->GetTranslation());
    if (d > (behind ? 0.5f : StepDisplacement() + 0.5f))
        return false;
    if (controls) {
        ReceiveBall();
        ChangeTask(Task(TASK_CONTROL_BALL_NOT_FEET), false);
        return false;
    }
    m_fLastReceivePower = ReceiveTouchPower(locomotion, behind);
    TouchBall(m_fLastReceivePower);
    ChangeTask(Task(TASK_CONTROL_BALL_NOT_FEET), false);
    return false;
}

f32 ZrPlayerTasksComponent::StepDisplacement() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball)
        return 0.0f;
    const ZrVec3& a = ball->GetMeasuredPosition();
    const ZrVec3& b = ball->GetPreviousPosition();
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    const f32 dz = a.m_fZ - b.m_fZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool ZrPlayerTasksComponent::HeaderTouch(f32 power)
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai)
        return false;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && !IsHeaderContactDue(animation->GetEventTime("touchball"), animation->GetTime()))
        return false;
    const ZrVec3& b = ball->GetTranslation();
    if (ball->GetTimeSinceKick() < 0.45f || b.m_fZ <= g_fPlayerChestCatchBallLimit)
        return false;
    f32 p = power;
    if (IsFacingPoint(b, HEADER_FACING) && p < 4.0f)
        p = 4.0f;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    // An ordered pass goes to its receiver; without one the stored target is cleared away.
    const bool pass = m_bPassOrdered && (m_bTargetIsPosition || m_pTargetPlayer);
    ZrVec3 target = m_vTargetPosition;
    if (pass && !m_bTargetIsPosition) {
        const ZrVec3 f = Flat(m_pTargetPlayer->GetForward());
        const ZrVec3& r = m_pTargetPlayer->GetTranslation();
        target = ZrVec3(r.m_fX + 2.0f * f.m_fX, r.m_fY + 2.0f * f.m_fY, 0.6f);
    }
    const f32 distance = ZrPitchUtility::DistanceXY(at, target);
    if (pass)
        p = std::max(std::min(std::min(p, distance), 1.25f * distance + 4.0f), 10.0f);
    const ZrVec3 direction = Unit(at, target);
    const ZrVec3 aim = b.m_fZ >= g_fPlayerHeadingBallLimit
                           ? ZrVec3(at.m_fX + direction.m_fX * p * 1.2f, at.m_fY + direction.m_fY * p * 1.2f,
                                    at.m_fZ)
                           : ZrVec3(at.m_fX + direction.m_fX * p * 0.8f, at.m_fY + direction.m_fY * p * 0.8f,
                                    target.m_fZ);
    ball->SetLastTouchPlayer(m_pPlayer);
    ++m_uTouchCount;
    if (!pass) {
        const f32 apex = ClearingHeaderHeight(RandomPercent(), ZrPitchUtility::DistanceXY(at, aim), b.m_fZ);
        ZrPassCalculation::KickBallOverHeight(aim, this, ZrVec3(0.0f, 0.0f, 0.0f), apex, g_fMatchClearanceHeaderForce,
                                              true);
        m_bLoftedPass = true;
        ReportMatchAction(10, false);
    } else {
        f32 h = p / 25.0f + 0.2f + f32(RandomPercent() % 10) / 20.0f;
        if (m_pTargetPlayer && m_pTargetPlayer->GetTasksComponent())
            m_pTargetPlayer->GetTasksComponent()->ExpectPass(m_pPlayer, aim, true);
        if (m_pTeam)
            m_pTeam->SetReceiver(m_pTargetPlayer);
        if (ZrTeamComponent::SkillCheck(m_pPlayer, 4, 1.5f) && m_pTargetPlayer &&
            ZrPitchUtility::DistanceXY(m_pTargetPlayer->GetTranslation(), aim) < 14.0f)
            h *= 0.5f;
        const bool loft = !m_pTargetPlayer || !m_pTeam || !m_pTeam->IsInPossession() || distance >= 18.0f ||
                          m_pTeam->IsPassLaneBlocked(m_pPlayer, aim, 0.5f, distance);
        if (loft)
            ZrPassCalculation::KickBallOverHeight(aim, this, ZrVec3(0.0f, 0.0f, 0.0f), b.m_fZ + h,
                                                  g_fMatchHighPassHeaderForce, true);
        else
            ZrPassCalculation::PassBallFromFeet(this, aim, g_fMatchLowPassHeaderForce, true);
        m_bLoftedPass = loft;
        ReportMatchAction(4, false);
    }
    if (m_pMatchActivity->GetPreviousState() == 32 && m_pMatchActivity->GetMatchState() != 4)
        m_pMatchActivity->SetMatchState(4);
    return true;
}

void ZrPlayerTasksComponent::CloseRestart()
{
    if (!m_pMatchActivity)
        return;
    ZrMatchActivity& match = *m_pMatchActivity;
    if (match.GetPreviousState() == 3 || match.GetPreviousState() == 25)
        match.SetMatchState(4);
    const u32 s = match.GetMatchState();
    if (s == 45) {
        match.SetMatchState(31);
    } else if (s == 3 || s == 6 || (s >= 24 && s <= 28)) {
        match.SetMatchState(4);
        if (m_pTeam && s != 6)
            m_pTeam->SetRestartTaker(nullptr);
    } else if (s == 29) {
        match.SetMatchState(32);
        if (m_pTeam)
            m_pTeam->SetRestartTaker(nullptr);
    }
    if (match.GetPreviousState() == 32)
        match.SetMatchState(4);
    if (match.GetMatchState() == 41 && m_pTeam)
        m_pTeam->SetRestartTaker(nullptr);
}
