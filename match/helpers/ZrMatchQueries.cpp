// ZrMatchQueries: the pitch geometry, the opponent counts, thirds, zones, state codes, the nearest user player and
// the ball and team predicates.
#include "match/helpers/ZrMatchQueries.h"

#include "core/ZrLogger.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <cmath>
#include <initializer_list>

using namespace ZrMatchVector;

namespace
{

// v turned by angle about the vertical.
ZrVec3 Turn(const ZrVec3& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return ZrVec3(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c, v.m_fZ);
}

f32 Dot2(const ZrVec3& a, const ZrVec3& b)
{
    return a.m_fX * b.m_fX + a.m_fY * b.m_fY;
}

const ZrFsmStateBase* TaskOf(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks ? tasks->GetCurrentFsmState() : nullptr;
}

bool IsOneOf(const ZrFsmStateBase* task, std::initializer_list<ZrMatchPlayerStates::ETaskState> states)
{
    if (!task)
        return false;
    for (ZrMatchPlayerStates::ETaskState state : states) {
        if (task == &ZrMatchPlayerStates::Task(state))
            return true;
    }
    return false;
}

bool IsBehind(const ZrVec3& p, const ZrVec3& x, const ZrVec3& direction)
{
    return Sub(p, x).Dot(direction) < 0.0f;
}

// The line parameters of the two lines' crossing; false when parallel.
bool CrossParameters(const ZrVec3& a0, const ZrVec3& a1, const ZrVec3& b0, const ZrVec3& b1, f32& ta, f32& tb)
{
    const ZrVec3 da = Sub(a1, a0);
    const ZrVec3 db = Sub(b1, b0);
    const f32 cross = da.m_fX * db.m_fY - da.m_fY * db.m_fX;
    if (std::fabs(cross) < ZrMatchQueries::TOLERANCE)
        return false;
    const ZrVec3 d = Sub(b0, a0);
    ta = (d.m_fX * db.m_fY - d.m_fY * db.m_fX) / cross;
    tb = (d.m_fX * da.m_fY - d.m_fY * da.m_fX) / cross;
    return true;
}

// The cone's two bounding normals, turned once for a whole count; false when the cone holds every point.
bool ConeNormals(const ZrVec3& axis, f32 opening, ZrVec3& right, ZrVec3& left)
{
    const f32 half = std::fabs(opening) * 0.5f;
    const f32 pi = 3.14159265f;
    if (half >= pi)
        return false;
    right = Turn(axis, half - pi * 0.5f);
    left = Turn(axis, pi * 0.5f - half);
    return true;
}
} // namespace

bool ZrMatchQueries::IsInWedge(const ZrVec3& p, const ZrVec3& apex, const ZrVec3& a, const ZrVec3& b)
{
    const ZrVec3 oa = Sub(a, apex);
    const ZrVec3 ob = Sub(b, apex);
    const ZrVec3 op = Sub(p, apex);
    // U x OA and OB x U with U = (0, 0, 1).
    const ZrVec3 left(-oa.m_fY, oa.m_fX, 0.0f);
    const ZrVec3 right(ob.m_fY, -ob.m_fX, 0.0f);
    return Dot2(left, op) >= 0.0f && Dot2(right, op) >= 0.0f;
}

bool ZrMatchQueries::IsInCone(const ZrVec3& p, const ZrVec3& apex, const ZrVec3& axis, f32 opening)
{
    ZrVec3 right;
    ZrVec3 left;
    if (!ConeNormals(axis, opening, right, left))
        return true;
    const ZrVec3 op = Sub(p, apex);
    return Dot2(right, op) >= 0.0f && Dot2(left, op) >= 0.0f;
}

bool ZrMatchQueries::IntersectLines(const ZrVec3& a0, const ZrVec3& a1, const ZrVec3& b0, const ZrVec3& b1,
                                    ZrVec3& out)
{
    f32 ta = 0.0f;
    f32 tb = 0.0f;
    if (!CrossParameters(a0, a1, b0, b1, ta, tb))
        return false;
    out = ZrVec3(a0.m_fX + ta * (a1.m_fX - a0.m_fX), a0.m_fY + ta * (a1.m_fY - a0.m_fY),
                 b0.m_fZ + tb * (b1.m_fZ - b0.m_fZ));
    return true;
}

bool ZrMatchQueries::IntersectSegments(const ZrVec3& a0, const ZrVec3& a1, const ZrVec3& b0, const ZrVec3& b1,
                                       ZrVec3& out)
{
    f32 ta = 0.0f;
    f32 tb = 0.0f;
    if (!CrossParameters(a0, a1, b0, b1, ta, tb))
        return false;
    const auto within = [](f32 t) { return t >= -TOLERANCE && t <= 1.0f + TOLERANCE; };
    return within(ta) && within(tb) && IntersectLines(a0, a1, b0, b1, out);
}

bool ZrMatchQueries::IntersectRayPlane(const ZrVec3& origin, const ZrVec3& p, const ZrVec3& q, const ZrVec3& n,
                                       ZrVec3& out)
{
    const ZrVec3 d = Sub(p, origin);
    const f32 along = n.Dot(d);
    if (std::fabs(along) < TOLERANCE)
        return false;
    const f32 t = n.Dot(Sub(q, origin)) / along;
    out = ZrVec3(origin.m_fX + t * d.m_fX, origin.m_fY + t * d.m_fY, origin.m_fZ + t * d.m_fZ);
    return true;
}

ZrMatchQueries::WedgeCount ZrMatchQueries::CountOpponentsInWedge(const Opponent* opponents, u32 count,
                                                                 const ZrVec3& x, const ZrVec3& attackDirection,
                                                                 const ZrVec3& a, const ZrVec3& b,
                                                                 const ZrVec3* secondA, const ZrVec3* secondB,
                                                                 f32 radius)
{
    WedgeCount result;
    for (u32 i = 0; i < count; ++i) {
        const Opponent& opponent = opponents[i];
        if (!TakesPart(opponent.m_uPositionCode) || IsBehind(opponent.m_kPosition, x, attackDirection))
            continue;
        if (!IsInWedge(opponent.m_kPosition, x, a, b))
            continue;
        if (secondA && secondB && !IsInWedge(opponent.m_kPosition, x, *secondA, *secondB))
            continue;
        ++result.m_uCount;
        if (opponent.m_bGoalkeeper)
            result.m_bGoalkeeper = true;
        else if (radius != NO_RADIUS && Sub(opponent.m_kPosition, x).SquaredLength() < radius * radius)
            ++result.m_uNear;
    }
    return result;
}

u32 ZrMatchQueries::CountOpponentsInCone(const Opponent* opponents, u32 count, const ZrVec3& x,
                                         const ZrVec3& attackDirection)
{
    ZrVec3 right;
    ZrVec3 left;
    const bool bounded = ConeNormals(attackDirection, 0.7853982f, right, left);
    u32 result = 0;
    for (u32 i = 0; i < count; ++i) {
        const Opponent& opponent = opponents[i];
        if (!TakesPart(opponent.m_uPositionCode) || opponent.m_bGoalkeeper ||
            IsBehind(opponent.m_kPosition, x, attackDirection))
            continue;
        const ZrVec3 op = Sub(opponent.m_kPosition, x);
        if (!bounded || (Dot2(right, op) >= 0.0f && Dot2(left, op) >= 0.0f))
            ++result;
    }
    return result;
}

ZrMatchQueries::ZoneCounts ZrMatchQueries::CountOpponentsByZone(const Opponent* opponents, u32 count,
                                                               const ZrVec3& x, const ZrVec3& attackDirection,
                                                               const ZrVec3 (&zonePoints)[ZONE_POINT_COUNT])
{
    // Wedge i (pair i, i + 1) feeds count (i + 1) / 2: 0; 1, 2; 3, 4; 5, 6.
    ZoneCounts result;
    for (u32 i = 0; i < count; ++i) {
        const Opponent& opponent = opponents[i];
        if (!TakesPart(opponent.m_uPositionCode) || opponent.m_bGoalkeeper ||
            IsBehind(opponent.m_kPosition, x, attackDirection))
            continue;
        for (u32 wedge = 0; wedge + 1 < ZONE_POINT_COUNT; ++wedge) {
            if (IsInWedge(opponent.m_kPosition, x, zonePoints[wedge], zonePoints[wedge + 1])) {
                ++result.m_auCounts[(wedge + 1) / 2];
                break;
            }
        }
    }
    return result;
}

f32 ZrMatchQueries::GetPercentForward(f32 x, f32 ownGoalX, f32 opposingGoalX, f32 ballX, f32 referenceX)
{
    const f32 far = std::fabs(opposingGoalX - referenceX) <= std::fabs(ballX - referenceX) ? opposingGoalX : ballX;
    const f32 length = std::fabs(far - ownGoalX);
    // A length of zero has no percentage: answered as a missing object.
    if (length < TOLERANCE)
        return -100.0f;
    return 100.0f * std::fabs(x - ownGoalX) / length;
}

u32 ZrMatchQueries::GetRestartCode(u32 s)
{
    if (IsThrowIn(s))
        return 29;
    if (IsCornerKick(s))
        return 25;
    if (IsGoalKick(s))
        return 30;
    return 63;
}

u32 ZrMatchQueries::GetUserSide(const ZrMatchActivity* activity)
{
    if (!activity)
        return NO_SIDE;
    return activity->GetTeam(0).m_bUser ? 0u : activity->GetTeam(1).m_bUser ? 1u : NO_SIDE;
}

ZrPlayerEntity* ZrMatchQueries::GetTeamGoalkeeper(const ZrMatchActivity* activity, u32 side)
{
    if (!activity || side > 1)
        return nullptr;
    ZrPlayerEntity* goalkeeper = nullptr;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(side).m_kPlayers) {
        if (player && player->GetLine() == 0)
            goalkeeper = player.Get();
    }
    return goalkeeper;
}

ZrPlayerEntity* ZrMatchQueries::GetUserPlayerNearestToBall(const ZrMatchActivity* activity)
{
    const u32 side = GetUserSide(activity);
    if (side == NO_SIDE || !activity->GetBall())
        return nullptr;
    const ZrMatchActivity::Team* team = &activity->GetTeam(side);
    const ZrVec3 ball = activity->GetBall()->GetTranslation();
    ZrPlayerEntity* best = nullptr;
    f32 bestDistance = 0.0f;
    for (size_t i = team->m_kPlayers.size(); i-- > 0;) {
        ZrPlayerEntity* player = team->m_kPlayers[i].Get();
        if (!player || !TakesPart(player->GetLine()) || IsDownOrProtesting(TaskOf(player)))
            continue;
        const f32 distance = Sub(player->GetTranslation(), ball).SquaredLength();
        if (!best || distance < bestDistance) {
            best = player;
            bestDistance = distance;
        }
    }
    return best;
}

bool ZrMatchQueries::IsCloserOpponent(const Opponent* opponents, u32 count, const ZrVec3& player, const ZrVec3& x,
                                      u32 excluded)
{
    const f32 own = Sub(player, x).SquaredLength();
    for (u32 i = 0; i < count; ++i) {
        const u32 code = opponents[i].m_uPositionCode;
        if (i == excluded || code < 1 || code > 3)
            continue;
        if (Sub(opponents[i].m_kPosition, x).SquaredLength() < own)
            return true;
    }
    return false;
}

bool ZrMatchQueries::IsPitchPositionValidForUse(const ZrTeamComponent* team, const ZrVec3& position, f32 margin)
{
    if (!team) {
        ZR_LOG_ERROR("Method IsPitchPositionValidForUse: Unexpected pTeamComponent = NULL\n");
        return false;
    }
    const ZrMatchActivity* match = team->Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return match && pitches && pitches->IsInsidePitch(match->GetPitchId(), position, margin);
}

bool ZrMatchQueries::IsWithBallOrReceivingBall(const ZrPlayerEntity* player, const ZrPlayerEntity* ballOwner,
                                               const BallRace& ownRace, u32 actionFlags)
{
    if (!player)
        return false;
    if (ballOwner == player)
        return true;
    return ownRace.m_pFirst == player && ownRace.m_bBeatsOpponents && (actionFlags & ACTION_CONTROL_BALL) != 0;
}

bool ZrMatchQueries::IsOnBallTask(const ZrFsmStateBase* task)
{
    using namespace ZrMatchPlayerStates;
    return IsOneOf(task, {TASK_QUICK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                          TASK_RECEIVE_THE_BALL, TASK_CLEAR, TASK_SHOOT});
}

bool ZrMatchQueries::IsDownOrProtesting(const ZrFsmStateBase* task)
{
    using namespace ZrMatchPlayerStates;
    return IsOneOf(task, {TASK_FALLING, TASK_PROTEST, TASK_GETTING_UP});
}

ZrPlayerEntity* ZrMatchQueries::GetActiveBallPlayer(ZrPlayerEntity* ballOwner, ZrPlayerEntity* currentBallPlayer)
{
    using namespace ZrMatchPlayerStates;
    if (ballOwner)
        return ballOwner;
    if (IsOneOf(TaskOf(currentBallPlayer), {TASK_RUN_TO_THE_BALL, TASK_CLEAR, TASK_SHOOT, TASK_PASS_THE_BALL,
                                            TASK_QUICK_HEAD_THE_BALL, TASK_RECEIVE_THE_BALL,
                                            TASK_QUICK_PASS_THE_BALL}))
        return currentBallPlayer;
    return nullptr;
}

bool ZrMatchQueries::IsTeamInPossession(const ZrTeamComponent* team)
{
    return team && team->IsInPossession();
}

bool ZrMatchQueries::IsTeamTakingSetPiece(const ZrTeamComponent* team)
{
    const ZrPlayerEntity* taker = team ? team->GetRestartTaker() : nullptr;
    return taker && taker->GetTeam() == team->GetSide();
}

bool ZrMatchQueries::IsTeamMatchInProgress(const ZrTeamComponent* team)
{
    const ZrMatchActivity* match = team ? team->Match() : nullptr;
    return match && IsMatchInProgress(match->GetMatchState());
}

bool ZrMatchQueries::IsPlayerWithBall(const ZrPlayerEntity* player, const ZrMatchActivity* activity)
{
    const ZrBallEntity* ball = activity ? activity->GetBall() : nullptr;
    return player && ball && ball->GetOwnerPlayer() == player;
}

bool ZrMatchQueries::IsBallFree(const ZrMatchActivity* activity)
{
    const ZrBallEntity* ball = activity ? activity->GetBall() : nullptr;
    return ball && !ball->GetOwnerPlayer();
}

bool ZrMatchQueries::IsPlayerOnBench(const ZrPlayerEntity* player)
{
    return player && player->GetLine() == 4;
}

bool ZrMatchQueries::IsPlayerSittingOnBench(const ZrPlayerEntity* player)
{
    return IsOneOf(TaskOf(player), {ZrMatchPlayerStates::TASK_IS_ON_BENCH});
}

namespace
{
const ZrTeamComponent* TeamOf(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks ? tasks->GetTeam() : nullptr;
}
} // namespace

bool ZrMatchQueries::IsHomePlayer(const ZrPlayerEntity* player, const ZrMatchActivity* activity)
{
    const ZrTeamComponent* team = TeamOf(player);
    return team && activity && team == activity->GetTeamComponent(0);
}

bool ZrMatchQueries::IsAwayPlayer(const ZrPlayerEntity* player, const ZrMatchActivity* activity)
{
    const ZrTeamComponent* team = TeamOf(player);
    return team && activity && team == activity->GetTeamComponent(1);
}

i32 ZrMatchQueries::GetMatchTarget(const ZrPlayerEntity* player)
{
    const ZrTeamComponent* team = TeamOf(player);
    const ZrSquadDataVolatile* data = team ? team->GetSquad().GetVolatile() : nullptr;
    return data ? data->m_iMatchTarget : 0;
}

bool ZrMatchQueries::IsGoalkeeperWithBallInHands(bool goalkeeper, ZrLabel8 actionStateLabel)
{
    return goalkeeper && actionStateLabel == ZrBallNames::g_kLabelBallInHands;
}
