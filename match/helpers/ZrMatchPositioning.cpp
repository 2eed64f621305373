// ZrMatchPositioning: goalkeeping, speed class, energy, quick defending lines, backup and the clear-on-goal refusals.
#include "match/helpers/ZrMatchPositioning.h"

#include "career/entities/ZrUserSquadUtilities.h"
#include "core/ZrRandomizer.h"
#include "match/ZrPitchUtility.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/helpers/ZrMatchHelperSettings.h"
#include "match/helpers/ZrMatchQueries.h"
#include "match/helpers/ZrMatchVector.h"

#include <algorithm>
#include <cmath>

using namespace ZrMatchVector;

namespace
{



// The set-piece position for a ball near the goal line: in front of the goal, toward the post away from the ball.
ZrVec3 CornerPosition(const ZrVec3& ball, const ZrMatchPositioning::Goal& goal)
{
    const bool nearerPost2 = Sub(ball, goal.m_kPost2).SquaredLength() < Sub(ball, goal.m_kPost1).SquaredLength();
    const ZrVec3 e = nearerPost2 ? Unit(Sub(goal.m_kPost1, goal.m_kPost2)) : Unit(Sub(goal.m_kPost2, goal.m_kPost1));
    return AddScaled(AddScaled(goal.m_kCentre, goal.m_kNormal, g_fGoalkeeperPositioiningCornerForwardOffset), e,
                     g_fGoalkeeperPositioiningCornerFarOffset);
}

// A new line from the current one, its drop-back candidate and its bound, on the side's field direction.
f32 FormLine(f32 current, f32 candidate, f32 bound, f32 s)
{
    return s > 0.0f ? std::min(current, std::max(bound, candidate)) : std::max(current, std::min(bound, candidate));
}
} // namespace

f32 ZrMatchPositioning::GetGoalkeeperActionDelay(f32 skill, u32 kind)
{
    const f32 noise = std::fabs(
        ZrMatchFormulas::SkillNoise(skill, g_fGoalkeepingMinSkillValue, g_fGoalkeepingMaxSkillValue));
    switch (kind) {
    case 0:
        return noise + g_fGoalkeeperBaseActionDelayCloseShot;
    case 1:
        return noise + g_fGoalkeeperBaseActionDelayBallVisible;
    case 2:
        return noise + g_fGoalkeeperBaseActionDelayBallNotVisible;
    default:
        return noise;
    }
}

f32 ZrMatchPositioning::GetMaxCatchSpeed(f32 goalkeeping)
{
    return ZrMatchFormulas::MapClamped(goalkeeping, 0.0f, 100.0f, g_fMinBallSpeedToCatchIt, g_fMaxBallSpeedToCatchIt);
}

bool ZrMatchPositioning::CatchesCross(f32 goalkeeping)
{
    return goalkeeping > g_fGoalkeepingMinSkillValueToCatchBallFromCross;
}

bool ZrMatchPositioning::DivesRight(f32 goalkeeping, f32 kickerSkill)
{
    const f32 least = g_fPenaltyKickMinimumChanceToDiveRightSide;
    const f32 chance = std::max(least, least + goalkeeping - kickerSkill);
    ZrRandUint local(ZrMatchFormulas::DrawSeed());
    return chance > 100.0f * local.GetRandomFloat();
}

ZrVec3 ZrMatchPositioning::GetGoalkeeperPosition(const ZrVec3& ballIn, const Goal& goal, bool ballInBox, bool side,
                                                 bool inPlay, bool noStep)
{
    const ZrVec3 ball(ballIn.m_fX, ballIn.m_fY, 0.0f);
    const ZrVec3& g = goal.m_kCentre;
    const ZrVec3& n = goal.m_kNormal;
    const ZrVec3 fromGoal = Sub(ball, g);
    if (!inPlay) {
        if (ballInBox)
            return g;
        // Distance from the ball to the goal line: its part along the normal in the horizontal plane.
        const f32 toLine = std::fabs(fromGoal.m_fX * n.m_fX + fromGoal.m_fY * n.m_fY);
        if (toLine <= 2.0f)
            return CornerPosition(ball, goal);
        const ZrVec3 s(n.m_fY, -n.m_fX, 0.0f);
        const ZrVec3 k = AddScaled(g, n, g_fGoalieTranslationOffset);
        const f32 step = g_fGoalkeeperPositioiningFreeKickSideStep;
        return AddScaled(k, s, s.Dot(fromGoal) > 0.0f ? -step : step);
    }
    if (n.Dot(fromGoal) < 0.0f)
        return g;
    const f32 halfFar = goal.m_fFarLength * 0.5f;
    const bool far = fromGoal.SquaredLength() > halfFar * halfFar;
    const ZrVec3 anchor = far ? goal.m_kFarAnchor : AddScaled(g, n, goal.m_fNearLength * 0.5f);
    const f32 h = fromGoal.Dot(Sub(goal.m_kPost1, goal.m_kPost2));
    if (std::fabs(h) < ZrMatchQueries::TOLERANCE)
        return far ? goal.m_kFarAnchor : CornerPosition(ball, goal);
    const ZrVec3& nearPost = h >= 0.0f ? goal.m_kPost1 : goal.m_kPost2;
    const f32 d1 = std::sqrt(Sub(goal.m_kPost1, ball).SquaredLength());
    const f32 d2 = std::sqrt(Sub(goal.m_kPost2, ball).SquaredLength());
    const ZrVec3 foot = AddScaled(goal.m_kPost2, Sub(goal.m_kPost1, goal.m_kPost2), d2 / (d1 + d2));
    ZrVec3 k;
    if (!ZrMatchQueries::IntersectLines(nearPost, anchor, ball, foot, k))
        return g;
    if (std::fabs(k.m_fX - g.m_fX) < g_fGoalieTranslationOffset)
        k.m_fX = side ? g.m_fX + g_fGoalieTranslationOffset : g.m_fX - g_fGoalieTranslationOffset;
    if (!noStep) {
        // Compared by the distance itself, so the step of 5.0 never carries the keeper past the ball.
        const ZrVec3 v(ball.m_fX - k.m_fX, ball.m_fY - k.m_fY, 0.0f);
        const f32 length = std::sqrt(v.SquaredLength());
        const f32 forward = g_fGoalkeeperPositioiningForwardOffset;
        if (length > forward)
            k = AddScaled(k, v, forward / length);
    }
    return k;
}

u32 ZrMatchPositioning::GetSpeedClassToReach(f32 distance, f32 time, const f32 (&speeds)[3], u32 current,
                                             bool nonForward)
{
    if (time <= 0.0f)
        return 3;
    const f32 v = distance / time;
    u32 c = current;
    // Side-left 4..6, backward 7..9 and side-right 10..12 count as walk, slow run and run.
    if (nonForward && current >= 4 && current <= 12)
        c = (current - 4) % 3;
    for (u32 k = 0; k < 3; ++k) {
        const f32 margin = k == c ? 0.3f * speeds[k] : 0.0f;
        if (v < speeds[k] + margin)
            return k;
    }
    return 3;
}

f32 ZrMatchPositioning::GetEnergyAfterBreak(f32 energy, f32 recovery, bool secondHalf)
{
    const f32 low = secondHalf ? g_fEnergyRecoverSecondHalfMin : g_fEnergyRecoverFirstHalfMin;
    const f32 high = secondHalf ? g_fEnergyRecoverSecondHalfMax : g_fEnergyRecoverFirstHalfMax;
    const f32 gained = ZrMatchFormulas::MapClamped(100.0f * recovery, 0.0f, 100.0f, low, high);
    return std::min(100.0f, std::max(0.0f, energy + gained));
}

f32 ZrMatchPositioning::GetEnergyAfterPlay(f32 energy, f32 recovery, f32 minutes, bool goalkeeper)
{
    const f32 low = goalkeeper ? g_fEnergyLost45MinGoalkeeper : g_fEnergyLost45Min;
    const f32 high = goalkeeper ? g_fEnergyLost45MaxGoalkeeper : g_fEnergyLost45Max;
    const f32 lost = ZrMatchFormulas::MapClamped(100.0f * recovery, 0.0f, 100.0f, low, high) * minutes / 45.0f;
    return std::min(100.0f, std::max(g_fEnergyInMatchMinimumValue, energy - lost));
}

ZrMatchPositioning::Lines ZrMatchPositioning::DefendQuickly(f32 reference, bool side, const Lines& current)
{
    const f32 s = side ? 1.0f : -1.0f;
    Lines lines;
    const f32 pd = g_fMatchDefendquicklyDefensivelinePercentdropback;
    lines.m_fDefence = FormLine(current.m_fDefence, reference + (current.m_fDefence - reference) * (1.0f - pd),
                                reference + s * g_fMatchDefendquicklyDefensivelineMindistancefromgoaltodefend, s);
    // Each later line keeps its distance on the field side of the line before it, for either side.
    const f32 pm = g_fMatchDefendquicklyMidfieldlinePercentdropback;
    lines.m_fMidfield =
        FormLine(current.m_fMidfield, lines.m_fDefence + (current.m_fMidfield - lines.m_fDefence) * (1.0f - pm),
                 lines.m_fDefence + s * g_fMatchDefendquicklyMidfieldlineMindistancefromdefence, s);
    const f32 pa = g_fMatchDefendquicklyAttacklinePercentdropback;
    lines.m_fAttack =
        FormLine(current.m_fAttack, lines.m_fMidfield + (current.m_fAttack - lines.m_fMidfield) * (1.0f - pa),
                 lines.m_fMidfield + s * g_fMatchDefendquicklyAttacklineMindistancefrommidfield, s);
    return lines;
}

u32 ZrMatchPositioning::GetDefendersBackup(const ZrVec3& d, const ZrVec3& p, const Mate* mates, u32 count,
                                           const ZrPitchInfo& pitch)
{
    const f32 c = g_fDefendersbackupControlpointsDistance;
    const ZrVec3 side(d.m_fY, -d.m_fX, 0.0f);
    const ZrVec3 ahead = AddScaled(p, d, c);
    const ZrVec3 points[2] = {AddScaled(ahead, side, c), AddScaled(ahead, side, -c)};
    bool covered[2];
    for (u32 i = 0; i < 2; ++i)
        covered[i] = !ZrPitchUtility::IsInsidePitch(pitch, points[i], 0.0f);
    const f32 radius = g_fDefendersbackupDistancecheckRadius;
    for (u32 m = 0; m < count && !(covered[0] && covered[1]); ++m) {
        if (mates[m].m_uPositionCode < 1 || mates[m].m_uPositionCode > 3)
            continue;
        for (u32 i = 0; i < 2; ++i) {
            if (!covered[i] && Sub(mates[m].m_kPosition, points[i]).SquaredLength() < radius * radius)
                covered[i] = true;
        }
    }
    return u32(covered[0]) + u32(covered[1]);
}

bool ZrMatchPositioning::MayHaveMateClearOnGoal(const ZrVec3& position, const ZrVec3& facing,
                                                const ZrVec3& attackPoint, f32 percentForward)
{
    const ZrVec3 d = Unit(Sub(attackPoint, position));
    if (facing.Dot(d) < std::cos(0.7853982f))
        return false;
    return percentForward >= g_fClearongoalmatePercentageforwardMin;
}
