// ZrPlayerTasksComponent: the reach estimates the decisions ask many times a tick: how soon an opponent can reach
// the player or a point (by the closing speed of the pitch zone), the goal-side opponent near a point, the gait and
// speed class, the turning predicates, and the offset turned towards the player.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>

namespace
{
constexpr f32 FLOAT_EPSILON = 1.1920929e-7f;
constexpr f32 TRAINING_REACH = 0.8f;

// Lines 4 (bench), 5 (off) and 6 (left the pitch), and a player not placed yet, take no part.
bool IsActiveLine(u32 line)
{
    return line < ZrPlayerEntity::LINE_BENCH;
}

f32 Distance3(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    const f32 dz = a.m_fZ - b.m_fZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Half the forward vector times the gait factor ahead.
ZrVec3 StepAhead(const ZrPlayerEntity& player, const ZrVec3& from)
{
    f32 factor = 0.4f;
    if (const ZrPlayerTasksComponent* tasks = player.GetTasksComponent())
        tasks->GetGaitFactor(factor);
    const ZrVec3 forward = player.GetForward();
    return ZrVec3(from.m_fX + 0.5f * forward.m_fX * factor, from.m_fY + 0.5f * forward.m_fY * factor, from.m_fZ);
}
} // namespace

f32 ZrPlayerTasksComponent::ZoneClosingSpeed(u32 zone, bool closingIn)
{
    switch (zone) {
    case 0: return 1.5f;
    case 1: return 3.0f;
    case 6: return closingIn ? 5.0f : 8.0f;
    case 7: return 8.0f;
    default: return 5.0f;
    }
}

bool ZrPlayerTasksComponent::IsOnTrainingPitch() const
{
    return !m_pMatchActivity || m_pMatchActivity->GetPitchId() != ZrLabel8("BigPitch");
}

f32 ZrPlayerTasksComponent::ReachLimit(f32 seconds, bool closingIn) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (IsOnTrainingPitch() || !m_pPlayer || !pitches || !pitches->FindPitch(m_pMatchActivity->GetPitchId()))
        return TRAINING_REACH;
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    const bool side = m_pTeam ? m_pTeam->GetSideFlag() : false;
    return seconds * ZoneClosingSpeed(pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), side, ahead), closingIn);
}

bool ZrPlayerTasksComponent::IsOpponentClosingIn(f32 seconds) const
{
    const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!m_pPlayer || !opponents)
        return false;
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    const ZrPlayerEntity* opponent = opponents->FindNearestPlayer(ahead, nullptr);
    if (!opponent || !IsActiveLine(opponent->GetLine()))
        return false;
    const ZrVec3 mine = StepAhead(*m_pPlayer, m_pPlayer->GetTranslation());
    const ZrVec3 theirs = StepAhead(*opponent, opponent->GetTranslation());
    f32 d = ZrPitchUtility::DistanceXY(mine, theirs);
    using namespace ZrMatchPlayerStates;
    if (const ZrPlayerTasksComponent* tasks = opponent->GetTasksComponent())
        if (tasks->IsInFsmState(Task(TASK_WAIT_TACKLE)) || tasks->IsInFsmState(Task(TASK_WAIT_SLIDING_TACKLE)))
            d *= 0.5f;
    const u32 line = m_pPlayer->GetLine();
    // The goal line (0) and the defence (1).
    if (line <= 1)
        d *= 0.8f;
    return d < ReachLimit(seconds, true);
}

bool ZrPlayerTasksComponent::IsOpponentNearPoint(const ZrVec3& point, f32 radius) const
{
    const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!opponents)
        return false;
    for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* opponent = opponents->GetPlayer(i);
        if (opponent && IsActiveLine(opponent->GetLine()) &&
            ZrPitchUtility::DistanceXY(opponent->GetTranslation(), point) < radius)
            return true;
    }
    return false;
}

bool ZrPlayerTasksComponent::FindGoalSideOpponentNear(const ZrVec3& point, f32 radius, ZrPlayerEntity*& out) const
{
    const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!opponents)
        return false;
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    const f32 gx = goal.m_fX - point.m_fX;
    const f32 gy = goal.m_fY - point.m_fY;
    const f32 gz = goal.m_fZ - point.m_fZ;
    const f32 g = std::sqrt(gx * gx + gy * gy + gz * gz);
    ZrVec3 q = point;
    if (g > FLOAT_EPSILON)
        q = ZrVec3(point.m_fX + gx / g, point.m_fY + gy / g, point.m_fZ + gz / g);
    // The length runs along the axis of the attack direction.
    const ZrVec3& attack = m_pTeam->GetAttackDirection();
    const bool alongY = std::fabs(attack.m_fY) > std::fabs(attack.m_fX);
    const f32 line = alongY ? goal.m_fY : goal.m_fX;
    const f32 qToLine = std::fabs((alongY ? q.m_fY : q.m_fX) - line);
    using namespace ZrMatchPlayerStates;
    ZrPlayerEntity* best = nullptr;
    f32 bestDistance = 999.9f;
    for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
        ZrPlayerEntity* opponent = opponents->GetPlayer(i);
        if (!opponent || !IsActiveLine(opponent->GetLine()) || opponent->GetLine() == 0)
            continue;
        if (const ZrPlayerTasksComponent* tasks = opponent->GetTasksComponent())
            if (tasks->IsInFsmState(Task(TASK_GETTING_UP)) || tasks->IsInFsmState(Task(TASK_FALLING)) ||
                tasks->IsInFsmState(Task(TASK_PROTEST)))
                continue;
        const ZrVec3 at = opponent->GetTranslation();
        if (qToLine - std::fabs((alongY ? at.m_fY : at.m_fX) - line) < -0.5f)
            continue;
        const f32 d = Distance3(at, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = opponent;
        }
    }
    if (!best || radius < bestDistance)
        return false;
    out = best;
    return true;
}

u32 ZrPlayerTasksComponent::GetGaitIndex() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return 0;
    const ZrLabel8 action = ai->GetCurrentAction();
    if (action == ZrLabel8("SPRINT"))
        return 3;
    if (action == ZrLabel8("RUN"))
        return 2;
    if (action == ZrLabel8("SLOWRUN"))
        return 1;
    return 0;
}

i32 ZrPlayerTasksComponent::GetSpeedClassForDistance(const ZrVec3& point) const
{
    const f32 s = m_pPlayer ? ZrPitchUtility::SquaredDistanceXY(m_pPlayer->GetTranslation(), point) : 0.0f;
    const i32 m = m_iSpeedIndex;
    if (m >= 3 || s > 625.0f)
        return 3;
    if (m >= 2 || s > 196.0f)
        return 2;
    if (m >= 1 || s > 64.0f)
        return 1;
    return 0;
}

bool ZrPlayerTasksComponent::IsWalking() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    return action == ZrLabel8("WALK") || action == ZrLabel8("WALKSIDELEFT") || action == ZrLabel8("WALKSIDERIGHT") ||
           action == ZrLabel8("WALKBACKWARD");
}

bool ZrPlayerTasksComponent::IsTurningOrTurnAction() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    if (ai->IsTurnAnimationRunning())
        return true;
    const ZrLabel8 action = ai->GetCurrentAction();
    return action == ZrLabel8("DRIBBLINGTRICK") || action == ZrLabel8("TURN90RIGHT") ||
           action == ZrLabel8("TURN90LEFT") || action == ZrLabel8("TURN180RIGHT") || action == ZrLabel8("TURN180LEFT");
}

void ZrPlayerTasksComponent::RotateOffsetTowardPlayer(ZrVec3& point, f32 angle) const
{
    if (!m_pPlayer)
        return;
    const ZrVec3 origin = m_pPlayer->GetTranslation();
    const f32 vx = point.m_fX - origin.m_fX;
    const f32 vy = point.m_fY - origin.m_fY;
    const f32 vz = point.m_fZ - origin.m_fZ;
    const f32 length = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (length <= FLOAT_EPSILON)
        return;
    constexpr f32 TEN_DEGREES = 0.17453292f;
    const f32 turn = angle >= FLOAT_EPSILON ? TEN_DEGREES - angle : -(TEN_DEGREES - angle);
    const f32 c = std::cos(turn);
    const f32 s = std::sin(turn);
    // Normalised, turned about the vertical, scaled back by the length.
    const f32 nx = vx / length;
    const f32 ny = vy / length;
    const f32 nz = vz / length;
    point = ZrVec3(origin.m_fX + (nx * c - ny * s) * length, origin.m_fY + (nx * s + ny * c) * length,
                   origin.m_fZ + nz * length);
}
