// ZrPlayerTasksComponent: the reach estimates the decisions ask many times a tick: how soon an opponent can reach
// the player or a point (by the closing speed of the pitch zone), the goal-side opponent near a point, the gait and
// speed class, the turning predicates, and the offset turned towards the player.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrMath.h"
#include "core/ZrVec3.h"
#include "data/ZrMatchTypes.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "world/ZrEntityTurning.h"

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

//-----------------------------------------------------------------------------
// Facing, and the opponents ahead of, behind and goal-side of the player
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 REACH_PI = 3.14159265f;
// The views the estimates look through: 120, 110, 60 and 45 degrees.
constexpr f32 VIEW_AHEAD = 2.0943951f;
constexpr f32 VIEW_BEHIND = 1.9198622f;
constexpr f32 VIEW_OPPONENT = REACH_PI / 3.0f;
constexpr f32 VIEW_PREDICTED = REACH_PI / 4.0f;
constexpr f32 PASS_TARGET_ANGLE = 0.5890486f;
// Added to an opponent's distance when he does not see the player.
constexpr f32 UNSEEN_PENALTY = 3.0f;
} // namespace

f32 ZrPlayerTasksComponent::GetPlaneAngleToPoint(const ZrPlayerEntity& player, const ZrVec3& point)
{
    const ZrVec3 at = player.GetTranslation();
    const ZrVec3 forward = player.GetForward();
    // The polynomial arc tangent: the cheap one is off by up to 4 degrees between its exact eighths.
    f32 angle = ZrAtan2(point.m_fY - at.m_fY, point.m_fX - at.m_fX) - ZrAtan2(forward.m_fY, forward.m_fX);
    if (angle > REACH_PI)
        angle -= 2.0f * REACH_PI;
    else if (angle < -REACH_PI)
        angle += 2.0f * REACH_PI;
    return angle;
}

bool ZrPlayerTasksComponent::IsFacingPoint(const ZrPlayerEntity& player, const ZrVec3& point, f32 maxAngle)
{
    const ZrVec3 ground(point.m_fX, point.m_fY, 0.0f);
    if (ZrPitchUtility::SquaredDistanceXY(player.GetTranslation(), ground) < 0.0625f)
        return true;
    return std::fabs(GetPlaneAngleToPoint(player, ground)) < maxAngle;
}

bool ZrPlayerTasksComponent::IsFacingPoint(const ZrVec3& point, f32 maxAngle) const
{
    return m_pPlayer && IsFacingPoint(*m_pPlayer, point, maxAngle);
}

bool ZrPlayerTasksComponent::IsFacingPassTarget(const ZrVec3& point) const
{
    return IsFacingPoint(point, PASS_TARGET_ANGLE);
}

namespace
{
enum class EReachView
{
    AHEAD,
    BEHIND,
    GOAL_SIDE
};

// The active opponents the view keeps, each nearer than the limit (3 m more when he does not see the player).
bool IsOpponentWithinReach(const ZrPlayerTasksComponent& tasks, EReachView view, f32 limit)
{
    const ZrPlayerEntity* player = tasks.GetPlayer();
    const ZrTeamComponent* team = tasks.GetTeam();
    const ZrTeamComponent* opponents = team ? team->GetOpponent() : nullptr;
    if (!player || !opponents)
        return false;
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3& goal = team->GetAttackedGoal();
    const f32 ownToGoal = Distance3(at, goal);
    for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* opponent = opponents->GetPlayer(i);
        if (!opponent || !IsActiveLine(opponent->GetLine()))
            continue;
        const ZrVec3 there = opponent->GetTranslation();
        bool kept = false;
        switch (view) {
        case EReachView::AHEAD: kept = ZrPlayerTasksComponent::IsFacingPoint(*player, there, VIEW_AHEAD); break;
        case EReachView::BEHIND: kept = !ZrPlayerTasksComponent::IsFacingPoint(*player, there, VIEW_BEHIND); break;
        case EReachView::GOAL_SIDE:
            kept = team->GetAngleToGoal(*opponent, *player) >= VIEW_OPPONENT && Distance3(there, goal) <= ownToGoal;
            break;
        }
        if (!kept)
            continue;
        f32 d = ZrPitchUtility::DistanceXY(at, there);
        if (!ZrPlayerTasksComponent::IsFacingPoint(*opponent, at, VIEW_OPPONENT))
            d += UNSEEN_PENALTY;
        if (d < limit)
            return true;
    }
    return false;
}

// His target a second ahead plus his forward vector times his gait factor.
ZrVec3 PredictedPoint(const ZrPlayerEntity& player, f32& factor)
{
    factor = 0.4f;
    if (const ZrPlayerTasksComponent* tasks = player.GetTasksComponent())
        tasks->GetGaitFactor(factor);
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(player, 1.0f);
    const ZrVec3 forward = player.GetForward();
    return ZrVec3(ahead.m_fX + forward.m_fX * factor, ahead.m_fY + forward.m_fY * factor, ahead.m_fZ);
}
} // namespace

bool ZrPlayerTasksComponent::IsOpponentAhead(f32 seconds) const
{
    return IsOpponentWithinReach(*this, EReachView::AHEAD, ReachLimit(seconds, false));
}

bool ZrPlayerTasksComponent::IsOpponentCloseBehind(f32 seconds) const
{
    return IsOpponentWithinReach(*this, EReachView::BEHIND, ReachLimit(seconds, false));
}

bool ZrPlayerTasksComponent::IsOpponentCloseGoalSide(f32 seconds) const
{
    return IsOpponentWithinReach(*this, EReachView::GOAL_SIDE, ReachLimit(seconds, false));
}

bool ZrPlayerTasksComponent::IsOpponentNearPredictedPosition() const
{
    const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!m_pPlayer || !opponents || !m_pMatchActivity || !pitches)
        return false;
    // His distance to the ball, which the position component does not keep: measured now.
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    f32 base = 5.0f;
    if (ball && ball->GetOwnerPlayer() != m_pPlayer)
        base = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    f32 t = 0.4f;
    const ZrVec3 mine = PredictedPoint(*m_pPlayer, t);
    f32 m = 999.9f;
    for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* opponent = opponents->GetPlayer(i);
        if (!opponent || !IsActiveLine(opponent->GetLine()))
            continue;
        f32 theirFactor = 0.4f;
        f32 d = ZrPitchUtility::DistanceXY(mine, PredictedPoint(*opponent, theirFactor));
        if (!IsFacingPoint(*opponent, mine, VIEW_PREDICTED))
            d += UNSEEN_PENALTY;
        if (d < m)
            m = d;
    }
    switch (pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(), mine)) {
    case 0: return m < base / 5.0f + 1.5f * t;
    case 1: return m < base / 4.5f + 3.0f * t;
    case 7: return m < base / 2.0f + 8.0f * t;
    default: return m < base / 4.0f + 5.0f * t;
    }
}

//-----------------------------------------------------------------------------
// Turning
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::IsBusyTurning() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    return ai->IsTurnAnimationRunning() || ai->GetCurrentAction() == ZrLabel8("DRIBBLINGTRICK") || ai->IsCurrentStateLocked();
}

bool ZrPlayerTasksComponent::IsInTurnAction() const
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    const bool turn = action == ZrLabel8("DRIBBLINGTRICK") || action == ZrLabel8("TURN90RIGHT") ||
                      action == ZrLabel8("TURN90LEFT") || action == ZrLabel8("TURN180RIGHT") ||
                      action == ZrLabel8("TURN180LEFT");
    if (!turn && !ai->IsCurrentStateLocked())
        return false;
    if (action == ZrLabel8("SLOWRUN") || action == ZrLabel8("WALK"))
        return false;
    // A side or backward step counts only at a run (gaits 6, 9 and 12).
    const u32 gait = ai->GetAnimationSpeedIndex();
    const bool sideOrBack = gait >= 4 && gait <= 12;
    return !sideOrBack || gait == 6 || gait == 9 || gait == 12;
}

//-----------------------------------------------------------------------------
// The attacking mood
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 MOOD_ATTRIBUTE = 14;
constexpr u32 MENTALITY = 5;

// The position's share of the wish to attack; the wide and forward players more against a side without defenders.
f32 MoodFactor(i32 position, bool noDefenders)
{
    switch (position) {
    case ZrMatchTypes::GOALKEEPER:
    case ZrMatchTypes::CENTREBACKOF1:
    case ZrMatchTypes::CENTREBACKOF2:
    case ZrMatchTypes::CENTREBACKOF3:
    case ZrMatchTypes::SWEEPER: return 0.3f;
    case ZrMatchTypes::FULLBACK: return 0.67f;
    case ZrMatchTypes::WINGBACK:
    case ZrMatchTypes::WINGER:
    case ZrMatchTypes::FORWARDOF1:
    case ZrMatchTypes::FORWARDOF2:
    case ZrMatchTypes::FORWARDOF3: return noDefenders ? 2.5f : 1.0f;
    case ZrMatchTypes::WIDEMIDFIELD:
    case ZrMatchTypes::CENTRALMIDFIELDOF1:
    case ZrMatchTypes::CENTRALMIDFIELDOF2:
    case ZrMatchTypes::CENTRALMIDFIELDOF3: return noDefenders ? 2.0f : 0.8f;
    default: return 1.0f;
    }
}
} // namespace

bool ZrPlayerTasksComponent::IsInAttackingMood()
{
    if (!m_pPlayer || !m_pTeam)
        return m_bAttackingMood;
    // At most three of the side's non-defenders attack at once.
    if (m_pTeam->CountAttackingMood(m_pPlayer) > 2) {
        m_bAttackingMood = false;
        if (!IsMoodMarkRunning())
            StartMoodMark(g_fGameMatchMooddelayLongTime);
        return false;
    }
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const bool noDefenders = opponents && opponents->CountDefenders() == 0;
    // The position role the line-up gave him (the team reads the same).
    const f32 f = MoodFactor(i32(m_pPlayer->GetRole()), noDefenders);
    if (!IsMoodMarkRunning()) {
        i32 unusedInteger = 0;
        f32 unusedFloat = 0.0f;
        const bool bold = m_pTeam->GetTacticValue(MENTALITY, unusedInteger, unusedFloat) > 2;
        const auto check = [this](f32 factor) { return ZrTeamComponent::SkillCheck(m_pPlayer, MOOD_ATTRIBUTE, factor); };
        const auto decide = [this](bool mood, f32 mark) {
            m_bAttackingMood = mood;
            StartMoodMark(mark);
        };
        switch (m_iMoodMode) {
        case 0:
            if (check(0.67f * f) && bold)
                decide(true, g_fGameMatchMooddelayLongTime);
            else if (check(f))
                decide(true, g_fGameMatchMooddelayMidTime);
            else
                decide(false, g_fGameMatchMooddelayShortTime);
            break;
        case 1:
        case 6:
        case 7:
        case 8:
            if (check(0.5f * f) && bold)
                decide(true, g_fGameMatchMooddelayMidTime);
            else
                decide(false, g_fGameMatchMooddelayLongTime);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            if (check(f) && bold)
                decide(true, g_fGameMatchMooddelayLongTime);
            else if (check(1.33f * f))
                decide(true, g_fGameMatchMooddelayMidTime);
            else
                decide(false, g_fGameMatchMooddelayShortTime);
            break;
        default:
            break;
        }
    }
    if (!m_bAttackingMood && opponents) {
        // How far he stands from his side's line towards the other side's, in percent of their gap.
        const ZrVec3& attack = m_pTeam->GetAttackDirection();
        const bool alongY = std::fabs(attack.m_fY) > std::fabs(attack.m_fX);
        const ZrVec3 at = m_pPlayer->GetTranslation();
        const f32 own = m_pTeam->GetLineMean(ZrTeamComponent::MEAN_LENGTH);
        const f32 gap = std::fabs(own - opponents->GetLineMean(ZrTeamComponent::MEAN_LENGTH));
        // Lines level with each other give no push forward.
        const f32 p = gap > FLOAT_EPSILON ? 100.0f * std::fabs(own - (alongY ? at.m_fY : at.m_fX)) / gap : 100.0f;
        bool mood = p < 10.0f;
        if (!mood)
            mood = ZrTeamComponent::SkillCheck(m_pPlayer, MOOD_ATTRIBUTE, p < 33.0f ? 2.0f * f : p < 67.0f ? f : 0.5f * f);
        if (mood) {
            m_bAttackingMood = true;
            StartMoodMark(g_fGameMatchMooddelayMidTime);
        }
    }
    return m_bAttackingMood;
}

namespace
{
// The coordinate along the pitch's length, as the team's goal lines take it: y on a rotated pitch, else x.
f32 AlongLength(bool rotated, const ZrVec3& point)
{
    return rotated ? point.m_fY : point.m_fX;
}

// Lines 0 (goal) and 4 to 6 stay out of the line counts.
bool IsCountedOutfieldLine(u32 line)
{
    return line >= 1 && line <= ZrPlayerEntity::LINE_ATTACKER;
}
} // namespace

bool ZrPlayerTasksComponent::IsLineOutnumbered(f32 x)
{
    if (!m_pPlayer || !m_pTeam)
        return false;
    return IsLineOutnumbered(x, IsInAttackingMood());
}

bool ZrPlayerTasksComponent::IsLineOutnumbered(f32 x, bool attackingMood) const
{
    if (!m_pPlayer || !m_pTeam)
        return false;
    const f32 e = attackingMood ? 5.0f : 0.0f;
    const bool rotated = m_pMatchActivity && m_pMatchActivity->IsPitchRotated();
    const ZrPlayerEntity* advanced = m_pTeam->GetMostAdvancedPlayer();
    const ZrPlayerEntity* deepest = m_pTeam->GetDeepestDefender();
    f32 c = advanced ? std::fabs(x - AlongLength(rotated, advanced->GetTranslation())) / 4.0f : 0.0f;
    f32 d = deepest ? std::fabs(x - AlongLength(rotated, deepest->GetTranslation())) / 4.0f : 0.0f;
    c = c > 5.0f ? c : 5.0f;
    d = d > 5.0f ? d : 5.0f;
    const u32 role = m_pPlayer->GetRole();
    switch (role) {
    case ZrMatchTypes::GOALKEEPER:
    case ZrMatchTypes::CENTREBACKOF1:
    case ZrMatchTypes::CENTREBACKOF2:
    case ZrMatchTypes::CENTREBACKOF3:
    case ZrMatchTypes::SWEEPER:
        c *= 1.5f;
        d *= 0.5f;
        break;
    case ZrMatchTypes::WINGBACK:
    case ZrMatchTypes::FULLBACK:
        c *= 0.5f;
        d *= 1.25f;
        break;
    case ZrMatchTypes::WINGER:
    case ZrMatchTypes::FORWARDOF1:
    case ZrMatchTypes::FORWARDOF2:
    case ZrMatchTypes::FORWARDOF3:
        c *= 0.25f;
        d *= 1.5f;
        break;
    default:
        break;
    }
    const f32 ownLine = m_pTeam->GetOwnGoalLine();
    const f32 h = std::fabs(x - ownLine) + e;
    const ZrPlayerEntity* focus = m_pTeam->GetFocusPlayer();
    i32 n = 0;
    for (u32 i = 0; i < m_pTeam->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* mate = m_pTeam->GetPlayer(i);
        if (!mate || mate == m_pPlayer || mate == focus || !IsCountedOutfieldLine(mate->GetLine()))
            continue;
        n += std::fabs(AlongLength(rotated, mate->GetTranslation()) - ownLine) < h - d;
    }
    i32 k = 0;
    if (const ZrTeamComponent* opponents = m_pTeam->GetOpponent()) {
        for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* opponent = opponents->GetPlayer(i);
            if (!opponent || !IsCountedOutfieldLine(opponent->GetLine()))
                continue;
            k += std::fabs(AlongLength(rotated, opponent->GetTranslation()) - ownLine) < h + c;
        }
    }
    switch (role) {
    case ZrMatchTypes::GOALKEEPER:
    case ZrMatchTypes::CENTREBACKOF1:
    case ZrMatchTypes::CENTREBACKOF2:
    case ZrMatchTypes::CENTREBACKOF3:
    case ZrMatchTypes::SWEEPER: return n < k + 2;
    case ZrMatchTypes::WINGBACK:
    case ZrMatchTypes::WIDEMIDFIELD: return n + 1 < k;
    case ZrMatchTypes::FULLBACK: return n < k;
    case ZrMatchTypes::WINGER:
    case ZrMatchTypes::FORWARDOF1:
    case ZrMatchTypes::FORWARDOF2:
    case ZrMatchTypes::FORWARDOF3: return n + 2 < k;
    default: return n < k + 1;
    }
}

void ZrPlayerTasksComponent::SetTeamFocusPlayer(ZrPlayerEntity* player)
{
    if (!m_pTeam)
        return;
    if (ZrTeamComponent* opponents = m_pTeam->GetOpponent())
        opponents->SetFocusPlayer(nullptr);
    m_pTeam->SetFocusPlayer(player);
}

ZrPlayerTasksComponent* ZrPlayerTasksComponent::GetTasksOfPlayer(ZrPlayerEntity* player, bool flag)
{
    if (!m_pTeam)
        return player ? player->GetTasksComponent() : nullptr;
    if (flag && player && m_pTeam->GetReceiver() == player)
        return this;
    m_pTeam->SetReceiver(player);
    return player ? player->GetTasksComponent() : nullptr;
}
