// ZrPassCalculation: the ratings of the entry searches (near goal, lead pass toward goal, into space, counter, to
// feet, forward), each an ordered list of rejections and the shared terms of ZrPassTerms.
#include "match/passing/ZrPassCalculation.h"

#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <algorithm>
#include <cmath>

using namespace ZrPassTerms;

namespace
{
f32 Distance3(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt(ZrMatchVector::Sub(a, b).SquaredLength());
}

// The ball's position, else the passer's.
ZrVec3 BallPoint(const Frame& frame, const ZrPlayerEntity* passer)
{
    const ZrBallEntity* ball = frame.m_pMatch ? frame.m_pMatch->GetBall() : nullptr;
    return ball ? ball->GetTranslation() : Position(passer);
}

// The distance the team keeps from the player to his nearest opponent (999.9 without a position component).
f32 KeptNearestOpponentDistance(const ZrPlayerEntity* player)
{
    const ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
    return position ? position->GetNearestOpponentDistance() : 999.9f;
}

// The x distance to the attacked goal as a divisor: at least 0.01 m, so a point level with the goal stays finite.
f32 GoalDivisor(const Frame& frame, const ZrVec3& point)
{
    return std::max(std::fabs(frame.m_kGoal.m_fX - point.m_fX), 0.01f);
}
} // namespace

f32 ZrPassCalculation::RatePassNearGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                        const ZrVec3& target, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const ZrVec3 r = Position(receiver);
    const f32 L = Distance(BallPoint(frame, passer), target);
    const f32 xP = std::fabs(p.m_fX - frame.m_kGoal.m_fX);
    const f32 xR = std::fabs(r.m_fX - frame.m_kGoal.m_fX);
    const f32 dx = std::fabs(r.m_fX - target.m_fX);
    const f32 dP = Distance3(p, frame.m_kGoal);
    const f32 dR = Distance3(r, frame.m_kGoal);
    const f32 a = SignedAngle(passer, target);
    const bool mood = IsInAttackingMood(receiver);
    const bool side = team.GetSideFlag();
    if (IsBusy(receiver) || IsFallPending(receiver) || dx > L || !Faces(receiver, target, DEG90) ||
        !Faces(passer, target, DEG90) || IsLaneBlocked(frame, passer, target, 1.0f, L) ||
        (xR > 0.95f * xP && xR > 15.0f))
        return REJECT;
    const ZrPlayerTasksComponent* passerTasks = Tasks(passer);
    const auto nearLineBonus = [&](f32& score) {
        ZrPlayerEntity* found = nullptr;
        if (!passerTasks || !passerTasks->FindGoalSideOpponentNear(r, 1.5f * dx, found))
            score += 5.0f * dx;
    };
    f32 score = 0.0f;
    if (xR > xP && xP < 0.4f * dP) {
        if (dP < 11.0f) {
            ScorePassLength(passer, true, score, L, receiver, team);
            ScoreOffsideRisk(team, mood, score, r, target);
            nearLineBonus(score);
            ScoreOffsideRisk(team, mood, score, r, target);
            ScorePassDirection(team, false, score, receiver);
            ScoreTargetTowardGoal(passer, receiver, score, a, team);
            ScorePassAngle(score, true, passer, a, 99.9f);
            ScoreTargetSpace(false, score, team, passer, receiver, side, L, target, 1.0f);
            return score;
        }
        ScorePassLength(passer, false, score, L, receiver, team);
        ScoreOffsideRisk(team, mood, score, r, target);
        ScorePassDirection(team, false, score, receiver);
        ScoreTargetTowardGoal(passer, receiver, score, a, team);
        nearLineBonus(score);
        if (mood)
            score *= 1.5f;
        ApplyReceiverStateTerms(receiver, score);
        ApplyTeamTactics(score, target, team, passer);
        return score;
    }
    if (!IsClosingIn(passer, 1.0f)) {
        ZrPlayerEntity* found = nullptr;
        if (!passerTasks || !passerTasks->FindGoalSideOpponentNear(p, 0.0f, found))
            return REJECT;
    }
    if (dP < dR) {
        if (0.4f * dP > L) {
            ScorePassLength(passer, true, score, L, receiver, team);
            ScorePassAngle(score, true, passer, a, 99.9f);
            return score;
        }
        ScorePassLength(passer, true, score, L, receiver, team);
        ScoreOffsideRisk(team, mood, score, r, target);
        ScorePassDirection(team, false, score, receiver);
        ScoreTargetTowardGoal(passer, receiver, score, a, team);
        nearLineBonus(score);
        ScorePassAngle(score, true, passer, a, 99.9f);
        ScoreTargetSpace(true, score, team, passer, receiver, side, L, target, 1.0f);
        ScoreCorridorAhead(team, receiver, false, false, score);
        ScoreCorridorAhead(team, passer, true, true, score);
        return score;
    }
    const f32 q = std::fabs(dP - dR);
    if (L < 0.4f * dP) {
        if (q <= 0.5f * L) {
            ScorePassLength(passer, true, score, L, receiver, team);
            ScoreOffsideRisk(team, mood, score, r, target);
            ScoreTargetTowardGoal(passer, receiver, score, a, team);
            ScorePassAngle(score, true, passer, a, 99.9f);
            ScoreTargetSpace(false, score, team, passer, receiver, side, L, target, 1.0f);
            return score;
        }
    } else if (q <= 0.25f * L) {
        ScorePassLength(passer, false, score, L, receiver, team);
        ScoreOffsideRisk(team, mood, score, r, target);
        ScorePassAngle(score, true, passer, a, 99.9f);
        ScoreTargetSpace(true, score, team, passer, receiver, side, L, target, 1.0f);
        return score;
    }
    return REJECT;
}

f32 ZrPassCalculation::RateLeadPassTowardGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                              const ZrVec3& target, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const f32 L = Distance(BallPoint(frame, passer), target);
    const f32 a = SignedAngle(passer, target);
    const bool side = team.GetSideFlag();
    const bool backward =
        std::fabs(target.m_fX - frame.m_kGoal.m_fX) > std::fabs(p.m_fX - frame.m_kGoal.m_fX) + 0.2f * L;
    if (L < 15.0f)
        return 0.0f;
    f32 score = 0.0f;
    ScoreRolesAndZones(score, passer, receiver, side, target, team);
    ScorePassLength(passer, frame.m_uState == 10 || frame.m_uState == 29, score, L, receiver, team);
    if (frame.Zone(Position(receiver)) != 0) {
        ScoreLaneWidths(team, passer, true, score, target, L);
        ScoreTargetSpace(false, score, team, passer, receiver, side, L, target, 0.2f);
    }
    ApplyTeamTactics(score, target, team, passer);
    ScorePassAngle(score, true, passer, a, 99.9f);
    ScoreTargetTowardGoal(passer, receiver, score, a, team);
    ScorePointAdvance(team, false, score, passer, target);
    ScoreCorridorAhead(team, receiver, false, false, score);
    const f32 A = frame.AttackLine();
    if (frame.m_uState == 13 || frame.m_uState == 28) {
        const f32 spotX = team.GetOwnGoalLine() < A ? A - 11.0f : A + 11.0f;
        const ZrVec3 spot(spotX, frame.m_kGoal.m_fY, frame.m_kGoal.m_fZ);
        score += (400.0f - std::min(400.0f, ZrPitchUtility::SquaredDistanceXY(spot, target))) / 20.0f;
        score += std::min(100.0f, ZrPitchUtility::SquaredDistanceXY(frame.m_kGoal, target)) / 20.0f;
    } else if (backward) {
        score *= 0.3f;
    }
    switch (frame.Zone(target)) {
    case 0:
        score += 250.0f;
        break;
    case 1:
        score += 100.0f;
        break;
    case 2:
        score += 25.0f;
        break;
    default:
        break;
    }
    const f32 way = std::fabs(p.m_fX - A);
    const f32 pc = way > 0.0f ? 100.0f * std::fabs(A - target.m_fX) / way : 0.0f;
    if (pc > 50.0f)
        score += -100.0f - 2.5f * L;
    else if (pc > 33.0f)
        score += 50.0f - L;
    else if (pc > 25.0f)
        score += 100.0f;
    else if (pc > 10.0f)
        score += 250.0f;
    else
        score -= 50.0f;
    ScoreTargetDepth(team, passer, receiver, score, target);
    return score;
}

f32 ZrPassCalculation::RatePassIntoSpace(const ZrPlayerEntity* passer, const ZrVec3& point,
                                         const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const ZrPlayerEntity* m = team.FindNearestPlayer(point, passer);
    if (!m)
        return 0.0f;
    const ZrVec3 mp = m->GetTranslation();
    const f32 P = Distance(p, point);
    const f32 gx = GoalDivisor(frame, point);
    const f32 gy = std::fabs(frame.m_kGoal.m_fY - point.m_fY);
    const f32 dG = Distance(point, frame.m_kGoal);
    const f32 W = frame.PitchWidth();
    const f32 mx = std::fabs(mp.m_fX - point.m_fX);
    const f32 my = std::fabs(mp.m_fY - point.m_fY);
    const f32 goalX = frame.m_kGoal.m_fX;
    if (frame.Zone(point) == 7 && frame.m_uState != 4)
        return 0.0f;
    if (IsBusy(m) || std::fabs(mp.m_fX - goalX) < std::fabs(point.m_fX - goalX))
        return 0.0f;
    if (std::fabs(p.m_fY - point.m_fY) < 0.25f * P && gy > 0.45f * W)
        return 0.0f;
    if (my > mx || !(std::fabs(point.m_fX - goalX) <= std::fabs(p.m_fX - goalX) - 0.5f * P) || P < 8.0f)
        return 0.0f;
    const f32 gainPoint = GainBeyondLastDefender(frame, point);
    const f32 gainM = GainBeyondLastDefender(frame, mp);
    if (gainPoint > 0.0f && gainPoint < 0.67f * mx)
        return 0.0f;
    if (gainPoint < 0.0f && (mx > -2.0f * gainPoint || gainM > -1.2f * gainPoint))
        return 0.0f;
    if (P > 50.0f || dG < 1.67f * mx)
        return 0.0f;
    f32 score = (50.0f - P) * 5.0f + (30.0f - std::min(dG, 50.0f)) * 2.5f - (P / gx) * (P / gx);
    const f32 h = 100.0f * mx / gx;
    if (h > 80.0f)
        score -= 500.0f;
    else if (h > 75.0f)
        score -= 250.0f;
    else if (h > 67.0f)
        score -= 100.0f;
    else if (h > 50.0f)
        score += 5.0f;
    else if (h > 33.0f)
        score += 25.0f;
    else
        score += 50.0f;
    const f32 angle = SignedAngle(passer, point);
    ScorePassLength(passer, false, score, P, m, team);
    ScoreTargetSpace(true, score, team, passer, m, team.GetSideFlag(), P, point, 1.0f);
    ScorePassDirection(team, false, score, m);
    ScoreTargetTowardGoal(passer, m, score, angle, team);
    ScoreCorridorAhead(team, m, false, false, score);
    ScoreCorridorAhead(team, passer, true, true, score);
    if (!IsHeader(passer))
        ScoreLaneWidths(team, passer, true, score, point, P);
    ScorePassAngle(score, true, passer, angle, 99.9f);
    ScoreWideTarget(m, score, team, point);
    switch (frame.Setting(SETTING_MENTALITY)) {
    case 0:
        score -= 320.0f;
        break;
    case 1:
        score -= 160.0f;
        break;
    case 3:
        score += 40.0f;
        break;
    case 4:
        score += 80.0f;
        break;
    default:
        score -= 80.0f;
        break;
    }
    const bool mood = IsInAttackingMood(passer);
    switch (Line(passer)) {
    case 1:
        score *= 1.1f;
        if (!mood)
            score *= 0.1f;
        if (IsClosingIn(passer, 1.0f))
            score *= 0.25f;
        break;
    case 2:
        if (!mood)
            score *= 0.5f;
        if (IsClosingIn(passer, 0.3f))
            score *= 0.5f;
        if (dG > 35.0f)
            score *= 0.5f;
        break;
    case 3:
        score *= 0.8f;
        break;
    default:
        return REJECT;
    }
    ApplyTeamTactics(score, point, team, passer);
    ScoreFreeForwardTarget(passer, team, score, point);
    ScoreTargetDepth(team, passer, m, score, point);
    return score;
}

f32 ZrPassCalculation::RateCounterPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                       const ZrVec3& target, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const ZrVec3 r = Position(receiver);
    const f32 P = Distance(p, target);
    const f32 goalX = frame.m_kGoal.m_fX;
    const bool backward = std::fabs(target.m_fX - goalX) > std::fabs(p.m_fX - goalX) + 0.2f * P;
    if (backward || (frame.Zone(target) == 7 && frame.m_uState != 4))
        return REJECT;
    const f32 fx = std::fabs(p.m_fX - target.m_fX);
    if (fx < 0.3f * P || P < 10.0f || std::fabs(p.m_fY - target.m_fY) > 40.0f)
        return REJECT;
    const f32 dG = std::min(Distance(target, frame.m_kGoal), 50.0f);
    const f32 gx = GoalDivisor(frame, target);
    f32 score = fx;
    ScorePassLength(passer, false, score, P, receiver, team);
    ScoreCounterPassRunners(passer, score, receiver, team);
    if (P > 50.0f || score < -999.0f)
        return REJECT;
    const f32 c = std::min(P, 25.0f);
    score += (50.0f - c) + (30.0f - dG) * 0.5f - (c / gx) * (c / gx);
    const f32 rx = 100.0f * std::fabs(r.m_fX - target.m_fX) / gx;
    if (rx > 75.0f)
        return REJECT;
    if (rx > 67.0f) {
        if (IsClosingIn(receiver, 1.0f))
            score -= 250.0f;
        score -= 100.0f;
    } else if (rx > 50.0f) {
        if (IsClosingIn(receiver, 0.67f))
            score -= 100.0f;
        score -= 25.0f;
    } else if (rx > 33.0f) {
        if (IsClosingIn(receiver, 0.33f))
            score -= 50.0f;
        score += 5.0f;
    } else if (rx > 25.0f) {
        score += 25.0f;
    } else {
        score += 50.0f;
    }
    const f32 angle = SignedAngle(passer, target);
    ScorePassDirection(team, false, score, receiver);
    ScoreTargetTowardGoal(passer, receiver, score, angle, team);
    ScoreLaneWidths(team, passer, false, score, target, P);
    ScoreCorridorAhead(team, receiver, false, false, score);
    ScoreCorridorAhead(team, passer, true, true, score);
    ScorePassAngle(score, true, passer, angle, 99.9f);
    if (IsClosingIn(receiver, 0.33f))
        score -= 100.0f;
    else if (IsClosingIn(receiver, 0.67f))
        score -= 75.0f;
    else if (IsClosingIn(receiver, 1.0f))
        score -= 50.0f;
    ScoreTargetDepth(team, passer, receiver, score, target);
    return score;
}

f32 ZrPassCalculation::RatePassToFeet(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                      const ZrVec3& target, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const ZrVec3 r = Position(receiver);
    const f32 dP = Distance(p, target);
    const f32 dR = Distance(r, target);
    const f32 cR = KeptNearestOpponentDistance(receiver);
    f32 cT = 0.0f;
    NearestOpponent(frame, target, cT);
    f32 cP = 0.0f;
    NearestOpponent(frame, p, cP);
    const auto faces = [](const ZrPlayerEntity* player, const ZrVec3& point) {
        return AbsAngle(player, point) <= DEG60;
    };
    if ((cT < dR && dR < cR) || (IsBusy(receiver) && dR > 0.1f * dP) || (frame.m_uState == 29 && dP > 30.0f) ||
        !faces(receiver, target) || dR > dP || IsBusy(passer) || !faces(receiver, p))
        return REJECT;
    if (frame.Zone(target) == 7 && frame.m_uState != 4)
        return 0.0f;
    const i32 type = frame.Setting(SETTING_PASSING_TYPE);
    f32 score = 50.0f;
    if (type == 1)
        score = dR > 3.0f ? -50.0f : 0.0f;
    if (!frame.IsInsidePitch(target, 0.18f))
        return score;
    if ((dP > 5.0f && !faces(receiver, target)) || dP > 35.0f)
        return REJECT;
    if (dR > 2.0f && dR < std::fabs(p.m_fY - target.m_fY))
        return REJECT;
    switch (Line(receiver)) {
    case 0:
        if (std::fabs(p.m_fX - target.m_fX) > 25.0f || dP < 10.0f)
            return REJECT;
        score -= 100.0f;
        if (cR < 0.67f * dP || cR < 15.0f)
            return REJECT;
        if (cR < 0.8f * dP || cR < 20.0f)
            score -= 50.0f;
        break;
    case 1:
        if (cR < 0.67f * dP || cR < 10.0f)
            score -= 50.0f;
        break;
    default:
        break;
    }
    score += 5.0f * (20.0f - dP);
    if (cR < 0.6f * dP)
        return REJECT;
    if (Action(passer) == ZrLabel8("SPRINT") && HasBallAtFeet(passer)) {
        const f32 off = AbsAngle(receiver, target);
        if (dP < 10.0f || (dP < 15.0f && off > DEG5) || off > DEG30)
            return REJECT;
    }
    if (cT < cP && frame.Zone(target) >= 3)
        return REJECT;
    const f32 angle = SignedAngle(passer, target);
    ScorePassLength(passer, false, score, dP, receiver, team);
    ScoreTargetNearOpponentLine(passer, score, team);
    ScoreTargetSpace(true, score, team, passer, receiver, team.GetSideFlag(), dP, target, 1.5f);
    ScoreTargetTowardGoal(passer, receiver, score, angle, team);
    ScoreCorridorAhead(team, receiver, false, false, score);
    if (!IsHeader(passer))
        ScoreLaneWidths(team, passer, true, score, target, dP);
    ScorePassAngle(score, HasBallAtFeet(passer) || HasBallInHands(passer), passer, angle, 99.9f);
    ScoreWideTarget(receiver, score, team, target);
    if (frame.m_bSmallPitch && Line(receiver) != 0 && frame.IsInsideAnyBox(target, -1.0f))
        return REJECT;
    switch (frame.Setting(SETTING_MENTALITY)) {
    case 0:
        score += IsClosingIn(receiver, 2.0f) ? -100.0f : 80.0f;
        break;
    case 1:
        score += IsClosingIn(receiver, 2.0f) ? -50.0f : 40.0f;
        break;
    case 3:
        score -= 40.0f;
        break;
    case 4:
        score -= 80.0f;
        break;
    default:
        break;
    }
    if (IsInAttackingMood(receiver))
        score *= 0.67f;
    ApplyReceiverStateTerms(receiver, score);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(score, target, team, passer);
    ScoreFreeForwardTarget(passer, team, score, target);
    ScoreTargetDepth(team, passer, receiver, score, target);
    return score;
}

f32 ZrPassCalculation::RateForwardPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                       const ZrVec3& target, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const ZrVec3 r = Position(receiver);
    const f32 goalX = frame.m_kGoal.m_fX;
    if (!(std::fabs(p.m_fX - goalX) > 0.9f * std::fabs(target.m_fX - goalX)))
        return REJECT;
    if (frame.Zone(target) == 7 && frame.m_uState != 4)
        return 0.0f;
    f32 score = frame.Setting(SETTING_PASSING_TYPE) == 1 ? 50.0f : 0.0f;
    if (!frame.IsInsidePitch(target, 0.18f))
        return score;
    const f32 dP = Distance(p, target);
    if (dP > 70.0f || dP < 30.0f)
        return score;
    if (Action(passer) == ZrLabel8("SPRINT") && HasBallAtFeet(passer) && AbsAngle(receiver, target) > DEG30)
        return REJECT;
    const f32 angle = SignedAngle(passer, target);
    const bool restart = frame.m_uState == 27;
    if (!restart) {
        ScoreTargetSpace(false, score, team, passer, receiver, team.GetSideFlag(), dP, target, 0.75f);
        ScorePassAngle(score, true, passer, angle, 99.9f);
        ScorePassDirection(team, true, score, passer);
        score *= 0.67f;
        ScorePassDirection(team, false, score, receiver);
        ScoreDribbleWishAndLines(team, score, passer);
        ScoreTargetTowardGoal(passer, receiver, score, angle, team);
    }
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), score, r, target);
    ScorePassLength(passer, false, score, dP, receiver, team);
    ScoreWideTarget(receiver, score, team, target);
    const f32 g = GainBeyondLastDefender(frame, r);
    if (frame.m_uState != 4) {
        score += 25.0f - 2.5f * g;
    } else {
        if (!IsOpponentAhead(receiver, dP / 25.0f))
            score *= 1.1f;
        switch (frame.Setting(SETTING_MENTALITY)) {
        case 0:
            score -= 280.0f;
            break;
        case 1:
            score -= 140.0f;
            break;
        case 3:
            score += 70.0f;
            break;
        case 4:
            score += 140.0f;
            break;
        default:
            break;
        }
        score -= 25.0f * g;
        score += KeptNearestOpponentDistance(passer);
    }
    ApplyReceiverStateTerms(receiver, score);
    if (IsFallPending(receiver))
        return REJECT;
    if (!restart) {
        ApplyTeamTactics(score, target, team, passer);
        ScoreFreeForwardTarget(passer, team, score, target);
    }
    ScoreTargetDepth(team, passer, receiver, score, target);
    return score;
}
