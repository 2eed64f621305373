// ZrPlayerAiComponent's receiving and kick states: the checks that end them (no ball, a ball already held, a kick
// without a target), the approach over the contact plan and the start of the contact state; the free kick's
// run-up choice.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>

using namespace ZrMatchPlayerStates;

namespace
{
bool IsSet(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}
} // namespace

const char* ZrPlayerAiComponent::ChooseFreeKickVariant(i32 mode, bool rightFoot)
{
    switch (mode) {
    case 0:
        return rightFoot ? "short_run_up_right_foot" : "short_run_up_left_foot";
    case 1:
        return rightFoot ? "medium_run_up_right_foot" : "medium_run_up_left_foot";
    case 2:
        return rightFoot ? "long_run_up_right_foot" : "long_run_up_left_foot";
    default:
        return "short_run_up_right_foot";
    }
}

bool ZrPlayerAiComponent::RunReceiving()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball || HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    const ZrFsmStateBase* state = GetCurrentFsmState();
    const PersonStateData& data = GetStateData();
    u32 speed = data.m_uSpeedIndex;
    u32 approach = data.m_uSpeedIndex;
    const bool waiting = state == &Ai(AI_WAITING_THE_BALL);
    if (waiting) {
        speed = 2;
        approach = SPEED_NONE;
    } else if (state == &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT)) {
        approach = SPEED_NONE;
    }
    const ZrVec3 direction = IsSet(data.m_kTargetPosition) ? data.m_kTargetPosition : ZrVec3(0.0f, 0.0f, 0.0f);
    ApproachBall(ZrMatchPlayerNames::g_kLabelBallControl, waiting, true, speed, approach,
                 !ball->IsTrajectoryPending(), direction, ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    return true;
}

bool ZrPlayerAiComponent::RunKicking()
{
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball) {
        OnStateFinished(false);
        return true;
    }
    const PersonStateData& data = GetStateData();
    ZrVec3 target = data.m_kTargetPosition;
    if (!IsSet(target) && data.m_pTargetEntity)
        target = data.m_pTargetEntity->GetTranslation();
    if (!IsSet(target)) {
        ZR_LOG_ERROR("%s", "No valid target set in kick ball requests!\n");
        OnStateFinished(false);
        return true;
    }
    if (HasBallAtFeet() || HasBallInHands())
        return true; // the kick from where he stands comes with the kick animations' choice
    const ZrFsmStateBase* state = GetCurrentFsmState();
    const bool waiting =
        state == &Ai(AI_WAITING_THE_BALL_AND_PASSING_IT) || state == &Ai(AI_WAITING_THE_BALL_AND_DOING_A_SHOT);
    ApproachBall(ZrMatchPlayerNames::g_kLabelBallKick, waiting, false, waiting ? 2u : data.m_uSpeedIndex,
                 waiting ? u32(SPEED_NONE) : data.m_uSpeedIndex, !ball->IsTrajectoryPending(),
                 ZrVec3(0.0f, 0.0f, 0.0f), target);
    return true;
}

void ZrPlayerAiComponent::ApproachBall(ZrLabel8 action, bool waiting, bool receiving, u32 speedIndex,
                                       u32 approachSpeedIndex, bool trajectoryReady, const ZrVec3& direction,
                                       const ZrVec3& target)
{
    (void)target;
    const ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    if (!ball || !trajectoryReady)
        return;
    const f32 now = GetGameTime();
    const bool valid = IsContactPlanStillValid(m_kContactPlan);
    if (!valid || now >= GetNextPlanTime()) {
        ZrBallContactPlan plan;
        // Head and chest allowed until the tasks keep their run urgency and training its high-balls flag.
        const bool allowHigh = true;
        if (ComputeContactPlan(waiting, action, speedIndex, approachSpeedIndex, direction, allowHigh, plan)) {
            m_kContactPlan = plan;
            SetPlanRefresh(true);
        } else if (!valid) {
            m_kContactPlan.Reset();
        }
        SetNextPlanTime(now + g_fPlayerInterceptionPointComputationDelay);
    }
    if (!m_kContactPlan.HasAction())
        return;
    const bool due = m_kContactPlan.m_fContactTime - now <= 0.5f * GetFrameTime() + m_kContactPlan.m_fTouchLeadTime;
    if (m_kContactPlan.m_bReachable && due) {
        EnterStateNow(Ai(receiving ? AI_HOOKING_THE_BALL : AI_HITTING_THE_BALL), GetStateData());
        return;
    }
    if (!MoveTowards(m_kContactPlan.m_vStandPoint, speedIndex, m_kContactPlan.m_bReachable))
        SetGait(speedIndex);
}
