// ZrMatchFormulas: the stateless skill formulas of kicks (deviation by skill, target heights, powers and minimum
// heights, direct free kicks, shot difficulty, set-piece run-ups) and the shared functions of the match formulas.
// Skills are attribute percentages (0 to 100); random draws take one number of the match generator each.
//
// Index: shared functions, deviation and its uses, targets and powers, free kicks and difficulty, run-ups.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

struct ZrPitchInfo;

class ZrMatchFormulas
{
public:
    // Shot type bits.
    static constexpr u32 SHOT_FOOT_MASK = 3;       // either low bit: a shot with the foot
    static constexpr u32 SHOT_HEADER_STANDING = 4; // bit 2
    static constexpr u32 SHOT_HEADER_JUMPING = 8;  // bit 3
    static constexpr u32 SHOT_POWER = 512;         // bit 9
    static constexpr u32 SHOT_CHOOSE_HEIGHT = 1024; // bit 10
    static constexpr u32 SHOT_CHIP = 4096;          // bit 12
    static constexpr u32 SHOT_CHIP_SMOTHER = 8192;  // bit 13
    // Set-piece kinds of the run-up.
    enum ESetPiece : u32
    {
        SET_PIECE_PENALTY = 0,
        SET_PIECE_FREE_KICK = 1,
        SET_PIECE_CORNER_KICK = 2,
        SET_PIECE_GOAL_KICK = 3,
    };

    //-----------------------------------------------------------------------------
    // shared functions
    //-----------------------------------------------------------------------------
    // a mapped from [a0, a1] onto [b0, b1], clamped between b0 and b1 in whichever order they come.
    static f32 MapClamped(f32 a, f32 a0, f32 a1, f32 b0, f32 b1);
    // Mean of n uniform draws (the last weighted by the fraction of n); exactly 1.0 for n = 0.
    static f32 AverageOfUniforms(f32 n);
    // In [-0.5, 0.5], narrower as the skill grows.
    static f32 SkillNoise(f32 skill, f32 noiseLow, f32 noiseHigh);
    // 2 when a < b; 1 when b > 0.66 a; 0 otherwise.
    static u32 CompareSkills(f32 a, f32 b);
    // The private generator's state of one computation: one number of the match generator, XOR 123459876.
    static i32 DrawSeed();

    //-----------------------------------------------------------------------------
    // deviation
    //-----------------------------------------------------------------------------
    // The skill mapped into the balanced range; a roll succeeds when this is above it.
    static f32 GetBalancedSkill(f32 skill);
    struct Deviation
    {
        ZrVec3 m_kTarget;
        f32 m_fNoise = 0.0f; // the larger in size of the horizontal and the vertical noise
        bool m_bSuccess = false;
    };
    // Angles in radians.
    static Deviation DeviateTarget(const ZrVec3& target, const ZrVec3& origin, f32 skill, f32 noiseLow,
                                   f32 noiseHigh, f32 rollLow, f32 rollHigh, f32 successLimit, f32 failLimit,
                                   bool downwardOnly);
    // The uses, each with its settings; the skill is the kicker's attribute of that use.
    static Deviation DeviateShot(const ZrVec3& target, const ZrVec3& origin, f32 finishing, bool downwardOnly);
    static Deviation DeviateHeader(const ZrVec3& target, const ZrVec3& origin, f32 aerial, bool downwardOnly);
    static Deviation DeviatePenalty(const ZrVec3& target, const ZrVec3& origin, f32 skill);
    static Deviation DeviateFreeKick(const ZrVec3& target, const ZrVec3& origin, f32 skill);
    static Deviation DeviateCorner(const ZrVec3& target, const ZrVec3& origin, f32 skill);

    //-----------------------------------------------------------------------------
    // targets and powers
    //-----------------------------------------------------------------------------
    struct Kick
    {
        ZrVec3 m_kTarget;
        f32 m_fPower = 0.0f;
        f32 m_fMinHeight = 0.0f; // 0: no minimum
    };
    // The target height of a shot by its type bits; the choice of bit 10 draws when the shooter stands in the box.
    static f32 GetShotTargetHeight(u32 shotBits, f32 skill, bool shooterInBox);
    // Half the goal width less the distance from the post for a ready or an unready goalkeeper.
    static f32 GetIdealLateralDistance(f32 goalWidth, bool goalkeeperReady);
    // The attacked goal as the pitch record gives it.
    struct Goal
    {
        ZrVec3 m_kCentre;
        ZrVec3 m_kNormal; // unit, into the field
        ZrVec3 m_kPost1;
        ZrVec3 m_kPost2;
        f32 m_fWidth = 0.0f;
    };
    // The aimed point of a shot at goal: the centre at the shot's height, moved by the lateral aim along N x up
    // (+ with the side flag, - without).
    static ZrVec3 GetShotAtGoalAim(const Goal& goal, u32 shotBits, f32 skill, bool shooterInBox, bool side,
                                   bool goalkeeperReady);
    // The aimed point of a shot from P with the ball at B and the keeper at K; quarter a quarter of the pitch
    // record's length.
    static ZrVec3 ChooseShotTarget(const ZrVec3& shooter, const ZrVec3& ball, const Goal& goal, f32 quarter,
                                   const ZrVec3& goalkeeper, u32 shotBits, f32 skill, bool shooterInBox,
                                   bool goalkeeperReady);
    // A corner's ideal target: 7.5 in front of the goal and 3.0 toward the corner's side, 2.3 high.
    static ZrVec3 GetCornerIdealTarget(const Goal& goal, const ZrVec3& ball);
    // A penalty's aim from the goal point, moved sideways of the kick by the ready keeper's lateral aim to a drawn
    // side, at the height of the shot type 1025.
    static ZrVec3 GetPenaltyAim(const ZrVec3& goalPoint, const ZrVec3& kickDirection, f32 goalWidth, f32 skill,
                                bool kickerInBox);
    // The shot type bits of a kind (0 to 3) with the chip bits the keeper's place asks for; inFrontWedge: the
    // keeper stands in the wedge in front of the goal seen from the shooter.
    static u32 GetChipShotBits(u32 kind, const ZrVec3& shooter, const ZrVec3& goalkeeper, const ZrVec3& goalPoint,
                               bool inFrontWedge, bool smothering);
    // After a shot or header deviation: origin the ball, aimed the point aimed at, noise the horizontal noise,
    // reference the direction a really close target is turned away from, chipSkill the shooter's attribute 12.
    static Kick GetShotPower(u32 shotBits, const ZrVec3& origin, const ZrVec3& target, const ZrVec3& aimed,
                             f32 noise, const ZrVec3& reference, f32 chipSkill);
    // Power and minimum height after a set piece's deviation (free kicks compare attributes 5 and 0).
    static Kick GetPenaltyPower(const Deviation& deviation);
    static Kick GetFreeKickPower(const Deviation& deviation, f32 attribute5, f32 attribute0);
    static Kick GetCornerPower(const Deviation& deviation);

    //-----------------------------------------------------------------------------
    // free kicks and difficulty
    //-----------------------------------------------------------------------------
    // d the squared distance from the ball to the attacked goal's centre; the wedges are the pitch's first and
    // second shooting wedges.
    static bool IsDirectFreeKickAllowed(f32 strength, f32 squaredDistance, bool inFirstWedge, bool inSecondWedge);
    // Bits: 0-1 markers, 2 clear on goal, 3 goalkeeper in goal, 4 assist pass, 5 (with 4) neutral, 6 not facing.
    static f32 GetShotDifficultyScore(u32 flags, bool inPenaltyArea, bool attackingGoal);
    // The zone difficulty of a ball at squared distance x from the goal, by the wedge it lies in (0 central,
    // 1 middle, 2 wide, other none).
    static f32 GetZoneDifficulty(f32 squaredDistance, u32 wedge);

    // The difficulty of a shot of a kind (2 and 3 headers) by a shooter whose skill is his attribute 4 for a header
    // and 9 otherwise, at the goal of the side: its score (in the area when the ball is in that side's box) plus the
    // zone difficulty (a header from outside the box shrunk by 1.5 is the hardest) less the skill.
    static f32 GetShotDifficulty(const ZrPitchInfo& pitch, u32 side, const ZrVec3& ball, u32 kind, u32 flags,
                                 bool attackingGoal, f32 skill, u32 wedge);

    //-----------------------------------------------------------------------------
    // run-ups
    //-----------------------------------------------------------------------------
    // Ball b, set-piece kind, length class (0 short, 1 mid, other long), target, unit direction k and foot flag:
    // the run-up start and the facing.
    static void GetSetPieceRunUp(const ZrVec3& ball, u32 kind, u32 lengthClass, const ZrVec3& target,
                                 const ZrVec3& k, bool foot, ZrVec3& start, ZrVec3& facing);
};
