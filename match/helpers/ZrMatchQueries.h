// ZrMatchQueries: the stateless pitch and match-state queries the match players, the match commands' script
// predicates, the HUD and the training exercises share: wedge, cone and line tests in the horizontal plane, opponent
// counts ahead of a point, thirds and zones, the predicates on match state codes, and the player, ball and team
// predicates behind the commands' script predicates.
//
// Index: geometry, opponent counts, thirds and zones, match state codes, players, ball predicates, team predicates.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"

#include <cmath>

class ZrFsmStateBase;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrMatchQueries
{
public:
    // Float comparisons of the match code.
    static constexpr f32 TOLERANCE = 1.1920929e-7f;
    // A radius that asks for no near count.
    static constexpr f32 NO_RADIUS = 3.4028235e38f;

    //-----------------------------------------------------------------------------
    // geometry (horizontal plane, up = +z)
    //-----------------------------------------------------------------------------
    // P in the wedge swept counter-clockwise from the ray O->A to the ray O->B; points on a ray are inside.
    static bool IsInWedge(const ZrVec3& p, const ZrVec3& apex, const ZrVec3& a, const ZrVec3& b);
    // P within the opening angle (radians, full width) around the axis direction seen from the apex.
    static bool IsInCone(const ZrVec3& p, const ZrVec3& apex, const ZrVec3& axis, f32 opening);
    // The lines a0-a1 and b0-b1 in x and y, the height interpolated along b; false when parallel.
    static bool IntersectLines(const ZrVec3& a0, const ZrVec3& a1, const ZrVec3& b0, const ZrVec3& b1, ZrVec3& out);
    // As IntersectLines, only where both segments cross.
    static bool IntersectSegments(const ZrVec3& a0, const ZrVec3& a1, const ZrVec3& b0, const ZrVec3& b1,
                                  ZrVec3& out);
    // The ray from origin through p against the plane through q with normal n; false when parallel.
    static bool IntersectRayPlane(const ZrVec3& origin, const ZrVec3& p, const ZrVec3& q, const ZrVec3& n,
                                  ZrVec3& out);

    //-----------------------------------------------------------------------------
    // opponent counts
    //-----------------------------------------------------------------------------
    struct Opponent
    {
        ZrVec3 m_kPosition;
        u32 m_uPositionCode; // 0 to 6; 4, 5 and 6 take no part
        bool m_bGoalkeeper;
    };
    struct WedgeCount
    {
        u32 m_uCount = 0;
        u32 m_uNear = 0;
        bool m_bGoalkeeper = false;
    };
    // Opponents not behind X along the attack direction that lie in the wedge (apex X, rays to a and b) and, when
    // second is given, in the wedge of its pair too; those within radius of X (not the goalkeeper) count as near.
    static WedgeCount CountOpponentsInWedge(const Opponent* opponents, u32 count, const ZrVec3& x,
                                            const ZrVec3& attackDirection, const ZrVec3& a, const ZrVec3& b,
                                            const ZrVec3* secondA, const ZrVec3* secondB, f32 radius);
    // Opponents ahead of X (not the goalkeeper) in the cone of opening pi/4 around the attack direction.
    static u32 CountOpponentsInCone(const Opponent* opponents, u32 count, const ZrVec3& x,
                                    const ZrVec3& attackDirection);
    // The zone points of one side: neighbouring pairs, counter-clockwise around the apex, bound seven wedges.
    static constexpr u32 ZONE_POINT_COUNT = 8;
    struct ZoneCounts
    {
        // The first pair's wedge, then the second and third, the fourth and fifth, the sixth and seventh.
        u32 m_auCounts[4] = {};
    };
    // Opponents that take part, are not the goalkeeper and are not behind x, each counted by the first wedge it
    // lies in.
    static ZoneCounts CountOpponentsByZone(const Opponent* opponents, u32 count, const ZrVec3& x,
                                           const ZrVec3& attackDirection,
                                           const ZrVec3 (&zonePoints)[ZONE_POINT_COUNT]);
    static bool TakesPart(u32 positionCode) { return positionCode < 4; }
    // Some opponent other than the excluded one (NONE_INDEX for none) whose position code is 1, 2 or 3 stands
    // strictly nearer x (squared distance) than the player's position.
    static constexpr u32 NONE_INDEX = 0xFFFFFFFFu;
    static bool IsCloserOpponent(const Opponent* opponents, u32 count, const ZrVec3& player, const ZrVec3& x,
                                 u32 excluded);

    //-----------------------------------------------------------------------------
    // thirds on the percent forward, and zone codes 0 (attacked box) to 7 of a side
    //-----------------------------------------------------------------------------
    static bool IsPercentDefensiveThird(f32 percent) { return percent <= 34.0f; }
    static bool IsPercentMiddleThird(f32 percent) { return percent > 34.0f && percent <= 67.0f; }
    static bool IsPercentAttackingThird(f32 percent) { return percent > 67.0f; }
    static bool IsPercentOpposingHalf(f32 percent) { return percent > 50.0f; }
    // 100 |x - goal| / the length to the nearer (in x, to the reference) of the opposing goal and the ball.
    static f32 GetPercentForward(f32 x, f32 ownGoalX, f32 opposingGoalX, f32 ballX, f32 referenceX);
    // |q.x - reference| + margin < |p.x - reference|: q lies nearer the team's reference line than p by the margin.
    static bool IsNearerToReferenceLine(const ZrVec3& p, const ZrVec3& q, f32 margin, f32 referenceX)
    {
        return std::abs(q.m_fX - referenceX) + margin < std::abs(p.m_fX - referenceX);
    }
    static bool IsZoneDefensiveHalf(u32 zone) { return zone > 3; }
    static bool IsZoneAttackingHalf(u32 zone) { return zone < 4; }
    static bool IsZoneDefensiveThird(u32 zone) { return zone > 4; }
    static bool IsZoneMiddleThird(u32 zone) { return zone == 3 || zone == 4; }
    static bool IsZoneAttackingThird(u32 zone) { return zone < 3; }

    //-----------------------------------------------------------------------------
    // match state codes (0 to 44)
    //-----------------------------------------------------------------------------
    static bool IsMatchInProgress(u32 s) { return s >= 4 && s <= 33; }
    static bool IsOpenPlay(u32 s) { return s == 4; }
    static bool IsOutOfPlay(u32 s) { return s >= 8 && s <= 22; }
    static bool IsFreeKick(u32 s) { return s == 14 || s == 15 || s == 24 || s == 26; }
    static bool IsCornerKick(u32 s) { return s == 13 || s == 28; }
    static bool IsThrowIn(u32 s) { return s == 10 || s == 29; }
    static bool IsGoalKick(u32 s) { return s == 11 || s == 27; }
    static bool IsPenalty(u32 s) { return s == 16 || s == 25; }
    static bool IsSetPiece(u32 s)
    {
        return IsFreeKick(s) || IsCornerKick(s) || IsThrowIn(s) || IsGoalKick(s) || IsPenalty(s);
    }
    static bool IsSecondaryState(u32 s) { return s >= 38 && s <= 41; }
    // 29 throw-in, 25 corner kick, 30 goal kick, 63 otherwise.
    static u32 GetRestartCode(u32 s);

    //-----------------------------------------------------------------------------
    // players
    //-----------------------------------------------------------------------------
    static constexpr u32 NO_SIDE = 0xFFFFFFFFu;
    // The user's team's side: home when its user flag is set, else away when set; NO_SIDE otherwise.
    static u32 GetUserSide(const ZrMatchActivity* activity);
    // The side's goalkeeper: the last player of its list whose position code is 0; null when none.
    static ZrPlayerEntity* GetTeamGoalkeeper(const ZrMatchActivity* activity, u32 side);
    // The user's team's player on the pitch nearest the ball (3D); visited from the last to the first, a later
    // visit wins only when strictly nearer, so of two equally near the later in the list stays. Null without a
    // user's team or a ball.
    static ZrPlayerEntity* GetUserPlayerNearestToBall(const ZrMatchActivity* activity);
    // Inside the pitch of the team's match grown by the margin. False without a match or a pitch utility; a null
    // team logs its error line.
    static bool IsPitchPositionValidForUse(const ZrTeamComponent* team, const ZrVec3& position, f32 margin);

    //-----------------------------------------------------------------------------
    // ball predicates (their inputs are what the match players hold: task states, action-state flags, ball races)
    //-----------------------------------------------------------------------------
    // The action-state flag bits the predicates read, as the animation database sets them from the words
    // "kick_ball" and "control_ball" of an action state's type.
    static constexpr u32 ACTION_KICK_BALL = 0x400;
    static constexpr u32 ACTION_CONTROL_BALL = 0x8000;
    // A team's ball race: its first candidate to reach the ball (null for none) and whether he gets there before
    // the opposing team's first candidate (true also when that team has none).
    struct BallRace
    {
        const ZrPlayerEntity* m_pFirst = nullptr;
        bool m_bBeatsOpponents = true;
    };
    static bool IsKickingBall(u32 actionFlags) { return (actionFlags & ACTION_KICK_BALL) != 0; }
    // With the ball; or named first by his team's race, getting there first, and in a state that controls the ball.
    static bool IsWithBallOrReceivingBall(const ZrPlayerEntity* player, const ZrPlayerEntity* ballOwner,
                                          const BallRace& ownRace, u32 actionFlags);
    // The ball's owner plays for the opposing team and is not kicking it.
    static bool IsOpponentWithBall(bool ownerIsOpponent, u32 ownerActionFlags)
    {
        return ownerIsOpponent && !IsKickingBall(ownerActionFlags);
    }
    // The opposing race names a first candidate whose state controls the ball.
    static bool IsOpponentReceivingBall(const BallRace& opposingRace, u32 firstActionFlags)
    {
        return opposingRace.m_pFirst && (firstActionFlags & ACTION_CONTROL_BALL) != 0;
    }
    // "quick pass the ball", "run to the ball", "quick head the ball", "receive the ball", "clear" or "shoot".
    static bool IsOnBallTask(const ZrFsmStateBase* task);
    // "falling", "protest" or "getting up": such a player is never the user's nearest.
    static bool IsDownOrProtesting(const ZrFsmStateBase* task);
    // The ball's owner when there is one; else the team's current ball player when his task is one of "run to the
    // ball", "clear", "shoot", "pass the ball", "quick head the ball", "receive the ball" and "quick pass the
    // ball"; else null.
    static ZrPlayerEntity* GetActiveBallPlayer(ZrPlayerEntity* ballOwner, ZrPlayerEntity* currentBallPlayer);
    // The player owns his match's ball.
    static bool IsPlayerWithBall(const ZrPlayerEntity* player, const ZrMatchActivity* activity);
    // The match's ball has no owner.
    static bool IsBallFree(const ZrMatchActivity* activity);
    static bool IsPlayerWithBallOrBallFree(const ZrPlayerEntity* player, const ZrMatchActivity* activity)
    {
        return IsBallFree(activity) || IsPlayerWithBall(player, activity);
    }
    // Position code 4.
    static bool IsPlayerOnBench(const ZrPlayerEntity* player);
    // His current task is "is on bench".
    static bool IsPlayerSittingOnBench(const ZrPlayerEntity* player);
    // His tasks' team is the match's home (away) team component.
    static bool IsHomePlayer(const ZrPlayerEntity* player, const ZrMatchActivity* activity);
    static bool IsAwayPlayer(const ZrPlayerEntity* player, const ZrMatchActivity* activity);
    // The match target of his squad's run-time data; 0 when he has no team or the squad none.
    static i32 GetMatchTarget(const ZrPlayerEntity* player);
    // A goalkeeper whose action state's label is "ball_in_hands".
    static bool IsGoalkeeperWithBallInHands(bool goalkeeper, ZrLabel8 actionStateLabel);

    //-----------------------------------------------------------------------------
    // team predicates (false for a null team)
    //-----------------------------------------------------------------------------
    static bool IsTeamInPossession(const ZrTeamComponent* team);
    // The team names a restart taker and he plays for it.
    static bool IsTeamTakingSetPiece(const ZrTeamComponent* team);
    static bool IsTeamInPossessionOpenPlayOrSetPiece(const ZrTeamComponent* team)
    {
        return IsTeamInPossession(team) || IsTeamTakingSetPiece(team);
    }
    // The state code of the team's match lies in 4 to 33.
    static bool IsTeamMatchInProgress(const ZrTeamComponent* team);
};
