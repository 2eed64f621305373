// ZrMatchFormulas: kick deviation, target heights, powers, direct free kicks, difficulty and run-ups.
#include "match/helpers/ZrMatchFormulas.h"

#include "core/ZrRandomizer.h"
#include "match/ZrPitchUtility.h"
#include "match/helpers/ZrMatchHelperSettings.h"
#include "match/helpers/ZrMatchQueries.h"
#include "match/helpers/ZrMatchVector.h"

#include <algorithm>
#include <cmath>

using namespace ZrMatchVector;

namespace
{
constexpr f32 DEGREES = 0.017453292f;
constexpr u32 SEED_XOR = 123459876u;




// acos with its argument clamped to [-1, 1].
f32 ClampedAcos(f32 x)
{
    return x < -1.0f ? 3.14159265f : x > 1.0f ? 0.0f : std::acos(x);
}

// By length class: 0 short, 1 mid, any other long.
f32 ByClass(u32 lengthClass, f32 shortValue, f32 midValue, f32 longValue)
{
    return lengthClass == 0 ? shortValue : lengthClass == 1 ? midValue : longValue;
}

f32 OneUniform()
{
    ZrRandUint local(ZrMatchFormulas::DrawSeed());
    return local.GetRandomFloat();
}
} // namespace

f32 ZrMatchFormulas::MapClamped(f32 a, f32 a0, f32 a1, f32 b0, f32 b1)
{
    if (a1 == a0)
        return b0;
    const f32 b = b0 + (a - a0) * (b1 - b0) / (a1 - a0);
    return std::min(std::max(b, std::min(b0, b1)), std::max(b0, b1));
}

i32 ZrMatchFormulas::DrawSeed()
{
    return static_cast<i32>(g_kRandomizerMatch.Draw() ^ SEED_XOR);
}

f32 ZrMatchFormulas::AverageOfUniforms(f32 n)
{
    if (std::fabs(n) < ZrMatchQueries::TOLERANCE)
        return 1.0f;
    ZrRandUint local(DrawSeed());
    const i32 whole = static_cast<i32>(n);
    f32 sum = 0.0f;
    for (i32 i = 0; i < whole; ++i)
        sum += local.GetRandomFloat();
    sum += local.GetRandomFloat() * (n - static_cast<f32>(whole));
    return sum / n;
}

f32 ZrMatchFormulas::SkillNoise(f32 skill, f32 noiseLow, f32 noiseHigh)
{
    return AverageOfUniforms(MapClamped(skill, 0.0f, 100.0f, noiseLow, noiseHigh)) - 0.5f;
}

u32 ZrMatchFormulas::CompareSkills(f32 a, f32 b)
{
    if (a < b)
        return 2;
    if (b > 0.66f * a)
        return 1;
    return 0;
}

f32 ZrMatchFormulas::GetBalancedSkill(f32 skill)
{
    return MapClamped(skill, 0.0f, 100.0f, g_fSkillMinBalancedSkill, g_fSkillMaxBalancedSkill);
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviateTarget(const ZrVec3& target, const ZrVec3& origin, f32 skill,
                                                          f32 noiseLow, f32 noiseHigh, f32 rollLow, f32 rollHigh,
                                                          f32 successLimit, f32 failLimit, bool downwardOnly)
{
    Deviation result;
    const f32 roll = rollLow + OneUniform() * (rollHigh - rollLow);
    result.m_bSuccess = GetBalancedSkill(skill) > roll;
    const f32 d1 = SkillNoise(skill, noiseLow, noiseHigh);
    const f32 limit = result.m_bSuccess ? successLimit : failLimit;

    const ZrVec3 a = Unit(ZrVec3(target.m_fX - origin.m_fX, target.m_fY - origin.m_fY, 0.0f));
    const ZrVec3 normal(-a.m_fX, -a.m_fY, 0.0f);
    const f32 yaw = MapClamped(d1, -0.5f, 0.5f, -limit, limit);
    const f32 c = std::cos(yaw);
    const f32 s = std::sin(yaw);
    const ZrVec3 turned(a.m_fX * c - a.m_fY * s, a.m_fX * s + a.m_fY * c, 0.0f);
    ZrVec3 h1 = target;
    ZrMatchQueries::IntersectRayPlane(origin, AddScaled(origin, turned, 1.0f), target, normal, h1);

    const f32 d2 = SkillNoise(skill, noiseLow, noiseHigh);
    const f32 pitch = downwardOnly ? MapClamped(std::fabs(d2), 0.0f, 0.5f, 0.0f, -limit)
                                   : MapClamped(d2, -0.5f, 0.5f, -limit, limit);
    // T - O in the vertical plane of a: its horizontal length along a and its height, turned by the pitch.
    const ZrVec3 v = Sub(target, origin);
    const f32 along = v.m_fX * a.m_fX + v.m_fY * a.m_fY;
    const f32 up = v.m_fZ;
    const f32 along2 = along * std::cos(pitch) - up * std::sin(pitch);
    const f32 up2 = along * std::sin(pitch) + up * std::cos(pitch);
    ZrVec3 h2 = target;
    ZrMatchQueries::IntersectRayPlane(origin, ZrVec3(origin.m_fX + a.m_fX * along2, origin.m_fY + a.m_fY * along2,
                                                     origin.m_fZ + up2),
                                      target, normal, h2);

    result.m_kTarget = ZrVec3(h1.m_fX, h1.m_fY, std::max(h2.m_fZ, 0.0f));
    result.m_fNoise = std::fabs(d2) > std::fabs(d1) ? d2 : d1;
    return result;
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviateShot(const ZrVec3& target, const ZrVec3& origin, f32 finishing,
                                                        bool downwardOnly)
{
    const f32 minSq = g_fSkillShottargetFailAngleMindistance * g_fSkillShottargetFailAngleMindistance;
    const f32 maxSq = g_fSkillShottargetFailAngleMaxdistance * g_fSkillShottargetFailAngleMaxdistance;
    const f32 fail = MapClamped(Sub(target, origin).SquaredLength(), minSq, maxSq, g_fSkillShottargetFailAngleLimit,
                                g_fSkillShottargetSucceededAngleLimit);
    return DeviateTarget(target, origin, finishing, g_fShotMinSkillValue, g_fShotMaxSkillValue,
                         g_fSkillMinBalancedFinishingSkill, g_fSkillMaxBalancedFinishingSkill,
                         g_fSkillShottargetSucceededAngleLimit * DEGREES, fail * DEGREES, downwardOnly);
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviateHeader(const ZrVec3& target, const ZrVec3& origin, f32 aerial,
                                                          bool downwardOnly)
{
    return DeviateTarget(target, origin, aerial, g_fHeadershotMinSkillValue, g_fHeadershotMaxSkillValue,
                         g_fSkillMinBalancedAerialabilitySkill, g_fSkillMaxBalancedAerialabilitySkill,
                         g_fSkillHeadertargetSucceededAngleLimit * DEGREES,
                         g_fSkillHeadertargetFailAngleLimit * DEGREES, downwardOnly);
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviatePenalty(const ZrVec3& target, const ZrVec3& origin, f32 skill)
{
    return DeviateTarget(target, origin, skill, g_fSetPiecePenaltyMinSkillValue, g_fSetPiecePenaltyMaxSkillValue,
                         g_fSkillMinBalancedFinishingSkill, g_fSkillMaxBalancedFinishingSkill,
                         g_fSkillShottargetSucceededAngleLimit * DEGREES, g_fSkillShottargetFailAngleLimit * DEGREES,
                         false);
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviateFreeKick(const ZrVec3& target, const ZrVec3& origin, f32 skill)
{
    return DeviateTarget(target, origin, skill, g_fSetPieceFreeKickMinSkillValue, g_fSetPieceFreeKickMaxSkillValue,
                         g_fSkillMinBalancedSkill, g_fSkillMaxBalancedSkill,
                         g_fSkillShottargetSucceededAngleLimit * DEGREES, g_fSkillShottargetFailAngleLimit * DEGREES,
                         false);
}

ZrMatchFormulas::Deviation ZrMatchFormulas::DeviateCorner(const ZrVec3& target, const ZrVec3& origin, f32 skill)
{
    return DeviateTarget(target, origin, skill, g_fSetPieceCornerKickMinSkillValue,
                         g_fSetPieceCornerKickMaxSkillValue, g_fSkillMinBalancedSkill, g_fSkillMaxBalancedSkill,
                         g_fSkillShottargetSucceededAngleLimit * DEGREES, g_fSkillShottargetFailAngleLimit * DEGREES,
                         false);
}

f32 ZrMatchFormulas::GetShotTargetHeight(u32 shotBits, f32 skill, bool shooterInBox)
{
    if ((shotBits & SHOT_FOOT_MASK) == 0)
        return g_fShotHeaderTargetZ;
    if (shotBits & SHOT_CHOOSE_HEIGHT) {
        if (!shooterInBox)
            return g_fShotMiddleTargetZ;
        ZrRandUint local(DrawSeed());
        const u32 number = local.Next();
        if (skill >= g_fShotSkillStepToEnableGroundShot)
            return (number & 1) == 0 ? g_fShotTargetZ : g_fShotPowerTargetZ;
        const u32 choice = number % 3;
        return choice == 0 ? g_fShotTargetZ : choice == 1 ? g_fShotMiddleTargetZ : g_fShotPowerTargetZ;
    }
    if (shotBits & SHOT_POWER)
        return g_fShotPowerTargetZ;
    return g_fShotTargetZ;
}

f32 ZrMatchFormulas::GetIdealLateralDistance(f32 goalWidth, bool goalkeeperReady)
{
    return goalWidth * 0.5f -
           (goalkeeperReady ? g_fIdealTargetDistanceFromPost : g_fIdealTargetDistanceFromPostGoalkeeperNotReady);
}

ZrVec3 ZrMatchFormulas::GetShotAtGoalAim(const Goal& goal, u32 shotBits, f32 skill, bool shooterInBox, bool side,
                                         bool goalkeeperReady)
{
    const ZrVec3 along(goal.m_kNormal.m_fY, -goal.m_kNormal.m_fX, 0.0f);
    const f32 lateral = GetIdealLateralDistance(goal.m_fWidth, goalkeeperReady);
    const ZrVec3 centre(goal.m_kCentre.m_fX, goal.m_kCentre.m_fY, GetShotTargetHeight(shotBits, skill, shooterInBox));
    return AddScaled(centre, along, side ? lateral : -lateral);
}

namespace
{
// Squared distance of p from the line through a and b, in the horizontal plane.
f32 SquaredDistanceToLine(const ZrVec3& p, const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = b.m_fX - a.m_fX;
    const f32 dy = b.m_fY - a.m_fY;
    const f32 length = dx * dx + dy * dy;
    if (length <= 0.0f)
        return (p.m_fX - a.m_fX) * (p.m_fX - a.m_fX) + (p.m_fY - a.m_fY) * (p.m_fY - a.m_fY);
    const f32 cross = dx * (p.m_fY - a.m_fY) - dy * (p.m_fX - a.m_fX);
    return cross * cross / length;
}
} // namespace

ZrVec3 ZrMatchFormulas::ChooseShotTarget(const ZrVec3& shooter, const ZrVec3& ball, const Goal& goal, f32 quarter,
                                         const ZrVec3& goalkeeper, u32 shotBits, f32 skill, bool shooterInBox,
                                         bool goalkeeperReady)
{
    const ZrVec3 apex = AddScaled(ball, goal.m_kNormal, 1.0f);
    if (ZrMatchQueries::IsInWedge(goalkeeper, apex, goal.m_kPost2, goal.m_kPost1)) {
        const bool side = SquaredDistanceToLine(goalkeeper, ball, goal.m_kPost2) <
                          SquaredDistanceToLine(goalkeeper, ball, goal.m_kPost1);
        return GetShotAtGoalAim(goal, shotBits, skill, shooterInBox, side, goalkeeperReady);
    }
    const ZrVec3 s(goal.m_kNormal.m_fY, -goal.m_kNormal.m_fX, 0.0f);
    const f32 sk = s.Dot(Sub(goalkeeper, goal.m_kCentre));
    const f32 sp = s.Dot(Sub(shooter, goal.m_kCentre));
    const ZrVec3 middle(goal.m_kCentre.m_fX, goal.m_kCentre.m_fY, g_fShotMiddleTargetZ);
    // The post on the keeper's side when the shooter is nearer it than the keeper, else across the goal.
    const f32 sign = sk <= 0.0f ? -1.0f : 1.0f;
    const ZrVec3 near = AddScaled(goal.m_kCentre, s, sign * quarter);
    const bool sameSide = sk <= 0.0f ? sp <= 0.0f : sp > 0.0f;
    if (sameSide && Sub(shooter, near).SquaredLength() < Sub(goalkeeper, near).SquaredLength())
        return near;
    return AddScaled(middle, s, -sign * quarter);
}

ZrVec3 ZrMatchFormulas::GetCornerIdealTarget(const Goal& goal, const ZrVec3& ball)
{
    const ZrVec3 t(goal.m_kNormal.m_fY, -goal.m_kNormal.m_fX, 0.0f);
    const f32 side = t.Dot(Sub(ball, goal.m_kCentre)) > 0.0f ? 1.0f : -1.0f;
    ZrVec3 target = AddScaled(AddScaled(goal.m_kCentre, goal.m_kNormal, g_fSetPieceCornerKickIdealTargetGoalDistance),
                              t, side * g_fSetPieceCornerKickIdealTargetSideDistance);
    target.m_fZ = g_fSetPieceCornerKickIdealTargetZ;
    return target;
}

ZrVec3 ZrMatchFormulas::GetPenaltyAim(const ZrVec3& goalPoint, const ZrVec3& kickDirection, f32 goalWidth, f32 skill,
                                      bool kickerInBox)
{
    const ZrVec3 across = Unit(ZrVec3(kickDirection.m_fY, -kickDirection.m_fX, 0.0f));
    ZrRandUint local(DrawSeed());
    const f32 lateral = GetIdealLateralDistance(goalWidth, true);
    ZrVec3 aim = AddScaled(ZrVec3(goalPoint.m_fX, goalPoint.m_fY, 0.0f), across,
                           (local.Next() & 1) ? lateral : -lateral);
    aim.m_fZ = GetShotTargetHeight(1025, skill, kickerInBox);
    return aim;
}

u32 ZrMatchFormulas::GetChipShotBits(u32 kind, const ZrVec3& shooter, const ZrVec3& goalkeeper,
                                     const ZrVec3& goalPoint, bool inFrontWedge, bool smothering)
{
    static const u32 BASE[4] = {1025, 1026, 260, 520};
    u32 bits = BASE[kind < 4 ? kind : 0];
    if (!inFrontWedge)
        return bits;
    const f32 toShooter = Sub(goalkeeper, shooter).SquaredLength();
    const f32 smother = g_fShotMaxDistanceSmotheringGoalkeeperPlayerToChip;
    if (smothering && toShooter < smother * smother)
        return bits | SHOT_CHIP_SMOTHER;
    const f32 toGoal = Sub(goalkeeper, goalPoint).SquaredLength();
    const f32 fromGoal = g_fShotMinDistanceGoalkeeperGoalToChip;
    const f32 fromShooter = g_fShotMinDistanceGoalkeeperPlayerToChip;
    if (toGoal < Sub(shooter, goalPoint).SquaredLength() && toGoal > fromGoal * fromGoal &&
        toShooter > fromShooter * fromShooter)
        bits |= SHOT_CHIP;
    return bits;
}

ZrMatchFormulas::Kick ZrMatchFormulas::GetShotPower(u32 shotBits, const ZrVec3& origin, const ZrVec3& target,
                                                    const ZrVec3& aimed, f32 noise, const ZrVec3& reference,
                                                    f32 chipSkill)
{
    Kick kick;
    kick.m_kTarget = target;
    const bool header = (shotBits & SHOT_FOOT_MASK) == 0;
    const f32 close = g_fShotDistanceToConsiderTargetReallyClose;
    const ZrVec3 toTarget = Sub(target, origin);
    if (toTarget.SquaredLength() < close * close) {
        ZrVec3 u = Unit(toTarget);
        if (u.Dot(reference) > 0.0f)
            u = ZrVec3(-u.m_fX, -u.m_fY, -u.m_fZ);
        kick.m_kTarget = AddScaled(target, u, close);
        kick.m_fPower = g_fShotReallyCloseDistancePowerModifier;
    } else if (!header) {
        kick.m_fPower = target.m_fZ < g_fShotHighLimitToForcePower ? g_fShotBasePower - std::fabs(noise)
                                                                    : g_fShotBasePower + std::fabs(noise);
    } else {
        const f32 highest = (shotBits & SHOT_HEADER_JUMPING) ? g_fShotHeaderJumpingMaxDistanceToTarget
                                                              : g_fShotHeaderStandingMaxDistanceToTarget;
        const f32 distance = std::sqrt(toTarget.SquaredLength());
        const f32 wanted = std::min(std::max(distance, g_fShotHeaderMinDistanceToTarget), highest);
        if (distance > 0.0f)
            kick.m_kTarget = AddScaled(origin, toTarget, wanted / distance);
        kick.m_fPower = g_fShotHeaderBasePower + std::fabs(0.66f * noise);
    }
    kick.m_fMinHeight = header ? kick.m_kTarget.m_fZ + g_fShotHeaderTargetTrajectoryHighAboveTarget : 0.0f;
    if (shotBits & (SHOT_CHIP | SHOT_CHIP_SMOTHER)) {
        if (chipSkill > 100.0f * OneUniform() + g_fShotChipChanceDecreaseOffset) {
            if (shotBits & SHOT_CHIP_SMOTHER) {
                kick.m_fMinHeight = std::max(kick.m_fMinHeight, g_fShotHighChipGoalkeeperOnSmother);
            } else {
                const f32 c = g_fShotHighChipGoalkeeper;
                const f32 nearest = g_fShotMinDistanceGoalkeeperPlayerToChip + g_fShotMinDistanceGoalkeeperGoalToChip;
                const f32 length = std::sqrt(Sub(aimed, origin).SquaredLength());
                kick.m_fMinHeight = std::max(kick.m_fMinHeight, MapClamped(length, nearest, 55.0f, c, 2.0f * c));
            }
        }
    }
    return kick;
}

ZrMatchFormulas::Kick ZrMatchFormulas::GetPenaltyPower(const Deviation& deviation)
{
    return Kick{deviation.m_kTarget, g_fPenaltyBaseShotPower - 0.5f * std::fabs(deviation.m_fNoise), 0.0f};
}

ZrMatchFormulas::Kick ZrMatchFormulas::GetFreeKickPower(const Deviation& deviation, f32 attribute5, f32 attribute0)
{
    if (CompareSkills(attribute5, attribute0) == 2)
        return Kick{deviation.m_kTarget, g_fSetPieceBaseShotPower - std::fabs(deviation.m_fNoise), 0.0f};
    return Kick{deviation.m_kTarget, g_fSetPieceBaseShotPower,
                std::max(g_fSetPieceFreeKickTargetTrajectoryMinHigh,
                         deviation.m_kTarget.m_fZ + g_fSetPieceFreeKickTargetTrajectoryHighAboveTarget)};
}

ZrMatchFormulas::Kick ZrMatchFormulas::GetCornerPower(const Deviation& deviation)
{
    return Kick{deviation.m_kTarget, 1.0f,
                std::max(g_fSetPieceCornerKickTargetTrajectoryMinHigh,
                         deviation.m_kTarget.m_fZ + g_fSetPieceCornerKickTargetTrajectoryHighAboveTarget)};
}

bool ZrMatchFormulas::IsDirectFreeKickAllowed(f32 strength, f32 squaredDistance, bool inFirstWedge,
                                              bool inSecondWedge)
{
    const f32 near = g_fFreeKickOkToShotDistanceLimit;
    const f32 far = g_fFreeKickOkToShotIfStrongEnoughDistanceLimit;
    if (!inFirstWedge)
        return inSecondWedge && squaredDistance < near * near;
    if (squaredDistance < near * near)
        return true;
    if (squaredDistance >= far * far || strength < g_fFreeKickMinStrengthToShootFromOver30)
        return false;
    const f32 reach = near + (strength - g_fFreeKickMinStrengthToShootFromOver30) * (far - near) /
                                 (100.0f - g_fFreeKickMinStrengthToShootFromOver30);
    return squaredDistance <= reach * reach;
}

f32 ZrMatchFormulas::GetShotDifficultyScore(u32 flags, bool inPenaltyArea, bool attackingGoal)
{
    f32 score = (flags & 8) ? 0.0f : -g_fShotDifficultyGoalkeeperNotInGoal;
    f32 weight = 0.0f;
    if (attackingGoal)
        weight = inPenaltyArea ? g_fShotDifficultyManOnInPenaltyAreaAttackgoal : g_fShotDifficultyManOnAttackgoal;
    else
        weight = inPenaltyArea ? g_fShotDifficultyManOnInPenaltyArea : g_fShotDifficultyManOn;
    score += static_cast<f32>(flags & 3) * weight;
    if ((flags & 48) != 48)
        score += (flags & 16) ? g_fShotDifficultyAssistPassAvailable : -g_fShotDifficultyNoAssistPassAvailable;
    if (!inPenaltyArea) {
        if (flags & 64)
            score += g_fShotDifficultyNoFacingGoal;
        if (flags & 4)
            score += g_fShotDifficultyClearOnGoal;
    }
    return score;
}

f32 ZrMatchFormulas::GetZoneDifficulty(f32 x, u32 wedge)
{
    const f32 l = g_fShotDifficultyZoneLength;
    if (x < l * l)
        return g_fShotDifficultyDifficultyLvl1;
    const f32 two = 4.0f * l * l;
    const f32 three = 9.0f * l * l;
    const f32 four = 16.0f * l * l;
    switch (wedge) {
    case 0:
        return x < two     ? g_fShotDifficultyDifficultyLvl1
               : x < three ? g_fShotDifficultyDifficultyLvl2
               : x < four  ? g_fShotDifficultyDifficultyLvl3
                           : g_fShotDifficultyDifficultyLvl4;
    case 1:
        return x < two ? g_fShotDifficultyDifficultyLvl1
               : x < three ? g_fShotDifficultyDifficultyLvl3
                           : g_fShotDifficultyDifficultyLvl4;
    case 2:
        return x < two ? g_fShotDifficultyDifficultyLvl2 : g_fShotDifficultyDifficultyLvl4;
    default:
        return g_fShotDifficultyDifficultyLvl4;
    }
}

f32 ZrMatchFormulas::GetShotDifficulty(const ZrPitchInfo& pitch, u32 side, const ZrVec3& ball, u32 kind, u32 flags,
                                       bool attackingGoal, f32 skill, u32 wedge)
{
    const bool inArea = ZrPitchUtility::IsInsideBox(pitch, side, ball, 0.0f);
    const f32 score = GetShotDifficultyScore(flags, inArea, attackingGoal);
    const bool header = kind == 2 || kind == 3;
    f32 zone = g_fShotDifficultyDifficultyLvl4;
    if (!header || ZrPitchUtility::IsInsideBox(pitch, side, ball, g_fShotByHeadPenaltyBoxReducingOffset)) {
        const ZrVec3& goal = pitch.GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        zone = GetZoneDifficulty(Sub(ball, goal).SquaredLength(), wedge);
    }
    return score + zone - skill;
}

void ZrMatchFormulas::GetSetPieceRunUp(const ZrVec3& ball, u32 kind, u32 lengthClass, const ZrVec3& target,
                                       const ZrVec3& k, bool foot, ZrVec3& start, ZrVec3& facing)
{
    if (kind == SET_PIECE_GOAL_KICK) {
        // (-K) x U with U = (0, 0, 1).
        const ZrVec3 side(-k.m_fY, k.m_fX, 0.0f);
        const f32 sigma = foot ? -1.0f : 1.0f;
        start = AddScaled(AddScaled(ZrVec3(ball.m_fX, ball.m_fY, 0.0f), k, g_fGoalkickBallForwardDistance), side,
                          sigma * g_fGoalkickBallSideDistance);
        facing = ZrVec3(-k.m_fX, -k.m_fY, -k.m_fZ);
        return;
    }
    const f32 d = ByClass(lengthClass, g_fPlayerRunupDistShort, g_fPlayerRunupDistMid, g_fPlayerRunupDistLong);
    const f32 theta = ClampedAcos(k.m_fX);
    const f32 pi = 3.14159265f;
    f32 phi = 0.0f;
    const ZrVec3 t = Unit(ZrVec3(target.m_fX - ball.m_fX, target.m_fY - ball.m_fY, target.m_fZ));
    // (K x U) . t
    const f32 q = k.m_fY * t.m_fX - k.m_fX * t.m_fY;
    const f32 tol = ZrMatchQueries::TOLERANCE;
    if (kind == SET_PIECE_PENALTY) {
        const f32 p = ByClass(lengthClass, g_fPenaltyRunUpShortAngle, g_fPenaltyRunUpMidAngle,
                              g_fPenaltyRunUpLongAngle) * DEGREES;
        phi = foot ? theta - p : theta + p;
    } else if (kind == SET_PIECE_FREE_KICK) {
        const f32 rf = ByClass(lengthClass, g_fFreeKickRunUpShortAngleRightFoot, g_fFreeKickRunUpMidAngleRightFoot,
                               g_fFreeKickRunUpLongAngleRightFoot) * DEGREES;
        const f32 wf = ByClass(lengthClass, g_fFreeKickRunUpShortAngleWrongFoot, g_fFreeKickRunUpMidAngleWrongFoot,
                               g_fFreeKickRunUpLongAngleWrongFoot) * DEGREES;
        if (std::fabs(q) < tol) {
            phi = foot ? theta - rf : theta + rf;
        } else {
            const f32 delta = ClampedAcos(-t.Dot(k)) - theta;
            if (q <= -tol)
                phi = foot ? -delta - rf : wf - delta;
            else
                phi = foot ? delta - wf : delta + rf;
        }
    } else if (kind == SET_PIECE_CORNER_KICK) {
        const f32 cr = g_fCornerRunUpAngleRightFoot * DEGREES;
        const f32 cw = g_fCornerRunUpAngleWrongFoot * DEGREES;
        if (q <= -tol)
            phi = foot ? theta + pi + cr : theta - cw;
        else
            phi = foot ? theta + cw : theta + pi - cr;
    }
    start = ZrVec3(ball.m_fX + d * std::cos(phi), ball.m_fY + d * std::sin(phi), 0.0f);
    facing = Unit(ZrVec3(ball.m_fX - start.m_fX, ball.m_fY - start.m_fY, 0.0f));
}
