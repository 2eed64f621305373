// ZrPlayerTasksComponent: starting a pass: the moving test, the turn towards a point or a player before a kick, and
// the four starts of the pass candidate.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>

namespace
{
// An outfield player kicks without turning within 80 degrees; a goalkeeper within 30 degrees.
constexpr f32 KICK_FACING = 1.3962634f;
constexpr f32 KEEPER_FACING = 0.52359878f;
// The speed modes of the turn requests: a goalkeeper walks round, an outfield player runs.
constexpr u32 KEEPER_TURN_MODE = 0;
constexpr u32 OUTFIELD_TURN_MODE = 2;
} // namespace

bool ZrPlayerTasksComponent::IsMoving() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    return action == ZrLabel8("WALK") || action == ZrLabel8("JUMP") || action == ZrLabel8("SLOWRUN") ||
           action == ZrLabel8("RUN") || action == ZrLabel8("SPRINT");
}

bool ZrPlayerTasksComponent::TurnTowardsPoint(const ZrVec3& point)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const f32 angle = std::fabs(GetPlaneAngleToPoint(*m_pPlayer, point));
    const bool faced = IsFacingPoint(point, KICK_FACING);
    // A turn in progress is neither cut nor reported as faced.
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (ai->IsTurnAnimationRunning() || (animation && animation->IsTurning()))
        return false;
    const bool keeper = m_pPlayer->IsGoalkeeper();
    if (keeper ? angle <= KEEPER_FACING : faced)
        return true;
    const ZrVec3 previous = m_vMoveTarget;
    if (RequestMove(point, keeper ? KEEPER_TURN_MODE : OUTFIELD_TURN_MODE, false)) {
        m_vPreviousMoveTarget = previous;
        m_vMoveTarget = ZrVec3(point.m_fX, point.m_fY, 0.0f);
    }
    return false;
}

bool ZrPlayerTasksComponent::TurnTowardsPlayer(const ZrPlayerEntity* player)
{
    if (!player)
        return false;
    return TurnTowardsPoint(ZrPlayerPositionComponent::GetTargetPosition(*player, 1.0f));
}

ZrVec3 ZrPlayerTasksComponent::GetPassStartTarget() const
{
    if (m_bTargetIsPosition)
        return m_vTargetPosition;
    if (!m_pTargetPlayer)
        return ZrVec3::Unset();
    return ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
}

bool ZrPlayerTasksComponent::StartPass()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || (!m_bTargetIsPosition && !m_pTargetPlayer))
        return false;
    if (ZrTeamComponent::IsHoldingBall(m_pPlayer)) {
        const bool faced =
            m_bTargetIsPosition ? TurnTowardsPoint(m_vTargetPosition) : TurnTowardsPlayer(m_pTargetPlayer);
        if (!faced) {
            // The state repeats the decision until he faces the target.
            if (!IsInFsmState(Task(TASK_TURN_PASS_THE_BALL)))
                ChangeTask(Task(TASK_TURN_PASS_THE_BALL), false);
            return false;
        }
    } else if (!IsFacingPassTarget(GetPassStartTarget())) {
        return false;
    }
    return ChoosePass(false);
}

bool ZrPlayerTasksComponent::StartPassWithoutTurning()
{
    if (!m_pPlayer || (!m_bTargetIsPosition && !m_pTargetPlayer))
        return false;
    if (!ZrTeamComponent::IsHoldingBall(m_pPlayer) && !IsFacingPassTarget(GetPassStartTarget()))
        return false;
    return ChoosePass(false);
}

bool ZrPlayerTasksComponent::StartPassDirect()
{
    if (!m_pPlayer || (!m_bTargetIsPosition && !m_pTargetPlayer))
        return false;
    return ChoosePass(false);
}

bool ZrPlayerTasksComponent::StartFirstTimePass()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || (!m_bTargetIsPosition && !m_pTargetPlayer))
        return false;
    if (ZrTeamComponent::IsHoldingBall(m_pPlayer)) {
        const bool faced =
            m_bTargetIsPosition ? TurnTowardsPoint(m_vTargetPosition) : TurnTowardsPlayer(m_pTargetPlayer);
        if (!faced) {
            if (!IsInFsmState(Task(TASK_TURN_PASS_THE_BALL)))
                ChangeTask(Task(TASK_TURN_PASS_THE_BALL), false);
            return false;
        }
    }
    return ChoosePass(false);
}
