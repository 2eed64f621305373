// ZrPassTerms: the shared terms of the pass ratings. Each term takes the caller's running score by reference and
// adds to it, scales it or overwrites it from the geometry of passer, receiver, target point and opponents. The terms
// draw nothing and allocate nothing: a situation always gives the same score. The small reads they share (a player's
// tasks, line, facing and the reach estimates) are here too, so the ratings read the match the same way.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

class ZrMatchActivity;
class ZrPersonAnimationComponent;
class ZrPitchUtility;
class ZrPlayerEntity;
class ZrPlayerTasksComponent;
class ZrTeamComponent;

namespace ZrPassTerms
{
// The score that marks a pass that must not be made.
constexpr f32 REJECT = -999.9f;
// The angle limits, in radians.
constexpr f32 DEG5 = 0.08726646f;
constexpr f32 DEG10 = 0.17453292f;
constexpr f32 DEG30 = 0.5235988f;
constexpr f32 DEG45 = 0.7853982f;
constexpr f32 DEG60 = 1.0471976f;
constexpr f32 DEG75 = 1.3089969f;
constexpr f32 DEG80 = 1.3962634f;
constexpr f32 DEG90 = 1.5707964f;
constexpr f32 DEG120 = 2.0943952f;
constexpr f32 DEG150 = 2.6179939f;
// The formation setting kinds the terms read.
constexpr u32 SETTING_PASSING_TYPE = 3;
constexpr u32 SETTING_MENTALITY = 5;
constexpr u32 SETTING_ATTACKING_ZONE = 6;

// What the terms read of the team's match, gathered once per term.
struct Frame
{
    explicit Frame(const ZrTeamComponent& team);
    const ZrTeamComponent& m_kTeam;
    const ZrTeamComponent* m_pOpponents = nullptr;
    const ZrMatchActivity* m_pMatch = nullptr;
    const ZrPitchUtility* m_pPitches = nullptr;
    ZrLabel8 m_kPitchId;
    u32 m_uState = 0;
    bool m_bSide = false;
    // Any pitch but "BigPitch".
    bool m_bSmallPitch = false;
    ZrVec3 m_kGoal;
    ZrVec3 m_kOwnGoal;

    // The pitch zone of the point for the team's side (4 without a pitch).
    u32 Zone(const ZrVec3& point) const;
    // False without a pitch.
    bool IsInsidePitch(const ZrVec3& point, f32 margin) const;
    bool IsInsideAnyBox(const ZrVec3& point, f32 margin) const;
    // The formation setting of the kind (0 on a small pitch).
    i32 Setting(u32 kind) const;
    f32 PitchCentreX() const;
    f32 PitchCentreY() const;
    // The pitch's width across (y on "BigPitch").
    f32 PitchWidth() const;
    // The attacked goal line coordinate along the length.
    f32 AttackLine() const;
};

//--- the small reads (a null player or one without tasks answers false, 0 or null)
ZrPlayerTasksComponent* Tasks(const ZrPlayerEntity* player);
const ZrPersonAnimationComponent* Animation(const ZrPlayerEntity* player);
u32 Line(const ZrPlayerEntity* player);
// Lines 4, 5 and 6: not on the pitch.
bool IsOffPitchLine(u32 line);
// The AI's current action label ("SPRINT", "TURN90LEFT", a pass animation ...).
ZrLabel8 Action(const ZrPlayerEntity* player);
// The player's animation holds the ball at his feet ("ball").
bool HasBallAtFeet(const ZrPlayerEntity* player);
// ... or in his hands ("ball_in_hands").
bool HasBallInHands(const ZrPlayerEntity* player);
bool IsHeader(const ZrPlayerEntity* player);
bool IsStanding(const ZrPlayerEntity* player);
bool IsTurning(const ZrPlayerEntity* player);
bool IsTurnAction(const ZrPlayerEntity* player);
bool IsClosingIn(const ZrPlayerEntity* player, f32 seconds);
bool IsCloseBehind(const ZrPlayerEntity* player, f32 seconds);
bool IsOpponentAhead(const ZrPlayerEntity* player, f32 seconds);
// The mood the tasks hold; the terms never decide it anew (that draws).
bool IsInAttackingMood(const ZrPlayerEntity* player);
bool IsBusy(const ZrPlayerEntity* player);
bool HasDribbleWish(const ZrPlayerEntity* player);
// The movement speed value of the player (0.2 to 3.3 by his gait; 0.4 otherwise).
f32 MovementSpeedValue(const ZrPlayerEntity* player);
// The first team-order flag of the tasks; the team orders keep none yet.
bool HasFirstTeamOrder(const ZrPlayerEntity* player);
bool IsFallPending(const ZrPlayerEntity* player);
// The facing test of the tasks (a point under 0.25 m away counts as faced).
bool Faces(const ZrPlayerEntity* player, const ZrVec3& point, f32 angle);
// The signed pitch-plane angle from the player's facing to the point.
f32 SignedAngle(const ZrPlayerEntity* player, const ZrVec3& point);
f32 AbsAngle(const ZrPlayerEntity* player, const ZrVec3& point);
f32 Distance(const ZrVec3& a, const ZrVec3& b);
ZrVec3 Position(const ZrPlayerEntity* player);
bool IsTaskState(const ZrPlayerEntity* player, u32 taskState);
// The opposing team's player nearest to the point, and his distance (999.9 without one).
const ZrPlayerEntity* NearestOpponent(const Frame& frame, const ZrVec3& point, f32& distance);
bool IsLaneBlocked(const Frame& frame, const ZrPlayerEntity* passer, const ZrVec3& point, f32 factor, f32 reach);
// The lane test run for the opposing team (the passer's team-mates count).
bool IsReverseLaneBlocked(const Frame& frame, const ZrPlayerEntity* passer, const ZrVec3& point, f32 factor,
                          f32 reach);
// The team's last-line player (its second-rearmost, from its analysis); null without one.
const ZrPlayerEntity* LastLinePlayer(const ZrTeamComponent* team);
// How far the point lies beyond the opposing last-line player towards the attacked goal line, less 0.125 times
// their distance; 0 without that player.
f32 GainBeyondLastDefender(const Frame& frame, const ZrVec3& point);
// 100 |own last-line x - point x| / |own last-line x - opposing last-line x|; 50 without both or with no gap.
f32 TargetDepth(const Frame& frame, const ZrVec3& point);
// The opponents in the corridor from the point towards the attacked goal (the wedge to the attacked box's corners
// on the goal line) within the width; false without an opposing team or a pitch.
bool CountCorridorOpponents(const Frame& frame, const ZrVec3& point, f32 width, u32& count);

//--- the terms
void ScoreTargetDepth(const ZrTeamComponent& team, const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                      f32& score, const ZrVec3& point);
void ScoreFreeForwardTarget(const ZrPlayerEntity* player, const ZrTeamComponent& team, f32& score,
                            const ZrVec3& point);
void ApplyTeamTactics(f32& score, const ZrVec3& point, const ZrTeamComponent& team, const ZrPlayerEntity* passer);
void ScoreWideTargetNearBox(f32& score, const ZrTeamComponent& team, const ZrVec3& point,
                            const ZrPlayerEntity* player);
void ApplyReceiverStateTerms(const ZrPlayerEntity* receiver, f32& score);
void ScorePassAngle(f32& score, bool freeAngle, const ZrPlayerEntity* passer, f32 angle, f32 length);
void ScoreReceiverFacing(const ZrPlayerEntity* player, f32& score, f32 angle, f32 distance);
void ScoreTargetSpace(bool strict, f32& score, const ZrTeamComponent& team, const ZrPlayerEntity* passer,
                      const ZrPlayerEntity* receiver, bool side, f32 length, const ZrVec3& point, f32 weight);
void ScoreWideTarget(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team, const ZrVec3& point);
void ScoreDribbleWishAndLines(const ZrTeamComponent& team, f32& score, const ZrPlayerEntity* player);
void ScoreTargetTowardGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, f32& score, f32 angle,
                           const ZrTeamComponent& team);
void ScoreTargetNearOpponentLine(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team);
void ScoreCorridorAhead(const ZrTeamComponent& team, const ZrPlayerEntity* player, bool f1, bool f2, f32& score);
void ScoreCounterPassRunners(const ZrPlayerEntity* passer, f32& score, const ZrPlayerEntity* receiver,
                             const ZrTeamComponent& team);
void ScorePassLength(const ZrPlayerEntity* passer, bool lead, f32& score, f32 length, const ZrPlayerEntity* receiver,
                     const ZrTeamComponent& team);
void ScoreOffsideRisk(const ZrTeamComponent& team, bool flag, f32& score, const ZrVec3& point,
                      const ZrVec3& second);
void ScoreReturnPassPenalty(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team);
void ScorePassDirection(const ZrTeamComponent& team, bool lead, f32& score, const ZrPlayerEntity* player);
bool IsFacingAttackedGoal(const ZrTeamComponent& team, const ZrPlayerEntity* player);
void ScorePointAdvance(const ZrTeamComponent& team, bool flag, f32& score, const ZrPlayerEntity* player,
                       const ZrVec3& point);
void ScoreRolesAndZones(f32& score, const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, bool side,
                        const ZrVec3& point, const ZrTeamComponent& team);
void ScorePredictedBallOutOfPlay(f32& score, const ZrPlayerEntity* player, const ZrTeamComponent& team);
void ScoreLaneWidths(const ZrTeamComponent& team, const ZrPlayerEntity* player, bool lead, f32& score,
                     const ZrVec3& point, f32 distance);
} // namespace ZrPassTerms
