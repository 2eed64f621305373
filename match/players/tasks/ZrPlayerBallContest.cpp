// ZrPlayerTasksComponent's answers to the team's ball interaction: released by a team-mate who is first, or beaten
// by an opponent at one spot.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

using namespace ZrMatchPlayerStates;

void ZrPlayerTasksComponent::OnOtherPlayerFirst(ZrPlayerEntity* first)
{
    m_pFirstOnBall = first;
    if (IsInFsmState(Task(TASK_MISS_THE_BALL)) || IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)))
        return;
    ChangeTask(Task(TASK_AWAY_FROM_THE_BALL), false);
}

void ZrPlayerTasksComponent::OnBallContestLost(f32 winnerContactTime)
{
    ++m_uContestsLost;
    m_fContestWinnerTime = winnerContactTime;
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (ai)
        ai->AdvanceContactAlongTrajectory();
    const ZrLabel8 part = ai ? ai->GetContactPlan().m_uGroupLabel : ZrLabel8();
    const bool header = part == ZrLabel8("head") || part == ZrLabel8("jump_head");
    const ETaskState next = header ? TASK_MISS_THE_BALL : TASK_COVER_INTERCEPT_POINT;
    if (!IsInFsmState(Task(next)))
        ChangeTask(Task(next), false);
}
