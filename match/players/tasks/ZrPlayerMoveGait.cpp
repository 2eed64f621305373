// ZrPlayerMoveGait: the gait level a player moves to his target with (0 walk, 1 slow run, 2 run, 3 sprint), from how
// far the play is from his target, his team's possession, his role and the match state.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"

#include <algorithm>
#include <cmath>

i32 ZrPlayerTasksComponent::ChooseMoveGait(const ZrVec3& target) const
{
    const ZrMatchActivity* match = GetMatchActivity();
    const ZrTeamComponent* team = GetTeam();
    const ZrPlayerEntity* player = GetPlayer();
    if (!match || !team || !player)
        return 2;
    const ZrBallEntity* ball = match->GetBall();
    const ZrPlayerPositionComponent* position = player->GetPositionComponent();
    const i32 role = position ? position->GetPosition() : ZrPlayerPositionComponent::POSITION_NONE;
    const u32 state = match->GetMatchState();
    const bool rotated = match->IsPitchRotated();
    const auto length = [rotated](const ZrVec3& p) { return rotated ? p.m_fY : p.m_fX; };
    const f32 distance = ZrPitchUtility::DistanceXY(player->GetTranslation(), target);
    const bool inPossession = team->IsInPossession();
    i32 u = 2;
    static const ZrLabel8 s_kBigPitch("BigPitch");
    if (match->GetPitchId() == s_kBigPitch && state != 6 && ball) {
        // The opponents' ball player: the carrier, else the one they send to the free ball (at his move target).
        const ZrTeamComponent* opponent = team->GetOpponent();
        const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
        ZrVec3 reference = ball->GetTranslation();
        if (owner && owner->GetTasksComponent() && owner->GetTasksComponent()->GetTeam() == opponent) {
            reference = owner->GetTranslation();
        } else if (!owner && opponent && opponent->GetReceiver()) {
            const ZrPlayerTasksComponent* tasks = opponent->GetReceiver()->GetTasksComponent();
            reference = tasks ? tasks->GetMoveTarget() : opponent->GetReceiver()->GetTranslation();
        }
        f32 r = std::fabs(length(target) - length(reference));
        const f32 ownGoal = length(team->GetOwnGoal());
        if (std::fabs(length(ball->GetTranslation()) - ownGoal) + 5.0f <= std::fabs(length(target) - ownGoal))
            r *= 0.33f;
        if (inPossession && !GetAttackingMood())
            r *= 0.33f;
        const f32 v = r - 0.3f * distance;
        u = v < 4.0f ? 3 : v >= 8.0f ? 1 : 2;
        if (inPossession) {
            if (role >= 3 && role <= 6)
                u = std::max(u - 1, 0);
        } else if (role >= 1 && role <= 6) {
            if (u <= 2) {
                u += (distance > 8.0f ? 1 : 0) + (distance > 5.0f ? 1 : 0) + (distance < 5.0f ? 1 : 0);
                u = std::min(u, 3);
            }
        } else if (role >= 8 && role <= 11 && distance > 8.0f) {
            u = std::min(u + 1, 3);
        }
    }
    if (GetCurrentFsmState() == &ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_FAKE_RUN) || role == 0)
        u = distance < 1.5f ? 0 : distance < 3.0f ? 1 : 2;
    if (state != 4 && distance < 5.0f)
        u = 1;
    return u;
}
