// ZrPlayerAiComponent's tackles: the requests, the standing tackle's approach and start (its action and variant by
// the angle to the target; outside a match the AI turns the tackler, in a match the animation does) and the slide
// that starts at the distance of the approach speed.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "app/ZrEntity.h"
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
    if (IsBusy()) {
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
        action == ZrLabel8("DEFENSIVETORUNTACKLE"))
        return true; // the touch follows the animation's key
    PersonStateData& data = GetStateData();
    const ZrVec3 target = data.m_kTargetPosition;
    if (!IsSetPoint(target))
        return true;
    if (data.m_iMode == 1 && !MoveTowards(target, data.m_uSpeedIndex, true)) {
        SetGait(data.m_uSpeedIndex);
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
            SetBusy(true);
        }
    } else {
        PlayAction("TACKLE");
        m_pCurrentVariant = a > 0.0f ? "left" : "right";
        SetBusy(true);
    }
    // In a match the animation carries the tackler round; elsewhere the AI turns him.
    if (!IsInMatch())
        RotateEntityAboutUpClamped(this, turn, kThreeEighthsPi);
    return true;
}

bool ZrPlayerAiComponent::RunSlideTackle()
{
    if (HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (m_kCurrentAction == ZrLabel8("SLIDINGTACKLE"))
        return true; // the touch follows the animation's key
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
    SetBusy(true);
    return true;
}
