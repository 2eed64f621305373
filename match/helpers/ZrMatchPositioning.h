// ZrMatchPositioning: the stateless formulas that place goalkeepers and team lines and judge a player's condition:
// goalkeeper reaction, catching, penalty dive and position; the speed class to reach a point; energy at a break and
// in play; the lines of a team that defends quickly; defenders' backup and a team mate clear on goal.
//
// Index: goalkeeping, speed class, energy, lines, backup, clear on goal.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

struct ZrPitchInfo;

class ZrMatchPositioning
{
public:
    //-----------------------------------------------------------------------------
    // goalkeeping
    //-----------------------------------------------------------------------------
    // Kind 0 close shot, 1 ball visible, 2 ball not visible; skill the attribute the flag chooses (10 or 4).
    static f32 GetGoalkeeperActionDelay(f32 skill, u32 kind);
    static f32 GetMaxCatchSpeed(f32 goalkeeping);
    static bool CatchesCross(f32 goalkeeping);
    // One draw: true for the right side.
    static bool DivesRight(f32 goalkeeping, f32 kickerSkill);

    // The defended goal as the pitch record gives it.
    struct Goal
    {
        ZrVec3 m_kCentre;
        ZrVec3 m_kNormal; // unit, into the field
        ZrVec3 m_kPost1;
        ZrVec3 m_kPost2;
        ZrVec3 m_kFarAnchor;
        f32 m_fNearLength = 0.0f; // W1
        f32 m_fFarLength = 0.0f;  // W2
    };
    // ballInBox: the ball inside the defended box (set pieces only); side: which goal, as the team's side flag.
    static ZrVec3 GetGoalkeeperPosition(const ZrVec3& ball, const Goal& goal, bool ballInBox, bool side, bool inPlay,
                                        bool noStep);

    //-----------------------------------------------------------------------------
    // speed class
    //-----------------------------------------------------------------------------
    // speeds: walk, slow run, run of the player's gaits; current the player's speed name (side and backward names
    // count as their class with the non-forward flag). Answers 0 walk to 3 sprint.
    static u32 GetSpeedClassToReach(f32 distance, f32 time, const f32 (&speeds)[3], u32 current, bool nonForward);

    //-----------------------------------------------------------------------------
    // energy (0 to 100; recovery factor 0 to 1)
    //-----------------------------------------------------------------------------
    static f32 GetEnergyAfterBreak(f32 energy, f32 recovery, bool secondHalf);
    static f32 GetEnergyAfterPlay(f32 energy, f32 recovery, f32 minutes, bool goalkeeper);

    //-----------------------------------------------------------------------------
    // lines along x of a team that defends quickly; side the team's side flag, reference its reference x
    //-----------------------------------------------------------------------------
    struct Lines
    {
        f32 m_fDefence;
        f32 m_fMidfield;
        f32 m_fAttack;
    };
    static Lines DefendQuickly(f32 reference, bool side, const Lines& current);

    //-----------------------------------------------------------------------------
    // backup: 0, 1 or 2 covered control points ahead of p along the unit direction d
    //-----------------------------------------------------------------------------
    struct Mate
    {
        ZrVec3 m_kPosition;
        u32 m_uPositionCode;
    };
    // A point outside the pitch counts as covered.
    static u32 GetDefendersBackup(const ZrVec3& d, const ZrVec3& p, const Mate* mates, u32 count,
                                  const ZrPitchInfo& pitch);

    //-----------------------------------------------------------------------------
    // clear on goal: the first two refusals (facing within 45 degrees of the attack point, at least the
    //-----------------------------------------------------------------------------
    // forward percentage); the team mates' wedge counts follow with the match players.
    static bool MayHaveMateClearOnGoal(const ZrVec3& position, const ZrVec3& facing, const ZrVec3& attackPoint,
                                       f32 percentForward);
};
