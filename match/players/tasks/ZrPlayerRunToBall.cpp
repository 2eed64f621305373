// ZrPlayerTasksComponent: running to the ball: the touch of a tackling player, the loose-ball run's entry and the
// state "miss the ball".
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

namespace
{
constexpr f32 TACKLE_TOUCH_MARGIN = 0.5f;
constexpr f32 TACKLE_TOUCH_AFTER_KICK = 0.2f;
} // namespace

bool ZrPlayerTasksComponent::TryTackleTouch()
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ai || !ball)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    if (action != ZrLabel8("TACKLE") && action != ZrLabel8("DEFENSIVETACKLE") &&
        action != ZrLabel8("DEFENSIVETORUNTACKLE"))
        return false;
    const f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    if (d < StepDisplacement() + TACKLE_TOUCH_MARGIN && ball->GetTimeSinceKick() > TACKLE_TOUCH_AFTER_KICK) {
        // The gait the tackle runs on: the AI's while one plays under it, else the run's speed index.
        const u32 playing = ai->GetAnimationSpeedIndex();
        const u32 speed = playing < 4 ? playing : u32(m_iSpeedIndex < 0 ? 0 : m_iSpeedIndex);
        m_fLastTacklePower = speed == 3 ? 4.5f : speed == 2 ? 3.0f : speed == 1 ? 2.5f : 1.5f;
        TouchBall(m_fLastTacklePower);
        ReactToArrivingBall();
    }
    return true;
}

bool ZrPlayerTasksComponent::GoForBall()
{
    using namespace ZrMatchPlayerStates;
    ++m_uGoForBall;
    if (!IsInFsmState(Task(TASK_RUN_TO_THE_BALL)))
        ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    return true;
}

bool ZrPlayerTasksComponent::RunMissTheBall()
{
    if (m_fTime >= m_fMissBallEndTime)
        ChooseDefaultTask(false);
    return true;
}
