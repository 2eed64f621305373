// ZrPlayerTargetChains: the three chains that turn an off-ball player's formation point (or a defensive point) into
// the target he walks to: the general chain, the zonal marking chain and the defensive finish; each passes the point
// through the adjustment steps in its order and ends with the moving step, or stops without a move.
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"

#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "scene/ZrFsmStateBase.h"

using namespace ZrPlayerTargetFrames;

namespace
{
// The formation point, false when it is not valid.
bool GetFormationPoint(const ZrPlayerEntity* player, ZrVec3& out)
{
    const ZrPlayerPositionComponent* position = PositionOf(player);
    if (!position || !position->HasTarget())
        return false;
    out = position->GetTarget();
    return true;
}
} // namespace

ZrPlayerEntity* ZrPlayerTasksComponent::GetBallPlayer(const ZrTeamComponent* team)
{
    using namespace ZrMatchPlayerStates;
    const ZrMatchActivity* match = team ? team->Match() : nullptr;
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball)
        return nullptr;
    ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (owner) {
        const ZrPlayerTasksComponent* tasks = owner->GetTasksComponent();
        return tasks && tasks->GetTeam() == team ? owner : nullptr;
    }
    ZrPlayerEntity* designated = team->GetReceiver();
    const ZrPlayerTasksComponent* tasks = designated ? designated->GetTasksComponent() : nullptr;
    if (!tasks)
        return nullptr;
    for (ETaskState state : {TASK_RUN_TO_THE_BALL, TASK_CLEAR, TASK_SHOOT, TASK_PASS_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                             TASK_RECEIVE_THE_BALL, TASK_QUICK_PASS_THE_BALL})
        if (tasks->IsInFsmState(Task(state)))
            return designated;
    return nullptr;
}

bool ZrPlayerTasksComponent::UpdateTacticalPosition()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    ZrVec3 target;
    if (!MakeFrame(*this, frame))
        return true;
    // The shoot-out: the formation point kept the restart distance off the ball.
    if (frame.m_uState >= 37 && frame.m_uState <= 41) {
        if (!GetFormationPoint(m_pPlayer, target))
            return true;
        AdjustTargetForRestartDistance(target);
        return MoveToTarget(target, target);
    }
    // The back support of the team's ball player waits for the team's choice of him (not built): no player is
    // chosen, so every player takes his tactical position.
    if (!GetFormationPoint(m_pPlayer, target))
        return true;
    AdjustTargetForBallWidth(target);
    AdjustTargetForLines(target);
    AdjustTargetForBallCarrier(target);
    AdjustTargetForOpponentDefence(target);
    AdjustTargetForLastPair(target);
    AdjustTargetForHoldingMidfield(target);
    // "fake run" moves the player itself.
    if (IsInFsmState(Task(TASK_FAKE_RUN)))
        return true;
    AdjustTargetForForwardSpacing(target);
    AdjustTargetForRestartDistance(target);
    AdjustTargetForCorner(target);
    AdjustTargetForAttackingThird(target);
    if (frame.IsBigPitch()) {
        AdjustTargetInOpponentBox(target);
        AdjustTargetForTeammates(target);
    }
    // An onside player keeps an offside target in open play.
    PullTargetOnside(target, 1.0f, 1.0f, true, 1.0f);
    AdjustTargetForRestartDistance(target);
    frame.Clamp(target, 1.0f);
    return MoveToTarget(target, frame.Ball());
}

bool ZrPlayerTasksComponent::UpdateMarkingPosition()
{
    // The "can play the ball at once" test comes with the on-ball checks; until then the chain always runs.
    TargetFrame frame;
    ZrVec3 target;
    if (!MakeFrame(*this, frame) || !GetFormationPoint(m_pPlayer, target))
        return true;
    AdjustTargetForBallWidth(target);
    AdjustTargetForLines(target);
    AdjustTargetForForwardSpacing(target);
    PullTargetOnside(target, 2.5f, 2.5f);
    if (frame.IsBigPitch())
        AdjustTargetForTeammates(target);
    frame.Clamp(target, 0.4f);
    AdjustTargetForRestartDistance(target);
    AdjustTargetForCorner(target);
    AdjustTargetTowardSpot(target);
    return MoveToTarget(target, frame.Ball());
}

bool ZrPlayerTasksComponent::UpdateDefensivePosition(ZrVec3 target, const ZrVec3& lookAt)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    if (!marking || !marking->HasMarkingOrder()) {
        frame.Clamp(target, 0.4f);
        AdjustTargetForHoldingLine(target);
        AdjustTargetForLineStep(target);
        AdjustTargetForDefenderSpacing(target);
        AdjustTargetForLastPair(target);
        AdjustTargetForLastManSafety(target);
        AdjustTargetForBall(target);
        AdjustTargetGoalSide(target);
        AdjustTargetForMarkedBallPlayer(target);
        AdjustTargetForRestartDistance(target);
        frame.Clamp(target, 0.4f);
    }
    // With an opponent to watch (the marked one, or the ball player who names him as marker) the follow in defence
    // mode comes with its request (not built): he goes to the target, which the marking operations put goal side of
    // that opponent.
    return MoveToTarget(target, lookAt);
}
