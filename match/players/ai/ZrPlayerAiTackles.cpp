// ZrPlayerAiComponent's tackles: the requests, the standing tackle's approach and start (its action and variant by
// the angle to the target; outside a match the AI turns the tackler, in a match the animation does) and the slide
// that starts at the distance of the approach speed.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrEntityTurning.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 kQuarterPi = 0.7853982f;
constexpr f32 kThreeQuarterPi = 2.3561945f;
constexpr f32 kThreeEighthsPi = 1.1780972f;
constexpr f32 kHalfPi = 1.5707964f;
constexpr f32 kPi = 3.14159265f;

bool IsSetPoint(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}
} // namespace

f32 ZrPlayerAiComponent::GetSlideTackleDistance(ZrLabel8 speed)
{
    if (speed == ZrMatchPlayerNames::g_kLabelRunning)
        return g_fPlayerSlidingTackleDistanceRun;
    if (speed == ZrMatchPlayerNames::g_kLabelSprinting)
        return g_fPlayerSlidingTackleDistanceSprint;
    if (speed == ZrMatchPlayerNames::g_kLabelSlowrunning)
        return g_fPlayerSlidingTackleDistanceSlowRun;
    return g_fPlayerSlidingTackleDistanceLowSpeed;
}

bool ZrPlayerAiComponent::RequestDirect(u32 state, const PersonStateData& data)
{
    const ZrFsmStateBase& wanted = Ai(EAiState(state));
    if (GetCurrentFsmState() == &wanted) {
        GetStateData() = data;
        return true;
    }
    if (IsCurrentStateLocked()) {
        QueueState(wanted, data);
        return true;
    }
    EnterStateNow(wanted, data);
    return true;
}

bool ZrPlayerAiComponent::RequestTackle(const ZrVec3& position, bool defensive, i32 mode)
{
    if (HasBallAtFeet() || HasBallInHands())
        return false;
    PersonStateData data;
    data.m_kTargetPosition = position;
    data.m_uFlag = defensive ? 1u : 0u;
    data.m_iMode = mode;
    return RequestDirect(AI_DOING_A_TACKLE, data);
}

bool ZrPlayerAiComponent::RequestSlideTackle(const ZrVec3& position, u32 speedIndex)
{
    PersonStateData data;
    data.m_kTargetPosition = position;
    data.m_uSpeedIndex = speedIndex;
    return RequestDirect(AI_DOING_A_SLIDE_TACKLE, data);
}

bool ZrPlayerAiComponent::RunTackle()
{
    if (HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        OnStateEntered();
        return true;
    }
    const ZrLabel8 action = m_kCurrentAction;
    if (action == ZrLabel8("TACKLE") || action == ZrLabel8("DEFENSIVETACKLE") ||
        action == ZrLabel8("DEFENSIVETORUNTACKLE")) {
        if (IsSetPoint(m_kContactPlan.m_vContactPoint) && GetTouchTime() != -FLT_MAX)
            AlignToContact();
        WaitForTackleTouch();
        return true;
    }
    PersonStateData& data = GetStateData();
    const ZrVec3 target = data.m_kTargetPosition;
    if (!IsSetPoint(target))
        return true;
    if (data.m_iMode == 1) {
        if (MoveTowards(target, data.m_uSpeedIndex, true)) {
            if (m_kCurrentAction != ZrMatchPlayerNames::g_kLabelReady)
                PlayAction("READY");
        } else if (!IsTurningInPlace()) {
            SetGait(data.m_uSpeedIndex);
        }
        // The plan: the ball where the tackle would meet it, else the target.
        const f32 now = GetGameTime();
        const f32 ahead = g_fMatchTacklingTimetotouchballTackle;
        const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
        ZrMotionRecord record;
        u32 index = 0;
        if (ball && ball->GetTrajectoryRecordAtTime(now + ahead, index, record) && record.m_fTime >= now)
            SetPlanDirectForTackle(record.m_kPosition, record.m_fTime, index);
        else
            SetPlanDirectForTackle(target, -1.0f, 0);
        const ZrVec3 me = GetOwnerPosition();
        const f32 dx = m_kContactPlan.m_vContactPoint.m_fX - me.m_fX;
        const f32 dy = m_kContactPlan.m_vContactPoint.m_fY - me.m_fY;
        const f32 speed = RunningSpeedWithBall();
        const f32 travel = speed > 0.0f ? std::sqrt(dx * dx + dy * dy) / speed : FLT_MAX;
        if (m_kContactPlan.m_uTrajectoryIndex == 0)
            m_kContactPlan.m_fContactTime = now + travel;
        if (m_kContactPlan.m_fContactTime - now > ahead || travel > ahead)
            return true;
    }
    const f32 a = GetSignedAngleToPoint(target);
    f32 turn = a;
    if (data.m_iMode == 1 || IsStanding()) {
        PlayAction(data.m_uFlag ? "DEFENSIVETORUNTACKLE" : "DEFENSIVETACKLE");
        if (std::fabs(a) < kQuarterPi) {
            m_pCurrentVariant = "forward";
        } else if (std::fabs(a) < kThreeQuarterPi) {
            m_pCurrentVariant = a > 0.0f ? "left" : "right";
            turn = a > 0.0f ? a - kHalfPi : a + kHalfPi;
        } else {
            m_pCurrentVariant = "backward";
            turn = a > 0.0f ? kPi - a : -kPi - a;
            SetCurrentStateLocked(true);
        }
    } else {
        PlayAction("TACKLE");
        m_pCurrentVariant = a > 0.0f ? "left" : "right";
        SetCurrentStateLocked(true);
    }
    // In a match the animation carries the tackler round; elsewhere the AI turns him.
    if (!IsInMatch())
        RotateEntityAboutUpClamped(this, turn, kThreeEighthsPi);
    StartTackleAnimation();
    return true;
}

f32 ZrPlayerAiComponent::RunningSpeedWithBall() const
{
    if (const ZrPersonAnimationComponent* animation = GetAnimation())
        return animation->GetActionStateSpeed(ZrMatchPlayerNames::g_kLabelRunning, true);
    const ZrIds* ids = ZrIds::Instance();
    const ZrIds::ActionStateInfo* info = ids ? ids->FindActionState(ZrMatchPlayerNames::g_kLabelRunning) : nullptr;
    return info ? info->m_fSpeedValueWithBall : 0.0f;
}

void ZrPlayerAiComponent::StartTackleAnimation()
{
    m_fContactStart = GetGameTime();
    if (GetTouchTime() != 0.0f || !IsCurrentStateLocked())
        return;
    const ZrPersonAnimationComponent* component = GetAnimation();
    if (component && component->IsActive() && component->GetActiveSequence()) {
        SetTouchTime(component->GetEventTime("touchball"));
        return;
    }
    // No sequence plays: its key comes after the tackle's look-ahead.
    const f32 base = g_fCharacterBaseFreq > 0.0f ? g_fCharacterBaseFreq : 1.0f;
    SetTouchTime(m_fContactStart + g_fMatchTacklingTimetotouchballTackle / base);
}

void ZrPlayerAiComponent::WaitForTackleTouch()
{
    const f32 touch = GetTouchTime();
    if (touch == 0.0f || touch > GetGameTime() + 0.5f * GetFrameTime())
        return;
    SetTouchTime(0.0f);
    OnBallTouchCallback();
}

bool ZrPlayerAiComponent::RunSlideTackle()
{
    if (HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (m_kCurrentAction == ZrLabel8("SLIDINGTACKLE")) {
        WaitForTackleTouch();
        return true;
    }
    const PersonStateData& data = GetStateData();
    const ZrVec3 target = data.m_kTargetPosition;
    if (!IsSetPoint(target))
        return true;
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner)
        return true;
    const ZrVec3 me = owner->GetTranslation();
    const f32 dx = target.m_fX - me.m_fX, dy = target.m_fY - me.m_fY, dz = target.m_fZ - me.m_fZ;
    const char* speedName = GetSpeedLabel(data.m_uSpeedIndex);
    const f32 reach = GetSlideTackleDistance(ZrLabel8(speedName ? speedName : "standing"));
    if (!(dx * dx + dy * dy + dz * dz < reach * reach)) {
        SetGait(data.m_uSpeedIndex);
        MoveTowards(target, data.m_uSpeedIndex, true);
        return true;
    }
    TurnEntityTowards(this, target, kPi);
    const ZrEntity* ball = m_pBall;
    const f32 side = ball ? GetSignedAngleToPoint(ball->GetTranslation()) : 0.0f;
    PlayAction("SLIDINGTACKLE");
    m_pCurrentVariant = ball && side > 0.0f ? "right" : "left";
    SetCurrentStateLocked(true);
    StartTackleAnimation();
    return true;
}
